// The two commands that work with level codes from a terminal, without the
// game's window and without its players' folder:
//
//   zumbrel --print-code LEVELFILE   the level's code, on one line
//   zumbrel --check-code CODE        whether the code holds a playable
//                                    level, and which
//
// A code may be given in pieces (as printed in groups, without quotes):
// the pieces are read as one code.
#pragma once

#include <string>
#include <vector>

// Whether `option` names one of the two commands.
bool IsCodeCommand(const std::string& option);

// Runs the command with the arguments that follow it and returns the exit
// status: 0 done, 1 a bad file or code (said on stderr), 2 a wrong use.
int RunCodeCommand(const std::string& option, const std::vector<std::string>& args);

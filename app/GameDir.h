#pragma once
#include <string>

// The folder of the running executable, with its trailing separator. The game
// reads and writes nothing but files in that folder; never the current one.
std::string ExecutableDir();

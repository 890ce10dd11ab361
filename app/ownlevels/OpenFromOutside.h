// A level that comes from outside the game: a shared level file named on the
// command line (or by a file manager, which may name it as a file://
// address), a level code on the command line, or the browser page's address
// ending in "#level=CODE". Everything here is untrusted input; each reader
// gives the level or the message that says what is wrong, and never waits
// or throws. The form's side (the level waits for a player at rest, then
// plays as a friend's level) is TZumbrelGameForm::OpenFromOutside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/CustomLevel.h"

// The path a command-line argument names. A "file://" address becomes its
// path with its percent escapes decoded ("file:///home/ann/My%20level.zlevel"
// is "/home/ann/My level.zlevel"; the host may be empty, "localhost" or
// this computer's name). Any other argument is a path as it stands. nullopt
// for an address that names no file here: another host, no absolute path, a
// broken escape, an escaped NUL.
std::optional<std::string> PathOfFileArgument(std::string_view argument);

// Reads the level file a command-line argument names (PathOfFileArgument):
// only a regular file is opened (a pipe, a device or a folder is refused
// at once, never waited on), a file larger than MaxLevelFileBytes is refused
// without being read, and then ReadLevelFile judges the bytes. The messages
// name the file by its path.
LevelRead ReadLevelArgument(std::string_view argument);

// The level code in the part of a page's address after '#' (given with or
// without the '#'): "level=CODE", percent escapes decoded; other parts
// joined with '&' are passed over. nullopt when the address names no level,
// so the page's other uses of the '#' are left alone. A "level=" with a
// broken escape gives the text as it stands, for the code's reader to refuse.
std::optional<std::string> LevelCodeOfAddress(std::string_view hash);

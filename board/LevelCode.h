// Level codes: a player's level as a short line of letters and digits that
// can be read aloud, printed or pasted into a chat, and typed in again on
// another computer. The code carries the whole level, its title and its
// proof, and ends with a CRC-32, so a mistyped or cut code is refused
// instead of giving another level. docs/level-codes.md has the format.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "board/CustomLevel.h"

constexpr size_t MaxCodeLength = 300;

// The code, upper case, one line, letters and digits only. For a level
// whose cell codes are 0..9 (every level a file or a code can give) it is at
// most MaxCodeLength long, whatever the title. The title is written cleaned
// (CleanTitle) and only a sensible proof is written. Kind counts, time
// limits and cell codes are written as they are, even where no reader would
// take them.
std::string EncodeLevelCode(const CustomLevel& level);

// Reads a code as pasted: blanks, tabs, line ends and hyphens anywhere are
// passed over, lower case is read as upper case, I and L as 1 and O as 0.
// Anything else, a cut or mistyped code, a code of another version, values
// out of range and a level that cannot be played are refused with a
// translated message.
LevelRead DecodeLevelCode(std::string_view text);

// For tests and tools that need codes no level gives: the code of raw
// payload bytes (the CRC-32 is appended), and the payload of a code whose
// letters and CRC-32 are right (nothing else is checked).
std::string LevelCodeOfPayload(std::string_view payload);
std::optional<std::string> LevelCodePayload(std::string_view code);

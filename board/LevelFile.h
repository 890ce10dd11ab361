// Level files: one 156-byte file per level beside the executable, named by
// the pack identifier and the level index. This is the format and its reader
// as plain functions; the game form adds the file access and the pictures.
//
//   offset 0     theme set: bit t-1 allows picture theme t (1..4)
//          1     object kind count (1..5)
//          2..3  time limit in seconds, little-endian
//          4, 5  slide from left, slide from right (0 off)
//          6..   150 cell codes, row by row from the top
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/Board.h"
#include "board/CellCodes.h"
#include "board/PlayState.h"
#include "board/Random.h"

constexpr size_t LevelFileSize = 156;
constexpr int ThemeCount = 4;
constexpr int ObjectKinds = 5;

struct LevelData {
  std::vector<uint8_t> Themes;  // allowed picture themes, ascending, never empty
  uint8_t ObjectKindCount = 0;
  uint16_t TimeLimit = 0;
  uint8_t SlideFromLeft = 0, SlideFromRight = 0;
  std::array<uint8_t, BoardCells> Codes{};  // column-major, as the board
};

// "016-3" for pack 16, level index 3: the identifier with at least three digits.
std::string LevelFileName(uint16_t pack, uint8_t index);

// The themes a theme byte allows; a byte without any of the four low bits
// allows theme 1 alone.
std::vector<uint8_t> ThemesOf(uint8_t themeSet);

// Reads and checks a level file's bytes. Anything that would make a broken
// level (too short, no time, an impossible kind count or cell code) throws a
// GameError naming path. Bytes after the 156th are ignored.
LevelData ParseLevelFile(std::string_view bytes, const std::string& path);

// Puts a parsed level into the game: the level state and a board whose cells
// carry the level's codes and nothing else of a previous game (no objects,
// selections, marks, swaps, falls or fades). Nothing else of the cells moves.
void ApplyLevel(PlayState& g, const LevelData& level, uint8_t index);

// The look of a level: a background theme and a theme per object kind.
struct LevelLook {
  uint8_t Background = 0;
  std::array<uint8_t, ObjectKinds + 1> ObjectThemes{};  // [1..5]
};

// Draws the look from the allowed themes: one draw for the background, then
// one for each object kind 1..5, always six draws in that order (also when a
// single theme is allowed), so that a seed replays a whole game.
LevelLook ChooseLook(const LevelData& level, GameRandom& rng);


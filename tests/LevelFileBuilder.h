// The tests' one builder of level files (156 bytes in the game's format:
// theme set, object kinds, time limit, slide flags, 150 cell codes row by
// row from the top).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "board/Board.h"
#include "board/LevelFile.h"

struct LevelSpec {
  uint8_t Themes = 1;  // bit t-1 allows picture theme t
  uint8_t Kinds = 5;
  uint16_t Seconds = 300;
  uint8_t SlideFromLeft = 0, SlideFromRight = 0;
};

// Each cell's code from a function of column and row.
inline std::string LevelFileBytes(const std::function<uint8_t(int c, int r)>& code, const LevelSpec& spec = {}) {
  std::string file(LevelFileSize, '\0');
  file[0] = static_cast<char>(spec.Themes);
  file[1] = static_cast<char>(spec.Kinds);
  file[2] = static_cast<char>(spec.Seconds & 0xFF);
  file[3] = static_cast<char>(spec.Seconds >> 8);
  file[4] = static_cast<char>(spec.SlideFromLeft);
  file[5] = static_cast<char>(spec.SlideFromRight);
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols; ++c) file[6 + BoardCols * r + c] = static_cast<char>(code(c, r));
  return file;
}

// The codes as 150 digits, row by row from the top ('0' a hole).
inline std::string LevelFileBytes(std::string_view digits, const LevelSpec& spec = {}) {
  return LevelFileBytes([&](int c, int r) { return static_cast<uint8_t>(digits[BoardCols * r + c] - '0'); }, spec);
}

// The level of those 150 digits as the game reads it (ParseLevelFile's
// checks apply: the kinds and seconds of the LevelSpec must be valid).
inline LevelData LevelOf(std::string_view digits, const LevelSpec& spec = {}) {
  return ParseLevelFile(LevelFileBytes(digits, spec), "test level");
}

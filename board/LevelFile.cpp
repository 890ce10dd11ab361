/*
 * Turns the fixed-size bytes of a level file into LevelData, checking the kind count, the time
 * limit and every cell code, and throws a translated GameError through Damaged on the first fault.
 * ApplyLevel then loads a parsed level into PlayState and clears each cell's play fields.
 * ChooseLook draws the level's themes with the game's one generator. LevelFileName builds the
 * file's name from pack and index.
 */
#include "board/LevelFile.h"

#include <cstdio>

#include "platform/Errors.h"
#include "platform/I18n.h"

namespace {

[[noreturn]] void Damaged(const std::string& path, const std::string& why) {
  // TRANSLATORS: %s are the path and what is wrong (the details stay in English)
  throw platform::GameError(platform::Fill(platform::Tr("The level file \"%s\" is damaged: %s."), {path, why}));
}

}  // namespace

std::string LevelFileName(uint16_t pack, uint8_t index) {
  char name[16];
  // %03d only pads, so a wider pack prints in full: pack 1234, index 7 gives "1234-7"; 16 bytes
  // fit the longest, "65535-255".
  std::snprintf(name, sizeof name, "%03d-%d", static_cast<int>(pack), static_cast<int>(index));
  return name;
}

std::vector<uint8_t> ThemesOf(uint8_t themeSet) {
  std::vector<uint8_t> themes;
  // Bit t-1 allows theme t: byte 0x05 gives themes 1 and 3, in ascending order.
  for (int t = 1; t <= ThemeCount; ++t)
    if (themeSet & (1u << (t - 1))) themes.push_back(static_cast<uint8_t>(t));
  // Keeps Themes non-empty, which ChooseLook relies on when it draws an index from its size.
  if (themes.empty()) themes.push_back(1);
  return themes;
}

LevelData ParseLevelFile(std::string_view bytes, const std::string& path) {
  if (bytes.size() < LevelFileSize)
    Damaged(path, "it holds " + std::to_string(bytes.size()) + " bytes instead of " + std::to_string(LevelFileSize));
  auto at = [&](size_t offset) { return static_cast<uint8_t>(bytes[offset]); };

  LevelData level;
  level.Themes = ThemesOf(at(0));
  level.ObjectKindCount = at(1);
  // Little-endian: bytes 0x2C, 0x01 give 300 seconds.
  level.TimeLimit = static_cast<uint16_t>(at(2) | at(3) << 8);
  level.SlideFromLeft = at(4);
  level.SlideFromRight = at(5);
  if (level.ObjectKindCount < 1 || level.ObjectKindCount > ObjectKinds)
    Damaged(path, "it asks for " + std::to_string(level.ObjectKindCount) + " object kinds, where 1 to " +
                      std::to_string(ObjectKinds) + " are possible");
  // The time bar shows the time left as a share of the limit.
  if (level.TimeLimit == 0) Damaged(path, "its time limit is 0 seconds");

  // The file lists the cells row by row; the board keeps them column by column.
  for (int row = 0; row < BoardRows; ++row)
    for (int col = 0; col < BoardCols; ++col) {
      // The file's row-major offset, after the six header bytes; CellIndex then places the code in
      // the board's column-major order.
      const size_t offset = 6 + BoardCols * row + col;
      const uint8_t code = at(offset);
      if (code > HighestCellCode)
        Damaged(path, "byte " + std::to_string(offset) + " (column " + std::to_string(col) + ", row " +
                          std::to_string(row) + ") holds the cell code " + std::to_string(code) + ", where 0 to " +
                          std::to_string(HighestCellCode) + " are possible");
      level.Codes[CellIndex(col, row)] = code;
    }
  return level;
}

void ApplyLevel(PlayState& g, const LevelData& level, uint8_t index) {
  g.LevelIndex = index;
  g.ObjectKindCount = level.ObjectKindCount;
  g.TimeLimit = level.TimeLimit;
  // The clock starts full.
  g.TimeLeft = level.TimeLimit;
  g.SlideFromLeft = level.SlideFromLeft;
  g.SlideFromRight = level.SlideFromRight;
  for (int i = 0; i < BoardCells; ++i) {
    TBoardCell& cell = g.Board[i];
    cell.Code = level.Codes[i];
    cell.Kind = 0;
    cell.Selected = 0;
    cell.Marked = 0;
    cell.SwapProgress = 0;
    cell.SwapPause = 0;
    cell.FallOffset = 0;
    cell.FadeLevel = 0;
  }
  // No cell index from the previous board may stay selected.
  g.SelectedCell = NoCell;
}

LevelLook ChooseLook(const LevelData& level, GameRandom& rng) {
  const auto n = static_cast<uint32_t>(level.Themes.size());
  LevelLook look;
  look.Background = level.Themes[rng.Next(n)];
  // Slot 0 stays 0; only kinds 1..ObjectKinds get a theme.
  for (int s = 1; s <= ObjectKinds; ++s) look.ObjectThemes[s] = level.Themes[rng.Next(n)];
  return look;
}

/*
 * Checks the fixed-size level file format: the pack-and-index file names, the offsets of fields
 * and cells, the theme bitmask, the rejection of damaged files, how a parsed level resets a
 * PlayState, and how many random draws choosing a look costs. Bytes() builds one valid file, and
 * each test changes it at known offsets before handing it to ParseLevelFile. The ApplyLevel and
 * ChooseLook tests then work on that parsed LevelData.
 */
#include <gtest/gtest.h>

#include "board/LevelFile.h"
#include "platform/Errors.h"

namespace {

// A valid level: themes 1 and 3, four kinds, 300 seconds, slides off, every
// cell plain.
std::string Bytes() {
  // Six header bytes come first, then one byte per cell; filling with 1 makes every cell code 1.
  // The length is exactly what the parser demands, since one byte fewer is rejected below.
  std::string b(LevelFileSize, '\1');
  b[0] = 0x05;
  b[1] = 4;
  // The time limit is little-endian over bytes 2 and 3: 0x2C + 0x01 * 256 = 300.
  b[2] = 0x2C;
  b[3] = 0x01;
  b[4] = b[5] = 0;
  return b;
}

TEST(LevelFile, NameHasThreeDigitPackAndIndex) {
  EXPECT_EQ(LevelFileName(1, 0), "001-0");
  EXPECT_EQ(LevelFileName(16, 3), "016-3");
  EXPECT_EQ(LevelFileName(512, 9), "512-9");
}

TEST(LevelFile, FieldsAndCellsComeFromTheirOffsets) {
  std::string b = Bytes();
  b[4] = 7;       // any non-zero byte turns a slide on
  // Cells start at byte 6 and run row by row, 15 columns a row, so the byte is 6 + 15 * row +
  // column; byte 155 is the last cell, (14, 9).
  b[7] = 9;       // column 1, row 0
  b[6 + 15] = 0;  // column 0, row 1
  b[155] = 5;     // column 14, row 9
  b += "trailing bytes are never read";
  const LevelData l = ParseLevelFile(b, "001-0");
  EXPECT_EQ(l.ObjectKindCount, 4);
  EXPECT_EQ(l.TimeLimit, 300);
  EXPECT_EQ(l.SlideFromLeft, 7);
  EXPECT_EQ(l.SlideFromRight, 0);
  EXPECT_EQ(l.Codes[CellIndex(1, 0)], 9);
  EXPECT_EQ(l.Codes[CellIndex(0, 1)], 0);
  EXPECT_EQ(l.Codes[CellIndex(14, 9)], 5);
  EXPECT_EQ(l.Codes[CellIndex(0, 0)], 1);
  EXPECT_EQ(l.Codes[CellIndex(13, 9)], 1);
}

TEST(LevelFile, ThemeByteGivesTheAllowedThemes) {
  struct Case {
    uint8_t byte;
    std::vector<uint8_t> themes;
  } cases[] = {{0x00, {1}}, {0xF0, {1}}, {0x05, {1, 3}}, {0x0F, {1, 2, 3, 4}}, {0x18, {4}}, {0x02, {2}}};
  // Bit 0 gives theme 1 up to bit 3 for theme 4, and higher bits are ignored. A byte with none of
  // the low four bits set falls back to theme 1 alone, as 0x00 and 0xF0 show.
  for (const auto& c : cases) EXPECT_EQ(ThemesOf(c.byte), c.themes) << int(c.byte);
}

TEST(LevelFile, DamagedFilesNameTheFile) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  };
  auto with = [](size_t at, char v) {
    std::string b = Bytes();
    b[at] = v;
    return b;
  };
  // Every message must carry both the path passed to the parser and the specific cause; code 10
  // sits at byte 6 + 15 * 2 + 3 = 39, and more than five kinds is refused.
  const Case cases[] = {
      {"empty", "", "0 bytes"},
      {"one byte short", Bytes().substr(0, 155), "155 bytes"},
      {"no time",
       [] {
         std::string b = Bytes();
         b[2] = b[3] = 0;
         return b;
       }(),
       "time limit is 0"},
      {"no kinds", with(1, 0), "0 object kinds"},
      {"six kinds", with(1, 6), "6 object kinds"},
      {"code 10", with(6 + 15 * 2 + 3, 10), "byte 39 (column 3, row 2) holds the cell code 10"},
      {"code 255", with(155, '\xFF'), "cell code 255"},
  };
  for (const Case& c : cases) {
    try {
      ParseLevelFile(c.bytes, "/games/zumbrel/004-2");
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const platform::GameError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("The level file \"/games/zumbrel/004-2\" is damaged"), std::string::npos) << m;
      EXPECT_NE(m.find(c.why), std::string::npos) << c.what << ": " << m;
    }
  }
}

TEST(LevelFile, ApplyingALevelClearsEveryCellOfThePreviousGame) {
  PlayState g;
  InitBoard(g.Board);
  for (TBoardCell& c : g.Board) {
    c.Kind = 3;
    c.Selected = c.Marked = 1;
    c.SwapProgress = c.SwapPause = c.FallOffset = c.FadeLevel = 0.5;
    c.SwapPartner = 7;
  }
  g.SelectedCell = 12;
  std::string b = Bytes();
  // 6 + 135 + 14 = 155, the cell (14, 9), which the loop below finds through CellIndex.
  b[6 + 15 * 9 + 14] = 8;
  ApplyLevel(g, ParseLevelFile(b, "x"), 6);
  EXPECT_EQ(g.LevelIndex, 6);
  EXPECT_EQ(g.ObjectKindCount, 4);
  EXPECT_EQ(g.TimeLimit, 300);
  EXPECT_DOUBLE_EQ(g.TimeLeft, 300.0);
  EXPECT_EQ(g.SelectedCell, NoCell);
  for (int i = 0; i < BoardCells; ++i) {
    const TBoardCell& c = g.Board[i];
    EXPECT_EQ(c.Code, i == CellIndex(14, 9) ? 8 : 1) << i;
    EXPECT_TRUE(c.Kind == 0 && !c.Selected && !c.Marked && c.SwapProgress == 0 && c.SwapPause == 0 &&
                c.FallOffset == 0 && c.FadeLevel == 0)
        << i;
    EXPECT_EQ(+c.SwapPartner, 7) << "left alone: it acts only while a swap runs";
    // The board is indexed column by column, so i / BoardRows is the column that fixes PosX.
    EXPECT_EQ(+c.PosX, CellPosX(i / BoardRows));
  }
}

TEST(LevelFile, LookTakesSixDrawsFromTheAllowedThemes) {
  std::string b = Bytes();
  b[0] = 0x04;  // theme 3 alone: the draws are still made
  GameRandom rng, twin;
  rng.Seed(5);
  twin.Seed(5);
  const LevelLook single = ChooseLook(ParseLevelFile(b, "x"), rng);
  EXPECT_EQ(single.Background, 3);
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(single.ObjectThemes[s], 3);
  // One draw is for the background and one for each of the five object kinds. The twin skips
  // exactly six, so equal next values prove that even a single allowed theme costs six draws.
  for (int i = 0; i < 6; ++i) twin.Next(1);
  EXPECT_EQ(rng.Next(1u << 30), twin.Next(1u << 30)) << "exactly six draws";

  // Themes 1 and 3: every choice among them, each kind on its own.
  const LevelData both = ParseLevelFile(Bytes(), "x");
  // Row 0 counts background themes and rows 1 to 5 the kinds. With themes 1 and 3 allowed, over
  // 200 looks themes 2 and 4 must never appear and both allowed ones must.
  int seen[7][5] = {};
  bool mixed = false;
  for (int i = 0; i < 200; ++i) {
    const LevelLook look = ChooseLook(both, rng);
    ++seen[0][look.Background];
    for (int s = 1; s <= 5; ++s) {
      ++seen[s][look.ObjectThemes[s]];
      mixed |= look.ObjectThemes[s] != look.ObjectThemes[1];
    }
  }
  for (int k = 0; k <= 5; ++k) {
    EXPECT_EQ(seen[k][2] + seen[k][4], 0) << k;
    EXPECT_GT(seen[k][1], 0) << k;
    EXPECT_GT(seen[k][3], 0) << k;
  }
  EXPECT_TRUE(mixed) << "each object kind draws its own theme";
}

}  // namespace

#include "board/Shuffle.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// A board from a picture of its 10 rows of 15 cells: '.' a hole, '_' an
// empty cell, '1'..'5' an object of that kind. Every tenth real cell carries
// a net so that codes can be seen to stay.
TBoard Make(const std::array<std::string, BoardRows>& rows) {
  TBoard b{};
  InitBoard(b);
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols; ++c) {
      TBoardCell& cell = b[CellIndex(c, r)];
      const char ch = rows[r][c];
      cell.Code = ch == '.' ? 0 : ((c + r) % 10 == 0 ? 5 : 1);
      cell.Kind = ch >= '1' && ch <= '5' ? ch - '0' : 0;
    }
  return b;
}

const std::array<std::string, BoardRows> Mixed = {
    "..12345123451..", ".1234_123451234", "123451234512345", "2345_2345123451", "34512345_234512",
    "451234512345123", "512345123451234", "12345..34512345", "2345123451__345", "..45123451234.."};

std::array<int, 6> Counts(const TBoard& b) {
  std::array<int, 6> n{};
  for (const TBoardCell& c : b) ++n[c.Kind];
  return n;
}

TEST(ShuffleKinds, MovesOnlyKindsBetweenObjects) {
  for (uint32_t seed : {1u, 2u, 3u, 99u}) {
    const TBoard before = Make(Mixed);
    TBoard b = before;
    GameRandom rng;
    rng.Seed(seed);
    ShuffleKinds(b, rng);
    EXPECT_EQ(Counts(b), Counts(before)) << seed;
    int moved = 0;
    for (int i = 0; i < BoardCells; ++i) {
      EXPECT_EQ(b[i].Code, before[i].Code) << i;
      EXPECT_EQ(+b[i].PosY, +before[i].PosY) << i;
      // Holes and empty cells neither give nor take an object.
      EXPECT_EQ(b[i].Kind == 0, before[i].Kind == 0) << seed << " cell " << i;
      moved += b[i].Kind != before[i].Kind;
    }
    EXPECT_GT(moved, 20) << "a whole pass mixes the board";
  }
}

TEST(ShuffleKinds, SameSeedSameResult) {
  TBoard a = Make(Mixed), b = Make(Mixed);
  GameRandom ra, rb;
  ra.Seed(7);
  rb.Seed(7);
  ShuffleKinds(a, ra);
  ShuffleKinds(b, rb);
  for (int i = 0; i < BoardCells; ++i) EXPECT_EQ(a[i].Kind, b[i].Kind) << i;
  EXPECT_EQ(ra.Next(1000000), rb.Next(1000000)) << "the same number of draws";
}

TEST(ShuffleKinds, SparseBoardsEnd) {
  std::array<std::string, BoardRows> single, empty, holeWithKind;
  single.fill(std::string(15, '_'));
  single[4][6] = '3';
  empty.fill(std::string(15, '_'));
  holeWithKind.fill(std::string(15, '.'));
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    GameRandom rng;
    rng.Seed(seed);
    TBoard b = Make(single);
    ShuffleKinds(b, rng);  // repeats passes until the object draws its own cell
    EXPECT_EQ(Counts(b), Counts(Make(single)));
    EXPECT_EQ(b[CellIndex(6, 4)].Kind, 3);
  }
  GameRandom rng;
  TBoard b = Make(empty);
  ShuffleKinds(b, rng);
  // A kind left in a hole is no object: nothing to mix either.
  TBoard h = Make(holeWithKind);
  for (TBoardCell& c : h) c.Kind = 2;
  ShuffleKinds(h, rng);
  for (const TBoardCell& c : h) EXPECT_EQ(c.Kind, 2);
}

TEST(ShuffleFade, WaveRunsFromTheTopLeftCorner) {
  struct Case {
    double pos;
    int q, r, fade;
  } cases[] = {
      // Column 0 and row 0 start at once.
      {0, 0, 0, 0},
      {10, 0, 9, 1},
      {10, 14, 0, 1},
      {2549, 7, 0, 254},
      {2550, 0, 4, 255},
      // A delayed cell waits, then fades over 2550 units.
      {100, 5, 5, 0},
      {2500, 5, 5, 0},
      {2510, 5, 5, 1},
      // The last cell: out from 12600 to 15150, in from 30150 to 32700.
      {12600, 14, 9, 0},
      {12610, 14, 9, 1},
      {15140, 14, 9, 254},
      {15150, 14, 9, 255},
      {17550, 14, 9, 255},
      {17550, 0, 0, 255},
      {17560, 0, 0, 254},
      {20100, 0, 0, 0},
      {30150, 14, 9, 255},
      {30160, 14, 9, 254},
      {32690, 14, 9, 1},
      {32700, 14, 9, 0},
      {35100, 14, 9, 0},
      // Truncation, not rounding.
      {19.9, 0, 0, 1},
      {17569.9, 0, 0, 254},
  };
  for (const Case& c : cases) EXPECT_EQ(ShuffleFade(c.pos, c.q, c.r), c.fade) << c.pos << " " << c.q << "," << c.r;
}

}  // namespace

#include "board/Board.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TBoard Fresh() {
  TBoard b;
  InitBoard(b);
  return b;
}

TEST(BoardGeometry, Sqrt3IsTheSquareRootTheGameAlwaysComputed) { EXPECT_EQ(Sqrt3, std::sqrt(3.0)); }

TEST(BoardGeometry, CellBoxesFollowTheHoneycomb) {
  const TBoard b = Fresh();
  struct Case { int c, r, x, y; } cases[] = {{0, 0, 30, 30}, {1, 0, 61, 48}, {14, 9, 464, 354}, {13, 9, 433, 372}};
  for (const auto& k : cases) {
    const TBoardCell& cell = b[CellIndex(k.c, k.r)];
    // Fields of the packed record are copied before comparing (no references
    // to misaligned members).
    EXPECT_EQ(+cell.PosX, k.x) << k.c << "," << k.r;
    EXPECT_EQ(+cell.PosY, k.y) << k.c << "," << k.r;
    EXPECT_EQ(+cell.Col, k.c);
    EXPECT_EQ(+cell.Row, k.r);
  }
  EXPECT_EQ(b[CellIndex(14, 9)].PosX + 42, 506);
  EXPECT_EQ(b[CellIndex(13, 9)].PosY + 36, 408);
}

TEST(BoardGeometry, CellAtHonoursOrderAndTies) {
  TBoard b = Fresh();
  // Off the board: the tool bar and the right-hand panel.
  EXPECT_EQ(CellAt(b, 300, 450), NoCell);
  EXPECT_EQ(CellAt(b, 580, 200), NoCell);
  // Centre of a cell.
  EXPECT_EQ(CellAt(b, 30 + 21, 30 + 18), CellIndex(0, 0));
  // A hole is returned as itself.
  b[CellIndex(3, 3)].Code = 0;
  const TBoardCell& hole = b[CellIndex(3, 3)];
  EXPECT_EQ(CellAt(b, hole.PosX + 21, hole.PosY + 18), CellIndex(3, 3));
  // Shared slanted edge between column 4 (even) and column 5 (odd): the
  // upper-right side of (4, r) is the lower-left side of (5, r-1).
  const TBoardCell& c4 = b[CellIndex(4, 3)];
  const int ex = c4.PosX + 42, ey = c4.PosY + 18;  // the shared corner point
  EXPECT_TRUE(InHexagon(c4, ex, ey));
  EXPECT_EQ(CellAt(b, ex, ey), CellIndex(5, 2)) << "the right-hand column wins on a shared border";
  // Shared flat edge between rows 2 and 3 of one column: the upper row wins.
  const TBoardCell& r2 = b[CellIndex(6, 2)];
  EXPECT_EQ(CellAt(b, r2.PosX + 21, r2.PosY + 36), CellIndex(6, 2));
}

TEST(BoardGeometry, AdjacencyIsTheNeighbourTable) {
  const TBoard b = Fresh();
  auto adj = [&](int c1, int r1, int c2, int r2) { return AreAdjacent(b[CellIndex(c1, r1)], b[CellIndex(c2, r2)]); };
  struct Case { int c1, r1, c2, r2; bool want; } cases[] = {
      {2, 4, 3, 3, true},  {2, 4, 3, 4, true},  {2, 4, 3, 5, false}, {3, 4, 2, 4, true},
      {3, 4, 2, 5, true},  {3, 4, 2, 3, false}, {2, 4, 2, 4, false}, {2, 4, 2, 5, true},
      {2, 4, 4, 4, false}, {2, 4, 1, 3, true},
  };
  for (const auto& k : cases) EXPECT_EQ(adj(k.c1, k.r1, k.c2, k.r2), k.want) << k.c1 << k.r1 << k.c2 << k.r2;
  // Adjacency is symmetric and every neighbour is a touching hexagon.
  for (int i = 0; i < BoardCells; ++i)
    for (int j = 0; j < BoardCells; ++j) {
      ASSERT_EQ(AreAdjacent(b[i], b[j]), AreAdjacent(b[j], b[i]));
      if (AreAdjacent(b[i], b[j])) {
        const int dx = b[i].PosX - b[j].PosX, dy = b[i].PosY - b[j].PosY;
        ASSERT_LE(dx * dx + dy * dy, 36 * 36 + 1) << i << " " << j;
      }
    }
}

TEST(BoardGeometry, LevelClearedOnlyWithoutDarkLayersOrNets) {
  TBoard b = Fresh();
  for (auto& c : b) c.Code = (c.Col + c.Row) % 2;
  EXPECT_TRUE(LevelCleared(b));
  b[CellIndex(7, 7)].Code = 4;
  EXPECT_FALSE(LevelCleared(b));
}

}  // namespace

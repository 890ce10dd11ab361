// The move search, checked against an independent reference: a swap works
// for X when, after exchanging the two kinds, FindMatches marks X.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "board/Rules.h"
#include "tests/board/BoardText.h"

namespace {

constexpr Dir kPartnerOrder[6] = {Dir::Up, Dir::Down, Dir::UpperLeft, Dir::LowerLeft, Dir::UpperRight, Dir::LowerRight};

bool LineThroughAfterSwap(TBoard b, int x, int q) {
  std::swap(b[x].Kind, b[q].Kind);
  FindMatches(b);
  return b[x].Marked;
}

bool Candidates(const TBoard& b, int x, int q) {
  return b[x].Kind != 0 && b[q].Kind != 0 && Plain(b[x]) && Plain(b[q]) && b[x].Kind != b[q].Kind;
}

int ReferencePartner(const TBoard& b, int x) {
  for (Dir d : kPartnerOrder) {
    const int q = Neighbour(x, d);
    if (q != NoCell && Candidates(b, x, q) && LineThroughAfterSwap(b, x, q)) return q;
  }
  return NoCell;
}

// Every pair of neighbours whose swap puts either cell in a line.
std::set<std::pair<int, int>> AllMoves(const TBoard& b) {
  std::set<std::pair<int, int>> moves;
  for (int x = 0; x < BoardCells; ++x)
    for (Dir d : kPartnerOrder) {
      const int q = Neighbour(x, d);
      if (q == NoCell || q < x || !Candidates(b, x, q)) continue;
      if (LineThroughAfterSwap(b, x, q) || LineThroughAfterSwap(b, q, x)) moves.insert({x, q});
    }
  return moves;
}

// The draw FindMove is about to make.
uint32_t NextOrder(const PlayState& g) {
  GameRandom copy = g.Rng;
  return copy.Next(4);
}

// Runs FindMove with each of the four scan orders (found by trying seeds).
template <typename Check>
void ForEachOrder(PlayState g, Check check) {
  bool seen[4] = {};
  for (uint32_t seed = 1; seed < 200 && !(seen[0] && seen[1] && seen[2] && seen[3]); ++seed) {
    g.Rng.Seed(seed);
    const uint32_t d = NextOrder(g);
    if (seen[d]) continue;
    seen[d] = true;
    check(g, d);
  }
  ASSERT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST(TryMovesAt, AgreesWithTheReferenceOnRandomBoards) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    TBoard b;
    InitBoard(b);
    for (TBoardCell& c : b) {
      const uint32_t roll = rng() % 20;
      c.Code = roll == 0 ? 0 : roll == 1 ? 4 + rng() % 6 : 1 + rng() % 3;
      c.Kind = c.Code == 0 || rng() % 15 == 0 ? 0 : 1 + rng() % 4;
    }
    for (int x = 0; x < BoardCells; ++x) {
      int partner = NoCell;
      const bool found = TryMovesAt(b, x, partner);
      const int want = ReferencePartner(b, x);
      ASSERT_EQ(found, want != NoCell) << "cell " << x << "\n" << BoardText(b);
      if (found) {
        ASSERT_EQ(partner, want) << "cell " << x << "\n" << BoardText(b);
      }
    }
    // FindMove reports the first working cell of the interior in its order.
    PlayState g;
    g.Board = b;
    g.Rng.Seed(round);
    const uint32_t d = NextOrder(g);
    int wantFrom = NoCell;
    for (int i = 0; i < 13 && wantFrom == NoCell; ++i)
      for (int j = 0; j < 8 && wantFrom == NoCell; ++j) {
        const int c = d <= 1 ? 1 + i : 13 - i, r = d % 2 == 0 ? 1 + j : 8 - j;
        if (ReferencePartner(b, CellIndex(c, r)) != NoCell) wantFrom = CellIndex(c, r);
      }
    ASSERT_EQ(FindMove(g), wantFrom != NoCell);
    ASSERT_EQ(g.FoundMoveFrom, wantFrom) << "order " << d << "\n" << BoardText(b);
    if (wantFrom != NoCell) {
      ASSERT_EQ(g.FoundMoveTo, ReferencePartner(b, wantFrom));
    }
  }
}

TEST(TryMovesAt, PairsNeedTwoPlainObjectsOfDifferentKinds) {
  int partner = NoCell;
  // Swapping (3, 3) with (3, 4) puts a 1 under the two in the net: it works.
  TBoard b = ParseBoard(". . . .\n. . . 1n\n. . . 1\n. . . 2\n. . . 1");
  ASSERT_TRUE(TryMovesAt(b, CellIndex(3, 3), partner));
  EXPECT_EQ(partner, CellIndex(3, 4));
  // A netted partner is never swapped.
  b = ParseBoard(". . . .\n. . . 1\n. . . 1\n. . . 2\n. . . 1n");
  EXPECT_FALSE(TryMovesAt(b, CellIndex(3, 3), partner));
  // Equal kinds are no pair, even around a line that already stands.
  b = ParseBoard(". . . .\n. . . 1\n. . . 1\n. . . 1\n. . . 2");
  for (int x = 0; x < BoardCells; ++x) EXPECT_FALSE(TryMovesAt(b, x, partner)) << x;
  // An empty partner neither.
  b = ParseBoard(". . . .\n. . . 1\n. . . 1\n. . . 2\n. . . -\n. . . 1");
  EXPECT_FALSE(TryMovesAt(b, CellIndex(3, 3), partner));
  // Border cells work as X when asked directly, and nonsense cells do not.
  b = ParseBoard("1\n1\n2\n1");
  ASSERT_TRUE(TryMovesAt(b, CellIndex(0, 2), partner));
  EXPECT_EQ(partner, CellIndex(0, 3));
  EXPECT_FALSE(TryMovesAt(b, NoCell, partner));
  EXPECT_FALSE(TryMovesAt(b, BoardCells, partner));
}

TEST(FindMove, ABusyBoardIsReportedWithoutADraw) {
  for (const char* busy : {"1 2\n3 4v", "1 2\n3f 4", "1s 2\n3 4"}) {
    PlayState g = GameOn(busy);
    g.FoundMoveFrom = 3, g.FoundMoveTo = 4;
    GameRandom before = g.Rng;
    EXPECT_TRUE(FindMove(g)) << busy;
    EXPECT_EQ(g.FoundMoveFrom, NoCell);
    EXPECT_EQ(g.FoundMoveTo, NoCell);
    EXPECT_EQ(g.Rng.Next(1000000), before.Next(1000000)) << "no draw on a busy board";
  }
  // A hole's leftover fall is no animation.
  PlayState g = GameOn("1 2\n3 4");
  g.Board[CellIndex(5, 5)].FallOffset = 10;
  EXPECT_FALSE(BoardBusy(g.Board));
  GameRandom before = g.Rng;
  before.Next(4);
  EXPECT_FALSE(FindMove(g));
  EXPECT_EQ(g.Rng.Next(1000000), before.Next(1000000)) << "exactly one draw at rest";
}

TEST(FindMove, BorderCellsAreNeverSearchedFrom) {
  // A full board whose only move, (0, 3) with (0, 4), makes a line in
  // column 0: no cell of column 0 is ever X, so there is no move.
  const char* board =
      "1 2 3 4 5 1 2 3 4 5 1 2 3 4 5\n"
      "3 4 5 1 2 3 4 5 1 2 3 4 5 1 2\n"
      "3 1 2 3 4 5 1 2 3 4 5 1 2 3 4\n"
      "4 2 4 5 1 2 3 4 5 1 2 3 4 5 1\n"
      "3 5 1 2 3 4 5 1 2 3 4 5 1 2 3\n"
      "1 2 3 4 5 1 2 3 4 5 1 2 3 4 5\n"
      "5 4 5 1 2 3 4 5 1 2 3 4 5 1 2\n"
      "2 1 2 3 4 5 1 2 3 4 5 1 2 3 4\n"
      "5 3 4 5 1 2 3 4 5 1 2 3 4 5 1\n"
      "4 5 1 2 3 4 5 1 2 3 4 5 1 2 3\n";
  PlayState g = GameOn(board);
  const std::set<std::pair<int, int>> only = {{CellIndex(0, 3), CellIndex(0, 4)}};
  ASSERT_EQ(AllMoves(g.Board), only);
  ForEachOrder(g, [](PlayState& s, uint32_t d) { EXPECT_FALSE(FindMove(s)) << "order " << d; });
}

TEST(FindMove, EachOrderReportsItsFirstMove) {
  // One move near each corner of the interior, in columns 1 and 13:
  // (c, 2) takes a 1 from below under two 1s, (c, 7) a 3 from above over two 3s.
  const char* board =
      ". 1 . . . . . . . . . . . 1\n"
      ". 1 . . . . . . . . . . . 1\n"
      ". 2 . . . . . . . . . . . 2\n"
      ". 1 . . . . . . . . . . . 1\n"
      ". . . . . . . . . . . . . .\n"
      ". . . . . . . . . . . . . .\n"
      ". 3 . . . . . . . . . . . 3\n"
      ". 4 . . . . . . . . . . . 4\n"
      ". 3 . . . . . . . . . . . 3\n"
      ". 3 . . . . . . . . . . . 3\n";
  const struct {
    int from, to;
  } want[4] = {{CellIndex(1, 2), CellIndex(1, 3)},
               {CellIndex(1, 7), CellIndex(1, 6)},
               {CellIndex(13, 2), CellIndex(13, 3)},
               {CellIndex(13, 7), CellIndex(13, 6)}};
  ForEachOrder(GameOn(board), [&](PlayState& g, uint32_t d) {
    ASSERT_TRUE(FindMove(g));
    EXPECT_EQ(g.FoundMoveFrom, want[d].from) << "order " << d;
    EXPECT_EQ(g.FoundMoveTo, want[d].to) << "order " << d;
  });
}

}  // namespace

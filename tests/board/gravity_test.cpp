// Gravity and refill, one step per call.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board/Rules.h"
#include "tests/board/BoardText.h"

namespace {

// The objects land: the game tick would count their falls down.
void Land(TBoard& b) {
  // Clearing every FallOffset makes each moving object idle, so the next Refill call lets it give
  // and receive again.
  for (TBoardCell& c : b) c.FallOffset = 0;
}

// FeedFromAbove word for word, without remembering anything.
bool ReferenceFeed(const PlayState& g, int c, int r) {
  // p is 1 for odd columns, which sit half a cell lower. Their diagonal upper neighbours are in
  // row r, and an even column's are in row r-1; both are written r-1+p.
  const int p = c % 2;
  auto at = [&](int cc, int rr) -> const TBoardCell& { return g.Board[CellIndex(cc, rr)]; };
  // Row 0 is fed by spawning, so it counts as fed from above.
  bool up = r == 0;
  if (r > 0) {
    // An empty plain cell above feeds only if it is itself fed, so the recursion climbs through
    // empty cells until it meets an object, a cell that is not Plain, or row 0.
    up = Plain(at(c, r - 1));
    if (up && at(c, r - 1).Kind == 0) up = ReferenceFeed(g, c, r - 1);
  }
  bool left = false, right = false;
  // Diagonal feeds never come from row 0: r + p > 1 means the neighbour's row r-1+p is at least 1.
  // From an odd column the step stays in row r but lands in an even column, whose next step goes
  // up a row, so the recursion ends.
  if (c > 0 && r + p > 1 && g.SlideFromLeft && Plain(at(c - 1, r - 1 + p))) {
    left = true;
    if (at(c - 1, r - 1 + p).Kind == 0) left = ReferenceFeed(g, c - 1, r - 1 + p);
  }
  if (c < BoardCols - 1 && r + p > 1 && g.SlideFromRight && Plain(at(c + 1, r - 1 + p))) {
    right = true;
    if (at(c + 1, r - 1 + p).Kind == 0) right = ReferenceFeed(g, c + 1, r - 1 + p);
  }
  return up || left || right;
}

// Column 14 is all holes and column 2 starts at row 2. Column 5 has a hole at row 4 with empty
// cells below it, which only slides can reach.
const char* const kEmptyWithHoles =
    "- - . - - - - - - - - - - - .\n"
    "- - . - - - - - - - - - - - .\n"
    "- - - - - - - - - - - - - - .\n"
    "- - - - - - - - - - - - - - .\n"
    "- - - - - . - - - - - - - - .\n"
    "- - - - - - - - - - - - - - .\n"
    "- - - - - - - - - - - - - - .\n"
    "- - - - - - - - - - - - - - .\n"
    "- - - - - - - - - - - - - - .\n"
    "- - - - - - - - - - - - - - .\n";

TEST(Refill, ALevelStartsBySpawningIntoEachColumnsTopCell) {
  for (int flags = 0; flags < 4; ++flags) {
    PlayState g = GameOn(kEmptyWithHoles, 42);
    g.SlideFromLeft = flags & 1;
    g.SlideFromRight = (flags & 2) != 0;
    // Copying the generator before Refill lets the test replay exactly the draws Refill should
    // make.
    GameRandom draws = g.Rng;
    ASSERT_TRUE(Refill(g));
    // One draw per spawn, column by column; nothing else moves, since every
    // other empty cell waits for what comes from above.
    for (int c = 0; c < BoardCols; ++c)
      for (int r = 0; r < BoardRows; ++r) {
        const TBoardCell& cell = g.Board[CellIndex(c, r)];
        // Column 2's first real cell is row 2, below its two holes.
        const int top = c == 2 ? 2 : 0;
        if (c == 14 || r != top) {
          ASSERT_EQ(cell.Kind, 0) << c << "," << r << " flags " << flags << "\n" << BoardText(g.Board);
          continue;
        }
        // Draws are consumed in column order, so each top cell must hold the next value of the
        // copied generator: 1 plus a number below 5.
        ASSERT_EQ(cell.Kind, 1 + draws.Next(5)) << c << "," << r;
        // A new spawn falls straight: offset 35 with slope 0.
        ASSERT_EQ(+cell.FallOffset, 35);
        ASSERT_EQ(+cell.FallSlope, 0);
      }
  }
}

TEST(Refill, TheBoardFillsOneCellPerStep) {
  // Without slides the cells below the hole in column 5 stay empty; with
  // slides from either side they fill too.
  for (int flags = 0; flags < 4; ++flags) {
    PlayState g = GameOn(kEmptyWithHoles, 9);
    g.SlideFromLeft = flags & 1;
    g.SlideFromRight = (flags & 2) != 0;
    int steps = 0;
    // The step cap keeps the loop finite even if Refill never reports rest.
    while (Refill(g) && steps < 100) {
      Land(g.Board);
      ++steps;
    }
    if (flags == 0) {
      // The step count is checked only without slides; with slides it is left open.
      EXPECT_EQ(steps, 10) << "a column of ten fills in ten steps";
    }
    for (int c = 0; c < BoardCols; ++c)
      for (int r = 0; r < BoardRows; ++r) {
        const TBoardCell& cell = g.Board[CellIndex(c, r)];
        // Without slides, column 5 below the hole at row 4 stays empty. Every other real cell must
        // end with an object, and every hole without one.
        const bool shadowed = flags == 0 && c == 5 && r > 4;
        EXPECT_EQ(cell.Code != 0 && !shadowed, cell.Kind != 0) << c << "," << r << " flags " << flags;
      }
  }
}

// Each object above the two-cell gap drops one row and a spawn fills row 0. Row 5 stays empty
// because the object now in row 4 is falling, and falling objects do not give.
TEST(Refill, AStackClosesItsGapByOneCellPerPass) {
  PlayState g = GameOn("1\n2\n3\n4\n-\n-\n5\n1\n2\n3", 3);
  GameRandom draws = g.Rng;
  ASSERT_TRUE(Refill(g));
  const std::string spawned = std::to_string(1 + draws.Next(5)) + "v";
  EXPECT_TRUE(BoardIs(g.Board, spawned + "\n1v\n2v\n3v\n4v\n-\n5\n1\n2\n3"));
}

// left and right become SlideFromLeft and SlideFromRight for the case.
struct RefillCase {
  const char* name;
  bool left, right;
  const char* before;
  const char* after;  // nullptr: nothing moves
};

TEST(Refill, FallsAndSlides) {
  // Fixtures sit in the top-left corner; the rest of the board is holes.
  // Top cells hold objects (or nets) so that nothing spawns.
  const RefillCase cases[] = {
      {"a hole blocks the fall", false, false, "1 2\n2 .\n3 -", nullptr},
      {"slide from the upper left under a hole", true, false, "1 2\n2 .\n3 -", "1 2\n2 .\n- 3L"},
      {"slide from the upper right under a hole", false, true, "1 2\n. 3\n- 4", "1 2\n. -\n3R 4"},
      {"slides come only from a side the level allows", true, false, "1 2\n. 3\n- 4", nullptr},
      {"the second pass refills what the first slid away", true, true, "1 5\n2 .\n3 -", "- 5\n1v .\n2v 3L"},
      {"a net receives but never gives", false, false, "3n\n1\n-n", "3n\n-\n1nv"},
      {"a netted object stays above a gap", false, false, "2n\n-", nullptr},
      {"falling, fading and marked objects do not give", false, false, "1v 2f 3m\n- - -", nullptr},
      {"marked, fading or swapping cells do not receive", false, false, "1 2 3\n-m -f -s", nullptr},
      {"row 1 waits for a busy cell above", true, true, "1 2v 3\n4 - 5", nullptr},
      {"a busy object above a gap still feeds it", true, false, "1 2\n3 2v\n6 -", nullptr},
      {"a cell fed diagonally makes the one below it wait", true, false, "1 5n\n2 -\n3 -", "1 5n\n- 2L\n3 -"},
  };
  for (const RefillCase& k : cases) {
    PlayState g = GameOn(k.before);
    g.SlideFromLeft = k.left;
    g.SlideFromRight = k.right;
    // None of these fixtures spawns, so afterwards one draw from Refill's generator must equal one
    // draw from this copy.
    GameRandom before = g.Rng;
    // Refill must return true exactly when the case expects a move.
    EXPECT_EQ(Refill(g), k.after != nullptr) << k.name;
    // When nothing moves the board must be unchanged, so the before text is the expectation.
    EXPECT_TRUE(BoardIs(g.Board, k.after ? k.after : k.before)) << k.name;
    EXPECT_EQ(g.Rng.Next(1000000), before.Next(1000000)) << k.name << ": no spawn, no draw";
  }
}

TEST(Refill, ASlideReplacesTheObjectJustSpawnedAtTheTop) {
  // Column 1 starts in row 1: its top cell spawns (one draw), then, with
  // nothing plain above it, takes the upper-left neighbour's object instead.
  PlayState g = GameOn("1 .\n2 -\n3 4");
  g.SlideFromLeft = 1;
  GameRandom draws = g.Rng;
  // The copy skips the one draw for the spawn in column 1, row 1, which the slide then overwrites,
  // so both generators must agree afterwards.
  draws.Next(5);
  ASSERT_TRUE(Refill(g));
  // The spawned object is gone: 2L in column 1, row 1 is column 0's object from row 1, the
  // upper-left neighbour of an odd column in the same row.
  EXPECT_TRUE(BoardIs(g.Board, "1 .\n- 2L\n3 4"));
  EXPECT_EQ(g.Rng.Next(1000000), draws.Next(1000000));
}

TEST(Refill, AnArrivingObjectClearsTheSelection) {
  PlayState g = GameOn("3n -*\n1 -\n-* -");
  // The selection is the empty cell at column 0, row 2. The 1 from row 1 falls into it, while the
  // net 3n above does not give.
  g.SelectedCell = CellIndex(0, 2);
  ASSERT_TRUE(Refill(g));
  EXPECT_EQ(g.SelectedCell, NoCell);
  EXPECT_FALSE(g.Board[CellIndex(0, 2)].Selected);
  EXPECT_EQ(g.Board[CellIndex(0, 2)].Kind, 1);
  // Column 1's top cell spawns, and its Selected flag must be cleared too.
  EXPECT_FALSE(g.Board[CellIndex(1, 0)].Selected) << "a spawn arrives too";
  EXPECT_NE(g.Board[CellIndex(1, 0)].Kind, 0);
}

TEST(Refill, SpawnsOnlyKindsThatExist) {
  for (uint8_t count : {0, 1, 3, 5, 9}) {
    // The seed depends on the count, so each count draws its own sequence.
    PlayState g = GameOn(kEmptyWithHoles, count + 1);
    g.ObjectKindCount = count;
    // Count 0 is expected to act as one kind and any count above five as five.
    const int most = count == 0 ? 1 : count > 5 ? 5 : count;
    int seen[6] = {};
    while (Refill(g)) Land(g.Board);
    for (const TBoardCell& c : g.Board)
      if (c.Kind != 0) {
        ASSERT_LE(c.Kind, most) << int(count) << " kinds";
        ++seen[c.Kind];
      }
    for (int k = 1; k <= most; ++k) EXPECT_GT(seen[k], 0) << "kind " << k << " of " << int(count);
  }
}

TEST(Refill, OneSeedOneBoard) {
  auto run = [](uint32_t seed) {
    PlayState g = GameOn(kEmptyWithHoles, seed);
    g.SlideFromLeft = g.SlideFromRight = 1;
    for (int i = 0; i < 6; ++i) {
      Refill(g);
      Land(g.Board);
    }
    // Take out a few objects and let the board refill them.
    for (int x : {33, 34, 80, 121}) g.Board[x].Kind = 0;
    for (int i = 0; i < 12; ++i) {
      Refill(g);
      Land(g.Board);
    }
    return BoardText(g.Board);
  };
  // Equal seeds must give equal boards, and a different seed a different board.
  EXPECT_EQ(run(5), run(5));
  EXPECT_NE(run(5), run(6));
}

TEST(Refill, RandomBoardsKeepTheirObjects) {
  // Whatever the board, an object only moves when it may give, lands in a
  // cell that could receive it, and nets keep theirs.
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    // Empty text gives an all-hole board, which the loop below then fills at random.
    PlayState g = GameOn("", round);
    g.SlideFromLeft = rng() % 2;
    g.SlideFromRight = rng() % 2;
    for (TBoardCell& c : g.Board) {
      const uint32_t roll = rng() % 10;
      // About one cell in ten is a hole, one in ten a net with code 4..9, and the rest codes 1..3.
      c.Code = roll == 0 ? 0 : roll == 1 ? 4 + rng() % 6 : 1 + rng() % 3;
      // Roughly two real cells in three hold an object of kind 1..5.
      c.Kind = c.Code != 0 && rng() % 3 != 0 ? 1 + rng() % 5 : 0;
      if (rng() % 12 == 0) c.FallOffset = 10;
      if (rng() % 20 == 0 && c.Kind != 0) c.FadeLevel = 3;
      if (rng() % 30 == 0) c.Marked = 1;
    }
    const TBoard before = g.Board;
    const bool moved = Refill(g);
    int lost = 0, gained = 0;
    bool changed = false;
    for (int x = 0; x < BoardCells; ++x) {
      const TBoardCell &b = before[x], &a = g.Board[x];
      if (b.Kind == a.Kind) continue;
      changed = true;
      if (a.Kind == 0) {
        ++lost;
        // A cell that lost its object must have been able to give it: plain, idle and unmarked.
        ASSERT_TRUE(Plain(b) && Idle(b) && !b.Marked) << x << "\n" << BoardText(before);
      } else {
        ++gained;
        // A cell that gained an object must have been a real cell that was not fading, swapping or
        // marked. The arriving object is still moving: 35 straight or 17 diagonal.
        ASSERT_TRUE(b.Code != 0 && b.FadeLevel == 0 && b.SwapProgress == 0 && !b.Marked) << x;
        ASSERT_TRUE(a.FallOffset == 35 || a.FallOffset == 17) << x;
      }
    }
    // Spawns add objects without taking any away, so gains may exceed losses but never fall short
    // of them.
    ASSERT_GE(gained, lost) << "every lost object arrives somewhere";
    // Refill's result must match what the board shows: true if any cell's kind changed.
    ASSERT_EQ(moved, changed || gained > 0);
  }
}

TEST(FeedFromAbove, MatchesTheRecursiveDefinition) {
  std::mt19937 rng(5);
  for (int round = 0; round < 200; ++round) {
    PlayState g = GameOn("");
    g.SlideFromLeft = round % 2;
    g.SlideFromRight = (round / 2) % 2;
    for (TBoardCell& c : g.Board) {
      const uint32_t roll = rng() % 12;
      // Only holes, code-4 nets and plain code-1 cells are used, half of the real ones holding
      // kind 1.
      c.Code = roll == 0 ? 0 : roll == 1 ? 4 : 1;
      c.Kind = c.Code != 0 && rng() % 2 == 0 ? 1 : 0;
    }
    for (int c = 0; c < BoardCols; ++c)
      for (int r = 0; r < BoardRows; ++r)
        ASSERT_EQ(FeedFromAbove(g, c, r), ReferenceFeed(g, c, r)) << c << "," << r << "\n" << BoardText(g.Board);
  }
  // Off-board coordinates (column -1, column 15, row 10) must give false.
  PlayState g = GameOn("");
  EXPECT_FALSE(FeedFromAbove(g, -1, 0));
  EXPECT_FALSE(FeedFromAbove(g, 15, 3));
  EXPECT_FALSE(FeedFromAbove(g, 3, 10));
}

}  // namespace

// Lines of three, the hits they cause and the sound a resolution picks.
#include <gtest/gtest.h>

#include <string>

#include "board/Rules.h"
#include "tests/board/BoardText.h"

namespace {

// Columns alternate in height. From an even column the diagonal neighbours lie in rows r-1 and r,
// and from an odd column in rows r and r+1: (4,4) has upper-left (3,3), but (5,4) has upper-left
// (4,4). A step off the board gives NoCell.
TEST(Neighbours, FollowTheColumnParity) {
  struct Case {
    int c, r;
    Dir dir;
    int wc, wr;
  } cases[] = {
      {4, 4, Dir::Up, 4, 3},           {4, 4, Dir::Down, 4, 5},         {4, 4, Dir::UpperLeft, 3, 3},
      {4, 4, Dir::LowerLeft, 3, 4},    {4, 4, Dir::UpperRight, 5, 3},   {4, 4, Dir::LowerRight, 5, 4},
      {5, 4, Dir::UpperLeft, 4, 4},    {5, 4, Dir::LowerLeft, 4, 5},    {5, 4, Dir::UpperRight, 6, 4},
      {5, 4, Dir::LowerRight, 6, 5},   {0, 0, Dir::Up, -1, 0},          {0, 5, Dir::LowerLeft, -1, 0},
      {14, 0, Dir::UpperRight, -1, 0}, {13, 9, Dir::LowerRight, -1, 0}, {13, 9, Dir::Down, -1, 0},
  };
  for (const auto& k : cases)
    EXPECT_EQ(Neighbour(CellIndex(k.c, k.r), k.dir), k.wc < 0 ? NoCell : CellIndex(k.wc, k.wr)) << k.c << "," << k.r;
  EXPECT_EQ(Neighbour(NoCell, Dir::Up), NoCell);
  // Out-of-range indices, BoardCells itself included, give NoCell instead of a neighbour.
  EXPECT_EQ(Neighbour(BoardCells, Dir::Down), NoCell);

  // The six directions name exactly the adjacent cells.
  TBoard b;
  InitBoard(b);
  // Cross-checks Neighbour against AreAdjacent on cell positions. Each direction must land on an
  // adjacent cell, and the count must equal all adjacent cells, so no neighbour is missed or named
  // twice.
  for (int x = 0; x < BoardCells; ++x) {
    int found = 0;
    for (int d = 0; d < 6; ++d) {
      const int q = Neighbour(x, static_cast<Dir>(d));
      if (q == NoCell) continue;
      ASSERT_TRUE(AreAdjacent(b[x], b[q])) << x << " " << d;
      ++found;
    }
    int adjacent = 0;
    for (int q = 0; q < BoardCells; ++q) adjacent += AreAdjacent(b[x], b[q]);
    ASSERT_EQ(found, adjacent) << x;
  }
}

TEST(Hits, CodeAfterHitFollowsTheCodeTable) {
  // A fixed lookup for codes 0 to 9, e.g. 9 goes to 8, 5 to 4 and 2 to 1.
  const uint8_t after[10] = {0, 1, 1, 2, 1, 4, 2, 6, 3, 8};
  for (uint8_t code = 0; code < 10; ++code) EXPECT_EQ(CodeAfterHit(code), after[code]) << int(code);
  EXPECT_EQ(CodeAfterHit(200), 1) << "a damaged code breaks at once";
}

struct MatchCase {
  const char* name;
  const char* before;
  const char* after;
};

// In the board text, m marks a matched cell, v a falling one, s swapping, f fading, n one net
// layer and d one dark layer.
TEST(FindMatches, MarksEveryLineFromItsTopmostIdleCell) {
  // A line starts only at an idle topmost cell. Lower cells may be fading or swapping but not
  // falling, and marks from earlier calls are cleared before the scan.
  const MatchCase cases[] = {
      {"column", "1 2\n1 3\n1 2", "1m 2\n1m 3\n1m 2"},
      {"falling diagonal from an even column", "4 4 2\n3 2 4", "4m 4m 2\n3 2 4m"},
      {"falling diagonal from an odd column", "- 5 - -\n- - 5 5", "- 5m - -\n- - 5m 5m"},
      {"rising diagonal from an even column", "- 3 3\n3 - -", "- 3m 3m\n3m - -"},
      {"rising diagonal from an odd column", "- - - 2\n- 2 2 -", "- - - 2m\n- 2m 2m -"},
      {"zigzags along a row are no lines", "5 5 5 - - 4 4 4", "5 5 5 - - 4 4 4"},
      {"a run of four is marked whole", "2\n2\n2\n2\n3", "2m\n2m\n2m\n2m\n3"},
      {"topmost cell falling: no line", "1v\n1\n1", "1v\n1\n1"},
      {"topmost cell swapping: no line", "1s\n1\n1", "1s\n1\n1"},
      {"topmost cell fading: no line", "1f\n1\n1", "1f\n1\n1"},
      {"a lower cell falling: no line", "1\n1v\n1", "1\n1v\n1"},
      {"lower cells fading or swapping still count", "1\n1f\n1s", "1m\n1fm\n1sm"},
      {"nets and dark layers do not matter", "1n\n1dd\n1ddnn", "1nm\n1ddm\n1ddnnm"},
      {"row 9 ends a line", ".\n.\n.\n.\n.\n.\n.\n3\n3\n3", ".\n.\n.\n.\n.\n.\n.\n3m\n3m\n3m"},
      {"old marks are wiped", "1m 2m\n3 4m", "1 2\n3 4"},
  };
  for (const MatchCase& k : cases) {
    TBoard b = ParseBoard(k.before);
    const bool found = FindMatches(b);
    EXPECT_TRUE(BoardIs(b, k.after)) << k.name;
    // The return value is true exactly when the expected board holds some mark.
    EXPECT_EQ(found, std::string(k.after).find('m') != std::string::npos) << k.name;
  }
}

TEST(ResolveMarked, EachCodeTakesOneHit) {
  PlayState g = GameOn("2m 2dm 2ddm 2nm 2nnm 2dnm 2dnnm 2ddnm 2ddnnm");
  int32_t score = 0;
  const Resolution r = ResolveMarkedCells(g, score);
  // Without a net the object fades and a dark layer breaks; behind a net the
  // object stays and one net layer tears.
  EXPECT_TRUE(BoardIs(g.Board, "2f 2f 2df 2 2n 2d 2dn 2dd 2ddn"));
  // Every resolved cell counts as a hit, even one whose object stays behind a net. Nine hits score
  // (9 - 2)^2 = 49, and a net hit lifts the sound level to 3.
  EXPECT_EQ(r.Hits, 9);
  EXPECT_EQ(score, 49);
  EXPECT_EQ(r.SoundLevel, 3);
  EXPECT_FALSE(r.ChargesChanged);
}

TEST(ResolveMarked, ScoresTheSquareOfHitsLessTwo) {
  // Points are (n - 2)^2 added to the score, so one hit scores 1, a pair 0 and twenty hits 18^2 =
  // 324.
  const struct { int n, points; } cases[] = {{1, 1}, {2, 0}, {3, 1}, {4, 4}, {5, 9}, {20, 324}};
  for (const auto& k : cases) {
    PlayState g = GameOn("");
    for (int i = 0; i < k.n; ++i) {
      TBoardCell& cell = g.Board[i * 7];  // spread over several columns
      cell.Code = 1, cell.Kind = 2, cell.Marked = 1;
    }
    // Starting at 100 shows the points are added, not assigned.
    int32_t score = 100;
    EXPECT_EQ(ResolveMarkedCells(g, score).Hits, k.n);
    EXPECT_EQ(score, 100 + k.points) << k.n << " cells";
  }
}

TEST(ResolveMarked, SkipsBusyCellsAndKeepsTheirMarks) {
  // The line's lower cells are fading, one falling and one swapping object
  // are marked by a tool: only the idle cell is hit.
  PlayState g = GameOn("2m 3vm 4sm\n2fm\n2fm");
  int32_t score = 0;
  const Resolution r = ResolveMarkedCells(g, score);
  // Busy cells keep their Marked flag and are not counted; only the idle top cell begins to fade.
  EXPECT_TRUE(BoardIs(g.Board, "2f 3vm 4sm\n2fm\n2fm"));
  EXPECT_EQ(r.Hits, 1);
  EXPECT_EQ(score, 1);

  PlayState none = GameOn("2 3d 4n\n2v");
  const TBoard before = none.Board;
  score = 7;
  // With nothing marked there are no hits, the sound level is 0 and the score stays at 7.
  const Resolution q = ResolveMarkedCells(none, score);
  EXPECT_EQ(q.Hits, 0);
  EXPECT_EQ(q.SoundLevel, 0);
  EXPECT_EQ(score, 7);
  EXPECT_TRUE(BoardIs(none.Board, BoardText(before)));

  // A damaged board may mark a hole: nothing is hit there.
  PlayState hole = GameOn("");
  hole.Board[5].Marked = 1;
  hole.Board[5].Kind = 3;
  // The hole is not hit, yet its mark is still cleared and no fade starts.
  EXPECT_EQ(ResolveMarkedCells(hole, score).Hits, 0);
  EXPECT_FALSE(hole.Board[5].Marked);
  EXPECT_EQ(+hole.Board[5].FadeLevel, 0);
}

TEST(ResolveMarked, SoundLevelIsTheStrongestHit) {
  const struct {
    const char* board;
    int level;
  } cases[] = {
      {"2m 2m 2m", 1},   {"2m 2dm 2m", 2}, {"2ddm", 2},        {"2nm 2dm", 3},
      {"2dm 2nm 2m", 3}, {"2ddnnm", 3},    {"2m 2dm 2ddm", 2},
  };
  // Plain hits give level 1, a broken dark layer 2 and a torn net layer 3; the strongest hit of
  // the batch decides, so a net beside a dark hit gives 3.
  for (const auto& k : cases) {
    PlayState g = GameOn(k.board);
    int32_t score = 0;
    EXPECT_EQ(ResolveMarkedCells(g, score).SoundLevel, k.level) << k.board;
  }
}

TEST(ResolveMarked, KindOneObjectsChargeTheirThemesTool) {
  // Three kind-1 objects (one behind a net) and two others.
  for (uint8_t theme = 0; theme <= 5; ++theme) {
    PlayState g = GameOn("1m 1m 1nm 2m 3m");
    g.Object1Theme = theme;
    int32_t score = 0;
    const Resolution r = ResolveMarkedCells(g, score);
    // Each kind-1 hit counts, netted or not: three hits add 3^2 = 9 to the single gauge chosen by
    // Object1Theme 1 to 4. Themes 0 and 5 charge nothing and report no change.
    EXPECT_EQ(g.FireCharge, theme == 1 ? 9 : 0) << int(theme);
    EXPECT_EQ(g.BombCharge, theme == 2 ? 9 : 0) << int(theme);
    EXPECT_EQ(g.TrashCharge, theme == 3 ? 9 : 0) << int(theme);
    EXPECT_EQ(g.TimeCharge, theme == 4 ? 9 : 0) << int(theme);
    EXPECT_EQ(r.ChargesChanged, theme >= 1 && theme <= 4) << int(theme);
    EXPECT_EQ(r.SoundLevel, 3) << "no tool filled up";
  }
}

TEST(ResolveMarked, ARelaxedLevelChargesEveryToolButExtraTime) {
  // Untimed, kind-1 hits of theme 4 leave the time gauge as it stands (its
  // charge is kept for timed play, even one hit short of full); the themes
  // of the other tools charge as in timed play.
  const struct {
    const char* board;
    uint8_t theme;
    uint16_t timeBefore;
    uint16_t fire, bomb, trash;
    bool changed;
    int level;
  } cases[] = {
      {"1m 1m 1nm 2m 3m", 4, 0, 0, 0, 0, false, 3}, {"1m 1m 1m", 4, 95, 0, 0, 0, false, 1},
      {"1m 1m 1m 1m", 4, 100, 0, 0, 0, false, 1},   {"1m 1m 1nm 2m 3m", 1, 40, 9, 0, 0, true, 3},
      {"1m 1m 1m", 2, 40, 0, 9, 0, true, 1},        {"1m 1m 1m 1m", 3, 40, 0, 0, 16, true, 1},
      {"2m 2m 2m", 4, 40, 0, 0, 0, false, 1},
  };
  for (const auto& k : cases) {
    PlayState g = GameOn(k.board);
    // Untimed, theme 4 leaves TimeCharge exactly as set, even at 95, and reports no change. Four
    // kind-1 hits of theme 3 add 4^2 = 16 to the trash gauge.
    g.Untimed = true;
    g.Object1Theme = k.theme;
    g.TimeCharge = k.timeBefore;
    int32_t score = 0;
    const Resolution r = ResolveMarkedCells(g, score);
    const std::string which = std::string(k.board) + " theme " + std::to_string(k.theme);
    EXPECT_EQ(g.TimeCharge, k.timeBefore) << which;
    EXPECT_EQ(g.FireCharge, k.fire) << which;
    EXPECT_EQ(g.BombCharge, k.bomb) << which;
    EXPECT_EQ(g.TrashCharge, k.trash) << which;
    EXPECT_EQ(r.ChargesChanged, k.changed) << which;
    EXPECT_EQ(r.SoundLevel, k.level) << which;
    EXPECT_GT(r.Hits, 0) << which << ": the objects are hit all the same";
  }
}

TEST(ResolveMarked, ChargesStopAtAFullGauge) {
  const struct {
    uint16_t before;
    int m;
    uint16_t after;
    bool changed;
    int level;
  } cases[] = {
      {0, 3, 9, true, 1},      {95, 3, 100, true, 4}, {99, 1, 100, true, 4},
      {100, 3, 100, false, 1}, {0, 10, 100, true, 4}, {0, 0, 0, false, 1},
  };
  for (const auto& k : cases) {
    PlayState g = GameOn("2m");
    for (int i = 1; i <= k.m; ++i) {
      TBoardCell& cell = g.Board[CellIndex(i, 0)];
      cell.Code = 1, cell.Kind = 1, cell.Marked = 1;
    }
    g.Object1Theme = 2;
    g.BombCharge = k.before;
    g.TimeCharge = 100;  // another full gauge plays no part
    int32_t score = 0;
    const Resolution r = ResolveMarkedCells(g, score);
    // The gauge is capped at 100, so 95 + 9 stops at 100, and reaching full lifts the sound to
    // level 4. A gauge already full neither changes nor raises the level. With m = 0 only the
    // kind-2 cell is hit, giving level 1.
    EXPECT_EQ(g.BombCharge, k.after) << k.before << " + " << k.m << "^2";
    EXPECT_EQ(r.ChargesChanged, k.changed) << k.before << " + " << k.m << "^2";
    EXPECT_EQ(r.SoundLevel, k.level) << k.before << " + " << k.m << "^2";
  }
}

TEST(QuietSoundLevel, AStrongerSoundStillPlayingWins) {
  SoundsPlaying none, bomb, star, unlock, crack, starUnlock;
  bomb.Bomb = star.Star = unlock.UnLock = crack.Crack = true;
  starUnlock.Star = starUnlock.UnLock = true;
  const struct {
    int level;
    SoundsPlaying playing;
    int want;
  } cases[] = {
      {0, none, 0},   {1, none, 1},  {4, none, 4},  {4, bomb, 0},       {1, bomb, 0},
      {4, star, 4},   {3, star, 0},  {1, star, 0},  {3, unlock, 3},     {2, unlock, 0},
      {4, unlock, 4}, {2, crack, 2}, {1, crack, 0}, {4, starUnlock, 4}, {3, starUnlock, 0},
  };
  // A sound still playing silences new levels below its rank. A bomb silences every level, a star
  // anything below 4, an unlock below 3 and a crack below 2. With several playing, the strictest
  // applies.
  for (const auto& k : cases)
    EXPECT_EQ(QuietSoundLevel(k.level, k.playing), k.want)
        << "level " << k.level << " bomb " << k.playing.Bomb << " star " << k.playing.Star << " unlock "
        << k.playing.UnLock << " crack " << k.playing.Crack;
}

}  // namespace

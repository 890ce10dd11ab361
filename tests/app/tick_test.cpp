// The play screen's tick on the headless backend: the board filling and
// settling, fades and cascades, the clock with its bar, alarm and captions,
// the end of a level, the hand-over to the shuffle, and the shown score.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "GameFixture.h"
#include "board/Rules.h"

namespace {

using platform::Picture;


// The same with one move: swapping (6, 4) with its lower-left neighbour
// (5, 4) completes the column (6, 2), (6, 3), (6, 4).
int OneMoveKind(int c, int r) {
  if ((c == 6 && (r == 2 || r == 3)) || (c == 5 && r == 4)) return 4;
  return NoLineKind(c, r);
}

class Tick : public GameFixture {
 protected:
  // 150 cell codes, row by row, all `code`.
  static std::string Codes(char code) { return std::string(150, code); }
  static void SetCode(std::string& codes, int c, int r, char code) { codes[15 * r + c] = code; }

  // Starts a game and plays a level of these codes (the level file format:
  // theme set, kinds, time limit, slide flags, then the codes row by row);
  // returns once the level start transition has handed over to play.
  TZumbrelGameForm& Play(const std::string& codes, uint16_t seconds = 300, uint8_t kinds = 5) {
    TZumbrelGameForm& f = BeginLevel(LevelFileBytes(codes, LevelSpec{.Kinds = kinds, .Seconds = seconds}));
    // In steps of 1 ms, so that no game tick has run yet.
    for (int ms = 0; ms < 3000 && !f.GameTim.Enabled(); ++ms) Run(1);
    EXPECT_TRUE(f.GameTim.Enabled()) << "the level start transition hands over to play";
    return f;
  }

  // Every real cell holds kind(c, r) at rest.

  static TBoardCell& At(TZumbrelGameForm& f, int c, int r) { return f.G.Board[CellIndex(c, r)]; }

  // The pixels strictly inside a cell's hexagon, where nothing of a
  // neighbour is ever drawn.
  static std::vector<platform::Color> Inside(const Picture& img, const TBoardCell& cell) {
    std::vector<platform::Color> px;
    for (int y = cell.PosY; y < cell.PosY + 36; ++y)
      for (int x = cell.PosX; x < cell.PosX + 42; ++x)
        if (InHexagon(cell, x - 3, y) && InHexagon(cell, x + 3, y) && InHexagon(cell, x, y - 3) &&
            InHexagon(cell, x, y + 3))
          px.push_back(img.Pixel(x, y));
    return px;
  }
  static std::vector<platform::Color> Region(const Picture& img, int x0, int y0, int w, int h) {
    std::vector<platform::Color> px;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) px.push_back(img.Pixel(x, y));
    return px;
  }
};

TEST_F(Tick, AnEmptyBoardFillsFromTheTopAndComesToRest) {
  TZumbrelGameForm& f = Play(Codes('1'));
  for (const TBoardCell& cell : f.G.Board) ASSERT_EQ(cell.Kind, 0) << "a level starts without objects";
  Run(10);
  for (int c = 0; c < BoardCols; ++c) {
    EXPECT_NE(At(f, c, 0).Kind, 0) << "column " << c << ": the top cell receives the first object";
    EXPECT_GT(At(f, c, 0).FallOffset, 0) << "and it drops in from above";
    for (int r = 1; r < BoardRows; ++r) EXPECT_EQ(At(f, c, r).Kind, 0) << c << "," << r;
  }
  EXPECT_TRUE(f.TickBusy);
  // Each column comes down in step, one cell per 350 ms, and what lands in
  // a line is cleared and refilled.
  Run(15000);
  for (const TBoardCell& cell : f.G.Board) {
    EXPECT_NE(cell.Kind, 0) << int(cell.Col) << "," << int(cell.Row);
    EXPECT_TRUE(Idle(cell)) << int(cell.Col) << "," << int(cell.Row);
  }
  EXPECT_FALSE(::FindMatches(f.G.Board)) << "every line the falls made has been cleared";
  EXPECT_FALSE(f.TickBusy);
}

TEST_F(Tick, AFadeTakesAQuarterSecondAndEmptiesTheCell) {
  // Column 0 has a hole in row 2, so nothing refills the faded cell below it.
  std::string codes = Codes('1');
  SetCode(codes, 0, 2, '0');
  SetCode(codes, 14, 9, '3');  // keeps the level from being cleared
  TZumbrelGameForm& f = Play(codes);
  FillBoard(OneMoveKind);
  TBoardCell& cell = At(f, 0, 3);
  Run(10);
  const Picture before = f.Form.Image();
  cell.FadeLevel = 0.01;  // as a hit starts it
  Run(130);
  const Picture halfway = f.Form.Image();
  EXPECT_NE(cell.Kind, 0);
  EXPECT_NE(Inside(halfway, cell), Inside(before, cell)) << "the object is drawn fainter";
  Run(110);
  EXPECT_NE(cell.Kind, 0) << "still fading after 240 ms";
  Run(30);
  EXPECT_EQ(cell.Kind, 0) << "gone after 270 ms";
  EXPECT_EQ(cell.FadeLevel, 0);
  EXPECT_NE(Inside(f.Form.Image(), cell), Inside(halfway, cell));
  Run(1000);
  EXPECT_EQ(cell.Kind, 0) << "a hole above: nothing comes down";
}

TEST_F(Tick, ACascadeScoresAgainWhenTheFallMakesALine) {
  std::string codes = Codes('1');
  SetCode(codes, 14, 9, '3');
  TZumbrelGameForm& f = Play(codes);
  // The column (2, 7..9) clears at once; then (2, 6) comes down to (2, 9)
  // and completes the falling diagonal (0, 8), (1, 8), (2, 9).
  FillBoard([](int c, int r) {
    if (c == 2 && r >= 7) return 4;
    if ((c == 0 && r == 8) || (c == 1 && r == 8) || (c == 2 && r == 6)) return 5;
    return OneMoveKind(c, r);
  });
  f.G.Score = 0;
  Run(10);
  EXPECT_EQ(f.G.Score, 1) << "three in a line score (3 - 2)^2";
  EXPECT_GT(At(f, 2, 7).FadeLevel, 0);
  bool secondLine = false;
  for (int ms = 0; ms < 3000 && !secondLine; ms += 10) {
    Run(10);
    secondLine = At(f, 0, 8).FadeLevel > 0 && At(f, 1, 8).FadeLevel > 0;
  }
  EXPECT_TRUE(secondLine) << "the line made by the fall is resolved";
  EXPECT_GE(f.G.Score, 2);
}

TEST_F(Tick, AClearedLevelSaysGoodJobAndStopsTheClock) {
  TZumbrelGameForm& f = Play(Codes('1'), 100);
  FillBoard(OneMoveKind);
  f.G.ToolMode = 2;
  f.G.TimeLeft = 20;
  Run(10);
  EXPECT_EQ(f.G.CaptionLine1, "Good Job!");
  EXPECT_EQ(f.G.CaptionLine2, "Click anywhere");
  EXPECT_GT(f.G.CaptionTime, 4900);
  EXPECT_EQ(f.G.ToolMode, 0) << "an armed tool is put back";
  EXPECT_EQ(backend_.Cursor(), 10);
  EXPECT_FALSE(f.AlarmSound->IsSounding()) << "no alarm for a won level";
  Run(1000);
  EXPECT_EQ(f.G.TimeLeft, 20) << "the clock has stopped";
  EXPECT_FALSE(f.G.TimeOutWaiting);
  EXPECT_TRUE(f.GameTim.Enabled()) << "the tick goes on until the click";
}

TEST_F(Tick, TimeOutWaitsForAClick) {
  std::string codes = Codes('1');
  SetCode(codes, 7, 7, '2');
  TZumbrelGameForm& f = Play(codes, 60);
  FillBoard(OneMoveKind);
  f.G.ToolMode = 3;
  f.G.TimeLeft = 0.05;
  Run(100);
  EXPECT_TRUE(f.G.TimeOutWaiting);
  EXPECT_EQ(f.G.CaptionLine1, "Time out!");
  EXPECT_EQ(f.G.CaptionLine2, "Click anywhere");
  EXPECT_FALSE(f.AlarmSound->IsSounding());
  EXPECT_EQ(f.G.ToolMode, 0) << "an armed tool can no longer be used";
  EXPECT_NEAR(f.G.TimeLeft, -0.05, 0.011) << "the clock runs on below 0 until the click";
  EXPECT_TRUE(f.GameTim.Enabled());
}

TEST_F(Tick, TheAlarmSoundsBelowThirtySecondsUntilTheLevelIsWon) {
  std::string codes = Codes('1');
  SetCode(codes, 7, 7, '2');
  TZumbrelGameForm& f = Play(codes, 100);
  FillBoard(OneMoveKind);
  f.G.TimeLeft = 30.05;
  Run(30);
  EXPECT_FALSE(f.AlarmSound->IsSounding()) << "30 s and above: quiet";
  Run(50);
  EXPECT_TRUE(f.AlarmSound->IsSounding());
  EXPECT_TRUE(Logged("sound AlarmSound"));
  At(f, 7, 7).Code = 1;  // the last dark layer broken
  Run(10);
  EXPECT_FALSE(f.AlarmSound->IsSounding());
  EXPECT_TRUE(Logged("stop AlarmSound"));
}

TEST_F(Tick, BelowThirtySecondsTheBarBlinks) {
  std::string codes = Codes('1');
  SetCode(codes, 7, 7, '2');
  TZumbrelGameForm& f = Play(codes, 40);
  FillBoard(OneMoveKind);
  f.G.TimeLeft = 35;
  Run(200);
  EXPECT_EQ(f.G.TimeBlinkClock, 0) << "no blinking above 30 s";
  f.G.TimeLeft = 20;
  // The bar's fill changes every half second; the frame stays the same.
  std::vector<std::vector<platform::Color>> bars;
  for (int i = 0; i < 4; ++i) {
    Run(250);
    bars.push_back(Region(f.Form.Image(), 290, 445, 100, 12));
    EXPECT_LE(f.G.TimeBlinkClock, 1000);
  }
  EXPECT_NE(bars[0], bars[2]);
  EXPECT_NE(bars[1], bars[3]);
}

TEST_F(Tick, TheTimeBarShowsTheFillUpToItsLength) {
  TZumbrelGameForm& f = Play(Codes('1'));
  const Picture& fill = f.Pics.TimPictures[2];
  Picture full(640, 480), empty(640, 480), part(640, 480);
  f.DrawTimeBar(full, 329, fill);
  f.DrawTimeBar(empty, 0, fill);
  f.DrawTimeBar(part, 100, fill);
  int fillShows = 0, fillHidden = 0;
  for (int y = 440; y < 462; ++y) {
    for (int x = 280; x < 609; ++x) {
      const bool left = x < 380;
      ASSERT_EQ(part.Pixel(x, y), left ? full.Pixel(x, y) : empty.Pixel(x, y)) << x << "," << y;
      (left ? fillShows : fillHidden) += full.Pixel(x, y) != empty.Pixel(x, y);
    }
  }
  EXPECT_GT(fillShows, 0);
  EXPECT_GT(fillHidden, 0);
  // Lengths out of range show all or nothing.
  Picture over(640, 480), under(640, 480);
  f.DrawTimeBar(over, 5000, fill);
  f.DrawTimeBar(under, -7, fill);
  EXPECT_TRUE(over.SamePixels(full));
  EXPECT_TRUE(under.SamePixels(empty));
}

TEST_F(Tick, TheBeeWarnsOfTheTime) {
  std::string codes = Codes('1');
  SetCode(codes, 7, 7, '2');
  TZumbrelGameForm& f = Play(codes, 100);
  FillBoard(OneMoveKind);
  struct Case {
    double timeLeft;
    std::string line1, line2;  // the caption before the tick
    double captionTime;
    bool warned;
    double captionTimeAfter;  // without a warning
  };
  const Case cases[] = {
      {29.0, "", "", 0, true, 0},                        // between 30 and 25
      {20.0, "", "", 0, false, 0},                       // not renewed
      {4.0, "", "", 0, true, 0},                         // up again below 5
      {40.0, "Watch out", "the time.", 3000, false, 0},  // extra time lifted the clock
      {40.0, "Level 1", "Go", 800, false, 800 - 10},     // other captions stay
  };
  for (const Case& c : cases) {
    f.G.TimeLeft = c.timeLeft;
    f.SetCaption(c.line1, c.line2, c.captionTime);
    f.GameTimTimer();
    if (c.warned) {
      EXPECT_EQ(f.G.CaptionLine1 + " " + f.G.CaptionLine2, "Watch out the time.") << c.timeLeft;
      EXPECT_NEAR(f.G.CaptionTime, 5000 - f.G.FrameTimeAvg, 10) << c.timeLeft;
    } else {
      EXPECT_EQ(f.G.CaptionLine1, c.line1) << c.timeLeft;
      EXPECT_NEAR(f.G.CaptionTime, c.captionTimeAfter, 1) << c.timeLeft;
    }
  }
}

TEST_F(Tick, ABoardWithoutAMoveGoesToTheShuffle) {
  // Two cells only: no move is possible. Whether the level still has a dark
  // layer to break decides whether the board is shuffled.
  for (const char second : {'2', '1'}) {
    SCOPED_TRACE(second);
    std::string codes = Codes('0');
    SetCode(codes, 7, 4, '1');
    SetCode(codes, 7, 5, second);
    TZumbrelGameForm& f = Play(codes);
    FillBoard(NoLineKind);
    // A falling object keeps the board busy: no search yet.
    At(f, 7, 5).FallOffset = 5;
    f.GameTimTimer();
    EXPECT_TRUE(f.GameTim.Enabled());
    At(f, 7, 5).FallOffset = 0;
    f.G.ShuffleSwapped = true;
    f.SetCaption("", "", 0);
    f.GameTimTimer();
    if (second == '2') {
      EXPECT_FALSE(f.GameTim.Enabled());
      EXPECT_FALSE(f.ScoreTim.Enabled());
      EXPECT_TRUE(f.ShuffleTim.Enabled());
      EXPECT_FALSE(f.G.ShuffleSwapped);
      EXPECT_EQ(f.G.CaptionLine1, "No more moves");
      EXPECT_EQ(f.G.CaptionLine2, "Shuffling...");
      EXPECT_DOUBLE_EQ(f.G.CaptionTime, 1700 - f.G.FrameTimeAvg);
    } else {
      EXPECT_TRUE(f.GameTim.Enabled()) << "a won level is not shuffled: it waits for the click";
      EXPECT_FALSE(f.ShuffleTim.Enabled());
      EXPECT_EQ(f.G.CaptionLine1, "Good Job!");
    }
  }
}

TEST_F(Tick, TheShownScoreClimbsOnePointATickAndDropsAtOnce) {
  TZumbrelGameForm& f = Play(Codes('1'));
  f.ScoreTim.SetEnabled(false);
  f.G.Score = 57;
  f.G.ShownScore = 50;
  for (int want = 51; want <= 57; ++want) {
    f.ScoreTimTimer();
    EXPECT_EQ(f.G.ShownScore, want);
  }
  f.ScoreTimTimer();
  EXPECT_EQ(f.G.ShownScore, 57);
  f.G.Score = 56;  // a refused swap
  f.ScoreTimTimer();
  EXPECT_EQ(f.G.ShownScore, 56);
  f.G.Score = -1;  // a refused swap at 0
  f.G.ShownScore = 0;
  f.ScoreTimTimer();
  EXPECT_EQ(f.G.Score, 0);
  EXPECT_EQ(f.G.ShownScore, 0);
  // On its timer: ten points a second.
  f.G.Score = 100;
  f.ScoreTim.SetEnabled(true);
  Run(1000);
  EXPECT_EQ(f.G.ShownScore, 10);
}

TEST_F(Tick, LivesShownCountEveryTenThousandPoints) {
  TZumbrelGameForm& f = Play(Codes('1'));
  struct Case {
    int32_t shown;
    uint8_t lives;
    int want;
  } const cases[] = {{0, 3, 3}, {9999, 3, 3}, {23000, 0, 2}, {23000, 255, 1}, {4000, 0, 0}};
  for (const Case& c : cases) {
    f.G.ShownScore = c.shown;
    f.G.Lives = c.lives;
    EXPECT_EQ(f.LivesShown(), c.want) << c.shown << " " << int(c.lives);
  }
}

TEST_F(Tick, TheClockRunsInRealTime) {
  std::string codes = Codes('1');
  SetCode(codes, 7, 7, '2');
  TZumbrelGameForm& f = Play(codes, 300);
  FillBoard(OneMoveKind);
  const double start = f.G.TimeLeft;
  Run(5000);
  EXPECT_NEAR(start - f.G.TimeLeft, 5.0, 0.011);
  EXPECT_NEAR(f.G.FrameTimeAvg, 10.0, 1e-6);
}

TEST_F(Tick, ExtraTimeFillsTheClockUpToTheLimit) {
  std::string codes = Codes('1');
  SetCode(codes, 7, 7, '2');
  struct Case {
    double timeLeft;
    uint16_t limit;
    double want;  // after the two seconds of the animation
    bool cleared = false;
  } const cases[] = {
      {10, 300, 10 + 50.5 - 2.01},  // 101 ticks of 0.5 s in the second half, less 201 ticks of 10 ms
      {20, 60, 60 - 0.01},          // held at the limit, less the last tick
      {0.5, 300, 0.5 - 2.01},       // the time ran out meanwhile: its outcome stands
      {10, 300, 10 + 50.5, true},   // won meanwhile: the clock stands, the time paid for still comes
  };
  for (const Case& c : cases) {
    TZumbrelGameForm& f = Play(c.cleared ? Codes('1') : codes, c.limit);
    FillBoard(OneMoveKind);
    f.G.TimeLeft = c.timeLeft;
    f.G.TimeBonusClock = 0.1;  // as the tool starts it
    Run(2010);
    EXPECT_EQ(f.G.TimeBonusClock, 0);
    EXPECT_NEAR(f.G.TimeLeft, c.want, 0.02) << c.timeLeft << " of " << c.limit;
  }
}

TEST_F(Tick, ThePointerLightsWhatAClickWouldHit) {
  std::string codes = Codes('1');
  SetCode(codes, 7, 7, '2');
  TZumbrelGameForm& f = Play(codes);
  FillBoard(OneMoveKind);
  const int hover = CellIndex(8, 4);
  auto frame = [&](int hoverCell, uint8_t tool) {
    f.G.HoverCell = hoverCell;
    f.G.ToolMode = tool;
    f.G.CaptionTime = 0;  // the bubble would hide a cell
    f.GameTimTimer();
    return f.Form.Image();
  };
  const Picture plain = frame(NoCell, 0);
  const Picture pointer = frame(hover, 0), bomb = frame(hover, 2), fire = frame(hover, 3);
  const uint8_t kind = f.G.Board[hover].Kind;
  for (const TBoardCell& cell : f.G.Board) {
    const int i = CellIndex(cell.Col, cell.Row);
    const bool self = i == hover, neighbour = AreAdjacent(f.G.Board[hover], cell);
    const auto base = Inside(plain, cell);
    EXPECT_EQ(Inside(pointer, cell) != base, self) << int(cell.Col) << "," << int(cell.Row);
    EXPECT_EQ(Inside(bomb, cell) != base, self || neighbour) << int(cell.Col) << "," << int(cell.Row);
    EXPECT_EQ(Inside(fire, cell) != base, cell.Kind == kind) << int(cell.Col) << "," << int(cell.Row);
  }
  // Over a hole an armed tool lights nothing.
  f.G.Board[hover].Kind = 0;
  f.G.Board[hover].Code = 0;
  const Picture emptyPlain = frame(NoCell, 0), emptyFire = frame(hover, 3), emptyBomb = frame(hover, 2);
  for (const TBoardCell& cell : f.G.Board) {
    EXPECT_EQ(Inside(emptyFire, cell), Inside(emptyPlain, cell)) << int(cell.Col) << "," << int(cell.Row);
    EXPECT_EQ(Inside(emptyBomb, cell), Inside(emptyPlain, cell)) << int(cell.Col) << "," << int(cell.Row);
  }
}

TEST_F(Tick, DamagedCellStateDoesNotBreakTheTick) {
  std::string codes = Codes('1');
  SetCode(codes, 7, 7, '2');
  TZumbrelGameForm& f = Play(codes);
  FillBoard(OneMoveKind);
  At(f, 3, 3).FadeLevel = std::nan("");
  At(f, 4, 4).FallOffset = 1e300;
  At(f, 5, 5).Kind = 200;
  At(f, 6, 6).Code = 77;
  f.G.HoverCell = 4000;
  f.G.TimeLimit = 0;
  Run(100);
  EXPECT_EQ(At(f, 3, 3).FadeLevel, 0) << "a fade without a level ends";
  EXPECT_TRUE(backend_.Errors().empty());
  EXPECT_TRUE(f.GameTim.Enabled());
}

}  // namespace

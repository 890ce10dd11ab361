// The in-game menu on the headless backend: pausing by the Menu button and
// the keys, the paused screen, resuming and leaving, the refusals while the
// board is not in play, the pause on focus loss, and the keys after
// "Time out!".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "GameFixture.h"
#include "board/Rules.h"

namespace {

using platform::MouseButton;
using platform::Picture;




class Pause : public GameFixture {
 protected:
  // The first level of pack 1, one cell with two dark layers keeping it
  // open, written and loaded as the pack screen does it; returns once the
  // level start transition has begun.
  TZumbrelGameForm& Begin(uint16_t seconds = 300) {
    // Builds 150 level codes, all '1' except index 15 * 9 + 14 = 149, the last one, which gets
    // '3'; the level's time limit comes from the seconds argument.
    std::string codes(150, '1');
    codes[15 * 9 + 14] = '3';
    return BeginLevel(LevelFileBytes(codes, LevelSpec{.Seconds = seconds}));
  }
  // Playing, with the board at rest.
  TZumbrelGameForm& Play(uint16_t seconds = 300) {
    TZumbrelGameForm& f = Begin(seconds);
    // Polls in 10 ms steps for up to 3000 ms until GameTim runs, which marks the end of the level
    // start; EXPECT rather than ASSERT lets the test go on and fail later with a clearer message.
    for (int ms = 0; ms < 3000 && !f.GameTim.Enabled(); ms += 10) Run(10);
    EXPECT_TRUE(f.GameTim.Enabled());
    FillBoard(FarMoveKind);
    // Both scores are zeroed so the score ticker has nothing left to count, and the log is cleared
    // so that Logged only sees what the test itself causes.
    f.G.Score = f.G.ShownScore = 0;
    log_.clear();
    return f;
  }

  enum class Way { Button, Space, Escape, P };
  void PauseBy(Way way) {
    switch (way) {
      // Clicks at the same point as the Menu button; the after-time-out test expects the same
      // click to act as the ending click.
      case Way::Button: Click(572, 36); break;  // the Menu button
      case Way::Space: Key(platform::vk::Space); break;
      case Way::Escape: Key(platform::vk::Escape); break;
      case Way::P: Key(platform::vk::P); break;
    }
  }
  void Key(int code) { form_->Form.KeyDown(code); }
  // ResumeBtn only becomes visible once the dialog stands fully open, so its visibility is the
  // sign that the slide-in is done. An ASSERT inside this void helper only returns from the
  // helper, not from the calling test.
  void RunUntilOpen() {
    for (int ms = 0; ms < 2000 && !form_->ResumeBtn.Visible; ms += 10) Run(10);
    ASSERT_TRUE(form_->ResumeBtn.Visible) << "the menu has slid in";
  }
  // Waits until GameMenuTim stops, which happens whether the slide-out ends in play, in leaving,
  // or in nothing at all.
  void RunUntilClosed() {
    for (int ms = 0; ms < 2000 && form_->GameMenuTim.Enabled(); ms += 10) Run(10);
    ASSERT_FALSE(form_->GameMenuTim.Enabled()) << "the menu has slid out";
  }
  // True for the whole life of the menu, including the slide-in and the slide-out, not just while
  // it stands open.
  bool Paused() const { return form_->GameMenuTim.Enabled(); }
  bool MenuButtonsShown() const { return form_->ResumeBtn.Visible && form_->SEBtn.Visible && form_->EBtn.Visible; }

  // Collects pixels row by row, so comparing two results compares every pixel of the rectangle in
  // order.
  static std::vector<platform::Color> Region(const Picture& img, int x0, int y0, int w, int h) {
    std::vector<platform::Color> px;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) px.push_back(img.Pixel(x, y));
    return px;
  }
};

// --- pausing and resuming ------------------------------------------------------

TEST_F(Pause, TheButtonAndEachKeyPauseARunningGame) {
  for (Way way : {Way::Button, Way::Space, Way::Escape, Way::P}) {
    SCOPED_TRACE(static_cast<int>(way));
    // Each pass calls Play again, which begins a fresh level, so the four ways do not share any
    // pause state.
    TZumbrelGameForm& f = Play();
    f.G.Score = 57;
    // ShownScore is left behind Score, so the check after pausing shows that the pause jumps it
    // straight to the true score.
    f.G.ShownScore = 50;
    PauseBy(way);
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(f.GameTim.Enabled() || f.ScoreTim.Enabled());
    EXPECT_EQ(f.G.ShownScore, 57) << "the true score is shown at once";
    EXPECT_EQ(f.G.DialogMove, 1);
    EXPECT_EQ(f.G.CaptionLine1, "Game");
    EXPECT_EQ(f.G.CaptionLine2, "Paused");
    EXPECT_FALSE(MenuButtonsShown()) << "the buttons wait for the dialog to stand open";
    RunUntilOpen();
    // 5000 is the open position. The buttons stand 72 apart at 74, 146 and 218; the clicks
    // elsewhere land 28 below each top, at y = 102, 174 and 246.
    EXPECT_EQ(f.G.DialogPos, 5000);
    EXPECT_EQ(f.G.DialogMove, 0);
    EXPECT_EQ(f.ResumeBtn.Top, 74);
    EXPECT_EQ(f.SEBtn.Top, 146);
    EXPECT_EQ(f.EBtn.Top, 218);
    EXPECT_GT(f.G.CaptionTime, 0) << "the bee keeps saying it while paused";
    Run(3000);
    EXPECT_TRUE(Paused()) << "the game does not resume by itself";
    EXPECT_EQ(f.G.ShownScore, 57);
  }
}

TEST_F(Pause, WithTheMenuOpenSpaceDoesNothingAndEscOrPResume) {
  for (int key : {platform::vk::Escape, platform::vk::P}) {
    SCOPED_TRACE(key);
    TZumbrelGameForm& f = Play();
    Key(platform::vk::Space);
    RunUntilOpen();
    Key(platform::vk::Space);
    EXPECT_EQ(f.G.DialogMove, 0);
    EXPECT_TRUE(MenuButtonsShown());
    // Setting Leave first shows that the resuming key sets Pause back to Resume instead of merely
    // keeping its old value.
    f.G.Pause = PauseChoice::Leave;  // as "Exit" would leave it
    Key(key);
    EXPECT_EQ(f.G.DialogMove, -1);
    EXPECT_EQ(f.G.Pause, PauseChoice::Resume);
    EXPECT_FALSE(f.ResumeBtn.Visible || f.SEBtn.Visible || f.EBtn.Visible);
    RunUntilClosed();
    EXPECT_TRUE(f.GameTim.Enabled() && f.ScoreTim.Enabled());
    EXPECT_FALSE(f.HideTim.Enabled());
    EXPECT_EQ(f.G.DialogPos, 0);
    EXPECT_EQ(f.G.CaptionTime, 0) << "the bee falls silent with the slide-out";
  }
}

TEST_F(Pause, EscWhileTheMenuSlidesInReversesItAtOnce) {
  TZumbrelGameForm& f = Play();
  Key(platform::vk::Escape);
  // 300 ms moves the dialog partway, so DialogPos lies strictly between 0 and 5000 when the second
  // Esc comes.
  Run(300);
  ASSERT_GT(f.G.DialogPos, 0);
  ASSERT_LT(f.G.DialogPos, 5000);
  Key(platform::vk::Escape);
  EXPECT_EQ(f.G.DialogMove, -1);
  RunUntilClosed();
  EXPECT_TRUE(f.GameTim.Enabled());
  EXPECT_FALSE(f.ResumeBtn.Visible) << "the menu never stood open";
  // Two presses before the menu has moved at all still make a pause and a resume.
  Key(platform::vk::P);
  // Both presses come before any timer tick, so the reversal works even while DialogPos is still
  // 0.
  Key(platform::vk::P);
  RunUntilClosed();
  EXPECT_TRUE(f.GameTim.Enabled());
}

TEST_F(Pause, AfterResumeClockAndScoreGoOnFromWhereTheyStood) {
  TZumbrelGameForm& f = Play(100);
  f.G.Score = 40;
  Run(500);
  Key(platform::vk::Space);
  // Read after the key, so the value is the clock as it stood when the game paused.
  const double left = f.G.TimeLeft;
  RunUntilOpen();
  Run(5000);
  EXPECT_EQ(f.G.TimeLeft, left) << "the clock stands while paused";
  f.G.Score = 45;  // as if the last points came in just before
  // Resume button: top 74 + 28.
  Click(320, 102);      // Resume
  EXPECT_EQ(f.G.DialogMove, -1);
  RunUntilClosed();
  // Pausing set ShownScore to the Score of 40 at that moment. The 45 set later is only reached
  // once the ticker runs again after the slide-out.
  EXPECT_EQ(f.G.ShownScore, 40);
  Run(1000);
  EXPECT_EQ(f.G.ShownScore, 45) << "the score ticker counts on";
  EXPECT_LT(f.G.TimeLeft, left);
  // After the 1000 ms run the clock must have dropped, but by no more than 1.2, which allows 0.2
  // of margin over the run.
  EXPECT_GT(f.G.TimeLeft, left - 1.2) << "the clock goes on from the time left when paused";
}

// --- leaving -----------------------------------------------------------------

TEST_F(Pause, ExitAndSaveAndExitLeaveThroughTheLevelEnd) {
  for (bool save : {false, true}) {
    SCOPED_TRACE(save);
    TZumbrelGameForm& f = Play();
    Key(platform::vk::Escape);
    RunUntilOpen();
    const std::string saved = f.SavedGameFileName();
    // The file is removed first, so that its existence afterwards depends only on this click.
    std::filesystem::remove(saved);
    // y = 174 is the save-and-exit button (top 146 + 28) and y = 246 is the exit button (top 218 +
    // 28).
    Click(320, save ? 174 : 246);
    EXPECT_EQ(f.G.Pause, PauseChoice::Leave);
    EXPECT_FALSE(f.ResumeBtn.Visible || f.SEBtn.Visible || f.EBtn.Visible);
    EXPECT_EQ(std::filesystem::exists(saved), save);
    RunUntilClosed();
    EXPECT_TRUE(f.HideTim.Enabled());
    EXPECT_EQ(f.G.Outcome, LevelOutcome::LeftThroughMenu);
    EXPECT_FALSE(f.GameTim.Enabled() || f.ScoreTim.Enabled());
    EXPECT_EQ(f.G.CaptionTime, 0);
  }
}

TEST_F(Pause, EscWhileSlidingOutAfterExitResumesInstead) {
  for (bool save : {false, true}) {
    SCOPED_TRACE(save);
    TZumbrelGameForm& f = Play();
    Key(platform::vk::Space);
    RunUntilOpen();
    Click(320, save ? 174 : 246);
    // 300 ms puts the leaving slide-out partway, so Esc arrives while it is still moving and turns
    // it into a resume.
    Run(300);
    Key(platform::vk::Escape);
    EXPECT_EQ(f.G.Pause, PauseChoice::Resume);
    RunUntilClosed();
    EXPECT_TRUE(f.GameTim.Enabled());
    EXPECT_FALSE(f.HideTim.Enabled());
    EXPECT_EQ(std::filesystem::exists(f.SavedGameFileName()), save) << "a written save stays on disk";
  }
}

TEST_F(Pause, ASaveThatFailsKeepsTheMenuOpen) {
  TZumbrelGameForm& f = Play();
  Key(platform::vk::Space);
  RunUntilOpen();
  // A folder where the save should go: the file cannot be written.
  std::filesystem::create_directory(f.SavedGameFileName());
  Click(320, 174);
  // The failed write is reported exactly once through the backend, and the menu stays open with
  // its buttons.
  ASSERT_EQ(backend_.Errors().size(), 1u);
  EXPECT_EQ(f.G.DialogMove, 0);
  EXPECT_TRUE(MenuButtonsShown());
  Run(1500);
  EXPECT_TRUE(Paused());
  EXPECT_FALSE(f.HideTim.Enabled());
  Click(320, 246);  // "Exit" still works
  RunUntilClosed();
  EXPECT_EQ(f.G.Outcome, LevelOutcome::LeftThroughMenu);
}

// --- the paused screen -----------------------------------------------------------

TEST_F(Pause, ThePausedBoardShowsCellsButNoObjects) {
  TZumbrelGameForm& f = Play();
  Run(20);
  // Column 0 stays clear of the dialog panel.
  const TBoardCell& cell = f.G.Board[CellIndex(0, 4)];
  // 42 by 36 is the area compared at the cell's position, taken while the game is playing.
  const auto playing = Region(f.Form.Image(), cell.PosX, cell.PosY, 42, 36);
  Key(platform::vk::Space);
  RunUntilOpen();
  const auto paused = Region(f.Form.Image(), cell.PosX, cell.PosY, 42, 36);
  EXPECT_NE(paused, playing) << "the object is no longer drawn";
  // Every cell's object and the selection are changed while paused; the unchanged picture proves
  // that neither is drawn.
  FillBoard([](int, int) { return 5; });
  f.G.Board[CellIndex(0, 4)].Selected = true;
  Run(20);
  EXPECT_EQ(Region(f.Form.Image(), cell.PosX, cell.PosY, 42, 36), paused)
      << "neither the objects nor the selection show";
  // Back in play the object is drawn again.
  FillBoard(FarMoveKind);
  f.G.Board[CellIndex(0, 4)].Selected = false;
  Key(platform::vk::Escape);
  RunUntilClosed();
  Run(20);
  EXPECT_EQ(Region(f.Form.Image(), cell.PosX, cell.PosY, 42, 36), playing);
}

TEST_F(Pause, WhilePausedTheBoardAndTheHintDoNothing) {
  TZumbrelGameForm& f = Play();
  Key(platform::vk::Space);
  RunUntilOpen();
  const TBoardCell& cell = f.G.Board[CellIndex(0, 4)];
  // 21 and 18 are half of 42 and 36, so this clicks the middle of the cell.
  Click(cell.PosX + 21, cell.PosY + 18);
  EXPECT_EQ(f.G.SelectedCell, NoCell);
  // The Menu button while the menu stands open neither closes it nor restarts the slide.
  Click(572, 36);  // Menu again
  EXPECT_EQ(f.G.DialogMove, 0);
  EXPECT_TRUE(MenuButtonsShown());
}

// --- refusals ------------------------------------------------------------------

TEST_F(Pause, NoPauseDuringALevelStartOrAShuffle) {
  // Wraps each way in a callable so that one loop can try it at every refused moment.
  const std::function<void()> ways[] = {[&] { PauseBy(Way::Button); }, [&] { PauseBy(Way::Space); },
                                        [&] { PauseBy(Way::Escape); }, [&] { PauseBy(Way::P); }};
  for (const auto& pause : ways) {
    TZumbrelGameForm& f = Begin();
    // At once, before the transition has moved, and on the way.
    pause();
    EXPECT_FALSE(Paused());
    // After 300 ms the start transition has moved, so the second try lands in the middle of it.
    Run(300);
    ASSERT_GT(f.G.TransitionPos, 0);
    pause();
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(f.StartGameTim.Enabled());

    for (int ms = 0; ms < 3000 && !f.GameTim.Enabled(); ms += 10) Run(10);
    FillBoard(NoLineKind);  // no move left: the next tick hands over to the shuffle
    Run(10);
    ASSERT_TRUE(f.ShuffleTim.Enabled());
    pause();
    EXPECT_FALSE(Paused());
    // Likewise 500 ms gets the shuffle under way before the second try.
    Run(500);
    ASSERT_GT(f.G.ShufflePos, 0);
    pause();
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(f.ShuffleTim.Enabled());
    EXPECT_EQ(f.G.DialogMove, 0);
  }
}

// --- focus loss ------------------------------------------------------------------

TEST_F(Pause, FocusLossPausesAtTheNextTickOfItsTimer) {
  TZumbrelGameForm& f = Play();
  f.Form.FocusLost();
  EXPECT_TRUE(f.DeactiveTim.Enabled());
  // DeactiveTim has not fired after 90 ms but has after 110 ms, so the pause comes with its first
  // tick and not with the focus loss itself.
  Run(90);
  EXPECT_FALSE(Paused());
  Run(20);
  EXPECT_TRUE(Paused());
  EXPECT_FALSE(f.DeactiveTim.Enabled());
  EXPECT_FALSE(f.GameTim.Enabled() || f.ScoreTim.Enabled());
  EXPECT_EQ(f.G.CaptionLine2, "Paused");
  RunUntilOpen();
  // A focus loss while paused does not start DeactiveTim again.
  f.Form.FocusLost();
  EXPECT_FALSE(f.DeactiveTim.Enabled()) << "a paused game stays as it is";
}

TEST_F(Pause, FocusLossDuringATransitionOrShufflePausesOnceItHasEnded) {
  TZumbrelGameForm& f = Begin();
  Run(100);
  f.Form.FocusLost();
  while (f.StartGameTim.Enabled()) {
    ASSERT_FALSE(Paused()) << "not during the level start";
    Run(10);
  }
  // One DeactiveTim tick after the start transition ends is enough to pause.
  Run(100);
  EXPECT_TRUE(Paused()) << "at the first tick after the level start";
  Key(platform::vk::Escape);
  RunUntilClosed();

  FillBoard(NoLineKind);
  Run(10);
  ASSERT_TRUE(f.ShuffleTim.Enabled());
  f.Form.FocusLost();
  while (f.ShuffleTim.Enabled()) {
    ASSERT_FALSE(Paused()) << "not during the shuffle";
    Run(10);
  }
  Run(100);
  EXPECT_TRUE(Paused()) << "at the first tick after the shuffle";
}

// The moment after Resume, while the menu still slides out, is part of the
// level: a focus loss then pauses it again once play would go on.
TEST_F(Pause, FocusLossWhileTheMenuSlidesOutAfterResumePausesAgain) {
  TZumbrelGameForm& f = Play();
  PauseBy(Way::Button);
  RunUntilOpen();
  Click(320, 102);  // Resume
  Run(100);
  ASSERT_EQ(f.G.DialogMove, -1);
  f.Form.FocusLost();
  bool closed = false;
  for (int ms = 0; ms < 3000; ms += 10) {
    Run(10);
    // The flag catches the slide-out even if it ends and a new pause begins in the same 10 ms
    // step, where Paused never reads false.
    closed |= !Paused() || f.G.DialogPos < 100;  // gone, perhaps paused again in the same step
  }
  EXPECT_TRUE(closed) << "the menu slid out as asked";
  EXPECT_TRUE(Paused()) << "and the game paused again once it had gone";
  const double left = f.G.TimeLeft;
  Run(5000);
  EXPECT_EQ(f.G.TimeLeft, left) << "the clock does not run while nobody watches";
}

TEST_F(Pause, FocusLossDoesNothingOnceTheGameHasEnded) {
  // Game over: the level end leads to the pack screen.
  TZumbrelGameForm& f = Play();
  // With no lives left and the time-out waiting, the ending key leads to the pack screen; the
  // focus loss made before it must not pause anything there.
  f.G.Lives = 0;
  f.G.TimeOutWaiting = true;
  f.Form.FocusLost();
  Key(65);  // the ending click
  ASSERT_TRUE(f.HideTim.Enabled());
  for (int ms = 0; ms < 3000 && !f.PacksTim.Enabled(); ms += 10) Run(10);
  ASSERT_TRUE(f.PacksTim.Enabled());
  Run(200);
  EXPECT_FALSE(f.DeactiveTim.Enabled());
  EXPECT_FALSE(Paused());
  EXPECT_EQ(f.G.DialogMove, 0);
  // The caption has turned to the pack screen's.
  EXPECT_EQ(f.G.CaptionLine1, "Select a");
}

TEST_F(Pause, APauseByThePlayerTakesThePlaceOfAWaitingFocusLossPause) {
  TZumbrelGameForm& f = Play();
  f.Form.FocusLost();
  Key(platform::vk::Space);
  // Space pauses and Esc at once reverses it; the test then checks that the focus-loss pause that
  // was waiting is dropped rather than fired afterwards.
  Key(platform::vk::Escape);
  RunUntilClosed();
  Run(500);
  EXPECT_TRUE(f.GameTim.Enabled()) << "the game is not paused a second time";
  EXPECT_FALSE(f.DeactiveTim.Enabled());
}

TEST_F(Pause, TheButtonAndKeysStopTheAlarmAFocusLossLetsItFinish) {
  for (bool focusLoss : {false, true}) {
    SCOPED_TRACE(focusLoss);
    TZumbrelGameForm& f = Play(300);
    // Setting 20 seconds left starts the alarm within one 20 ms run.
    f.G.TimeLeft = 20;
    Run(20);
    ASSERT_TRUE(f.AlarmSound->IsSounding());
    if (focusLoss) {
      f.Form.FocusLost();
      // 110 ms covers the first DeactiveTim tick, as in the focus-loss test above.
      Run(110);
    } else {
      Click(572, 36);
    }
    ASSERT_TRUE(Paused());
    // Only the player's pause logs "stop AlarmSound"; the focus-loss pause leaves the alarm
    // playing.
    EXPECT_EQ(Logged("stop AlarmSound"), !focusLoss);
    EXPECT_EQ(f.AlarmSound->IsSounding(), focusLoss);
    // 10000 ms is long enough for the alarm to play out, and the paused game must not start it
    // again.
    Run(10000);
    EXPECT_FALSE(f.AlarmSound->IsSounding()) << "it plays to its end and is not started again";
    log_.clear();
  }
}

// --- the end of a level ----------------------------------------------------------

TEST_F(Pause, AfterTimeOutAnyKeyOrAPressOnMenuOrHintIsTheEndingClick) {
  // Each press is tried on a level that waits after "Time out!"; keys and the Menu and Hint clicks
  // all end it the same way.
  const std::function<void()> presses[] = {
      [&] { Key(platform::vk::Space); },
      [&] { Key(platform::vk::Escape); },
      [&] { Key(65); },
      [&] { Click(572, 36); },   // Menu
      [&] { Click(572, 212); },  // Hint
  };
  for (const auto& press : presses) {
    TZumbrelGameForm& f = Play();
    // With lives left the outcome is Lost, and HideTim starts the level end at once, so nothing
    // pauses.
    f.G.Lives = 2;
    f.G.TimeOutWaiting = true;
    press();
    EXPECT_FALSE(f.G.TimeOutWaiting);
    EXPECT_TRUE(f.HideTim.Enabled());
    EXPECT_EQ(f.G.Outcome, LevelOutcome::Lost);
    EXPECT_FALSE(f.GameTim.Enabled());
    EXPECT_FALSE(Paused()) << "the press ends the level and pauses nothing";
    EXPECT_EQ(f.G.DialogMove, 0);
  }
}

TEST_F(Pause, AGamePausedAfterTimeOutIsResumedByEscThenEndedByAKey) {
  TZumbrelGameForm& f = Play();
  f.G.Lives = 2;
  // The clock stands past zero while the time-out waits, and the focus loss still pauses the game.
  f.G.TimeLeft = -1;
  f.G.TimeOutWaiting = true;
  f.Form.FocusLost();
  Run(110);
  ASSERT_TRUE(Paused());
  // Esc resumes the paused game instead of ending the level, so HideTim stays off.
  Key(platform::vk::Escape);
  EXPECT_EQ(f.G.DialogMove, -1);
  EXPECT_FALSE(f.HideTim.Enabled());
  RunUntilClosed();
  ASSERT_TRUE(f.GameTim.Enabled());
  // Back in play, with the time-out still waiting, Esc is now the ending key.
  Key(platform::vk::Escape);
  EXPECT_TRUE(f.HideTim.Enabled());
  EXPECT_FALSE(Paused());
}

}  // namespace

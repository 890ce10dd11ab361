// The level end transition: the objects are gone at once, the cells fade
// out, the tool bar sinks off the screen and the time bar drains; then the
// outcome handed over by the ending click is carried out: the next level, the same
// level again, the pack screen (a finished pack, or game over) or the main
// menu (the player left through the in-game menu). Finishing a pack opens the
// packs above it in the pyramid.
#include <algorithm>
#include <cmath>

#include "app/Layout.h"
#include "app/ZumbrelGameForm.h"
#include "board/LevelFile.h"
#include "gfx/Compositing.h"

using platform::Picture;
using namespace layout;

namespace {

constexpr uint8_t LastLevel = 9;


// Each pack above the first column opens once both packs beneath it are done.
struct UnlockRule {
  uint16_t Below1, Below2, Opens;
};
constexpr UnlockRule UnlockRules[] = {
    {1, 2, 16}, {2, 4, 32}, {4, 8, 64}, {16, 32, 128}, {32, 64, 256}, {128, 256, 512},
};


}  // namespace

void TZumbrelGameForm::UnlockPacks() {
  for (const UnlockRule& rule : UnlockRules)
    if ((G.CompletedPacks & rule.Below1) && (G.CompletedPacks & rule.Below2)) G.UnlockedPacks |= rule.Opens;
}

void TZumbrelGameForm::HideTimTimer() {
  const double pos = G.TransitionPos;
  Picture& frame = BeginFrame(Pics.LevelBackgroundClean);

  DrawCellsAndNets(frame, static_cast<uint8_t>(ClampByte(static_cast<int>(std::trunc(pos * 255 / TransitionEnd)))));
  // Under reduced motion the tool bar stands in its place and the time bar
  // as it was left: only the cells fade out.
  const double shown = G.ReducedMotion ? 0 : pos;
  DrawMasked(Pics.ToolBarPicture, Pics.DownM, 0,
             480 - static_cast<int>(std::trunc(ToolBarRise - shown * ToolBarRise / TransitionEnd)), 0, frame);
  // The bar drains from the share of time that was left; after a time-out
  // it stays empty. A damaged clock (a saved game can hold any number) is
  // kept within the frame.
  int length = 0;
  if (G.TimeLimit > 0) {
    const double share = (TransitionEnd - shown) * TimeBarWidth * G.TimeLeft / (G.TimeLimit * TransitionEnd);
    length = RoundEven(std::clamp(share, -1.0, 1000.0));
  }
  DrawTimeBar(frame, length, Pics.TimPictures[2]);
  DrawMasked(Pics.Box, Pics.BoxM, layout::ScoreBoxX, layout::ScoreBoxY, 0, frame);
  // "Good Job!" or "Time out!" goes on counting down.
  DrawCaptionPlate(frame);
  DrawScoreAndLives();
  EndFrame();

  G.TransitionPos = pos + 5 * G.FrameTimeAvg * TransitionSpeed();
  if (G.TransitionPos < TransitionEnd) return;
  FinishLevelEnd();
}

void TZumbrelGameForm::FinishLevelEnd() {
  // The level has ended. LevelBackground is left with the bar risen and the
  // score box in place, as after a level start; it is first taken back to
  // the clean background, or the bar's soft edge would darken with every
  // level that keeps the same background.
  G.CaptionTime = 0;
  if (Pics.LevelBackgroundClean.Width() == Pics.LevelBackground.Width() &&
      Pics.LevelBackgroundClean.Height() == Pics.LevelBackground.Height()) {
    Pics.LevelBackground = Pics.LevelBackgroundClean;
    Pics.LevelBackground.Name = "LevelBackground";
  }
  DrawMasked(Pics.ToolBarPicture, Pics.DownM, 0, ToolBarTop, 0, Pics.LevelBackground);
  DrawMasked(Pics.Box, Pics.BoxM, layout::ScoreBoxX, layout::ScoreBoxY, 0, Pics.LevelBackground);
  HideTim.SetEnabled(false);
  ScoreTim.SetEnabled(false);
  // The score no longer counts up: it shows what it is.
  if (G.Score < 0) G.Score = 0;
  G.ShownScore = G.Score;
  G.TransitionPos = 0;
  G.ToolMode = 0;
  // Nothing of the ended level may act in what follows: a waiting hint, a
  // "Time out!" still waiting for its click (the player may have left
  // through the menu instead), extra time still being added.
  HintTim.SetEnabled(false);
  G.TimeOutWaiting = false;
  G.TimeBonusClock = 0;

  if (Side.Active()) {
    // Won, lost or left: back to where the level came from, the player's
    // own put back.
    EndSideLevel(true);
    WriteProgress();
    return;
  }
  switch (G.Outcome) {
    case LevelOutcome::Won:
      // A level index beyond the last (a damaged saved game) ends the pack
      // too: there is no next level to load.
      if (G.LevelIndex >= LastLevel) {
        G.CompletedPacks |= G.CurrentPack;
        UnlockPacks();
        ShowPackScreen();
      } else {
        LoadLevel(static_cast<uint8_t>(G.LevelIndex + 1), LevelRun::GoesOn);
      }
      break;
    case LevelOutcome::Lost:
      LoadLevel(G.LevelIndex, LevelRun::GoesOn);  // a fresh board and a full clock
      break;
    case LevelOutcome::GameOver:
      ShowPackScreen();
      break;
    case LevelOutcome::LeftThroughMenu:
    default:  // also a value no click gives
      ShowMainMenu();
      break;
  }
  // A completed pack, the packs it opened, the score of the level: written
  // now, not at the end of the game.
  WriteProgress();
}

// The play screen's main loop and what it shows besides the board.
//
//   GameTimTimer      one tick of play: board pass, refill, cascade, time bar,
//                     extra time, warnings, no-move hand-over, end of level,
//                     caption plate, score and lives, frame clock, the time
//                     played in the level
// A relaxed level (G.Untimed) has no clock: it never runs down, so there is
// no warning, no alarm and no time-out, and the bar shows no time.
// The board pass is the board drawer's (BoardDrawer.cpp); the time bar, the
// score and the tool bar are the HUD's (Hud.cpp).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/Layout.h"
#include "app/ZumbrelGameForm.h"
#include "app/play/ToolBar.h"
#include "board/Rules.h"
#include "gfx/Compositing.h"
#include "platform/I18n.h"

using platform::Picture;

void TZumbrelGameForm::GameTimTimer() {
  TickBusy = false;
  Picture& frame = BeginFrame(Pics.LevelBackground);

  BoardPass(frame);
  DrawKeyCursor(frame);

  // Gravity and refill, then the cascade: lines the falls have made.
  if (::Refill(G)) TickBusy = true;
  if (FindMatches()) ResolveMarked();

  // Once the level is won or the time is out its result stands: the clock
  // takes no more extra time and the board is not shuffled any more.
  const bool clockRuns = !G.Untimed;
  const bool timedOut = clockRuns && (G.TimeOutWaiting || G.TimeLeft <= 0);
  const bool settled = ::LevelCleared(G.Board) || timedOut;

  // Time bar, extra time, blink clock and warnings.
  DrawTimeBar(frame, TimeBarLength(), G.TimeBlinkClock < 500 ? Pics.TimPictures[2] : Pics.TimPictures[4]);
  if (G.TimeBonusClock != 0) {
    const double t = G.TimeBonusClock;
    if (t <= ExtraTimeArrivesMs) {
      // Under reduced motion it does not fly: it waits at the bar.
      const double flown = G.ReducedMotion ? 120 : 120 * t / 1000;
      DrawMasked(Pics.ToolPictures[3], Pics.ToolMasks[3], 148 + Pixel(flown), 437, 0, frame);
    } else {
      const int fade = ClampByte(Pixel(std::trunc((t - 1000) * 255 / 1000)));
      DrawMasked(Pics.ToolPictures[3], Pics.ToolMasks[3], 268, 437, static_cast<uint8_t>(fade), frame);
      // The tool was spent for this time: it still comes when the level is
      // won meanwhile, but a time-out stands.
      if (!timedOut && G.TimeLeft < G.TimeLimit)
        G.TimeLeft = std::min<double>(G.TimeLeft + G.FrameTimeAvg * ExtraTimeSeconds / 1000, G.TimeLimit);
    }
    G.TimeBonusClock = !(t < ExtraTimeEndMs) ? 0 : t + G.FrameTimeAvg;
  }
  if (clockRuns && G.TimeLeft < 30)
    G.TimeBlinkClock += G.FrameTimeAvg;
  else
    G.TimeBlinkClock = 0;
  if (G.TimeBlinkClock > 1000) G.TimeBlinkClock = 0;
  if (clockRuns && ((G.TimeLeft > 25 && G.TimeLeft < 30) || G.TimeLeft < 5))
    SetCaption(platform::Tr("Watch out"), platform::Tr("the time."), 5000);
  if (clockRuns && G.TimeLeft > 30 && G.CaptionLine2 == "the time.") G.CaptionTime = 0;

  // A board at rest without a move goes to the shuffle; this tick still ends.
  if (!TickBusy && !settled && !FindMove()) {
    SetCaption(platform::Tr("No more moves"), platform::Tr("Shuffling..."), 1700);
    GameTim.SetEnabled(false);
    ScoreTim.SetEnabled(false);
    G.ShuffleSwapped = false;
    ShuffleTim.SetEnabled(true);
  }

  // The end of the level: won, or out of time (the later caption wins).
  const bool cleared = LevelCleared();
  if (cleared) {
    G.ToolMode = 0;
    Form.SetCursor(10);
    SetCaption(platform::Tr("Good Job!"), platform::Tr("Click anywhere"), 5000);
    AlarmSound->Stop();
    G.TimeBlinkClock = 0;
  } else if (clockRuns && G.TimeLeft > 0 && G.TimeLeft < 30) {
    AlarmSound->Play();  // starts it again whenever it has played out
  } else {
    AlarmSound->Stop();
  }
  if (clockRuns && G.TimeLeft <= 0) {
    SetCaption(platform::Tr("Time out!"), platform::Tr("Click anywhere"), 5000);
    G.TimeOutWaiting = true;
    // An armed tool can no longer be used: its cursor goes.
    G.ToolMode = 0;
    Form.SetCursor(10);
    AlarmSound->Stop();
  }

  DrawCaptionPlate(frame);
  DrawScoreAndLives();
  EndFrame();
  // The clock stops once the level is won. The time played is counted by
  // the same frame time in either mode, up to the win or the time-out.
  if (cleared) return;
  if (clockRuns) G.TimeLeft -= LastFrameMs / 1000.0;
  if (!G.TimeOutWaiting)
    G.LevelPlayMs = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{G.LevelPlayMs} + LastFrameMs, UINT32_MAX));
}

// The shuffle screen: while the game tick and the score timer rest, the
// objects fade out in a wave from the top-left corner, are mixed at the
// midpoint and fade back in. Cells, nets, time bar and score stay still.
#include "board/Shuffle.h"

#include <cmath>

#include "app/Layout.h"
#include "app/ZumbrelGameForm.h"
#include "board/LevelFile.h"
#include "gfx/Compositing.h"

using platform::Picture;

void TZumbrelGameForm::ShuffleTimTimer() {
  const double pos = G.ShufflePos;
  Picture& frame = BeginFrame(Pics.LevelBackground);

  // The cells and nets stand still; the objects fade in a wave.
  DrawCellsAndNets(frame, 0, [pos](int i) { return static_cast<uint8_t>(ShuffleFade(pos, i / BoardRows, i % BoardRows)); });
  DrawTimeBar(frame, TimeBarLength(), Pics.TimPictures[2]);
  DrawMasked(Pics.Box, Pics.BoxM, layout::ScoreBoxX, layout::ScoreBoxY, 0, frame);
  // A shuffle runs only while no dialog is open: the panel stays above the frame.
  DrawMasked(Pics.Dlg, Pics.DlgM, layout::DialogLeft, RoundEven(G.DialogPos / 15 - layout::DialogOffset), 0, frame);
  DrawCaptionPlate(frame);
  DrawScoreAndLives();
  EndFrame();

  // Every frame shows the position from before the step, so the mixing
  // falls between two frames, while every object is invisible.
  G.ShufflePos += 20 * G.FrameTimeAvg * TransitionSpeed();
  if (G.ShufflePos >= ShuffleMidpoint && !G.ShuffleSwapped) {
    G.ShuffleSwapped = true;
    ShuffleBoard();
  }
  if (G.ShufflePos >= ShuffleEnd) {
    ShuffleTim.SetEnabled(false);
    G.ShufflePos = 0;
    GameTim.SetEnabled(true);
    ScoreTim.SetEnabled(true);
  }
}

void TZumbrelGameForm::ShuffleBoard() { ShuffleKinds(G.Board, G.Rng); }

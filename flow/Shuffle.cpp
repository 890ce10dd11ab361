// The shuffle screen: while the game tick and the score timer rest, the
// objects fade out in a wave from the top-left corner, are mixed at the
// midpoint and fade back in. Cells, nets, time bar and score stay still.
#include "board/Shuffle.h"

#include <cmath>

#include "app/ZumbrelGameForm.h"
#include "board/LevelFile.h"
#include "gfx/Compositing.h"

using platform::Picture;

void TZumbrelGameForm::ShuffleTimTimer() {
  const double pos = G.ShufflePos;
  Picture& frame = BeginFrame(Pics.LevelBackground);

  const Picture* floors[] = {&Pics.CellD, &Pics.Cell1, &Pics.Cell2};
  const Picture* locks[] = {nullptr, &Pics.Lock0, &Pics.Lock1};
  for (int i = 0; i < BoardCells; ++i) {
    const TBoardCell& cell = G.Board[i];
    if (cell.Code == 0) continue;
    const int q = i / BoardRows, r = i % BoardRows;
    const int x = cell.PosX, y = cell.PosY;
    DrawMasked(*floors[FloorHardness(cell.Code)], Pics.CellM, x, y, 0, frame);
    if (cell.Kind >= 1 && cell.Kind <= ObjectKinds)
      DrawMasked(Pics.ObjectPictures[cell.Kind], Pics.ObjectMasks[cell.Kind], x + 9, y + 6,
                 static_cast<uint8_t>(ShuffleFade(pos, q, r)), frame);
    if (const Picture* lock = locks[LockStrength(cell.Code)]) DrawMasked(*lock, Pics.LockM, x, y, 0, frame);
  }
  DrawTimeBar(frame, TimeBarLength(), Pics.TimPictures[2]);
  DrawMasked(Pics.Box, Pics.BoxM, 520, 72, 0, frame);
  // A shuffle runs only while no dialog is open: the panel stays above the frame.
  DrawMasked(Pics.Dlg, Pics.DlgM, 185, static_cast<int>(std::nearbyint(G.DialogPos / 15 - 320)), 0, frame);
  DrawCaptionPlate(frame);
  DrawScoreAndLives();
  EndFrame();

  // Every frame shows the position from before the step, so the mixing
  // falls between two frames, while every object is invisible.
  G.ShufflePos += 20 * G.FrameTimeAvg;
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

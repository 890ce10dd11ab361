// The level start transition: the cells of the new board fade in, the tool
// bar rises into place, the time bar fills and the bee announces the level;
// then play begins. The board is still empty: the game tick drops the
// objects in once it runs.
#include <cmath>

#include "app/Layout.h"
#include "platform/I18n.h"
#include "app/ZumbrelGameForm.h"
#include "board/LevelFile.h"
#include "gfx/Compositing.h"

using platform::Picture;
using namespace layout;

void TZumbrelGameForm::StartGameTimTimer() {
  const double pos = G.TransitionPos;
  Picture& frame = BeginFrame(Pics.LevelBackgroundClean);

  DrawCellsAndNets(frame, static_cast<uint8_t>(ClampByte(static_cast<int>(std::trunc(255 - pos * 255 / TransitionEnd)))));
  // Under reduced motion the tool bar stands in its place and the time bar
  // stands full: only the cells fade in.
  const double shown = G.ReducedMotion ? TransitionEnd : pos;
  DrawMasked(Pics.ToolBarPicture, Pics.DownM, 0,
             480 - static_cast<int>(std::trunc(shown * ToolBarRise / TransitionEnd)), 0, frame);
  // The bar fills from empty to the share of the time the level starts with.
  const int length =
      G.TimeLimit == 0 ? 0 : RoundEven(shown * TimeBarWidth * G.TimeLeft / (G.TimeLimit * TransitionEnd));
  DrawTimeBar(frame, length, Pics.TimPictures[2]);
  DrawMasked(Pics.Box, Pics.BoxM, layout::ScoreBoxX, layout::ScoreBoxY, 0, frame);
  // TRANSLATORS: the bee's bubble at a level's start; each line at most 120 px
  if (Side.Active())
    // TRANSLATORS: the level start of a player's own level without a title
    SetCaption(Side.Title.empty() ? platform::Tr("Your level") : Side.Title, platform::Tr("Go"), 1000);
  else
    SetCaption(platform::Fill(platform::Tr("Level %d"), {std::to_string(G.LevelIndex + 1)}), platform::Tr("Go"), 1000);
  DrawCaptionPlate(frame);
  DrawScoreAndLives();
  EndFrame();

  G.TransitionPos = pos + 5 * G.FrameTimeAvg * TransitionSpeed();
  if (G.TransitionPos >= TransitionEnd) {
    // The play screen draws every frame from LevelBackground: the bar and
    // the score box stand in it from now on.
    DrawMasked(Pics.ToolBarPicture, Pics.DownM, 0, ToolBarTop, 0, Pics.LevelBackground);
    DrawMasked(Pics.Box, Pics.BoxM, layout::ScoreBoxX, layout::ScoreBoxY, 0, Pics.LevelBackground);
    StartGameTim.SetEnabled(false);
    G.TransitionPos = 0;
    GameTim.SetEnabled(true);
    ScoreTim.SetEnabled(true);
  }
}

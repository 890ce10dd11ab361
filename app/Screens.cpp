// The screens whose content is still to come draw their frame here, so that
// every hand-over between screens already runs through the real framework.
#include "app/ZumbrelGameForm.h"
#include "gfx/Compositing.h"

void TZumbrelGameForm::HelpTimTimer() {
  platform::Picture& frame = BeginFrame(Pics.MenuBackground);
  G.CaptionTime = 0;
  DrawCaptionPlate(frame);
  EndFrame();
}

void TZumbrelGameForm::PacksTimTimer() {
  platform::Picture& frame = BeginFrame(Pics.MenuBackground);
  DrawCaptionPlate(frame);
  EndFrame();
}

void TZumbrelGameForm::StartGameTimTimer() {
  platform::Picture& frame = BeginFrame(Pics.LevelBackgroundClean);
  DrawCaptionPlate(frame);
  EndFrame();
}

void TZumbrelGameForm::GameTimTimer() {
  platform::Picture& frame = BeginFrame(Pics.LevelBackground);
  DrawCaptionPlate(frame);
  EndFrame();
}

void TZumbrelGameForm::ShuffleTimTimer() {
  platform::Picture& frame = BeginFrame(Pics.LevelBackground);
  DrawCaptionPlate(frame);
  EndFrame();
}

void TZumbrelGameForm::HideTimTimer() {
  platform::Picture& frame = BeginFrame(Pics.LevelBackgroundClean);
  DrawCaptionPlate(frame);
  EndFrame();
}

// The play screen's rules, the pause and the focus-loss pause come with the
// board and the road of a game; until then these events change nothing.
void TZumbrelGameForm::ScoreTimTimer() {}
void TZumbrelGameForm::HintTimTimer() {}
void TZumbrelGameForm::DeactiveTimTimer() { DeactiveTim.SetEnabled(false); }
void TZumbrelGameForm::FormMouseDown(platform::MouseButton, int, int) {}
void TZumbrelGameForm::MenuBtnKeyDown(int) {}
void TZumbrelGameForm::ApplicationEventsDeactivate() {}

void TZumbrelGameForm::SGBtnMouseUp() { ClickSound->Play(); }

void TZumbrelGameForm::MainMenuMusicDeactivate(platform::SoundPlayer& player) { player.Play(); }

void TZumbrelGameForm::ApplyFullScreen() {
  // Full screen here is a borderless desktop-size window with the picture
  // scaled; the desktop's own resolution is never changed.
  if (G.FullScreen && !G.ModeSwitched) {
    G.ModeSwitched = Backend.SetFullScreen(true);
  } else if (!G.FullScreen && G.ModeSwitched) {
    Backend.SetFullScreen(false);
    G.ModeSwitched = false;
  }
}

void TZumbrelGameForm::DrawToolBar() {
  Pics.ToolBarPicture = Pics.Down;
  const int xs[] = {0, 16, 84, 148, 214};
  const uint16_t charges[] = {0, G.TrashCharge, G.BombCharge, G.TimeCharge, G.FireCharge};
  for (int i = 1; i <= 4; ++i) {
    platform::Picture mask = Pics.ToolMasks[i];
    const int a = 31 - charges[i] * 31 / 100;
    for (int row = 0; row <= a && row < mask.Height(); ++row) platform::DrawLine(mask, 0, row, 31, row, {0, 0, 0});
    DrawMasked(Pics.ToolPictures[i], mask, xs[i], 22, a != 0 ? 100 : 0, Pics.ToolBarPicture);
  }
  if (GameTim.Enabled()) DrawMasked(Pics.ToolBarPicture, Pics.DownM, 0, 415, 0, Pics.LevelBackground);
}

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

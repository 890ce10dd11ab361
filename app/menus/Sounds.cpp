// The form's sound handlers shared by every screen: the click of the
// controls and the endless loop of the two music players.
#include "app/ZumbrelGameForm.h"

void TZumbrelGameForm::SGBtnMouseUp() { ClickSound->Play(); }

void TZumbrelGameForm::MainMenuMusicDeactivate(platform::SoundPlayer& player) { player.Play(); }

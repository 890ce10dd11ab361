// The game in the player's language: what the language changes beyond the
// texts the screens draw themselves.
#include "app/ZumbrelGameForm.h"
#include "platform/Controls.h"
#include "platform/I18n.h"
#include "platform/Text.h"

// The score box's label is written here, in the player's language. The
// dialogs slide in and out as pictures of their controls (read with the
// other pictures), which carry the English captions. In another language the
// captions are painted over with the translated ones, by the same painter
// the buttons use, so a dialog says the same while it slides as when it
// stands.
void TZumbrelGameForm::LabelDialogPictures() {
  // The score box's label, centred at its top in the box's brown.
  if (!Pics.Box.Empty()) {
    platform::Font label;
    label.Size = 10;
    label.TextColor = {90, 48, 8};
    // TRANSLATORS: the label at the top of the score box, at most 100 px at size 10
    const std::string text = platform::Tr("SCORE");
    platform::DrawText(Pics.Box, (Pics.Box.Width() - platform::TextWidth(text, label)) / 2, 8, text, label);
  }
  if (platform::CurrentLanguage() == "en") return;
  auto button = [](platform::Picture& pic, int x, int y, const char* caption) {
    if (pic.Empty()) return;
    platform::PaintButton(pic, x, y, 113, 57, platform::Tr(caption), platform::ButtonState::Normal);
  };
  // Three buttons 113 x 57 every 72 pixels, from the picture's corner.
  const char* pause[] = {"Resume", "Save && Exit", "Exit"};
  const char* cont[] = {"Continue", "New Game", "Cancel"};
  for (int i = 0; i < 3; ++i) {
    button(Pics.GameMenu, 0, 72 * i, pause[i]);
    button(Pics.ContinueMenu, 0, 72 * i, cont[i]);
  }
  // The players' controls stand at (248, 53): the name field 152 lower,
  // "Add Player" at (264, 243).
  button(Pics.PlayerMenu, 264 - 248, 243 - 53, "Add Player");
  if (!Pics.PlayerMenu.Empty()) {
    platform::Edit name("PlayerNameE", 0, 205 - 53, 145, 19, platform::Tr("NEW PLAYER"));
    name.BackColor = PlayerNameE.BackColor;
    name.UpperCase = PlayerNameE.UpperCase;
    name.Paint(Pics.PlayerMenu);
  }
  // The options' controls stand at (241, 72): "Close" at (264, 231).
  button(Pics.OpsMenu, 264 - 241, 231 - 72, "Close");
}

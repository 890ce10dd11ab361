// The pack screen: ten level-pack icons in a pyramid of four columns over the
// menu background. The first column (packs 1, 2, 4, 8) is always open; every
// icon further right is built from the quarter pieces of the first-column
// packs beneath it, and a pack that is not open yet is drawn in grey and
// cannot be chosen. Choosing an open pack offers its saved game or starts its
// first level.
#include "app/ZumbrelGameForm.h"
#include "board/SavedGameFile.h"
#include "gfx/Compositing.h"
#include "platform/Errors.h"

using platform::Picture;

namespace {

constexpr int IconSize = 50;
// The base piece fills the icon; the quarter pieces sit at these offsets.
constexpr int PieceX[5] = {0, 25, 0, 25, 0}, PieceY[5] = {0, 0, 0, 25, 25};  // [1..4]

struct PackIcon {
  uint16_t Pack;
  int X, Y;       // the icon's corner
  int Pieces[4];  // drawn over the base in this order, 0 ends the list
};

constexpr PackIcon Icons[] = {
    {1, 80, 80, {3}},           {2, 80, 150, {2}},
    {4, 80, 220, {4}},          {8, 80, 290, {1}},
    {16, 150, 115, {3, 2}},     {32, 150, 185, {2, 4}},
    {64, 150, 255, {4, 1}},     {128, 220, 150, {3, 2, 4}},
    {256, 220, 220, {2, 4, 1}}, {512, 290, 185, {3, 2, 4, 1}},
};

// The first column is open whatever the profile says.
constexpr uint16_t AlwaysOpen = 1 | 2 | 4 | 8;

bool Choosable(uint16_t pack, uint16_t unlocked) {
  return pack != 0 && ((pack & AlwaysOpen) == pack || (unlocked & pack) == pack);
}

// The pack whose icon holds (x, y), or 0. The icon's border belongs to none.
uint16_t PackAt(int x, int y) {
  for (const PackIcon& icon : Icons)
    if (x > icon.X && x < icon.X + IconSize && y > icon.Y && y < icon.Y + IconSize) return icon.Pack;
  return 0;
}

}  // namespace

void TZumbrelGameForm::PacksTimTimer() {
  Picture& frame = BeginFrame(Pics.MenuBackground);
  for (const PackIcon& icon : Icons) {
    const Picture* pieces = Choosable(icon.Pack, G.UnlockedPacks) ? Pics.PackPictures : Pics.PackGreyPictures;
    DrawMasked(pieces[5], Pics.PackMasks[5], icon.X, icon.Y, 0, frame);
    for (int piece : icon.Pieces) {
      if (piece == 0) break;
      DrawMasked(pieces[piece], Pics.PackMasks[piece], icon.X + PieceX[piece], icon.Y + PieceY[piece], 0, frame);
    }
  }
  // The bee keeps asking for as long as the screen runs.
  G.CaptionTime = 1000;
  DrawCaptionPlate(frame);
  EndFrame();
}

void TZumbrelGameForm::CreatePackFocusItems() {
  PackFocus.resize(std::size(Icons));
  for (size_t i = 0; i < std::size(Icons); ++i) {
    const PackIcon& icon = Icons[i];
    PackFocus[i].Area = [&icon] { return platform::Rect{icon.X, icon.Y, IconSize, IconSize}; };
    // Enter chooses the pack as a release on its icon does: a grey pack is
    // refused exactly alike.
    PackFocus[i].OnActivate = [this, &icon] { ChoosePack(icon.Pack); };
  }
}

void TZumbrelGameForm::PacksMouseMove(int x, int y) {
  // Grey icons count too: the hand shows there, the release then refuses.
  G.HoverPack = PacksTim.Enabled() ? PackAt(x, y) : 0;
}

bool TZumbrelGameForm::PacksMouseUp(platform::MouseButton b, int x, int y) {
  if (b != platform::MouseButton::Left) return false;
  // The release counts where it happens, even without a move before it.
  return ChoosePack(PackAt(x, y));
}

bool TZumbrelGameForm::ChoosePack(uint16_t pack) {
  if (!PacksTim.Enabled()) return false;
  G.HoverPack = pack;
  if (!Choosable(pack, G.UnlockedPacks)) return false;  // not even a sound

  ClickSound->Play();
  G.CurrentPack = pack;
  PacksTim.SetEnabled(false);
  BckBtn.Visible = false;
  G.HoverPack = 0;
  Form.SetCursor(1);  // the form's own cursor: the system arrow until the next move
  G.ToolMode = 0;

  // Asked of Files: a saved game may still be on its way to the disk.
  if (Files.Exists(SavedGameNameNow())) {
    OpenContinueDialog();
    return true;
  }
  LoadLevel(0);
  return true;
}

// The pack screen: ten level-pack icons in a pyramid of four columns over the
// menu background. The first column (packs 1, 2, 4, 8) is always open; every
// icon further right is built from the quarter pieces of the first-column
// packs beneath it, and a pack that is not open yet is drawn in grey and
// cannot be chosen. Choosing an open pack offers its saved game or starts its
// first level.
//
// Under each open icon a plate tells the player's progress in the pack: the
// levels won of ten ("3/10") over a bar of ten segments, one a level: won
// against the clock, won only relaxed (sky blue, so they can be won timed
// again), not won yet, and the level a choice would start (white and
// taller). A finished pack's plate is gold; one finished only relaxed is
// sky blue and carries a small crescent moon. The plates are drawn when the
// screen starts (ReadPackProgress); a frame only copies them.
//
// Beside Back, "My levels" and "Levels from friends" lead to the levels
// that belong to no pack (app/ownlevels/).
#include <algorithm>
#include <bit>
#include <cmath>

#include "app/ZumbrelGameForm.h"
#include "board/SavedGameFile.h"
#include "gfx/Compositing.h"
#include "platform/Errors.h"
#include "platform/I18n.h"
#include "platform/Text.h"

using platform::Color;
using platform::Picture;
using platform::Rgb;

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

// The plate lies in the gap below its icon, clear of the next icon and of
// the focus ring, which goes round icon and plate together.
constexpr int PlateTop = 51, PlateWidth = IconSize, PlateHeight = 14;
constexpr int TileHeight = PlateTop + PlateHeight;

// The bar: a segment a level, the next one taller.
constexpr int SegmentWidth = 3, SegmentGap = 1, SegmentTop = 10, SegmentHeight = 3;
constexpr int BarWidth = 10 * SegmentWidth + 9 * SegmentGap;

struct PlateLook {
  Color Fill;
  int Opacity;  // of the fill over the background, 0..256
  Color Rim, Text, NotWon, WonTimed, WonRelaxed;
};
constexpr Color NextLevel = Rgb(255, 255, 255);
// Under way: dark glass over the background, light text.
constexpr PlateLook Playing{
    Rgb(40, 24, 4),    200, Rgb(150, 110, 50), Rgb(255, 236, 190), Rgb(110, 84, 48), Rgb(255, 196, 40),
    Rgb(110, 190, 255)};
// Finished: gold.
constexpr PlateLook Finished{
    Rgb(240, 186, 50), 256, Rgb(255, 230, 140), Rgb(70, 40, 0), Rgb(200, 150, 40), Rgb(120, 70, 0), Rgb(30, 100, 200)};
// Finished only relaxed: sky blue, with the moon.
constexpr PlateLook FinishedRelaxed{
    Rgb(90, 165, 235), 256, Rgb(200, 230, 255), Rgb(10, 35, 80), Rgb(70, 130, 190), Rgb(150, 90, 0), Rgb(20, 60, 140)};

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

Color Mix(Color under, Color over, int opacity) {
  auto mix = [opacity](uint8_t u, uint8_t o) { return static_cast<uint8_t>((u * (256 - opacity) + o * opacity) >> 8); };
  return Color{mix(under.R, over.R), mix(under.G, over.G), mix(under.B, over.B)};
}

// How much of pixel (x, y) lies inside a w x h box with corners rounded by
// radius r, 0..256 (a smooth edge).
int RoundedCover(int x, int y, int w, int h, double r) {
  const double px = x + 0.5, py = y + 0.5;
  const double dx = px - std::clamp(px, r, w - r), dy = py - std::clamp(py, r, h - r);
  return static_cast<int>(std::clamp(r + 0.5 - std::hypot(dx, dy), 0.0, 1.0) * 256);
}

// A crescent in a 7 x 7 box at (x, y): a disc less a disc beside it.
void DrawMoon(Picture& plate, int x, int y, Color fill) {
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 7; ++col) {
      const double px = col + 0.5 - 3.5, py = row + 0.5 - 3.5;
      const double inside = std::clamp(3.5 - std::hypot(px, py), 0.0, 1.0);
      const double bite = std::clamp(std::hypot(px - 2.2, py + 1.2) - 2.6, 0.0, 1.0);
      const int cover = static_cast<int>(inside * bite * 256);
      if (cover > 0) plate.SetPixel(x + col, y + row, Mix(plate.Pixel(x + col, y + row), fill, cover));
    }
}

// The plate of a pack over its piece of the background.
void DrawPlate(Picture& plate, const Picture& background, int x, int y, const TZumbrelGameForm::PackProgress& p) {
  plate.SetSize(PlateWidth, PlateHeight);
  platform::PlainCopy(background, plate, -x, -y);
  const int won = std::popcount(static_cast<unsigned>(p.WonTimed | p.WonRelaxedOnly));
  const PlateLook& look = p.DoneOnlyRelaxed ? FinishedRelaxed : won == 10 ? Finished : Playing;
  // The fill, and a rim of one pixel that keeps the plate apart from a
  // background of its own colour.
  for (int row = 0; row < PlateHeight; ++row)
    for (int col = 0; col < PlateWidth; ++col) {
      const int outer = RoundedCover(col, row, PlateWidth, PlateHeight, 4.0);
      if (outer == 0) continue;
      const int inner = col == 0 || row == 0 ? 0 : RoundedCover(col - 1, row - 1, PlateWidth - 2, PlateHeight - 2, 3.0);
      const Color filled = Mix(plate.Pixel(col, row), look.Fill, outer * look.Opacity >> 8);
      plate.SetPixel(col, row, Mix(filled, look.Rim, std::max(0, outer - inner)));
    }

  const std::string count = platform::Fill(platform::Tr("%d/%d"), {std::to_string(won), "10"});
  int width = 0;
  const platform::Font font =
      platform::FitFont(count, platform::Font{.Size = 8, .TextColor = look.Text}, PlateWidth - 16, 6, &width);
  platform::DrawText(plate, (PlateWidth - width) / 2, -2, count, font);

  for (int level = 0; level < 10; ++level) {
    const int left = (PlateWidth - BarWidth) / 2 + level * (SegmentWidth + SegmentGap);
    const uint16_t bit = static_cast<uint16_t>(1u << level);
    const Color c = level == p.Next                 ? NextLevel
                    : (p.WonTimed & bit) != 0       ? look.WonTimed
                    : (p.WonRelaxedOnly & bit) != 0 ? look.WonRelaxed
                                                    : look.NotWon;
    const int grow = level == p.Next ? 1 : 0;
    platform::FillRect(plate, left, SegmentTop - grow, left + SegmentWidth, SegmentTop + SegmentHeight + grow, c);
  }
  if (p.DoneOnlyRelaxed) DrawMoon(plate, PlateWidth - 10, 1, look.Text);
}

}  // namespace

void TZumbrelGameForm::ReadPackProgress() {
  const bool newBackground = Pics.MenuBackground.Version() != packPlatesBackground_;
  packPlatesBackground_ = Pics.MenuBackground.Version();
  for (size_t i = 0; i < std::size(Icons); ++i) {
    const uint16_t pack = Icons[i].Pack;
    PackProgress p;
    p.Open = Choosable(pack, G.UnlockedPacks);
    if (p.Open) {
      const auto levels = G.Settings.Levels.find(pack);
      if (levels != G.Settings.Levels.end()) {
        p.WonTimed = levels->second.WonTimed & 0x3FF;
        p.WonRelaxedOnly = levels->second.WonRelaxed & ~levels->second.WonTimed & 0x3FF;
      }
      p.DoneOnlyRelaxed = G.Settings.DoneOnlyRelaxed(pack);
      // A saved game goes on at its level; a damaged one says nothing (the
      // continue dialog tells what is wrong with it when it is chosen).
      const std::string saved = SavedGameName(G.PlayerName, pack);
      try {
        if (const auto bytes = Files.Exists(saved) ? Files.Read(saved) : std::nullopt)
          p.Next = static_cast<int8_t>(DecodeSavedGame(*bytes, saved).LevelIndex);
      } catch (const platform::GameError&) {
      }
      if (p.Next < 0 && G.Settings.NextLevel(pack) < 10) p.Next = static_cast<int8_t>(G.Settings.NextLevel(pack));
    }
    PackProgressOf[i] = p;
    // Drawn again only when what it shows changed (or the background did).
    if (p.Open && (p != packPlatesMadeFor_[i] || packPlates_[i].Empty() || newBackground)) {
      DrawPlate(packPlates_[i], Pics.MenuBackground, Icons[i].X, Icons[i].Y + PlateTop, p);
      packPlatesMadeFor_[i] = p;
    }
  }
}

platform::FocusItem* TZumbrelGameForm::NextPackFocus() {
  for (size_t i = 0; i < std::size(Icons); ++i)
    if (Choosable(Icons[i].Pack, G.UnlockedPacks) && G.Settings.LevelsWon(Icons[i].Pack) < 10) return &PackFocus[i];
  return &PackFocus[0];  // every open pack is won: the first, always open
}

bool TZumbrelGameForm::PackOpen(uint16_t pack) const { return Choosable(pack, G.UnlockedPacks); }

void TZumbrelGameForm::DrawPackIcon(Picture& frame, uint16_t pack, int x, int y) {
  const auto icon =
      std::find_if(std::begin(Icons), std::end(Icons), [pack](const PackIcon& i) { return i.Pack == pack; });
  if (icon == std::end(Icons)) return;
  const Picture* pieces = PackOpen(pack) ? Pics.PackPictures : Pics.PackGreyPictures;
  DrawMasked(pieces[5], Pics.PackMasks[5], x, y, 0, frame);
  for (int piece : icon->Pieces) {
    if (piece == 0) break;
    DrawMasked(pieces[piece], Pics.PackMasks[piece], x + PieceX[piece], y + PieceY[piece], 0, frame);
  }
}

void TZumbrelGameForm::PacksTimTimer() {
  Picture& frame = BeginFrame(Pics.MenuBackground);
  for (const PackIcon& icon : Icons) {
    DrawPackIcon(frame, icon.Pack, icon.X, icon.Y);
    const size_t i = static_cast<size_t>(&icon - Icons);
    if (PackProgressOf[i].Open) platform::PlainCopy(packPlates_[i], frame, icon.X, icon.Y + PlateTop);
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
    PackFocus[i].Area = [&icon] { return platform::Rect{icon.X, icon.Y, IconSize, TileHeight}; };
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
  BckBtn.Visible = Own.PacksMineBtn.Visible = Own.PacksFriendsBtn.Visible = false;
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

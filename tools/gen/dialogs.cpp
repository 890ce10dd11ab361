// The sliding dialog's panel and the pictures of the dialogs' controls.
//
// The panel (Dlg.bmp) stands at x 185 and slides from top -320 to 13. While
// it slides, each dialog shows a picture of its controls, plain-copied
// without a mask; when it stands open the real controls take the picture's
// place. So every controls picture is cut from the panel composed over a
// background, with the controls painted by the platform's own painters at
// their real positions: the picture and the real controls match to the pixel.
#include <algorithm>

#include "gfx/Compositing.h"
#include "platform/Controls.h"
#include "tools/gen/Gen.h"

namespace gen {
namespace {

constexpr platform::Color kControlColour{255, 194, 63};
constexpr platform::Color kKnobColour{191, 130, 0};

// The panel's rectangle inside its picture: x 1..272 (screen 186..457, centred
// on the buttons' middle), y 1..311; a soft shadow lies below and right.
constexpr double kPanelX = 1, kPanelY = 1, kPanelW = 271, kPanelH = 310, kPanelR = 22;

Sprite MakePanel() {
  return RenderSprite(kDialogW, kDialogH, [](cairo_t* cr) {
    for (int i = 0; i < 4; ++i) {
      RoundRectPath(cr, kPanelX + 3 + i, kPanelY + 4 + i, kPanelW - 2 * i, kPanelH - 2 * i, kPanelR);
      SetColour(cr, {0, 0, 0}, 0.07);
      cairo_fill(cr);
    }
    // Frame: honey wood with a dark edge.
    RoundRectPath(cr, kPanelX, kPanelY, kPanelW, kPanelH, kPanelR);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, kPanelW, kPanelH);
    AddStop(wood, 0, Hex(0xF6C450));
    AddStop(wood, 0.5, Hex(0xD88E26));
    AddStop(wood, 1, Hex(0xA85E12));
    cairo_set_source(cr, wood);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wood);
    SetColour(cr, Hex(0x4A2606));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    RoundRectPath(cr, kPanelX + 3, kPanelY + 3, kPanelW - 6, kPanelH - 6, kPanelR - 3);
    SetColour(cr, Hex(0xFFEFC0), 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The inner field, light, where the controls stand.
    const double ix = kPanelX + 11, iy = kPanelY + 11, iw = kPanelW - 22, ih = kPanelH - 22;
    RoundRectPath(cr, ix, iy, iw, ih, kPanelR - 9);
    cairo_pattern_t* field = cairo_pattern_create_linear(0, iy, 0, iy + ih);
    AddStop(field, 0, Hex(0xFFF6D8));
    AddStop(field, 1, Hex(0xFCE6A8));
    cairo_set_source(cr, field);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(field);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    HoneycombLines(cr, ix, iy, ix + iw, iy + ih, 14);
    SetColour(cr, Hex(0xE0B050), 0.16);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    RoundRectPath(cr, ix, iy, iw, ih, kPanelR - 9);
    SetColour(cr, Hex(0x7A4410));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // A row of little honey cells along the top of the field.
    for (int i = 0; i < 5; ++i) {
      const double cx = kPanelX + kPanelW / 2 + (i - 2) * 17, cy = iy + 13;
      HexAround(cr, cx, cy, 7);
      GlossyFill(cr, i == 2 ? Hex(0xF0A010) : Hex(0xF6C240), cx, cy, 7);
    }
  });
}

platform::Picture Crop(const platform::Picture& src, int x, int y, int w, int h) {
  platform::Picture out(w, h);
  for (int row = 0; row < h; ++row) std::copy_n(src.Row(y + row) + 3 * x, 3 * w, out.Row(row));
  return out;
}

// The menu background with the panel standing open.
platform::Picture OpenPanel(const Art& art) {
  platform::Picture screen = art.Background[0];
  DrawMasked(art.Dialog.Pic, art.Dialog.Mask, kDialogX, kDialogOpenY, 0, screen);
  return screen;
}

// Three buttons 113 x 57, one under the other every 72 pixels, at (264, 74).
platform::Picture ThreeButtons(const Art& art, const char* a, const char* b, const char* c) {
  platform::Picture screen = OpenPanel(art);
  const char* captions[3] = {a, b, c};
  for (int i = 0; i < 3; ++i)
    platform::PaintButton(screen, 264, 74 + 72 * i, 113, 57, captions[i], platform::ButtonState::Normal);
  return Crop(screen, 264, 74, 113, 57 + 2 * 72);
}

// List 145 x 145 at (248, 53), name field 145 x 19 at (248, 205), "Add
// Player" at (264, 243). The list is shown empty: the register is only known
// when the game runs.
platform::Picture PlayerControls(const Art& art) {
  platform::Picture screen = OpenPanel(art);
  platform::ListBox list("Players", 248, 53, 145, 145);
  list.BackColor = kControlColour;
  list.ItemHeight = 13;
  list.Paint(screen);
  platform::Edit name("PlayerNameE", 248, 205, 145, 19, "NEW PLAYER");
  name.BackColor = kControlColour;
  name.UpperCase = true;
  name.Paint(screen);
  platform::PaintButton(screen, 264, 243, 113, 57, "Add Player", platform::ButtonState::Normal);
  return Crop(screen, 248, 53, 145, 243 + 57 - 53);
}

// A knob's track 161 x 17 at (240, top) with its knob where the starting
// volume of 75 puts it (left 75 x 144 div 100 = 108).
void PaintKnob(platform::Picture& screen, int top) {
  platform::Panel track("Track", 240, top, 161, 17);
  track.BackColor = kControlColour;
  platform::Shape trackShape("TrackShape", 0, 0, 161, 17, platform::Shape::Kind::Rectangle);
  trackShape.BrushColor = kControlColour;
  platform::Shape knob("Knob", 75 * 144 / 100, 0, 17, 17, platform::Shape::Kind::Circle);
  knob.BrushColor = kKnobColour;
  track.AddChild(trackShape);
  track.AddChild(knob);
  const platform::Control* painted[] = {&track, &trackShape, &knob};
  for (const platform::Control* c : painted) c->Paint(screen);
}

// A check box 17 x 17 at (240, top), ticked or not.
void PaintCheck(platform::Picture& screen, int top, bool ticked) {
  platform::Panel box("Check", 240, top, 17, 17);
  box.BackColor = kControlColour;
  platform::Shape boxShape("CheckShape", 0, 0, 17, 17, platform::Shape::Kind::Rectangle);
  boxShape.BrushColor = kControlColour;
  platform::Shape tick("Tick", 0, 0, 17, 17, platform::Shape::Kind::Circle);
  tick.BrushColor = kKnobColour;
  box.AddChild(boxShape);
  box.AddChild(tick);
  box.Paint(screen);
  boxShape.Paint(screen);
  if (ticked) tick.Paint(screen);
}

// The options as a new player finds them: the music track at (240, 72), the
// effects track at (240, 121), the relaxed check at (240, 150) empty, the
// full-screen check at (240, 177) ticked (the game starts full screen), the
// reduced-motion check at (240, 204) empty, "Close" at (264, 231). The
// picture itself stands at (241, 72); the labels are the game's to write.
platform::Picture OptionControls(const Art& art) {
  platform::Picture screen = OpenPanel(art);
  PaintKnob(screen, 72);
  PaintKnob(screen, 121);
  PaintCheck(screen, 150, false);
  PaintCheck(screen, 177, true);
  PaintCheck(screen, 204, false);
  platform::PaintButton(screen, 264, 231, 113, 57, "Close", platform::ButtonState::Normal);
  return Crop(screen, 241, 72, 401 - 241, 231 + 57 - 72);
}

}  // namespace

void DrawDialog(Art& art) { art.Dialog = MakePanel(); }

void WriteDialogControls(const Art& art, const std::filesystem::path& dir) {
  SavePicture(ThreeButtons(art, "Resume", "Save && Exit", "Exit"), dir, "GameMenu");
  SavePicture(ThreeButtons(art, "Continue", "New Game", "Cancel"), dir, "ContinueMenu");
  SavePicture(PlayerControls(art), dir, "PlayerMenu");
  SavePicture(OptionControls(art), dir, "OpsMenu");
}

}  // namespace gen

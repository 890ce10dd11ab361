// The five backgrounds, 640 x 480: back.jpg behind every menu screen and
// back1.jpg..back4.jpg behind the board in the four themes.
//
// All are deep, soft gradients with a honeycomb motif: the menu's white
// texts read on them, and the board (x 30..506, y 30..408), the right-hand
// panel (x 520..640) and the bottom strip stay calm so the game's own
// pictures read on top.
#include <cmath>

#include "tools/gen/Gen.h"

namespace gen {
namespace {

struct Palette {
  Rgb Light, Mid, Dark, Glow;
};

const Palette kPalettes[5] = {
    {Hex(0xC8781E), Hex(0x7A3A08), Hex(0x2A1002), Hex(0xFFD070)},  // menu: honey and amber
    {Hex(0xD08A20), Hex(0x8A4A08), Hex(0x3A1804), Hex(0xFFE090)},  // 1: golden
    {Hex(0x3A8AC0), Hex(0x1C4A7A), Hex(0x0A1A34), Hex(0xB0E8FF)},  // 2: sky
    {Hex(0x5AA040), Hex(0x245A1C), Hex(0x0A220A), Hex(0xD8FF9A)},  // 3: meadow
    {Hex(0x9A5AC0), Hex(0x4A2270), Hex(0x1A0A2C), Hex(0xF0C8FF)},  // 4: dusk
};

platform::Picture MakeBackground(int index) {
  const Palette& p = kPalettes[index];
  const bool menu = index == 0;
  Surface s(kScreenW, kScreenH, true);
  cairo_t* cr = s.cr();

  // Light falling from the upper left, the corners in shade.
  cairo_pattern_t* base = cairo_pattern_create_radial(menu ? 300 : 220, 120, 20, 320, 240, 520);
  AddStop(base, 0, p.Light);
  AddStop(base, 0.45, p.Mid);
  AddStop(base, 1, p.Dark);
  cairo_set_source(cr, base);
  cairo_paint(cr);
  cairo_pattern_destroy(base);

  // Broad soft rays.
  for (int i = 0; i < 5; ++i) {
    const double a = 0.35 + i * 0.17;
    cairo_move_to(cr, -40, -40);
    cairo_line_to(cr, -40 + 900 * std::cos(a - 0.035), -40 + 900 * std::sin(a - 0.035));
    cairo_line_to(cr, -40 + 900 * std::cos(a + 0.035), -40 + 900 * std::sin(a + 0.035));
    cairo_close_path(cr);
    cairo_pattern_t* ray = cairo_pattern_create_radial(-40, -40, 0, -40, -40, 800);
    AddStop(ray, 0, p.Glow, 0.10);
    AddStop(ray, 1, p.Glow, 0.0);
    cairo_set_source(cr, ray);
    cairo_fill(cr);
    cairo_pattern_destroy(ray);
  }

  // The honeycomb, fading towards the bottom.
  HoneycombLines(cr, 0, 0, kScreenW, kScreenH, menu ? 34 : 26);
  cairo_pattern_t* comb = cairo_pattern_create_linear(0, 0, 0, kScreenH);
  AddStop(comb, 0, p.Glow, 0.14);
  AddStop(comb, 1, p.Glow, 0.03);
  cairo_set_source(cr, comb);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_pattern_destroy(comb);

  // Floating glowing cells, kept out of the places where the game draws.
  Rng rng(1000 + index);
  for (int n = 0; n < 60; ++n) {
    const double x = rng.Range(0, kScreenW), y = rng.Range(0, kScreenH), r = rng.Range(6, 26);
    const double a = rng.Range(0.03, 0.12);
    const bool onBoard = !menu && x > kBoardLeft - r && x < kBoardRight + r && y > kBoardTop - r &&
                         y < kBoardBottom + r;
    const bool onPanel = !menu && x > 510 - r;
    const bool onMenuText = menu && ((x < 250 + r && y < 300 + r) || (y > 330 - r && x < 360 + r) ||
                                     (y < 110 + r && x > 280 - r));
    if (onBoard || onPanel || onMenuText || y > 405 - r) continue;
    HexAround(cr, x, y, r);
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
    AddStop(g, 0, p.Glow, a * 1.6);
    AddStop(g, 1, p.Glow, a * 0.4);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }

  if (!menu) {
    // A soft shaded plate behind the board that keeps it quiet.
    for (int i = 0; i < 8; ++i) {
      RoundRectPath(cr, kBoardLeft - 14 + i, kBoardTop - 14 + i, kBoardRight - kBoardLeft + 28 - 2 * i,
                    kBoardBottom - kBoardTop + 28 - 2 * i, 22 - i);
      SetColour(cr, p.Dark, 0.05);
      cairo_fill(cr);
    }
    RoundRectPath(cr, kBoardLeft - 6, kBoardTop - 6, kBoardRight - kBoardLeft + 12,
                  kBoardBottom - kBoardTop + 12, 14);
    SetColour(cr, p.Glow, 0.18);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }

  // Darken the edges a little more.
  cairo_pattern_t* vignette = cairo_pattern_create_radial(320, 230, 250, 320, 240, 470);
  AddStop(vignette, 0, {0, 0, 0}, 0.0);
  AddStop(vignette, 1, {0, 0, 0}, 0.35);
  cairo_set_source(cr, vignette);
  cairo_paint(cr);
  cairo_pattern_destroy(vignette);
  return s.ToPicture();
}

}  // namespace

void DrawBackgrounds(Art& art) {
  for (int i = 0; i < 5; ++i) art.Background[i] = MakeBackground(i);
}

}  // namespace gen

// The five backgrounds, 640 x 480: back.jpg behind every menu screen and
// back1.jpg..back4.jpg behind the board in the four themes (gems, fruit,
// flowers, sweets).
//
// One honey-and-amber world in five moods. Each picture is built the same
// way: a deep gradient, soft light, a backlit honeycomb in places, bokeh,
// the theme's own motif kept to the edges, then a vignette. White text must
// read on the menu (buttons on the left, the title at the top right, help
// text in the upper half), so those places stay dark and calm; behind the
// board (x 30..506, y 30..408) a smooth darker plate lets the cells stand out
// wherever a level leaves holes.
//
// Sections:
//   1. Palettes
//   2. Light, bokeh and honeycomb helpers
//   3. Theme motifs
//   4. Composition
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/gen/Gen.h"

namespace gen {
namespace {

constexpr double kPi = std::numbers::pi;

// --- 1. Palettes ----------------------------------------------------------------

struct Palette {
  Rgb Top, Bottom;    // the base gradient
  Rgb Light;          // the main light source
  double LightX, LightY;
  Rgb Comb;           // the backlit honeycomb
  Rgb Bokeh[3];       // colours of the floating lights
  Rgb Plate;          // the shade behind the board
};

const Palette kPalettes[5] = {
    // Menu: warm honey and amber, deep brown where the texts stand.
    {Hex(0x3A1C06), Hex(0x1E0C02), Hex(0xF09424), 470, 330, Hex(0xFFBC3C),
     {Hex(0xFFC850), Hex(0xFF9A28), Hex(0xFFE6A0)}, Hex(0x000000)},
    // 1 Gems: a deep violet cave with cool light from above.
    {Hex(0x22124A), Hex(0x0A0620), Hex(0x6A58E0), 330, -40, Hex(0xFFB040),
     {Hex(0x8A7CFF), Hex(0x40C8FF), Hex(0xFF9AE8)}, Hex(0x06041A)},
    // 2 Fruit: a warm orchard, green leaves against an orange evening sun.
    {Hex(0x3E6A1C), Hex(0x6A300A), Hex(0xFF9A2A), 600, 60, Hex(0xFFC040),
     {Hex(0xFFB040), Hex(0xC8E050), Hex(0xFF7A30)}, Hex(0x120A02)},
    // 3 Flowers: a soft meadow, green with pink blossom light.
    {Hex(0x2A6A3A), Hex(0x10361E), Hex(0xFFD8A8), 560, 40, Hex(0xFFD070),
     {Hex(0xFFA8D0), Hex(0xFFF0A0), Hex(0xB8F0A0)}, Hex(0x04120A)},
    // 4 Sweets: candy pink and caramel.
    {Hex(0x9A2E62), Hex(0x4A1222), Hex(0xFF9AC8), 120, 40, Hex(0xFFB860),
     {Hex(0xFF9AC8), Hex(0xFFD090), Hex(0xA0E8FF)}, Hex(0x160408)},
};

// --- 2. Light, bokeh and honeycomb helpers ---------------------------------------------

void RadialGlow(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
  cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
  AddStop(g, 0.0, c, alpha);
  AddStop(g, 0.4, c, alpha * 0.45);
  AddStop(g, 1.0, c, 0.0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

// A wide soft beam from (x, y) at the angle a (radians, 0 to the right).
void Beam(cairo_t* cr, double x, double y, double a, double spread, double length, Rgb c, double alpha) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + length * std::cos(a - spread), y + length * std::sin(a - spread));
  cairo_line_to(cr, x + length * std::cos(a + spread), y + length * std::sin(a + spread));
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, length);
  AddStop(g, 0.0, c, alpha);
  AddStop(g, 0.5, c, alpha * 0.5);
  AddStop(g, 1.0, c, 0.0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

// An out-of-focus light: a soft disc (or hexagon) with a slightly brighter rim.
void Bokeh(cairo_t* cr, double x, double y, double r, Rgb c, double alpha, bool hex) {
  auto shape = [&] {
    if (hex)
      HexAround(cr, x, y, r);
    else
      cairo_arc(cr, x, y, r, 0, 2 * kPi);
  };
  shape();
  cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
  AddStop(g, 0.0, c, alpha * 0.55);
  AddStop(g, 0.8, c, alpha * 0.75);
  AddStop(g, 1.0, c, alpha);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // A halo just outside, so the edge looks soft rather than cut.
  shape();
  SetColour(cr, c, alpha * 0.35);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
}

// A patch of honeycomb lit from behind: wax walls that glow near (cx, cy)
// and fade out at radius reach.
void HoneycombPatch(cairo_t* cr, double cx, double cy, double reach, double cellR, Rgb c, double alpha) {
  cairo_push_group(cr);
  HoneycombLines(cr, cx - reach, cy - reach, cx + reach, cy + reach, cellR);
  SetColour(cr, c, 1.0);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  // The cells themselves, faintly filled: light seen through wax.
  const double dx = 1.5 * cellR, dy = std::sqrt(3.0) * cellR;
  int col = 0;
  for (double x = cx - reach - cellR; x < cx + reach + 2 * cellR; x += dx, ++col) {
    const double off = (col % 2) ? dy / 2 : 0;
    for (double y = cy - reach - dy + off; y < cy + reach + dy; y += dy) {
      HexAround(cr, x, y, cellR * 0.86);
      cairo_pattern_t* g = cairo_pattern_create_radial(x, y - cellR * 0.3, 0, x, y, cellR);
      AddStop(g, 0, c, 0.35);
      AddStop(g, 1, c, 0.08);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
  }
  cairo_pattern_t* wall = cairo_pop_group(cr);
  cairo_pattern_t* fade = cairo_pattern_create_radial(cx, cy, 0, cx, cy, reach);
  AddStop(fade, 0.0, {0, 0, 0}, alpha);
  AddStop(fade, 0.55, {0, 0, 0}, alpha * 0.45);
  AddStop(fade, 1.0, {0, 0, 0}, 0.0);
  cairo_set_source(cr, wall);
  cairo_mask(cr, fade);
  cairo_pattern_destroy(fade);
  cairo_pattern_destroy(wall);
}

// Darkens an area with no visible edge: an elliptical shade over the
// rectangle (x0, y0)..(x1, y1), full inside it and fading out over feather
// pixels around it along a smooth curve.
void SoftShade(cairo_t* cr, double x0, double y0, double x1, double y1, double feather, double alpha) {
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const double rx = (x1 - x0) / 2 * std::sqrt(2.0) + feather, ry = (y1 - y0) / 2 * std::sqrt(2.0) + feather;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  for (int i = 0; i <= 8; ++i) {
    const double t = i / 8.0;
    const double fall = t < 0.45 ? 1.0 : 0.5 + 0.5 * std::cos((t - 0.45) / 0.55 * kPi);
    AddStop(g, t, {0, 0, 0}, alpha * fall);
  }
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

// --- 3. Theme motifs -------------------------------------------------------------------

// A crystal: a hexagonal prism with a pointed tip, lit from the upper left.
void Crystal(cairo_t* cr, double x, double y, double len, double w, double angle, Rgb c, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  const double tip = w * 0.9;
  // Left face, middle face, right face.
  const double xs[4] = {-w, -w * 0.35, w * 0.35, w};
  const double shade[3] = {0.55, 0.25, -0.35};
  for (int f = 0; f < 3; ++f) {
    cairo_move_to(cr, xs[f], 0);
    cairo_line_to(cr, xs[f], -len);
    cairo_line_to(cr, (xs[f] + xs[f + 1]) * 0.5 * 0.2, -len - tip);
    cairo_line_to(cr, xs[f + 1], -len);
    cairo_line_to(cr, xs[f + 1], 0);
    cairo_close_path(cr);
    const Rgb fc = shade[f] > 0 ? Lighter(c, shade[f]) : Darker(c, -shade[f]);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -len - tip, 0, 0);
    AddStop(g, 0, Lighter(fc, 0.2), alpha);
    AddStop(g, 1, fc, alpha * 0.35);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // Bright edges on the tip.
  cairo_move_to(cr, -w, -len);
  cairo_line_to(cr, 0, -len - tip);
  cairo_line_to(cr, w, -len);
  SetColour(cr, Lighter(c, 0.7), alpha * 0.8);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A four-pointed glint.
void Sparkle(cairo_t* cr, double x, double y, double r, double alpha) {
  StarPath(cr, x, y, r, r * 0.18, 4, 0);
  SetColour(cr, {1, 1, 1}, alpha);
  cairo_fill(cr);
  RadialGlow(cr, x, y, r * 0.8, {1, 1, 1}, alpha * 0.5);
}

// A leaf with its midrib; (x, y) the stalk, pointing at angle.
void Leaf(cairo_t* cr, double x, double y, double len, double angle, Rgb c, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  const double w = len * 0.36;
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, len * 0.25, -w, len * 0.7, -w, len, 0);
  cairo_curve_to(cr, len * 0.7, w, len * 0.25, w, 0, 0);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, -w, 0, w);
  AddStop(g, 0, Lighter(c, 0.25), alpha);
  AddStop(g, 1, Darker(c, 0.35), alpha);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_move_to(cr, len * 0.05, 0);
  cairo_curve_to(cr, len * 0.4, -w * 0.1, len * 0.7, -w * 0.05, len * 0.95, 0);
  SetColour(cr, Lighter(c, 0.45), alpha * 0.6);
  cairo_set_line_width(cr, std::max(0.8, len * 0.025));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A five-petalled blossom.
void Blossom(cairo_t* cr, double x, double y, double r, double turn, Rgb petal, Rgb heart, double alpha) {
  for (int i = 0; i < 5; ++i) {
    const double a = turn + i * 2 * kPi / 5;
    cairo_save(cr);
    cairo_translate(cr, x + r * 0.5 * std::cos(a), y + r * 0.5 * std::sin(a));
    cairo_rotate(cr, a);
    cairo_scale(cr, r * 0.55, r * 0.38);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r * 1.05);
    AddStop(g, 0, Lighter(petal, 0.5), alpha);
    AddStop(g, 1, petal, alpha);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_arc(cr, x, y, r * 0.24, 0, 2 * kPi);
  SetColour(cr, heart, alpha);
  cairo_fill(cr);
}

// A blade of grass rising from the bottom.
void Blade(cairo_t* cr, double x, double h, double lean, Rgb c, double alpha) {
  cairo_move_to(cr, x - 3, kScreenH);
  cairo_curve_to(cr, x - 2, kScreenH - h * 0.5, x + lean * 0.5, kScreenH - h * 0.8, x + lean, kScreenH - h);
  cairo_curve_to(cr, x + lean * 0.4, kScreenH - h * 0.75, x + 2, kScreenH - h * 0.45, x + 3, kScreenH);
  cairo_close_path(cr);
  SetColour(cr, c, alpha);
  cairo_fill(cr);
}

// A sprinkle: a short rounded stick of sugar.
void Sprinkle(cairo_t* cr, double x, double y, double len, double angle, Rgb c, double alpha) {
  cairo_move_to(cr, x - len / 2 * std::cos(angle), y - len / 2 * std::sin(angle));
  cairo_line_to(cr, x + len / 2 * std::cos(angle), y + len / 2 * std::sin(angle));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.6);
  SetColour(cr, c, alpha);
  cairo_stroke(cr);
  cairo_move_to(cr, x - len / 3 * std::cos(angle) - 0.5, y - len / 3 * std::sin(angle) - 0.6);
  cairo_line_to(cr, x + len / 3 * std::cos(angle) - 0.5, y + len / 3 * std::sin(angle) - 0.6);
  cairo_set_line_width(cr, 0.9);
  SetColour(cr, Lighter(c, 0.6), alpha * 0.8);
  cairo_stroke(cr);
}

// True where a motif would disturb what the game draws on top: the board, the
// right-hand panel's buttons and boxes, and (on the menu) the texts.
struct Keepout {
  bool Menu;
  bool Blocks(double x, double y, double r) const {
    if (Menu) {
      const bool buttons = x < 200 + r && y < 290 + r;
      const bool title = x > 280 - r && y < 125 + r;
      const bool welcome = x < 260 + r && y > 335 - r && y < 400 + r;
      const bool credits = y > 450 - r;
      return buttons || title || welcome || credits;
    }
    const bool board = x > kBoardLeft - r && x < kBoardRight + r && y > kBoardTop - r && y < kBoardBottom + r;
    const bool bar = y > kToolBarY - r;
    return board || bar;
  }
};

void GemsMotif(cairo_t* cr, const Palette& p, Rng& rng, const Keepout& keep) {
  // Crystal clusters growing from the lower corners and the right side.
  struct C {
    double X, Y, Len, W, A;
  };
  const C crystals[] = {{-6, 470, 120, 16, 0.35},  {20, 480, 80, 12, 0.1},    {600, 480, 150, 18, -0.25},
                        {640, 430, 110, 15, -0.6}, {570, 486, 70, 11, 0.25},  {-10, 300, 60, 10, 1.0},
                        {650, 250, 70, 11, -1.1},  {635, 140, 50, 8, -1.25}};
  for (const C& c : crystals) Crystal(cr, c.X, c.Y, c.Len, c.W, c.A, Mix(p.Bokeh[0], p.Top, 0.35), 0.32);
  for (int i = 0; i < 40; ++i) {
    const double x = rng.Range(0, kScreenW), y = rng.Range(0, kScreenH), r = rng.Range(2, 5.5);
    const double a = rng.Range(0.15, 0.5);
    if (!keep.Blocks(x, y, r)) Sparkle(cr, x, y, r, a);
  }
}

void FruitMotif(cairo_t* cr, const Palette&, Rng& rng, const Keepout&) {
  // Leaves hanging in from the top corners, out of focus and dark against the sun.
  const Rgb leaf = Hex(0x2A5A18);
  for (int i = 0; i < 14; ++i) {
    const bool right = i % 2 == 1;
    const double x = right ? rng.Range(520, 660) : rng.Range(-30, 90);
    const double y = rng.Range(-20, 70);
    const double a = right ? rng.Range(1.7, 2.9) : rng.Range(0.2, 1.4);
    Leaf(cr, x, y, rng.Range(40, 80), a, Mix(leaf, Hex(0x6A8A20), rng.Uniform() * 0.5), 0.55);
  }
  for (int i = 0; i < 6; ++i)
    Leaf(cr, rng.Range(560, 660), rng.Range(380, 480), rng.Range(40, 70), rng.Range(3.4, 4.4), leaf, 0.45);
}

void FlowersMotif(cairo_t* cr, const Palette& p, Rng& rng, const Keepout& keep) {
  for (int i = 0; i < 70; ++i) {
    const double x = rng.Range(-10, kScreenW + 10);
    Blade(cr, x, rng.Range(30, 110), rng.Range(-25, 25), Mix(Hex(0x2E6A2A), Hex(0x7AB048), rng.Uniform()), 0.5);
  }
  struct B {
    double X, Y, R;
  };
  const B blossoms[] = {{612, 30, 22}, {20, 22, 16}, {585, 262, 14}, {16, 430, 20}, {630, 400, 18}, {560, 110, 9}};
  for (const B& b : blossoms)
    Blossom(cr, b.X, b.Y, b.R, rng.Range(0, kPi), p.Bokeh[0], Hex(0xFFD860), 0.8);
  // Petals drifting on the breeze.
  for (int i = 0; i < 26; ++i) {
    const double x = rng.Range(0, kScreenW), y = rng.Range(0, kScreenH), a = rng.Range(0, kPi);
    if (keep.Blocks(x, y, 5)) continue;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    cairo_scale(cr, 4.5, 2.4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, Lighter(p.Bokeh[0], 0.3), 0.45);
    cairo_fill(cr);
  }
}

void SweetsMotif(cairo_t* cr, const Palette&, Rng& rng, const Keepout& keep) {
  // Wide candy stripes, barely there.
  for (int i = -12; i < 20; ++i) {
    const double x = i * 60.0;
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + 26, 0);
    cairo_line_to(cr, x + 26 - 300, kScreenH);
    cairo_line_to(cr, x - 300, kScreenH);
    cairo_close_path(cr);
  }
  SetColour(cr, {1, 1, 1}, 0.035);
  cairo_fill(cr);
  // A caramel drip along the top edge.
  cairo_move_to(cr, 0, 0);
  double x = 0;
  while (x < kScreenW) {
    const double w = rng.Range(30, 70), d = rng.Range(8, 26);
    cairo_curve_to(cr, x + w * 0.3, 4, x + w * 0.3, d, x + w * 0.5, d);
    cairo_curve_to(cr, x + w * 0.7, d, x + w * 0.7, 4, x + w, 3);
    x += w;
  }
  cairo_line_to(cr, kScreenW, 0);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 26);
  AddStop(g, 0, Hex(0xE89A48), 0.8);
  AddStop(g, 1, Hex(0xA85A18), 0.8);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  const Rgb sugar[] = {Hex(0xFFFFFF), Hex(0xFFE070), Hex(0x80E0FF), Hex(0xFF80B0), Hex(0xA0F080)};
  for (int i = 0; i < 160; ++i) {
    const double x = rng.Range(0, kScreenW), y = rng.Range(20, kScreenH), len = rng.Range(5, 8);
    const double a = rng.Range(0, kPi);
    const Rgb c = sugar[rng.Below(5)];
    if (!keep.Blocks(x, y, len)) Sprinkle(cr, x, y, len, a, c, 0.6);
  }
}

void MenuMotif(cairo_t* cr, const Palette& p, Rng&) {
  // Honey light pooling behind the bee and a soft honeycomb under the title.
  HoneycombPatch(cr, 470, 330, 260, 30, p.Comb, 0.34);
  HoneycombPatch(cr, 80, 470, 200, 30, p.Comb, 0.14);
}

// --- 4. Composition ----------------------------------------------------------------------

platform::Picture MakeBackground(int index) {
  const Palette& p = kPalettes[index];
  const bool menu = index == 0;
  const Keepout keep{menu};
  Surface s(kScreenW, kScreenH, true);
  cairo_t* cr = s.cr();

  // The base: a deep vertical gradient and the theme's light.
  cairo_pattern_t* base = cairo_pattern_create_linear(0, 0, 0, kScreenH);
  AddStop(base, 0, p.Top);
  AddStop(base, 1, p.Bottom);
  cairo_set_source(cr, base);
  cairo_paint(cr);
  cairo_pattern_destroy(base);
  RadialGlow(cr, p.LightX, p.LightY, menu ? 420 : 560, p.Light, menu ? 0.55 : 0.5);

  // Soft beams from the light.
  Rng rng(4100 + index);
  for (int i = 0; i < 6; ++i) {
    const double a = menu ? rng.Range(3.3, 4.4) : std::atan2(240 - p.LightY, 320 - p.LightX) + rng.Range(-0.7, 0.7);
    Beam(cr, p.LightX, p.LightY, a, rng.Range(0.02, 0.06), 700, Lighter(p.Light, 0.3), rng.Range(0.05, 0.1));
  }

  // The honeycomb: backlit wax near the light, fading away from it.
  if (menu)
    MenuMotif(cr, p, rng);
  else
    HoneycombPatch(cr, std::clamp(p.LightX, 60.0, 580.0), std::clamp(p.LightY, 60.0, 420.0), 300, 26, p.Comb, 0.16);

  // Bokeh, kept off the texts and the board.
  for (int n = 0; n < 90; ++n) {
    const double x = rng.Range(-10, kScreenW + 10), y = rng.Range(-10, kScreenH + 10);
    const double r = rng.Range(4, 22) * (rng.Uniform() < 0.15 ? 1.8 : 1.0);
    const Rgb c = p.Bokeh[rng.Below(3)];
    const double a = rng.Range(0.05, 0.16);
    const bool hex = rng.Uniform() < 0.35;
    if (keep.Blocks(x, y, r * 0.5)) continue;
    Bokeh(cr, x, y, r, c, a, hex);
  }

  switch (index) {
    case 1: GemsMotif(cr, p, rng, keep); break;
    case 2: FruitMotif(cr, p, rng, keep); break;
    case 3: FlowersMotif(cr, p, rng, keep); break;
    case 4: SweetsMotif(cr, p, rng, keep); break;
    default: break;
  }

  if (menu) {
    // Calm, darker ground under the buttons, the title and the texts.
    SoftShade(cr, 10, 20, 200, 290, 40, 0.35);
    SoftShade(cr, 290, 20, 630, 120, 40, 0.3);
    SoftShade(cr, 10, 335, 280, 400, 30, 0.3);
    SoftShade(cr, 300, 450, 640, 480, 20, 0.3);
  } else {
    // The plate behind the board: a smooth, darker tray with a soft shadow and
    // a thin lit rim, so holes in the board look deliberate and cells stand out.
    const double x0 = kBoardLeft - 8, y0 = kBoardTop - 8, w = kBoardRight - kBoardLeft + 16,
                 h = kBoardBottom - kBoardTop + 16;
    for (int i = 0; i < 12; ++i) {
      RoundRectPath(cr, x0 - 10 + i + 3, y0 - 10 + i + 5, w + 20 - 2 * i, h + 20 - 2 * i, 24 - i);
      SetColour(cr, {0, 0, 0}, 0.035);
      cairo_fill(cr);
    }
    RoundRectPath(cr, x0, y0, w, h, 14);
    cairo_pattern_t* plate = cairo_pattern_create_linear(0, y0, 0, y0 + h);
    AddStop(plate, 0, p.Plate, 0.42);
    AddStop(plate, 1, p.Plate, 0.52);
    cairo_set_source(cr, plate);
    cairo_fill(cr);
    cairo_pattern_destroy(plate);
    // A faint wash of the theme's light keeps the plate from looking like a hole.
    cairo_save(cr);
    RoundRectPath(cr, x0, y0, w, h, 14);
    cairo_clip(cr);
    RadialGlow(cr, p.LightX, p.LightY, 600, p.Light, 0.09);
    cairo_restore(cr);
    RoundRectPath(cr, x0 + 0.5, y0 + 0.5, w - 1, h - 1, 14);
    SetColour(cr, Lighter(p.Comb, 0.3), 0.28);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    RoundRectPath(cr, x0 + 1.5, y0 + 1.5, w - 3, h - 3, 13);
    SetColour(cr, {0, 0, 0}, 0.4);
    cairo_stroke(cr);
  }

  // Vignette: the corners in shade.
  cairo_pattern_t* vignette = cairo_pattern_create_radial(320, 240, 200, 320, 240, 460);
  AddStop(vignette, 0, {0, 0, 0}, 0.0);
  AddStop(vignette, 1, {0, 0, 0}, 0.5);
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

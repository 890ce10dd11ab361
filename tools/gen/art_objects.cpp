// The twenty objects: four themes of five kinds, 24 x 24 each.
//
// One colour per kind in every theme (1 red, 2 blue, 3 green, 4 yellow,
// 5 purple): a level may mix kinds from different themes, and the colour keeps
// them apart there, while the shape tells the kinds apart within a theme.
//   theme 1  jewels: round brilliant, square cut, trillion, hexagon, marquise
//   theme 2  glossy symbols: heart, drop, clover, star, crescent
//   theme 3  garden: apple, flower, leaf, lemon, grapes
//   theme 4  little creatures: ladybird, butterfly, caterpillar, bee, snail
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/gen/Gen.h"

namespace gen {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kC = kObjectSize / 2.0;

const Rgb kKindColour[5] = {Hex(0xE0262B), Hex(0x2A6AE8), Hex(0x26B33C), Hex(0xF5C518),
                            Hex(0x9A3AD8)};

void Circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

void Polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& pts) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, pts[0].first, pts[0].second);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].first, pts[i].second);
  cairo_close_path(cr);
}

std::vector<std::pair<double, double>> Regular(int n, double r, double rotation, double sx = 1,
                                               double sy = 1) {
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < n; ++i) {
    const double a = rotation + i * 2 * kPi / n;
    pts.emplace_back(kC + sx * r * std::cos(a), kC + sy * r * std::sin(a));
  }
  return pts;
}

// --- theme 1: faceted jewels ---------------------------------------------------

// A cut stone: the crown facets between the outline and a smaller table,
// each lit by how much it faces the light from the upper left.
void Jewel(cairo_t* cr, const std::vector<std::pair<double, double>>& outline, Rgb base,
           double tableScale) {
  double cx = 0, cy = 0;
  for (auto [x, y] : outline) cx += x, cy += y;
  cx /= outline.size();
  cy /= outline.size();
  std::vector<std::pair<double, double>> table;
  for (auto [x, y] : outline) table.emplace_back(cx + (x - cx) * tableScale, cy + (y - cy) * tableScale);

  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const auto& a = outline[i];
    const auto& b = outline[(i + 1) % n];
    const double mx = (a.first + b.first) / 2 - cx, my = (a.second + b.second) / 2 - cy;
    const double len = std::hypot(mx, my);
    const double light = len > 0 ? (-(mx * 0.7 + my * 0.7) / len) : 0;  // -1 .. 1
    const Rgb shade = light > 0 ? Lighter(base, 0.45 * light) : Darker(base, -0.45 * light);
    Polygon(cr, {a, b, table[(i + 1) % n], table[i]});
    SetColour(cr, shade);
    cairo_fill_preserve(cr);
    SetColour(cr, Darker(base, 0.5), 0.5);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
  }
  Polygon(cr, table);
  cairo_pattern_t* t = cairo_pattern_create_linear(cx - 5, cy - 5, cx + 5, cy + 5);
  AddStop(t, 0, Lighter(base, 0.55));
  AddStop(t, 1, base);
  cairo_set_source(cr, t);
  cairo_fill(cr);
  cairo_pattern_destroy(t);
  Polygon(cr, outline);
  SetColour(cr, Darker(base, 0.65));
  cairo_set_line_width(cr, 1.1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // A sparkle.
  StarPath(cr, cx - 3.5, cy - 3.5, 3.2, 0.8, 4, 0);
  SetColour(cr, {1, 1, 1}, 0.9);
  cairo_fill(cr);
}

void DrawJewel(cairo_t* cr, int kind) {
  const Rgb c = kKindColour[kind];
  switch (kind) {
    case 0: Jewel(cr, Regular(10, 10.5, 0), c, 0.5); break;
    case 1: {
      // Square cut with bevelled corners.
      const double a = 9.8, b = 6.5;
      Jewel(cr, {{kC - b, kC - a}, {kC + b, kC - a}, {kC + a, kC - b}, {kC + a, kC + b},
                 {kC + b, kC + a}, {kC - b, kC + a}, {kC - a, kC + b}, {kC - a, kC - b}},
            c, 0.55);
      break;
    }
    case 2: {
      auto pts = Regular(3, 12.2, -kPi / 2);
      for (auto& p : pts) p.second += 2.0;
      Jewel(cr, pts, c, 0.45);
      break;
    }
    case 3: Jewel(cr, Regular(6, 11, 0, 1, 0.92), c, 0.5); break;
    case 4: Jewel(cr, {{kC, 1.2}, {kC + 6, 6}, {kC + 7.5, kC}, {kC + 6, 18}, {kC, 22.8},
                       {kC - 6, 18}, {kC - 7.5, kC}, {kC - 6, 6}},
                  c, 0.5);
      break;
  }
}

// --- theme 2: glossy symbols ---------------------------------------------------------

void DrawSymbol(cairo_t* cr, int kind) {
  const Rgb c = kKindColour[kind];
  switch (kind) {
    case 0:
      HeartPath(cr, kC, kC + 0.3, 10.8);
      GlossyFill(cr, c, kC, kC, 11);
      Highlight(cr, 7.5, 7.5, 3.2, 2.2, 0.9);
      break;
    case 1:
      // A drop: round below, pointed above.
      cairo_move_to(cr, kC, 1.0);
      cairo_curve_to(cr, kC + 3, 6.5, kC + 8.6, 10.5, kC + 8.6, 15.0);
      cairo_arc(cr, kC, 15.0, 8.6, 0, kPi);
      cairo_curve_to(cr, kC - 8.6, 10.5, kC - 3, 6.5, kC, 1.0);
      cairo_close_path(cr);
      GlossyFill(cr, c, kC, 14, 10);
      Highlight(cr, 9.0, 13.5, 2.0, 3.4, 0.9);
      break;
    case 2: {
      // Clover: three heart-shaped leaves, their points at the middle, and a stem.
      cairo_move_to(cr, kC, kC + 2);
      cairo_curve_to(cr, kC + 1, 17, kC + 3, 20.5, kC + 5.5, 22.8);
      SetColour(cr, Darker(c, 0.35));
      cairo_set_line_width(cr, 2.2);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      for (int i = 0; i < 3; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 3;
        cairo_save(cr);
        cairo_translate(cr, kC + 5.4 * std::cos(a), kC - 1 + 5.4 * std::sin(a));
        cairo_rotate(cr, a + kPi / 2);
        HeartPath(cr, 0, 0, 5.8);
        cairo_restore(cr);
      }
      GlossyFill(cr, c, kC, kC - 1, 11);
      Highlight(cr, 8.0, 5.5, 2.4, 1.6, 0.85);
      break;
    }
    case 3:
      StarPath(cr, kC, kC + 0.8, 11.6, 5.0, 5, 0);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      GlossyFill(cr, c, kC, kC, 11);
      Highlight(cr, 9.5, 8.5, 2.6, 1.8, 0.9);
      break;
    case 4: {
      // Crescent: the outer circle's long arc between the points where it
      // meets a smaller circle shifted up and right, back along that circle.
      const double ox = kC, oy = kC, orad = 10.6, ix = kC + 5.0, iy = kC - 3.2, irad = 8.6;
      const double d = std::hypot(ix - ox, iy - oy);
      const double along = (d * d + orad * orad - irad * irad) / (2 * d);
      const double half = std::sqrt(orad * orad - along * along);
      const double ux = (ix - ox) / d, uy = (iy - oy) / d;
      const double p1x = ox + along * ux - half * uy, p1y = oy + along * uy + half * ux;
      const double p2x = ox + along * ux + half * uy, p2y = oy + along * uy - half * ux;
      const double o1 = std::atan2(p1y - oy, p1x - ox), o2 = std::atan2(p2y - oy, p2x - ox);
      const double i1 = std::atan2(p1y - iy, p1x - ix), i2 = std::atan2(p2y - iy, p2x - ix);
      cairo_new_sub_path(cr);
      cairo_arc(cr, ox, oy, orad, o1, o2);
      cairo_arc_negative(cr, ix, iy, irad, i2, i1);
      cairo_close_path(cr);
      GlossyFill(cr, c, kC - 2, kC + 1, 11);
      Highlight(cr, 4.5, 11.0, 1.6, 3.2, 0.85);
      break;
    }
  }
}

// --- theme 3: garden ---------------------------------------------------------

void DrawGarden(cairo_t* cr, int kind) {
  const Rgb c = kKindColour[kind];
  const Rgb leaf = Hex(0x3FA535);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (kind) {
    case 0:  // apple
      cairo_move_to(cr, kC, 7.5);
      cairo_curve_to(cr, kC + 4, 3.5, kC + 11, 5.5, kC + 10.5, 13.0);
      cairo_curve_to(cr, kC + 10, 19.5, kC + 5, 23.5, kC, 21.5);
      cairo_curve_to(cr, kC - 5, 23.5, kC - 10, 19.5, kC - 10.5, 13.0);
      cairo_curve_to(cr, kC - 11, 5.5, kC - 4, 3.5, kC, 7.5);
      cairo_close_path(cr);
      GlossyFill(cr, c, kC, 14, 10);
      Highlight(cr, 7.5, 11.0, 2.2, 3.0, 0.85);
      cairo_move_to(cr, kC, 8);
      cairo_curve_to(cr, kC, 5, kC + 1, 3, kC + 2.5, 1.5);
      SetColour(cr, Hex(0x6B3E1A));
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      cairo_move_to(cr, kC + 1.5, 4.5);
      cairo_curve_to(cr, kC + 4, 0.5, kC + 9, 1.5, kC + 9.5, 3.0);
      cairo_curve_to(cr, kC + 7, 6, kC + 3, 6, kC + 1.5, 4.5);
      GlossyFill(cr, leaf, kC + 5, 3, 5);
      break;
    case 1: {  // flower
      for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 5;
        Circle(cr, kC + 6.3 * std::cos(a), kC + 6.3 * std::sin(a), 5.0);
      }
      GlossyFill(cr, c, kC, kC, 11.5);
      Circle(cr, kC, kC, 3.8);
      GlossyFill(cr, Hex(0xFFD23A), kC, kC, 4);
      Highlight(cr, kC - 1.2, kC - 1.4, 1.4, 1.0, 0.9);
      Highlight(cr, kC - 3.5, 3.5, 1.8, 1.2, 0.7);
      break;
    }
    case 2:  // leaf
      cairo_move_to(cr, 2.0, 22.0);
      cairo_curve_to(cr, 1.0, 10.0, 9.0, 2.0, 22.5, 1.5);
      cairo_curve_to(cr, 23.0, 14.0, 14.0, 23.0, 2.0, 22.0);
      cairo_close_path(cr);
      GlossyFill(cr, c, 12, 12, 11);
      cairo_move_to(cr, 3.0, 21.0);
      cairo_curve_to(cr, 9.0, 15.0, 14.0, 9.0, 20.5, 3.5);
      for (double t = 0.3; t < 0.9; t += 0.2) {
        const double x = 3 + 17.5 * t, y = 21 - 17.5 * t;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 4.0 - 3 * t, y + 1.0);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 1.0, y - 4.0 + 3 * t);
      }
      SetColour(cr, Darker(c, 0.45), 0.8);
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
      Highlight(cr, 8.5, 10.0, 2.6, 1.6, 0.7);
      break;
    case 3:  // lemon
      cairo_save(cr);
      cairo_translate(cr, kC, kC);
      cairo_rotate(cr, -kPi / 6);
      cairo_move_to(cr, -11.5, 0);
      cairo_curve_to(cr, -10, -4, -6, -8.2, 0, -8.2);
      cairo_curve_to(cr, 6, -8.2, 10, -4, 11.5, 0);
      cairo_curve_to(cr, 10, 4, 6, 8.2, 0, 8.2);
      cairo_curve_to(cr, -6, 8.2, -10, 4, -11.5, 0);
      cairo_close_path(cr);
      cairo_restore(cr);
      GlossyFill(cr, c, kC, kC, 10);
      Highlight(cr, 9.0, 8.5, 3.0, 1.7, 0.85);
      break;
    case 4: {  // grapes
      const double g[][2] = {{6.5, 7.5}, {12, 7}, {17.5, 7.5}, {9, 12.5}, {15, 12.5},
                             {12, 17.5}, {7, 16.5}, {17, 16.5}, {12, 21.5}};
      cairo_move_to(cr, 12, 5);
      cairo_curve_to(cr, 12, 3, 13, 1.5, 15, 1);
      SetColour(cr, Hex(0x6B3E1A));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      for (const auto& p : g) {
        Circle(cr, p[0], p[1], 3.3);
        GlossyFill(cr, c, p[0], p[1], 3.4);
        Highlight(cr, p[0] - 1.0, p[1] - 1.1, 1.0, 0.8, 0.9);
      }
      break;
    }
  }
}

// --- theme 4: little creatures ---------------------------------------------------

void DrawCreature(cairo_t* cr, int kind) {
  const Rgb c = kKindColour[kind];
  const Rgb ink = Hex(0x1C1410);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (kind) {
    case 0: {  // ladybird
      cairo_set_line_width(cr, 1.0);
      SetColour(cr, ink);
      for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, kC - 8, kC + 3 + 4 * i);
        cairo_line_to(cr, kC - 11, kC + 2 + 5 * i);
        cairo_move_to(cr, kC + 8, kC + 3 + 4 * i);
        cairo_line_to(cr, kC + 11, kC + 2 + 5 * i);
      }
      cairo_stroke(cr);
      Circle(cr, kC, 5.5, 4.5);
      GlossyFill(cr, ink, kC, 5.5, 4.5);
      Circle(cr, kC, 14, 9.0);
      GlossyFill(cr, c, kC, 14, 9);
      cairo_move_to(cr, kC, 5.5);
      cairo_line_to(cr, kC, 23);
      SetColour(cr, ink);
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
      const double spots[][3] = {{8, 11, 1.8}, {16, 11, 1.8}, {7.5, 17, 1.6}, {16.5, 17, 1.6}, {12, 20.5, 1.3}};
      for (const auto& s : spots) Circle(cr, s[0], s[1], s[2]);
      SetColour(cr, ink);
      cairo_fill(cr);
      Highlight(cr, 8.5, 9.0, 2.4, 1.5, 0.8);
      break;
    }
    case 1: {  // butterfly
      for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, kC, kC);
        cairo_scale(cr, side, 1);
        cairo_move_to(cr, 0.5, -1);
        cairo_curve_to(cr, 4, -11, 12, -12, 11.3, -5);
        cairo_curve_to(cr, 11, -1, 6, 0, 0.5, 0);
        cairo_close_path(cr);
        cairo_move_to(cr, 0.5, 1);
        cairo_curve_to(cr, 7, 1, 10.5, 4, 9.5, 8);
        cairo_curve_to(cr, 8, 11.5, 3, 9, 0.5, 2);
        cairo_close_path(cr);
        cairo_restore(cr);
        GlossyFill(cr, c, kC + side * 5, kC - 2, 9);
        Circle(cr, kC + side * 6.5, kC - 5, 1.9);
        SetColour(cr, Lighter(c, 0.7));
        cairo_fill(cr);
      }
      RoundRectPath(cr, kC - 1.4, kC - 7, 2.8, 15, 1.4);
      SetColour(cr, ink);
      cairo_fill(cr);
      cairo_move_to(cr, kC - 0.5, kC - 7);
      cairo_curve_to(cr, kC - 1, kC - 9, kC - 3, kC - 10.5, kC - 4, kC - 11);
      cairo_move_to(cr, kC + 0.5, kC - 7);
      cairo_curve_to(cr, kC + 1, kC - 9, kC + 3, kC - 10.5, kC + 4, kC - 11);
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
      Highlight(cr, 5.5, 6.0, 2.0, 1.4, 0.7);
      break;
    }
    case 2: {  // caterpillar: segments along an arc, head on the right
      const double seg[][2] = {{3.5, 15.5}, {7.5, 12.5}, {12, 11.5}, {16.2, 12.8}};
      for (const auto& s : seg) {
        Circle(cr, s[0], s[1], 3.9);
        GlossyFill(cr, c, s[0], s[1], 4);
        Highlight(cr, s[0] - 1, s[1] - 1.5, 1.3, 0.9, 0.75);
      }
      Circle(cr, 19.2, 15.5, 4.3);
      GlossyFill(cr, Darker(c, 0.15), 19.2, 15.5, 4.3);
      Circle(cr, 20.5, 14.5, 1.0);
      SetColour(cr, ink);
      cairo_fill(cr);
      cairo_move_to(cr, 18.5, 11.5);
      cairo_line_to(cr, 17.5, 8);
      cairo_move_to(cr, 20.5, 11.5);
      cairo_line_to(cr, 21.5, 8);
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
      for (const auto& s : seg) {
        cairo_move_to(cr, s[0], s[1] + 3.5);
        cairo_line_to(cr, s[0], s[1] + 6);
      }
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      break;
    }
    case 3: {  // bee
      for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, kC + side * 3.5, 6.5);
        cairo_rotate(cr, side * 0.5);
        cairo_scale(cr, 3.4, 5.2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        SetColour(cr, Hex(0xE8F4FF), 0.85);
        cairo_fill_preserve(cr);
        SetColour(cr, Hex(0x6080A0), 0.8);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
      }
      cairo_save(cr);
      cairo_translate(cr, kC, 14.5);
      cairo_scale(cr, 8.6, 8.0);
      cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
      cairo_restore(cr);
      cairo_path_t* body = cairo_copy_path(cr);
      GlossyFill(cr, c, kC, 14.5, 9);
      cairo_save(cr);
      cairo_append_path(cr, body);
      cairo_clip(cr);
      SetColour(cr, ink, 0.9);
      for (double y : {11.5, 16.5}) cairo_rectangle(cr, 0, y, 24, 2.6);
      cairo_fill(cr);
      cairo_restore(cr);
      cairo_path_destroy(body);
      Circle(cr, kC - 5.5, 13.5, 1.1);
      SetColour(cr, ink);
      cairo_fill(cr);
      Highlight(cr, 8.5, 9.5, 2.6, 1.4, 0.85);
      break;
    }
    case 4: {  // snail
      cairo_move_to(cr, 1.5, 21.5);
      cairo_line_to(cr, 21.5, 21.5);
      cairo_curve_to(cr, 23, 21.5, 23, 17, 20.5, 15);
      cairo_line_to(cr, 21.5, 9.5);
      cairo_line_to(cr, 19.5, 9.5);
      cairo_line_to(cr, 18.5, 14);
      cairo_curve_to(cr, 12, 14.5, 4, 17, 1.5, 21.5);
      cairo_close_path(cr);
      GlossyFill(cr, Hex(0xD8B07A), 14, 18, 8);
      Circle(cr, 10.5, 12.0, 8.6);
      GlossyFill(cr, c, 10.5, 12, 9);
      cairo_move_to(cr, 10.5, 12.0);
      for (double t = 0; t < 4 * kPi; t += 0.2) {
        const double r = 0.55 * t;
        cairo_line_to(cr, 10.5 + r * std::cos(t + kPi), 12.0 + r * std::sin(t + kPi));
      }
      SetColour(cr, Darker(c, 0.55), 0.9);
      cairo_set_line_width(cr, 1.1);
      cairo_stroke(cr);
      Highlight(cr, 7.0, 7.5, 2.2, 1.5, 0.8);
      break;
    }
  }
}

}  // namespace

void DrawObjects(Art& art) {
  using DrawFn = void (*)(cairo_t*, int);
  const DrawFn themes[4] = {DrawJewel, DrawSymbol, DrawGarden, DrawCreature};
  for (int t = 0; t < 4; ++t)
    for (int k = 0; k < 5; ++k)
      art.Object[t][k] = RenderSprite(kObjectSize, kObjectSize, [&](cairo_t* cr) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        themes[t](cr, k);
      });
}

}  // namespace gen

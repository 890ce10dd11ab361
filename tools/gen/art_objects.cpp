// The twenty objects: four themes of five kinds, 24 x 24 each.
//
// A level takes each of its five kinds from a theme of its own, so kinds of
// different themes meet on one board, while the same kind of two themes never
// does. Two things keep every pair that can meet apart, each on its own:
//   colour     one family per kind: 1 red, 2 blue, 3 green, 4 yellow, 5 purple;
//   silhouette one family per kind, for players who cannot tell the colours:
//              1 round, 2 square, 3 pointed upwards, 4 star, 5 heart (wide
//              above, pointed below).
//
//   kind        1 round        2 square       3 pointed up  4 star         5 heart
//   theme 1     brilliant      square cut     trillion      star cut       heart cut
//   theme 2     apple          blueberries    pear          star fruit     grapes
//   theme 3     rose           four petals    tulip bud     sunflower      pansy
//   theme 4     peppermint     petit four     meringue      star candy     heart candy
//
// Every object is lit from the upper left and framed by a dark rim about a
// pixel wide, outside its shape, so it reads on the light floor, on the dark
// layers and under a net. Shapes stay within about 0.6 px of the box so their
// antialiasing is never cut.
//
// Sections: 1 paths, 2 shading, 3 gems, 4 fruit, 5 flowers, 6 sweets.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/gen/Gen.h"

namespace gen {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kC = kObjectSize / 2.0;
constexpr double kFit = 0.93;

// The kind colours, one family each; a theme may shift the shade a little.
const Rgb kRed = Hex(0xE3262E), kBlue = Hex(0x2F67E6), kGreen = Hex(0x2DB640),
          kYellow = Hex(0xF7C81E), kPurple = Hex(0x9B3BDA);
const Rgb kStem = Hex(0x6B3F1C), kLeaf = Hex(0x3E9E2E);


// --- 1. Paths -----------------------------------------------------------------

void Circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
}


void Polygon(cairo_t* cr, const std::vector<Pt>& pts) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  cairo_close_path(cr);
}

// A polygon whose corners are rounded off: each corner is cut `radius` along
// both of its edges and joined by a curve through the corner's pull.
void RoundedPolygon(cairo_t* cr, const std::vector<Pt>& pts, const std::vector<double>& radius) {
  const size_t n = pts.size();
  auto toward = [](Pt a, Pt b, double d) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double t = std::min(0.5, d / len);
    return Pt{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  };
  cairo_new_sub_path(cr);
  for (size_t i = 0; i < n; ++i) {
    const Pt prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
    const double r = radius[i % radius.size()];
    const Pt in = toward(cur, prev, r), out = toward(cur, next, r);
    if (i == 0)
      cairo_move_to(cr, in.x, in.y);
    else
      cairo_line_to(cr, in.x, in.y);
    cairo_curve_to(cr, (in.x + 2 * cur.x) / 3, (in.y + 2 * cur.y) / 3, (out.x + 2 * cur.x) / 3,
                   (out.y + 2 * cur.y) / 3, out.x, out.y);
  }
  cairo_close_path(cr);
}

// Corners of a star: tips at `outer`, valleys at `inner`, the first tip up.
std::vector<Pt> StarPoints(double cx, double cy, double outer, double inner, int points) {
  std::vector<Pt> pts;
  for (int i = 0; i < 2 * points; ++i) {
    const double a = -kPi / 2 + i * kPi / points;
    const double r = i % 2 == 0 ? outer : inner;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}


// The classic heart curve, n corners from the notch at the top round to the
// point at the bottom and back; (cx, cy) is the middle of its box.
std::vector<Pt> HeartPoints(double cx, double cy, double halfW, double halfH, int n) {
  std::vector<Pt> pts;
  for (int i = 0; i < n; ++i) {
    const double t = i * 2 * kPi / n;
    const double x = 16 * std::pow(std::sin(t), 3);
    const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The curve spans x -16..16 and y -17..12 (y upwards).
    pts.push_back({cx + x / 16 * halfW, cy - (y + 2.5) / 14.5 * halfH});
  }
  return pts;
}

// A smooth heart: two round lobes and a point below.
void SmoothHeart(cairo_t* cr, double cx, double top, double halfW, double bottom) {
  const double h = bottom - top;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, bottom);
  cairo_curve_to(cr, cx - 0.35 * halfW, bottom - 0.22 * h, cx - halfW, bottom - 0.45 * h, cx - halfW,
                 top + 0.32 * h);
  cairo_curve_to(cr, cx - halfW, top + 0.02 * h, cx - 0.25 * halfW, top - 0.06 * h, cx,
                 top + 0.2 * h);
  cairo_curve_to(cr, cx + 0.25 * halfW, top - 0.06 * h, cx + halfW, top + 0.02 * h, cx + halfW,
                 top + 0.32 * h);
  cairo_curve_to(cr, cx + halfW, bottom - 0.45 * h, cx + 0.35 * halfW, bottom - 0.22 * h, cx, bottom);
  cairo_close_path(cr);
}

// --- 2. Shading -----------------------------------------------------------------

struct Box {
  double x0, y0, x1, y1;
};

// The dark rim of a silhouette: a stroke of twice `width` that the body is
// then filled over, so only its outer half shows. Shapes made of several
// overlapping parts get one clean rim around the whole. Keeps the path.
void Rim(cairo_t* cr, Rgb colour, double width = 1.0) {
  cairo_save(cr);
  SetColour(cr, colour);
  cairo_set_line_width(cr, 2 * width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_restore(cr);
}

Rgb RimOf(Rgb base) { return Darker(base, 0.62); }

// Fills the current path (consumed) as a glossy body lit from the upper left:
// a bright core, a deep lower right, a reflected glow along the bottom and a
// soft shadow inside the edge. `details` paints inside the shape before the
// glow and the edge shadow go over it.
template <typename F>
void Shade(cairo_t* cr, Rgb base, Box b, F&& details) {
  cairo_path_t* path = cairo_copy_path(cr);
  const double w = b.x1 - b.x0, h = b.y1 - b.y0, r = std::max(w, h);
  cairo_pattern_t* body = cairo_pattern_create_radial(b.x0 + 0.34 * w, b.y0 + 0.3 * h, 0.04 * r,
                                                      b.x0 + 0.45 * w, b.y0 + 0.45 * h, 0.78 * r);
  AddStop(body, 0.0, Lighter(base, 0.55));
  AddStop(body, 0.3, Lighter(base, 0.12));
  AddStop(body, 0.68, base);
  AddStop(body, 1.0, Darker(base, 0.42));
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);

  cairo_save(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_clip(cr);
  details(cr);
  cairo_pattern_t* glow = cairo_pattern_create_linear(0, b.y0 + 0.6 * h, 0, b.y1);
  AddStop(glow, 0.0, Lighter(base, 0.45), 0.0);
  AddStop(glow, 1.0, Lighter(base, 0.45), 0.4);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  cairo_append_path(cr, path);
  SetColour(cr, Darker(base, 0.4), 0.3);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_path_destroy(path);
}

void Shade(cairo_t* cr, Rgb base, Box b) {
  Shade(cr, base, b, [](cairo_t*) {});
}

// A soft white reflection, an ellipse turned by `angle`.
void Shine(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  AddStop(p, 0.0, {1, 1, 1}, alpha);
  AddStop(p, 0.5, {1, 1, 1}, alpha * 0.7);
  AddStop(p, 1.0, {1, 1, 1}, 0.0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// A four-pointed glint.
void Glint(cairo_t* cr, double cx, double cy, double size, double alpha) {
  StarPath(cr, cx, cy, size, size * 0.22, 4, 0);
  SetColour(cr, {1, 1, 1}, alpha);
  cairo_fill(cr);
  Circle(cr, cx, cy, size * 0.3);
  SetColour(cr, {1, 1, 1}, alpha);
  cairo_fill(cr);
}

void StrokeLine(cairo_t* cr, Rgb c, double alpha, double width) {
  SetColour(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// --- 3. Gems: cut stones ----------------------------------------------------------

// A cut stone seen from above: crown facets between the girdle `outline` and
// a smaller table, each lit by how much it faces the light, which comes from
// the upper left; neighbouring facets alternate a little so the stone
// sparkles even along a straight edge.
void Jewel(cairo_t* cr, const std::vector<Pt>& outline, Pt centre, Rgb base, double tableScale,
           Pt glint) {
  Polygon(cr, outline);
  Rim(cr, Darker(base, 0.66));
  cairo_path_t* girdle = cairo_copy_path(cr);
  cairo_new_path(cr);

  std::vector<Pt> table;
  for (auto p : outline)
    table.push_back({centre.x + (p.x - centre.x) * tableScale, centre.y + (p.y - centre.y) * tableScale});
  const double lx = -0.55, ly = -0.83;  // towards the light
  auto facet = [&](std::vector<Pt> pts, double light) {
    light = std::clamp(light, -1.0, 1.0);
    const Rgb shade = light > 0 ? Lighter(base, 0.7 * light) : Darker(base, -0.55 * light);
    Polygon(cr, pts);
    SetColour(cr, shade);
    cairo_fill_preserve(cr);
    SetColour(cr, Darker(base, 0.55), 0.3);
    cairo_set_line_width(cr, 0.45);
    cairo_stroke(cr);
  };
  // Each girdle edge carries two girdle facets and, between them, a star
  // facet reaching for the table; they slope differently, so they catch the
  // light differently.
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const Pt a = outline[i], b = outline[(i + 1) % n];
    const Pt ta = table[i], tb = table[(i + 1) % n];
    const Pt m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    // The outward normal of the girdle edge (the outline runs clockwise on screen).
    double nx = b.y - a.y, ny = -(b.x - a.x);
    const double len = std::hypot(nx, ny);
    nx /= len;
    ny /= len;
    const double light = nx * lx + ny * ly;
    // Turned a little towards each end of the edge.
    const double tx = (b.x - a.x) / len * 0.45, ty = (b.y - a.y) / len * 0.45;
    facet({a, m, ta}, 0.9 * ((nx - tx) * lx + (ny - ty) * ly) + 0.05);
    facet({m, b, tb}, 0.9 * ((nx + tx) * lx + (ny + ty) * ly) - 0.05);
    facet({m, tb, ta}, 0.6 * light + 0.22);
  }
  // Table: a clear window, brightest towards the light.
  Polygon(cr, table);
  Box tb{1e9, 1e9, -1e9, -1e9};
  for (auto p : table) {
    tb.x0 = std::min(tb.x0, p.x);
    tb.y0 = std::min(tb.y0, p.y);
    tb.x1 = std::max(tb.x1, p.x);
    tb.y1 = std::max(tb.y1, p.y);
  }
  cairo_pattern_t* t = cairo_pattern_create_linear(tb.x0, tb.y0, tb.x1, tb.y1);
  AddStop(t, 0, Lighter(base, 0.45));
  AddStop(t, 0.5, base);
  AddStop(t, 1, Darker(base, 0.2));
  cairo_set_source(cr, t);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(t);
  SetColour(cr, Lighter(base, 0.6), 0.6);
  cairo_set_line_width(cr, 0.55);
  cairo_stroke(cr);
  // The stone's roundness over its facets: lit above, deep below.
  cairo_save(cr);
  cairo_append_path(cr, girdle);
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, 22);
  AddStop(g, 0, {1, 1, 1}, 0.18);
  AddStop(g, 0.45, {1, 1, 1}, 0.0);
  AddStop(g, 0.7, {0, 0, 0}, 0.0);
  AddStop(g, 1, {0, 0, 0}, 0.22);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  cairo_path_destroy(girdle);
  Glint(cr, glint.x, glint.y, 3.6, 0.95);
}

void DrawGem(cairo_t* cr, int kind) {
  switch (kind) {
    case 0: {  // round brilliant
      Jewel(cr, RegularPoints(kC, kC, 10.8, 12, -kPi / 12), {kC, kC}, kRed, 0.45, {8.5, 8.0});
      break;
    }
    case 1: {  // square cut with clipped corners
      const double a = 10.4, b = 7.4;
      Jewel(cr,
            {{kC - b, kC - a}, {kC + b, kC - a}, {kC + a, kC - b}, {kC + a, kC + b}, {kC + b, kC + a},
             {kC - b, kC + a}, {kC - a, kC + b}, {kC - a, kC - b}},
            {kC, kC}, kBlue, 0.58, {8.5, 8.0});
      break;
    }
    case 2: {  // trillion: a triangle point up, its sides slightly bowed
      Jewel(cr, {{kC, 1.4}, {18.3, 10.8}, {22.5, 21.3}, {kC, 22.3}, {1.5, 21.3}, {5.7, 10.8}},
            {kC, 15.0}, Mix(kGreen, Hex(0x10A050), 0.3), 0.42, {10.0, 12.5});
      break;
    }
    case 3: {  // star cut
      Jewel(cr, StarPoints(kC, 12.9, 11.3, 5.5, 5), {kC, 12.9}, Mix(kYellow, Hex(0xFFB000), 0.25), 0.42,
            {10.5, 11.0});
      break;
    }
    case 4: {  // heart cut
      Jewel(cr, HeartPoints(kC, 11.6, 10.6, 10.4, 18), {kC, 11.2}, kPurple, 0.5, {7.8, 7.5});
      break;
    }
  }
}

// --- 4. Fruit -----------------------------------------------------------------

// A leaf from `base` to `tip`, `width` at its widest, with a midrib.
void Leaf(cairo_t* cr, Pt base, Pt tip, double width, Rgb colour) {
  const double dx = tip.x - base.x, dy = tip.y - base.y, len = std::hypot(dx, dy);
  const double nx = -dy / len * width, ny = dx / len * width;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, base.x, base.y);
  cairo_curve_to(cr, base.x + 0.3 * dx + nx, base.y + 0.3 * dy + ny, base.x + 0.75 * dx + 0.7 * nx,
                 base.y + 0.75 * dy + 0.7 * ny, tip.x, tip.y);
  cairo_curve_to(cr, base.x + 0.75 * dx - 0.7 * nx, base.y + 0.75 * dy - 0.7 * ny, base.x + 0.3 * dx - nx,
                 base.y + 0.3 * dy - ny, base.x, base.y);
  cairo_close_path(cr);
  Rim(cr, RimOf(colour), 0.8);
  Shade(cr, colour, {std::min(base.x, tip.x) - width, std::min(base.y, tip.y) - width,
                     std::max(base.x, tip.x) + width, std::max(base.y, tip.y) + width});
  cairo_move_to(cr, base.x + 0.15 * dx, base.y + 0.15 * dy);
  cairo_line_to(cr, base.x + 0.8 * dx, base.y + 0.8 * dy);
  StrokeLine(cr, Darker(colour, 0.35), 0.7, 0.6);
}

void Stalk(cairo_t* cr, Pt from, Pt control, Pt to, double width) {
  cairo_move_to(cr, from.x, from.y);
  cairo_curve_to(cr, control.x, control.y, control.x, control.y, to.x, to.y);
  cairo_path_t* path = cairo_copy_path(cr);
  StrokeLine(cr, Darker(kStem, 0.45), 1, width + 1.4);
  cairo_append_path(cr, path);
  StrokeLine(cr, kStem, 1, width);
  cairo_path_destroy(path);
}

void DrawFruit(cairo_t* cr, int kind) {
  switch (kind) {
    case 0: {  // apple
      Stalk(cr, {kC, 7.5}, {12.4, 3.8}, {13.9, 1.9}, 1.4);
      cairo_new_sub_path(cr);
      cairo_move_to(cr, kC, 7.0);
      cairo_curve_to(cr, 15.6, 4.0, 22.3, 4.6, 22.3, 12.4);
      cairo_curve_to(cr, 22.3, 19.0, 17.8, 23.2, 14.6, 22.6);
      cairo_curve_to(cr, 13.5, 22.4, 12.8, 21.9, kC, 21.9);
      cairo_curve_to(cr, 11.2, 21.9, 10.5, 22.4, 9.4, 22.6);
      cairo_curve_to(cr, 6.2, 23.2, 1.7, 19.0, 1.7, 12.4);
      cairo_curve_to(cr, 1.7, 4.6, 8.4, 4.0, kC, 7.0);
      cairo_close_path(cr);
      Rim(cr, RimOf(kRed));
      Shade(cr, kRed, {1.7, 4.5, 22.3, 22.8}, [](cairo_t* c) {
        // A few pale freckles towards the light.
        for (const auto& d : {Pt{7.0, 9.5}, Pt{9.5, 13.0}, Pt{5.5, 14.0}, Pt{16.5, 9.0}}) {
          Circle(c, d.x, d.y, 0.45);
          SetColour(c, Hex(0xFFE0A0), 0.5);
          cairo_fill(c);
        }
      });
      // The dimple round the stalk.
      Ellipse(cr, kC, 7.6, 2.4, 1.0);
      SetColour(cr, Darker(kRed, 0.45), 0.55);
      cairo_fill(cr);
      Stalk(cr, {kC, 7.5}, {12.4, 3.8}, {13.9, 1.9}, 1.4);
      Leaf(cr, {13.6, 4.4}, {20.4, 2.4}, 2.1, kLeaf);
      Shine(cr, 6.6, 10.6, 1.8, 3.4, 0.35, 0.85);
      Circle(cr, 9.0, 7.6, 0.8);
      SetColour(cr, {1, 1, 1}, 0.7);
      cairo_fill(cr);
      break;
    }
    case 1: {  // four blueberries in a square, the back ones first
      const Rgb berry = Mix(kBlue, Hex(0x3A3FB8), 0.25);
      const double r = 5.5, o = 5.2;
      const Pt centres[4] = {{kC - o, kC - o}, {kC + o, kC - o}, {kC - o, kC + o}, {kC + o, kC + o}};
      for (const Pt& p : centres) {
        Circle(cr, p.x, p.y, r);
        Rim(cr, RimOf(berry));
      }
      cairo_new_path(cr);
      for (const Pt& p : centres) {
        Circle(cr, p.x, p.y, r);
        if (&p != &centres[0]) {
          // A hairline of shadow where it lies on the berries behind.
          SetColour(cr, Darker(berry, 0.6), 0.9);
          cairo_set_line_width(cr, 1.0);
          cairo_stroke_preserve(cr);
        }
        Shade(cr, berry, {p.x - r, p.y - r, p.x + r, p.y + r}, [&](cairo_t* c) {
          // The waxy bloom of a blueberry.
          Circle(c, p.x - 1.2, p.y - 1.6, r * 0.75);
          SetColour(c, Hex(0xC8D8FF), 0.18);
          cairo_fill(c);
        });
        // The crown: a small star-shaped opening.
        StarPath(cr, p.x + 0.9, p.y + 0.7, 1.9, 0.8, 5, 0.3);
        SetColour(cr, Darker(berry, 0.65));
        cairo_fill(cr);
        Circle(cr, p.x + 0.9, p.y + 0.7, 0.6);
        SetColour(cr, Hex(0x1A1430));
        cairo_fill(cr);
        Shine(cr, p.x - 2.3, p.y - 2.4, 1.5, 1.0, -0.6, 0.9);
      }
      break;
    }
    case 2: {  // pear
      const Rgb pear = Mix(kGreen, Hex(0x9ACD32), 0.35);
      cairo_new_sub_path(cr);
      cairo_move_to(cr, kC, 3.6);
      cairo_curve_to(cr, 14.8, 3.6, 15.6, 6.0, 16.2, 8.8);
      cairo_curve_to(cr, 16.8, 11.4, 21.8, 12.8, 21.8, 17.2);
      cairo_curve_to(cr, 21.8, 21.2, 17.6, 22.5, kC, 22.5);
      cairo_curve_to(cr, 6.4, 22.5, 2.2, 21.2, 2.2, 17.2);
      cairo_curve_to(cr, 2.2, 12.8, 7.2, 11.4, 7.8, 8.8);
      cairo_curve_to(cr, 8.4, 6.0, 9.2, 3.6, kC, 3.6);
      cairo_close_path(cr);
      Rim(cr, RimOf(pear));
      Shade(cr, pear, {2.2, 3.6, 21.8, 22.5});
      Stalk(cr, {kC, 4.2}, {kC, 2.8}, {10.7, 2.3}, 1.3);
      Leaf(cr, {kC + 0.4, 3.8}, {19.4, 3.0}, 1.9, kLeaf);
      Shine(cr, 6.4, 16.0, 1.7, 3.2, 0.25, 0.85);
      Shine(cr, 10.0, 7.6, 0.9, 1.8, 0.2, 0.7);
      break;
    }
    case 3: {  // a slice of star fruit
      const Rgb rind = Mix(kYellow, Hex(0xE0A800), 0.3);
      const auto pts = StarPoints(kC, 12.9, 11.8, 6.9, 5);
      RoundedPolygon(cr, pts, {2.6, 2.2});
      Rim(cr, RimOf(rind));
      Shade(cr, rind, {1, 1.8, 23, 22});
      // Flesh, paler, inside the rind, and the core star with its seeds.
      std::vector<Pt> flesh;
      for (auto p : pts) flesh.push_back({kC + (p.x - kC) * 0.8, 12.9 + (p.y - 12.9) * 0.8});
      RoundedPolygon(cr, flesh, {2.0, 1.8});
      Shade(cr, Hex(0xFFE97A), {3, 4, 21, 21});
      // The core: a small star of pale fibre, a seed in each arm.
      for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 5;
        cairo_move_to(cr, kC, 12.9);
        cairo_line_to(cr, kC + 7.2 * std::cos(a), 12.9 + 7.2 * std::sin(a));
      }
      StrokeLine(cr, Hex(0xE0A818), 0.75, 0.9);
      for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 5;
        Ellipse(cr, kC + 4.0 * std::cos(a), 12.9 + 4.0 * std::sin(a), 1.3, 0.7, a);
        SetColour(cr, Hex(0x8A6418));
        cairo_fill(cr);
      }
      Shine(cr, 7.6, 9.0, 2.2, 1.2, -0.5, 0.85);
      break;
    }
    case 4: {  // grapes: three, two, one, on a stalk
      const Rgb grape = kPurple;
      const double r = 3.9;
      const Pt g[6] = {{5.3, 7.7}, {kC, 7.3}, {18.7, 7.7}, {8.6, 13.4}, {15.4, 13.4}, {kC, 18.9}};
      for (const Pt& p : g) {
        Circle(cr, p.x, p.y, r);
        Rim(cr, RimOf(grape));
      }
      cairo_new_path(cr);
      Stalk(cr, {kC, 4.5}, {kC, 2.6}, {13.8, 1.7}, 1.3);
      for (const Pt& p : g) {
        Circle(cr, p.x, p.y, r);
        SetColour(cr, Darker(grape, 0.6), 0.9);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke_preserve(cr);
        Shade(cr, grape, {p.x - r, p.y - r, p.x + r, p.y + r});
        Shine(cr, p.x - 1.3, p.y - 1.4, 1.4, 0.9, -0.6, 0.9);
      }
      Leaf(cr, {11.0, 3.4}, {4.2, 2.2}, 1.8, kLeaf);
      break;
    }
  }
}

// --- 5. Flowers -----------------------------------------------------------------

// A pointed petal from the flower's middle outwards along `angle`, from
// `from` to `length` off the middle and `width` wide at its widest.
void Petal(cairo_t* cr, Pt c, double angle, double from, double length, double width) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, angle);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, from, 0);
  cairo_curve_to(cr, from + length * 0.3, width, length * 0.85, width * 0.8, length, 0);
  cairo_curve_to(cr, length * 0.85, -width * 0.8, from + length * 0.3, -width, from, 0);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void DrawFlower(cairo_t* cr, int kind) {
  switch (kind) {
    case 0: {  // a rose seen from above
      const Rgb rose = Mix(kRed, Hex(0xC0102A), 0.2);
      for (int i = 0; i < 8; ++i) {
        const double a = i * 2 * kPi / 8 + 0.2;
        Circle(cr, kC + 6.8 * std::cos(a), kC + 6.8 * std::sin(a), 4.1);
      }
      Circle(cr, kC, kC, 8.0);
      Rim(cr, RimOf(rose));
      Shade(cr, rose, {1, 1, 23, 23}, [&](cairo_t* c) {
        // The outer petals, each lit along its rim and shadowed inside.
        for (int i = 0; i < 8; ++i) {
          const double a = i * 2 * kPi / 8 + 0.2;
          cairo_new_sub_path(c);
          cairo_arc(c, kC + 6.8 * std::cos(a), kC + 6.8 * std::sin(a), 4.1, a - 1.2, a + 1.2);
          StrokeLine(c, Lighter(rose, 0.35), 0.45, 0.8);
        }
      });
      // The inner whorl, outside in: each petal pale along its rim and dark
      // where it folds towards the heart.
      const double rings[3][3] = {{4.6, 3.6, 6}, {2.5, 2.6, 4}, {0.9, 1.7, 3}};
      for (int ring = 0; ring < 3; ++ring) {
        const int n = static_cast<int>(rings[ring][2]);
        for (int i = 0; i < n; ++i) {
          const double a = i * 2 * kPi / n + ring * 0.8 + 0.3;
          const double px = kC + rings[ring][0] * std::cos(a), py = kC + rings[ring][0] * std::sin(a);
          const double pr = rings[ring][1];
          Circle(cr, px, py, pr);
          cairo_pattern_t* g = cairo_pattern_create_radial(kC, kC, 0, kC, kC, rings[ring][0] + pr);
          AddStop(g, 0, Darker(rose, 0.55));
          AddStop(g, 0.6, Darker(rose, 0.05));
          AddStop(g, 1, Lighter(rose, 0.4));
          cairo_set_source(cr, g);
          cairo_fill_preserve(cr);
          cairo_pattern_destroy(g);
          StrokeLine(cr, Darker(rose, 0.55), 0.6, 0.55);
        }
      }
      Circle(cr, kC, kC, 1.0);
      SetColour(cr, Darker(rose, 0.65));
      cairo_fill(cr);
      Shine(cr, 7.0, 6.8, 2.0, 1.1, -0.7, 0.6);
      break;
    }
    case 1: {  // four broad petals, their tips in the corners
      const Rgb blue = Mix(kBlue, Hex(0x4A90F0), 0.2);
      const double s = 0.6, e = 10.3, rr = 4.4;
      const Pt corner[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
      for (const Pt& q : corner) {
        const double x = q.x < 0 ? kC - e : kC + s, y = q.y < 0 ? kC - e : kC + s;
        RoundRectPath(cr, x, y, e - s, e - s, rr);
      }
      Rim(cr, RimOf(blue));
      cairo_new_path(cr);
      for (const Pt& q : corner) {
        const double x = q.x < 0 ? kC - e : kC + s, y = q.y < 0 ? kC - e : kC + s;
        RoundRectPath(cr, x, y, e - s, e - s, rr);
        Shade(cr, blue, {x, y, x + e - s, y + e - s}, [&](cairo_t* c) {
          // Pale towards the eye, veins from the eye outwards.
          cairo_pattern_t* p = cairo_pattern_create_radial(kC, kC, 1, kC, kC, 9);
          AddStop(p, 0, {1, 1, 1}, 0.55);
          AddStop(p, 1, {1, 1, 1}, 0.0);
          cairo_set_source(c, p);
          cairo_paint(c);
          cairo_pattern_destroy(p);
          for (double t : {-0.35, 0.0, 0.35}) {
            const double a = std::atan2(q.y, q.x) + t;
            cairo_move_to(c, kC + 2.5 * std::cos(a), kC + 2.5 * std::sin(a));
            cairo_line_to(c, kC + 8.0 * std::cos(a), kC + 8.0 * std::sin(a));
          }
          StrokeLine(c, Darker(blue, 0.3), 0.45, 0.6);
        });
        Shine(cr, x + (e - s) * 0.38, y + (e - s) * 0.35, 1.6, 1.0, -0.7, 0.75);
      }
      // The eye.
      Circle(cr, kC, kC, 2.4);
      Rim(cr, Hex(0x8A6A10), 0.5);
      Shade(cr, Hex(0xFFE040), {kC - 2.4, kC - 2.4, kC + 2.4, kC + 2.4});
      break;
    }
    case 2: {  // a tulip: a round cup, three pointed petals, a short stem
      const Rgb tulip = Mix(kGreen, Hex(0x8CD43A), 0.25);
      cairo_move_to(cr, kC, 18.0);
      cairo_line_to(cr, kC, 22.0);
      StrokeLine(cr, Darker(kLeaf, 0.55), 1, 3.4);
      Leaf(cr, {kC + 0.5, 21.8}, {19.6, 17.2}, 2.0, Darker(kLeaf, 0.1));
      cairo_move_to(cr, kC, 18.0);
      cairo_line_to(cr, kC, 22.0);
      StrokeLine(cr, kLeaf, 1, 1.8);
      // The cup with the two side petals' tips.
      auto cup = [&]() {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 3.6, 3.4);
        cairo_curve_to(cr, 2.6, 9.5, 3.4, 19.6, kC, 19.6);
        cairo_curve_to(cr, 20.6, 19.6, 21.4, 9.5, 20.4, 3.4);
        cairo_curve_to(cr, 17.5, 5.0, 15.5, 6.8, 14.8, 9.0);
        cairo_line_to(cr, 9.2, 9.0);
        cairo_curve_to(cr, 8.5, 6.8, 6.5, 5.0, 3.6, 3.4);
        cairo_close_path(cr);
      };
      // The front petal, taller, pointed.
      auto front = [&]() {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, kC, 1.3);
        cairo_curve_to(cr, 15.2, 4.2, 17.6, 8.0, 17.6, 12.4);
        cairo_curve_to(cr, 17.6, 16.6, 15.2, 19.5, kC, 19.5);
        cairo_curve_to(cr, 8.8, 19.5, 6.4, 16.6, 6.4, 12.4);
        cairo_curve_to(cr, 6.4, 8.0, 8.8, 4.2, kC, 1.3);
        cairo_close_path(cr);
      };
      cup();
      front();
      Rim(cr, RimOf(tulip));
      cairo_new_path(cr);
      cup();
      Shade(cr, Darker(tulip, 0.18), {2.8, 3.4, 21.2, 19.6});
      front();
      cairo_path_t* f = cairo_copy_path(cr);
      Shade(cr, Lighter(tulip, 0.05), {6.4, 1.3, 17.6, 19.5});
      cairo_append_path(cr, f);
      StrokeLine(cr, Darker(tulip, 0.5), 0.7, 0.7);
      cairo_path_destroy(f);
      Shine(cr, 9.6, 10.0, 1.4, 3.4, 0.12, 0.85);
      break;
    }
    case 3: {  // sunflower
      const Rgb petal = kYellow;
      const Pt c{kC, kC};
      for (int i = 0; i < 10; ++i) Petal(cr, c, -kPi / 2 + i * 2 * kPi / 10, 3.0, 10.6, 2.7);
      Rim(cr, RimOf(petal));
      cairo_new_path(cr);
      for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 10;
        Petal(cr, c, a, 3.0, 10.6, 2.7);
        // Each petal lit by how much it faces the upper left.
        const double light = -(std::cos(a) * 0.55 + std::sin(a) * 0.83);
        const Rgb shade = light > 0 ? Lighter(petal, 0.35 * light) : Darker(petal, -0.22 * light);
        cairo_pattern_t* p = cairo_pattern_create_radial(kC, kC, 3, kC, kC, 11);
        AddStop(p, 0, Darker(shade, 0.25));
        AddStop(p, 0.45, shade);
        AddStop(p, 1, Lighter(shade, 0.2));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColour(cr, Darker(petal, 0.45), 0.6);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
      }
      // The seed disc.
      Circle(cr, kC, kC, 5.0);
      Rim(cr, Hex(0x2A1606), 0.6);
      Shade(cr, Hex(0x7A4614), {7, 7, 17, 17}, [](cairo_t* cc) {
        for (int i = 0; i < 14; ++i) {
          const double a = i * 2.39996, r = 0.95 * std::sqrt(i + 0.5);
          Circle(cc, kC + r * std::cos(a), kC + r * std::sin(a), 0.45);
        }
        SetColour(cc, Hex(0x2A1606), 0.8);
        cairo_fill(cc);
      });
      Shine(cr, 10.4, 10.2, 1.5, 0.9, -0.6, 0.7);
      break;
    }
    case 4: {  // pansy: two dark petals above, a pale face below, a pointed chin
      const Rgb dark = Darker(kPurple, 0.15), face = Mix(kPurple, Hex(0xD8A8FF), 0.35);
      auto upper = [&](double cx) { Ellipse(cr, cx, 7.8, 5.9, 6.3, cx < kC ? -0.3 : 0.3); };
      auto lower = [&]() {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 1.8, 11.0);
        cairo_curve_to(cr, 5.0, 9.0, 19.0, 9.0, 22.2, 11.0);
        cairo_curve_to(cr, 23.0, 15.5, 17.0, 19.0, kC, 22.6);
        cairo_curve_to(cr, 7.0, 19.0, 1.0, 15.5, 1.8, 11.0);
        cairo_close_path(cr);
      };
      upper(7.6);
      upper(16.4);
      lower();
      Rim(cr, RimOf(kPurple));
      cairo_new_path(cr);
      upper(7.6);
      Shade(cr, dark, {1.7, 1.5, 13.5, 14.1});
      upper(16.4);
      Shade(cr, dark, {10.5, 1.5, 22.3, 14.1});
      lower();
      cairo_path_t* facePath = cairo_copy_path(cr);
      Shade(cr, face, {1.8, 9.5, 22.2, 22.6}, [&](cairo_t* c) {
        // The dark blotch and the whiskers of a pansy's face.
        Ellipse(c, kC, 13.0, 5.5, 4.0);
        SetColour(c, Darker(kPurple, 0.45), 0.75);
        cairo_fill(c);
        for (double ang : {2.4, 1.9, 1.25, 0.7}) {  // fanned downwards
          cairo_move_to(c, kC, 12.0);
          cairo_line_to(c, kC + 8.5 * std::cos(ang), 12.0 + 8.5 * std::sin(ang));
        }
        StrokeLine(c, Darker(kPurple, 0.5), 0.55, 0.6);
      });
      // The top edge of the face, over the upper petals.
      cairo_append_path(cr, facePath);
      StrokeLine(cr, Darker(kPurple, 0.55), 0.7, 0.7);
      cairo_path_destroy(facePath);
      // The eye.
      Circle(cr, kC, 11.8, 1.7);
      SetColour(cr, Hex(0xFFE040));
      cairo_fill(cr);
      Circle(cr, kC, 11.6, 0.7);
      SetColour(cr, {1, 1, 1});
      cairo_fill(cr);
      Shine(cr, 6.2, 5.8, 1.8, 1.1, -0.7, 0.7);
      Shine(cr, 15.0, 5.8, 1.4, 0.9, -0.7, 0.5);
      break;
    }
  }
}

// --- 6. Sweets ------------------------------------------------------------------

void DrawSweet(cairo_t* cr, int kind) {
  switch (kind) {
    case 0: {  // peppermint: a red pinwheel on white
      const double r = 10.5;
      Circle(cr, kC, kC, r);
      Rim(cr, RimOf(kRed));
      Shade(cr, Hex(0xFFF4F0), {kC - r, kC - r, kC + r, kC + r}, [&](cairo_t* c) {
        for (int i = 0; i < 7; ++i) {
          const double a = i * 2 * kPi / 7;
          // A curved wedge: out along one spiral arm, round the rim, back along the next.
          cairo_new_sub_path(c);
          cairo_move_to(c, kC, kC);
          cairo_curve_to(c, kC + 5 * std::cos(a + 0.9), kC + 5 * std::sin(a + 0.9), kC + 9 * std::cos(a + 0.3),
                         kC + 9 * std::sin(a + 0.3), kC + 12 * std::cos(a), kC + 12 * std::sin(a));
          // The red takes 60 % of the turn, the white the rest.
          const double b = a + 0.6 * 2 * kPi / 7;
          cairo_arc(c, kC, kC, 12, a, b);
          cairo_curve_to(c, kC + 9 * std::cos(b + 0.3), kC + 9 * std::sin(b + 0.3), kC + 5 * std::cos(b + 0.9),
                         kC + 5 * std::sin(b + 0.9), kC, kC);
          cairo_close_path(c);
        }
        SetColour(c, kRed);
        cairo_fill(c);
        // The candy's own roundness over the stripes.
        cairo_pattern_t* p = cairo_pattern_create_radial(8.5, 8.0, 1, kC, kC, 12);
        AddStop(p, 0, {1, 1, 1}, 0.35);
        AddStop(p, 0.5, {1, 1, 1}, 0.0);
        AddStop(p, 0.8, {0, 0, 0}, 0.0);
        AddStop(p, 1, {0.3, 0, 0}, 0.4);
        cairo_set_source(c, p);
        cairo_paint(c);
        cairo_pattern_destroy(p);
      });
      Circle(cr, kC, kC, 1.6);
      SetColour(cr, Hex(0xFFF4F0));
      cairo_fill(cr);
      Shine(cr, 7.5, 7.0, 3.0, 1.6, -0.75, 0.9);
      break;
    }
    case 1: {  // petit four: a glazed square with a drizzle of icing
      const Rgb glaze = kBlue;
      RoundRectPath(cr, 1.8, 1.8, 20.4, 20.4, 4.0);
      Rim(cr, RimOf(glaze));
      Shade(cr, Darker(glaze, 0.1), {1.8, 1.8, 22.2, 22.2});
      // The top, raised a little: a lighter cushion inside the bevel.
      RoundRectPath(cr, 4.2, 3.8, 15.8, 15.4, 3.0);
      cairo_path_t* top = cairo_copy_path(cr);
      Shade(cr, Lighter(glaze, 0.15), {4.2, 3.8, 20, 19.2});
      cairo_append_path(cr, top);
      StrokeLine(cr, Darker(glaze, 0.45), 0.6, 0.7);
      cairo_path_destroy(top);
      // A piped rosette of white icing round a sugar pearl.
      for (int i = 0; i < 7; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 7;
        Circle(cr, kC + 0.1 + 3.4 * std::cos(a), 11.6 + 3.4 * std::sin(a), 1.9);
      }
      Rim(cr, Darker(glaze, 0.5), 0.5);
      cairo_new_path(cr);
      for (int i = 0; i < 7; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 7;
        const double x = kC + 0.1 + 3.4 * std::cos(a), y = 11.6 + 3.4 * std::sin(a);
        Circle(cr, x, y, 1.9);
        Shade(cr, Hex(0xF4F6FF), {x - 1.9, y - 1.9, x + 1.9, y + 1.9});
      }
      Circle(cr, kC + 0.1, 11.6, 2.0);
      Rim(cr, Hex(0x803050), 0.5);
      Shade(cr, Hex(0xFF8AB8), {10.1, 9.6, 14.1, 13.6});
      Circle(cr, 11.4, 10.9, 0.6);
      SetColour(cr, {1, 1, 1}, 0.9);
      cairo_fill(cr);
      Shine(cr, 7.2, 6.4, 2.4, 1.2, -0.75, 0.85);
      break;
    }
    case 2: {  // a meringue kiss, its tip curled
      const Rgb mint = Mix(kGreen, Hex(0x7FE0A0), 0.3);
      cairo_new_sub_path(cr);
      cairo_move_to(cr, 12.8, 1.3);
      cairo_curve_to(cr, 13.4, 5.2, 16.6, 8.0, 19.4, 11.4);
      cairo_curve_to(cr, 22.4, 15.0, 22.9, 19.0, 20.6, 21.0);
      cairo_curve_to(cr, 18.0, 22.9, 6.0, 22.9, 3.4, 21.0);
      cairo_curve_to(cr, 1.1, 19.0, 1.6, 15.0, 4.6, 11.4);
      cairo_curve_to(cr, 7.4, 8.0, 9.8, 5.8, 12.8, 1.3);
      cairo_close_path(cr);
      Rim(cr, RimOf(mint));
      Shade(cr, mint, {1.6, 1.3, 22.9, 22.9}, [&](cairo_t* c) {
        // The piped tiers, each bulging over the one below.
        const double tiers[][3] = {{17.0, 10.5, 2.2}, {11.6, 7.4, 1.8}, {6.6, 4.2, 1.3}};
        for (const auto& t : tiers) {
          const double y = t[0], half = t[1], sag = t[2];
          cairo_move_to(c, kC - half - 1, y - sag * 0.6);
          cairo_curve_to(c, kC - half * 0.5, y + sag, kC + half * 0.5, y + sag, kC + half + 1, y - sag * 0.6);
          cairo_path_t* p = cairo_copy_path(c);
          StrokeLine(c, Darker(mint, 0.45), 0.6, 1.3);
          cairo_save(c);
          cairo_translate(c, 0, 1.0);
          cairo_append_path(c, p);
          StrokeLine(c, Lighter(mint, 0.55), 0.6, 0.8);
          cairo_restore(c);
          cairo_path_destroy(p);
        }
      });
      Shine(cr, 7.4, 15.0, 1.6, 3.2, 0.5, 0.8);
      break;
    }
    case 3: {  // star candy
      const Rgb lemon = kYellow;
      const auto pts = StarPoints(kC, 12.9, 12.0, 6.0, 5);
      RoundedPolygon(cr, pts, {2.8, 1.6});
      Rim(cr, RimOf(lemon));
      Shade(cr, Mix(lemon, Hex(0xF0A000), 0.2), {1, 1.5, 23, 22.5});
      std::vector<Pt> inner;
      for (auto p : pts) inner.push_back({kC + (p.x - kC) * 0.62, 12.9 + (p.y - 12.9) * 0.62});
      RoundedPolygon(cr, inner, {1.8, 1.0});
      Shade(cr, Lighter(lemon, 0.3), {5, 5.5, 19, 19});
      for (const auto& d : {Pt{13.5, 15.0}, Pt{9.5, 14.8}, Pt{15.6, 11.2}, Pt{17.6, 18.6}, Pt{5.8, 10.6}}) {
        Circle(cr, d.x, d.y, 0.5);
        SetColour(cr, {1, 1, 1}, 0.85);
        cairo_fill(cr);
      }
      Shine(cr, 9.0, 10.0, 2.2, 1.2, -0.6, 0.9);
      break;
    }
    case 4: {  // heart candy
      const Rgb grape = kPurple;
      SmoothHeart(cr, kC, 2.4, 10.6, 22.4);
      Rim(cr, RimOf(grape));
      Shade(cr, grape, {1.4, 2.4, 22.6, 22.4});
      SmoothHeart(cr, kC, 5.6, 7.0, 18.4);
      cairo_path_t* inner = cairo_copy_path(cr);
      Shade(cr, Lighter(grape, 0.22), {5, 5.6, 19, 18.4});
      cairo_append_path(cr, inner);
      StrokeLine(cr, Darker(grape, 0.35), 0.5, 0.7);
      cairo_path_destroy(inner);
      Shine(cr, 6.8, 6.8, 2.4, 1.4, -0.7, 0.9);
      Circle(cr, 16.6, 6.2, 0.9);
      SetColour(cr, {1, 1, 1}, 0.75);
      cairo_fill(cr);
      break;
    }
  }
}

}  // namespace

void DrawObjects(Art& art) {
  using DrawFn = void (*)(cairo_t*, int);
  const DrawFn themes[4] = {DrawGem, DrawFruit, DrawFlower, DrawSweet};
  for (int t = 0; t < 4; ++t)
    for (int k = 0; k < 5; ++k)
      art.Object[t][k] = RenderSprite(kObjectSize, kObjectSize, [&](cairo_t* cr) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The shapes are drawn to the box's edge; shrunk a little, their rims
        // and antialiasing stay inside it.
        cairo_translate(cr, kC, kC);
        cairo_scale(cr, kFit, kFit);
        cairo_translate(cr, -kC, -kC);
        themes[t](cr, k);
      });
}

}  // namespace gen

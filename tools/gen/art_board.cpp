// The board's own pictures: the three cell floors (light, one dark layer, two
// dark layers) with their common hexagon mask, the selection and hover
// highlights with their common mask, and the nets of one and two layers with
// their common mask.
//
// Pictures that share a mask are drawn so that their coverage is identical:
// the shape is filled first and every detail is painted with
// CAIRO_OPERATOR_ATOP, which changes the colour but never the opacity.
//
// Sections:
//   1. Hexagon geometry (the exact outline and inset copies of it)
//   2. Stone texture
//   3. Cell floors
//   4. Highlights
//   5. Nets
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/gen/Gen.h"

namespace gen {
namespace {

constexpr double kW = kCellW, kH = kCellH;
constexpr double kPi = std::numbers::pi;

// --- 1. Hexagon geometry ------------------------------------------------------

struct BoardPt {
  double X, Y;
};

// The cell's outline exactly as the board lays cells out: neighbours share
// these edges, so the floors tile without gaps or overlaps.
constexpr std::array<BoardPt, 6> kHex = {{{0, 18}, {11, 0}, {31, 0}, {42, 18}, {31, 36}, {11, 36}}};

// The outline moved inwards by d pixels on every edge (not a scaled copy, which
// would leave the bevels thicker on the pointed sides than on the flat ones).
std::array<BoardPt, 6> InsetHex(double d) {
  // Each edge as a point and a direction, shifted along its inward normal.
  std::array<BoardPt, 6> p0{}, dir{};
  for (int i = 0; i < 6; ++i) {
    const BoardPt a = kHex[i], b = kHex[(i + 1) % 6];
    const double dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
    // The outline runs clockwise on screen (y down), so the inside is to the right.
    const double nx = -dy / len, ny = dx / len;
    p0[i] = {a.X + nx * d, a.Y + ny * d};
    dir[i] = {dx, dy};
  }
  std::array<BoardPt, 6> out{};
  for (int i = 0; i < 6; ++i) {
    // Corner i lies between edge i-1 and edge i.
    const int j = (i + 5) % 6;
    const double det = dir[j].X * dir[i].Y - dir[j].Y * dir[i].X;
    const double t = ((p0[i].X - p0[j].X) * dir[i].Y - (p0[i].Y - p0[j].Y) * dir[i].X) / det;
    out[i] = {p0[j].X + t * dir[j].X, p0[j].Y + t * dir[j].Y};
  }
  return out;
}

void PolyPath(cairo_t* cr, const std::array<BoardPt, 6>& p) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, p[0].X, p[0].Y);
  for (int i = 1; i < 6; ++i) cairo_line_to(cr, p[i].X, p[i].Y);
  cairo_close_path(cr);
}

void InsetPath(cairo_t* cr, double d) { PolyPath(cr, InsetHex(d)); }

// Strokes the inset outline with light on the edges that face the upper left
// and shade on those that face the lower right: raised when light is the
// brighter colour, sunken the other way round.
void Bevel(cairo_t* cr, double inset, double width, Rgb light, double lightA, Rgb shade, double shadeA) {
  const auto p = InsetHex(inset);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (int i = 0; i < 6; ++i) {
    const BoardPt a = p[i], b = p[(i + 1) % 6];
    // The outward normal tells how much the edge faces the light from the upper left.
    const double dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
    const double facing = (dy / len * -0.6 + -dx / len * -0.8);  // outward normal . light direction
    const double t = std::clamp(0.5 + 0.5 * facing, 0.0, 1.0);
    const Rgb c = Mix(shade, light, t);
    const double alpha = shadeA + (lightA - shadeA) * t;
    // Extend every segment a little so the corners close without notches.
    const double ex = dx / len * width * 0.5, ey = dy / len * width * 0.5;
    cairo_move_to(cr, a.X - ex, a.Y - ey);
    cairo_line_to(cr, b.X + ex, b.Y + ey);
    SetColour(cr, c, alpha);
    cairo_stroke(cr);
  }
}

// --- 2. Stone texture ---------------------------------------------------------

// Smooth value noise on a lattice, two octaves, in [-1, 1].
class Noise {
 public:
  explicit Noise(uint64_t seed) {
    Rng rng(seed);
    for (double& v : grid_) v = rng.Range(-1, 1);
  }
  double At(double x, double y) const { return 0.65 * Octave(x / 6.0, y / 6.0) + 0.35 * Octave(x / 2.5 + 7, y / 2.5 + 3); }

 private:
  static constexpr int kN = 32;
  double Cell(int x, int y) const { return grid_[((y % kN + kN) % kN) * kN + ((x % kN + kN) % kN)]; }
  double Octave(double x, double y) const {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = Cell(ix, iy) + (Cell(ix + 1, iy) - Cell(ix, iy)) * sx;
    const double bottom = Cell(ix, iy + 1) + (Cell(ix + 1, iy + 1) - Cell(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
  }
  std::array<double, kN * kN> grid_{};
};

// Paints a grain of light and dark specks over the whole cell (ATOP keeps it
// inside the floor): strength is the largest change of brightness.
void PaintGrain(cairo_t* cr, uint64_t seed, double strength, double fine) {
  cairo_surface_t* tex = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCellW, kCellH);
  const Noise noise(seed);
  Rng speck(seed * 31 + 7);
  unsigned char* data = cairo_image_surface_get_data(tex);
  const int stride = cairo_image_surface_get_stride(tex);
  for (int y = 0; y < kCellH; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < kCellW; ++x) {
      double v = noise.At(x, y) + fine * speck.Range(-1, 1);
      v = std::clamp(v, -1.0, 1.0) * strength;
      // White where lighter, black where darker; premultiplied.
      const unsigned a = static_cast<unsigned>(std::lround(std::abs(v) * 255));
      const unsigned c = v > 0 ? a : 0;
      row[x] = (a << 24) | (c << 16) | (c << 8) | c;
    }
  }
  cairo_surface_mark_dirty(tex);
  cairo_set_source_surface(cr, tex, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(tex);
}

// A hairline crack: a jagged line, dark with a light lip below it.
void Crack(cairo_t* cr, const std::vector<BoardPt>& pts, double alpha) {
  auto path = [&](double dy) {
    cairo_move_to(cr, pts[0].X, pts[0].Y + dy);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].X, pts[i].Y + dy);
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  path(0.8);
  SetColour(cr, {1, 1, 1}, alpha * 0.22);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  path(0);
  SetColour(cr, {0, 0, 0}, alpha);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
}

// A domed brass stud.
void Rivet(cairo_t* cr, double x, double y) {
  cairo_arc(cr, x + 0.4, y + 0.5, 1.9, 0, 2 * kPi);
  SetColour(cr, {0, 0, 0}, 0.55);
  cairo_fill(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(x - 0.5, y - 0.6, 0.1, x, y, 1.7);
  AddStop(g, 0.0, Hex(0xFFF4C8));
  AddStop(g, 0.45, Hex(0xC89A48));
  AddStop(g, 1.0, Hex(0x5A3E18));
  cairo_arc(cr, x, y, 1.6, 0, 2 * kPi);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// --- 3. Cell floors -----------------------------------------------------------

// The grout: the outermost pixel of every floor, a warm dark line that
// neighbouring cells share, so the honeycomb reads as tiles laid in a frame.
void Grout(cairo_t* cr, double alpha) {
  PolyPath(cr, kHex);
  SetColour(cr, Hex(0x2A1806), alpha);
  cairo_set_line_width(cr, 1.7);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr);
}

// The light floor: a wax-cream socket, sunken (shade on the upper edges, a
// glint on the lower ones) with a soft warm glow in the middle.
void LightFloor(cairo_t* cr) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kH);
  AddStop(g, 0.0, Hex(0xF3DA9C));
  AddStop(g, 1.0, Hex(0xFCEFC8));
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_pattern_t* r = cairo_pattern_create_radial(kW / 2, kH * 0.52, 1, kW / 2, kH / 2, kW * 0.5);
  AddStop(r, 0.0, Hex(0xFFFDF2), 0.95);
  AddStop(r, 0.55, Hex(0xFFF8E2), 0.55);
  AddStop(r, 1.0, Hex(0xFFF8E2), 0.0);
  cairo_set_source(cr, r);
  cairo_paint(cr);
  cairo_pattern_destroy(r);
  PaintGrain(cr, 11, 0.035, 0.3);
  // Sunken: the rim casts its shade on the upper inner edges.
  Bevel(cr, 2.2, 3.0, Hex(0xFFFFFF), 0.85, Hex(0xB07A28), 0.55);
  Bevel(cr, 4.2, 1.4, Hex(0xFFFFFF), 0.0, Hex(0xC89040), 0.18);
  // A raised lip of honey wax just inside the grout.
  Bevel(cr, 0.9, 1.2, Hex(0xFFF6D8), 0.9, Hex(0xD2A04A), 0.9);
  Grout(cr, 0.8);
}

// A stone slab lying on the floor: textured, raised (light from the upper
// left), with a darker face for the second layer.
struct Stone {
  Rgb Top, Bottom, Light, Shade;
  uint64_t Seed;
};

void StoneFace(cairo_t* cr, const Stone& s, double grain) {
  cairo_pattern_t* g = cairo_pattern_create_linear(kW * 0.25, 0, kW * 0.75, kH);
  AddStop(g, 0.0, s.Top);
  AddStop(g, 1.0, s.Bottom);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  PaintGrain(cr, s.Seed, grain, 0.35);
}

void OneLayerFloor(cairo_t* cr) {
  const Stone s{Hex(0x9A8674), Hex(0x6C5A4A), Hex(0xD8C8B4), Hex(0x2E2218), 23};
  StoneFace(cr, s, 0.16);
  // A couple of worn chips and a vein give the slab its character.
  Crack(cr, {{13, 29}, {16, 26.5}, {15.5, 24}, {19, 21.5}}, 0.35);
  Crack(cr, {{30, 7}, {28, 9.5}, {29, 12}}, 0.3);
  Bevel(cr, 1.9, 2.6, s.Light, 0.85, s.Shade, 0.85);
  // A soft rounding just inside the bevel.
  Bevel(cr, 3.9, 1.6, s.Light, 0.22, s.Shade, 0.25);
  Grout(cr, 0.95);
}

void TwoLayerFloor(cairo_t* cr) {
  const Stone s{Hex(0x5C4C42), Hex(0x2E241E), Hex(0xA08C78), Hex(0x0E0806), 41};
  StoneFace(cr, s, 0.2);
  // Outer slab: a raised frame.
  Bevel(cr, 1.9, 2.6, s.Light, 0.9, s.Shade, 0.9);
  // The groove between the frame and the inner slab: sunken, then raised again.
  Bevel(cr, 5.4, 1.3, s.Shade, 0.75, s.Light, 0.45);
  Bevel(cr, 6.7, 1.3, s.Light, 0.55, s.Shade, 0.7);
  // The inner slab is a touch lighter: the second layer lies on the first.
  InsetPath(cr, 7.3);
  SetColour(cr, Hex(0x7A6656), 0.18);
  cairo_fill(cr);
  Crack(cr, {{12, 12}, {15, 15}, {14.5, 18}, {18, 21}, {17, 24}}, 0.45);
  Crack(cr, {{28, 25}, {25.5, 22}, {27, 19.5}}, 0.4);
  // Studs in the six corners of the frame.
  for (const BoardPt& p : InsetHex(3.9)) {
    // Pull the studs of the pointed corners inwards, where the frame is wide enough.
    const double x = p.X + (p.X < 10 ? 1.6 : p.X > 32 ? -1.6 : 0);
    Rivet(cr, x, p.Y);
  }
  Grout(cr, 1.0);
}

// layers: 0 light floor, 1 one dark layer, 2 two dark layers.
Sprite MakeCell(int layers) {
  return RenderSprite(kCellW, kCellH, [layers](cairo_t* cr) {
    PolyPath(cr, kHex);
    SetColour(cr, {0, 0, 0});
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    if (layers == 0)
      LightFloor(cr);
    else if (layers == 1)
      OneLayerFloor(cr);
    else
      TwoLayerFloor(cr);
  });
}

// --- 4. Highlights --------------------------------------------------------------

// A glowing rim inside the cell that leaves the middle, where the object
// lies, nearly clear. Both highlights share the coverage; the colours tell
// them apart: edge the outermost line, core the bright band, glow what fades
// inwards.
Sprite MakeHighlight(Rgb edge, Rgb core, Rgb glow) {
  return RenderSprite(kCellW, kCellH, [&](cairo_t* cr) {
    // Coverage: opaque rim, then rings fading inwards.
    constexpr int kRings = 9;
    for (int i = kRings; i >= 1; --i) {
      const double d = 2.6 + i * 0.95;
      const double a = 0.62 * std::pow(1.0 - static_cast<double>(i) / (kRings + 1), 1.6);
      PolyPath(cr, kHex);
      InsetPath(cr, d);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      SetColour(cr, {0, 0, 0}, a);
      cairo_fill(cr);
    }
    PolyPath(cr, kHex);
    InsetPath(cr, 3.2);
    SetColour(cr, {0, 0, 0});
    cairo_fill(cr);
    // A faint veil over the middle lifts the object off its floor.
    InsetPath(cr, 2.6 + kRings * 0.95);
    SetColour(cr, {0, 0, 0}, 0.1);
    cairo_fill(cr);

    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_pattern_t* r = cairo_pattern_create_radial(kW / 2, kH / 2, 3, kW / 2, kH / 2, kW / 2);
    AddStop(r, 0.0, Lighter(glow, 0.5));
    AddStop(r, 1.0, glow);
    cairo_set_source(cr, r);
    cairo_paint(cr);
    cairo_pattern_destroy(r);
    // The bright band, then the edge line over the grout.
    InsetPath(cr, 2.2);
    SetColour(cr, core);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    PolyPath(cr, kHex);
    SetColour(cr, edge);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
  });
}

// --- 5. Nets ----------------------------------------------------------------------

// A net over the cell, drawn over the object: cords in the two diagonal
// directions tied into a cord along the border, with a knot where cords
// cross. The meshes are wide and the cords thin, so the object shows through.
struct NetStyle {
  Rgb Outline, Cord, Shine, Knot, KnotShine;
  double CordWidth;  // of the light cord inside the shared dark outline
  bool Twisted;      // a braided cord: short dark ticks across it
};

constexpr double kNetStep = 13, kNetSlope = 0.62, kNetInset = 2.4, kCoverWidth = 2.5;

std::vector<BoardPt> NetKnots() {
  std::vector<BoardPt> knots;
  const double x0 = kW / 2 + kNetStep / 2;
  const double half = kNetStep / (2 * kNetSlope);  // vertical distance between knot rows
  const auto inner = InsetHex(kNetInset + 3.5);
  Surface probe(kCellW, kCellH);
  PolyPath(probe.cr(), inner);
  for (int row = -3; row <= 3; ++row)
    for (int k = -4; k <= 4; ++k) {
      const double x = x0 + k * kNetStep + ((row & 1) ? kNetStep / 2 : 0), y = kH / 2 + row * half;
      if (cairo_in_fill(probe.cr(), x, y)) knots.push_back({x, y});
    }
  return knots;
}

void NetLines(cairo_t* cr) {
  const double x0 = kW / 2 + kNetStep / 2;
  for (int k = -6; k <= 6; ++k) {
    const double k0 = x0 + k * kNetStep;
    cairo_move_to(cr, k0 - kH / 2 * kNetSlope, 0);
    cairo_line_to(cr, k0 + kH / 2 * kNetSlope, kH);
    cairo_move_to(cr, k0 + kH / 2 * kNetSlope, 0);
    cairo_line_to(cr, k0 - kH / 2 * kNetSlope, kH);
  }
}

// Strokes the mesh (clipped to the border) and the border cord.
void NetStroke(cairo_t* cr, double width, Rgb colour, double alpha = 1.0) {
  cairo_save(cr);
  InsetPath(cr, kNetInset);
  cairo_clip(cr);
  NetLines(cr);
  SetColour(cr, colour, alpha);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_restore(cr);
  InsetPath(cr, kNetInset);
  SetColour(cr, colour, alpha);
  cairo_set_line_width(cr, width + 0.3);
  cairo_stroke(cr);
}

Sprite MakeNet(const NetStyle& st) {
  return RenderSprite(kCellW, kCellH, [&](cairo_t* cr) {
    const std::vector<BoardPt> knots = NetKnots();
    const auto corners = InsetHex(kNetInset);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Coverage, the same for every net: the dark outline of cords and knots.
    NetStroke(cr, kCoverWidth, st.Outline);
    for (const BoardPt& k : knots) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, k.X, k.Y, 2.4, 0, 2 * kPi);
    }
    for (const BoardPt& c : corners) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, c.X, c.Y, 2.5, 0, 2 * kPi);
    }
    SetColour(cr, st.Outline);
    cairo_fill(cr);

    // Colour only from here on.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    NetStroke(cr, st.CordWidth, st.Cord);
    if (st.Twisted) {
      // Short dark ticks across the cords: a braid of two strands.
      cairo_save(cr);
      InsetPath(cr, kNetInset);
      cairo_clip(cr);
      cairo_set_dash(cr, std::array<double, 2>{0.9, 1.8}.data(), 2, 0);
      NetLines(cr);
      SetColour(cr, Mix(st.Cord, st.Outline, 0.55));
      cairo_set_line_width(cr, st.CordWidth);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    // A thin shine along the upper side of every cord.
    cairo_save(cr);
    cairo_translate(cr, -0.35, -0.45);
    NetStroke(cr, std::max(0.5, st.CordWidth * 0.35), st.Shine, 0.7);
    cairo_restore(cr);
    // Knots: beads at the crossings and where the cords are tied to the border.
    auto bead = [&](BoardPt k, double r) {
      cairo_arc(cr, k.X, k.Y, r, 0, 2 * kPi);
      SetColour(cr, st.Knot);
      cairo_fill(cr);
      cairo_arc(cr, k.X - r * 0.3, k.Y - r * 0.35, r * 0.45, 0, 2 * kPi);
      SetColour(cr, st.KnotShine, 0.9);
      cairo_fill(cr);
    };
    for (const BoardPt& k : knots) bead(k, st.CordWidth * 0.5 + 0.7);
    for (const BoardPt& c : corners) bead(c, st.CordWidth * 0.5 + 0.8);
  });
}

}  // namespace

void DrawBoardArt(Art& art) {
  for (int i = 0; i < 3; ++i) art.Cell[i] = MakeCell(i);
  // Selected: a strong gold rim; under the pointer: a cooler, softer light rim,
  // so the two never look alike even side by side.
  art.Sel = MakeHighlight(Hex(0xE07800), Hex(0xFFF6B0), Hex(0xFFC21A));
  art.Over = MakeHighlight(Hex(0x8ED8FF), Hex(0xFFFFFF), Hex(0xDDF4FF));
  // One layer: a light hemp cord; two layers: a thicker braided cord in
  // honey-red with gold knots, heavier at a glance over any object.
  art.Lock[0] = MakeNet({Hex(0x2A1E14), Hex(0xF2EBDA), Hex(0xFFFFFF), Hex(0xE8DCC0), Hex(0xFFFFFF), 1.15, false});
  art.Lock[1] = MakeNet({Hex(0x2A0804), Hex(0xE8562A), Hex(0xFFC8A0), Hex(0xFFC832), Hex(0xFFFBE0), 1.9, true});
}

}  // namespace gen

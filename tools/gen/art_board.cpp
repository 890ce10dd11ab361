// The board's own pictures: the three cell floors (light, one dark layer, two
// dark layers) with their common hexagon mask, the selection and hover
// highlights with their common ring mask, and the nets of one and two layers
// with their common mask.
//
// Pictures that share a mask are drawn so that their coverage is identical:
// the shape is filled first and every detail is painted with CAIRO_OPERATOR_ATOP,
// which changes the colour but never the opacity.
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "tools/gen/Gen.h"

namespace gen {
namespace {

constexpr double kW = kCellW, kH = kCellH;

void Bevel(cairo_t* cr, double inset, double width, Rgb light, Rgb dark, double alpha) {
  HexPath(cr, inset, inset, kW - 2 * inset, kH - 2 * inset);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, kW * 0.6, kH);
  AddStop(p, 0.0, light, alpha);
  AddStop(p, 0.5, Mix(light, dark, 0.5), alpha * 0.4);
  AddStop(p, 1.0, dark, alpha);
  cairo_set_source(cr, p);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
}

// layers: 0 light floor, 1 one dark layer, 2 two dark layers.
Sprite MakeCell(int layers) {
  return RenderSprite(kCellW, kCellH, [layers](cairo_t* cr) {
    HexPath(cr, 0, 0, kW, kH);
    SetColour(cr, {0, 0, 0});
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);

    const Rgb top[3] = {Hex(0xFBF0CC), Hex(0x8C7A66), Hex(0x4A3C34)};
    const Rgb bottom[3] = {Hex(0xE9CD85), Hex(0x6A5846), Hex(0x2A201C)};
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kH);
    AddStop(g, 0.0, top[layers]);
    AddStop(g, 1.0, bottom[layers]);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);

    if (layers == 0) {
      // A soft glow in the middle of the light floor.
      cairo_pattern_t* r = cairo_pattern_create_radial(kW / 2, kH * 0.45, 2, kW / 2, kH / 2, kW / 2);
      AddStop(r, 0.0, {1, 1, 0.92}, 0.6);
      AddStop(r, 1.0, {1, 1, 0.92}, 0.0);
      cairo_set_source(cr, r);
      cairo_paint(cr);
      cairo_pattern_destroy(r);
      Bevel(cr, 1.6, 2.2, Hex(0xFFFFF0), Hex(0xB8913C), 0.9);
    } else {
      // Dark layers: a stony speckle and one bevelled rim per layer, so one
      // layer and two layers are told apart at a glance.
      Rng rng(layers * 7919);
      for (int i = 0; i < 28; ++i) {
        const double x = rng.Range(4, kW - 4), y = rng.Range(3, kH - 3);
        SetColour(cr, rng.Uniform() < 0.5 ? Hex(0xFFFFFF) : Hex(0x000000), 0.08);
        cairo_arc(cr, x, y, rng.Range(1.0, 2.6), 0, 2 * std::numbers::pi);
        cairo_fill(cr);
      }
      Bevel(cr, 1.6, 2.4, Lighter(top[layers], 0.45), Darker(bottom[layers], 0.5), 1.0);
      if (layers == 2) {
        Bevel(cr, 6.0, 2.0, Lighter(top[layers], 0.35), Darker(bottom[layers], 0.6), 1.0);
        // Rivets in the corners of the inner rim.
        const double pts[6][2] = {{9.5, 18}, {15, 9}, {27, 9}, {32.5, 18}, {27, 27}, {15, 27}};
        for (const auto& p : pts) {
          SetColour(cr, Lighter(top[layers], 0.5), 0.7);
          cairo_arc(cr, p[0], p[1], 1.1, 0, 2 * std::numbers::pi);
          cairo_fill(cr);
        }
      }
    }
    // A thin dark outline keeps neighbouring cells apart.
    HexPath(cr, 0.5, 0.5, kW - 1, kH - 1);
    SetColour(cr, Hex(0x3A2708), layers == 0 ? 0.45 : 0.7);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  });
}

// The highlight: a bright rim and a gentle glow inside, lying under the object.
Sprite MakeHighlight(Rgb rim, Rgb glow) {
  return RenderSprite(kCellW, kCellH, [&](cairo_t* cr) {
    cairo_pattern_t* r = cairo_pattern_create_radial(kW / 2, kH / 2, 4, kW / 2, kH / 2, kW / 2);
    AddStop(r, 0.0, glow, 0.30);
    AddStop(r, 0.7, glow, 0.45);
    AddStop(r, 1.0, glow, 0.75);
    HexPath(cr, 1, 1, kW - 2, kH - 2);
    cairo_set_source(cr, r);
    cairo_fill(cr);
    cairo_pattern_destroy(r);
    HexPath(cr, 2.2, 2.2, kW - 4.4, kH - 4.4);
    SetColour(cr, rim);
    cairo_set_line_width(cr, 2.8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  });
}

// A net over the cell: ropes in two diagonal directions inside a rope along
// the border, and a knot where two ropes cross. The meshes are wide enough
// for the object under the net to show.
Sprite MakeNet(Rgb rope, Rgb edge, Rgb knot) {
  return RenderSprite(kCellW, kCellH, [&](cairo_t* cr) {
    constexpr double kStep = 11, kSlope = 0.75, kInset = 3;
    const double x0 = kW / 2 - 2 * kStep;  // ropes placed symmetrically about the middle
    auto diagonals = [&] {
      for (double k = x0 - 3 * kStep; k < kW + kStep; k += kStep) {
        cairo_move_to(cr, k - kH / 2 * kSlope, 0);
        cairo_line_to(cr, k + kH / 2 * kSlope, kH);
        cairo_move_to(cr, k + kH / 2 * kSlope, 0);
        cairo_line_to(cr, k - kH / 2 * kSlope, kH);
      }
    };
    auto border = [&] { HexPath(cr, kInset, kInset, kW - 2 * kInset, kH - 2 * kInset); };
    // Crossings of the diagonals inside the border (they cross on the middle
    // row and half a step above and below it).
    std::vector<std::pair<double, double>> knots;
    HexPath(cr, kInset + 2, kInset + 2, kW - 2 * kInset - 4, kH - 2 * kInset - 4);
    for (double k = x0 - 3 * kStep; k < kW + kStep; k += kStep)
      for (double dy : {-kStep / (2 * kSlope), 0.0, kStep / (2 * kSlope)}) {
        const double x = k + (dy != 0 ? kStep / 2 : 0), y = kH / 2 + dy;
        if (cairo_in_fill(cr, x, y)) knots.emplace_back(x, y);
      }
    cairo_new_path(cr);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    auto ropes = [&](double width, Rgb colour) {
      cairo_save(cr);
      border();
      cairo_clip(cr);
      diagonals();
      SetColour(cr, colour);
      cairo_set_line_width(cr, width);
      cairo_stroke(cr);
      cairo_restore(cr);
      border();
      SetColour(cr, colour);
      cairo_set_line_width(cr, width);
      cairo_stroke(cr);
    };
    // The dark edge of ropes and knots defines the coverage; then colour only.
    ropes(2.6, edge);
    for (auto [x, y] : knots) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, 2.3, 0, 2 * std::numbers::pi);
    }
    SetColour(cr, edge);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    ropes(1.2, rope);
    for (auto [x, y] : knots) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, 1.4, 0, 2 * std::numbers::pi);
    }
    SetColour(cr, knot);
    cairo_fill(cr);
  });
}

}  // namespace

void DrawBoardArt(Art& art) {
  for (int i = 0; i < 3; ++i) art.Cell[i] = MakeCell(i);
  art.Sel = MakeHighlight(Hex(0xFF9A00), Hex(0xFFE45A));
  art.Over = MakeHighlight(Hex(0xFFFFFF), Hex(0xDFF6FF));
  art.Lock[0] = MakeNet(Hex(0xF4F1E8), Hex(0x4A4038), Hex(0xFFFFFF));
  art.Lock[1] = MakeNet(Hex(0xE0402A), Hex(0x3A0A06), Hex(0xFFD040));
}

}  // namespace gen

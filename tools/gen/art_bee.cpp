// The bee at the lower right of every screen and its speech bubble.
//
// Bee.bmp (the whole bee, silent) is drawn into every background at
// (510, 280); BeeS.bmp (the head speaking) and BeeN.bmp (the head silent) are
// drawn over it at the same corner every frame. The bubble is drawn at
// (400, 305): its two text lines are centred on the column 408..528 with their
// tops at 320 and 350, and its tail points right, at the bee's mouth.
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

#include "tools/gen/Gen.h"

namespace gen {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kBeeW = 130, kBeeH = 145;
constexpr int kHeadW = 100, kHeadH = 76;
// Head centre and radius, in the bee's picture.
constexpr double kHX = 67, kHY = 47, kHR = 19.5;

const Rgb kYellow = Hex(0xFFC21E);
const Rgb kInk = Hex(0x22160C);

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

void Head(cairo_t* cr, bool speaking) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Antennae.
  cairo_move_to(cr, kHX - 6, kHY - 17);
  cairo_curve_to(cr, kHX - 9, kHY - 28, kHX - 16, kHY - 36, kHX - 22, kHY - 38);
  cairo_move_to(cr, kHX + 6, kHY - 18);
  cairo_curve_to(cr, kHX + 8, kHY - 30, kHX + 12, kHY - 37, kHX + 18, kHY - 40);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  for (auto [x, y] : {std::pair{kHX - 22, kHY - 38}, std::pair{kHX + 18, kHY - 40}}) {
    cairo_arc(cr, x, y, 3.6, 0, 2 * kPi);
    GlossyFill(cr, kInk, x, y, 3.6);
    Highlight(cr, x - 1, y - 1.2, 1.2, 0.9, 0.8);
  }
  // Face.
  cairo_arc(cr, kHX, kHY, kHR, 0, 2 * kPi);
  GlossyFill(cr, kYellow, kHX, kHY, kHR);
  // Eye, looking left towards the bubble.
  Ellipse(cr, kHX - 6, kHY - 5, 6.2, 7.4, 0);
  SetColour(cr, {1, 1, 1});
  cairo_fill_preserve(cr);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_arc(cr, kHX - 8.5, kHY - 4, 3.4, 0, 2 * kPi);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_arc(cr, kHX - 9.6, kHY - 5.4, 1.2, 0, 2 * kPi);
  SetColour(cr, {1, 1, 1});
  cairo_fill(cr);
  // Second eye, half hidden on the far side.
  Ellipse(cr, kHX + 7, kHY - 5, 4.2, 6.4, 0);
  SetColour(cr, {1, 1, 1});
  cairo_fill_preserve(cr);
  SetColour(cr, kInk);
  cairo_stroke(cr);
  cairo_arc(cr, kHX + 5.6, kHY - 4, 2.6, 0, 2 * kPi);
  SetColour(cr, kInk);
  cairo_fill(cr);
  // Cheek.
  Ellipse(cr, kHX + 9, kHY + 7, 4, 2.6, 0);
  SetColour(cr, Hex(0xFF7A50), 0.55);
  cairo_fill(cr);
  // Mouth.
  if (speaking) {
    Ellipse(cr, kHX - 9, kHY + 9, 5.4, 4.6, -0.2);
    SetColour(cr, Hex(0x6A1010));
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    Ellipse(cr, kHX - 8, kHY + 11.5, 3.2, 1.8, -0.2);
    SetColour(cr, Hex(0xFF6A7A));
    cairo_fill(cr);
  } else {
    cairo_arc_negative(cr, kHX - 7, kHY + 4, 7.5, 2.6, 1.25);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
  }
}

void Body(cairo_t* cr) {
  // Wings first, behind the body, half transparent.
  for (auto [cx, cy, rx, ry, a] : {std::tuple{100.0, 44.0, 13.0, 25.0, 0.45},
                                   std::tuple{116.0, 56.0, 10.0, 20.0, 0.95}}) {
    Ellipse(cr, cx, cy, rx, ry, a);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - rx, cy - ry, cx + rx, cy + ry);
    AddStop(p, 0, Hex(0xFFFFFF), 0.8);
    AddStop(p, 1, Hex(0xA8D8F0), 0.55);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, Hex(0x4A7090), 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // Legs.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 2.4);
  cairo_move_to(cr, 82, 92);
  cairo_curve_to(cr, 78, 102, 80, 110, 76, 118);
  cairo_move_to(cr, 92, 95);
  cairo_curve_to(cr, 91, 106, 94, 114, 90, 122);
  cairo_move_to(cr, 77, 84);
  cairo_curve_to(cr, 68, 86, 62, 80, 56, 76);  // an arm raised towards the bubble
  cairo_stroke(cr);
  // Abdomen with stripes and a sting.
  cairo_move_to(cr, 113, 128);
  cairo_line_to(cr, 121, 141);
  cairo_line_to(cr, 108, 133);
  cairo_close_path(cr);
  SetColour(cr, kInk);
  cairo_fill(cr);
  Ellipse(cr, 103, 106, 18, 27, -0.55);
  cairo_path_t* abdomen = cairo_copy_path(cr);
  GlossyFill(cr, kYellow, 103, 106, 26);
  cairo_save(cr);
  cairo_append_path(cr, abdomen);
  cairo_clip(cr);
  cairo_translate(cr, 103, 106);
  cairo_rotate(cr, -0.55);
  for (double y : {-13.0, 0.0, 13.0}) cairo_rectangle(cr, -30, y - 3.6, 60, 7.2);
  SetColour(cr, kInk, 0.92);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_path_destroy(abdomen);
  Highlight(cr, 96, 92, 4.5, 2.6, 0.6);
  // Fuzzy thorax.
  cairo_arc(cr, 86, 78, 16, 0, 2 * kPi);
  GlossyFill(cr, Hex(0x6A4418), 86, 78, 16);
  Rng rng(77);
  for (int i = 0; i < 40; ++i) {
    const double a = rng.Range(0, 2 * kPi), r = rng.Range(3, 15);
    cairo_arc(cr, 86 + r * std::cos(a), 78 + r * std::sin(a), rng.Range(0.6, 1.3), 0, 2 * kPi);
    SetColour(cr, Hex(0xC89040), 0.5);
    cairo_fill(cr);
  }
  Highlight(cr, 80, 71, 4, 2.8, 0.5);
  Head(cr, false);
}

Sprite MakeBubble() {
  constexpr int kW = 156, kH = 80;
  return RenderSprite(kW, kH, [](cairo_t* cr) {
    auto shape = [cr](double dx, double dy) {
      // The body reaches 11 pixels past the caption column on the right; the
      // tail's tip stops just short of the bee's face, level with its mouth.
      const double x0 = 1 + dx, y0 = 1 + dy, r = 14;
      const double x1 = kCaptionLeft + kCaptionWidth + 11 - kBubbleX + dx, y1 = 76 + dy;
      const double tipX = kBeeX + kHX - kHR - 4 - kBubbleX + dx, tipY = kBeeY + kHY + 6 - kBubbleY + dy;
      cairo_new_path(cr);
      cairo_move_to(cr, x0 + r, y0);
      cairo_line_to(cr, x1 - r, y0);
      cairo_arc(cr, x1 - r, y0 + r, r, -kPi / 2, 0);
      cairo_line_to(cr, x1, tipY - 8);
      cairo_curve_to(cr, x1 + 6, tipY - 6, tipX - 3, tipY - 3, tipX, tipY);
      cairo_curve_to(cr, tipX - 5, tipY + 5, x1 + 4, tipY + 9, x1, tipY + 12);
      cairo_line_to(cr, x1, y1 - r);
      cairo_arc(cr, x1 - r, y1 - r, r, 0, kPi / 2);
      cairo_line_to(cr, x0 + r, y1);
      cairo_arc(cr, x0 + r, y1 - r, r, kPi / 2, kPi);
      cairo_line_to(cr, x0, y0 + r);
      cairo_arc(cr, x0 + r, y0 + r, r, kPi, 3 * kPi / 2);
      cairo_close_path(cr);
    };
    shape(1.5, 2.5);
    SetColour(cr, {0, 0, 0}, 0.22);
    cairo_fill(cr);
    shape(0, 0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kH);
    AddStop(p, 0, Hex(0xFFFFFF));
    AddStop(p, 1, Hex(0xFFF3CC));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, Hex(0x5A3008));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  });
}

}  // namespace

void DrawBee(Art& art) {
  art.Bee = RenderSprite(kBeeW, kBeeH, Body);
  art.BeeSpeaking = RenderSprite(kHeadW, kHeadH, [](cairo_t* cr) { Head(cr, true); });
  art.BeeSilent = RenderSprite(kHeadW, kHeadH, [](cairo_t* cr) { Head(cr, false); });
  art.Bubble = MakeBubble();
}

}  // namespace gen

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
constexpr int kBeeW = 130, kBeeH = 135;
constexpr int kHeadW = 100, kHeadH = 76;
// Head centre and radius, in the bee's picture. The head pictures cover the
// head and antennae whole, so the speaking and the silent face replace each
// other exactly over the body's own silent face.
constexpr double kHX = 63, kHY = 49, kHR = 22;

const Rgb kYellow = Hex(0xFFC824);
const Rgb kInk = Hex(0x24160A);


// An eye looking left, towards the bubble: white, a big dark iris, two glints.
void Eye(cairo_t* cr, double cx, double cy, double rx, double ry) {
  Ellipse(cr, cx, cy, rx, ry, 0);
  cairo_pattern_t* w = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
  AddStop(w, 0, Hex(0xFFFFFF));
  AddStop(w, 1, Hex(0xDDE6F0));
  cairo_set_source(cr, w);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(w);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  const double ix = cx - rx * 0.32, iy = cy + ry * 0.12, ir = rx * 0.62;
  Ellipse(cr, ix, iy, ir, ir * 1.12, 0);
  cairo_pattern_t* iris = cairo_pattern_create_radial(ix, iy + 1, 0.5, ix, iy, ir * 1.1);
  AddStop(iris, 0, Hex(0x000000));
  AddStop(iris, 0.55, Hex(0x2A1A10));
  AddStop(iris, 1, Hex(0x5A3A20));
  cairo_set_source(cr, iris);
  cairo_fill(cr);
  cairo_pattern_destroy(iris);
  cairo_arc(cr, ix - ir * 0.35, iy - ir * 0.4, ir * 0.38, 0, 2 * kPi);
  SetColour(cr, {1, 1, 1});
  cairo_fill(cr);
  cairo_arc(cr, ix + ir * 0.4, iy + ir * 0.45, ir * 0.18, 0, 2 * kPi);
  SetColour(cr, {1, 1, 1}, 0.85);
  cairo_fill(cr);
}

void Head(cairo_t* cr, bool speaking) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Antennae with glossy tips.
  cairo_move_to(cr, kHX - 7, kHY - 19);
  cairo_curve_to(cr, kHX - 10, kHY - 30, kHX - 18, kHY - 38, kHX - 25, kHY - 40);
  cairo_move_to(cr, kHX + 6, kHY - 20);
  cairo_curve_to(cr, kHX + 8, kHY - 31, kHX + 13, kHY - 39, kHX + 20, kHY - 42);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  for (auto [x, y] : {std::pair{kHX - 25, kHY - 40}, std::pair{kHX + 20, kHY - 42}}) {
    cairo_arc(cr, x, y, 4, 0, 2 * kPi);
    GlossyFill(cr, Hex(0x3A2A1C), x, y, 4);
    Highlight(cr, x - 1.2, y - 1.4, 1.5, 1.1, 0.9);
  }
  // Face: round, glossy, a touch of orange at the chin.
  cairo_arc(cr, kHX, kHY, kHR, 0, 2 * kPi);
  cairo_pattern_t* face = cairo_pattern_create_radial(kHX - 7, kHY - 9, 2, kHX, kHY, kHR + 2);
  AddStop(face, 0, Hex(0xFFF2A0));
  AddStop(face, 0.5, kYellow);
  AddStop(face, 1, Hex(0xE88A10));
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(face);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  Highlight(cr, kHX - 9, kHY - 13, 6.5, 3.6, 0.75);
  // Eyes, the far one a little narrower: the bee turns towards the bubble.
  Eye(cr, kHX - 8, kHY - 3, 6.8, 8.2);
  Eye(cr, kHX + 7.5, kHY - 3, 5.8, 7.8);
  // Rosy cheeks.
  for (auto [x, y, r] : {std::tuple{kHX - 15.5, kHY + 8.5, 3.6}, std::tuple{kHX + 14.5, kHY + 8, 3.2}}) {
    Ellipse(cr, x, y, r, r * 0.65, 0);
    SetColour(cr, Hex(0xFF6A50), 0.5);
    cairo_fill(cr);
  }
  // Mouth, under the eyes and a little to the left.
  const double mx = kHX - 2, my = kHY + 10;
  if (speaking) {
    cairo_move_to(cr, mx - 6.5, my - 1.5);
    cairo_curve_to(cr, mx - 5, my - 0.2, mx + 5, my - 0.2, mx + 6, my - 1.5);
    cairo_curve_to(cr, mx + 5.5, my + 7.5, mx - 5.5, my + 7.5, mx - 6.5, my - 1.5);
    cairo_close_path(cr);
    cairo_path_t* mouth = cairo_copy_path(cr);
    SetColour(cr, Hex(0x7A1414));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_append_path(cr, mouth);
    cairo_clip(cr);
    Ellipse(cr, mx, my + 6.2, 4.2, 2.6, 0);
    SetColour(cr, Hex(0xFF6F80));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_append_path(cr, mouth);
    cairo_path_destroy(mouth);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    cairo_move_to(cr, mx - 6, my);
    cairo_curve_to(cr, mx - 3, my + 4.5, mx + 3, my + 4.5, mx + 6, my);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
  }
}

void Wing(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
  Ellipse(cr, cx, cy, rx, ry, angle);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy + ry, cx, cy - ry);
  AddStop(p, 0, Hex(0xBFE6FF), 0.75);
  AddStop(p, 1, Hex(0xFFFFFF), 0.9);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, Hex(0x3A6A90), 0.9);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  // Veins.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, 0, ry * 0.85);
  cairo_curve_to(cr, -rx * 0.2, ry * 0.2, -rx * 0.1, -ry * 0.4, rx * 0.15, -ry * 0.75);
  cairo_restore(cr);
  SetColour(cr, Hex(0x3A6A90), 0.45);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  Highlight(cr, cx - rx * 0.3, cy - ry * 0.35, rx * 0.35, ry * 0.25, 0.7);
}

void Body(cairo_t* cr) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The back wing, behind everything.
  Wing(cr, 103, 30, 12, 22, 0.55);
  // Legs dangling below the body.
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 2.6);
  for (auto [x0, y0, dx] : {std::tuple{74.0, 98.0, -5.0}, std::tuple{86.0, 104.0, -3.0},
                            std::tuple{99.0, 108.0, -1.0}}) {
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + dx, y0 + 6, x0 + dx - 2, y0 + 10, x0 + dx - 5, y0 + 13);
  }
  cairo_stroke(cr);
  // Sting.
  cairo_move_to(cr, 118, 108);
  cairo_line_to(cr, 127, 121);
  cairo_line_to(cr, 112, 114);
  cairo_close_path(cr);
  SetColour(cr, kInk);
  cairo_fill(cr);
  // The striped abdomen, tilted down to the right.
  const double ax = 95, ay = 86, arx = 31, ary = 24, tilt = 0.62;
  Ellipse(cr, ax, ay, arx, ary, tilt);
  cairo_path_t* abdomen = cairo_copy_path(cr);
  cairo_pattern_t* body = cairo_pattern_create_radial(ax - 10, ay - 12, 3, ax, ay, arx + 4);
  AddStop(body, 0, Hex(0xFFF0A0));
  AddStop(body, 0.5, kYellow);
  AddStop(body, 1, Hex(0xD07808));
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  cairo_save(cr);
  cairo_append_path(cr, abdomen);
  cairo_clip(cr);
  cairo_translate(cr, ax, ay);
  cairo_rotate(cr, tilt);
  for (double x : {-6.0, 9.0, 24.0}) {
    cairo_move_to(cr, x - 3.6, -30);
    cairo_curve_to(cr, x + 1.4, -10, x + 1.4, 10, x - 3.6, 30);
    cairo_line_to(cr, x + 3.6, 30);
    cairo_curve_to(cr, x + 8.6, 10, x + 8.6, -10, x + 3.6, -30);
    cairo_close_path(cr);
  }
  SetColour(cr, Hex(0x2E1C0C));
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_append_path(cr, abdomen);
  cairo_clip(cr);
  Highlight(cr, ax - 8, ay - 13, 13, 5, 0.55);
  cairo_restore(cr);
  cairo_append_path(cr, abdomen);
  cairo_path_destroy(abdomen);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  // The front wing over the body.
  Wing(cr, 88, 34, 13, 24, -0.2);
  // A little arm waving at the bubble, in front of the body.
  cairo_move_to(cr, 70, 84);
  cairo_curve_to(cr, 60, 92, 48, 90, 42, 80);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 2.8);
  cairo_stroke(cr);
  cairo_arc(cr, 41, 78, 3.6, 0, 2 * kPi);
  GlossyFill(cr, Hex(0x3A2A1C), 41, 78, 3.6);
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
      const double tipX = kBeeX + kHX - kHR - 2 - kBubbleX + dx, tipY = kBeeY + kHY + 6 - kBubbleY + dy;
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

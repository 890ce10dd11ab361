// The pictures around the board: the four power-tool icons, the tool bar
// they sit in, the time bar's three pieces and its warning fill, the score
// box, and the pieces of the level-pack badges.
#include <cmath>
#include <numbers>

#include "platform/Text.h"
#include "tools/gen/Gen.h"

namespace gen {
namespace {

constexpr double kPi = std::numbers::pi;

// --- tool icons (32 x 32; the art keeps to columns 0..30) --------------------

void Trash(cairo_t* cr) {
  const Rgb metal = Hex(0x7FA3B8);
  // Bin body, narrowing downwards.
  cairo_move_to(cr, 7, 10);
  cairo_line_to(cr, 24, 10);
  cairo_line_to(cr, 22, 29.5);
  cairo_line_to(cr, 9, 29.5);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(7, 0, 24, 0);
  AddStop(g, 0, Lighter(metal, 0.35));
  AddStop(g, 0.35, Lighter(metal, 0.6));
  AddStop(g, 1, Darker(metal, 0.35));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColour(cr, Darker(metal, 0.65));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (double x : {11.5, 15.5, 19.5}) {
    cairo_move_to(cr, x, 13);
    cairo_line_to(cr, x - (x - 15.5) * 0.12, 27);
  }
  SetColour(cr, Darker(metal, 0.5), 0.8);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  // Lid with a handle, lifted and tilted a little.
  cairo_save(cr);
  cairo_translate(cr, 15.5, 7);
  cairo_rotate(cr, -0.12);
  RoundRectPath(cr, -10.5, -1.5, 21, 3.6, 1.5);
  RoundRectPath(cr, -3.5, -4.5, 7, 3.5, 1.2);
  cairo_restore(cr);
  SetColour(cr, Lighter(metal, 0.2));
  cairo_fill_preserve(cr);
  SetColour(cr, Darker(metal, 0.65));
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
}

void Bomb(cairo_t* cr) {
  // Fuse, then the ball, then the spark.
  cairo_move_to(cr, 21, 9);
  cairo_curve_to(cr, 23, 5, 25, 4, 27, 5.5);
  SetColour(cr, Hex(0x8A6A3A));
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  RoundRectPath(cr, 17.5, 7.5, 6, 5, 1);
  SetColour(cr, Hex(0x505860));
  cairo_fill(cr);
  cairo_arc(cr, 14, 19, 11, 0, 2 * kPi);
  GlossyFill(cr, Hex(0x3A4452), 14, 19, 11);
  Highlight(cr, 10, 14.5, 3.6, 2.4, 0.8);
  StarPath(cr, 27.2, 5.2, 4.2, 1.6, 6, 0.2);
  SetColour(cr, Hex(0xFFB020));
  cairo_fill(cr);
  StarPath(cr, 27.2, 5.2, 2.2, 0.9, 6, 0.5);
  SetColour(cr, Hex(0xFFFBD0));
  cairo_fill(cr);
}

void Clock(cairo_t* cr) {
  // A stopwatch: the winding crown on top and a pusher at the side.
  RoundRectPath(cr, 12.5, 0.8, 6, 3.4, 1.2);
  RoundRectPath(cr, 14, 3, 3, 2.5, 0.6);
  cairo_save(cr);
  cairo_translate(cr, 15.5, 16.5);
  cairo_rotate(cr, -kPi / 4);
  RoundRectPath(cr, -2, -17, 4, 4, 1);
  cairo_restore(cr);
  cairo_pattern_t* crown = cairo_pattern_create_linear(0, 0, 0, 6);
  AddStop(crown, 0, Hex(0xD8E0E8));
  AddStop(crown, 1, Hex(0x6A7888));
  cairo_set_source(cr, crown);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(crown);
  SetColour(cr, Hex(0x25302A));
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  cairo_arc(cr, 15.5, 17.0, 13.2, 0, 2 * kPi);
  GlossyFill(cr, Hex(0x2FA84A), 15.5, 17.0, 13.2);
  cairo_arc(cr, 15.5, 16.5, 10.2, 0, 2 * kPi);
  cairo_pattern_t* face = cairo_pattern_create_radial(13, 13, 1, 15.5, 16.5, 10.5);
  AddStop(face, 0, Hex(0xFFFFFF));
  AddStop(face, 1, Hex(0xE4EAD8));
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
  SetColour(cr, Hex(0x25402A));
  for (int i = 0; i < 12; ++i) {
    const double a = i * kPi / 6, r0 = (i % 3 == 0) ? 7.2 : 8.3;
    cairo_move_to(cr, 15.5 + r0 * std::cos(a), 16.5 + r0 * std::sin(a));
    cairo_line_to(cr, 15.5 + 9.3 * std::cos(a), 16.5 + 9.3 * std::sin(a));
  }
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 15.5, 16.5);
  cairo_line_to(cr, 15.5, 9.5);
  cairo_move_to(cr, 15.5, 16.5);
  cairo_line_to(cr, 20.5, 18.5);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  // The plus of extra time.
  cairo_arc(cr, 24.5, 7, 5.5, 0, 2 * kPi);
  GlossyFill(cr, Hex(0xF0A020), 24.5, 7, 5.5);
  cairo_move_to(cr, 24.5, 4);
  cairo_line_to(cr, 24.5, 10);
  cairo_move_to(cr, 21.5, 7);
  cairo_line_to(cr, 27.5, 7);
  SetColour(cr, {1, 1, 1});
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
}

void Flame(cairo_t* cr, double cx, double base, double h, Rgb outer, Rgb inner) {
  auto flame = [&](double w, double hh, double lean) {
    cairo_move_to(cr, cx, base);
    cairo_curve_to(cr, cx - w * 1.1, base, cx - w * 1.2, base - hh * 0.45, cx - w * 0.5,
                   base - hh * 0.7);
    cairo_curve_to(cr, cx - w * 0.2, base - hh * 0.85, cx + lean - w * 0.1, base - hh * 0.9,
                   cx + lean, base - hh);
    cairo_curve_to(cr, cx + w * 0.6, base - hh * 0.7, cx + w * 1.2, base - hh * 0.4, cx + w,
                   base - hh * 0.15);
    cairo_curve_to(cr, cx + w * 0.9, base, cx + w * 0.3, base, cx, base);
    cairo_close_path(cr);
  };
  flame(h * 0.42, h, h * 0.12);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, base - h, 0, base);
  AddStop(g, 0, Hex(0xFFD23A));
  AddStop(g, 0.6, outer);
  AddStop(g, 1, Darker(outer, 0.25));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColour(cr, Darker(outer, 0.5), 0.9);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  flame(h * 0.22, h * 0.55, h * 0.05);
  SetColour(cr, inner);
  cairo_fill(cr);
}

void Fire(cairo_t* cr) { Flame(cr, 15.5, 30, 28, Hex(0xF04A10), Hex(0xFFF2A0)); }

Sprite MakeTool(int i) {
  Sprite s = RenderSprite(kToolIconW, kToolIconH, [i](cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (i) {
      case 0: Trash(cr); break;
      case 1: Bomb(cr); break;
      case 2: Clock(cr); break;
      case 3: Fire(cr); break;
    }
  });
  // The charge gauge blackens columns 0..30 of the mask; nothing may stand
  // in the last column where it would stay visible.
  for (int y = 0; y < s.Mask.Height(); ++y) s.Mask.SetPixel(kToolIconW - 1, y, {0, 0, 0});
  return s;
}

// --- tool bar -----------------------------------------------------------------

constexpr int kBarW = 626;

Sprite MakeToolBar() {
  return RenderSprite(kBarW, kToolBarH, [](cairo_t* cr) {
    // A honey-wood shelf with a rounded top; its lower edge lies off screen.
    RoundRectPath(cr, 2, 3, kBarW - 4, kToolBarH + 20, 16);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 3, 0, kToolBarH);
    AddStop(wood, 0, Hex(0xF2C45A));
    AddStop(wood, 0.25, Hex(0xD9962C));
    AddStop(wood, 1, Hex(0x9A5A18));
    cairo_set_source(cr, wood);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wood);
    SetColour(cr, Hex(0x5A3008));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    // Faint honeycomb grain.
    HoneycombLines(cr, 0, 0, kBarW, kToolBarH, 9);
    SetColour(cr, Hex(0xFFE7A0), 0.12);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Top light edge.
    RoundRectPath(cr, 4, 5, kBarW - 8, kToolBarH + 20, 14);
    SetColour(cr, Hex(0xFFF0C0), 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    auto recess = [cr](double x, double y, double w, double h, double r) {
      RoundRectPath(cr, x, y, w, h, r);
      cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
      AddStop(p, 0, Hex(0x4A2606));
      AddStop(p, 1, Hex(0x7A4410));
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      RoundRectPath(cr, x - 0.5, y - 0.5, w + 1, h + 1, r);
      SetColour(cr, Hex(0xFFE9A8), 0.7);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    };
    // Sockets of the four tools, round, under the icons at (x, 22).
    for (int x : kToolIconX) {
      const double cx = x + 15.5, cy = kToolIconY + 16;
      cairo_arc(cr, cx, cy, 19, 0, 2 * kPi);
      cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy - 4, 4, cx, cy, 19);
      AddStop(p, 0, Hex(0x8A5418));
      AddStop(p, 1, Hex(0x42220A));
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      cairo_arc(cr, cx, cy, 19.5, 0, 2 * kPi);
      SetColour(cr, Hex(0xFFE9A8), 0.7);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    // The groove of the time bar at (280, 25) in the bar.
    recess(kTimeBarX - 5, kTimeBarY - kToolBarY - 5, kTimeBarW + 10, kTimeBarH + 10, 8);
  });
}

// --- time bar: all pieces are drawn at (280, 440) ---------------------------------

void BarPath(cairo_t* cr, double inset) {
  RoundRectPath(cr, inset, inset, kTimeBarW - 2 * inset, kTimeBarH - 2 * inset,
                (kTimeBarH - 2 * inset) / 2);
}

Sprite MakeTimTrough() {
  return RenderSprite(kTimeBarW, kTimeBarH, [](cairo_t* cr) {
    BarPath(cr, 0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kTimeBarH);
    AddStop(p, 0, Hex(0x1E1006));
    AddStop(p, 1, Hex(0x4A2C10));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  });
}

// The fill: honey in the normal picture; in the warning picture, which
// alternates with it every half second when time runs short, hazard stripes
// of red and orange that read as an alarm at a glance.
Sprite MakeTimFill(bool warning) {
  return RenderSprite(kTimeBarW, kTimeBarH, [warning](cairo_t* cr) {
    BarPath(cr, 2);
    const Rgb top = warning ? Hex(0xFF7A5A) : Hex(0xFFEA8A);
    const Rgb mid = warning ? Hex(0xE41C10) : Hex(0xF4B21A);
    const Rgb low = warning ? Hex(0x8A0C06) : Hex(0xB86A08);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 2, 0, kTimeBarH - 2);
    AddStop(p, 0, top);
    AddStop(p, 0.45, mid);
    AddStop(p, 1, low);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    const double period = warning ? 16 : 14, band = warning ? 8 : 7;
    for (double x = -24; x < kTimeBarW + 24; x += period) {
      cairo_move_to(cr, x, kTimeBarH);
      cairo_line_to(cr, x + band, kTimeBarH);
      cairo_line_to(cr, x + band + 10, 0);
      cairo_line_to(cr, x + 10, 0);
      cairo_close_path(cr);
    }
    if (warning) {
      cairo_pattern_t* q = cairo_pattern_create_linear(0, 2, 0, kTimeBarH - 2);
      AddStop(q, 0, Hex(0xFFE070));
      AddStop(q, 0.5, Hex(0xFF9A10));
      AddStop(q, 1, Hex(0xB04A04));
      cairo_set_source(cr, q);
      cairo_fill(cr);
      cairo_pattern_destroy(q);
    } else {
      SetColour(cr, {1, 1, 1}, 0.16);
      cairo_fill(cr);
    }
  });
}

Sprite MakeTimFrame() {
  return RenderSprite(kTimeBarW, kTimeBarH, [](cairo_t* cr) {
    // Glass gloss over the upper half.
    RoundRectPath(cr, 5, 3, kTimeBarW - 10, 7, 3.5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, 10);
    AddStop(g, 0, {1, 1, 1}, 0.6);
    AddStop(g, 1, {1, 1, 1}, 0.05);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The rim.
    BarPath(cr, 0.9);
    SetColour(cr, Hex(0x3A1E04));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    BarPath(cr, 2.2);
    SetColour(cr, Hex(0xFFE9B0), 0.35);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  });
}

// --- score box: the game writes the score and the lives into it --------------------

constexpr int kBoxW = 112, kBoxH = 108;

Sprite MakeBox() {
  Sprite s = RenderSprite(kBoxW, kBoxH, [](cairo_t* cr) {
    RoundRectPath(cr, 1.5, 1.5, kBoxW - 3, kBoxH - 3, 12);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kBoxH);
    AddStop(p, 0, Hex(0xF6C857));
    AddStop(p, 1, Hex(0xC97A1C));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, Hex(0x5A3008));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundRectPath(cr, 3.5, 3.5, kBoxW - 7, kBoxH - 7, 10);
    SetColour(cr, Hex(0xFFF0C0), 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Windows for the two numbers, around the corners where the game writes
    // them, with a margin.
    constexpr double sx = kScoreTextX - kBoxX, sy = kScoreTextY - kBoxY;
    constexpr double lx = kLivesTextX - kBoxX, ly = kLivesTextY - kBoxY;
    auto window = [cr](double x, double y, double w, double h) {
      RoundRectPath(cr, x, y, w, h, 5);
      cairo_pattern_t* q = cairo_pattern_create_linear(0, y, 0, y + h);
      AddStop(q, 0, Hex(0xE9DDB8));
      AddStop(q, 0.3, Hex(0xFFF8E2));
      AddStop(q, 1, Hex(0xFFFDF2));
      cairo_set_source(cr, q);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(q);
      SetColour(cr, Hex(0x7A4A10));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    };
    window(sx - 6, sy - 4, kBoxW - 2 * (sx - 6), 26);
    window(lx - 6, ly - 4, kBoxW - lx - 3, 26);
    // A heart beside the lives.
    HeartPath(cr, lx - 25, ly + 9, 10);
    GlossyFill(cr, Hex(0xE0262B), lx - 25, ly + 9, 10);
    Highlight(cr, lx - 29, ly + 5, 2.4, 1.6, 0.85);
  });
  // The "SCORE" label is written by the game, in the player's language.
  return s;
}

// --- level-pack badge: base 50 x 50, four 25 x 25 quarter pieces ---------------------
// The four pieces assemble into one flower on the medallion: eight petals, two
// in each quarter, around a honey centre. Piece 2 is the top-left quarter,
// 1 the top-right, 4 the bottom-left, 3 the bottom-right. The base shows the
// flower's hollow outline, so a pack with missing pieces reads as a picture
// still to be completed. Locked packs are greyed by the game: the petals
// differ in brightness as well as hue so that the grey copy stays legible.

constexpr double kBadgeC = kPackBase / 2.0;
constexpr double kPetalIn = 6.0, kPetalOut = 21.6, kPetalHalfW = 5.9, kCentreR = 8.2;

// The petal at angle a (radians, clockwise from the right) of the flower
// centred on (cx, cy).
void PetalPath(cairo_t* cr, double cx, double cy, double a) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, a);
  const double mid = (kPetalIn + kPetalOut) * 0.55;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, kPetalIn, 0);
  cairo_curve_to(cr, kPetalIn + 3, -kPetalHalfW, mid - 2, -kPetalHalfW * 1.15, mid + 2, -kPetalHalfW);
  cairo_curve_to(cr, kPetalOut - 2.5, -kPetalHalfW * 0.85, kPetalOut, -2.2, kPetalOut, 0);
  cairo_curve_to(cr, kPetalOut, 2.2, kPetalOut - 2.5, kPetalHalfW * 0.85, mid + 2, kPetalHalfW);
  cairo_curve_to(cr, mid - 2, kPetalHalfW * 1.15, kPetalIn + 3, kPetalHalfW, kPetalIn, 0);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// Petal angles: 22.5 and 67.5 degrees from the start of each quarter, so no
// petal crosses a seam.
double PetalAngle(int quarterFrom, int k) { return quarterFrom * kPi / 2 + (k == 0 ? kPi / 8 : 3 * kPi / 8); }

Sprite MakePackBase() {
  return RenderSprite(kPackBase, kPackBase, [](cairo_t* cr) {
    const double c = kBadgeC;
    // A drop shadow, then the golden medallion with a bevelled rim.
    cairo_arc(cr, c + 0.6, c + 1.2, 24.2, 0, 2 * kPi);
    SetColour(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, c, c, 24.0, 0, 2 * kPi);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 1, 0, kPackBase - 1);
    AddStop(rim, 0, Hex(0xFFF2B8));
    AddStop(rim, 0.5, Hex(0xE9AE38));
    AddStop(rim, 1, Hex(0x8E5210));
    cairo_set_source(cr, rim);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(rim);
    SetColour(cr, Hex(0x3E2204));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The dish the flower lies in: warm amber, shaded from the top as if
    // sunk into the medallion.
    cairo_arc(cr, c, c, 21.2, 0, 2 * kPi);
    cairo_pattern_t* dish = cairo_pattern_create_linear(0, c - 21, 0, c + 21);
    AddStop(dish, 0, Hex(0x4A2608));
    AddStop(dish, 0.5, Hex(0x7A4812));
    AddStop(dish, 1, Hex(0xA86A22));
    cairo_set_source(cr, dish);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(dish);
    SetColour(cr, Hex(0x3E2204));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The hollow outline of the flower still to be gathered.
    for (int q = 0; q < 4; ++q)
      for (int k = 0; k < 2; ++k) PetalPath(cr, c, c, PetalAngle(q, k));
    cairo_new_sub_path(cr);
    cairo_arc(cr, c, c, kCentreR, 0, 2 * kPi);
    SetColour(cr, Hex(0x2A1404), 0.4);
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0xF8D088), 0.55);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  });
}

// quarter: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right; the piece
// is that quarter of the flower, drawn in the badge's coordinates.
Sprite MakePackPiece(int quarter, Rgb petal) {
  return RenderSprite(kPackPiece, kPackPiece, [=](cairo_t* cr) {
    const double ox = (quarter % 2) * kPackPiece, oy = (quarter / 2) * kPackPiece;
    cairo_translate(cr, -ox, -oy);
    const double c = kBadgeC;
    // Quarter's first angle (clockwise from the right, y down).
    const int from[4] = {2, 3, 1, 0};
    for (int k = 0; k < 2; ++k) {
      const double a = PetalAngle(from[quarter], k);
      const double px = c + 13 * std::cos(a), py = c + 13 * std::sin(a);
      PetalPath(cr, c, c, a);
      cairo_pattern_t* g = cairo_pattern_create_radial(c, c, kPetalIn, c, c, kPetalOut + 1);
      AddStop(g, 0, Darker(petal, 0.35));
      AddStop(g, 0.45, petal);
      AddStop(g, 1, Lighter(petal, 0.35));
      cairo_set_source(cr, g);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(g);
      SetColour(cr, Darker(petal, 0.62));
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
      // A soft sheen along the petal.
      cairo_save(cr);
      cairo_translate(cr, px, py);
      cairo_rotate(cr, a);
      cairo_scale(cr, 5.0, 1.6);
      cairo_arc(cr, 0.25, -0.9, 1, 0, 2 * kPi);
      cairo_restore(cr);
      SetColour(cr, {1, 1, 1}, 0.45);
      cairo_fill(cr);
    }
    // The quarter of the honey centre, with seeds in a spiral.
    cairo_arc(cr, c, c, kCentreR, 0, 2 * kPi);
    cairo_pattern_t* h = cairo_pattern_create_radial(c - 2.5, c - 3, 0.5, c, c, kCentreR);
    AddStop(h, 0, Hex(0xFFE890));
    AddStop(h, 0.5, Hex(0xF0A818));
    AddStop(h, 1, Hex(0x9A5208));
    cairo_set_source(cr, h);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(h);
    SetColour(cr, Hex(0x4A2604));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    for (int i = 1; i < 14; ++i) {
      const double r = 1.6 * std::sqrt(i), a = i * 2.39996;
      cairo_arc(cr, c + r * std::cos(a), c + r * std::sin(a), 0.55, 0, 2 * kPi);
      cairo_close_path(cr);
    }
    SetColour(cr, Hex(0x6A3404), 0.7);
    cairo_fill(cr);
  });
}

}  // namespace

void DrawHud(Art& art) {
  for (int i = 0; i < 4; ++i) art.Tool[i] = MakeTool(i);
  art.ToolBar = MakeToolBar();
  art.Tim[0] = MakeTimTrough();
  art.Tim[1] = MakeTimFill(false);
  art.Tim[2] = MakeTimFrame();
  art.TimAlt = MakeTimFill(true).Pic;
  art.Box = MakeBox();
  // Petal colours of very different brightness, so the grey copies of
  // locked packs still show four distinct quarters.
  art.Pack[0] = MakePackPiece(1, Hex(0xFFD21E));  // top right: sunny yellow
  art.Pack[1] = MakePackPiece(0, Hex(0xE8303A));  // top left: poppy red
  art.Pack[2] = MakePackPiece(3, Hex(0x3A7CF0));  // bottom right: cornflower blue
  art.Pack[3] = MakePackPiece(2, Hex(0xFF9A3C));  // bottom left: apricot
  art.Pack[4] = MakePackBase();
}

}  // namespace gen

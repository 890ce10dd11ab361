// The five help animations (1.boa .. 5.boa), 100 ms a frame, each a few
// seconds long and looping: the last frames blend back into the first.
//
// They stand on the help screen at fixed places, so their sizes are chosen
// to fit it: 1.boa, under the rules text at (50, 230), is 220 x 170 and shows
// the rules at work: a swap makes a line of three through a net and a dark
// cell, the net tears, the dark layer breaks and the column falls. Beside
// "There are power tools" stand four 120 x 104 cards, one per tool: 2.boa the
// trash at (350, 100), 3.boa extra time at (290, 220), 4.boa the bomb at
// (480, 100), 5.boa fire at (380, 280). Card 5 covers the lower right corner
// of card 3, so card 3 keeps its action out of that corner.
//
// The animations are drawn with the game's own cell, net and object
// pictures, so they look exactly like the board.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "boa/BoaWriter.h"
#include "gfx/Compositing.h"
#include "platform/Errors.h"
#include "platform/Text.h"
#include "tools/gen/Gen.h"

namespace gen {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kBigW = 220, kBigH = 170, kCardW = 120, kCardH = 104;

// --- a little board -------------------------------------------------------------

struct AnimCell {
  int Code = 1;  // as on the board: 0 none, 1 plain, 2/3 dark, 4.. netted
  int Kind = 0;  // 0 empty
  double DX = 0, DY = 0;
  int Fade = 0;
  bool Selected = false, Hover = false;
};

struct Scene {
  Scene(int cols, int rows, int ox, int oy) : Cols(cols), Rows(rows), OX(ox), OY(oy), Cells(cols * rows) {}
  AnimCell& At(int c, int r) { return Cells[r * Cols + c]; }
  const AnimCell& At(int c, int r) const { return Cells[r * Cols + c]; }
  int X(int c) const { return OX + 31 * c; }
  int Y(int c, int r) const { return OY + 36 * r + 18 * (c % 2); }
  int Cols, Rows, OX, OY;
  std::vector<AnimCell> Cells;
};

int Floor(int code) { return (code == 2 || code == 6 || code == 7) ? 1 : (code == 3 || code >= 8) ? 2 : 0; }
int Net(int code) { return (code == 4 || code == 6 || code == 8) ? 1 : (code == 5 || code == 7 || code == 9) ? 2 : 0; }

// The board's drawing order: floors, highlights, objects, nets.
void DrawScene(const Art& art, int theme, const Scene& s, platform::Picture& frame) {
  // Objects dropping in from above pass under the card's top edge.
  platform::Picture edge(frame.Width(), 3);
  for (int y = 0; y < 3; ++y) std::copy_n(frame.Row(y), frame.Stride(), edge.Row(y));
  for (int c = 0; c < s.Cols; ++c)
    for (int r = 0; r < s.Rows; ++r) {
      const AnimCell& cell = s.At(c, r);
      if (cell.Code == 0) continue;
      const Sprite& floor = art.Cell[Floor(cell.Code)];
      DrawMasked(floor.Pic, floor.Mask, s.X(c), s.Y(c, r), 0, frame);
      if (cell.Selected) DrawMasked(art.Sel.Pic, art.Sel.Mask, s.X(c), s.Y(c, r), 0, frame);
      else if (cell.Hover && cell.Kind) DrawMasked(art.Over.Pic, art.Over.Mask, s.X(c), s.Y(c, r), 0, frame);
    }
  for (int c = 0; c < s.Cols; ++c)
    for (int r = 0; r < s.Rows; ++r) {
      const AnimCell& cell = s.At(c, r);
      if (cell.Code == 0 || cell.Kind == 0 || cell.Fade >= 255) continue;
      const Sprite& obj = art.Object[theme - 1][cell.Kind - 1];
      DrawMasked(obj.Pic, obj.Mask, static_cast<int>(std::lround(s.X(c) + kObjectDX + cell.DX)),
                 static_cast<int>(std::lround(s.Y(c, r) + kObjectDY + cell.DY)), static_cast<uint8_t>(cell.Fade), frame);
    }
  for (int c = 0; c < s.Cols; ++c)
    for (int r = 0; r < s.Rows; ++r) {
      const int net = Net(s.At(c, r).Code);
      if (net) DrawMasked(art.Lock[net - 1].Pic, art.Lock[net - 1].Mask, s.X(c), s.Y(c, r), 0, frame);
    }
  platform::PlainCopy(edge, frame, 0, 0);
}

// --- frames -------------------------------------------------------------------------

// The card every animation is drawn on: a deep honey field with a frame.
platform::Picture Card(int w, int h) {
  Surface s(w, h, true);
  cairo_t* cr = s.cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  AddStop(g, 0, Hex(0x6A3E12));
  AddStop(g, 1, Hex(0x2E1804));
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  HoneycombLines(cr, 0, 0, w, h, 12);
  SetColour(cr, Hex(0xFFD070), 0.07);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
  SetColour(cr, Hex(0xF0B840));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  SetColour(cr, Hex(0x2A1404));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  return s.ToPicture();
}

// Cairo drawing over a finished frame (bursts, flames, the pointer's shadow).
template <typename F>
void Overlay(platform::Picture& frame, F&& draw) {
  Surface s(frame.Width(), frame.Height(), true);
  s.Paste(frame, 0, 0);
  draw(s.cr());
  frame = s.ToPicture();
}

void Sparkle(cairo_t* cr, double x, double y, double phase) {
  // phase 0..1: grows, then fades.
  const double r = 6 + 14 * phase, a = 1 - phase;
  StarPath(cr, x, y, r, r * 0.25, 4, phase * 0.8);
  SetColour(cr, Hex(0xFFF6C0), 0.9 * a);
  cairo_fill(cr);
  StarPath(cr, x, y, r * 0.6, r * 0.15, 4, phase * 0.8 + kPi / 4);
  SetColour(cr, {1, 1, 1}, a);
  cairo_fill(cr);
}

void Burst(cairo_t* cr, double x, double y, double phase) {
  const double r = 14 + 50 * phase, fade = 1 - phase;
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
  AddStop(p, 0, Hex(0xFFFFF0), fade);
  AddStop(p, 0.35, Hex(0xFFC030), fade);
  AddStop(p, 0.7, Hex(0xF05010), 0.8 * fade);
  AddStop(p, 1, Hex(0xA02000), 0.0);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Sparks flying out.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 10; ++i) {
    const double a = i * kPi / 5 + 0.2, r0 = 8 + 40 * phase, r1 = r0 + 8;
    cairo_move_to(cr, x + r0 * std::cos(a), y + r0 * std::sin(a));
    cairo_line_to(cr, x + r1 * std::cos(a), y + r1 * std::sin(a));
  }
  SetColour(cr, Hex(0xFFF0A0), fade);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void FlameAt(cairo_t* cr, double cx, double base, double h, double alpha) {
  cairo_move_to(cr, cx, base);
  cairo_curve_to(cr, cx - h * 0.5, base, cx - h * 0.45, base - h * 0.5, cx - h * 0.15, base - h * 0.75);
  cairo_curve_to(cr, cx - h * 0.05, base - h * 0.9, cx + h * 0.05, base - h * 0.95, cx + h * 0.1, base - h);
  cairo_curve_to(cr, cx + h * 0.3, base - h * 0.7, cx + h * 0.5, base - h * 0.4, cx + h * 0.42, base - h * 0.15);
  cairo_curve_to(cr, cx + h * 0.35, base, cx + h * 0.1, base, cx, base);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, base - h, 0, base);
  AddStop(g, 0, Hex(0xFFE060), alpha);
  AddStop(g, 0.6, Hex(0xFF7010), alpha);
  AddStop(g, 1, Hex(0xD02000), alpha * 0.9);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

platform::Picture Blend(const platform::Picture& a, const platform::Picture& b, double t) {
  platform::Picture out = a;
  for (int y = 0; y < a.Height(); ++y) {
    const uint8_t* pb = b.Row(y);
    uint8_t* po = out.Row(y);
    for (int i = 0; i < a.Stride(); ++i) po[i] = static_cast<uint8_t>(std::lround(po[i] + (pb[i] - po[i]) * t));
  }
  return out;
}

// Ends an animation by blending its last picture into its first over `n`
// frames, so that the loop runs on without a jump.
void CloseLoop(std::vector<platform::Picture>& frames, int n) {
  const platform::Picture first = frames.front(), last = frames.back();
  for (int i = 1; i <= n; ++i) frames.push_back(Blend(last, first, static_cast<double>(i) / (n + 1)));
}

void DrawPointer(const Sprite& pointer, double x, double y, platform::Picture& frame) {
  DrawMasked(pointer.Pic, pointer.Mask, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 0, frame);
}

double Ease(double t) { return t <= 0 ? 0 : t >= 1 ? 1 : 0.5 - 0.5 * std::cos(kPi * t); }

// Falls: an object `from` pixels above its cell drops 12 pixels a frame.
double FallOffset(double from, int frame) { return -std::max(0.0, from - 12.0 * frame); }

// --- 1: a line of three, through a net and a dark cell, and the fall after it ------------

std::vector<platform::Picture> RulesAnimation(const Art& art, const Sprite& hand) {
  const platform::Picture card = Card(kBigW, kBigH);
  // 6 columns of 4: 197 x 162 pixels, centred.
  Scene start(6, 4, 11, 4);
  const int kinds[4][6] = {{2, 3, 4, 1, 3, 2}, {4, 2, 1, 2, 4, 3}, {3, 4, 2, 1, 2, 4}, {2, 1, 3, 1, 4, 1}};
  for (int c = 0; c < 6; ++c)
    for (int r = 0; r < 4; ++r) start.At(c, r).Kind = kinds[r][c];
  start.At(3, 0).Kind = 3;
  start.At(3, 2).Code = 4;  // a net
  start.At(3, 3).Code = 2;  // a dark layer
  start.At(1, 3).Code = 3;
  start.At(4, 1).Code = 2;
  start.At(0, 1).Code = 5;

  // The swap: (2, 1) and (3, 1) change places, which lines up kind 1 in
  // rows 1..3 of column 3.
  const double ax = start.X(2), ay = start.Y(2, 1), bx = start.X(3), by = start.Y(3, 1);
  const double mx = (ax + bx) / 2, my = (ay + by) / 2, radius = std::hypot(bx - ax, by - ay) / 2;
  const double angA = std::atan2(ay - my, ax - mx);

  std::vector<platform::Picture> frames;
  auto frame = [&](const Scene& s) {
    platform::Picture f = card;
    DrawScene(art, 1, s, f);
    return f;
  };
  // 0..5: the hand comes to (2, 1) and selects it, then points at (3, 1).
  for (int i = 0; i < 6; ++i) {
    Scene s = start;
    const double t = Ease(i / 3.0);
    if (i >= 3) s.At(2, 1).Selected = true;
    s.At(i < 4 ? 2 : 3, 1).Hover = true;
    platform::Picture f = frame(s);
    const double px = i < 4 ? 150 - (150 - (ax + 18)) * t : ax + 18 + (bx - ax) * Ease((i - 3) / 2.0);
    const double py = i < 4 ? 150 - (150 - (ay + 16)) * t : ay + 16 + (by - ay) * Ease((i - 3) / 2.0);
    DrawPointer(hand, px, py, f);
    frames.push_back(f);
  }
  // 6..8: the two objects turn half a turn about their common midpoint.
  for (int i = 1; i <= 3; ++i) {
    Scene s = start;
    const double a = angA + kPi * i / 3.0;
    s.At(2, 1).Kind = 0;
    s.At(3, 1).Kind = 0;
    platform::Picture f = frame(s);
    // Draw the two objects at their rotated positions.
    for (int k = 0; k < 2; ++k) {
      const double ang = a + k * kPi;
      const int kind = k == 0 ? start.At(2, 1).Kind : start.At(3, 1).Kind;
      const Sprite& obj = art.Object[0][kind - 1];
      DrawMasked(obj.Pic, obj.Mask, static_cast<int>(std::lround(mx + radius * std::cos(ang) + kObjectDX)),
                 static_cast<int>(std::lround(my + radius * std::sin(ang) + kObjectDY)), 0, f);
    }
    DrawPointer(hand, bx + 18, by + 16, f);
    frames.push_back(f);
  }
  Scene swapped = start;
  std::swap(swapped.At(2, 1).Kind, swapped.At(3, 1).Kind);
  // 9..12: the line is hit: the net tears and keeps its object, the other two
  // objects fade, the dark layer under the lowest one breaks.
  Scene hit = swapped;
  hit.At(3, 2).Code = 1;
  hit.At(3, 3).Code = 1;
  for (int i = 0; i < 4; ++i) {
    Scene s = hit;
    s.At(3, 1).Fade = s.At(3, 3).Fade = std::min(255, 64 * (i + 1));
    platform::Picture f = frame(s);
    Overlay(f, [&](cairo_t* cr) {
      for (int r : {1, 2, 3}) Sparkle(cr, s.X(3) + 21, s.Y(3, r) + 18, i / 4.0);
    });
    frames.push_back(f);
  }
  // 13..19: column 3 falls: the freed object from row 2 to row 3, row 0's to
  // row 2, and two new objects drop in from above.
  Scene after = hit;
  after.At(3, 3).Kind = swapped.At(3, 2).Kind;
  after.At(3, 2).Kind = swapped.At(3, 0).Kind;
  after.At(3, 1).Kind = 4;
  after.At(3, 0).Kind = 2;
  const double from[4] = {72, 72, 72, 36};
  for (int i = 0; i < 7; ++i) {
    Scene s = after;
    for (int r = 0; r < 4; ++r) s.At(3, r).DY = FallOffset(from[r], i);
    frames.push_back(frame(s));
  }
  // 20..24: rest, then back to the start.
  for (int i = 0; i < 5; ++i) frames.push_back(frame(after));
  CloseLoop(frames, 4);
  return frames;
}

// --- 2..5: the power tools ---------------------------------------------------------------

// Three columns of two on a 120 x 104 card.
Scene ToolScene(const int (&kinds)[2][3]) {
  Scene s(3, 2, 8, 7);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) s.At(c, r).Kind = kinds[r][c];
  return s;
}

// The tool (as a cursor in hand) comes to `target`'s cell, strikes, the
// `struck` cells clear with `effect`, and new objects fall in.
template <typename Effect>
std::vector<platform::Picture> ToolAnimation(const Art& art, int theme, const Sprite& tool, Scene start,
                                             std::vector<std::pair<int, int>> struck, std::pair<int, int> target,
                                             const int (&refill)[2][3], Effect effect) {
  const platform::Picture card = Card(kCardW, kCardH);
  std::vector<platform::Picture> frames;
  auto frame = [&](const Scene& s) {
    platform::Picture f = card;
    DrawScene(art, theme, s, f);
    return f;
  };
  const double tx = start.X(target.first) + 5, ty = start.Y(target.first, target.second) + 2;
  // 0..6: the tool moves in from the upper right and hovers.
  for (int i = 0; i < 7; ++i) {
    Scene s = start;
    const double t = Ease(i / 5.0);
    if (i >= 5) {
      for (auto [c, r] : struck) s.At(c, r).Hover = true;
    }
    platform::Picture f = frame(s);
    DrawMasked(tool.Pic, tool.Mask, static_cast<int>(std::lround(kCardW - 20 + (tx - (kCardW - 20)) * t)),
               static_cast<int>(std::lround(-20 + (ty + 20) * t)), 0, f);
    frames.push_back(f);
  }
  // 7..11: the strike.
  for (int i = 0; i < 5; ++i) {
    Scene s = start;
    for (auto [c, r] : struck) s.At(c, r).Fade = std::min(255, 52 * (i + 1));
    platform::Picture f = frame(s);
    Overlay(f, [&](cairo_t* cr) { effect(cr, s, struck, i / 5.0); });
    frames.push_back(f);
  }
  // 12..17: objects fall into the gaps, from the cells above or from the top.
  Scene after = start;
  for (int c = 0; c < 3; ++c) {
    std::vector<int> stay;
    for (int r = 1; r >= 0; --r) {
      const bool gone = std::find(struck.begin(), struck.end(), std::pair{c, r}) != struck.end();
      if (!gone) stay.push_back(r);
    }
    // Survivors sink to the bottom of their column, new kinds fill the top.
    int r = 1;
    for (int from : stay) {
      after.At(c, r).Kind = start.At(c, from).Kind;
      after.At(c, r).DY = -36.0 * (r - from);
      --r;
    }
    for (int k = 0; r >= 0; --r, ++k) {
      after.At(c, r).Kind = refill[r][c];
      after.At(c, r).DY = -36.0 * (r + 1 + k) - 10;
    }
  }
  for (int i = 0; i < 6; ++i) {
    Scene s = after;
    for (auto& cell : s.Cells) cell.DY = FallOffset(-cell.DY, i);
    frames.push_back(frame(s));
  }
  for (auto& cell : after.Cells) cell.DY = 0;
  // 18..21: rest, then back to the start.
  for (int i = 0; i < 4; ++i) frames.push_back(frame(after));
  CloseLoop(frames, 4);
  return frames;
}

std::vector<platform::Picture> TrashAnimation(const Art& art) {
  const int kinds[2][3] = {{2, 4, 3}, {3, 1, 4}};
  const int refill[2][3] = {{0, 2, 0}, {0, 0, 0}};
  return ToolAnimation(art, 3, art.Tool[0], ToolScene(kinds), {{1, 1}}, {1, 1}, refill,
                       [](cairo_t* cr, const Scene& s, const auto& struck, double t) {
                         for (auto [c, r] : struck) {
                           // A puff of dust.
                           for (int k = 0; k < 6; ++k) {
                             const double a = k * kPi / 3 + 0.3, d = 4 + 16 * t;
                             cairo_arc(cr, s.X(c) + 21 + d * std::cos(a), s.Y(c, r) + 18 + d * std::sin(a),
                                       4 + 3 * t, 0, 2 * kPi);
                             SetColour(cr, Hex(0xE8E0D0), 0.7 * (1 - t));
                             cairo_fill(cr);
                           }
                         }
                       });
}

std::vector<platform::Picture> BombAnimation(const Art& art) {
  const int kinds[2][3] = {{1, 3, 2}, {4, 2, 3}};
  const int refill[2][3] = {{3, 1, 4}, {2, 4, 1}};
  // Column 1 is odd: the cell (1, 0) has all five other cells as neighbours.
  return ToolAnimation(art, 2, art.Tool[1], ToolScene(kinds), {{1, 0}, {0, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}},
                       {1, 0}, refill, [](cairo_t* cr, const Scene& s, const auto&, double t) {
                         Burst(cr, s.X(1) + 21, s.Y(1, 0) + 18, t);
                       });
}

std::vector<platform::Picture> FireAnimation(const Art& art) {
  const int kinds[2][3] = {{2, 1, 2}, {3, 2, 1}};
  const int refill[2][3] = {{4, 3, 3}, {0, 0, 0}};
  return ToolAnimation(art, 4, art.Tool[3], ToolScene(kinds), {{0, 0}, {2, 0}, {1, 1}}, {1, 1}, refill,
                       [](cairo_t* cr, const Scene& s, const auto& struck, double t) {
                         for (auto [c, r] : struck)
                           FlameAt(cr, s.X(c) + 21, s.Y(c, r) + 32, 26 + 10 * std::sin(t * kPi), 1 - t * 0.8);
                       });
}

// Extra time: the clock flies up into a short time bar, which fills. All of
// it stays out of the card's lower right corner, which card 5 covers.
std::vector<platform::Picture> TimeAnimation(const Art& art) {
  const platform::Picture card = Card(kCardW, kCardH);
  const Sprite& clock = art.Tool[2];
  constexpr double kBarX = 10, kBarY = 14, kBarW = 100, kBarH = 14;
  auto draw = [&](double fill, double clockX, double clockY, int clockFade, double glow) {
    platform::Picture f = card;
    Overlay(f, [&](cairo_t* cr) {
      RoundRectPath(cr, kBarX, kBarY, kBarW, kBarH, kBarH / 2);
      SetColour(cr, Hex(0x1E1006));
      cairo_fill_preserve(cr);
      cairo_save(cr);
      cairo_clip(cr);
      cairo_rectangle(cr, kBarX, kBarY, kBarW * fill, kBarH);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, kBarY, 0, kBarY + kBarH);
      AddStop(g, 0, Hex(0xFFE680));
      AddStop(g, 0.5, Hex(0xF0A810));
      AddStop(g, 1, Hex(0xB86A08));
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      cairo_restore(cr);
      RoundRectPath(cr, kBarX, kBarY, kBarW, kBarH, kBarH / 2);
      SetColour(cr, Hex(0xF0B840));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      if (glow > 0) {
        RoundRectPath(cr, kBarX - 3, kBarY - 3, kBarW + 6, kBarH + 6, kBarH / 2 + 3);
        SetColour(cr, Hex(0xFFF0A0), 0.6 * glow);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
      }
    });
    if (clockFade > 0 && clockFade < 255) {
      // "+50" rises from the clock as it goes into the bar.
      platform::Font font;
      font.TextColor = {255, 240, 160};
      platform::DrawText(f, static_cast<int>(clockX) + 30, static_cast<int>(clockY) + 10 - clockFade / 16, "+50", font);
    }
    if (clockFade < 255)
      DrawMasked(clock.Pic, clock.Mask, static_cast<int>(std::lround(clockX)), static_cast<int>(std::lround(clockY)),
                 static_cast<uint8_t>(clockFade), f);
    return f;
  };
  std::vector<platform::Picture> frames;
  const double low = 0.25, high = 0.8;
  // 0..4: waiting, the clock sits at the lower left.
  for (int i = 0; i < 5; ++i) frames.push_back(draw(low, 12, 62, 0, 0));
  // 5..12: it slides right and up towards the bar.
  for (int i = 1; i <= 8; ++i) {
    const double t = Ease(i / 8.0);
    frames.push_back(draw(low, 12 + 40 * t, 62 - 30 * t, 0, 0));
  }
  // 13..22: it fades while the bar fills.
  for (int i = 1; i <= 10; ++i) {
    const double t = i / 10.0;
    frames.push_back(draw(low + (high - low) * t, 52, 32, std::min(255, static_cast<int>(255 * t)), std::sin(kPi * t)));
  }
  for (int i = 0; i < 4; ++i) frames.push_back(draw(high, 52, 32, 255, 0));
  CloseLoop(frames, 5);
  return frames;
}

void WriteBoa(const std::filesystem::path& path, const std::string& text, const std::vector<platform::Picture>& frames) {
  const std::string data = EncodeBoa(1, static_cast<uint16_t>(frames[0].Width()),
                                     static_cast<uint16_t>(frames[0].Height()), 100, text, DiffFrames(frames));
  std::ofstream f(path, std::ios::binary);
  if (!f) platform::ThrowCannotOpen(path.string());
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!f) platform::ThrowCannotOpen(path.string());
}

}  // namespace

void WriteAnimations(const Art& art, const std::filesystem::path& dir) {
  const Sprite hand = HandPointer();
  WriteBoa(dir / "1.boa", "Zumbrel: a line of three", RulesAnimation(art, hand));
  WriteBoa(dir / "2.boa", "Zumbrel: the trash", TrashAnimation(art));
  WriteBoa(dir / "3.boa", "Zumbrel: extra time", TimeAnimation(art));
  WriteBoa(dir / "4.boa", "Zumbrel: the bomb", BombAnimation(art));
  WriteBoa(dir / "5.boa", "Zumbrel: fire", FireAnimation(art));
}

}  // namespace gen

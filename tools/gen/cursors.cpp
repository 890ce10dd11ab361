// The five cursors, 32 x 32 with straight alpha: the game's arrow (hot spot at
// its tip), the pointing hand (at the fingertip) and the three power tools in
// hand (at the middle of the tool, where it strikes).
#include "platform/ImageFiles.h"
#include "tools/gen/Gen.h"

namespace gen {
namespace {

constexpr int kSize = 32;

platform::CursorImage FromSprite(const Sprite& s, int hotX, int hotY) {
  platform::CursorImage c;
  c.Width = s.Width();
  c.Height = s.Height();
  c.HotX = hotX;
  c.HotY = hotY;
  c.Rgba.reserve(static_cast<size_t>(c.Width) * c.Height * 4);
  for (int y = 0; y < c.Height; ++y)
    for (int x = 0; x < c.Width; ++x) {
      const platform::Color p = s.Pic.Pixel(x, y);
      c.Rgba.insert(c.Rgba.end(), {p.R, p.G, p.B, s.Mask.Pixel(x, y).R});
    }
  return c;
}

}  // namespace

Sprite ArrowPointer() {
  return RenderSprite(kSize, kSize, [](cairo_t* cr) {
    auto shape = [cr](double dx, double dy) {
      cairo_new_path(cr);
      cairo_move_to(cr, 1.5 + dx, 1.5 + dy);
      cairo_line_to(cr, 1.5 + dx, 22 + dy);
      cairo_line_to(cr, 6.5 + dx, 17.5 + dy);
      cairo_line_to(cr, 10.5 + dx, 26 + dy);
      cairo_line_to(cr, 14 + dx, 24.5 + dy);
      cairo_line_to(cr, 10.2 + dx, 16.2 + dy);
      cairo_line_to(cr, 16.5 + dx, 16 + dy);
      cairo_close_path(cr);
    };
    shape(1.5, 1.5);
    SetColour(cr, {0, 0, 0}, 0.3);
    cairo_fill(cr);
    shape(0, 0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 14, 22);
    AddStop(g, 0, Hex(0xFFF4C0));
    AddStop(g, 1, Hex(0xF0A818));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Hex(0x3A1E04));
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
  });
}

// A hand pointing up with its index finger; the fingertip is at (12, 1).
Sprite HandPointer() {
  return RenderSprite(kSize, kSize, [](cairo_t* cr) {
    auto shape = [cr](double dx, double dy) {
      cairo_new_path(cr);
      cairo_translate(cr, dx, dy);
      // Index finger.
      RoundRectPath(cr, 9.5, 1, 5, 17, 2.5);
      // Folded fingers and palm.
      RoundRectPath(cr, 14, 10, 4.6, 10, 2.3);
      RoundRectPath(cr, 18.2, 11.5, 4.4, 9, 2.2);
      RoundRectPath(cr, 22.2, 13, 4.2, 8, 2.1);
      RoundRectPath(cr, 9.5, 15, 17, 12, 5);
      // Thumb.
      cairo_new_sub_path(cr);
      cairo_move_to(cr, 10.5, 20);
      cairo_curve_to(cr, 7, 17, 4.5, 14.5, 3.5, 16.5);
      cairo_curve_to(cr, 2.5, 18.5, 6, 23, 10.5, 26.5);
      cairo_close_path(cr);
      cairo_translate(cr, -dx, -dy);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    shape(1.5, 1.5);
    SetColour(cr, {0, 0, 0}, 0.3);
    cairo_fill(cr);
    // Outline first, thick, then the fill over it: the overlapping parts
    // merge into one glove.
    shape(0, 0);
    SetColour(cr, Hex(0x3A1E04));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke_preserve(cr);
    SetColour(cr, Hex(0xFFFBEA));
    cairo_fill(cr);
    // Knuckle creases.
    cairo_move_to(cr, 14.2, 15.5);
    cairo_line_to(cr, 14.2, 19);
    cairo_move_to(cr, 18.4, 16);
    cairo_line_to(cr, 18.4, 19.5);
    cairo_move_to(cr, 22.4, 17);
    cairo_line_to(cr, 22.4, 20);
    SetColour(cr, Hex(0x8A6A3A), 0.8);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  });
}

void WriteCursors(const Art& art, const std::filesystem::path& dir) {
  auto save = [&](const platform::CursorImage& c, const char* name) {
    platform::SaveCursorFile(c, (dir / name).string());
  };
  save(FromSprite(ArrowPointer(), 1, 1), "def.cur");
  save(FromSprite(HandPointer(), 12, 1), "hand.cur");
  save(FromSprite(art.Tool[0], 15, 16), "trash.cur");
  save(FromSprite(art.Tool[1], 14, 19), "bomb.cur");
  save(FromSprite(art.Tool[3], 15, 18), "fire.cur");
}

}  // namespace gen

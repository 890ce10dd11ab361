// The five cursors, 32 x 32 with straight alpha: the game's arrow (hot spot at
// its tip), the pointing hand (at the fingertip) and the three power tools in
// hand (at the middle of the tool, where it strikes).
#include <algorithm>
#include <cstdint>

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

// A power tool in hand: the tool icon shrunk a little and ringed with a white
// halo and a soft shadow, so that even the dark bomb reads over the dark
// board and the honey background alike.
Sprite ToolInHand(const Sprite& icon, double scale) {
  // The icon as a premultiplied Cairo surface.
  cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon.Width(), icon.Height());
  cairo_surface_flush(src);
  unsigned char* data = cairo_image_surface_get_data(src);
  const int stride = cairo_image_surface_get_stride(src);
  for (int y = 0; y < icon.Height(); ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < icon.Width(); ++x) {
      const platform::Color c = icon.Pic.Pixel(x, y);
      const uint32_t a = icon.Mask.Pixel(x, y).R;
      auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
      row[x] = (a << 24) | (pm(c.R) << 16) | (pm(c.G) << 8) | pm(c.B);
    }
  }
  cairo_surface_mark_dirty(src);
  Sprite shrunk = RenderSprite(kSize, kSize, [&](cairo_t* cr) {
    const double off = (kSize - icon.Width() * scale) / 2;
    cairo_translate(cr, off, off);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
  });
  cairo_surface_destroy(src);
  // Grow the coverage by one pixel for the halo.
  auto alpha = [&](int x, int y) {
    return (x < 0 || y < 0 || x >= kSize || y >= kSize) ? 0 : shrunk.Mask.Pixel(x, y).R;
  };
  Sprite out;
  out.Pic.SetSize(kSize, kSize);
  out.Mask.SetSize(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      int halo = 0, shadow = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int w = (dx == 0 || dy == 0) ? 255 : 200;  // rounder corners
          halo = std::max(halo, alpha(x + dx, y + dy) * w / 255);
          shadow = std::max(shadow, alpha(x + dx - 1, y + dy - 1) * w / 255);
        }
      // Shadow under the halo under the icon, blended as straight colour.
      const double as = shadow / 255.0 * 0.4, ah = halo / 255.0, ai = alpha(x, y) / 255.0;
      double r = 0, g = 0, b = 0, a = as;
      auto over = [&](double cr_, double cg, double cb, double ca) {
        const double na = ca + a * (1 - ca);
        if (na <= 0) return;
        r = (cr_ * ca + r * a * (1 - ca)) / na;
        g = (cg * ca + g * a * (1 - ca)) / na;
        b = (cb * ca + b * a * (1 - ca)) / na;
        a = na;
      };
      over(255, 250, 235, ah);
      const platform::Color c = shrunk.Pic.Pixel(x, y);
      over(c.R, c.G, c.B, ai);
      auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); };
      out.Pic.SetPixel(x, y, {byte(r), byte(g), byte(b)});
      const uint8_t m = byte(a * 255);
      out.Mask.SetPixel(x, y, {m, m, m});
    }
  return out;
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
  // The tools strike where their middle is: the hot spot sits there, on
  // the shrunk icon (scale 0.84 about the cursor's centre).
  auto spot = [](double v) { return static_cast<int>(16 + (v - 16) * 0.84 + 0.5); };
  save(FromSprite(ToolInHand(art.Tool[0], 0.84), spot(15.5), spot(18)), "trash.cur");
  save(FromSprite(ToolInHand(art.Tool[1], 0.84), spot(14), spot(19)), "bomb.cur");
  save(FromSprite(ToolInHand(art.Tool[3], 0.84), spot(15.5), spot(20)), "fire.cur");
}

}  // namespace gen

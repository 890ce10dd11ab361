// Shared helpers: Cairo surfaces to pictures and masks, file writing, the
// seeded random generator and the paths every art file uses.
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/ImageFiles.h"
#include "tools/gen/Gen.h"

namespace gen {

// With opaque set, the surface has no alpha channel (RGB24); otherwise it is ARGB32 with
// premultiplied alpha. A failed creation is reported by the surface's status, not by a null
// pointer, so that status is checked and turned into an exception.
Surface::Surface(int width, int height, bool opaque)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width,
                                          height)),
      cr_(cairo_create(surface_)) {
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create a drawing surface");
}

Surface::~Surface() {
  // The context is released before the surface it draws on.
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

Sprite Surface::ToSprite() {
  // Flushing first makes any drawing Cairo still holds back land in the pixel data read below.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  Sprite s;
  s.Pic.SetSize(width_, height_);
  s.Mask.SetSize(width_, height_);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(data + y * stride);
    uint8_t* pic = s.Pic.Row(y);
    uint8_t* mask = s.Mask.Row(y);
    for (int x = 0; x < width_; ++x) {
      const uint32_t v = src[x];
      // Each pixel is one native 32-bit word with alpha in the top byte, then red, green and blue,
      // so the low byte is blue.
      const unsigned a = v >> 24;
      // Undo the premultiplication, rounding to the nearest byte; where the
      // sprite is fully transparent its colour is never seen, keep it black.
      auto straight = [a](unsigned c) -> uint8_t {
        if (a == 0) return 0;
        // Example: a premultiplied channel of 64 under alpha 128 gives (64*255 + 64) / 128 = 128.
        const unsigned s = (c * 255 + a / 2) / a;
        return static_cast<uint8_t>(s > 255 ? 255 : s);
      };
      // The picture stores its three bytes per pixel in the word's low-to-high order: blue, green,
      // red.
      pic[3 * x + 0] = straight(v & 0xFF);
      pic[3 * x + 1] = straight((v >> 8) & 0xFF);
      pic[3 * x + 2] = straight((v >> 16) & 0xFF);
      // The mask is grey, with alpha in all three channels, so 255 marks a fully covered pixel.
      mask[3 * x + 0] = mask[3 * x + 1] = mask[3 * x + 2] = static_cast<uint8_t>(a);
    }
  }
  return s;
}

// The channels are copied as stored, without undoing premultiplication, and alpha is dropped; on
// an opaque surface that is exactly the drawn colour.
platform::Picture Surface::ToPicture() {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  platform::Picture pic(width_, height_);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(data + y * stride);
    uint8_t* dst = pic.Row(y);
    for (int x = 0; x < width_; ++x) {
      dst[3 * x + 0] = src[x] & 0xFF;
      dst[3 * x + 1] = (src[x] >> 8) & 0xFF;
      dst[3 * x + 2] = (src[x] >> 16) & 0xFF;
    }
  }
  return pic;
}

void Surface::Paste(const platform::Picture& pic, int x0, int y0) {
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < pic.Height(); ++y) {
    // Rows and columns that fall outside the surface are skipped, so a picture may hang over any
    // edge or lie at negative offsets.
    if (y + y0 < 0 || y + y0 >= height_) continue;
    uint32_t* dst = reinterpret_cast<uint32_t*>(data + (y + y0) * stride);
    const uint8_t* src = pic.Row(y);
    for (int x = 0; x < pic.Width(); ++x) {
      if (x + x0 < 0 || x + x0 >= width_) continue;
      // Pasted pixels are fully opaque, and the picture's bytes are read back in the same blue,
      // green, red order that ToPicture writes.
      dst[x + x0] = 0xFF000000u | (uint32_t(src[3 * x + 2]) << 16) | (uint32_t(src[3 * x + 1]) << 8) |
                    src[3 * x];
    }
  }
  // After writing the pixel memory directly, Cairo must be told it changed before it draws on this
  // surface again.
  cairo_surface_mark_dirty(surface_);
}

void SavePicture(const platform::Picture& pic, const std::filesystem::path& dir,
                 const std::string& name) {
  // The name is given without an extension; ".bmp" is appended here.
  platform::SaveBmp(pic, (dir / (name + ".bmp")).string());
}

void SaveSprite(const Sprite& sprite, const std::filesystem::path& dir, const std::string& name,
                const std::string& maskName) {
  SavePicture(sprite.Pic, dir, name);
  // An empty mask name writes the picture alone.
  if (!maskName.empty()) SavePicture(sprite.Mask, dir, maskName);
}

uint64_t Rng::Next() {
  // The state advances by a fixed step and two shift-xor-multiply rounds mix it, so the same seed
  // always yields the same sequence.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits scaled by 2^-53 give a double in [0, 1) with every step equally likely.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

Rgb Mix(Rgb a, Rgb b, double t) {
  // t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

void SetColour(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.R, c.G, c.B, alpha);
}

void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.R, c.G, c.B, alpha);
}

void HexPath(cairo_t* cr, double x, double y, double w, double h) {
  // The hexagon fills the w by h box with its points at the middle of the left and right sides;
  // for example, w = 42 gives side = 11, so the top edge runs from x + 11 to x + 31.
  const double side = w * 11.0 / 42.0;
  // A new sub-path keeps the first vertex from being joined to whatever point the path ended on
  // before.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, y + h / 2);
  cairo_line_to(cr, x + side, y);
  cairo_line_to(cr, x + w - side, y);
  cairo_line_to(cr, x + w, y + h / 2);
  cairo_line_to(cr, x + w - side, y + h);
  cairo_line_to(cr, x + side, y + h);
  cairo_close_path(cr);
}

void HexAround(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 6; ++i) {
    // Vertices step by 60 degrees from the rightmost one at (cx + r, cy), so the top and bottom
    // edges are flat.
    const double a = i * std::numbers::pi / 3;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  // Quarter arcs run clockwise from the top-right corner; Cairo joins each arc's end to the next
  // with a straight line, giving the four sides.
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 2 * points; ++i) {
    // Vertices alternate between the outer and inner radius every pi / points radians; with
    // rotation 0 the first outer point is straight up, because y grows downwards.
    const double a = rotation - std::numbers::pi / 2 + i * std::numbers::pi / points;
    const double r = (i % 2 == 0) ? outer : inner;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void HeartPath(cairo_t* cr, double cx, double cy, double s) {
  // s is the half width; the point lies at cy + 0.95 s.
  cairo_new_sub_path(cr);
  // Four Bézier curves, mirrored about cx, run from the bottom point to the dip at cy - 0.5 s and
  // back, with the lobes reaching cx plus or minus s.
  cairo_move_to(cr, cx, cy + 0.95 * s);
  cairo_curve_to(cr, cx - 0.35 * s, cy + 0.6 * s, cx - 1.0 * s, cy + 0.2 * s, cx - 1.0 * s,
                 cy - 0.3 * s);
  cairo_curve_to(cr, cx - 1.0 * s, cy - 0.85 * s, cx - 0.25 * s, cy - 1.0 * s, cx,
                 cy - 0.5 * s);
  cairo_curve_to(cr, cx + 0.25 * s, cy - 1.0 * s, cx + 1.0 * s, cy - 0.85 * s, cx + 1.0 * s,
                 cy - 0.3 * s);
  cairo_curve_to(cr, cx + 1.0 * s, cy + 0.2 * s, cx + 0.35 * s, cy + 0.6 * s, cx, cy + 0.95 * s);
  cairo_close_path(cr);
}

void GlossyFill(cairo_t* cr, Rgb base, double cx, double cy, double radius) {
  // The path is copied because the stroke below consumes it and the clip needs it again; cx, cy
  // and radius only place the gradients, while the shape is whatever path the caller built.
  cairo_path_t* path = cairo_copy_path(cr);
  // Body: light upper left, deep lower right.
  cairo_pattern_t* body = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4,
                                                      radius * 0.1, cx, cy, radius * 1.15);
  AddStop(body, 0.0, Lighter(base, 0.45));
  AddStop(body, 0.55, base);
  AddStop(body, 1.0, Darker(base, 0.45));
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  // Outline, a darker shade of the body.
  SetColour(cr, Darker(base, 0.6), 0.9);
  cairo_set_line_width(cr, 1.1);
  // The 1.1-wide stroke is centred on the edge, so half of it falls outside the filled shape.
  cairo_stroke(cr);
  // A reflected glow along the lower edge, clipped to the shape.
  cairo_save(cr);
  cairo_append_path(cr, path);
  cairo_clip(cr);
  cairo_pattern_t* glow = cairo_pattern_create_linear(0, cy + radius * 0.3, 0, cy + radius);
  AddStop(glow, 0.0, Lighter(base, 0.5), 0.0);
  AddStop(glow, 1.0, Lighter(base, 0.5), 0.45);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  // Restoring drops the clip, so later drawing is not confined to the shape.
  cairo_restore(cr);
  cairo_path_destroy(path);
}

void Highlight(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The pattern is set under this scale, so its unit circle becomes an rx by ry ellipse that fades
  // to transparent at the rim.
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  AddStop(p, 0.0, {1, 1, 1}, alpha);
  AddStop(p, 0.6, {1, 1, 1}, alpha * 0.55);
  AddStop(p, 1.0, {1, 1, 1}, 0.0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void HoneycombLines(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
  // Flat-topped hexagons tile when columns are 1.5 r apart and rows are sqrt(3) r apart, with odd
  // columns shifted half a row; for example, r = 10 gives dx = 15 and dy ≈ 17.32.
  const double dx = 1.5 * r, dy = std::sqrt(3.0) * r;
  int col = 0;
  // Starting a cell before x0 and y0 and running past x1 and y1 covers the whole area with whole
  // hexagons; only paths are added, and the caller strokes them.
  for (double cx = x0 - r; cx < x1 + 2 * r; cx += dx, ++col) {
    const double off = (col % 2) ? dy / 2 : 0;
    for (double cy = y0 - dy + off; cy < y1 + dy; cy += dy) HexAround(cr, cx, cy, r);
  }
}

std::vector<Pt> RegularPoints(double cx, double cy, double r, int n, double rotation) {
  std::vector<Pt> pts;
  for (int i = 0; i < n; ++i) {
    // With n = 0 the loop never runs and the result is empty; with rotation 0 the first point lies
    // to the right of the centre.
    const double a = rotation + i * 2 * std::numbers::pi / n;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  // The path is kept in device space, so the ellipse keeps its shape after the restore, while a
  // later stroke uses the unscaled line width.
  cairo_restore(cr);
}

}  // namespace gen

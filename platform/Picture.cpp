/*
 * Carries Picture's change counter, the hooks that run when a pinned or recording picture is
 * touched, resizing, and the free drawing primitives. Each primitive except CopyArea first asks
 * Recorder(): a recording destination gets the operation appended to its DrawList and its own
 * pixels stay untouched. Otherwise the primitive clips to the picture and writes blue-green-red
 * bytes through Row or SetPixel. Those calls Touch the picture, so Version changes and any pinning
 * DrawList keeps a copy before the pixels change.
 */
#include "platform/Picture.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/DrawList.h"

namespace platform {

// A new number is drawn from the process-wide counter only when touched_ is set; otherwise the
// stored one is returned. The counter starts at 0 and the first number handed out is 1.
uint64_t Picture::Version() const {
  // Pictures are made on loader threads too; the number only has to be new.
  static std::atomic<uint64_t> last{0};
  if (touched_) {
    version_ = last.fetch_add(1, std::memory_order_relaxed) + 1;
    touched_ = false;
  }
  return version_;
}

void Picture::TouchPinnedOrRecording() {
  // Touch calls this before the write, so the list copies the pixels as they were.
  if (pinnedBy_) Unpin();
  if (recorder_) DrawnWhileRecording();
}

void Picture::Unpin() const {
  DrawList* list = pinnedBy_;
  // Cleared before Keep, so a later Touch or the destructor does not hand the picture to the list
  // a second time.
  pinnedBy_ = nullptr;
  list->Keep(*this);
}

void Picture::DrawnWhileRecording() {
  // One flag for every picture: the warning is printed once per process.
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, "Zumbrel: a recording frame was drawn into directly; that drawing does not show\n");
  if (CheckingFrames()) std::abort();
}

void Picture::SetSize(int width, int height) {
  assert(width >= 0 && height >= 0 && "picture sizes are never negative");
  Touch();
  width_ = width;
  height_ = height;
  // Width is widened to size_t first, so a 40000 x 40000 picture needs 4.8e9 bytes instead of
  // overflowing int.
  data_.assign(static_cast<size_t>(width) * height * 3, 0);
}

void Picture::SetSize(int width, int height, Color fill) {
  SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    uint8_t* p = Row(y);
    for (int x = 0; x < width; ++x, p += 3) {
      p[0] = fill.B;
      p[1] = fill.G;
      p[2] = fill.R;
    }
  }
}

void PlainCopy(const Picture& src, Picture& dst, int x, int y) {
  if (DrawList* list = dst.Recorder()) return list->AddCopy(src, x, y);
  // Example: a source 10 wide at x = -3 on a destination 100 wide gives x0 = 0 and x1 = 7, so 7
  // pixels are copied, starting at source column 3.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(dst.Width(), x + src.Width());
  const int y1 = std::min(dst.Height(), y + src.Height());
  if (x0 >= x1 || y0 >= y1) return;
  const size_t bytes = static_cast<size_t>(x1 - x0) * 3;
  for (int row = y0; row < y1; ++row)
    std::memcpy(dst.Row(row) + 3 * x0, src.Row(row - y) + 3 * (x0 - x), bytes);
}

void CopyArea(const Picture& from, Picture& to, const Rect& area) {
  // Clipping to both pictures keeps every row valid in each; no overlap gives Rect{}, whose
  // Bottom() is 0, so nothing is copied.
  const Rect r = Intersection(Intersection(area, Rect{0, 0, from.Width(), from.Height()}),
                              Rect{0, 0, to.Width(), to.Height()});
  for (int y = r.Y; y < r.Bottom(); ++y)
    std::memcpy(to.Row(y) + 3 * r.X, from.Row(y) + 3 * r.X, 3 * static_cast<size_t>(r.W));
}

void FillRect(Picture& pic, int left, int top, int right, int bottom, Color c) {
  if (DrawList* list = pic.Recorder()) return list->AddFill(left, top, right, bottom, c);
  left = std::max(0, left);
  top = std::max(0, top);
  right = std::min(pic.Width(), right);
  bottom = std::min(pic.Height(), bottom);
  if (left >= right || top >= bottom) return;
  // One row pixel by pixel, the others copied from it.
  uint8_t* first = pic.Row(top) + 3 * left;
  for (int x = left; x < right; ++x) pic.SetPixel(x, top, c);
  const size_t bytes = static_cast<size_t>(right - left) * 3;
  for (int y = top + 1; y < bottom; ++y) std::memcpy(pic.Row(y) + 3 * left, first, bytes);
}

void DrawEllipse(Picture& image, int left, int top, int width, int height, Color brush, Color pen) {
  if (DrawList* list = image.Recorder()) return list->AddEllipse(left, top, width, height, brush, pen);
  if (width <= 0 || height <= 0) return;
  // Antialiased by 4 x 4 samples per pixel: samples inside the inner
  // ellipse take the brush, those in the one-pixel ring the pen, the rest
  // leave the background.
  constexpr int kSub = 4;
  const double rx = width / 2.0, ry = height / 2.0;
  // Inner radii are one pixel less; at width or height 2 or less one of them is 0, so every
  // covered sample takes the pen.
  const double irx = std::max(0.0, rx - 1.0), iry = std::max(0.0, ry - 1.0);
  for (int py = 0; py < height; ++py) {
    const int sy = top + py;
    if (sy < 0 || sy >= image.Height()) continue;
    for (int px = 0; px < width; ++px) {
      const int sx = left + px;
      if (sx < 0 || sx >= image.Width()) continue;
      int penSamples = 0, brushSamples = 0;
      for (int j = 0; j < kSub; ++j)
        for (int i = 0; i < kSub; ++i) {
          // Sample centres sit at 1/8, 3/8, 5/8 and 7/8 of the pixel, measured from the ellipse's
          // centre.
          const double dx = px + (i + 0.5) / kSub - rx, dy = py + (j + 0.5) / kSub - ry;
          if ((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) > 1.0) continue;
          const bool inner = irx > 0 && iry > 0 && (dx * dx) / (irx * irx) + (dy * dy) / (iry * iry) <= 1.0;
          ++(inner ? brushSamples : penSamples);
        }
      if (penSamples + brushSamples == 0) continue;
      const Color bg = image.Pixel(sx, sy);
      constexpr int n = kSub * kSub;
      auto ch = [&](uint8_t b, uint8_t p, uint8_t br) {
        // Coverage-weighted mean, rounded by n / 2. Example: 8 pen samples of 255 over black give
        // (2040 + 8) / 16 = 128.
        return static_cast<uint8_t>((b * (n - penSamples - brushSamples) + p * penSamples + br * brushSamples + n / 2) /
                                    n);
      };
      image.SetPixel(sx, sy, Color{ch(bg.R, pen.R, brush.R), ch(bg.G, pen.G, brush.G), ch(bg.B, pen.B, brush.B)});
    }
  }
}

void DrawLine(Picture& pic, int x0, int y0, int x1, int y1, Color c) {
  if (DrawList* list = pic.Recorder()) return list->AddLine(x0, y0, x1, y1, c);
  // Bresenham; the end point belongs to the next segment, as with a pen's LineTo.
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  // The loop ends on reaching the end point, so a zero-length line draws nothing.
  while (x0 != x1 || y0 != y1) {
    // Clipped pixel by pixel, so a line may start or end outside the picture.
    if (x0 >= 0 && y0 >= 0 && x0 < pic.Width() && y0 < pic.Height()) pic.SetPixel(x0, y0, c);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

}  // namespace platform

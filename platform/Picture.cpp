#include "platform/Picture.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

namespace platform {

void Picture::SetSize(int width, int height) {
  assert(width >= 0 && height >= 0 && "picture sizes are never negative");
  width_ = width;
  height_ = height;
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
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(dst.Width(), x + src.Width());
  const int y1 = std::min(dst.Height(), y + src.Height());
  if (x0 >= x1 || y0 >= y1) return;
  const size_t bytes = static_cast<size_t>(x1 - x0) * 3;
  for (int row = y0; row < y1; ++row)
    std::memcpy(dst.Row(row) + 3 * x0, src.Row(row - y) + 3 * (x0 - x), bytes);
}

void FillRect(Picture& pic, int left, int top, int right, int bottom, Color c) {
  left = std::max(0, left);
  top = std::max(0, top);
  right = std::min(pic.Width(), right);
  bottom = std::min(pic.Height(), bottom);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) pic.SetPixel(x, y, c);
}

void DrawLine(Picture& pic, int x0, int y0, int x1, int y1, Color c) {
  // Bresenham; the end point belongs to the next segment, as with a pen's LineTo.
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (x0 != x1 || y0 != y1) {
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

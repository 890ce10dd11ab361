// A 24-bit picture: rows from the top, three bytes per pixel in the order
// blue, green, red, with direct row access. Rows are packed (stride = 3 x
// width), so a whole picture is one contiguous block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Color {
  uint8_t R = 0, G = 0, B = 0;
  constexpr bool operator==(const Color&) const = default;
};

constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) { return Color{r, g, b}; }

class Picture {
 public:
  Picture() = default;
  Picture(int width, int height) { SetSize(width, height); }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return width_ * 3; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Resizes to width x height; every pixel becomes black.
  void SetSize(int width, int height);
  // Resizes and fills with one colour.
  void SetSize(int width, int height, Color fill);

  uint8_t* Row(int y) { return data_.data() + static_cast<size_t>(y) * Stride(); }
  const uint8_t* Row(int y) const { return data_.data() + static_cast<size_t>(y) * Stride(); }
  uint8_t* Data() { return data_.data(); }
  const uint8_t* Data() const { return data_.data(); }
  size_t ByteSize() const { return data_.size(); }

  Color Pixel(int x, int y) const {
    const uint8_t* p = Row(y) + 3 * x;
    return Color{p[2], p[1], p[0]};
  }
  void SetPixel(int x, int y, Color c) {
    uint8_t* p = Row(y) + 3 * x;
    p[0] = c.B;
    p[1] = c.G;
    p[2] = c.R;
  }

  // The picture's name: the file it came from (for error messages) or the
  // name the game gives a composed picture.
  std::string Name;

  bool SamePixels(const Picture& o) const {
    return width_ == o.width_ && height_ == o.height_ && data_ == o.data_;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> data_;
};

// Copies src onto dst with src's top-left corner at (x, y): every pixel
// replaced, no transparency, clipped to dst.
void PlainCopy(const Picture& src, Picture& dst, int x, int y);

// Fills the rectangle [left, right) x [top, bottom) clipped to the picture.
void FillRect(Picture& pic, int left, int top, int right, int bottom, Color c);

// One-pixel line from (x0, y0) to (x1, y1); the end point is not drawn.
void DrawLine(Picture& pic, int x0, int y0, int x1, int y1, Color c);

}  // namespace platform

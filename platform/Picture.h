// A 24-bit picture: rows from the top, three bytes per pixel in the order
// blue, green, red, with direct row access. Rows are packed (stride = 3 x
// width), so a whole picture is one contiguous block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct Color {
  uint8_t R = 0, G = 0, B = 0;
  constexpr bool operator==(const Color&) const = default;
};

constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) { return Color{r, g, b}; }

// A rectangle of pixels: [X, X + W) x [Y, Y + H).
struct Rect {
  int X = 0, Y = 0, W = 0, H = 0;
  constexpr bool Empty() const { return W <= 0 || H <= 0; }
  constexpr int Right() const { return X + W; }
  constexpr int Bottom() const { return Y + H; }
  constexpr bool operator==(const Rect&) const = default;
};

// The overlap of two rectangles (empty when they do not meet).
constexpr Rect Intersection(const Rect& a, const Rect& b) {
  const int x0 = a.X > b.X ? a.X : b.X, y0 = a.Y > b.Y ? a.Y : b.Y;
  const int x1 = a.Right() < b.Right() ? a.Right() : b.Right();
  const int y1 = a.Bottom() < b.Bottom() ? a.Bottom() : b.Bottom();
  if (x0 >= x1 || y0 >= y1) return Rect{};
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The smallest rectangle holding both (either may be empty).
constexpr Rect BoundingBox(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int x0 = a.X < b.X ? a.X : b.X, y0 = a.Y < b.Y ? a.Y : b.Y;
  const int x1 = a.Right() > b.Right() ? a.Right() : b.Right();
  const int y1 = a.Bottom() > b.Bottom() ? a.Bottom() : b.Bottom();
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

class DrawList;

class Picture {
 public:
  Picture() = default;
  Picture(int width, int height) { SetSize(width, height); }
  // A copy has the pixels and the name, never the original's recording.
  Picture(const Picture& o) : Name(o.Name), width_(o.width_), height_(o.height_), data_(o.data_) {}
  Picture(Picture&& o) noexcept : Name(std::move(o.Name)), width_(o.width_), height_(o.height_) {
    o.Touch();
    data_ = std::move(o.data_);
    o.Forget();
  }
  Picture& operator=(const Picture& o) {
    if (this != &o) {
      Touch();
      Name = o.Name;
      width_ = o.width_, height_ = o.height_;
      data_ = o.data_;
    }
    return *this;
  }
  Picture& operator=(Picture&& o) noexcept {
    if (this != &o) {
      Touch();
      o.Touch();
      Name = std::move(o.Name);
      width_ = o.width_, height_ = o.height_;
      data_ = std::move(o.data_);
      o.Forget();
    }
    return *this;
  }
  ~Picture() {
    if (pinnedBy_) Unpin();
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return width_ * 3; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Resizes to width x height; every pixel becomes black.
  void SetSize(int width, int height);
  // Resizes and fills with one colour.
  void SetSize(int width, int height, Color fill);

  // Pixels are only written through these (and SetPixel, SetSize, the
  // assignments): each marks the picture as changed.
  uint8_t* Row(int y) {
    Touch();
    return data_.data() + static_cast<size_t>(y) * Stride();
  }
  const uint8_t* Row(int y) const { return data_.data() + static_cast<size_t>(y) * Stride(); }
  uint8_t* Data() {
    Touch();
    return data_.data();
  }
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

  // A number that is the same for two calls only if the pixels were not
  // touched in between, and never the same for two pictures: a frame that
  // draws the same pictures at the same places is the same frame.
  uint64_t Version() const;

  // While a picture records, the drawing primitives (PlainCopy, FillRect,
  // DrawEllipse, DrawLine, DrawText, DrawMasked) add what they would do to `list`
  // instead of doing it; its own pixels are not drawn. Pass nullptr to stop.
  void RecordInto(DrawList* list) { recorder_ = list; }
  DrawList* Recorder() const { return recorder_; }

 private:
  friend class DrawList;
  void Touch() {
    if (recorder_ || pinnedBy_) [[unlikely]]
      TouchPinnedOrRecording();
    touched_ = true;
  }
  void TouchPinnedOrRecording();
  // A list that will still draw from this picture: before the picture
  // changes or goes, the list keeps a copy of it as it is.
  void Unpin() const;
  // A recording picture is drawn into only by the drawing primitives: its
  // own pixels are never shown. Said once; fatal under ZUMBREL_CHECK_FRAMES.
  static void DrawnWhileRecording();
  void Forget() {
    width_ = height_ = 0;
    data_.clear();
    touched_ = true;
  }

  int width_ = 0, height_ = 0;
  std::vector<uint8_t> data_;
  mutable uint64_t version_ = 0;
  mutable bool touched_ = true;
  DrawList* recorder_ = nullptr;
  mutable DrawList* pinnedBy_ = nullptr;
};

// Copies src onto dst with src's top-left corner at (x, y): every pixel
// replaced, no transparency, clipped to dst.
void PlainCopy(const Picture& src, Picture& dst, int x, int y);

// Copies the pixels of `area` from one picture to the same place of another,
// clipped to both.
void CopyArea(const Picture& from, Picture& to, const Rect& area);

// Fills the rectangle [left, right) x [top, bottom) clipped to the picture.
void FillRect(Picture& pic, int left, int top, int right, int bottom, Color c);

// The ellipse inscribed in the box, filled with `brush`, with a one-pixel
// outline in `pen`, antialiased against what lies beneath.
void DrawEllipse(Picture& image, int left, int top, int width, int height, Color brush, Color pen);

// One-pixel line from (x0, y0) to (x1, y1); the end point is not drawn.
void DrawLine(Picture& pic, int x0, int y0, int x1, int y1, Color c);

}  // namespace platform

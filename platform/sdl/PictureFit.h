// Where the game's fixed-size picture goes in a window of any size, and how
// it is scaled there; and the way back, from a mouse position in the window
// to a pixel of the picture. Also the pieces of drawing only what changed:
// the parts of the picture waiting to be presented, and the whole-number
// blow-up of one part into the window's pixels. Free of SDL so it can be
// checked on its own.
//
// The picture keeps its aspect and is centred; the rest is black bars.
// Whole-number scales are drawn with nearest sampling (every picture pixel
// becomes an exact square). Other scales above 1 are "sharp bilinear": the
// picture is first blown up with nearest sampling to the next whole number,
// then smoothed down to the final size, so edges stay crisp and only the
// one-pixel seams between blown-up pixels are blended. Plain smoothing of
// the small picture would blur every edge over two screen pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/Picture.h"

namespace platform {

enum class FitScaling { Nearest, SharpBilinear, Linear };

struct PictureFit {
  int X = 0, Y = 0, W = 0, H = 0;  // the picture's place, in output pixels
  FitScaling Scaling = FitScaling::Nearest;
  int Prescale = 1;  // the whole-number blow-up before smoothing down
};

// onProcessor: the renderer scales on the processor (no graphics card). Sharp
// bilinear there costs several times a whole frame of the game, every frame,
// so the picture takes the largest whole-number scale instead: as sharp, a
// little smaller, and nearly free.
inline PictureFit FitPicture(int pictureW, int pictureH, int outputW, int outputH, bool onProcessor = false) {
  PictureFit f;
  if (pictureW <= 0 || pictureH <= 0 || outputW <= 0 || outputH <= 0) return f;
  double scale = std::min(static_cast<double>(outputW) / pictureW, static_cast<double>(outputH) / pictureH);
  if (onProcessor && scale > 1) scale = std::floor(scale);
  const bool whole = scale >= 1 && std::floor(scale) == scale;
  f.W = std::clamp(static_cast<int>(std::lround(pictureW * scale)), 1, outputW);
  f.H = std::clamp(static_cast<int>(std::lround(pictureH * scale)), 1, outputH);
  f.X = (outputW - f.W) / 2;
  f.Y = (outputH - f.H) / 2;
  if (whole) {
    f.Scaling = FitScaling::Nearest;
  } else if (scale > 1) {
    f.Scaling = FitScaling::SharpBilinear;
    f.Prescale = static_cast<int>(std::ceil(scale));
  } else {
    f.Scaling = FitScaling::Linear;
  }
  return f;
}

// A window position (window units, which may differ from output pixels on
// a high-density screen) to the picture pixel under it, held inside the
// picture when it lies on the bars or outside the window.
inline void WindowToPicture(const PictureFit& f, int pictureW, int pictureH, int windowW, int windowH, int outputW,
                            int outputH, int& x, int& y) {
  if (f.W <= 0 || f.H <= 0 || windowW <= 0 || windowH <= 0) {
    x = std::clamp(x, 0, std::max(0, pictureW - 1));
    y = std::clamp(y, 0, std::max(0, pictureH - 1));
    return;
  }
  // The centre of the window unit, in output pixels, then in picture pixels.
  const double ox = (x + 0.5) * outputW / windowW, oy = (y + 0.5) * outputH / windowH;
  const double px = (ox - f.X) * pictureW / f.W, py = (oy - f.Y) * pictureH / f.H;
  x = std::clamp(static_cast<int>(std::floor(px)), 0, pictureW - 1);
  y = std::clamp(static_cast<int>(std::floor(py)), 0, pictureH - 1);
}

// The parts of the picture that changed since the last present. Every part
// costs a request to the display besides its pixels, so parts are joined
// whenever one rectangle around both is no larger than the two apart (a part
// changing again, or a row of neighbours), and past kMax parts everything
// becomes the one rectangle around them all.
class PendingRects {
 public:
  static constexpr size_t kMax = 16;

  // r must lie inside the picture; empty ones are ignored.
  void Add(Rect r) {
    if (r.Empty()) return;
    // A joined rectangle may now be worth joining with another one.
    for (size_t i = 0; i < rects_.size();) {
      const Rect u = BoundingBox(rects_[i], r);
      if (Area(u) <= Area(rects_[i]) + Area(r)) {
        r = u;
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;
      } else {
        ++i;
      }
    }
    rects_.push_back(r);
    if (rects_.size() > kMax) {
      Rect all = rects_[0];
      for (const Rect& q : rects_) all = BoundingBox(all, q);
      rects_.assign(1, all);
    }
  }
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  std::span<const Rect> Rects() const { return rects_; }

 private:
  static long long Area(const Rect& r) { return static_cast<long long>(r.W) * r.H; }
  std::vector<Rect> rects_;
};

// Where a part of the picture lands in the output when every picture pixel
// becomes a scale x scale square at the fit's place.
inline Rect OutputRect(const PictureFit& f, int scale, const Rect& r) {
  return Rect{f.X + r.X * scale, f.Y + r.Y * scale, r.W * scale, r.H * scale};
}

// Blows w x h pixels of `bytes` bytes each up into the output, every pixel
// a scale x scale square: src and dst point at the part's first pixel in
// each, and the pitches are in bytes. Each output row is made once and
// copied down for the rest of its square.
inline void ScaleNearest(const uint8_t* src, size_t srcPitch, int bytes, int w, int h, int scale, uint8_t* dst,
                         size_t dstPitch) {
  if (w <= 0 || h <= 0 || scale <= 0) return;
  const size_t rowBytes = static_cast<size_t>(w) * scale * bytes;
  for (int y = 0; y < h; ++y, src += srcPitch) {
    uint8_t* out = dst + static_cast<size_t>(y) * scale * dstPitch;
    if (scale == 1) {
      std::memcpy(out, src, rowBytes);
      continue;
    }
    if (bytes == 4) {
      // The usual case (a 32-bit window), a word at a time.
      uint8_t* o = out;
      for (int x = 0; x < w; ++x) {
        uint32_t v;
        std::memcpy(&v, src + 4 * static_cast<size_t>(x), 4);
        for (int k = 0; k < scale; ++k, o += 4) std::memcpy(o, &v, 4);
      }
    } else {
      uint8_t* o = out;
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < scale; ++k, o += bytes) std::memcpy(o, src + static_cast<size_t>(x) * bytes, bytes);
    }
    for (int k = 1; k < scale; ++k) std::memcpy(out + k * dstPitch, out, rowBytes);
  }
}

// A part of a BGR picture as 32-bit XRGB words (blue in the low byte; the
// top byte, unused by XRGB, set so ARGB reads them as opaque), into dst at
// the part's first pixel with a pitch of dstPitch bytes.
inline void BgrToXrgb(const Picture& image, const Rect& r, uint8_t* dst, size_t dstPitch) {
  for (int y = 0; y < r.H; ++y) {
    const uint8_t* s = image.Row(r.Y + y) + 3 * static_cast<size_t>(r.X);
    uint8_t* d = dst + static_cast<size_t>(y) * dstPitch;
    for (int x = 0; x < r.W; ++x, s += 3, d += 4) {
      const uint32_t v = 0xFF000000u | uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | uint32_t(s[0]);
      std::memcpy(d, &v, 4);
    }
  }
}

}  // namespace platform

// Speed of the compositing primitive and of one whole composed game frame.
//
// Each sprite size is measured four ways on the same pictures, so that the
// figures stand side by side in one run, all in bytes of the 24-bit sprite
// per second:
//   BM_DrawMasked/<size>/<path>  our blend through each path (the game uses
//                                the fastest the processor has);
//   BM_Memcpy/<size>             a plain copy of as many bytes, the floor;
//   BM_RowCopy/210x320           the sprite's rows copied into the frame;
//   BM_Pixman/<size>/argb32      pixman's component-alpha OVER of the same
//                                sprite and mask onto a 32-bit frame, its
//                                fastest form of our per-byte blend;
//   BM_Pixman/<size>/rgb24       the same onto a 24-bit frame like ours.
// 42 x 36 is a board cell through its hexagon mask; 210 x 320 is a large
// panel through a rounded, soft-edged mask. Both masks have a soft rim, so
// every kind of mask byte occurs.
//
// BM_GameFrame composes a play-screen frame from synthetic pictures of the
// real sizes at the real places, with the two caption lines in the game font;
// a frame is due every 10 ms and should take well under 1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#if ZB_HAVE_PIXMAN
#include <pixman.h>
#endif

#include "gfx/Compositing.h"
#include "platform/Picture.h"
#include "platform/Text.h"

using platform::Picture;

namespace {

Picture Noise(int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  Picture p(w, h);
  for (size_t i = 0; i < p.ByteSize(); ++i) p.Data()[i] = static_cast<uint8_t>(rng());
  return p;
}

// A grey mask from a coverage test on pixel centres, with a soft one-pixel
// rim so that the blend sees every kind of byte, not only 0 and 255.
template <typename Inside>
Picture MaskOf(int w, int h, Inside inside) {
  Picture m(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double cx = x + 0.5, cy = y + 0.5;
      int hits = 0;
      for (double dy : {-0.25, 0.25})
        for (double dx : {-0.25, 0.25}) hits += inside(cx + dx, cy + dy);
      const uint8_t v = static_cast<uint8_t>(hits * 255 / 4);
      m.SetPixel(x, y, platform::Rgb(v, v, v));
    }
  }
  return m;
}

// A flat-topped hexagon filling w x h, as the board cells are.
Picture HexMask(int w, int h) {
  return MaskOf(w, h, [w, h](double x, double y) {
    const double q = w / 4.0, my = h / 2.0;
    const double dy = std::abs(y - my);
    return x >= q * dy / my && x <= w - q * dy / my && y >= 0 && y <= h;
  });
}

Picture EllipseMask(int w, int h) {
  return MaskOf(w, h, [w, h](double x, double y) {
    const double nx = (x - w / 2.0) / (w / 2.0), ny = (y - h / 2.0) / (h / 2.0);
    return nx * nx + ny * ny <= 1.0;
  });
}

// Rounded box, as for the panels, bars and the bubble.
Picture BoxMask(int w, int h) {
  return MaskOf(w, h, [w, h](double x, double y) {
    const double r = std::min(8.0, std::min(w, h) / 2.0);
    const double nx = std::max(r - x, x - (w - r)), ny = std::max(r - y, y - (h - r));
    if (nx <= 0 || ny <= 0) return true;
    return nx * nx + ny * ny <= r * r;
  });
}

struct Sprite {
  Picture Pic, Mask;
};

// A sprite of one of the measured sizes, drawn at one place of a frame.
struct Case {
  int W, H, X, Y;
  Picture (*Mask)(int, int);
};
constexpr Case kCell{42, 36, 301, 203, HexMask};
constexpr Case kPanel{210, 320, 215, 80, BoxMask};

void BM_DrawMasked(benchmark::State& state, Case c, BlendPath path) {
  if (!BlendPathSupported(path)) {
    state.SkipWithError("this processor lacks the blend path");
    return;
  }
  const Picture sprite = Noise(c.W, c.H, 1), mask = c.Mask(c.W, c.H);
  Picture frame = Noise(640, 480, 2);
  for (auto _ : state) {
    DrawMaskedWith(path, sprite, mask, c.X, c.Y, 0, frame);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * sprite.ByteSize());
}

void BM_Memcpy(benchmark::State& state, size_t bytes) {
  std::vector<uint8_t> from(bytes, 7), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

// The sprite's rows copied into the frame at the sprite's place: the same
// reads and writes as a draw through an opaque mask, without the mask. This
// is the floor for the shape of the work, where BM_Memcpy is the floor for
// the bytes alone.
void BM_RowCopy(benchmark::State& state, Case c) {
  const Picture sprite = Noise(c.W, c.H, 1);
  Picture frame = Noise(640, 480, 2);
  for (auto _ : state) {
    for (int y = 0; y < c.H; ++y) std::memcpy(frame.Row(c.Y + y) + 3 * c.X, sprite.Row(y), sprite.Stride());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * sprite.ByteSize());
}

#if ZB_HAVE_PIXMAN
// A pixman image over pixels we own; the image is released with it.
class PixmanImage {
 public:
  PixmanImage(pixman_format_code_t format, int w, int h, int bytesPerPixel)
      : stride_((w * bytesPerPixel + 3) / 4 * 4), bits_(static_cast<size_t>(stride_) * h / 4) {
    image_ = pixman_image_create_bits(format, w, h, bits_.data(), stride_);
  }
  ~PixmanImage() {
    if (image_) pixman_image_unref(image_);
  }
  PixmanImage(const PixmanImage&) = delete;
  PixmanImage& operator=(const PixmanImage&) = delete;

  pixman_image_t* Get() const { return image_; }
  uint8_t* Row(int y) { return reinterpret_cast<uint8_t*>(bits_.data()) + static_cast<size_t>(y) * stride_; }

 private:
  int stride_;
  std::vector<uint32_t> bits_;
  pixman_image_t* image_ = nullptr;
};

// Our picture as 32-bit pixels: B, G, R in the low three bytes (pixman's
// a8r8g8b8 in memory on a little-endian machine) and `alpha` on top.
void Fill32(PixmanImage& to, const Picture& from, bool alphaFromGrey) {
  for (int y = 0; y < from.Height(); ++y) {
    const uint8_t* s = from.Row(y);
    uint8_t* d = to.Row(y);
    for (int x = 0; x < from.Width(); ++x, s += 3, d += 4) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = alphaFromGrey ? s[1] : 255;
    }
  }
}

// pixman's OVER with a component-alpha mask blends each colour byte with its
// own mask byte, as DrawMasked does: the same work for an opaque sprite.
void BM_Pixman(benchmark::State& state, Case c, bool dest24) {
  const Picture sprite = Noise(c.W, c.H, 1), mask = c.Mask(c.W, c.H), frame = Noise(640, 480, 2);
  PixmanImage src(PIXMAN_a8r8g8b8, c.W, c.H, 4), msk(PIXMAN_a8r8g8b8, c.W, c.H, 4);
  PixmanImage dst(dest24 ? PIXMAN_r8g8b8 : PIXMAN_x8r8g8b8, 640, 480, dest24 ? 3 : 4);
  if (!src.Get() || !msk.Get() || !dst.Get()) {
    state.SkipWithError("pixman could not make the images");
    return;
  }
  Fill32(src, sprite, false);
  Fill32(msk, mask, true);
  pixman_image_set_component_alpha(msk.Get(), 1);
  for (int y = 0; y < 480; ++y) {
    if (dest24) {
      std::memcpy(dst.Row(y), frame.Row(y), frame.Stride());
    } else {
      for (int x = 0; x < 640; ++x) std::memcpy(dst.Row(y) + 4 * x, frame.Row(y) + 3 * x, 3);
    }
  }
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src.Get(), msk.Get(), dst.Get(), 0, 0, 0, 0, c.X, c.Y, c.W, c.H);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * sprite.ByteSize());
}
#endif

// One play-screen frame as the game tick composes it: a fresh copy of the
// level background, then every masked sprite of the board and the panels.
void BM_GameFrame(benchmark::State& state) {
  const Picture background = Noise(640, 480, 3);
  const Sprite cell{Noise(42, 36, 4), HexMask(42, 36)};
  const Sprite net{Noise(42, 36, 5), HexMask(42, 36)};
  const Sprite object{Noise(24, 24, 6), EllipseMask(24, 24)};
  const Sprite toolBar{Noise(640, 65, 7), BoxMask(640, 65)};
  const Sprite timeFrame{Noise(329, 26, 8), BoxMask(329, 26)};
  const Picture timeFill = Noise(317, 14, 9);
  const Sprite scoreBox{Noise(110, 60, 10), BoxMask(110, 60)};
  const Sprite bee{Noise(130, 200, 11), EllipseMask(130, 200)};
  const Sprite bubble{Noise(140, 70, 12), BoxMask(140, 70)};
  const platform::Font font;  // the game font: the caption lines in the bubble

  for (auto _ : state) {
    Picture frame = background;
    for (int c = 0; c < 15; ++c) {
      for (int r = 0; r < 10; ++r) {
        const int x = 30 + 31 * c, y = 30 + 36 * r + 18 * (c % 2);
        DrawMasked(cell.Pic, cell.Mask, x, y, 0, frame);
        if ((c * 10 + r) % 5 == 0) DrawMasked(net.Pic, net.Mask, x, y, 0, frame);
        DrawMasked(object.Pic, object.Mask, x + 9, y + 6, 0, frame);
      }
    }
    DrawMasked(toolBar.Pic, toolBar.Mask, 0, 415, 0, frame);
    DrawMasked(timeFrame.Pic, timeFrame.Mask, 280, 440, 0, frame);
    platform::PlainCopy(timeFill, frame, 286, 446);
    DrawMasked(scoreBox.Pic, scoreBox.Mask, 520, 72, 0, frame);
    DrawMasked(bee.Pic, bee.Mask, 510, 280, 0, frame);
    DrawMasked(bubble.Pic, bubble.Mask, 400, 305, 0, frame);
    platform::DrawText(frame, 412, 315, "Good Job!", font);
    platform::DrawText(frame, 412, 337, "Click to go on", font);
    benchmark::DoNotOptimize(frame.Data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(BlendPathName(ActiveBlendPath()));
}

// Registered size by size, so that each size's rows follow one another.
BENCHMARK_CAPTURE(BM_DrawMasked, 42x36/scalar, kCell, BlendPath::Scalar);
BENCHMARK_CAPTURE(BM_DrawMasked, 42x36/sse2, kCell, BlendPath::Sse2);
BENCHMARK_CAPTURE(BM_DrawMasked, 42x36/avx2, kCell, BlendPath::Avx2);
BENCHMARK_CAPTURE(BM_Memcpy, 42x36, size_t{42 * 36 * 3});
#if ZB_HAVE_PIXMAN
BENCHMARK_CAPTURE(BM_Pixman, 42x36/argb32, kCell, false);
BENCHMARK_CAPTURE(BM_Pixman, 42x36/rgb24, kCell, true);
#endif
BENCHMARK_CAPTURE(BM_DrawMasked, 210x320/scalar, kPanel, BlendPath::Scalar);
BENCHMARK_CAPTURE(BM_DrawMasked, 210x320/sse2, kPanel, BlendPath::Sse2);
BENCHMARK_CAPTURE(BM_DrawMasked, 210x320/avx2, kPanel, BlendPath::Avx2);
BENCHMARK_CAPTURE(BM_Memcpy, 210x320, size_t{210 * 320 * 3});
BENCHMARK_CAPTURE(BM_RowCopy, 210x320, kPanel);
#if ZB_HAVE_PIXMAN
BENCHMARK_CAPTURE(BM_Pixman, 210x320/argb32, kPanel, false);
BENCHMARK_CAPTURE(BM_Pixman, 210x320/rgb24, kPanel, true);
#endif
BENCHMARK_CAPTURE(BM_Memcpy, Frame, size_t{640 * 480 * 3});
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

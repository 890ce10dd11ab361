// Speed of the compositing primitive and of one whole composed game frame.
//
// BM_DrawMasked_42x36/<path> draws one board cell through each blend path;
// BM_Memcpy_42x36 copies the same number of bytes, the yardstick for it (a
// masked draw should stay within a few times a plain copy). BM_GameFrame
// composes a play-screen frame from synthetic pictures of the real sizes at
// the real places, with the two caption lines in the game font; a frame is
// due every 10 ms and should take well under 1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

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

void BM_DrawMasked_42x36(benchmark::State& state, BlendPath path) {
  if (!BlendPathSupported(path)) {
    state.SkipWithError("this processor lacks the blend path");
    return;
  }
  const Picture sprite = Noise(42, 36, 1), mask = HexMask(42, 36);
  Picture frame = Noise(640, 480, 2);
  for (auto _ : state) {
    DrawMaskedWith(path, sprite, mask, 301, 203, 0, frame);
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

void BM_Memcpy_42x36(benchmark::State& state) { BM_Memcpy(state, 42 * 36 * 3); }
void BM_Memcpy_Frame(benchmark::State& state) { BM_Memcpy(state, 640 * 480 * 3); }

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

BENCHMARK_CAPTURE(BM_DrawMasked_42x36, scalar, BlendPath::Scalar);
BENCHMARK_CAPTURE(BM_DrawMasked_42x36, sse2, BlendPath::Sse2);
BENCHMARK_CAPTURE(BM_DrawMasked_42x36, avx2, BlendPath::Avx2);
BENCHMARK(BM_Memcpy_42x36);
BENCHMARK(BM_Memcpy_Frame);
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

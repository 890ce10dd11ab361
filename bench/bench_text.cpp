// Cost of drawing a button caption in the game font (bold, 14 points).
//
//   BM_DrawText/kept      the same caption every time: the rendered text is
//                         kept, so this is the blend alone (every screen
//                         draws its texts every frame);
//   BM_DrawText/rendered  a different caption of the same length each time,
//                         more of them than the cache keeps, so every draw
//                         lays out, rasterises and blends anew;
//   BM_TextWidth/rendered the measure alone of such a caption (fitting a
//                         text measures many that are never drawn).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Picture.h"
#include "platform/Text.h"

namespace {

// Captions like "New game": two words, ten characters, no two alike.
std::vector<std::string> Captions(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    std::string s = "New game";
    s += static_cast<char>('a' + i % 26);
    s += static_cast<char>('a' + i / 26 % 26);
    out.push_back(s);
  }
  return out;
}

void BM_DrawText(benchmark::State& state) {
  const bool kept = state.range(0) == 0;
  platform::Picture frame;
  frame.SetSize(640, 480, platform::Rgb(200, 180, 90));
  const platform::Font font;
  const std::vector<std::string> captions = Captions(kept ? 1 : 600);  // over the 256 texts kept
  size_t i = 0;
  for (auto _ : state) {
    platform::DrawText(frame, 250, 200, captions[i], font);
    if (++i == captions.size()) i = 0;
    benchmark::DoNotOptimize(frame.Data());
  }
}
BENCHMARK(BM_DrawText)->ArgName("rendered")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TextWidth(benchmark::State& state) {
  const platform::Font font;
  const std::vector<std::string> captions = Captions(600);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::TextWidth(captions[i], font));
    if (++i == captions.size()) i = 0;
  }
}
BENCHMARK(BM_TextWidth)->Unit(benchmark::kMicrosecond);

}  // namespace

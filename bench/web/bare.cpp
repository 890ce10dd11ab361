// The bare emscripten page the game's first frame is measured against
// (bench/web-first-frame): a program that puts one 640 x 480 picture on a
// canvas and marks the moment, nothing else.
#include <emscripten.h>

#include <cstdint>
#include <vector>

EM_JS(void, put_frame, (const uint8_t* rgba, int width, int height), {
  var canvas = document.getElementById('screen');
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
  performance.mark('first-frame');
});

int main() {
  constexpr int W = 640, H = 480;
  std::vector<uint8_t> rgba(W * H * 4);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint8_t* p = &rgba[(y * W + x) * 4];
      p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 128, p[3] = 255;
    }
  put_frame(rgba.data(), W, H);
}

// Where the game's fixed-size picture goes in a window of any size, and how
// it is scaled there; and the way back, from a mouse position in the window
// to a pixel of the picture. Free of SDL so it can be checked on its own.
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

}  // namespace platform

// Where the 640 x 480 picture lands in windows and screens of other sizes,
// and that a mouse position on the screen comes back to the picture pixel
// drawn under it (a click on a button's centre must hit that button).
#include <gtest/gtest.h>

#include "platform/sdl/PictureFit.h"

namespace platform {
namespace {

TEST(PictureFit, PlaceAndScalingPerOutput) {
  struct Case {
    int outW, outH;
    PictureFit want;
    bool onProcessor = false;
  } cases[] = {
      {640, 480, {0, 0, 640, 480, FitScaling::Nearest, 1}},
      {1280, 960, {0, 0, 1280, 960, FitScaling::Nearest, 1}},
      {1920, 1080, {240, 0, 1440, 1080, FitScaling::SharpBilinear, 3}},  // bars at the sides
      {1280, 1024, {0, 32, 1280, 960, FitScaling::Nearest, 1}},          // bars above and below
      {2560, 1440, {320, 0, 1920, 1440, FitScaling::Nearest, 1}},
      {1366, 768, {171, 0, 1024, 768, FitScaling::SharpBilinear, 2}},
      {320, 200, {26, 0, 267, 200, FitScaling::Linear, 1}},
      // Scaled on the processor: the largest whole-number scale, no smoothing.
      {1920, 1080, {320, 60, 1280, 960, FitScaling::Nearest, 1}, true},
      {1366, 768, {363, 144, 640, 480, FitScaling::Nearest, 1}, true},
      {320, 200, {26, 0, 267, 200, FitScaling::Linear, 1}, true},
  };
  for (const Case& c : cases) {
    const PictureFit f = FitPicture(640, 480, c.outW, c.outH, c.onProcessor);
    SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
    EXPECT_EQ(f.X, c.want.X);
    EXPECT_EQ(f.Y, c.want.Y);
    EXPECT_EQ(f.W, c.want.W);
    EXPECT_EQ(f.H, c.want.H);
    EXPECT_EQ(f.Scaling, c.want.Scaling);
    if (c.want.Scaling == FitScaling::SharpBilinear) {
      EXPECT_EQ(f.Prescale, c.want.Prescale);
    }
  }
  EXPECT_EQ(FitPicture(640, 480, 0, 0).W, 0);  // a minimised window: nothing to draw into
}

TEST(PictureFit, MouseMapsBackToThePicture) {
  struct Case {
    int winW, winH, outW, outH;  // window units vs output pixels (high-density screens differ)
    int mx, my, wantX, wantY;
  } cases[] = {
      {640, 480, 640, 480, 104, 124, 104, 124},       // windowed: 1:1
      {640, 480, 640, 480, -5, 900, 0, 479},          // a drag out of the window holds at the edge
      {1920, 1080, 1920, 1080, 474, 279, 104, 124},   // the Options button's centre at 2.25 x
      {1920, 1080, 1920, 1080, 240, 0, 0, 0},         // first screen pixel of the picture
      {1920, 1080, 1920, 1080, 1679, 1079, 639, 479}, // last one
      {1920, 1080, 1920, 1080, 100, 500, 0, 222},     // on the left bar: the picture's edge
      {1920, 1080, 1920, 1080, 1900, 500, 639, 222},  // on the right bar
      {960, 540, 1920, 1080, 237, 139, 104, 124},     // output at twice the window units
  };
  for (const Case& c : cases) {
    const PictureFit f = FitPicture(640, 480, c.outW, c.outH);
    int x = c.mx, y = c.my;
    WindowToPicture(f, 640, 480, c.winW, c.winH, c.outW, c.outH, x, y);
    SCOPED_TRACE(std::to_string(c.mx) + "," + std::to_string(c.my) + " in " + std::to_string(c.winW));
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
  }
}

}  // namespace
}  // namespace platform

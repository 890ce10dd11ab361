// Where the 640 x 480 picture lands in windows and screens of other sizes,
// and that a mouse position on the screen comes back to the picture pixel
// drawn under it (a click on a button's centre must hit that button); and
// the pieces of drawing only the changed parts on the processor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

std::string Str(const Rect& r) {
  char s[64];
  std::snprintf(s, sizeof s, "{%d,%d,%d,%d}", r.X, r.Y, r.W, r.H);
  return s;
}

std::string Str(std::span<const Rect> rects) {
  std::vector<std::string> parts;
  for (const Rect& r : rects) parts.push_back(Str(r));
  std::sort(parts.begin(), parts.end());
  std::string s;
  for (const std::string& p : parts) s += p;
  return s;
}

TEST(PendingRects, JoinsOnlyWhatCostsNoMore) {
  struct Case {
    const char* what;
    std::vector<Rect> added;
    std::vector<Rect> want;
  } cases[] = {
      {"the same part again", {{10, 10, 20, 20}, {10, 10, 20, 20}}, {{10, 10, 20, 20}}},
      {"a part inside another", {{10, 10, 20, 20}, {15, 15, 5, 5}}, {{10, 10, 20, 20}}},
      {"a bigger part over a smaller one", {{15, 15, 5, 5}, {10, 10, 20, 20}}, {{10, 10, 20, 20}}},
      {"neighbours in a row", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
      {"far apart", {{0, 0, 10, 10}, {100, 100, 10, 10}}, {{0, 0, 10, 10}, {100, 100, 10, 10}}},
      // One box around a cross would cover the four empty corners.
      {"a cross", {{0, 40, 100, 20}, {40, 0, 20, 100}}, {{0, 40, 100, 20}, {40, 0, 20, 100}}},
      // The joined part is checked again against the others.
      {"a bridge between two", {{0, 0, 10, 10}, {20, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 30, 10}}},
      {"empty parts", {{5, 5, 0, 10}, {5, 5, 10, -1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PendingRects pending;
    for (const Rect& r : c.added) pending.Add(r);
    EXPECT_EQ(Str(pending.Rects()), Str(c.want));
    EXPECT_EQ(pending.Empty(), c.want.empty());
  }
}

TEST(PendingRects, TooManyBecomeOneAroundAll) {
  PendingRects pending;
  for (size_t i = 0; i < PendingRects::kMax; ++i) pending.Add(Rect{static_cast<int>(i) * 30, 5, 10, 10});
  EXPECT_EQ(pending.Rects().size(), PendingRects::kMax);
  pending.Add(Rect{2, 200, 3, 3});
  ASSERT_EQ(pending.Rects().size(), 1u);
  EXPECT_EQ(pending.Rects()[0], (Rect{0, 5, static_cast<int>(PendingRects::kMax - 1) * 30 + 10, 198}));
  pending.Clear();
  EXPECT_TRUE(pending.Empty());
}

TEST(PictureParts, ClippedToThePicture) {
  struct Case {
    Rect in, want;
  } cases[] = {
      {{10, 20, 30, 40}, {10, 20, 30, 40}},
      {{-5, -5, 20, 20}, {0, 0, 15, 15}},
      {{630, 470, 20, 20}, {630, 470, 10, 10}},
      {{640, 0, 10, 10}, {}},
      {{-20, 0, 20, 10}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.in));
    EXPECT_EQ(Intersection(c.in, Rect{0, 0, 640, 480}), c.want);
  }
}

// Every output pixel of the part is its source pixel; the output around the
// part is left alone. All pixel sizes a window surface may have.
TEST(PictureParts, ScaledIntoSquaresInPlace) {
  constexpr int kW = 3, kH = 2, kOutW = 16, kOutH = 10, kAtX = 2, kAtY = 1;
  for (int bytes : {1, 2, 3, 4}) {
    for (int scale : {1, 2, 3}) {
      SCOPED_TRACE("bytes " + std::to_string(bytes) + ", scale " + std::to_string(scale));
      // A source with a row pitch wider than the part.
      const size_t srcPitch = (kW + 1) * bytes;
      std::vector<uint8_t> src(srcPitch * kH);
      for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7 + 1);
      const size_t dstPitch = kOutW * bytes + 5;
      std::vector<uint8_t> dst(dstPitch * kOutH, 0xEE);
      ScaleNearest(src.data(), srcPitch, bytes, kW, kH, scale, dst.data() + kAtY * dstPitch + kAtX * bytes, dstPitch);
      for (int y = 0; y < kOutH; ++y)
        for (int x = 0; x < kOutW; ++x) {
          const uint8_t* got = dst.data() + y * dstPitch + x * bytes;
          const int px = (x - kAtX) / scale, py = (y - kAtY) / scale;
          const bool inside = x >= kAtX && y >= kAtY && px < kW && py < kH;
          for (int b = 0; b < bytes; ++b) {
            const uint8_t want = inside ? src[py * srcPitch + px * bytes + b] : 0xEE;
            ASSERT_EQ(got[b], want) << "at " << x << "," << y;
          }
        }
    }
  }
}

TEST(PictureParts, BgrBecomesOpaqueXrgbWords) {
  Picture image(4, 3);
  image.SetPixel(1, 1, Rgb(0x12, 0x34, 0x56));
  image.SetPixel(2, 2, Rgb(0xFF, 0x00, 0x80));
  image.SetPixel(0, 0, Rgb(0x99, 0x99, 0x99));  // outside the part
  std::vector<uint32_t> words(4 * 3, 0);
  const Rect part{1, 1, 2, 2};
  BgrToXrgb(image, part, reinterpret_cast<uint8_t*>(words.data() + 1 * 4 + 1), 4 * 4);
  EXPECT_EQ(words[1 * 4 + 1], 0xFF123456u);
  EXPECT_EQ(words[1 * 4 + 2], 0xFF000000u);
  EXPECT_EQ(words[2 * 4 + 2], 0xFFFF0080u);
  EXPECT_EQ(words[0], 0u);
  EXPECT_EQ(words[2 * 4 + 3], 0u);
}

// A part blown up on the processor lands exactly where the mouse maps back
// to it: every screen pixel of a picture pixel's square clicks that pixel.
TEST(PictureParts, DrawnWhereTheMouseFindsThem) {
  for (auto [outW, outH] : {std::pair{1920, 1080}, std::pair{1366, 768}, std::pair{1280, 1024}}) {
    const PictureFit f = FitPicture(640, 480, outW, outH, true);
    ASSERT_EQ(f.Scaling, FitScaling::Nearest);
    const int scale = f.W / 640;
    for (auto [px, py] : {std::pair{0, 0}, std::pair{104, 124}, std::pair{639, 479}}) {
      const Rect o = OutputRect(f, scale, Rect{px, py, 1, 1});
      SCOPED_TRACE(std::to_string(outW) + ": " + Str(o));
      ASSERT_EQ(o.W, scale);
      for (int y = o.Y; y < o.Bottom(); ++y)
        for (int x = o.X; x < o.Right(); ++x) {
          int mx = x, my = y;
          WindowToPicture(f, 640, 480, outW, outH, outW, outH, mx, my);
          ASSERT_EQ(mx, px);
          ASSERT_EQ(my, py);
        }
    }
  }
}

}  // namespace
}  // namespace platform

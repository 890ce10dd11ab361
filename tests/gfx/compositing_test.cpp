#include "gfx/Compositing.h"
#include "platform/DrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using platform::Picture;

namespace {

std::vector<BlendPath> SupportedPaths() {
  std::vector<BlendPath> paths;
  for (BlendPath p : {BlendPath::Scalar, BlendPath::Sse2, BlendPath::Avx2})
    if (BlendPathSupported(p)) paths.push_back(p);
  return paths;
}

Picture Filled(int w, int h, uint8_t value) {
  Picture p(w, h);
  for (size_t i = 0; i < p.ByteSize(); ++i) p.Data()[i] = value;
  return p;
}

// Every pixel different from its neighbours and never 0, so a misplaced or
// missing pixel shows.
Picture Numbered(int w, int h) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.SetPixel(x, y, platform::Rgb(static_cast<uint8_t>(1 + x), static_cast<uint8_t>(1 + y % 250), 7));
  return p;
}

Picture Random(std::mt19937& rng, int w, int h) {
  Picture p(w, h);
  for (size_t i = 0; i < p.ByteSize(); ++i) p.Data()[i] = static_cast<uint8_t>(rng());
  return p;
}

// The blend of one byte as the game defines it, for checking whole pictures.
uint8_t Blended(int d, int s, int m, int fade) {
  return static_cast<uint8_t>((d * ClampByte(255 - m + fade) + s * ClampByte(m - fade)) / 255);
}

TEST(ClampByte, ClampsToTheByteRange) {
  const struct { int in, out; } cases[] = {
      {INT_MIN, 0}, {-1000, 0}, {-1, 0}, {0, 0}, {1, 1}, {128, 128},
      {254, 254},   {255, 255}, {256, 255}, {70000, 255}, {INT_MAX, 255},
  };
  for (const auto& c : cases) EXPECT_EQ(ClampByte(c.in), c.out) << c.in;
}

TEST(DivideBy255, IsExactForEverySixteenBitValue) {
  for (unsigned x = 0; x <= 65535u; ++x) ASSERT_EQ(DivideBy255(x), x / 255) << x;
}

// Uniform pictures wide enough that the vector paths run whole blocks and an
// end-aligned last block, so every path is checked against the examples.
TEST(DrawMasked, BlendsEachByteThroughItsMaskAndFade) {
  const struct {
    const char* what;
    uint8_t dest, sprite, mask, fade, expected;
  } cases[] = {
      {"mask 0 leaves the destination", 200, 17, 0, 0, 200},
      {"mask 255 without fade copies the sprite", 17, 200, 255, 0, 200},
      {"half mask rounds down", 200, 100, 128, 0, 149},
      {"fade lowers the opacity", 0, 255, 255, 100, 155},
      {"fade equal to the mask leaves the destination", 90, 30, 100, 100, 90},
      {"fade above the mask leaves the destination", 90, 30, 100, 150, 90},
      {"fade 255 makes an opaque sprite invisible", 90, 30, 255, 255, 90},
      {"mask 1 barely shows", 0, 255, 1, 0, 1},
  };
  for (BlendPath path : SupportedPaths()) {
    for (const auto& c : cases) {
      Picture dest = Filled(23, 3, c.dest);
      DrawMaskedWith(path, Filled(23, 3, c.sprite), Filled(23, 3, c.mask), 0, 0, c.fade, dest);
      EXPECT_TRUE(dest.SamePixels(Filled(23, 3, c.expected)))
          << c.what << " (" << BlendPathName(path) << "): got " << int(dest.Data()[0]);
    }
  }
}

TEST(DrawMasked, EachByteUsesItsOwnMaskByte) {
  Picture mask(1, 1), dest = Filled(1, 1, 200);
  mask.SetPixel(0, 0, platform::Rgb(255, 128, 0));  // red, green, blue
  DrawMasked(Filled(1, 1, 100), mask, 0, 0, 0, dest);
  EXPECT_EQ(dest.Pixel(0, 0), platform::Rgb(100, 149, 200));
}

// With an opaque mask the result is a clipped copy: every destination pixel
// covered by the sprite (and its mask) shows the sprite, every other one is
// left as it was.
TEST(DrawMasked, ClipsOnEverySide) {
  const struct {
    const char* what;
    int spriteW, spriteH, maskW, maskH, x, y;
    int drawnPixels;
  } cases[] = {
      {"inside", 8, 6, 8, 6, 3, 2, 48},
      {"left overhang starts at sprite column 5", 8, 6, 8, 6, -5, 2, 18},
      {"x = -width draws nothing", 8, 6, 8, 6, -8, 2, 0},
      {"x far left draws nothing", 8, 6, 8, 6, INT_MIN, 2, 0},
      {"top overhang", 8, 6, 8, 6, 3, -4, 16},
      {"y = -320 with 320 rows draws nothing", 3, 320, 3, 320, 0, -320, 0},
      {"y far above draws nothing", 3, 5, 3, 5, 0, INT_MIN, 0},
      {"y at the destination height draws nothing", 8, 6, 8, 6, 3, 12, 0},
      {"x at the destination width draws nothing", 8, 6, 8, 6, 20, 0, 0},
      {"far right and below draws nothing", 8, 6, 8, 6, INT_MAX, INT_MAX, 0},
      {"right overhang", 8, 6, 8, 6, 15, 1, 30},
      {"bottom overhang", 8, 6, 8, 6, 1, 9, 24},
      {"all four sides", 30, 20, 30, 20, -3, -4, 240},
      {"larger mask", 8, 6, 11, 9, 3, 2, 48},
      {"narrower mask draws only what it covers", 8, 6, 5, 6, 3, 2, 30},
      {"shorter mask draws only what it covers", 8, 6, 8, 2, 3, 2, 16},
      {"empty sprite", 0, 0, 0, 0, 3, 2, 0},
  };
  const int destW = 20, destH = 12;
  for (BlendPath path : SupportedPaths()) {
    for (const auto& c : cases) {
      const Picture sprite = Numbered(c.spriteW, c.spriteH);
      const Picture mask = Filled(c.maskW, c.maskH, 255);
      Picture dest(destW, destH);
      DrawMaskedWith(path, sprite, mask, c.x, c.y, 0, dest);

      int drawn = 0;
      for (int y = 0; y < destH; ++y) {
        for (int x = 0; x < destW; ++x) {
          const long long sx = static_cast<long long>(x) - c.x, sy = static_cast<long long>(y) - c.y;
          const bool covered = sx >= 0 && sy >= 0 && sx < std::min(c.spriteW, c.maskW) &&
                               sy < std::min(c.spriteH, c.maskH);
          const platform::Color want =
              covered ? sprite.Pixel(static_cast<int>(sx), static_cast<int>(sy)) : platform::Color{};
          ASSERT_EQ(dest.Pixel(x, y), want)
              << c.what << " (" << BlendPathName(path) << ") at " << x << "," << y;
          drawn += covered;
        }
      }
      EXPECT_EQ(drawn, c.drawnPixels) << c.what;
    }
  }
}

// Drawing a picture onto itself reads back bytes the same draw has written,
// in byte order: shifted right by one pixel, a row smears its first pixel.
TEST(DrawMasked, OntoItsOwnSpriteRunsInByteOrder) {
  Picture pic = Numbered(40, 3);
  DrawMasked(pic, Filled(40, 3, 255), 1, 0, 0, pic);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(pic.Pixel(x, y), Numbered(40, 3).Pixel(0, y)) << x << "," << y;
}

// Every vector path, and DrawMasked itself, against the plain bytes: random
// pictures, masks, fades and positions, with odd widths for the row ends and
// positions past every edge.
TEST(DrawMasked, EveryPathMatchesThePlainBytes) {
  std::mt19937 rng(20240611);
  auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 3000; ++round) {
    const int w = between(1, 70), h = between(1, 24);
    const bool smallMask = between(0, 9) == 0;
    const int mw = smallMask ? between(0, w) : w + between(0, 3);
    const int mh = smallMask ? between(0, h) : h + between(0, 3);
    const int dw = between(1, 90), dh = between(1, 40);
    const int x = between(-w - 2, dw + 2), y = between(-h - 2, dh + 2);
    const int fadePick = between(0, 5);
    const uint8_t fade = fadePick == 0 ? 0 : fadePick == 1 ? 255 : static_cast<uint8_t>(rng());

    const Picture sprite = Random(rng, w, h), mask = Random(rng, mw, mh), before = Random(rng, dw, dh);
    Picture want = before;
    DrawMaskedWith(BlendPath::Scalar, sprite, mask, x, y, fade, want);
    const auto where = [&] {
      return "sprite " + std::to_string(w) + "x" + std::to_string(h) + " mask " + std::to_string(mw) + "x" +
             std::to_string(mh) + " dest " + std::to_string(dw) + "x" + std::to_string(dh) + " at " +
             std::to_string(x) + "," + std::to_string(y) + " fade " + std::to_string(fade);
    };
    for (BlendPath path : SupportedPaths()) {
      if (path == BlendPath::Scalar) continue;
      Picture got = before;
      DrawMaskedWith(path, sprite, mask, x, y, fade, got);
      ASSERT_TRUE(got.SamePixels(want)) << BlendPathName(path) << ": " << where();
    }
    Picture got = before;
    DrawMasked(sprite, mask, x, y, fade, got);
    ASSERT_TRUE(got.SamePixels(want)) << "DrawMasked: " << where();
  }
}

// Real masks are mostly wholly opaque or wholly transparent with soft edges,
// and the vector paths skip such blocks wholesale: masks made of runs of 0,
// 255 and random bytes, on rows wide enough for many blocks, through every
// fade class.
TEST(DrawMasked, EveryPathMatchesThePlainBytesOnMasksOfRuns) {
  std::mt19937 rng(20261216);
  auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 400; ++round) {
    const int w = between(40, 240), h = between(1, 6);
    const Picture sprite = Random(rng, w, h), before = Random(rng, w + 8, h + 2);
    Picture mask(w, h);
    for (size_t i = 0; i < mask.ByteSize();) {
      const int kind = between(0, 2), run = between(1, 130);
      for (int k = 0; k < run && i < mask.ByteSize(); ++k, ++i)
        mask.Data()[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(rng());
    }
    const int fadePick = between(0, 2);
    const uint8_t fade = fadePick == 0 ? 0 : fadePick == 1 ? 255 : static_cast<uint8_t>(between(1, 254));
    const int x = between(0, 8), y = between(0, 2);
    Picture want = before;
    DrawMaskedWith(BlendPath::Scalar, sprite, mask, x, y, fade, want);
    for (BlendPath path : SupportedPaths()) {
      if (path == BlendPath::Scalar) continue;
      Picture got = before;
      DrawMaskedWith(path, sprite, mask, x, y, fade, got);
      ASSERT_TRUE(got.SamePixels(want)) << BlendPathName(path) << ": width " << w << " fade " << int(fade) << " round "
                                        << round;
    }
  }
}

// The blend depends on the mask and the fade only through
// alpha = max(0, mask - fade). Every destination, sprite and alpha through
// every path, with fade 0: in each row the sprite byte runs through 0..255
// and the mask byte steps once per 256 bytes; the row number is the
// destination byte.
TEST(DrawMasked, EveryPathBlendsEveryByteCombinationByTheFormula) {
  const int w = 65536 / 3 + 1;
  Picture sprite(w, 1), mask(w, 1);
  for (int i = 0; i < 3 * w; ++i) {
    sprite.Data()[i] = static_cast<uint8_t>(i);
    mask.Data()[i] = static_cast<uint8_t>(i >> 8);
  }
  Picture base(w, 256), want(w, 256);
  for (int d = 0; d < 256; ++d) {
    for (int i = 0; i < 3 * w; ++i) {
      base.Row(d)[i] = static_cast<uint8_t>(d);
      want.Row(d)[i] = Blended(d, sprite.Data()[i], mask.Data()[i], 0);
    }
  }
  for (BlendPath path : SupportedPaths()) {
    Picture got = base;
    for (int d = 0; d < 256; ++d) DrawMaskedWith(path, sprite, mask, 0, d, 0, got);
    if (got.SamePixels(want)) continue;
    for (size_t i = 0; i < got.ByteSize(); ++i) {
      const size_t x = i % got.Stride();
      ASSERT_EQ(got.Data()[i], want.Data()[i]) << BlendPathName(path) << ": dest " << i / got.Stride()
                                               << " sprite " << int(sprite.Data()[x]) << " mask "
                                               << int(mask.Data()[x]);
    }
  }
}

// ... and every mask and fade pair: an opaque white sprite on black shows
// alpha itself. Row r of the destination is drawn with fade r.
TEST(DrawMasked, EveryPathTurnsMaskAndFadeIntoAlpha) {
  Picture mask(86, 1);
  for (int i = 0; i < 256; ++i) mask.Data()[i] = static_cast<uint8_t>(i);
  const Picture white = Filled(86, 1, 255);
  for (BlendPath path : SupportedPaths()) {
    Picture dest(86, 256);
    for (int fade = 0; fade < 256; ++fade)
      DrawMaskedWith(path, white, mask, 0, fade, static_cast<uint8_t>(fade), dest);
    for (int fade = 0; fade < 256; ++fade)
      for (int m = 0; m < 256; ++m)
        ASSERT_EQ(dest.Row(fade)[m], std::max(0, m - fade))
            << BlendPathName(path) << ": mask " << m << " fade " << fade;
  }
}

TEST(MakeGreyCopy, WeighsTheChannelsAndRoundsHalvesToEven) {
  const struct {
    uint8_t b, g, r, grey;
  } cases[] = {
      {10, 20, 30, 22},
      {0, 0, 255, 76},       // 76.5
      {100, 150, 200, 160},  // 159.5
      {255, 255, 255, 255},
      {0, 0, 0, 0},
      {255, 0, 0, 28},  // 28.05
      {0, 255, 0, 150},  // 150.45
  };
  Picture source(std::size(cases), 2);
  for (size_t i = 0; i < std::size(cases); ++i)
    source.SetPixel(static_cast<int>(i), 1, platform::Rgb(cases[i].r, cases[i].g, cases[i].b));
  source.Name = "Pack4.bmp";
  const Picture original = source;

  Picture grey(3, 7);
  MakeGreyCopy(source, grey);
  EXPECT_TRUE(source.SamePixels(original));
  ASSERT_EQ(grey.Width(), source.Width());
  ASSERT_EQ(grey.Height(), source.Height());
  EXPECT_EQ(grey.Name, "Pack4.bmp");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const uint8_t v = cases[i].grey;
    EXPECT_EQ(grey.Pixel(static_cast<int>(i), 1), platform::Rgb(v, v, v)) << i;
    EXPECT_EQ(grey.Pixel(static_cast<int>(i), 0), platform::Rgb(0, 0, 0)) << i;
  }
}

TEST(MakeGreyCopy, EmptyPictureStaysEmpty) {
  Picture grey(4, 4);
  MakeGreyCopy(Picture(), grey);
  EXPECT_EQ(grey.Width(), 0);
  EXPECT_EQ(grey.Height(), 0);
}

// A frame that records draws its sprites later, in parts: each part must
// come out as the whole sprite drawn at once would leave it.
TEST(DrawMasked, RecordedAndDrawnInPartsIsDrawnAtOnce) {
  std::mt19937 rng(21);
  const Picture base = Random(rng, 100, 80), sprite = Random(rng, 42, 36), mask = Random(rng, 42, 36);
  Picture direct = base;
  DrawMasked(sprite, mask, 30, -7, 40, direct);
  DrawMasked(sprite, mask, 80, 60, 0, direct);

  Picture frame(100, 80);
  platform::DrawList list;
  frame.RecordInto(&list);
  platform::PlainCopy(base, frame, 0, 0);
  DrawMasked(sprite, mask, 30, -7, 40, frame);
  DrawMasked(sprite, mask, 80, 60, 0, frame);
  frame.RecordInto(nullptr);
  Picture parts(100, 80);
  for (const platform::Rect r : {platform::Rect{0, 0, 47, 80}, platform::Rect{47, 0, 53, 33}, platform::Rect{47, 33, 53, 47}}) {
    Picture part;
    list.DrawArea(r, part);
    platform::PlainCopy(part, parts, r.X, r.Y);
  }
  EXPECT_TRUE(parts.SamePixels(direct));
}

}  // namespace

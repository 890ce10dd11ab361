// xwdcheck: checks a screen dump taken with `xwd -root` against what the
// game should show there.
//
//   xwdcheck FILE.xwd [--fit | --fit-whole | --raw] CHECK...
//   xwdcheck --diff A.xwd B.xwd X,Y,W,H MIN%
//   xwdcheck --selftest
//
// A CHECK is  LABEL:X,Y,W,H:RRGGBB:TOL:MIN%[-MAX%]  and passes when at least
// MIN% (and at most MAX%) of the pixels in the rectangle lie within TOL of the
// colour in every channel. --fit reads the rectangles of the following checks
// as pixels of the game's 640 x 480 picture, scaled and centred on the screen
// the way a full-screen window shows it; --raw (the default) as screen pixels.
// --diff passes when at least MIN% of the rectangle changed between two dumps.
// The exit status is 0 when every check passed, 1 when one failed and 2 when
// the file cannot be read; every check prints one line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Rgb {
  int R = 0, G = 0, B = 0;
};

struct Image {
  int Width = 0, Height = 0;
  std::vector<Rgb> Pixels;
  const Rgb& At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// The header of an XWD file: 25 32-bit fields, followed by the window name.
enum Field {
  HeaderSize, FileVersion, PixmapFormat, PixmapDepth, PixmapWidth, PixmapHeight, XOffset, ByteOrder,
  BitmapUnit, BitmapBitOrder, BitmapPad, BitsPerPixel, BytesPerLine, VisualClass, RedMask, GreenMask,
  BlueMask, BitsPerRgb, ColormapEntries, NColors, FieldCount = 25
};
constexpr uint32_t kXwdVersion = 7, kZPixmap = 2, kTrueColor = 4, kDirectColor = 5, kXwdColorSize = 12;

uint32_t Read32(const unsigned char* p, bool msbFirst) {
  return msbFirst ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                  : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
}

// A channel under its mask, scaled to 0..255 whatever the mask's width.
int Channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const uint32_t max = mask >> shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255u / max);
}

Image ParseXwd(const std::vector<unsigned char>& data) {
  if (data.size() < FieldCount * 4) throw std::runtime_error("too short for an XWD header");
  // xwd writes its header most significant byte first; some writers use
  // their own order. The version field tells which.
  bool msb = true;
  if (Read32(&data[4], true) != kXwdVersion) {
    if (Read32(&data[4], false) != kXwdVersion) throw std::runtime_error("not an XWD file (version is not 7)");
    msb = false;
  }
  uint32_t h[FieldCount];
  for (int i = 0; i < FieldCount; ++i) h[i] = Read32(&data[i * 4], msb);
  if (h[HeaderSize] < FieldCount * 4 || h[HeaderSize] > data.size()) throw std::runtime_error("bad header size");
  if (h[PixmapFormat] != kZPixmap) throw std::runtime_error("not a ZPixmap dump");
  if (h[VisualClass] != kTrueColor && h[VisualClass] != kDirectColor)
    throw std::runtime_error("not a TrueColor dump (visual class " + std::to_string(h[VisualClass]) + ")");
  if (h[BitsPerPixel] != 24 && h[BitsPerPixel] != 32)
    throw std::runtime_error("unsupported " + std::to_string(h[BitsPerPixel]) + " bits per pixel");
  if (h[PixmapWidth] == 0 || h[PixmapHeight] == 0 || h[PixmapWidth] > 16384 || h[PixmapHeight] > 16384)
    throw std::runtime_error("unlikely picture size");
  const uint64_t bytesPerPixel = h[BitsPerPixel] / 8;
  const uint64_t offset = uint64_t(h[HeaderSize]) + uint64_t(h[NColors]) * kXwdColorSize;
  const uint64_t line = h[BytesPerLine];
  if (line < (uint64_t(h[XOffset]) + h[PixmapWidth]) * bytesPerPixel) throw std::runtime_error("lines too short");
  if (offset + line * h[PixmapHeight] > data.size()) throw std::runtime_error("truncated pixel data");

  Image image;
  image.Width = static_cast<int>(h[PixmapWidth]);
  image.Height = static_cast<int>(h[PixmapHeight]);
  image.Pixels.resize(static_cast<size_t>(image.Width) * image.Height);
  const bool pixelMsb = h[ByteOrder] == 1;
  for (int y = 0; y < image.Height; ++y) {
    const unsigned char* row = &data[offset + line * y + h[XOffset] * bytesPerPixel];
    for (int x = 0; x < image.Width; ++x) {
      const unsigned char* p = row + x * bytesPerPixel;
      uint32_t v = 0;
      for (uint64_t b = 0; b < bytesPerPixel; ++b)
        v |= uint32_t(p[b]) << (8 * (pixelMsb ? bytesPerPixel - 1 - b : b));
      image.Pixels[static_cast<size_t>(y) * image.Width + x] =
          Rgb{Channel(v, h[RedMask]), Channel(v, h[GreenMask]), Channel(v, h[BlueMask])};
    }
  }
  return image;
}

Image LoadXwd(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return ParseXwd(data);
  } catch (const std::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

struct Rect {
  int X = 0, Y = 0, W = 0, H = 0;
};

Rect ParseRect(const std::string& s) {
  Rect r;
  char tail = 0;
  if (std::sscanf(s.c_str(), "%d,%d,%d,%d%c", &r.X, &r.Y, &r.W, &r.H, &tail) != 4 || r.W <= 0 || r.H <= 0)
    throw std::runtime_error("bad rectangle '" + s + "' (want X,Y,W,H)");
  return r;
}

// The screen pixels that show the game pixel (x, y) when the 640 x 480
// picture is scaled to fit the screen and centred: its centre, mapped.
struct Mapping {
  bool Fit = false;
  double Scale = 1, OffsetX = 0, OffsetY = 0;
  // whole: the game scales by whole numbers only (no graphics card).
  void Fitted(const Image& image, bool whole = false) {
    Fit = true;
    Scale = std::min(image.Width / 640.0, image.Height / 480.0);
    if (whole && Scale > 1) Scale = std::floor(Scale);
    OffsetX = (image.Width - 640 * Scale) / 2;
    OffsetY = (image.Height - 480 * Scale) / 2;
  }
  int X(int x) const { return Fit ? static_cast<int>(std::floor(OffsetX + (x + 0.5) * Scale)) : x; }
  int Y(int y) const { return Fit ? static_cast<int>(std::floor(OffsetY + (y + 0.5) * Scale)) : y; }
};

struct Count {
  long Total = 0, Hits = 0;
  Rgb Sum;
  double Percent() const { return Total ? 100.0 * Hits / Total : 0; }
};

bool Near(const Rgb& a, const Rgb& b, int tol) {
  return std::abs(a.R - b.R) <= tol && std::abs(a.G - b.G) <= tol && std::abs(a.B - b.B) <= tol;
}

// Counts the pixels of the rectangle near the colour; a rectangle reaching
// off the screen is an error of the check, not a pass.
Count CountNear(const Image& image, const Mapping& map, const Rect& r, const Rgb& colour, int tol) {
  Count c;
  long sr = 0, sg = 0, sb = 0;
  for (int y = r.Y; y < r.Y + r.H; ++y) {
    for (int x = r.X; x < r.X + r.W; ++x) {
      const int sx = map.X(x), sy = map.Y(y);
      if (sx < 0 || sy < 0 || sx >= image.Width || sy >= image.Height)
        throw std::runtime_error("rectangle reaches off the " + std::to_string(image.Width) + "x" +
                                 std::to_string(image.Height) + " screen");
      const Rgb& p = image.At(sx, sy);
      ++c.Total;
      sr += p.R, sg += p.G, sb += p.B;
      if (Near(p, colour, tol)) ++c.Hits;
    }
  }
  c.Sum = Rgb{static_cast<int>(sr / c.Total), static_cast<int>(sg / c.Total), static_cast<int>(sb / c.Total)};
  return c;
}

// LABEL:X,Y,W,H:RRGGBB:TOL:MIN%[-MAX%]
bool RunCheck(const Image& image, const Mapping& map, const std::string& spec) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= spec.size(); ++i) {
    if (i == spec.size() || spec[i] == ':') {
      parts.push_back(spec.substr(start, i - start));
      start = i + 1;
    }
  }
  if (parts.size() != 5) throw std::runtime_error("bad check '" + spec + "' (want LABEL:X,Y,W,H:RRGGBB:TOL:MIN%[-MAX%])");
  const Rect r = ParseRect(parts[1]);
  unsigned colour = 0;
  int tol = 0;
  double min = 0, max = 100;
  char tail = 0;
  if (parts[2].size() != 6 || std::sscanf(parts[2].c_str(), "%6x%c", &colour, &tail) != 1)
    throw std::runtime_error("bad colour '" + parts[2] + "' in " + spec);
  if (std::sscanf(parts[3].c_str(), "%d%c", &tol, &tail) != 1 || tol < 0)
    throw std::runtime_error("bad tolerance '" + parts[3] + "' in " + spec);
  const int n = std::sscanf(parts[4].c_str(), "%lf-%lf", &min, &max);
  if (n < 1 || min < 0 || max > 100 || min > max) throw std::runtime_error("bad percentages '" + parts[4] + "' in " + spec);
  const Rgb want{int(colour >> 16 & 255), int(colour >> 8 & 255), int(colour & 255)};
  const Count c = CountNear(image, map, r, want, tol);
  const bool ok = c.Percent() >= min && c.Percent() <= max;
  std::printf("%s %s: %.1f%% of %d,%d,%dx%d near #%06x (want %g..%g%%; average #%02x%02x%02x)\n",
              ok ? "ok  " : "FAIL", parts[0].c_str(), c.Percent(), r.X, r.Y, r.W, r.H, colour, min, max, c.Sum.R,
              c.Sum.G, c.Sum.B);
  return ok;
}

int Diff(const std::string& a, const std::string& b, const std::string& rect, const std::string& minText) {
  const Image ia = LoadXwd(a), ib = LoadXwd(b);
  if (ia.Width != ib.Width || ia.Height != ib.Height) throw std::runtime_error("the two dumps differ in size");
  const Rect r = ParseRect(rect);
  if (r.X < 0 || r.Y < 0 || r.X + r.W > ia.Width || r.Y + r.H > ia.Height)
    throw std::runtime_error("rectangle reaches off the screen");
  const double min = std::atof(minText.c_str());
  long changed = 0;
  for (int y = r.Y; y < r.Y + r.H; ++y)
    for (int x = r.X; x < r.X + r.W; ++x) changed += !Near(ia.At(x, y), ib.At(x, y), 24);
  const double pct = 100.0 * changed / (double(r.W) * r.H);
  const bool ok = pct >= min;
  std::printf("%s changed: %.1f%% of %d,%d,%dx%d differ (want at least %g%%)\n", ok ? "ok  " : "FAIL", pct, r.X,
              r.Y, r.W, r.H, min);
  return ok ? 0 : 1;
}

// --- self test: dumps written in either byte order and pixel size -------------

void Put32(std::vector<unsigned char>& out, uint32_t v, bool msb) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (msb ? 24 - 8 * i : 8 * i)));
}

// A 4 x 3 dump, red in the top left pixel and #102030 elsewhere, with a
// padded line, a window name and one colour map entry to step over.
std::vector<unsigned char> MakeXwd(bool headerMsb, bool pixelMsb, int bpp) {
  const int w = 4, h = 3, bytes = bpp / 8, line = w * bytes + 4;
  const std::string name = "root";
  uint32_t f[FieldCount] = {};
  f[HeaderSize] = FieldCount * 4 + static_cast<uint32_t>(name.size()) + 1;
  f[FileVersion] = kXwdVersion;
  f[PixmapFormat] = kZPixmap;
  f[PixmapDepth] = 24;
  f[PixmapWidth] = w;
  f[PixmapHeight] = h;
  f[ByteOrder] = pixelMsb;
  f[BitsPerPixel] = bpp;
  f[BytesPerLine] = line;
  f[VisualClass] = kTrueColor;
  f[RedMask] = 0xff0000, f[GreenMask] = 0x00ff00, f[BlueMask] = 0x0000ff;
  f[NColors] = 1;
  std::vector<unsigned char> out;
  for (uint32_t v : f) Put32(out, v, headerMsb);
  out.insert(out.end(), name.begin(), name.end());
  out.push_back(0);
  out.insert(out.end(), kXwdColorSize, 0xEE);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t v = (x == 0 && y == 0) ? 0xff0000 : 0x102030;
      for (int b = 0; b < bytes; ++b) out.push_back(static_cast<unsigned char>(v >> (8 * (pixelMsb ? bytes - 1 - b : b))));
    }
    out.insert(out.end(), line - w * bytes, 0x77);
  }
  return out;
}

int SelfTest() {
  int failures = 0;
  auto expect = [&](bool ok, const std::string& what) {
    if (!ok) {
      std::printf("FAIL %s\n", what.c_str());
      ++failures;
    }
  };
  for (bool headerMsb : {true, false})
    for (bool pixelMsb : {true, false})
      for (int bpp : {24, 32}) {
        const std::string what = std::string(headerMsb ? "MSB" : "LSB") + " header, " + (pixelMsb ? "MSB" : "LSB") +
                                 " pixels, " + std::to_string(bpp) + " bpp";
        try {
          const Image im = ParseXwd(MakeXwd(headerMsb, pixelMsb, bpp));
          expect(im.Width == 4 && im.Height == 3, what + ": size");
          expect(Near(im.At(0, 0), Rgb{255, 0, 0}, 0), what + ": red corner");
          expect(Near(im.At(3, 2), Rgb{0x10, 0x20, 0x30}, 0), what + ": far corner");
          expect(Near(im.At(1, 0), Rgb{0x10, 0x20, 0x30}, 0), what + ": next to the corner");
        } catch (const std::exception& e) {
          expect(false, what + ": " + e.what());
        }
      }
  // Damaged dumps are refused with a message, never read past their end.
  auto refused = [&](std::vector<unsigned char> data, const std::string& what) {
    try {
      ParseXwd(data);
      expect(false, what + " was accepted");
    } catch (const std::runtime_error&) {
    }
  };
  std::vector<unsigned char> good = MakeXwd(true, false, 32);
  refused(std::vector<unsigned char>(good.begin(), good.end() - 5), "a truncated dump");
  refused(std::vector<unsigned char>(good.begin(), good.begin() + 40), "a cut header");
  std::vector<unsigned char> bad = good;
  bad[7] = 6;
  refused(bad, "version 6");
  bad = good;
  bad[BitsPerPixel * 4 + 3] = 16;
  refused(bad, "16 bits per pixel");
  bad = good;
  bad[VisualClass * 4 + 3] = 3;
  refused(bad, "a PseudoColor dump");

  // The fitted mapping: 640 x 480 on 1920 x 1080 is scaled by 2.25 and
  // stands 240 pixels in from either side.
  Image wide;
  wide.Width = 1920, wide.Height = 1080;
  Mapping m;
  m.Fitted(wide);
  expect(m.X(0) == 241 && m.Y(0) == 1 && m.X(639) == 1678 && m.Y(479) == 1078, "fitted mapping on 1920x1080");
  Mapping whole;
  whole.Fitted(wide, true);
  expect(whole.X(0) == 321 && whole.Y(0) == 61 && whole.X(639) == 1599 && whole.Y(479) == 1019,
         "whole-number mapping on 1920x1080");
  if (!failures) std::printf("ok   self test\n");
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--selftest") return SelfTest();
    if (args.size() == 5 && args[0] == "--diff") return Diff(args[1], args[2], args[3], args[4]);
    if (args.size() < 2 || args[0].rfind("--", 0) == 0) {
      std::fprintf(stderr,
                   "usage: xwdcheck FILE.xwd [--fit|--fit-whole|--raw] LABEL:X,Y,W,H:RRGGBB:TOL:MIN%%[-MAX%%]...\n"
                   "       xwdcheck --diff A.xwd B.xwd X,Y,W,H MIN%%\n"
                   "       xwdcheck --selftest\n");
      return 2;
    }
    const Image image = LoadXwd(args[0]);
    Mapping map;
    bool ok = true;
    for (size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--fit") map.Fitted(image);
      else if (args[i] == "--fit-whole") map.Fitted(image, true);
      else if (args[i] == "--raw") map = Mapping{};
      else ok = RunCheck(image, map, args[i]) && ok;
    }
    if (!ok) std::printf("in %s (%dx%d)\n", args[0].c_str(), image.Width, image.Height);
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "xwdcheck: %s\n", e.what());
    return 2;
  }
}

// The picture file readers and writers: exact pixels of hand-built files,
// round trips through the writers, and damaged files that must give a
// GameError naming the file.
#include "platform/ImageFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "platform/Errors.h"

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Short colour names keep the expected pixel lists readable.
constexpr Color K = Rgb(0, 0, 0), W = Rgb(255, 255, 255), R = Rgb(255, 0, 0), G = Rgb(0, 255, 0),
                B = Rgb(0, 0, 255), Y = Rgb(255, 255, 0);

// Little-endian, the byte order of BMP and cursor files.
void Le16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Le32(Bytes& b, uint32_t v) {
  Le16(b, v & 0xFFFF);
  Le16(b, v >> 16);
}
// Overwrites four bytes at `at` in little-endian order; used to spoil one field of a finished
// file.
void Set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Big-endian, as PNG stores its chunk lengths and checksums.
uint32_t Be32(const uint8_t* p) { return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
// A palette entry as stored: blue, green, red, reserved.
Bytes Quads(std::initializer_list<Color> colors) {
  Bytes b;
  for (Color c : colors) b.insert(b.end(), {c.B, c.G, c.R, 0});
  return b;
}

std::vector<Color> Pixels(const Picture& pic) {
  std::vector<Color> out;
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) out.push_back(pic.Pixel(x, y));
  return out;
}

// A .bmp file around the given header fields and raw palette / pixel bytes.
struct BmpSpec {
  // 12 gives the old core header with 16-bit sizes; 40 or more gives the info header, padded with
  // zeros up to this size.
  uint32_t HeaderSize = 40;
  // A negative Height stores rows top-down; a positive one stores them bottom-up.
  int32_t Width = 1, Height = 1;
  uint16_t Bpp = 24;
  uint32_t Compression = 0;
  uint32_t ColorsUsed = 0;
  std::vector<uint32_t> Masks = {};  // after a 40-byte header, or inside a larger one
  Bytes Palette = {};
  Bytes PixelData = {};
};

Bytes MakeBmp(const BmpSpec& s) {
  Bytes header;
  if (s.HeaderSize == 12) {
    Le32(header, 12);
    // The core header has only width, height, planes and bits per pixel; there is no compression
    // field and no colour count.
    Le16(header, static_cast<uint32_t>(s.Width));
    Le16(header, static_cast<uint32_t>(s.Height));
    Le16(header, 1);
    Le16(header, s.Bpp);
  } else {
    Le32(header, s.HeaderSize);
    Le32(header, static_cast<uint32_t>(s.Width));
    Le32(header, static_cast<uint32_t>(s.Height));
    Le16(header, 1);
    Le16(header, s.Bpp);
    Le32(header, s.Compression);
    // The image-size field comes from PixelData, so it matches the bytes even in the damaged
    // cases.
    Le32(header, static_cast<uint32_t>(s.PixelData.size()));
    Le32(header, 2835);
    Le32(header, 2835);
    Le32(header, s.ColorsUsed);
    Le32(header, 0);
    for (uint32_t m : s.Masks) Le32(header, m);
    // For the 108-byte header, 40 bytes of fields plus 16 bytes of masks give 56, and zeros fill
    // the other 52.
    header.resize(std::max<size_t>(header.size(), s.HeaderSize), 0);
  }
  Bytes file = {'B', 'M'};
  // Pixel data starts after the 14-byte file header, the info header and the palette; for
  // GoodIndexed that is 14 + 40 + 16 = 70.
  const size_t offset = 14 + header.size() + s.Palette.size();
  Le32(file, static_cast<uint32_t>(offset + s.PixelData.size()));
  Le32(file, 0);
  Le32(file, static_cast<uint32_t>(offset));
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), s.Palette.begin(), s.Palette.end());
  file.insert(file.end(), s.PixelData.begin(), s.PixelData.end());
  return file;
}

// Runs f and returns the GameError's message, or a note that none came.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const GameError& e) {
    return e.what();
  }
  // This text contains none of the expected reasons, so a substring check fails and prints it.
  return "(no GameError)";
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zumbrel-images-XXXXXX").string();
    // mkdtemp fills in the XXXXXX and creates the folder; TearDown removes it with everything the
    // test wrote.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

// A picture whose every byte differs from its neighbours'.
Picture Pattern(int w, int h) {
  Picture pic(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pic.SetPixel(x, y, Rgb(uint8_t(x * 37 + y), uint8_t(y * 53 + x * 3), uint8_t(x * y + 7)));
  return pic;
}

// ---------------------------------------------------------------------------
// BMP: hand-built files of every supported layout

struct BmpCase {
  const char* Label;
  BmpSpec Spec;
  int Width, Height;
  std::vector<Color> Expected;  // rows from the top
};

std::vector<BmpCase> BmpCases() {
  // Rows are padded to 4 bytes and stored bottom-up unless Height is negative. In the 1-bit case a
  // 10-pixel row takes 2 bytes padded to 4. The first stored row, 0xA0 0x40, is the bottom one:
  // bits 1010000001 give B R B R R R R R R B. The row 0xFF 0xC0 sets all ten pixels of the top row
  // to B.
  return {
      {"1 bit, rows padded, bottom-up",
       {.Width = 10, .Height = 2, .Bpp = 1, .Palette = Quads({R, B}),
        .PixelData = {0xA0, 0x40, 0, 0, 0xFF, 0xC0, 0, 0}},
       10, 2, {B, B, B, B, B, B, B, B, B, B, B, R, B, R, R, R, R, R, R, B}},
      {"4 bits, short palette",
       {.Width = 3, .Height = 2, .Bpp = 4, .ColorsUsed = 3, .Palette = Quads({K, W, G}),
        .PixelData = {0x01, 0x20, 0, 0, 0x22, 0x10, 0, 0}},
       3, 2, {G, G, W, K, W, G}},
      {"8 bits, top-down",
       {.Width = 3, .Height = -2, .Bpp = 8, .ColorsUsed = 2, .Palette = Quads({Y, B}),
        .PixelData = {0, 1, 1, 0, 1, 0, 0, 0}},
       3, 2, {Y, B, B, B, Y, Y}},
      {"16 bits, default 5-5-5",
       {.Width = 2, .Height = 1, .Bpp = 16, .PixelData = {0x00, 0x7C, 0x10, 0x42}},
       2, 1, {R, Rgb(132, 132, 132)}},
      {"16 bits, 5-6-5 masks after the header",
       {.Width = 3, .Height = 1, .Bpp = 16, .Compression = 3, .Masks = {0xF800, 0x07E0, 0x001F},
        .PixelData = {0xE0, 0x07, 0x1F, 0x00, 0x10, 0x84, 0, 0}},
       3, 1, {G, B, Rgb(132, 130, 132)}},
      {"24 bits, top-down, padded rows",
       {.Width = 2, .Height = -2, .PixelData = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}},
       2, 2, {R, G, B, W}},
      {"32 bits, blue green red unused",
       {.Width = 2, .Height = 1, .Bpp = 32, .PixelData = {0x10, 0x20, 0x30, 0xFF, 1, 2, 3, 0}},
       2, 1, {Rgb(0x30, 0x20, 0x10), Rgb(3, 2, 1)}},
      {"32 bits, masks in a version 4 header",
       {.HeaderSize = 108, .Width = 1, .Height = 1, .Bpp = 32, .Compression = 3,
        .Masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, .PixelData = {0x11, 0x22, 0x33, 0x44}},
       1, 1, {Rgb(0x11, 0x22, 0x33)}},
      {"old core header, 3-byte palette entries",
       {.HeaderSize = 12, .Width = 2, .Height = 1, .Bpp = 8,
        .Palette = [] {
          // 256 three-byte entries in blue, green, red order, so byte 2 is the red of entry 0 and
          // byte 16 the green of entry 5. The pixel indices 5, 0 give G, then R.
          Bytes p(256 * 3, 0);
          p[2] = 255;      // 0: red
          p[5 * 3 + 1] = 255;  // 5: green
          return p;
        }(),
        .PixelData = {5, 0, 0, 0}},
       2, 1, {G, R}},
      {"RLE8: runs, literal, jump, pixels left black",
       {.Width = 4, .Height = 3, .Bpp = 8, .Compression = 1, .ColorsUsed = 4, .Palette = Quads({K, R, G, B}),
        .PixelData = {4, 1, 0, 0, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 0, 2, 3, 0, 1}},
       4, 3, {K, K, B, B, G, B, G, K, R, R, R, R}},
      {"RLE8: a run past the row end is clipped",
       {.Width = 2, .Height = 1, .Bpp = 8, .Compression = 1, .ColorsUsed = 2, .Palette = Quads({K, R}),
        .PixelData = {5, 1, 0, 1}},
       2, 1, {R, R}},
      {"RLE4: alternating run and literal",
       {.Width = 5, .Height = 2, .Bpp = 4, .Compression = 2, .ColorsUsed = 3, .Palette = Quads({K, W, R}),
        .PixelData = {5, 0x12, 0, 0, 0, 3, 0x21, 0x00, 0, 1}},
       5, 2, {R, W, K, K, K, W, R, W, R, W}},
  };
}

// In the 5-5-5 case 0x7C00 has a red field of 31, giving 255. 0x4210 has 16 in each field, and 16
// << 3 | 16 >> 2 = 132, the grey expected. In 5-6-5, 0x8410 has red 16 and a 6-bit green of 32,
// and 32 << 2 | 32 >> 4 = 130.
TEST(BmpReader, DecodesEveryLayoutToExactPixels) {
  for (const BmpCase& c : BmpCases()) {
    SCOPED_TRACE(c.Label);
    // RLE8 trace: run 4 of index 1 fills the bottom row red, and 0 0 ends that line. Literal 0 3
    // gives G B G plus a pad byte, and the next end of line leaves the fourth pixel black. The
    // jump 0 2 2 0 moves 2 right into the top row, where run 2 of index 3 gives B B, and 0 1 ends
    // the bitmap.
    const Bytes file = MakeBmp(c.Spec);
    // RLE4 trace: run 5 of 0x12 alternates W R W R W on the bottom row. On the top row, literal 3
    // with 0x21 0x00 gives R W K, and the end marker leaves the last two pixels black.
    const Picture pic = DecodeBmp(file, "case.bmp");
    ASSERT_EQ(pic.Width(), c.Width);
    ASSERT_EQ(pic.Height(), c.Height);
    EXPECT_EQ(Pixels(pic), c.Expected);
    EXPECT_EQ(pic.Name, "case.bmp");
  }
}

TEST(BmpReader, AcceptsALastRowWithoutItsPadding) {
  // A 1-pixel 24-bit row is 3 bytes padded to 4; the last row stops after its 3 bytes. The first
  // stored row, blue 0 green 0 red 255, is the bottom one.
  BmpSpec s{.Width = 1, .Height = 2, .PixelData = {0, 0, 255, 0, 0, 255, 0}};  // 4 + 3 bytes
  EXPECT_EQ(Pixels(DecodeBmp(MakeBmp(s), "short.bmp")), (std::vector<Color>{G, R}));
}

// ---------------------------------------------------------------------------
// BMP: damaged files

// A valid 4 x 2, 8-bit picture with a four-colour palette; the cases spoil it.
BmpSpec GoodIndexed() {
  // Four 8-bit indices fill a row exactly, so there is no padding; the whole file is 78 bytes.
  return {.Width = 4, .Height = 2, .Bpp = 8, .ColorsUsed = 4, .Palette = Quads({K, R, G, B}),
          .PixelData = {0, 1, 2, 3, 3, 2, 1, 0}};
}

struct DamagedCase {
  const char* Label;
  std::function<Bytes()> Make;
  const char* Reason;  // a part of the message after the file name
};

// Also used with 1000 bytes, where resize lengthens the file with zeros instead of cutting it.
Bytes Truncated(size_t length) {
  Bytes b = MakeBmp(GoodIndexed());
  b.resize(length);
  return b;
}
Bytes Spoiled(const std::function<void(BmpSpec&)>& change) {
  BmpSpec s = GoodIndexed();
  change(s);
  return MakeBmp(s);
}
// Offset 10 holds the pixel data offset, and 14 holds the info header's size field.
Bytes Patched(size_t at, uint32_t value) {
  Bytes b = MakeBmp(GoodIndexed());
  Set32(b, at, value);
  return b;
}

TEST(BmpReader, DamagedFilesGiveAnErrorNamingTheFile) {
  const size_t fullSize = MakeBmp(GoodIndexed()).size();
  // 9 bytes stop inside the 14-byte file header, 30 inside the 40-byte info header, and 60 six
  // bytes into the 16-byte palette. INT_MIN has no positive counterpart in int32. 16384 x 4096
  // passes the size limits but has only 8 bytes of pixels. 300 colours exceed the 256 an 8-bit
  // index can reach.
  const std::vector<DamagedCase> cases = {
      {"empty", [] { return Bytes{}; }, "too short"},
      {"cut in the file header", [] { return Truncated(9); }, "too short"},
      {"cut in the info header", [] { return Truncated(30); }, "header is cut off"},
      {"cut in the palette", [] { return Truncated(14 + 40 + 6); }, "palette is cut off"},
      {"cut in the pixels", [&] { return Truncated(fullSize - 1); }, "pixel data is cut off"},
      {"bad magic", [] { auto b = Truncated(1000); b[1] = 'X'; return b; }, "\"BM\""},
      {"unknown header size", [] { return Patched(14, 20); }, "header size 20"},
      {"zero width", [] { return Spoiled([](BmpSpec& s) { s.Width = 0; }); }, "no pixels"},
      {"negative width", [] { return Spoiled([](BmpSpec& s) { s.Width = -4; }); }, "no pixels"},
      {"zero height", [] { return Spoiled([](BmpSpec& s) { s.Height = 0; }); }, "no pixels"},
      {"huge width", [] { return Spoiled([](BmpSpec& s) { s.Width = 20000; }); }, "too large"},
      {"huge area", [] { return Spoiled([](BmpSpec& s) { s.Width = s.Height = 10000; }); }, "too large"},
      {"most negative height", [] { return Spoiled([](BmpSpec& s) { s.Height = INT_MIN; }); }, "too large"},
      {"large but short", [] { return Spoiled([](BmpSpec& s) { s.Width = 16384; s.Height = 4096; }); },
       "pixel data is cut off"},
      {"7 bits per pixel", [] { return Spoiled([](BmpSpec& s) { s.Bpp = 7; }); }, "7 bits per pixel"},
      {"embedded JPEG", [] { return Spoiled([](BmpSpec& s) { s.Compression = 4; }); }, "JPEG"},
      {"unknown compression", [] { return Spoiled([](BmpSpec& s) { s.Compression = 9; }); }, "compression 9"},
      {"masks on 8 bits", [] { return Spoiled([](BmpSpec& s) { s.Compression = 3; }); }, "colour masks"},
      {"offset beyond the file", [&] { return Patched(10, uint32_t(fullSize + 100)); }, "beyond the end"},
      {"offset at the very end", [&] { return Patched(10, uint32_t(fullSize)); }, "beyond the end"},
      {"offset of 4 gigabytes", [] { return Patched(10, 0xFFFFFFFF); }, "beyond the end"},
      {"offset inside the header", [] { return Patched(10, 20); }, "inside the header"},
      {"palette index out of range", [] { return Spoiled([](BmpSpec& s) { s.PixelData[5] = 9; }); },
       "palette index 9"},
      {"more colours than 8 bits index", [] { return Spoiled([](BmpSpec& s) { s.ColorsUsed = 300; }); },
       "300 colours"},
      {"colour count of a billion", [] { return Spoiled([](BmpSpec& s) { s.ColorsUsed = 0x40000000; }); },
       "colours"},
      {"mask with a gap",
       [] { return MakeBmp({.Bpp = 16, .Compression = 3, .Masks = {0x0F0F, 0xF0, 0}, .PixelData = {0, 0}}); },
       "gaps"},
      {"mask wider than the pixel",
       [] { return MakeBmp({.Bpp = 16, .Compression = 3, .Masks = {0x10000, 0xF0, 0}, .PixelData = {0, 0}}); },
       "does not fit in 16 bits"},
      {"RLE8 without end marker",
       [] { return Spoiled([](BmpSpec& s) { s.Compression = 1; s.PixelData = {4, 1, 0, 0, 2, 2}; }); },
       "end marker"},
      {"RLE8 literal run past the data",
       [] { return Spoiled([](BmpSpec& s) { s.Compression = 1; s.PixelData = {0, 200, 1, 1}; }); },
       "end marker"},
      {"RLE8 index out of range",
       [] { return Spoiled([](BmpSpec& s) { s.Compression = 1; s.PixelData = {2, 7, 0, 1}; }); },
       "palette index 7"},
      {"RLE8 stored top-down",
       [] { return Spoiled([](BmpSpec& s) { s.Compression = 1; s.Height = -2; s.PixelData = {0, 1}; }); },
       "top-down"},
      {"RLE4 on 8 bits", [] { return Spoiled([](BmpSpec& s) { s.Compression = 2; }); }, "does not fit"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.Label);
    const Bytes file = c.Make();
    const std::string message = ErrorOf([&] { DecodeBmp(file, "damaged.bmp"); });
    // rfind with position 0 tests whether the message starts with the fixed prefix, which names
    // the file and the kind of file.
    EXPECT_EQ(message.rfind("Cannot open file \"damaged.bmp\". Not a valid bitmap: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
  }
}

TEST(BmpReader, EveryTruncationOfAValidFileIsAnError) {
  const Bytes full = MakeBmp(GoodIndexed());
  // Every length from 0 up to one byte short of the 78-byte file must be refused.
  for (size_t n = 0; n < full.size(); ++n) {
    const Bytes cut(full.begin(), full.begin() + n);
    EXPECT_THROW(DecodeBmp(cut, "cut.bmp"), GameError) << n << " bytes";
  }
}

// ---------------------------------------------------------------------------
// BMP: writing, and the file errors shared by every loader and writer

using BmpFiles = TempDir;

TEST_F(BmpFiles, RoundTripKeepsEveryPixelAtEveryRowPadding) {
  // Widths 1 to 5 give 24-bit rows of 3 to 15 bytes, needing 1, 2, 3, 0 and 1 padding bytes.
  for (int w = 1; w <= 5; ++w) {
    SCOPED_TRACE(w);
    const Picture pic = Pattern(w, 3);
    const std::string path = Path("round.bmp");
    SaveBmp(pic, path);
    // 54 header bytes plus three rows rounded up to 4; for w = 5, 15 becomes 16, and 3 rows make
    // 48, 102 bytes in all.
    EXPECT_EQ(std::filesystem::file_size(path), 54u + (3 * w + 3) / 4 * 4 * 3);
    const Picture back = LoadBmp(path);
    EXPECT_TRUE(back.SamePixels(pic));
    EXPECT_EQ(back.Name, path);
  }
}

TEST_F(BmpFiles, MissingFilesGiveTheSystemReason) {
  const std::string path = Path("absent");
  // The system's reason is given as a sentence ending with a period, the same text for every
  // loader.
  const std::string expected = "Cannot open file \"" + path + "\". No such file or directory.";
  EXPECT_EQ(ErrorOf([&] { LoadBmp(path); }), expected);
  EXPECT_EQ(ErrorOf([&] { LoadJpeg(path); }), expected);
  EXPECT_EQ(ErrorOf([&] { LoadCursorFile(path); }), expected);
}

TEST_F(BmpFiles, WritersReportFilesTheyCannotWrite) {
  const Picture pic = Pattern(3, 2);
  const CursorImage cursor{.Width = 1, .Height = 1, .Rgba = {1, 2, 3, 255}};
  const std::string noDir = Path("no-such-folder/out");
  const std::string noDirMessage = "Cannot open file \"" + noDir + "\". No such file or directory.";
  EXPECT_EQ(ErrorOf([&] { SaveBmp(pic, noDir); }), noDirMessage);
  EXPECT_EQ(ErrorOf([&] { SaveJpeg(pic, noDir, 90); }), noDirMessage);
  EXPECT_EQ(ErrorOf([&] { SavePng(pic, noDir); }), noDirMessage);
  EXPECT_EQ(ErrorOf([&] { SaveCursorFile(cursor, noDir); }), noDirMessage);
  // A full disk shows only when the buffered data is flushed.
  if (std::filesystem::exists("/dev/full")) {
    // /dev/full accepts the open; only writing out the buffer fails, with no space left.
    EXPECT_EQ(ErrorOf([&] { SaveBmp(pic, "/dev/full"); }),
              "Cannot open file \"/dev/full\". No space left on device.");
  }
  // An empty Picture is refused, with a message that contains "empty".
  EXPECT_NE(ErrorOf([&] { SaveBmp(Picture(), Path("empty.bmp")); }).find("empty"), std::string::npos);
}

// ---------------------------------------------------------------------------
// JPEG

using JpegFiles = TempDir;

// Encodes raw samples with libjpeg directly, for colour spaces our writer
// does not produce.
Bytes EncodeRawJpeg(int w, int h, int components, J_COLOR_SPACE space, const Bytes& samples) {
  jpeg_compress_struct info{};
  jpeg_error_mgr err{};
  // libjpeg's standard error manager ends the process on a fatal error, so only valid input may be
  // passed here.
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest allocates the output with malloc and sets out and size when compression
  // finishes; hence the std::free below.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = w;
  info.image_height = h;
  info.input_components = components;
  // The input colour space must be set before jpeg_set_defaults, which reads it to choose the
  // defaults.
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  for (int y = 0; y < h; ++y) {
    // Samples are packed tightly, w * components bytes a row. libjpeg takes non-const rows, hence
    // the cast.
    JSAMPROW row = const_cast<uint8_t*>(samples.data() + size_t(y) * w * components);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The bytes are copied out before the library's buffer is freed.
  Bytes b(out, out + size);
  std::free(out);
  return b;
}

Bytes ReadBytes(const std::string& path) {
  const std::string s = ReadWholeFile(path);
  return Bytes(s.begin(), s.end());
}

TEST_F(JpegFiles, RoundTripStaysCloseToTheOriginal) {
  Picture pic(67, 45);  // not a multiple of the 8 x 8 blocks
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x)
      pic.SetPixel(x, y, Rgb(uint8_t(x * 3), uint8_t(y * 5), uint8_t(200 - x - y)));
  FillRect(pic, 10, 10, 30, 30, Rgb(250, 20, 20));
  const std::string path = Path("round.jpg");
  SaveJpeg(pic, path, 92);
  const Picture back = LoadJpeg(path);
  ASSERT_EQ(back.Width(), 67);
  ASSERT_EQ(back.Height(), 45);
  EXPECT_EQ(back.Name, path);
  // Colour edges blur (chroma is stored at half resolution); the smooth
  // part right of the square stays close everywhere.
  double total = 0;
  int worstSmooth = 0;
  for (int y = 0; y < pic.Height(); ++y) {
    for (int i = 0; i < pic.Stride(); ++i) {
      const int d = std::abs(int(pic.Row(y)[i]) - int(back.Row(y)[i]));
      total += d;
      // Byte indices from 3 * 36 onward lie to the right of the filled square, where the colours
      // change smoothly.
      if (i >= 3 * 36) worstSmooth = std::max(worstSmooth, d);
    }
  }
  // The mean absolute difference per byte must stay below 4.
  EXPECT_LT(total / pic.ByteSize(), 4.0);
  EXPECT_LT(worstSmooth, 12);
  // The inside of the red square is red, not blue: the channel order holds.
  EXPECT_GT(back.Pixel(20, 20).R, 230);
  EXPECT_LT(back.Pixel(20, 20).B, 40);

  // A lower quality makes a smaller file.
  SaveJpeg(pic, Path("low.jpg"), 20);
  EXPECT_LT(std::filesystem::file_size(Path("low.jpg")), std::filesystem::file_size(path));
}

TEST(JpegReader, GreyAndCmykBecomeBlueGreenRed) {
  // A uniform grey of 200 must come back as equal R, G and B within 2.
  const Bytes grey = EncodeRawJpeg(16, 8, 1, JCS_GRAYSCALE, Bytes(16 * 8, 200));
  for (Color c : Pixels(DecodeJpeg(grey, "grey.jpg"))) {
    EXPECT_EQ(c.R, c.G);
    EXPECT_EQ(c.G, c.B);
    EXPECT_NEAR(c.R, 200, 2);
  }
  // Adobe writes CMYK inverted: 255 means no ink. No cyan, no black, full
  // magenta and yellow is red.
  Bytes cmyk;
  for (int i = 0; i < 16 * 8; ++i) cmyk.insert(cmyk.end(), {255, 0, 0, 255});
  for (Color c : Pixels(DecodeJpeg(EncodeRawJpeg(16, 8, 4, JCS_CMYK, cmyk), "cmyk.jpg"))) {
    EXPECT_NEAR(c.R, 255, 3);
    EXPECT_NEAR(c.G, 0, 3);
    EXPECT_NEAR(c.B, 0, 3);
  }
}

// Sets the height and width in the first baseline frame header.
Bytes WithFrameSize(Bytes jpeg, int w, int h) {
  // i + 9 < size keeps i + 8 inside the data. After the FF C0 marker come a 2-byte length and a
  // precision byte, then height and width, each big-endian, at + 5 to + 8.
  for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = uint8_t(h >> 8);
      jpeg[i + 6] = uint8_t(h);
      jpeg[i + 7] = uint8_t(w >> 8);
      jpeg[i + 8] = uint8_t(w);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

TEST(JpegReader, DamagedDataGivesAnErrorNamingTheFile) {
  Bytes samples(24 * 16 * 3);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 7);
  const Bytes good = EncodeRawJpeg(24, 16, 3, JCS_RGB, samples);
  // The unspoilt data decodes, so any error below comes from the damage alone.
  ASSERT_NO_THROW(DecodeJpeg(good, "good.jpg"));
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty", {}},
      {"not a JPEG", {'B', 'M', 1, 2, 3, 4, 5, 6}},
      {"only the start marker", {0xFF, 0xD8}},
      {"cut in half", Bytes(good.begin(), good.begin() + good.size() / 2)},
      {"cut before the end marker", Bytes(good.begin(), good.end() - 2)},
      {"too wide", WithFrameSize(good, 60000, 16)},
      {"too large an area", WithFrameSize(good, 16000, 16000)},
      {"zero height", WithFrameSize(good, 24, 0)},
  };
  for (const auto& [label, data] : cases) {
    SCOPED_TRACE(label);
    const std::string message = ErrorOf([&] { DecodeJpeg(data, "bad.jpg"); });
    // Only the prefix is checked: the reason after it comes from libjpeg and differs from case to
    // case.
    EXPECT_EQ(message.rfind("Cannot open file \"bad.jpg\". Not a valid JPEG image: ", 0), 0u) << message;
  }
}

// ---------------------------------------------------------------------------
// Cursors

using CursorFiles = TempDir;

// One image of a hand-built cursor file: a DIB (40-byte header, palette,
// XOR rows, AND rows, all bottom-up) or any raw bytes.
struct CurImage {
  // The hot spot goes into the directory entry, not into the bitmap.
  uint16_t HotX = 0, HotY = 0;
  Bytes Data;
};

Bytes MakeDib(int w, int h, int bpp, const Bytes& palette, const Bytes& xorRows, const Bytes& andRows,
              uint32_t colorsUsed = 0) {
  Bytes b;
  Le32(b, 40);
  Le32(b, w);
  // The height field holds twice the height because the XOR and AND rows are stacked in one
  // bitmap.
  Le32(b, 2 * h);
  Le16(b, 1);
  Le16(b, bpp);
  Le32(b, 0);
  Le32(b, static_cast<uint32_t>(xorRows.size() + andRows.size()));
  Le32(b, 0);
  Le32(b, 0);
  Le32(b, colorsUsed);
  Le32(b, 0);
  b.insert(b.end(), palette.begin(), palette.end());
  b.insert(b.end(), xorRows.begin(), xorRows.end());
  b.insert(b.end(), andRows.begin(), andRows.end());
  return b;
}

// Type 2 is a cursor, type 1 an icon.
Bytes MakeCur(const std::vector<CurImage>& images, uint16_t type = 2) {
  Bytes b;
  Le16(b, 0);
  Le16(b, type);
  Le16(b, static_cast<uint32_t>(images.size()));
  // The first image follows the 6-byte header and one 16-byte entry per image; with one image it
  // starts at 22.
  size_t offset = 6 + 16 * images.size();
  for (const CurImage& im : images) {
    b.insert(b.end(), {0, 0, 0, 0});  // the directory's own sizes are not trusted
    // After the four skipped bytes come the hot spot and the size (entry + 8) and offset (entry +
    // 12), which the damaged cases patch at 6 + 8 and 6 + 12.
    Le16(b, im.HotX);
    Le16(b, im.HotY);
    Le32(b, static_cast<uint32_t>(im.Data.size()));
    Le32(b, static_cast<uint32_t>(offset));
    offset += im.Data.size();
  }
  for (const CurImage& im : images) b.insert(b.end(), im.Data.begin(), im.Data.end());
  return b;
}

// A 2 x 2, 8-bit image with a two-colour palette, for the damaged cases.
Bytes SmallDib() {
  // 2-byte index rows padded to 4, and 1-bit AND rows also padded to 4, give 8 bytes each.
  return MakeDib(2, 2, 8, Quads({K, W}), {1, 0, 0, 0, 0, 1, 0, 0}, Bytes(8, 0), 2);
}

Bytes Rgba(std::initializer_list<std::array<uint8_t, 4>> pixels) {
  Bytes b;
  for (const auto& p : pixels) b.insert(b.end(), p.begin(), p.end());
  return b;
}

TEST(CursorReader, OneBitMaskGivesOpaqueTransparentAndInverted) {
  // Four pixels: black, white, transparent (mask set over black) and an
  // inverting one (mask set over white), which becomes opaque black.
  const Bytes dib = MakeDib(4, 1, 1, Quads({K, W}), {0x50, 0, 0, 0}, {0x30, 0, 0, 0});
  // XOR 0x50 (0101) gives K W K W; AND 0x30 (0011) marks the last two pixels. The mask over black
  // is transparent, and the mask over white inverts.
  const CursorImage c = DecodeCursor(MakeCur({{3, 0, dib}}), "def.cur");
  EXPECT_EQ(c.Width, 4);
  EXPECT_EQ(c.Height, 1);
  EXPECT_EQ(c.HotX, 3);
  EXPECT_EQ(c.HotY, 0);
  EXPECT_EQ(c.Rgba, Rgba({{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}, {0, 0, 0, 255}}));
}

TEST(CursorReader, ThirtyTwoBitsUseAlphaOrElseTheMask) {
  // Stored bottom-up: the second stored row is the top one.
  const Bytes withAlpha = MakeDib(1, 2, 32, {}, {10, 20, 30, 0, 1, 2, 3, 128}, Bytes(8, 0xFF));
  // Some alpha is non-zero, so the all-set AND mask is ignored: the bottom pixel keeps its alpha
  // of 0 and its stored colour.
  EXPECT_EQ(DecodeCursor(MakeCur({{0, 1, withAlpha}}), "a.cur").Rgba, Rgba({{3, 2, 1, 128}, {30, 20, 10, 0}}));
  // Every alpha byte is 0, so the mask decides. Only the first AND row, which is the bottom one,
  // has its bit set (0x80).
  const Bytes noAlpha = MakeDib(1, 2, 32, {}, {10, 20, 30, 0, 1, 2, 3, 0}, {0x80, 0, 0, 0, 0, 0, 0, 0});
  // The set mask bit of the bottom row over a coloured pixel inverts: black.
  EXPECT_EQ(DecodeCursor(MakeCur({{0, 0, noAlpha}}), "b.cur").Rgba, Rgba({{3, 2, 1, 255}, {0, 0, 0, 255}}));
}

TEST(CursorReader, TakesTheLargestBitmapImage) {
  const Bytes small = SmallDib();
  Bytes xorRows;
  // Each pixel is stored blue 0, green 0, red 200. Three of them make 9 bytes a row, padded to 12
  // at 9, 21 and the end, 36 bytes in all.
  for (int i = 0; i < 3 * 3; ++i) xorRows.insert(xorRows.end(), {0, 0, 200});
  xorRows.insert(xorRows.begin() + 9, 3, 0);  // pad each 9-byte row to 12
  xorRows.insert(xorRows.begin() + 21, 3, 0);
  xorRows.insert(xorRows.end(), 3, 0);
  // Three 1-bit AND rows of 4 bytes each, all clear, so every pixel is opaque.
  const Bytes large = MakeDib(3, 3, 24, {}, xorRows, Bytes(12, 0));
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0};
  // Of a 2 x 2 bitmap, a 3 x 3 bitmap and a PNG entry, the 3 x 3 one is taken, with its hot spot.
  const CursorImage c = DecodeCursor(MakeCur({{1, 1, small}, {2, 9, large}, {0, 0, png}}), "hand.cur");
  EXPECT_EQ(c.Width, 3);
  EXPECT_EQ(c.Height, 3);
  EXPECT_EQ(c.HotX, 2);
  EXPECT_EQ(c.HotY, 2);  // clamped into the picture
  for (size_t i = 0; i < c.Rgba.size(); i += 4) EXPECT_EQ(Bytes(&c.Rgba[i], &c.Rgba[i] + 4), (Bytes{200, 0, 0, 255}));
}

TEST(CursorReader, AnIconPointsWithItsCentre) {
  // The icon's directory hot spot of 7, 7 is ignored; the centre of a 2 x 2 image is 1, 1.
  const CursorImage c = DecodeCursor(MakeCur({{7, 7, SmallDib()}}, 1), "icon.ico");
  EXPECT_EQ(c.HotX, 1);
  EXPECT_EQ(c.HotY, 1);
}

TEST(CursorReader, DamagedFilesGiveAnErrorNamingTheFile) {
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  const Bytes good = MakeCur({{0, 0, SmallDib()}});
  auto patched = [&](size_t at, uint32_t v) {
    Bytes b = good;
    Set32(b, at, v);
    return b;
  };
  // colors palette entries and xorBytes of colour rows, plus 4 zero AND bytes per row.
  auto dib = [](int w, int h, int bpp, uint32_t colors, size_t xorBytes) {
    return MakeCur({{0, 0, MakeDib(w, h, bpp, Bytes(colors * 4, 0), Bytes(xorBytes, 0), Bytes(4 * h, 0), colors)}});
  };
  // The one image's bitmap header follows the 6-byte header and one 16-byte entry.
  const size_t dibAt = 6 + 16;
  // b[4] is the low byte of the image count; 9 entries would need 6 + 144 = 150 bytes of an
  // 86-byte file. Offset 4 points into the directory itself. A size of 20 is too small for the
  // 40-byte header. The height field 3 is odd, and 0xFFFFFFFC is -4. dibAt + 16 is the compression
  // field and dibAt + 32 the colour count.
  const std::vector<std::tuple<const char*, Bytes, const char*>> cases = {
      {"empty", {}, "too short"},
      {"a bitmap instead", MakeBmp(GoodIndexed()), "cursor directory"},
      {"reserved field set", [&] { Bytes b = good; b[0] = 1; return b; }(), "cursor directory"},
      {"type 3", [&] { Bytes b = good; b[2] = 3; return b; }(), "cursor directory"},
      {"no images", [&] { Bytes b = good; b[4] = 0; return b; }(), "no image"},
      {"directory cut off", [&] { Bytes b = good; b[4] = 9; return b; }(), "directory is cut off"},
      {"only a PNG image", MakeCur({{0, 0, png}}), "PNG"},
      {"offset outside the file", patched(6 + 12, 5000), "image 1 lies outside"},
      {"offset of 4 gigabytes", patched(6 + 12, 0xFFFFFFFF), "image 1 lies outside"},
      {"size beyond the file", patched(6 + 8, 5000), "image 1 lies outside"},
      {"offset into the directory", patched(6 + 12, 4), "overlaps"},
      {"image too small for a header", patched(6 + 8, 20), "cut off"},
      {"small header size", patched(dibAt, 12), "header size 12"},
      {"odd double height", patched(dibAt + 8, 3), "impossible size"},
      {"zero width", patched(dibAt + 4, 0), "impossible size"},
      {"negative height", patched(dibAt + 8, 0xFFFFFFFC), "impossible size"},
      {"too large", dib(2000, 2, 32, 0, 0), "too large"},
      {"16 bits", dib(1, 1, 16, 0, 4), "16 bits"},
      {"compressed", patched(dibAt + 16, 1), "compressed"},
      {"too many colours", patched(dibAt + 32, 300), "more colours"},
      {"palette index out of range", MakeCur({{0, 0, MakeDib(1, 1, 8, Quads({K, W}), {5, 0, 0, 0}, Bytes(4, 0), 2)}}),
       "palette index 5"},
      {"AND mask cut off", [&] { Bytes b = good; b.pop_back(); Set32(b, 6 + 8, uint32_t(b.size() - dibAt)); return b; }(),
       "cut off"},
      {"palette cut off", dib(1, 1, 8, 0, 0), "cut off"},
  };
  for (const auto& [label, data, reason] : cases) {
    SCOPED_TRACE(label);
    // Every message must start with the prefix naming the file and contain the case's reason.
    const std::string message = ErrorOf([&] { DecodeCursor(data, "bad.cur"); });
    EXPECT_EQ(message.rfind("Cannot open file \"bad.cur\". Not a valid cursor file: ", 0), 0u) << message;
    EXPECT_NE(message.find(reason), std::string::npos) << message;
  }
}

TEST_F(CursorFiles, RoundTripKeepsPixelsAlphaAndHotSpot) {
  struct Case {
    const char* Label;
    int W, H;
    // Gives each pixel's alpha from its position.
    uint8_t (*Alpha)(int x, int y);
  };
  const Case cases[] = {
      {"mixed alpha, odd width", 5, 3, [](int x, int y) { return uint8_t((x + y) % 3 == 0 ? 0 : 40 * x + y + 1); }},
      {"wider than one mask word", 40, 2, [](int x, int) { return uint8_t(x < 33 ? 255 : 0); }},
      // With no alpha at all only the mask keeps the transparency.
      {"fully transparent", 3, 2, [](int, int) { return uint8_t(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    // The hot spot sits on the right edge, in the middle row.
    CursorImage cur{.Width = c.W, .Height = c.H, .HotX = c.W - 1, .HotY = c.H / 2};
    for (int y = 0; y < c.H; ++y)
      for (int x = 0; x < c.W; ++x)
        cur.Rgba.insert(cur.Rgba.end(), {uint8_t(x * 50), uint8_t(y * 90), uint8_t(x + y), c.Alpha(x, y)});
    const std::string path = Path("round.cur");
    SaveCursorFile(cur, path);
    const CursorImage back = LoadCursorFile(path);
    EXPECT_EQ(back.Width, c.W);
    EXPECT_EQ(back.Height, c.H);
    EXPECT_EQ(back.HotX, cur.HotX);
    EXPECT_EQ(back.HotY, cur.HotY);
    // A fully transparent pixel is stored black: with its mask bit set any
    // other colour would mean "invert the screen" to a reader that ignores
    // alpha.
    Bytes expected = cur.Rgba;
    // A pixel with alpha 0 is expected back black; the others come back unchanged.
    for (size_t i = 0; i < expected.size(); i += 4)
      if (expected[i + 3] == 0) expected[i] = expected[i + 1] = expected[i + 2] = 0;
    EXPECT_EQ(back.Rgba, expected);
  }
}

TEST_F(CursorFiles, RefusesToSaveAnInconsistentCursor) {
  // A 2 x 2 cursor needs 16 RGBA bytes; only 12 are given.
  const CursorImage wrongSize{.Width = 2, .Height = 2, .Rgba = Bytes(12)};
  // With width 1 the only valid HotX is 0.
  const CursorImage hotOutside{.Width = 1, .Height = 1, .HotX = 1, .Rgba = Bytes(4)};
  EXPECT_THROW(SaveCursorFile(wrongSize, Path("a.cur")), GameError);
  EXPECT_THROW(SaveCursorFile(hotOutside, Path("b.cur")), GameError);
}

// ---------------------------------------------------------------------------
// PNG

using PngFiles = TempDir;

struct PngContents {
  uint32_t Width = 0, Height = 0;
  int ColorType = -1;
  // The decoded pixel bytes with the filter bytes removed.
  Bytes Rows;  // unfiltered, without filter bytes
};

// Checks the signature and every chunk's checksum, and undoes the filters
// this writer may use (none and sub).
PngContents ReadOurPng(const Bytes& file) {
  PngContents png;
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(file.size() > 8 && std::equal(signature.begin(), signature.end(), file.begin()));
  Bytes idat;
  std::vector<std::string> order;
  size_t at = 8;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, 12 + length bytes in
  // all. A partial chunk ends the loop, and the check after it then fails.
  while (at + 12 <= file.size()) {
    const uint32_t length = Be32(&file[at]);
    if (at + 12 + length > file.size()) break;
    const std::string type(file.begin() + at + 4, file.begin() + at + 8);
    const uint8_t* data = &file[at + 8];
    // The CRC covers the type and the data, length + 4 bytes, starting from zlib's initial value.
    EXPECT_EQ(crc32(crc32(0, nullptr, 0), &file[at + 4], length + 4), Be32(data + length)) << type;
    // Consecutive IDAT chunks collapse into one entry, so the order check allows any number of
    // them.
    if (order.empty() || order.back() != type) order.push_back(type);
    if (type == "IHDR") {
      EXPECT_EQ(length, 13u);
      png.Width = Be32(data);
      png.Height = Be32(data + 4);
      EXPECT_EQ(data[8], 8);  // bits per channel
      png.ColorType = data[9];
      // Compression, filter and interlace methods must all be 0.
      EXPECT_EQ(data[10] | data[11] | data[12], 0);
    } else if (type == "IDAT") {
      idat.insert(idat.end(), data, data + length);
    }
    at += 12 + length;
  }
  EXPECT_EQ(at, file.size());
  EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

  const size_t channels = png.ColorType == 6 ? 4 : 3;
  const size_t rowBytes = png.Width * channels;
  // Each row is one filter byte followed by its pixel bytes.
  Bytes raw((rowBytes + 1) * png.Height);
  uLongf rawSize = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &rawSize, idat.data(), idat.size()), Z_OK);
  EXPECT_EQ(rawSize, raw.size());
  for (size_t y = 0; y < png.Height; ++y) {
    const uint8_t filter = raw[y * (rowBytes + 1)];
    EXPECT_LE(filter, 1);
    const size_t start = png.Rows.size();
    for (size_t i = 0; i < rowBytes; ++i) {
      // The sub filter adds the byte one pixel to the left in the decoded row; the first pixel
      // adds 0. Stored RGB 10 20 30 5 5 5 decodes to 10 20 30 15 25 35.
      const uint8_t left = filter == 1 && i >= channels ? png.Rows[start + i - channels] : 0;
      png.Rows.push_back(uint8_t(raw[y * (rowBytes + 1) + 1 + i] + left));
    }
  }
  return png;
}

TEST_F(PngFiles, RgbPngHoldsThePicture) {
  // The large noisy picture needs more than one IDAT chunk.
  std::mt19937 random(7);
  Picture noise(700, 700);
  for (size_t i = 0; i < noise.ByteSize(); ++i) noise.Data()[i] = uint8_t(random());
  for (const Picture& pic : {Pattern(5, 3), noise}) {
    SCOPED_TRACE(pic.Width());
    SavePng(pic, Path("shot.png"));
    const PngContents png = ReadOurPng(ReadBytes(Path("shot.png")));
    EXPECT_EQ(png.Width, uint32_t(pic.Width()));
    EXPECT_EQ(png.Height, uint32_t(pic.Height()));
    EXPECT_EQ(png.ColorType, 2);
    Bytes rgb;
    for (Color c : Pixels(pic)) rgb.insert(rgb.end(), {c.R, c.G, c.B});
    // A plain == keeps a failure from printing all 700 * 700 * 3 = 1,470,000 bytes.
    EXPECT_TRUE(png.Rows == rgb);
  }
}

TEST_F(PngFiles, RgbaPngHoldsThePixels) {
  Bytes rgba(3 * 2 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 23 + 5);
  SavePngRgba(3, 2, rgba, Path("sheet.png"));
  const PngContents png = ReadOurPng(ReadBytes(Path("sheet.png")));
  EXPECT_EQ(png.Width, 3u);
  EXPECT_EQ(png.Height, 2u);
  EXPECT_EQ(png.ColorType, 6);
  EXPECT_EQ(png.Rows, rgba);

  // A 3 x 3 RGBA image needs 36 bytes; 24 are given.
  EXPECT_THROW(SavePngRgba(3, 3, rgba, Path("bad.png")), GameError);
  EXPECT_THROW(SavePngRgba(0, 0, {}, Path("bad.png")), GameError);
  // Neither refused call leaves a file behind.
  EXPECT_FALSE(std::filesystem::exists(Path("bad.png")));
}

}  // namespace
}  // namespace platform

// Font files as the text drawing reads them: the installed fonts give
// glyphs, advances, kerning and coverage; damaged or hostile files are
// refused with a message naming them, or lose single glyphs, and never make
// the rasteriser read outside the file; and a font folder of the game's
// own replaces the installed fonts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "platform/Errors.h"
#include "platform/Text.h"
#include "platform/text/FontFile.h"

namespace {

using platform::GameError;
using platform::fonts::FontFile;

// Installed font paths; a test that needs one skips, or passes over it, when the file is absent,
// so the suite runs on a machine with either font, both or none.
constexpr const char* kComicNeue = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// 14 points at 96 dpi.
float ScaleOf(const FontFile& f) { return 14 * 96 / 72.0f / f.UnitsPerEm(); }

// Reads a big-endian 32-bit field, the byte order of every TrueType and OpenType field. Each byte
// goes through uint8_t first, so a char above 127 does not spread sign bits into the higher bytes.
uint32_t Get32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint8_t(b[at + 3]);
}
uint16_t Get16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) << 8 | uint8_t(b[at + 1])); }
// Writes big-endian in place. The string must already reach at + 2 (at + 4 for Put32), as nothing
// here grows it.
void Put16(std::string& b, size_t at, uint16_t v) { b[at] = char(v >> 8), b[at + 1] = char(v); }
void Put32(std::string& b, size_t at, uint32_t v) { Put16(b, at, uint16_t(v >> 16)), Put16(b, at + 2, uint16_t(v)); }

// The directory record of a table (its offset is at +8, its length at +12).
size_t Record(const std::string& b, const char* tag) {
  // The sfnt header keeps the table count at offset 4, and the directory starts at 12 with one
  // 16-byte record per table, tag first. Table 3, for example, has its record at 12 + 3 * 16 = 60.
  for (size_t i = 0, n = Get16(b, 4); i < n; ++i)
    if (b.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
  // The test is marked failed but goes on with 0, so callers still get an offset to read from.
  ADD_FAILURE() << "no table " << tag;
  return 0;
}
size_t TableAt(const std::string& b, const char* tag) { return Get32(b, Record(b, tag) + 8); }

// Where a TrueType glyph's data begins.
size_t GlyphAt(const std::string& b, int glyph) {
  const size_t loca = TableAt(b, "loca"), glyf = TableAt(b, "glyf");
  // Offset 50 of head is indexToLocFormat: 1 means 32-bit loca entries holding byte offsets, 0
  // means 16-bit entries holding half the offset, hence the * 2. A short entry of 0x0100 puts the
  // glyph 512 bytes into glyf.
  const bool longLoca = Get16(b, TableAt(b, "head") + 50) == 1;
  return glyf + (longLoca ? Get32(b, loca + 4 * size_t(glyph)) : size_t{Get16(b, loca + 2 * size_t(glyph))} * 2);
}

// An empty string stands for an absent font, which the tests below treat as a reason to skip.
std::string Installed(const char* path) {
  if (!platform::FileExists(path)) return "";
  return platform::ReadWholeFile(path);
}

// Gives the refusal message, or "(accepted)" when no GameError came. A substring check on an
// accepted font then fails and prints that word.
std::string RefusalOf(const std::string& bytes) {
  try {
    FontFile::FromBytes(bytes, "test.otf");
  } catch (const GameError& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(FontFile, TheInstalledFontsGiveGlyphsAdvancesKerningAndCoverage) {
  for (const char* path : {kComicNeue, kDejaVu}) {
    SCOPED_TRACE(path);
    if (!platform::FileExists(path)) continue;  // the game needs one of them, not both
    const std::unique_ptr<FontFile> f = FontFile::Open(path);
    const int a = f->GlyphFor('A'), v = f->GlyphFor('V'), acute = f->GlyphFor(0xC1);
    EXPECT_NE(a, 0);
    EXPECT_NE(acute, 0);
    // U+10FFFF, the last Unicode code point, is mapped by neither font, so GlyphFor must give
    // glyph 0.
    EXPECT_EQ(f->GlyphFor(0x10FFFF), 0);
    EXPECT_GT(f->Advance(a), 0);
    EXPECT_LT(f->Kerning(a, v), 0) << "A and V move closer";
    // Asking twice for the same pair must give the same answer, whatever that answer is.
    EXPECT_EQ(f->Kerning(v, f->GlyphFor('.')), f->Kerning(v, f->GlyphFor('.'))) << "the same both times";
    EXPECT_GT(f->Ascender(), 0);
    EXPECT_LT(f->Descender(), 0);
    // "Á" is a composite glyph in TrueType fonts; both draw and rise above "A".
    for (int glyph : {a, acute}) {
      EXPECT_TRUE(f->Drawable(glyph));
      // ScaleOf turns 14 points at 96 dpi into 14 * 96 / 72, about 18.67 pixels per em, and
      // divides that by the font's units per em.
      const platform::fonts::GlyphImage image = f->Render(glyph, ScaleOf(*f));
      const auto& box = image.Box;
      EXPECT_FALSE(box.Empty());
      // Alpha holds one coverage byte per pixel of the box, row by row; a 10 x 12 box gives 120
      // bytes.
      EXPECT_EQ(image.Alpha.size(), size_t(box.X1 - box.X0) * size_t(box.Y1 - box.Y0));
      EXPECT_EQ(*std::max_element(image.Alpha.begin(), image.Alpha.end()), 255);
      // Box must report the same top edge that Render draws, without drawing.
      EXPECT_EQ(f->Box(glyph, ScaleOf(*f)).Y0, box.Y0);
    }
    // Y grows downward, so an accent raising Á above A shows as a smaller Y0.
    EXPECT_LT(f->Box(acute, ScaleOf(*f)).Y0, f->Box(a, ScaleOf(*f)).Y0);
    // A space has no outline, so its box is empty even though it has an advance.
    EXPECT_TRUE(f->Box(f->GlyphFor(' '), ScaleOf(*f)).Empty());
  }
}

TEST(FontFile, DamagedFilesAreRefusedByName) {
  const std::string cff = Installed(kComicNeue), tt = Installed(kDejaVu);
  if (cff.empty() || tt.empty()) GTEST_SKIP() << "needs fonts-comic-neue and fonts-dejavu-core";
  // Each case copies one pristine font, damages the copy in place, and names a part the refusal
  // message must contain.
  const struct {
    const char* what;
    std::string font;
    std::function<void(std::string&)> damage;
    const char* reason;
  } cases[] = {
      {"empty", cff, [](std::string& b) { b.clear(); }, "too short"},
      {"not a font", cff, [](std::string& b) { b = "These are words, no font at all."; }, "no TrueType or OpenType"},
      {"a directory past the end", cff, [](std::string& b) { Put16(b, 4, 0xFFFF); }, "table directory"},
      {"a table outside the file", cff, [](std::string& b) { Put32(b, Record(b, "hmtx") + 8, uint32_t(b.size())); },
       "'hmtx' lies outside"},
      {"cut in half", tt, [](std::string& b) { b.resize(b.size() / 2); }, "lies outside the file"},
      {"a short header", cff, [](std::string& b) { Put32(b, Record(b, "head") + 12, 20); }, "'head' is too short"},
      {"no em size", cff, [](std::string& b) { Put16(b, TableAt(b, "head") + 18, 0); }, "em size"},
      {"too many glyphs for the metrics", cff, [](std::string& b) { Put16(b, TableAt(b, "maxp") + 4, 0xFFFF); },
       "horizontal metrics"},
      {"no Unicode map", cff,
       [](std::string& b) {
         // The count of encoding records is at cmap + 2. Each 8-byte record starts at cmap + 4
         // with its platform ID, and setting every one to 1 (Macintosh) leaves no Unicode map.
         const size_t cmap = TableAt(b, "cmap");
         for (size_t i = 0; i < Get16(b, cmap + 2); ++i) Put16(b, cmap + 4 + 8 * i, 1);
       },
       "no Unicode character map"},
      {"a CFF INDEX of offset size 9", cff,
       [](std::string& b) {
         const size_t at = TableAt(b, "CFF ");
         // CFF header byte 2 is its size, so the name INDEX begins at at + that size: a 2-byte
         // count, then the offset-size byte at + 2, which may only be 1 to 4.
         b[at + uint8_t(b[at + 2]) + 2] = 9;  // the name INDEX's offset size
       },
       "offset size of 9"},
      {"a CFF INDEX past the table", cff,
       [](std::string& b) {
         const size_t at = TableAt(b, "CFF ");
         // A count of 0xFFFF makes the name INDEX's offset array alone run far past the CFF table.
         Put16(b, at + uint8_t(b[at + 2]), 0xFFFF);  // the name INDEX's count
       },
       "CFF"},
      {"a short glyph index", tt, [](std::string& b) { Put32(b, Record(b, "loca") + 12, 10); }, "'loca' is too short"},
      {"an unknown glyph index format", tt, [](std::string& b) { Put16(b, TableAt(b, "head") + 50, 7); },
       "glyph index format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = c.font;
    c.damage(bytes);
    const std::string message = RefusalOf(bytes);
    // Each message must name the file passed to FromBytes as well as give the case's reason.
    EXPECT_NE(message.find("test.otf"), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
}

// Damage inside one glyph costs that glyph only: it draws nothing and the
// others still draw.
TEST(FontFile, ADamagedGlyphIsLeftBlank) {
  const std::string tt = Installed(kDejaVu);
  if (tt.empty()) GTEST_SKIP() << "needs fonts-dejavu-core";
  const std::unique_ptr<FontFile> pristine = FontFile::FromBytes(tt, "DejaVuSans.ttf");
  const int a = pristine->GlyphFor('A'), acute = pristine->GlyphFor(0xC1), b = pristine->GlyphFor('B');
  // A negative numberOfContours marks a composite glyph; the first case needs Á to be one.
  ASSERT_LT(int16_t(Get16(tt, GlyphAt(tt, acute))), 0) << "Á is made of components";
  const struct {
    const char* what;
    int glyph;
    std::function<void(std::string&)> damage;
  } cases[] = {
      // Its first component is itself: stb would recurse without end.
      {"a component that contains itself", acute,
       [&](std::string& f) { Put16(f, GlyphAt(f, acute) + 12, uint16_t(acute)); }},
      // Instructions running past the glyph: its points would be read from beyond.
      {"instructions past the end", a,
       [&](std::string& f) {
         // The 10-byte glyph header is followed by one 2-byte end point per contour, then the
         // instruction length. 0xFFFF claims more instruction bytes than the glyph holds.
         const size_t at = GlyphAt(f, a), contours = Get16(f, at);
         Put16(f, at + 10 + 2 * contours, 0xFFFF);
       }},
      {"contour ends that fall back", a,
       [&](std::string& f) {
         const size_t at = GlyphAt(f, a);
         // Two contours are needed, so that raising the first end point makes the second one fall
         // below it.
         ASSERT_GE(Get16(f, at), 2);
         Put16(f, at + 10, 0xFFF0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = tt;
    c.damage(bytes);
    const std::unique_ptr<FontFile> f = FontFile::FromBytes(bytes, "DejaVuSans.ttf");
    // The damaged glyph is blank in every query, while B, which the damage did not touch, still
    // draws.
    EXPECT_FALSE(f->Drawable(c.glyph));
    EXPECT_TRUE(f->Box(c.glyph, ScaleOf(*f)).Empty());
    EXPECT_TRUE(f->Render(c.glyph, ScaleOf(*f)).Alpha.empty());
    EXPECT_TRUE(f->Drawable(b));
    EXPECT_FALSE(f->Render(b, ScaleOf(*f)).Alpha.empty());
  }
}

// Random damage to both kinds of font: whatever is accepted is drawn
// glyph by glyph without reading outside the file (which the sanitizer
// build would report).
TEST(FontFile, RandomDamageNeverReadsOutsideTheFile) {
  // A fixed seed damages the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(20240611);
  int accepted = 0, refused = 0;
  for (const char* path : {kComicNeue, kDejaVu}) {
    const std::string pristine = Installed(path);
    if (pristine.empty()) continue;
    for (int round = 0; round < 150; ++round) {
      std::string bytes = pristine;
      // Half the rounds hit the directory and the small tables at the start.
      const size_t span = round % 2 ? bytes.size() : std::min<size_t>(bytes.size(), 2048);
      // Between 1 and 8 bytes are overwritten with random values inside the chosen span.
      for (int n = 1 + int(rng() % 8); n > 0; --n) bytes[rng() % span] = char(rng());
      // Every tenth round (9, 19, …, 149) also cuts the file to a random length below its size,
      // possibly to nothing.
      if (round % 10 == 9) bytes.resize(rng() % bytes.size());
      std::unique_ptr<FontFile> f;
      try {
        f = FontFile::FromBytes(bytes, path);
      } catch (const GameError&) {
        ++refused;
        continue;
      }
      ++accepted;
      const float scale = ScaleOf(*f);
      int previous = 0;
      // The code points cover a space, digits, kerning pairs such as AV, the composite Á, é, ł and
      // €. previous starts at 0, so the first kerning query pairs the missing glyph with the first
      // one.
      for (char32_t cp : std::u32string(U" !09AVWaqz\u00C1\u00E9\u0142\u20AC")) {
        const int glyph = f->GlyphFor(cp);
        // The results are ignored: only reads outside the buffer matter here, and the sanitizer
        // would report those.
        f->Drawable(glyph);
        f->Advance(glyph);
        f->Kerning(previous, glyph);
        f->Box(glyph, scale);
        f->Render(glyph, scale);
        previous = glyph;
      }
    }
  }
  // Both counts above zero show that the damage is neither always refused nor always let through.
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

// A folder of the game's own fonts (the browser has no installed ones).
class FontFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place and creates the folder, so each run gets a folder of
    // its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "zumbrel-fonts-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The folder is unset before it is removed, so later tests draw with the installed fonts
    // again.
    platform::UseFontFolder("");
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Put(const std::string& name, const std::string& bytes) { platform::WriteWholeFile(Path(name), bytes); }

  std::filesystem::path dir_;
};

TEST_F(FontFolder, TheSameFileThereDrawsTheSamePixels) {
  const std::string cff = Installed(kComicNeue);
  if (cff.empty()) GTEST_SKIP() << "needs fonts-comic-neue";
  const platform::Font font;
  platform::Picture installed;
  installed.SetSize(120, 30, platform::Rgb(250, 240, 200));
  // Both pictures start with the same size and background, so any difference comes from the
  // drawing.
  platform::Picture own = installed;
  platform::DrawText(installed, 3, 2, "Zumbrel AVWa", font);
  Put("ComicNeue-Bold.otf", cff);
  platform::UseFontFolder(dir_.string());
  EXPECT_EQ(platform::FontFileFor(font), Path("ComicNeue-Bold.otf"));
  platform::DrawText(own, 3, 2, "Zumbrel AVWa", font);
  // Identical pixels show that the folder's copy is read and drawn exactly as the installed file
  // is.
  EXPECT_TRUE(own.SamePixels(installed));
}

TEST_F(FontFolder, ADamagedFileGivesWayToTheNext) {
  const std::string cff = Installed(kComicNeue), tt = Installed(kDejaVu);
  if (cff.empty() || tt.empty()) GTEST_SKIP() << "needs fonts-comic-neue and fonts-dejavu-core";
  // The first 1000 bytes alone are refused, so the lookup must move on to the next file in the
  // folder.
  Put("ComicNeue-Bold.otf", cff.substr(0, 1000));
  Put("DejaVuSans-Bold.ttf", tt);
  platform::UseFontFolder(dir_.string());
  EXPECT_EQ(platform::FontFileFor(platform::Font{}), Path("DejaVuSans-Bold.ttf"));
  EXPECT_GT(platform::TextWidth("Zumbrel", platform::Font{}), 0);
}

TEST_F(FontFolder, TheTypefaceOwnFileComesFirstAndIsEmboldened) {
  const std::string tt = Installed(kDejaVu), cff = Installed(kComicNeue);
  if (tt.empty() || cff.empty()) GTEST_SKIP() << "needs fonts-comic-neue and fonts-dejavu-core";
  Put("ComicNeue-Bold.otf", cff);
  Put("ReneLouis.ttf", tt);  // a plain face under the typeface's name
  platform::UseFontFolder(dir_.string());
  platform::Font bold, regular;
  regular.Bold = false;
  // Bold and regular both map to the one plain file. The wider bold text shows that the boldness
  // is added while drawing.
  EXPECT_EQ(platform::FontFileFor(bold), Path("ReneLouis.ttf"));
  EXPECT_EQ(platform::FontFileFor(regular), Path("ReneLouis.ttf"));
  EXPECT_GT(platform::TextWidth("Zumbrel", bold), platform::TextWidth("Zumbrel", regular));
}

TEST_F(FontFolder, NoUsableFontIsAnErrorThatNamesTheDamagedFile) {
  Put("ComicNeue-Bold.otf", "no font");
  platform::UseFontFolder(dir_.string());
  try {
    // Measuring needs a font, so this call meets the refusal; reaching the next line means no
    // error was raised.
    platform::TextWidth("Zumbrel", platform::Font{});
    ADD_FAILURE() << "no error";
  } catch (const GameError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("No usable font found"), std::string::npos) << message;
    EXPECT_NE(message.find(Path("ComicNeue-Bold.otf")), std::string::npos) << message;
  }
}

}  // namespace

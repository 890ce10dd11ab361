// One font file, read whole and checked, and what the text drawing needs
// from it: the glyph of a character, advances, kerning and glyph images.
//
// The outlines are read and rasterised by stb_truetype, which trusts every
// offset in the file: a damaged or hostile file would make it read outside
// the file or recurse without end. So a file is checked before stb sees it
// (the table directory, the tables stb reads, the CFF structure stb walks)
// and each TrueType glyph before its outline is read; the character map and
// the kerning are read here, with every read bounded by its table. What
// fails the check is refused with a GameError naming the file, or, for a
// single glyph, left blank and reported as missing.
//
// Not thread-safe: the text drawing calls it under its lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::fonts {

// A glyph's ink box in pixels at some scale: x right, y down from the
// baseline. Empty when the glyph draws nothing.
struct GlyphBox {
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
};

// A glyph's antialiased coverage, W x H bytes, its top-left corner at
// (Box.X0, Box.Y0) from the pen on the baseline.
struct GlyphImage {
  GlyphBox Box;
  std::vector<uint8_t> Alpha;
};

class FontFile {
 public:
  // Font files larger than this are refused unread: no real one comes near.
  static constexpr uint64_t kMaxBytes = 64 << 20;

  // Reads and checks the file; throws GameError ("Cannot open file ...")
  // when it cannot be read or is not a font this game can use.
  static std::unique_ptr<FontFile> Open(const std::string& path);
  // The same for bytes already read; `name` stands for the file in errors.
  static std::unique_ptr<FontFile> FromBytes(std::string bytes, const std::string& name);

  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  int UnitsPerEm() const { return unitsPerEm_; }
  // Above (positive) and below (negative) the baseline, in font units.
  int Ascender() const { return ascender_; }
  int Descender() const { return descender_; }

  // The glyph for a character; 0 (the font's "missing" glyph) when the font
  // has none.
  int GlyphFor(char32_t cp) const;
  // Whether the glyph's outline can be drawn: false for one the check
  // refused (it draws nothing).
  bool Drawable(int glyph);
  int Advance(int glyph) const;  // font units
  // The kerning between two glyphs side by side, font units: the font's
  // GPOS pair kerning when it has a "kern" feature, its old kern table
  // otherwise.
  int Kerning(int left, int right) const;

  // Ink box and coverage at `scale` pixels per font unit (pixel grid, no
  // sub-pixel shift). A glyph larger than any real one is blank.
  GlyphBox Box(int glyph, float scale);
  GlyphImage Render(int glyph, float scale);

 private:
  FontFile() = default;
  void Check();
  void CheckCff(size_t offset, size_t length);
  bool CheckGlyph(int glyph, int depth);
  struct Shape;
  Shape ShapeOf(int glyph, float scale);

  std::string name_;
  std::string bytes_;
  struct Stb;
  std::unique_ptr<Stb> stb_;
  int numGlyphs_ = 0;
  int unitsPerEm_ = 1000;
  int ascender_ = 0, descender_ = 0;
  // The tables read here: offset and length in bytes_. Present as stb
  // sees it: named in the directory at an offset other than 0.
  struct Table {
    size_t Offset = 0, Length = 0;
    bool Present() const { return Offset != 0; }
  };
  Table cmap_, glyf_, loca_, kern_, gpos_;
  bool longLoca_ = false;
  size_t cmapSubtable_ = 0;  // from the start of the cmap table
  int cmapFormat_ = 0;       // 4 or 12
  // GPOS pair-positioning subtables of the "kern" feature, by lookup, as
  // offsets into bytes_.
  std::vector<std::vector<size_t>> kernLookups_;
  int charStrings_ = 0;  // CFF glyph count (0 for TrueType)
  // Per glyph: 0 not checked yet, 1 drawable, 2 refused, 3 being checked.
  std::vector<uint8_t> glyphState_;
  std::vector<uint32_t> glyphPoints_;  // outline points, components included
};

}  // namespace platform::fonts

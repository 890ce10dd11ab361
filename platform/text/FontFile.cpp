// Sections: bounded reads, the table directory and the tables stb reads, the
// CFF structure stb walks, TrueType glyphs, the character map, kerning,
// outlines and coverage.
#include "platform/text/FontFile.h"

#include <stb_truetype.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <set>

#include "platform/Errors.h"

namespace platform::fonts {

struct FontFile::Stb {
  stbtt_fontinfo Info{};
};

namespace {

// What a check found wrong, caught where the file is opened.
struct Damaged {
  std::string What;
};

[[noreturn]] void Refuse(std::string what) { throw Damaged{std::move(what)}; }

constexpr uint32_t Tag(const char (&t)[5]) {
  return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
         uint32_t(uint8_t(t[3]));
}

std::string TagName(uint32_t tag) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>(tag >> shift & 0xFF);
    s += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return s;
}

// --- bounded reads ---------------------------------------------------------------------------

// Big-endian reads within a span of the file; past its end a read gives 0.
// The character map and kerning readers rely on that: damaged data there
// gives wrong glyphs or spacing, never a read outside the file.
class Span {
 public:
  Span() = default;
  Span(const uint8_t* data, size_t size) : d_(data), n_(size) {}
  size_t Size() const { return n_; }
  bool Has(size_t off, size_t len) const { return off <= n_ && len <= n_ - off; }
  uint8_t U8(size_t off) const { return off < n_ ? d_[off] : 0; }
  uint16_t U16(size_t off) const { return Has(off, 2) ? static_cast<uint16_t>(d_[off] << 8 | d_[off + 1]) : 0; }
  int16_t S16(size_t off) const { return static_cast<int16_t>(U16(off)); }
  uint32_t U32(size_t off) const {
    return Has(off, 4) ? uint32_t(d_[off]) << 24 | uint32_t(d_[off + 1]) << 16 | uint32_t(d_[off + 2]) << 8 |
                             uint32_t(d_[off + 3])
                       : 0;
  }
  Span Sub(size_t off, size_t len) const { return Has(off, len) ? Span(d_ + off, len) : Span(); }

 private:
  const uint8_t* d_ = nullptr;
  size_t n_ = 0;
};

// --- the CFF structure stb walks -----------------------------------------------------------
//
// stb reads the CFF table through a cursor that believes the table is 512 MB
// long, so every offset it follows must be checked here first, by the same
// steps with the same arithmetic. Reads inside a dictionary or an INDEX are
// bounded by that part's own size in stb as well, and need no check.

// stb's cursor over a part of the table. `strict`: the part is the whole
// table, and a read or a seek past its end would be one outside the table.
struct Cursor {
  Span Data;
  bool Strict = false;
  int64_t At = 0;

  uint8_t Get8() {
    if (At >= static_cast<int64_t>(Data.Size())) {
      if (Strict) Refuse("its CFF data runs past the end of the table");
      return 0;
    }
    return Data.U8(static_cast<size_t>(At++));
  }
  uint8_t Peek8() {
    if (At >= static_cast<int64_t>(Data.Size())) {
      if (Strict) Refuse("its CFF data runs past the end of the table");
      return 0;
    }
    return Data.U8(static_cast<size_t>(At));
  }
  uint32_t Get(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | Get8();
    return v;
  }
  void Seek(int64_t to) {
    if (to < 0 || to > static_cast<int64_t>(Data.Size())) {
      if (Strict) Refuse("an offset in its CFF data points outside the table");
      to = static_cast<int64_t>(Data.Size());
    }
    At = to;
  }
  void Skip(int64_t by) { Seek(At + by); }
};

struct Range {
  int64_t Start = 0, Length = 0;
};

// An INDEX at the cursor, as stb skips over it.
Range CffIndex(Cursor& c) {
  const int64_t start = c.At;
  const int count = static_cast<int>(c.Get(2));
  if (count) {
    const int offsize = c.Get8();
    if (offsize < 1 || offsize > 4) Refuse("a CFF INDEX has an offset size of " + std::to_string(offsize));
    c.Skip(int64_t{offsize} * count);
    c.Skip(static_cast<int32_t>(c.Get(offsize) - 1u));
  }
  return Range{start, c.At - start};
}

// Item `i` of an INDEX, as stb finds it: empty when it lies outside.
Range CffIndexItem(Span table, Range index, int i) {
  Cursor c{table.Sub(static_cast<size_t>(index.Start), static_cast<size_t>(index.Length))};
  const int count = static_cast<int>(c.Get(2));
  const int offsize = c.Get8();
  if (offsize < 1 || offsize > 4) return {};
  c.Skip(int64_t{i} * offsize);
  const int64_t start = static_cast<int32_t>(c.Get(offsize)), end = static_cast<int32_t>(c.Get(offsize));
  const int64_t o = 2 + int64_t{count + 1} * offsize + start, s = end - start;
  if (o < 0 || s < 0 || o > index.Length || s > index.Length - o) return {};
  return Range{index.Start + o, s};
}

uint32_t CffInt(Cursor& c) {
  const int b0 = c.Get8();
  if (b0 >= 32 && b0 <= 246) return static_cast<uint32_t>(b0 - 139);
  if (b0 >= 247 && b0 <= 250) return static_cast<uint32_t>((b0 - 247) * 256 + c.Get8() + 108);
  if (b0 >= 251 && b0 <= 254) return static_cast<uint32_t>(-(b0 - 251) * 256 - c.Get8() - 108);
  if (b0 == 28) return c.Get(2);
  if (b0 == 29) return c.Get(4);
  return 0;
}

// The integer operands of `key` in a DICT, as stb reads them: as many as
// `out` holds, which keeps its values for those missing.
std::vector<uint32_t> CffDictInts(Span dict, int key, std::vector<uint32_t> out) {
  const size_t n = out.size();
  Cursor c{dict};
  const int64_t size = static_cast<int64_t>(dict.Size());
  while (c.At < size) {
    const int64_t start = c.At;
    while (c.Peek8() >= 28) {
      if (c.Peek8() == 30) {
        c.Skip(1);
        while (c.At < size) {
          const int v = c.Get8();
          if ((v & 0xF) == 0xF || (v >> 4) == 0xF) break;
        }
      } else {
        CffInt(c);
      }
    }
    const int64_t end = c.At;
    int op = c.Get8();
    if (op == 12) op = c.Get8() | 0x100;
    if (op == key) {
      Cursor operands{dict.Sub(static_cast<size_t>(start), static_cast<size_t>(end - start))};
      for (size_t i = 0; i < n && operands.At < end - start; ++i) out[i] = CffInt(operands);
      return out;
    }
  }
  return out;
}

// --- TrueType glyphs -----------------------------------------------------------------------------

// Composite glyphs nest this deep at most (real fonts use two or three);
// stb follows components without a limit.
constexpr int kMaxComponentDepth = 8;
// An outline with more points than this, components counted as often as
// they are used, is refused: it could only be a file made to exhaust memory.
constexpr uint32_t kMaxOutlinePoints = 1 << 17;

}  // namespace

// --- the table directory and the tables stb reads -----------------------------------------

std::unique_ptr<FontFile> FontFile::Open(const std::string& path) {
  uint64_t size = 0;
  const int fd = OpenRegularFile(path, &size);
  if (size > kMaxBytes) {
    ::close(fd);
    throw GameError(CannotOpenMessage(path, "It is too large for a font file."));
  }
  return FromBytes(ReadOpenFile(fd, size, path), path);
}

std::unique_ptr<FontFile> FontFile::FromBytes(std::string bytes, const std::string& name) {
  std::unique_ptr<FontFile> f(new FontFile);
  f->name_ = name;
  f->bytes_ = std::move(bytes);
  f->stb_ = std::make_unique<Stb>();
  try {
    f->Check();
  } catch (const Damaged& d) {
    throw GameError(CannotOpenMessage(name, "It is not a font the game can use: " + d.What + "."));
  }
  return f;
}

FontFile::~FontFile() = default;

void FontFile::Check() {
  if (bytes_.size() > kMaxBytes) Refuse("it is too large for a font file");
  const Span file(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
  if (file.Size() < 12) Refuse("it is too short");
  size_t start = 0;
  if (file.U32(0) == Tag("ttcf")) {  // a collection: its first font
    if (file.U32(4) != 0x00010000 && file.U32(4) != 0x00020000) Refuse("its collection header is unknown");
    if (file.U32(8) == 0 || !file.Has(12, 4)) Refuse("its collection holds no font");
    start = file.U32(12);
    if (!file.Has(start, 12)) Refuse("its collection points outside the file");
  }
  const uint32_t version = file.U32(start);
  if (version != 0x00010000 && version != Tag("true") && version != Tag("OTTO"))
    Refuse("it is no TrueType or OpenType font");
  const size_t numTables = file.U16(start + 4);
  if (!file.Has(start + 12, 16 * numTables)) Refuse("its table directory runs past the end of the file");
  // stb takes the first table of a name; so does this check.
  std::map<uint32_t, Table> tables;
  for (size_t i = 0; i < numTables; ++i) {
    const size_t rec = start + 12 + 16 * i;
    const uint32_t tag = file.U32(rec);
    const Table t{file.U32(rec + 8), file.U32(rec + 12)};
    if (!file.Has(t.Offset, t.Length)) Refuse("its table '" + TagName(tag) + "' lies outside the file");
    tables.emplace(tag, t);
  }
  auto table = [&](const char(&tag)[5], size_t least) -> Table {
    const auto it = tables.find(Tag(tag));
    if (it == tables.end() || !it->second.Present()) return {};
    if (it->second.Length < least) Refuse(std::string("its table '") + tag + "' is too short");
    return it->second;
  };
  auto required = [&](const char(&tag)[5], size_t least) {
    const Table t = table(tag, least);
    if (!t.Present()) Refuse(std::string("it has no table '") + tag + "'");
    return t;
  };

  const Table head = required("head", 54), hhea = required("hhea", 36), maxp = required("maxp", 6);
  const Table hmtx = required("hmtx", 4);
  cmap_ = required("cmap", 4);
  unitsPerEm_ = file.U16(head.Offset + 18);
  if (unitsPerEm_ < 16 || unitsPerEm_ > 16384) Refuse("its em size (" + std::to_string(unitsPerEm_) + ") is invalid");
  numGlyphs_ = file.U16(maxp.Offset + 4);
  if (numGlyphs_ == 0) Refuse("it has no glyphs");
  const size_t longMetrics = file.U16(hhea.Offset + 34);
  if (longMetrics == 0) Refuse("it has no horizontal metrics");
  const size_t glyphs = static_cast<size_t>(numGlyphs_), withAdvance = std::min(longMetrics, glyphs);
  if (hmtx.Length < 4 * withAdvance + 2 * (glyphs - withAdvance)) Refuse("its horizontal metrics are too short");

  ascender_ = file.S16(hhea.Offset + 4);
  descender_ = file.S16(hhea.Offset + 6);
  if (ascender_ == 0 && descender_ == 0) {  // as FreeType does: the typographic values instead
    if (const Table os2 = table("OS/2", 0); os2.Present() && os2.Length >= 72) {
      ascender_ = file.S16(os2.Offset + 68);
      descender_ = file.S16(os2.Offset + 70);
    }
  }
  if (ascender_ <= descender_) ascender_ = unitsPerEm_ * 4 / 5, descender_ = -unitsPerEm_ / 5;

  glyf_ = table("glyf", 0);
  if (glyf_.Present()) {
    const int locaFormat = file.S16(head.Offset + 50);
    if (locaFormat != 0 && locaFormat != 1) Refuse("its glyph index format is unknown");
    longLoca_ = locaFormat == 1;
    loca_ = required("loca", (glyphs + 1) * (longLoca_ ? 4 : 2));
  } else if (const Table cff = table("CFF ", 0); cff.Present()) {
    CheckCff(cff.Offset, cff.Length);
  } else {
    Refuse("it has no outlines the game can read");
  }

  // The character map: a Unicode subtable, the full one first. stb's own
  // lookup is not used, but it insists on finding a Unicode subtable too.
  const Span cmap = file.Sub(cmap_.Offset, cmap_.Length);
  const size_t subtables = cmap.U16(2);
  if (!cmap.Has(4, 8 * subtables)) Refuse("its character map runs past the end of the table");
  int best = 0;
  for (size_t i = 0; i < subtables; ++i) {
    const size_t rec = 4 + 8 * i;
    const int platform = cmap.U16(rec), encoding = cmap.U16(rec + 2);
    const size_t offset = cmap.U32(rec + 4);
    const int format = cmap.U16(offset);
    if (!cmap.Has(offset, 16)) continue;
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    const int rank = !unicode ? 0 : format == 12 ? 2 : format == 4 ? 1 : 0;
    if (rank > best) best = rank, cmapSubtable_ = offset, cmapFormat_ = format;
  }
  if (best == 0) Refuse("it has no Unicode character map");

  // Kerning: GPOS pair positioning of the "kern" feature, as text shapers
  // use it; the old kern table only for a font without it.
  if (const Table gpos = table("GPOS", 0); gpos.Present() && gpos.Length >= 10) {
    const Span g = file.Sub(gpos.Offset, gpos.Length);
    if (g.U16(0) == 1) {
      const size_t features = g.U16(6), lookups = g.U16(8);
      std::set<size_t> seen;
      std::set<int> kernLookups;
      for (size_t i = 0, n = g.U16(features); i < n && g.Has(features + 2 + 6 * i, 6); ++i) {
        const size_t rec = features + 2 + 6 * i;
        if (g.U32(rec) != Tag("kern")) continue;
        const size_t feature = features + g.U16(rec + 4);
        if (!seen.insert(feature).second) continue;
        for (size_t j = 0, m = g.U16(feature + 2); j < m && g.Has(feature + 4 + 2 * j, 2); ++j)
          kernLookups.insert(g.U16(feature + 4 + 2 * j));
      }
      for (int index : kernLookups) {
        if (index >= g.U16(lookups)) continue;
        const size_t lookup = lookups + g.U16(lookups + 2 + 2 * static_cast<size_t>(index));
        const int type = g.U16(lookup);
        std::vector<size_t> pairs;
        for (size_t s = 0, n = g.U16(lookup + 4); s < n && g.Has(lookup + 6 + 2 * s, 2); ++s) {
          size_t sub = lookup + g.U16(lookup + 6 + 2 * s);
          int subType = type;
          if (type == 9 && g.U16(sub) == 1) {  // an extension: the real subtable further on
            subType = g.U16(sub + 2);
            sub += g.U32(sub + 4);
          }
          const int format = g.U16(sub);
          if (subType == 2 && (format == 1 || format == 2) && sub < gpos.Length) pairs.push_back(gpos.Offset + sub);
        }
        if (!pairs.empty()) kernLookups_.push_back(std::move(pairs));
      }
    }
  }
  if (kernLookups_.empty()) {
    // Only a first subtable that is horizontal kerning of format 0, as FreeType reads it.
    if (const Table kern = table("kern", 0); kern.Present() && kern.Length >= 18 && file.U16(kern.Offset) == 0 &&
                                             file.U16(kern.Offset + 2) >= 1 && file.U16(kern.Offset + 8) == 1)
      kern_ = kern;
  }

  stbtt_fontinfo& info = stb_->Info;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes_.data());
  if (!stbtt_InitFont(&info, data, static_cast<int>(start))) Refuse("its tables are inconsistent");
  // Read here, not by stb; and the CFF parts end where the table ends.
  info.kern = info.gpos = 0;
  if (info.cff.size) {
    const Table cff = table("CFF ", 0);
    info.cff.size = static_cast<int>(cff.Length);
    if (info.fdselect.size) {
      const auto at = info.fdselect.data - (info.cff.data);
      info.fdselect.size = static_cast<int>(static_cast<int64_t>(cff.Length) - at);
    }
    charStrings_ = Span(info.charstrings.data, static_cast<size_t>(info.charstrings.size)).U16(0);
  }
  glyphState_.assign(glyphs, 0);
  glyphPoints_.assign(glyphs, 0);
}

void FontFile::CheckCff(size_t offset, size_t length) {
  const Span table(reinterpret_cast<const uint8_t*>(bytes_.data()) + offset, length);
  auto part = [&](Range r) { return table.Sub(static_cast<size_t>(r.Start), static_cast<size_t>(r.Length)); };
  // An INDEX at `at` (stb's int arithmetic), within the table.
  auto indexAt = [&](uint32_t at) {
    Cursor c{table, true};
    c.Seek(static_cast<int32_t>(at));
    return CffIndex(c);
  };
  Cursor b{table, true};
  b.Skip(2);
  b.Seek(b.Get8());  // past the header
  CffIndex(b);       // names
  const Range topIndex = CffIndex(b);
  const Span top = part(CffIndexItem(table, topIndex, 0));
  CffIndex(b);  // strings
  CffIndex(b);  // global subroutines
  const uint32_t charStrings = CffDictInts(top, 17, {0})[0];
  const uint32_t type = CffDictInts(top, 0x100 | 6, {2})[0];
  const uint32_t fdArray = CffDictInts(top, 0x100 | 36, {0})[0], fdSelect = CffDictInts(top, 0x100 | 37, {0})[0];
  const std::vector<uint32_t> priv = CffDictInts(top, 18, {0, 0});  // size, offset
  if (priv[0] && priv[1]) {
    const int64_t size = static_cast<int32_t>(priv[0]), at = static_cast<int32_t>(priv[1]);
    if (size < 0 || at < 0 || at + size > static_cast<int64_t>(length))
      Refuse("its CFF private dictionary lies outside the table");
    if (const uint32_t subrs = CffDictInts(table.Sub(static_cast<size_t>(at), static_cast<size_t>(size)), 19, {0})[0])
      indexAt(priv[1] + subrs);
  }
  if (type != 2) Refuse("its CFF outlines are of an unknown kind");
  if (charStrings == 0) Refuse("its CFF data has no glyphs");
  if (fdArray) {
    if (!fdSelect) Refuse("its CFF font dictionaries have no selector");
    indexAt(fdArray);
    if (static_cast<int32_t>(fdSelect) < 0 || fdSelect > length)
      Refuse("its CFF glyph selector lies outside the table");
  }
  indexAt(charStrings);
}

// --- TrueType glyphs ---------------------------------------------------------------------------

bool FontFile::Drawable(int glyph) {
  if (glyph < 0 || glyph >= numGlyphs_) return false;
  if (!glyf_.Present()) return glyph < charStrings_;  // stb bounds its CFF reads itself
  return CheckGlyph(glyph, 0);
}

// Walks a glyph's data as stb will read it: the outline's flags and
// coordinates, or the components, each followed (once, memoised), all
// within the glyph's own bytes.
bool FontFile::CheckGlyph(int glyph, int depth) {
  uint8_t& state = glyphState_[static_cast<size_t>(glyph)];
  if (state == 1 || state == 2) return state == 1;
  if (state == 3 || depth > kMaxComponentDepth) return false;  // a component that contains itself
  state = 3;
  const Span file(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
  const Span loca = file.Sub(loca_.Offset, loca_.Length);
  const size_t g = static_cast<size_t>(glyph);
  const size_t from = longLoca_ ? loca.U32(4 * g) : size_t{loca.U16(2 * g)} * 2;
  const size_t to = longLoca_ ? loca.U32(4 * g + 4) : size_t{loca.U16(2 * g + 2)} * 2;
  bool ok = from <= to && to <= glyf_.Length;
  uint32_t points = 0;
  const Span d = ok ? file.Sub(glyf_.Offset + from, to - from) : Span();
  if (ok && from != to) {
    const int contours = d.Size() >= 10 ? d.S16(0) : 0;
    ok = d.Size() >= 10;
    if (ok && contours > 0) {
      const size_t nc = static_cast<size_t>(contours);
      size_t p = 10 + 2 * nc;
      ok = d.Has(10, 2 * nc + 2);
      // Ends strictly rising: stb sizes its buffer by the last one.
      for (size_t i = 1; ok && i < nc; ++i) ok = d.U16(10 + 2 * i) > d.U16(8 + 2 * i);
      const size_t n = ok ? size_t{d.U16(8 + 2 * nc)} + 1 : 0;
      p += 2 + (ok ? d.U16(p) : 0);
      size_t coords = 0;
      bool lastOff = false;
      for (size_t i = 0; ok && i < n;) {
        ok = p < d.Size();
        const uint8_t flags = d.U8(p++);
        size_t repeat = 1;
        if (ok && (flags & 8)) {
          ok = p < d.Size();
          repeat += d.U8(p++);
        }
        const size_t take = std::min(repeat, n - i);
        coords += take * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
        coords += take * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
        i += take;
        lastOff = !(flags & 1);
      }
      ok = ok && d.Has(p, coords);
      // A last contour of one point off the curve makes stb read one past its buffer.
      const size_t lastStart = nc > 1 ? size_t{d.U16(8 + 2 * (nc - 1))} + 1 : 0;
      if (ok && n - lastStart == 1 && lastOff) ok = false;
      points = static_cast<uint32_t>(n);
    } else if (ok && contours < 0) {
      size_t p = 10;
      for (bool more = true; ok && more;) {
        ok = d.Has(p, 4);
        const uint16_t flags = d.U16(p);
        const int component = d.U16(p + 2);
        // Offsets only with the "x and y values" flag: stb reads no point numbers.
        p += 4 + ((flags & 2) ? ((flags & 1) ? 4 : 2) : 0);
        p += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        ok = ok && p <= d.Size();
        more = flags & 0x20;
        // stb skips a component beyond the glyph count; nothing to check then.
        if (ok && component < numGlyphs_) {
          ok = CheckGlyph(component, depth + 1);
          points += ok ? glyphPoints_[static_cast<size_t>(component)] : 0;
          ok = ok && points <= kMaxOutlinePoints;
        }
      }
    }
  }
  glyphPoints_[g] = points;
  state = ok ? 1 : 2;
  return ok;
}

// --- the character map -------------------------------------------------------------------------

int FontFile::GlyphFor(char32_t cp) const {
  const Span cmap(reinterpret_cast<const uint8_t*>(bytes_.data()) + cmap_.Offset, cmap_.Length);
  const size_t s = cmapSubtable_;
  uint32_t glyph = 0;
  if (cmapFormat_ == 4) {
    if (cp > 0xFFFF) return 0;
    const size_t segments = cmap.U16(s + 6) / 2;
    if (segments == 0) return 0;
    const size_t ends = s + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                 ranges = deltas + 2 * segments;
    size_t lo = 0, hi = segments - 1;  // the first segment ending at or after cp
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      (cmap.U16(ends + 2 * mid) < cp ? lo = mid + 1 : hi = mid);
    }
    const uint32_t start = cmap.U16(starts + 2 * lo), delta = cmap.U16(deltas + 2 * lo);
    if (cp < start || cp > cmap.U16(ends + 2 * lo)) return 0;
    const size_t range = cmap.U16(ranges + 2 * lo);
    if (range == 0) {
      glyph = (cp + delta) & 0xFFFF;
    } else {
      glyph = cmap.U16(ranges + 2 * lo + range + 2 * (cp - start));
      if (glyph) glyph = (glyph + delta) & 0xFFFF;
    }
  } else {
    const size_t groups = std::min<size_t>(cmap.U32(s + 12), (cmap.Size() - std::min(cmap.Size(), s + 16)) / 12);
    size_t lo = 0, hi = groups;
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2, at = s + 16 + 12 * mid;
      if (cmap.U32(at + 4) < cp) {
        lo = mid + 1;
      } else if (cmap.U32(at) > cp) {
        hi = mid;
      } else {
        glyph = cmap.U32(at + 8) + (cp - cmap.U32(at));
        break;
      }
    }
  }
  return glyph < static_cast<uint32_t>(numGlyphs_) ? static_cast<int>(glyph) : 0;
}

int FontFile::Advance(int glyph) const {
  int advance = 0;
  stbtt_GetGlyphHMetrics(&stb_->Info, glyph, &advance, nullptr);
  return advance;
}

// --- kerning ---------------------------------------------------------------------------------

namespace {

// The index of `glyph` in an OpenType coverage table, -1 when not covered.
int CoverageIndex(const Span& t, size_t at, int glyph) {
  const int format = t.U16(at);
  const size_t n = t.U16(at + 2);
  size_t lo = 0, hi = n;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (format == 1) {
      const int g = t.U16(at + 4 + 2 * mid);
      if (g == glyph) return static_cast<int>(mid);
      (g < glyph ? lo = mid + 1 : hi = mid);
    } else if (format == 2) {
      const size_t rec = at + 4 + 6 * mid;
      if (glyph < t.U16(rec)) {
        hi = mid;
      } else if (glyph > t.U16(rec + 2)) {
        lo = mid + 1;
      } else {
        return t.U16(rec + 4) + glyph - t.U16(rec);
      }
    } else {
      return -1;
    }
  }
  return -1;
}

int ClassOf(const Span& t, size_t at, int glyph) {
  const int format = t.U16(at);
  if (format == 1) {
    const int first = t.U16(at + 2), count = t.U16(at + 4);
    return glyph >= first && glyph < first + count ? t.U16(at + 6 + 2 * static_cast<size_t>(glyph - first)) : 0;
  }
  if (format != 2) return 0;
  size_t lo = 0, hi = t.U16(at + 2);
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2, rec = at + 4 + 6 * mid;
    if (glyph < t.U16(rec)) {
      hi = mid;
    } else if (glyph > t.U16(rec + 2)) {
      lo = mid + 1;
    } else {
      return t.U16(rec + 4);
    }
  }
  return 0;
}

// The horizontal advance adjustment in a value record of `format`.
int XAdvance(const Span& t, size_t at, int format) {
  if (!(format & 4)) return 0;
  return t.S16(at + 2 * static_cast<size_t>(std::popcount(static_cast<unsigned>(format & 3))));
}

size_t ValueSize(int format) { return 2 * static_cast<size_t>(std::popcount(static_cast<unsigned>(format & 0xFF))); }

// A pair positioning subtable's adjustment of the first glyph's advance;
// false when the subtable does not apply to the pair.
bool PairAdjustment(const Span& t, size_t st, int left, int right, int& adjust) {
  const int covered = CoverageIndex(t, st + t.U16(st + 2), left);
  if (covered < 0) return false;
  const int format1 = t.U16(st + 4), format2 = t.U16(st + 6);
  const size_t size1 = ValueSize(format1), size2 = ValueSize(format2);
  if (t.U16(st) == 1) {
    if (covered >= t.U16(st + 8)) return false;
    const size_t set = st + t.U16(st + 10 + 2 * static_cast<size_t>(covered)), record = 2 + size1 + size2;
    size_t lo = 0, hi = t.U16(set);
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2, rec = set + 2 + record * mid;
      const int second = t.U16(rec);
      if (second == right) {
        adjust = XAdvance(t, rec + 2, format1);
        return true;
      }
      (second < right ? lo = mid + 1 : hi = mid);
    }
    return false;
  }
  const size_t class1 = static_cast<size_t>(ClassOf(t, st + t.U16(st + 8), left));
  const size_t class2 = static_cast<size_t>(ClassOf(t, st + t.U16(st + 10), right));
  const size_t classes1 = t.U16(st + 12), classes2 = t.U16(st + 14);
  if (class1 >= classes1 || class2 >= classes2) return false;
  adjust = XAdvance(t, st + 16 + (class1 * classes2 + class2) * (size1 + size2), format1);
  return true;
}

}  // namespace

int FontFile::Kerning(int left, int right) const {
  const Span file(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
  int total = 0;
  if (!kernLookups_.empty()) {
    // Each lookup's first subtable that applies to the pair.
    for (const std::vector<size_t>& lookup : kernLookups_)
      for (size_t st : lookup) {
        int adjust = 0;
        if (PairAdjustment(file, st, left, right, adjust)) {
          total += adjust;
          break;
        }
      }
  } else if (kern_.Present()) {
    const Span k = file.Sub(kern_.Offset, kern_.Length);
    const uint32_t pair = uint32_t(left) << 16 | uint32_t(right);
    size_t lo = 0, hi = std::min<size_t>(k.U16(10), (k.Size() - 18) / 6);
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      const uint32_t here = k.U32(18 + 6 * mid);
      if (here == pair) {
        total = k.S16(22 + 6 * mid);
        break;
      }
      (here < pair ? lo = mid + 1 : hi = mid);
    }
  }
  // No real pair moves by more than an em; a damaged table must not throw
  // the line about.
  return std::clamp(total, -unitsPerEm_, unitsPerEm_);
}

// --- outlines and coverage -------------------------------------------------------------------

struct FontFile::Shape {
  stbtt_vertex* Vertices = nullptr;
  int Count = 0;
  GlyphBox Box;
  const stbtt_fontinfo* Info = nullptr;
  Shape() = default;
  Shape(Shape&& o) noexcept : Vertices(o.Vertices), Count(o.Count), Box(o.Box), Info(o.Info) { o.Vertices = nullptr; }
  ~Shape() {
    if (Vertices) stbtt_FreeShape(Info, Vertices);
  }
};

// The glyph's outline and the pixels it touches: its points' bounds, control
// points included (the box FreeType's bitmaps have too), on the pixel grid.
FontFile::Shape FontFile::ShapeOf(int glyph, float scale) {
  Shape s;
  s.Info = &stb_->Info;
  if (!Drawable(glyph)) return s;
  s.Count = stbtt_GetGlyphShape(&stb_->Info, glyph, &s.Vertices);
  if (s.Count <= 0 || !s.Vertices) return s;
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
  auto take = [&](int x, int y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  };
  for (int i = 0; i < s.Count; ++i) {
    const stbtt_vertex& v = s.Vertices[i];
    take(v.x, v.y);
    if (v.type == STBTT_vcurve || v.type == STBTT_vcubic) take(v.cx, v.cy);
    if (v.type == STBTT_vcubic) take(v.cx1, v.cy1);
  }
  GlyphBox box{static_cast<int>(std::floor(x0 * scale)), static_cast<int>(std::floor(-y1 * scale)),
               static_cast<int>(std::ceil(x1 * scale)), static_cast<int>(std::ceil(-y0 * scale))};
  // Coordinates are 16-bit, so a box is at most 64 K units wide; one wider
  // than eight ems is no letter, and would only cost memory.
  const int most = static_cast<int>(8 * unitsPerEm_ * scale) + 64;
  if (box.X1 - box.X0 <= most && box.Y1 - box.Y0 <= most) s.Box = box;
  return s;
}

GlyphBox FontFile::Box(int glyph, float scale) { return ShapeOf(glyph, scale).Box; }

GlyphImage FontFile::Render(int glyph, float scale) {
  Shape s = ShapeOf(glyph, scale);
  GlyphImage image;
  if (s.Box.Empty()) return image;
  image.Box = s.Box;
  const int w = s.Box.X1 - s.Box.X0, h = s.Box.Y1 - s.Box.Y0;
  image.Alpha.assign(static_cast<size_t>(w) * h, 0);
  stbtt__bitmap bitmap{w, h, w, image.Alpha.data()};
  stbtt_Rasterize(&bitmap, 0.35f, s.Vertices, s.Count, scale, scale, 0, 0, s.Box.X0, s.Box.Y0, 1, nullptr);
  return image;
}

}  // namespace platform::fonts

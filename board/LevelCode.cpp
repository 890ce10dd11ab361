// Level codes: the payload (a version byte, the level's header, its cells
// packed or deflated, the optional title and proof), a CRC-32 of all that,
// written in Crockford's base 32. docs/level-codes.md has the format.
//
//   the payload's layout .... constants below
//   cells ................... PackedBytes, PackCells, DeflateCells, ReadCells
//   base 32 ................. Base32, Letters, Bytes
//   the three readings ...... ParsePayload, then the checks of DecodeLevelCode
#include "board/LevelCode.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "platform/I18n.h"
#include "platform/Text.h"

namespace {

// --- the payload's layout ------------------------------------------------------
//   0      version
//   1      theme set
//   2      object kinds
//   3, 4   time limit, little-endian
//   5      flags (below)
//   6 ..   the cells, row by row from the top: all 150, or when the board is
//          its own mirror image, columns 0..7 of each row (8..14 mirror 6..0)
//            packed:   the codes used, a bit each (16 bits, little-endian),
//                      then the cells as one number in base k (k codes used,
//                      each cell the rank of its code), big-endian, in the
//                      fewest bytes that hold any such number
//            deflated: a raw deflate stream of the cells' bytes
//   then   with FlagTitle, the title's length (1..96) and its UTF-8 bytes
//   then   with FlagProof, games won, games played, the median in ms (u32 LE)
//   last   CRC-32 (zlib) of everything before, little-endian
constexpr uint8_t CodeVersion = 1;
constexpr uint8_t FlagSlideLeft = 1, FlagSlideRight = 2, FlagMirrored = 4, FlagDeflated = 8, FlagTitle = 16,
                  FlagProof = 32, KnownFlags = 63;
constexpr size_t HeaderBytes = 6, PaletteBytes = 2, ProofBytes = 6, CheckBytes = 4;
constexpr int MirrorCols = (BoardCols + 1) / 2;
constexpr int PackableCodes = 16;  // the palette's bits

// The fewest bytes that hold every number of n digits in base k: the
// smallest B with 256^B >= k^n.
constexpr size_t PackedBytes(unsigned k, unsigned n) {
  std::array<uint8_t, 96> v{};  // k^n, little-endian; 16^150 needs 76 bytes
  v[0] = 1;
  size_t len = 1;
  for (unsigned i = 0; i < n; ++i) {
    unsigned carry = 0;
    for (size_t j = 0; j < len; ++j) {
      const unsigned x = v[j] * k + carry;
      v[j] = static_cast<uint8_t>(x & 0xFF);
      carry = x >> 8;
    }
    while (carry) {
      v[len++] = static_cast<uint8_t>(carry & 0xFF);
      carry >>= 8;
    }
  }
  // k^n is 256^(len-1) exactly when it is a one followed by zero bytes.
  bool power = v[len - 1] == 1;
  for (size_t j = 0; j + 1 < len; ++j) power = power && v[j] == 0;
  return power ? len - 1 : len;
}

constexpr size_t Base32Length(size_t bytes) { return (bytes * 8 + 4) / 5; }

// The longest code of a level whose cell codes are 0..9: ten codes used on
// a board that is not its own mirror image, packed (a deflated board is
// only chosen when it is shorter), the longest title and a proof.
constexpr size_t LongestPayload =
    HeaderBytes + PaletteBytes + PackedBytes(10, BoardCells) + 1 + MaxTitleBytes + ProofBytes + CheckBytes;
static_assert(PackedBytes(10, BoardCells) == 63 && PackedBytes(2, 8) == 1 && PackedBytes(1, BoardCells) == 0);
static_assert(Base32Length(LongestPayload) <= MaxCodeLength, "a level's code must fit in MaxCodeLength");

// --- cells ------------------------------------------------------------------------
// The cells as the code lists them: row by row, all columns or the left half.
std::vector<uint8_t> ListedCells(const LevelData& level, bool mirrored) {
  const int cols = mirrored ? MirrorCols : BoardCols;
  std::vector<uint8_t> cells;
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < cols; ++c) cells.push_back(level.Codes[CellIndex(c, r)]);
  return cells;
}

bool Mirrored(const LevelData& level) {
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols / 2; ++c)
      if (level.Codes[CellIndex(c, r)] != level.Codes[CellIndex(BoardCols - 1 - c, r)]) return false;
  return true;
}

// The palette and the number, or "" when a code is beyond the palette.
std::string PackCells(const std::vector<uint8_t>& cells) {
  uint16_t palette = 0;
  for (uint8_t code : cells) {
    if (code >= PackableCodes) return {};
    palette = static_cast<uint16_t>(palette | 1u << code);
  }
  std::array<uint8_t, PackableCodes> rank{};
  unsigned k = 0;
  for (int code = 0; code < PackableCodes; ++code)
    if (palette & 1u << code) rank[code] = static_cast<uint8_t>(k++);
  const size_t bytes = PackedBytes(k, static_cast<unsigned>(cells.size()));
  std::vector<uint8_t> number(bytes + 1, 0);  // little-endian while it grows
  for (uint8_t code : cells) {
    unsigned carry = rank[code];
    for (uint8_t& b : number) {
      const unsigned x = b * k + carry;
      b = static_cast<uint8_t>(x & 0xFF);
      carry = x >> 8;
    }
  }
  std::string out;
  out += static_cast<char>(palette & 0xFF);
  out += static_cast<char>(palette >> 8);
  for (size_t j = bytes; j-- > 0;) out += static_cast<char>(number[j]);
  return out;
}

std::string DeflateCells(const std::vector<uint8_t>& cells) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string out(deflateBound(&z, static_cast<uLong>(cells.size())), '\0');
  z.next_in = const_cast<Bytef*>(cells.data());
  z.avail_in = static_cast<uInt>(cells.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int ret = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return ret == Z_STREAM_END ? out : std::string{};
}

// How reading a payload ended: the level, or why not.
enum class Parse { Ok, Short, Bad, Newer };

// Reads the n listed cells from p[pos...], moving pos past them.
Parse ReadCells(std::string_view p, size_t& pos, bool deflated, std::vector<uint8_t>& cells) {
  const size_t n = cells.size();
  if (deflated) {
    // Exactly n bytes or nothing: the buffer holds one more, so a stream
    // that would give more is caught without ever growing anything.
    std::array<uint8_t, BoardCells + 1> out{};
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return Parse::Bad;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p.data() + pos));
    z.avail_in = static_cast<uInt>(p.size() - pos);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(n + 1);
    int ret = Z_OK;
    while (ret == Z_OK && z.avail_in > 0 && z.avail_out > 0) ret = inflate(&z, Z_NO_FLUSH);
    const size_t used = z.total_in, made = z.total_out;
    inflateEnd(&z);
    if (ret == Z_STREAM_END && made == n) {
      std::copy(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n), cells.begin());
      pos += used;
      return Parse::Ok;
    }
    // A stream that wants more input than there is was cut.
    if ((ret == Z_OK || ret == Z_BUF_ERROR) && made <= n && pos + used == p.size()) return Parse::Short;
    return Parse::Bad;
  }
  if (p.size() < pos + PaletteBytes) return Parse::Short;
  const unsigned palette = static_cast<uint8_t>(p[pos]) | static_cast<uint8_t>(p[pos + 1]) << 8;
  pos += PaletteBytes;
  std::array<uint8_t, PackableCodes> code{};
  unsigned k = 0;
  for (int c = 0; c < PackableCodes; ++c)
    if (palette & 1u << c) code[k++] = static_cast<uint8_t>(c);
  if (k == 0) return Parse::Bad;
  const size_t bytes = PackedBytes(k, static_cast<unsigned>(n));
  if (p.size() < pos + bytes) return Parse::Short;
  std::vector<uint8_t> number(p.begin() + static_cast<std::ptrdiff_t>(pos),
                              p.begin() + static_cast<std::ptrdiff_t>(pos + bytes));  // big-endian
  pos += bytes;
  // The last cell is the lowest digit: divide by k, n times; what is left
  // must be nothing, or the number was too large for n digits.
  for (size_t i = n; i-- > 0;) {
    unsigned rest = 0;
    for (uint8_t& b : number) {
      const unsigned x = rest << 8 | b;
      b = static_cast<uint8_t>(x / k);
      rest = x % k;
    }
    cells[i] = code[rest];
  }
  return std::all_of(number.begin(), number.end(), [](uint8_t b) { return b == 0; }) ? Parse::Ok : Parse::Bad;
}

// Reads a payload without its check. Short: it ends before its parts do;
// Bad: its parts do not fit together, or bytes are left over; Newer: a
// version or flag this game does not know. When all the parts were read,
// `end` gets where they end.
Parse ParsePayload(std::string_view p, CustomLevel& out, size_t* end = nullptr) {
  if (p.size() < HeaderBytes) return Parse::Short;
  const auto at = [&](size_t i) { return static_cast<uint8_t>(p[i]); };
  if (at(0) != CodeVersion || (at(5) & ~KnownFlags)) return Parse::Newer;
  LevelData& level = out.Level;
  level.Themes = ThemesOf(at(1));
  level.ObjectKindCount = at(2);
  level.TimeLimit = static_cast<uint16_t>(at(3) | at(4) << 8);
  const uint8_t flags = at(5);
  level.SlideFromLeft = flags & FlagSlideLeft ? 1 : 0;
  level.SlideFromRight = flags & FlagSlideRight ? 1 : 0;
  const bool mirrored = flags & FlagMirrored;
  std::vector<uint8_t> cells(mirrored ? MirrorCols * BoardRows : BoardCells);
  size_t pos = HeaderBytes;
  if (const Parse cellsRead = ReadCells(p, pos, flags & FlagDeflated, cells); cellsRead != Parse::Ok) return cellsRead;
  const int cols = mirrored ? MirrorCols : BoardCols;
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols; ++c) {
      const int listed = c < cols ? c : BoardCols - 1 - c;
      level.Codes[CellIndex(c, r)] = cells[static_cast<size_t>(r * cols + listed)];
    }
  if (flags & FlagTitle) {
    if (p.size() < pos + 1) return Parse::Short;
    const size_t len = at(pos);
    if (len == 0 || len > MaxTitleBytes) return Parse::Bad;
    if (p.size() < pos + 1 + len) return Parse::Short;
    out.Title = CleanTitle(p.substr(pos + 1, len));
    pos += 1 + len;
  }
  if (flags & FlagProof) {
    if (p.size() < pos + ProofBytes) return Parse::Short;
    const LevelProof proof{at(pos), at(pos + 1),
                           static_cast<uint32_t>(at(pos + 2) | at(pos + 3) << 8 | at(pos + 4) << 16 |
                                                 static_cast<uint32_t>(at(pos + 5)) << 24)};
    if (SensibleProof(proof)) out.Proof = proof;
    pos += ProofBytes;
  }
  if (end) *end = pos;
  return pos == p.size() ? Parse::Ok : Parse::Bad;
}

uint32_t Check(std::string_view bytes) {
  // A payload is a few hundred bytes at most: one call of crc32 takes it.
  return static_cast<uint32_t>(
      crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

void PutCheck(std::string& payload) {
  const uint32_t crc = Check(payload);
  for (int i = 0; i < 4; ++i) payload += static_cast<char>(crc >> (8 * i) & 0xFF);
}

// --- base 32 ----------------------------------------------------------------------
// Crockford's alphabet: no I, L, O (read as 1, 1, 0) and no U.
constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

std::string Base32(std::string_view bytes) {
  std::string out;
  unsigned bits = 0, have = 0;
  for (unsigned char b : bytes) {
    bits = (bits << 8 | b) & 0xFFF;
    have += 8;
    while (have >= 5) {
      have -= 5;
      out += kAlphabet[bits >> have & 31];
    }
  }
  if (have > 0) out += kAlphabet[bits << (5 - have) & 31];
  return out;
}

// The value of a letter of a code, -1 for one passed over, -2 for one that
// no code has.
int LetterValue(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
  if (ch == 'I' || ch == 'L') return 1;
  if (ch == 'O') return 0;
  if (ch < 0x80)
    for (int v = 0; v < 32; ++v)
      if (kAlphabet[v] == static_cast<char>(ch)) return v;
  // Blanks, line ends and hyphens, also those a word processor or a web
  // page puts in their place (no-break space, hyphen, dashes, minus).
  switch (ch) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\v':
    case '\f':
    case '-':
    case 0xA0:
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2212:
      return -1;
    default:
      return -2;
  }
}

// The character as a message can show it: itself when it is printable
// ASCII, its code point otherwise, the byte of a broken sequence.
std::string Shown(char32_t cp, size_t len, unsigned char firstByte) {
  char buf[16];
  if (len == 0)
    std::snprintf(buf, sizeof buf, "byte 0x%02X", firstByte);
  else if (cp >= 0x20 && cp < 0x7F)
    buf[0] = static_cast<char>(cp), buf[1] = 0;
  else
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

struct Letters {
  std::string Values;  // 0..31 each
  std::string Error;
};

// The letters of a pasted code.
Letters ReadLetters(std::string_view text) {
  Letters out;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = platform::DecodeUtf8(text, i, cp);
    const int v = len ? LetterValue(cp) : -2;
    if (v == -2) {
      // TRANSLATORS: %s is the character (or its code point, U+00E9) that a level code cannot hold
      out.Error = platform::Fill(platform::Tr("The level code holds \"%s\", but a level code has only digits and the "
                                              "letters A to Z without U."),
                                 {Shown(cp, len, static_cast<unsigned char>(text[i]))});
      return out;
    }
    i += len;
    if (v < 0) continue;
    if (out.Values.size() == MaxCodeLength) {
      // TRANSLATORS: %d is the most letters and digits a level code has (300)
      out.Error = platform::Fill(platform::Tr("The level code is too long: a level code has at most %d letters and "
                                              "digits."),
                                 {std::to_string(MaxCodeLength)});
      return out;
    }
    out.Values += static_cast<char>(v);
  }
  return out;
}

// The bytes of the letters; `clean` is false when the letters cannot have
// been written from whole bytes (a letter too many, or bits left over that
// are not zero).
std::string Bytes(std::string_view values, bool& clean) {
  std::string out;
  unsigned bits = 0, have = 0;
  for (char v : values) {
    bits = (bits << 5 | static_cast<unsigned>(v)) & 0x1FFF;
    have += 5;
    if (have >= 8) {
      have -= 8;
      out += static_cast<char>(bits >> have & 0xFF);
    }
  }
  clean = have < 5 && (bits & ((1u << have) - 1)) == 0;
  return out;
}

LevelRead Refused(std::string message) {
  LevelRead read;
  read.Error = std::move(message);
  return read;
}

}  // namespace

std::string LevelCodeOfPayload(std::string_view payload) {
  std::string bytes(payload);
  PutCheck(bytes);
  return Base32(bytes);
}

std::optional<std::string> LevelCodePayload(std::string_view code) {
  const Letters letters = ReadLetters(code);
  if (!letters.Error.empty()) return std::nullopt;
  bool clean = false;
  std::string bytes = Bytes(letters.Values, clean);
  if (!clean || bytes.size() < CheckBytes) return std::nullopt;
  const std::string_view payload = std::string_view(bytes).substr(0, bytes.size() - CheckBytes);
  uint32_t stored = 0;
  for (size_t i = 0; i < CheckBytes; ++i)
    stored |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[payload.size() + i])) << (8 * i);
  if (stored != Check(payload)) return std::nullopt;
  bytes.resize(payload.size());
  return bytes;
}

std::string EncodeLevelCode(const CustomLevel& level) {
  const LevelData& l = level.Level;
  const bool mirrored = Mirrored(l);
  const std::vector<uint8_t> cells = ListedCells(l, mirrored);
  const std::string packed = PackCells(cells), deflated = DeflateCells(cells);
  const bool deflate = packed.empty() || (!deflated.empty() && deflated.size() < packed.size());
  const std::string title = CleanTitle(level.Title);
  const bool proof = level.Proof && SensibleProof(*level.Proof);

  std::string p;
  p += static_cast<char>(CodeVersion);
  p += static_cast<char>(ThemeSetByte(l));
  p += static_cast<char>(l.ObjectKindCount);
  p += static_cast<char>(l.TimeLimit & 0xFF);
  p += static_cast<char>(l.TimeLimit >> 8);
  p += static_cast<char>((l.SlideFromLeft ? FlagSlideLeft : 0) | (l.SlideFromRight ? FlagSlideRight : 0) |
                         (mirrored ? FlagMirrored : 0) | (deflate ? FlagDeflated : 0) |
                         (title.empty() ? 0 : FlagTitle) | (proof ? FlagProof : 0));
  p += deflate ? deflated : packed;
  if (!title.empty()) {
    p += static_cast<char>(title.size());
    p += title;
  }
  if (proof) {
    const LevelProof& pr = *level.Proof;
    p += static_cast<char>(pr.Won);
    p += static_cast<char>(pr.Games);
    for (int i = 0; i < 4; ++i) p += static_cast<char>(pr.MedianMs >> (8 * i) & 0xFF);
  }
  return LevelCodeOfPayload(p);
}

LevelRead DecodeLevelCode(std::string_view text) {
  LevelRead read;
  const Letters letters = ReadLetters(text);
  if (!letters.Error.empty()) {
    read.Error = letters.Error;
    return read;
  }
  if (letters.Values.empty()) return Refused(platform::Tr("The level code is empty."));
  std::optional<std::string> payload = LevelCodePayload(text);
  CustomLevel level;
  if (!payload) {
    // Told apart by where the code's own parts say it ends: a cut code ends
    // before its parts and their check do, a mistyped letter leaves the
    // length whole.
    bool clean = false;
    const std::string bytes = Bytes(letters.Values, clean);
    CustomLevel scratch;
    size_t end = 0;
    const Parse parts = ParsePayload(bytes, scratch, &end);
    if (parts == Parse::Short || (end > 0 && end + CheckBytes > bytes.size()))
      return Refused(platform::Tr("The level code is cut short."));
    return Refused(platform::Tr("The level code has a mistake: check each letter."));
  }
  switch (ParsePayload(*payload, level)) {
    case Parse::Ok:
      break;
    case Parse::Newer:
      return Refused(platform::Tr("The level code was made by another version of Zumbrel."));
    default:
      return Refused(platform::Tr("The level code has a mistake: check each letter."));
  }
  const LevelData& l = level.Level;
  if (l.ObjectKindCount < 1 || l.ObjectKindCount > ObjectKinds) {
    // TRANSLATORS: %d is the number of object kinds the code asks for
    read.Error = platform::Fill(platform::Tr("The level code asks for %d object kinds, where 1 to 5 are possible."),
                                {std::to_string(l.ObjectKindCount)});
    return read;
  }
  if (l.TimeLimit == 0) return Refused(platform::Tr("The level code gives no time: its time limit is 0 seconds."));
  for (uint8_t code : l.Codes)
    if (code > HighestCellCode) {
      // TRANSLATORS: %d is the cell code found; a cell code says what a cell of the board holds
      read.Error = platform::Fill(platform::Tr("The level code holds the cell code %d, where 0 to 9 are possible."),
                                  {std::to_string(code)});
      return read;
    }
  const std::vector<LevelFault> faults = PlayableFaults(l);
  if (!faults.empty()) {
    // TRANSLATORS: %s is what makes the level unplayable (a sentence)
    read.Error = platform::Fill(platform::Tr("The level of this code cannot be played. %s"),
                                {platform::Tr(faults.front().Text)});
    return read;
  }
  read.Level = std::move(level);
  return read;
}

// A player's level and its file: titles, the 156 bytes and the text
// trailer, the reader of shared files, the playability check and the file
// names of the "My levels" folder.
//
//   UTF-8 .............. one code point at a time, strictly
//   titles ............. CleanTitle
//   the file ........... LevelFileBytes, CustomLevelFileBytes, ReadLevelFile
//   playability ........ ReachableCells, PlayableFaults
//   file names ......... LevelFileNameFor
#include "board/CustomLevel.h"

#include <charconv>

#include "board/CellCodes.h"
#include "board/Rules.h"
#include "board/TextValues.h"
#include "platform/Errors.h"
#include "platform/I18n.h"
#include "platform/Text.h"

namespace {

// --- UTF-8 ------------------------------------------------------------------
struct CodePoint {
  char32_t Value = 0;
  size_t Length = 0;  // 0: no well-formed sequence starts here (skip one byte)
};

CodePoint DecodeAt(std::string_view s, size_t i) {
  CodePoint cp;
  cp.Length = platform::DecodeUtf8(s, i, cp.Value);
  return cp;
}

// Characters a title never keeps: control characters, and the invisible
// format characters that would reorder or hide the text around them.
// Line and paragraph separators would break a title's one line.
bool Invisible(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xAD || cp == 0x34F || cp == 0x61C ||
         (cp >= 0x180B && cp <= 0x180F) || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x206F) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF ||
         (cp >= 0xE0000 && cp <= 0xE0FFF);
}

// --- the trailer --------------------------------------------------------------
// "\n# Zumbrel ...\ntitle=TEXT\nproof=won:N games:N median-ms:N\n" after the
// 156 bytes; a line without '=' or of a key this game does not know is
// passed over, a damaged value is dropped alone.
constexpr std::string_view TrailerHead = "\n# Zumbrel: the level's title and proof\n";

std::optional<LevelProof> ProofOf(std::string_view s) {
  std::optional<uint8_t> won, games;
  std::optional<uint32_t> ms;
  const bool read = ForEachItem(s, [&](std::string_view k, std::string_view v) {
    if (k == "won") return (won = WholeNumber<uint8_t>(v, 0, 255)).has_value();
    if (k == "games") return (games = WholeNumber<uint8_t>(v, 0, 255)).has_value();
    if (k == "median-ms") return (ms = WholeNumber<uint32_t>(v, 0, 0xFFFFFFFFll)).has_value();
    return true;  // an item a newer game added is passed over
  });
  if (!read || !won || !games || !ms) return std::nullopt;
  const LevelProof proof{*won, *games, *ms};
  if (!SensibleProof(proof)) return std::nullopt;
  return proof;
}

void ReadTrailer(std::string_view text, CustomLevel& level) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = TrimBlanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = TrimBlanks(line.substr(0, eq)), value = TrimBlanks(line.substr(eq + 1));
    if (key == "title")
      level.Title = CleanTitle(value);
    else if (key == "proof")
      level.Proof = ProofOf(value);
  }
}

// --- playability --------------------------------------------------------------
bool Real(const LevelData& level, int cell) { return level.Codes[cell] != 0; }
bool Goal(const LevelData& level, int cell) { return level.Codes[cell] >= 2 && level.Codes[cell] <= HighestCellCode; }

// Three reachable cells in a line with `cell`, along any axis, at any of
// the line's three places.
bool OnReachableLine(const std::array<bool, BoardCells>& reach, int cell) {
  static constexpr Dir kAxes[3][2] = {
      {Dir::Up, Dir::Down}, {Dir::UpperLeft, Dir::LowerRight}, {Dir::UpperRight, Dir::LowerLeft}};
  const auto ok = [&](int c) { return c != NoCell && reach[c]; };
  for (const auto& axis : kAxes) {
    const int a1 = Neighbour(cell, axis[0]), a2 = Neighbour(a1, axis[0]);
    const int b1 = Neighbour(cell, axis[1]), b2 = Neighbour(b1, axis[1]);
    if ((ok(a2) && ok(a1)) || (ok(a1) && ok(b1)) || (ok(b1) && ok(b2))) return true;
  }
  return false;
}

// --- file names -----------------------------------------------------------------
// The lower-case ASCII of the Latin-1 letters and Latin Extended-A,
// U+00C0..U+017F; "" for the two signs among them.
constexpr const char* kFolded[0x180 - 0xC0] = {
    "a", "a", "a",  "a",  "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",   // C0
    "d", "n", "o",  "o",  "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",  // D0
    "a", "a", "a",  "a",  "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",   // E0
    "d", "n", "o",  "o",  "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y",   // F0
    "a", "a", "a",  "a",  "a", "a", "c",  "c", "c", "c", "c", "c", "c", "c", "d",  "d",   // 100
    "d", "d", "e",  "e",  "e", "e", "e",  "e", "e", "e", "e", "e", "g", "g", "g",  "g",   // 110
    "g", "g", "g",  "g",  "h", "h", "h",  "h", "i", "i", "i", "i", "i", "i", "i",  "i",   // 120
    "i", "i", "ij", "ij", "j", "j", "k",  "k", "k", "l", "l", "l", "l", "l", "l",  "l",   // 130
    "l", "l", "l",  "n",  "n", "n", "n",  "n", "n", "n", "n", "n", "o", "o", "o",  "o",   // 140
    "o", "o", "oe", "oe", "r", "r", "r",  "r", "r", "r", "s", "s", "s", "s", "s",  "s",   // 150
    "s", "s", "t",  "t",  "t", "t", "t",  "t", "u", "u", "u", "u", "u", "u", "u",  "u",   // 160
    "u", "u", "u",  "u",  "w", "w", "y",  "y", "y", "z", "z", "z", "z", "z", "z",  "s",   // 170
};

constexpr size_t MaxFileStem = 40;

// Letters, digits and single '-' between them.
std::string FileStem(std::string_view title) {
  std::string stem;
  const auto put = [&](std::string_view piece) {
    if (piece.empty()) {
      if (!stem.empty() && stem.back() != '-') stem += '-';
    } else {
      stem += piece;
    }
  };
  for (size_t i = 0; i < title.size();) {
    const CodePoint cp = DecodeAt(title, i);
    i += cp.Length ? cp.Length : 1;
    const char32_t v = cp.Value;
    if (!cp.Length) {
      put("");
    } else if ((v >= 'a' && v <= 'z') || (v >= '0' && v <= '9')) {
      put(std::string(1, static_cast<char>(v)));
    } else if (v >= 'A' && v <= 'Z') {
      put(std::string(1, static_cast<char>(v - 'A' + 'a')));
    } else if (v >= 0xC0 && v < 0x180) {
      put(kFolded[v - 0xC0]);
    } else {
      put("");
    }
    if (stem.size() > 2 * MaxFileStem) break;  // the rest would be cut anyway
  }
  return stem;
}

std::string CutStem(std::string stem, size_t max) {
  if (stem.size() > max) stem.resize(max);
  while (!stem.empty() && stem.back() == '-') stem.pop_back();
  while (!stem.empty() && stem.front() == '-') stem.erase(0, 1);
  return stem.empty() ? "level" : stem;
}

}  // namespace

bool SensibleProof(const LevelProof& proof) { return proof.Games >= 1 && proof.Won <= proof.Games; }

std::string CleanTitle(std::string_view title) {
  std::string kept;
  for (size_t i = 0; i < title.size();) {
    const CodePoint cp = DecodeAt(title, i);
    if (!cp.Length) {
      ++i;
      continue;
    }
    const std::string_view bytes = title.substr(i, cp.Length);
    i += cp.Length;
    if (cp.Value == '\t' || cp.Value == '\n' || cp.Value == '\r' || cp.Value == '\v' || cp.Value == '\f')
      kept += ' ';
    else if (!Invisible(cp.Value))
      kept += bytes;
    if (kept.size() > 4 * MaxTitleBytes) break;  // far more than is kept
  }
  std::string_view s = kept;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < s.size() && chars < MaxTitleChars;) {
    const size_t len = DecodeAt(s, i).Length;  // valid: everything else was dropped
    if (out.size() + len > MaxTitleBytes) break;
    out += s.substr(i, len);
    i += len;
    ++chars;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

uint8_t ThemeSetByte(const LevelData& level) {
  uint8_t set = 0;
  for (uint8_t t : level.Themes)
    if (t >= 1 && t <= ThemeCount) set = static_cast<uint8_t>(set | 1u << (t - 1));
  return set ? set : 1;
}

std::string LevelFileBytes(const LevelData& level) {
  std::string file(LevelFileSize, '\0');
  file[0] = static_cast<char>(ThemeSetByte(level));
  file[1] = static_cast<char>(level.ObjectKindCount);
  file[2] = static_cast<char>(level.TimeLimit & 0xFF);
  file[3] = static_cast<char>(level.TimeLimit >> 8);
  file[4] = static_cast<char>(level.SlideFromLeft);
  file[5] = static_cast<char>(level.SlideFromRight);
  for (int row = 0; row < BoardRows; ++row)
    for (int col = 0; col < BoardCols; ++col)
      file[6 + BoardCols * row + col] = static_cast<char>(level.Codes[CellIndex(col, row)]);
  return file;
}

std::string CustomLevelFileBytes(const CustomLevel& level) {
  std::string file = LevelFileBytes(level.Level);
  const std::string title = CleanTitle(level.Title);
  const bool proof = level.Proof && SensibleProof(*level.Proof);
  if (title.empty() && !proof) return file;
  file += TrailerHead;
  if (!title.empty()) file += "title=" + title + "\n";
  if (proof) {
    const LevelProof& p = *level.Proof;
    file += "proof=won:" + std::to_string(p.Won) + " games:" + std::to_string(p.Games) +
            " median-ms:" + std::to_string(p.MedianMs) + "\n";
  }
  return file;
}

LevelRead ReadLevelFile(std::string_view bytes, const std::string& name) {
  LevelRead read;
  if (bytes.size() > MaxLevelFileBytes) {
    // TRANSLATORS: %s are the file's name and its size in bytes
    read.Error = platform::Fill(platform::Tr("The file \"%s\" is no level: it is too large (%s bytes)."),
                                {name, std::to_string(bytes.size())});
    return read;
  }
  CustomLevel level;
  try {
    level.Level = ParseLevelFile(bytes, name);
  } catch (const platform::GameError& e) {
    read.Error = e.what();
    return read;
  }
  // Any byte but 0 lets objects slide, and a code can only say on or off.
  level.Level.SlideFromLeft = level.Level.SlideFromLeft ? 1 : 0;
  level.Level.SlideFromRight = level.Level.SlideFromRight ? 1 : 0;
  ReadTrailer(bytes.substr(LevelFileSize), level);
  const std::vector<LevelFault> faults = PlayableFaults(level.Level);
  if (!faults.empty()) {
    // TRANSLATORS: %s are the file's name and what makes its level unplayable (a sentence)
    read.Error = platform::Fill(platform::Tr("The level in \"%s\" cannot be played. %s"),
                                {name, platform::Tr(faults.front().Text)});
    return read;
  }
  read.Level = std::move(level);
  return read;
}

std::array<bool, BoardCells> ReachableCells(const LevelData& level) {
  std::array<bool, BoardCells> reach{};
  // By height on the screen: an odd column sits half a cell lower, so
  // y = 2 * row + column parity, and every cell that can feed another is
  // higher (a straight fall drops 2, a slide 1).
  for (int y = 0; y < 2 * BoardRows; ++y)
    for (int c = y % 2; c < BoardCols; c += 2) {
      const int r = (y - c % 2) / 2, p = c % 2;
      const int cell = CellIndex(c, r);
      if (!Real(level, cell)) continue;
      bool top = true;  // new objects appear here
      for (int above = 0; above < r; ++above) top = top && !Real(level, CellIndex(c, above));
      bool fed = top || (r > 0 && reach[CellIndex(c, r - 1)]);
      // The refill lets nothing slide into row 0.
      if (r > 0 && level.SlideFromLeft && c > 0) fed = fed || reach[CellIndex(c - 1, r - 1 + p)];
      if (r > 0 && level.SlideFromRight && c < BoardCols - 1) fed = fed || reach[CellIndex(c + 1, r - 1 + p)];
      reach[cell] = fed;
    }
  return reach;
}

std::vector<LevelFault> PlayableFaults(const LevelData& level) {
  std::vector<LevelFault> faults;
  bool anyReal = false, anyGoal = false;
  for (int i = 0; i < BoardCells; ++i) {
    anyReal = anyReal || Real(level, i);
    anyGoal = anyGoal || Goal(level, i);
  }
  if (!anyReal) faults.push_back({platform::TrNoop("The board has no cells, so there are no objects to clear."), {}});
  if (!anyGoal)
    faults.push_back({platform::TrNoop("There is nothing to clear: no cell has a dark layer or a net."), {}});
  const std::array<bool, BoardCells> reach = ReachableCells(level);
  std::vector<int> unreachable, offLine;
  for (int i = 0; i < BoardCells; ++i) {
    if (!Goal(level, i)) continue;
    if (!reach[i])
      unreachable.push_back(i);
    else if (!OnReachableLine(reach, i))
      offLine.push_back(i);
  }
  if (!unreachable.empty())
    faults.push_back(
        {platform::TrNoop("No object can ever reach some cells with a dark layer or a net."), std::move(unreachable)});
  if (!offLine.empty())
    faults.push_back({platform::TrNoop("Some cells with a dark layer or a net lie on no line of three cells that "
                                       "objects can reach."),
                      std::move(offLine)});
  if (level.ObjectKindCount < 1 || level.ObjectKindCount > ObjectKinds)
    faults.push_back({platform::TrNoop("A level has 1 to 5 kinds of objects."), {}});
  if (level.TimeLimit == 0) faults.push_back({platform::TrNoop("The time limit is 0 seconds."), {}});
  return faults;
}

std::string LevelFileNameFor(std::string_view title, const std::function<bool(const std::string&)>& taken) {
  const std::string stem = FileStem(title);
  std::string name = CutStem(stem, MaxFileStem) + LevelFileExtension;
  for (int n = 2; taken(name); ++n) {
    if (n > 100000)
      throw platform::GameError(platform::Tr("There are too many levels of that name: choose another title."));
    std::string suffix = "-";
    suffix += std::to_string(n);
    name = CutStem(stem, MaxFileStem - suffix.size()) + suffix + LevelFileExtension;
  }
  return name;
}

// The 100 level files, written from readable text sources: one file per
// pack, levels/pack-001.txt ... levels/pack-512.txt beside this file.
//
// Source format (the legend stands again at the top of every pack file):
//   # ...                 a comment; blank lines are skipped
//   level I time T kinds K slides S themes D
//       I the index 0..9, T the time limit in seconds (1..65535),
//       K the object kinds 1..5, S none | left | right | both,
//       D the allowed themes as digits 1..4 (e.g. 13)
//   then 10 rows of 15 cells, the top row first:
//       .  hole            o  plain cell
//       1  one dark layer  2  two dark layers
//       n  net             N  double net
//       p  dark + net      P  dark + double net
//       q  2 dark + net    Q  2 dark + double net
// A malformed source is refused with its file and line. So is a level that
// could never be played through: one with nothing to clear, or with a cell
// that no object can ever reach (objects drop in at the top of each column
// and fall, or slide in diagonally where the level allows it; a net holds
// its object).
//
// Level file (156 bytes): theme set bits, kinds, time limit (16-bit
// little-endian), slide from left, slide from right, then the 150 cell codes
// row by row.
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/Errors.h"
#include "tools/gen/Gen.h"

namespace gen {
namespace {

constexpr int kCols = 15, kRows = 10;
constexpr int kPackIds[10] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};

struct Level {
  int Index = -1;
  int Time = 0, Kinds = 0;
  bool SlideLeft = false, SlideRight = false;
  uint8_t Themes = 0;
  std::array<uint8_t, kCols * kRows> Codes{};  // row by row
  int HeaderLine = 0;
};

class SourceError : public std::runtime_error {
 public:
  SourceError(const std::string& file, int line, const std::string& what)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

int CodeOf(char c) {
  switch (c) {
    case '.': return 0;
    case 'o': return 1;
    case '1': return 2;
    case '2': return 3;
    case 'n': return 4;
    case 'N': return 5;
    case 'p': return 6;
    case 'P': return 7;
    case 'q': return 8;
    case 'Q': return 9;
    default: return -1;
  }
}

bool Plain(int code) { return code >= 1 && code <= 3; }

// Cells that an object can reach, starting from the top real cell of each
// column (where new objects appear) and following the moves of the refill:
// straight down out of a plain cell, or diagonally down out of a plain cell
// where the level lets objects slide from that side.
std::string UnreachableCell(const Level& lv) {
  auto code = [&](int c, int r) { return lv.Codes[r * kCols + c]; };
  bool reach[kCols][kRows] = {};
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r)
      if (code(c, r) != 0) {
        reach[c][r] = true;
        break;
      }
  for (bool changed = true; changed;) {
    changed = false;
    for (int c = 0; c < kCols; ++c)
      for (int r = 1; r < kRows; ++r) {
        if (code(c, r) == 0 || reach[c][r]) continue;
        const int p = c % 2;
        auto gives = [&](int sc, int sr) {
          return sc >= 0 && sc < kCols && sr >= 0 && Plain(code(sc, sr)) && reach[sc][sr];
        };
        if (gives(c, r - 1) || (lv.SlideLeft && gives(c - 1, r - 1 + p)) ||
            (lv.SlideRight && gives(c + 1, r - 1 + p)))
          reach[c][r] = changed = true;
      }
  }
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      if (code(c, r) != 0 && !reach[c][r])
        return "column " + std::to_string(c) + ", row " + std::to_string(r);
  return {};
}

void ParseHeader(const std::string& file, int lineNo, const std::string& text, Level& lv) {
  std::istringstream in(text);
  std::string word, slides, themes;
  in >> word;
  auto expect = [&](const char* key) {
    std::string k;
    if (!(in >> k) || k != key) throw SourceError(file, lineNo, std::string("expected \"") + key + "\" in the level header");
  };
  if (!(in >> lv.Index)) throw SourceError(file, lineNo, "the level header needs an index after \"level\"");
  expect("time");
  if (!(in >> lv.Time)) throw SourceError(file, lineNo, "the time limit must be a number of seconds");
  expect("kinds");
  if (!(in >> lv.Kinds)) throw SourceError(file, lineNo, "the kinds must be a number");
  expect("slides");
  in >> slides;
  expect("themes");
  in >> themes;
  std::string extra;
  if (in >> extra) throw SourceError(file, lineNo, "unexpected \"" + extra + "\" after the level header");

  if (lv.Index < 0 || lv.Index > 9) throw SourceError(file, lineNo, "level index must be 0..9");
  if (lv.Time < 1 || lv.Time > 65535) throw SourceError(file, lineNo, "time limit must be 1..65535 seconds");
  if (lv.Kinds < 1 || lv.Kinds > 5) throw SourceError(file, lineNo, "kinds must be 1..5");
  if (slides == "none") {
  } else if (slides == "left") {
    lv.SlideLeft = true;
  } else if (slides == "right") {
    lv.SlideRight = true;
  } else if (slides == "both") {
    lv.SlideLeft = lv.SlideRight = true;
  } else {
    throw SourceError(file, lineNo, "slides must be none, left, right or both, not \"" + slides + "\"");
  }
  if (themes.empty()) throw SourceError(file, lineNo, "themes missing: give digits 1..4");
  for (char t : themes) {
    if (t < '1' || t > '4') throw SourceError(file, lineNo, "themes are digits 1..4, not \"" + themes + "\"");
    lv.Themes |= static_cast<uint8_t>(1u << (t - '1'));
  }
}

std::array<Level, 10> ParsePack(const std::filesystem::path& path) {
  const std::string file = path.filename().string();
  std::ifstream in(path);
  if (!in) platform::ThrowCannotOpen(path.string());
  std::array<Level, 10> levels;
  Level* current = nullptr;
  int row = 0, lineNo = 0;
  std::string line;
  auto finish = [&](int at) {
    if (!current) return;
    if (row < kRows)
      throw SourceError(file, at, "level " + std::to_string(current->Index) + " has " + std::to_string(row) +
                                      " rows, it needs 10");
    bool work = false;
    for (uint8_t c : current->Codes) work |= c > 1;
    if (!work) throw SourceError(file, current->HeaderLine, "level " + std::to_string(current->Index) +
                                                                 " has nothing to clear (no dark layer, no net)");
    const std::string cell = UnreachableCell(*current);
    if (!cell.empty())
      throw SourceError(file, current->HeaderLine, "level " + std::to_string(current->Index) +
                                                       ": no object can ever reach the cell at " + cell);
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const size_t last = line.find_last_not_of(" \t");
    const std::string text = line.substr(first, last - first + 1);
    if (text.rfind("level", 0) == 0) {
      finish(lineNo);
      Level lv;
      lv.HeaderLine = lineNo;
      ParseHeader(file, lineNo, text, lv);
      if (levels[lv.Index].Index >= 0)
        throw SourceError(file, lineNo, "level " + std::to_string(lv.Index) + " is given twice");
      levels[lv.Index] = lv;
      current = &levels[lv.Index];
      row = 0;
      continue;
    }
    if (!current) throw SourceError(file, lineNo, "a map row before the first \"level\" header");
    if (row >= kRows) throw SourceError(file, lineNo, "more than 10 rows in level " + std::to_string(current->Index));
    if (text.size() != kCols)
      throw SourceError(file, lineNo, "a row needs 15 cells, this one has " + std::to_string(text.size()));
    for (int c = 0; c < kCols; ++c) {
      const int code = CodeOf(text[c]);
      if (code < 0) throw SourceError(file, lineNo, std::string("unknown cell '") + text[c] + "'");
      current->Codes[row * kCols + c] = static_cast<uint8_t>(code);
    }
    ++row;
  }
  finish(lineNo);
  for (int i = 0; i < 10; ++i)
    if (levels[i].Index < 0) throw SourceError(file, lineNo, "level " + std::to_string(i) + " is missing");
  return levels;
}

void WriteLevel(const Level& lv, const std::filesystem::path& path) {
  std::string out;
  out += static_cast<char>(lv.Themes);
  out += static_cast<char>(lv.Kinds);
  out += static_cast<char>(lv.Time & 0xFF);
  out += static_cast<char>(lv.Time >> 8);
  out += static_cast<char>(lv.SlideLeft ? 1 : 0);
  out += static_cast<char>(lv.SlideRight ? 1 : 0);
  for (uint8_t c : lv.Codes) out += static_cast<char>(c);
  std::ofstream f(path, std::ios::binary);
  if (!f) platform::ThrowCannotOpen(path.string());
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!f) platform::ThrowCannotOpen(path.string());
}

}  // namespace

void WriteLevels(const std::filesystem::path& levelDir, const std::filesystem::path& dir) {
  for (int pack : kPackIds) {
    char name[32];
    std::snprintf(name, sizeof name, "pack-%03d.txt", pack);
    const std::array<Level, 10> levels = ParsePack(levelDir / name);
    for (const Level& lv : levels) {
      std::snprintf(name, sizeof name, "%03d-%d", pack, lv.Index);
      WriteLevel(lv, dir / name);
    }
  }
}

}  // namespace gen

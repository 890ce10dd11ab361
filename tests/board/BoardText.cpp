/*
 * Converts between the test board notation and TBoard. ParseBoard starts from an InitBoard layout,
 * splits each line into blank-separated tokens, and has ParseToken set one cell per token.
 * BoardText turns every cell back into a token with Token and pads the tokens into aligned
 * columns. NormalBoardText runs both in turn, so hand-written fixtures compare in one canonical
 * form. BoardIs compares a board with such a fixture for gtest, and GameOn wraps a parsed board in
 * a seeded PlayState with five object kinds.
 */
#include "tests/board/BoardText.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// Maps layer counts to a cell code. With no nets the result is 1 + dark, giving 1..3. With nets it
// is 4 + 2*dark + nets - 1, so dark 1 with nets 2 gives 4 + 2 + 1 = 7, the entry "dnn" in Token's
// kLayers.
uint8_t CodeOf(int dark, int nets) { return nets == 0 ? 1 + dark : 4 + 2 * dark + (nets - 1); }

// Sets only the fields the token names; every other field keeps what InitBoard gave it. A "."
// changes Code alone and leaves Kind as it was.
void ParseToken(const std::string& tok, TBoardCell& cell, int line) {
  auto fail = [&](const char* why) {
    throw std::invalid_argument("board text line " + std::to_string(line) + ", token \"" + tok + "\": " + why);
  };
  if (tok == ".") {
    cell.Code = 0;
    return;
  }
  size_t i = 0;
  // tok is never empty here, because ParseBoard takes its tokens from stream extraction, so tok[0]
  // exists.
  if (tok[i] == '-') {
    cell.Kind = 0;
  } else if (tok[i] >= '1' && tok[i] <= '9') {
    cell.Kind = static_cast<uint8_t>(tok[i] - '0');
  } else {
    fail("expected '.', '-' or a kind 1..9");
  }
  ++i;
  int dark = 0, nets = 0;
  while (i < tok.size() && tok[i] == 'd') ++dark, ++i;
  while (i < tok.size() && tok[i] == 'n') ++nets, ++i;
  // Three dark layers would give code 4, the code of one net, so both counts are capped at two.
  if (dark > 2 || nets > 2) fail("at most two dark layers and two nets");
  cell.Code = CodeOf(dark, nets);
  for (; i < tok.size(); ++i) {
    switch (tok[i]) {
      case 'v':
        // If a token carries several of v, L and R, the last one sets both fall fields.
        cell.FallOffset = 35, cell.FallSlope = 0;
        break;
      case 'L':
        cell.FallOffset = 17, cell.FallSlope = std::sqrt(3.0);
        break;
      case 'R':
        cell.FallOffset = 17, cell.FallSlope = -std::sqrt(3.0);
        break;
      case 'f':
        cell.FadeLevel = 1;
        break;
      case 's':
        cell.SwapProgress = 50;
        break;
      case 'm':
        cell.Marked = 1;
        break;
      case '*':
        cell.Selected = 1;
        break;
      default:
        fail("unknown flag (layers d, n come before flags v L R f s m *)");
    }
  }
}

// Reverses ParseToken and emits flags in a fixed order. A cell with Code 0 that still holds a Kind
// prints its kind followed by "?", and so does any code of 10 or more.
std::string Token(const TBoardCell& cell) {
  if (cell.Code == 0 && cell.Kind == 0) return ".";
  std::string t(1, cell.Kind == 0 ? '-' : static_cast<char>('0' + cell.Kind % 10));
  static const char* const kLayers[10] = {"?", "", "d", "dd", "n", "nn", "dn", "dnn", "ddn", "ddnn"};
  t += cell.Code < 10 ? kLayers[cell.Code] : "?";
  // Only the sign of the slope picks the letter, so any nonzero offset with slope 0 prints as "v",
  // whatever its value.
  if (cell.FallOffset != 0) t += cell.FallSlope > 0 ? 'L' : cell.FallSlope < 0 ? 'R' : 'v';
  if (cell.FadeLevel != 0) t += 'f';
  if (cell.SwapProgress != 0) t += 's';
  if (cell.Marked) t += 'm';
  if (cell.Selected) t += '*';
  return t;
}

}  // namespace

// Blank lines before the first row and after the tenth are skipped. A blank line between rows
// counts as a row of holes, because its empty token list still advances row.
TBoard ParseBoard(std::string_view text) {
  TBoard board;
  InitBoard(board);  // every Code 0: cells not written stay holes
  std::istringstream in{std::string(text)};
  std::string line;
  int row = 0, lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream words(line);
    std::vector<std::string> toks;
    for (std::string t; words >> t;) toks.push_back(t);
    if (toks.empty() && row == 0) continue;
    if (row >= BoardRows) {
      if (toks.empty()) continue;
      throw std::invalid_argument("board text has more than ten rows");
    }
    if (toks.size() > static_cast<size_t>(BoardCols))
      throw std::invalid_argument("board text line " + std::to_string(lineNo) + " has more than fifteen tokens");
    // A token's position is its column, so a line always fills from column 0, and a column can
    // only be skipped by writing ".".
    for (size_t c = 0; c < toks.size(); ++c) ParseToken(toks[c], board[CellIndex(static_cast<int>(c), row)], lineNo);
    ++row;
  }
  return board;
}

// One width serves the whole board: the longest token, plus one blank between columns. The last
// column is not padded, so lines end without trailing blanks.
std::string BoardText(const TBoard& board) {
  size_t width = 1;
  for (const TBoardCell& cell : board) width = std::max(width, Token(cell).size());
  std::string out;
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardCols; ++c) {
      std::string t = Token(board[CellIndex(c, r)]);
      if (c + 1 < BoardCols) t.resize(width + 1, ' ');
      out += t;
    }
    out += '\n';
  }
  return out;
}

// Parse then print, so the spacing, any omitted trailing holes and the flag order of hand-written
// text stop mattering.
std::string NormalBoardText(std::string_view text) { return BoardText(ParseBoard(text)); }

::testing::AssertionResult BoardIs(const TBoard& board, std::string_view expected) {
  // A malformed expected text throws from ParseBoard instead of failing the assertion.
  const std::string want = NormalBoardText(expected), got = BoardText(board);
  if (want == got) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "board is\n" << got << "expected\n" << want;
}

// The generator is seeded after the board is parsed; PlayState fields not set here keep their
// default values.
PlayState GameOn(std::string_view text, uint32_t seed) {
  PlayState g;
  g.Board = ParseBoard(text);
  g.Rng.Seed(seed);
  g.ObjectKindCount = 5;
  return g;
}

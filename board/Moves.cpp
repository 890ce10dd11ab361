// The move search: is there a swap of two neighbours that makes a line?
//
// The search reads the kinds through a padded copy of the board, two cells of
// margin on every side that hold no object, so the nine line tests of a cell
// need no bounds checks: a position off the board simply never matches. The
// copy lives on the stack; the game tick runs the search on every quiet tick.
#include <array>

#include "board/Rules.h"

namespace {

constexpr int Pad = 2;
constexpr int GridRows = BoardRows + 2 * Pad;
constexpr int GridCols = BoardCols + 2 * Pad;

class KindGrid {
 public:
  explicit KindGrid(const TBoard& board) {
    kinds_.fill(0);
    for (int c = 0; c < BoardCols; ++c)
      for (int r = 0; r < BoardRows; ++r) kinds_[At(c, r)] = board[CellIndex(c, r)].Kind;
  }
  static constexpr int At(int c, int r) { return (c + Pad) * GridRows + (r + Pad); }
  uint8_t& operator[](int i) { return kinds_[i]; }
  uint8_t operator[](int i) const { return kinds_[i]; }

 private:
  std::array<uint8_t, GridCols * GridRows> kinds_;
};

// The nine lines of three through (c, r) on the grid as it stands: both other
// cells of a line hold the kind at (c, r).
bool LineThrough(const KindGrid& k, int c, int r) {
  const int p = c % 2;
  const uint8_t x = k[KindGrid::At(c, r)];
  auto same = [&](int c1, int r1, int c2, int r2) {
    return k[KindGrid::At(c1, r1)] == x && k[KindGrid::At(c2, r2)] == x;
  };
  return same(c, r - 1, c, r - 2) ||              // up twice
         same(c, r - 1, c, r + 1) ||              // up and down
         same(c, r + 1, c, r + 2) ||              // down twice
         same(c - 1, r - 1 + p, c - 2, r - 1) ||  // upper left twice
         same(c - 1, r - 1 + p, c + 1, r + p) ||  // upper left and lower right
         same(c + 1, r + p, c + 2, r + 1) ||      // lower right twice
         same(c + 1, r - 1 + p, c + 2, r - 1) ||  // upper right twice
         same(c + 1, r - 1 + p, c - 1, r + p) ||  // upper right and lower left
         same(c - 1, r + p, c - 2, r + 1);        // lower left twice
}

// Tries the six partners of x in the fixed order on a grid the caller lends
// (it is changed during the trial and restored before returning).
bool TryMovesOnGrid(const TBoard& board, KindGrid& k, int x, int& partner) {
  const TBoardCell& cx = board[x];
  if (cx.Kind == 0 || !Plain(cx)) return false;
  static constexpr Dir kOrder[6] = {Dir::Up,        Dir::Down,       Dir::UpperLeft,
                                    Dir::LowerLeft, Dir::UpperRight, Dir::LowerRight};
  const int c = x / BoardRows, r = x % BoardRows;
  const int gx = KindGrid::At(c, r);
  for (Dir dir : kOrder) {
    const int q = Neighbour(x, dir);
    if (q == NoCell) continue;
    const TBoardCell& cq = board[q];
    if (cq.Kind == 0 || !Plain(cq) || cq.Kind == cx.Kind) continue;
    // The trial swap: X's position shows P's object and P's position X's.
    const int gq = KindGrid::At(q / BoardRows, q % BoardRows);
    k[gx] = cq.Kind;
    k[gq] = cx.Kind;
    const bool works = LineThrough(k, c, r);
    k[gx] = cx.Kind;
    k[gq] = cq.Kind;
    if (works) {
      partner = q;
      return true;
    }
  }
  return false;
}

}  // namespace

bool BoardBusy(const TBoard& board) {
  for (const TBoardCell& cell : board)
    if (cell.Code != 0 && !Idle(cell)) return true;
  return false;
}

bool TryMovesAt(const TBoard& board, int x, int& partner) {
  if (x < 0 || x >= BoardCells) return false;
  KindGrid k(board);
  return TryMovesOnGrid(board, k, x, partner);
}

bool FindMove(PlayState& g) {
  g.FoundMoveFrom = NoCell;
  g.FoundMoveTo = NoCell;
  if (BoardBusy(g.Board)) return true;
  // One draw picks the corner the scan starts from, so repeated hints do not
  // always favour the same part of the board.
  const uint32_t d = g.Rng.Next(4);
  const bool colsUp = d == 0 || d == 1;
  const bool rowsUp = d == 0 || d == 2;
  KindGrid k(g.Board);
  // Only the interior is scanned: border cells are partners, never X.
  for (int i = 0; i < BoardCols - 2; ++i) {
    const int c = colsUp ? 1 + i : BoardCols - 2 - i;
    for (int j = 0; j < BoardRows - 2; ++j) {
      const int r = rowsUp ? 1 + j : BoardRows - 2 - j;
      int partner = NoCell;
      if (TryMovesOnGrid(g.Board, k, CellIndex(c, r), partner)) {
        g.FoundMoveFrom = CellIndex(c, r);
        g.FoundMoveTo = partner;
        return true;
      }
    }
  }
  return false;
}

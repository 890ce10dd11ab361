// The small shared pieces of the rules: the neighbour table and the effect of
// one hit on a cell's code.
#include "board/Rules.h"

int Neighbour(int cell, Dir dir) {
  if (cell < 0 || cell >= BoardCells) return NoCell;
  // Column step and row step per direction; the side neighbours of an odd
  // column lie half a cell lower, one row further down.
  struct Step {
    int dc, dr;
    bool side;
  };
  static constexpr Step kSteps[6] = {{0, -1, false}, {0, 1, false}, {-1, -1, true},
                                     {-1, 0, true},  {1, -1, true}, {1, 0, true}};
  const int d = static_cast<int>(dir);
  if (d < 0 || d >= 6) return NoCell;
  const int c = cell / BoardRows, r = cell % BoardRows;
  const Step s = kSteps[d];
  const int nc = c + s.dc, nr = r + s.dr + (s.side ? c % 2 : 0);
  return OnBoard(nc, nr) ? CellIndex(nc, nr) : NoCell;
}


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

uint8_t CodeAfterHit(uint8_t code) {
  // Index by the code before the hit: a net layer goes first, and only a cell
  // without a net loses a dark layer. Codes a level cannot hold (above 9) are
  // treated as fully broken so that a damaged board can still be cleared.
  static constexpr uint8_t kAfter[10] = {0, 1, 1, 2, 1, 4, 2, 6, 3, 8};
  return code < 10 ? kAfter[code] : 1;
}

#include "board/Shuffle.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

int Clamp255(double v) { return static_cast<int>(std::clamp(v, 0.0, 255.0)); }

bool HoldsObject(const TBoardCell& c) { return c.Kind != 0 && c.Code != 0; }

}  // namespace

int ShuffleFade(double pos, int q, int r) {
  const double delay = 10.0 * q * r;
  if (pos <= ShuffleMidpoint) return Clamp255(std::trunc(pos / 10 - delay));
  return Clamp255(255 - std::trunc((pos - ShuffleMidpoint) / 10 - delay));
}

void ShuffleKinds(TBoard& board, GameRandom& rng) {
  // Without an object no pass could ever exchange anything.
  if (std::none_of(board.begin(), board.end(), HoldsObject)) return;
  bool exchanged = false;
  while (!exchanged) {
    // The board is stored column by column, so index order is the pass order.
    for (TBoardCell& cell : board) {
      if (!HoldsObject(cell)) continue;
      const int m = static_cast<int>(rng.Next(BoardCols));
      const int k = static_cast<int>(rng.Next(BoardRows));
      TBoardCell& other = board[CellIndex(m, k)];
      if (!HoldsObject(other)) continue;
      std::swap(cell.Kind, other.Kind);
      exchanged = true;
    }
  }
}

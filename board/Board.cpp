#include "board/Board.h"

#include <cstdlib>
#include <cstring>

void RebuildCellIdentity(TBoard& board) {
  for (int c = 0; c < BoardCols; ++c)
    for (int r = 0; r < BoardRows; ++r) {
      TBoardCell& cell = board[CellIndex(c, r)];
      cell.Region = CellIndex(c, r) + 1;
      cell.Col = static_cast<uint8_t>(c);
      cell.Row = static_cast<uint8_t>(r);
      // A cell never moves: its box is fixed by its place. A file's values
      // are not trusted, so what is drawn, clicked and saved again is always
      // the true place.
      cell.PosX = CellPosX(c);
      cell.PosY = CellPosY(c, r);
    }
}

void InitBoard(TBoard& board) {
  std::memset(board.data(), 0, sizeof(TBoard));
  RebuildCellIdentity(board);
}

bool InHexagon(const TBoardCell& cell, int x, int y) {
  // Outline (0,18) (11,0) (31,0) (42,18) (31,36) (11,36), border included:
  // the slanted sides run 11 pixels across for 18 down.
  const int dx = x - cell.PosX, dy = y - cell.PosY;
  if (dy < 0 || dy > 36) return false;
  const int slant = 11 * std::abs(18 - dy);
  return 18 * dx >= slant && 18 * (42 - dx) >= slant;
}

int CellAt(const TBoard& board, int x, int y) {
  int hit = NoCell;
  for (int c = 0; c < BoardCols; ++c)
    for (int r = 0; r < BoardRows; ++r)
      if (InHexagon(board[CellIndex(c, r)], x, y)) {
        hit = CellIndex(c, r);
        break;
      }
  return hit;
}

bool AreAdjacent(const TBoardCell& a, const TBoardCell& b) {
  const int dc = std::abs(a.Col - b.Col), dr = std::abs(a.Row - b.Row);
  if (a.Col == b.Col && dr == 1) return true;
  if (a.Row == b.Row && dc == 1) return true;
  return dc == 1 && a.Row == b.Row + 1 - 2 * (a.Col % 2);
}

bool LevelCleared(const TBoard& board) {
  for (const TBoardCell& cell : board)
    if (cell.Code > 1) return false;
  return true;
}

// The honeycomb: 15 columns of 10 flat-topped hexagonal cells, odd columns
// half a cell lower. One packed 96-byte record per cell, stored column by
// column; the saved game writes the whole array as it is in memory, so the
// record's byte image is fixed (little-endian integers, IEEE doubles).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int BoardCols = 15;
constexpr int BoardRows = 10;
constexpr int BoardCells = BoardCols * BoardRows;
constexpr int NoCell = -1;  // a cell reference that designates no cell
// The slope of a diagonal slide, and the rotation of a swap.
constexpr double Sqrt3 = 1.7320508075688772;

#pragma pack(push, 1)
struct TBoardCell {
  int32_t Region;  // handle of the hit-test hexagon: index + 1; meaningless in a file
  uint8_t Col;
  uint8_t Row;
  uint8_t Kind;  // 0 empty, 1..5 object kind
  uint8_t Code;  // 0 no cell, 1..9 dark layers and nets
  uint8_t Selected;
  uint8_t Marked;
  uint8_t Returning;
  int32_t PivotX;
  int32_t PivotY;
  int32_t PosX;
  int32_t PosY;
  uint8_t Reserved1[5];
  double Angle;
  double Radius;
  double SwapProgress;
  double SwapPause;
  double FallOffset;
  double FallSlope;
  double FadeLevel;
  int32_t SwapPartner;  // cell index + 1 of the other cell of a swap, 0 for none
  uint8_t Reserved2[4];
};
#pragma pack(pop)

static_assert(sizeof(TBoardCell) == 96, "the saved game stores 96-byte cells");
static_assert(offsetof(TBoardCell, Col) == 4 && offsetof(TBoardCell, Kind) == 6 &&
                  offsetof(TBoardCell, Code) == 7 && offsetof(TBoardCell, Returning) == 10 &&
                  offsetof(TBoardCell, PivotX) == 11 && offsetof(TBoardCell, PosX) == 19 &&
                  offsetof(TBoardCell, PosY) == 23 && offsetof(TBoardCell, Angle) == 32 &&
                  offsetof(TBoardCell, SwapProgress) == 48 && offsetof(TBoardCell, FallOffset) == 64 &&
                  offsetof(TBoardCell, FadeLevel) == 80 && offsetof(TBoardCell, SwapPartner) == 88,
              "TBoardCell's byte image is part of the saved-game format");

// Column-major, as stored: index = col * 10 + row.
using TBoard = std::array<TBoardCell, BoardCells>;

constexpr int CellIndex(int col, int row) { return col * BoardRows + row; }
constexpr bool OnBoard(int col, int row) { return col >= 0 && col < BoardCols && row >= 0 && row < BoardRows; }

// Box of cell (c, r) on the frame: its top-left corner.
constexpr int CellPosX(int col) { return 30 + 31 * col; }
constexpr int CellPosY(int col, int row) { return 30 + 36 * row + 18 * (col % 2); }

// Lays out every cell: position, column and row, hit-test hexagon, state
// cleared. RebuildCellIdentity alone sets Region, Col, Row and the position
// from each record's place (after a saved game was read).
void InitBoard(TBoard& board);
void RebuildCellIdentity(TBoard& board);

// Whether (x, y) lies in the closed hexagon of the cell.
bool InHexagon(const TBoardCell& cell, int x, int y);

// The cell whose hexagon holds (x, y), or NoCell. Columns are examined left
// to right and the last column with a hit wins; within a column the upper row
// wins. Holes (Code 0) are returned too.
int CellAt(const TBoard& board, int x, int y);

// b is one of the six neighbours of a.
bool AreAdjacent(const TBoardCell& a, const TBoardCell& b);

// No cell has a Code above 1.
bool LevelCleared(const TBoard& board);

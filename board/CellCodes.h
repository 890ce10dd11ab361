// The cell codes of the board, in one table. A code combines the dark
// layers still to break under the object (the floor's hardness, 0..2) with
// the net still to tear over it (0..2); a hit takes a net layer first, and
// only a cell without a net loses a dark layer. Code 0 is a hole.
//
//   code        1  2  3  4  5  6  7  8  9
//   dark layers 0  1  2  0  0  1  1  2  2
//   net layers  0  0  0  1  2  1  2  1  2
#pragma once

#include <cstdint>

constexpr uint8_t HighestCellCode = 9;

struct CellCodeFacts {
  uint8_t Floor;     // dark layers: the floor picture, 0 light .. 2
  uint8_t Net;       // net layers: the net picture, 0 none .. 2
  uint8_t AfterHit;  // the code a hit leaves
};

constexpr CellCodeFacts CellCodes[HighestCellCode + 1] = {
    {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 2}, {0, 1, 1}, {0, 2, 4}, {1, 1, 2}, {1, 2, 6}, {2, 1, 3}, {2, 2, 8},
};

// Codes a level cannot hold (a damaged saved game) look like a light cell
// and break at once, so that such a board can still be cleared.
constexpr int FloorHardness(uint8_t code) { return code <= HighestCellCode ? CellCodes[code].Floor : 0; }
constexpr int LockStrength(uint8_t code) { return code <= HighestCellCode ? CellCodes[code].Net : 0; }
constexpr uint8_t CodeAfterHit(uint8_t code) { return code <= HighestCellCode ? CellCodes[code].AfterHit : 1; }

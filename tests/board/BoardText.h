// A board written as text, for tests: one line per row (row 0 first), one
// token per column (column 0 first), tokens separated by blanks. Odd columns
// sit half a cell lower on the screen; the text does not show that, so row r
// of an odd column lies between rows r and r+1 of its even neighbours.
//
//   token   = "." | object [layers] [flags]
//   "."       a hole (Code 0)
//   object  = "-" an empty real cell | "1".."9" the Kind of its object
//   layers  = "d" | "dd" dark layers, then "n" | "nn" net layers; with
//             neither the cell has Code 1. So "3" is Kind 3 on Code 1,
//             "3d" Code 2, "3dd" Code 3, "3n" Code 4, "3nn" 5, "3dn" 6,
//             "3dnn" 7, "3ddn" 8, "3ddnn" 9.
//   flags   = any of
//             "v" falling straight (FallOffset 35, FallSlope 0)
//             "L" sliding in from the upper left (FallOffset 17, slope +sqrt 3)
//             "R" sliding in from the upper right (FallOffset 17, slope -sqrt 3)
//             "f" fading (FadeLevel 1)
//             "s" swapping (SwapProgress 50)
//             "m" Marked
//             "*" Selected
//
// Fewer than ten lines, or fewer than fifteen tokens on a line, leave the
// cells not written as holes, so a small fixture sits in the top-left corner
// of an otherwise empty board. Blank lines before the first row are ignored.
// The board is laid out with InitBoard first, so positions are real.
//
// BoardText prints all 150 cells in the same notation, tokens padded into
// columns; any falling offset prints as "v", "L" or "R" by its slope's sign,
// and any fade or swap progress as "f" or "s".
//
// TBoardCell is packed, so its wider fields may sit at odd addresses: tests
// write EXPECT_EQ(+cell.FallOffset, 35), the unary + copying the field before
// gtest binds a reference to it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "board/Board.h"
#include "board/PlayState.h"

// Throws std::invalid_argument naming the line and token on a bad token.
TBoard ParseBoard(std::string_view text);
std::string BoardText(const TBoard& board);
// The same board in the canonical printed form, for comparisons.
std::string NormalBoardText(std::string_view text);

// A fresh play state on that board: generator seeded, five kinds.
PlayState GameOn(std::string_view text, uint32_t seed = 1);

// EXPECT_TRUE(BoardIs(board, "...")) prints both boards on a mismatch.
::testing::AssertionResult BoardIs(const TBoard& board, std::string_view expected);

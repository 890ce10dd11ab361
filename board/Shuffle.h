// The shuffle that follows a board without moves: the objects fade out in a
// wave from the top-left corner, are mixed at random, and fade back in.
#pragma once

#include "board/Board.h"
#include "board/Random.h"

// Progress of a shuffle: 20 units per millisecond; the mixing falls at the
// midpoint, the shuffle ends at the end.
constexpr double ShuffleMidpoint = 17550;
constexpr double ShuffleEnd = 35100;

// The fade (0 whole .. 255 invisible) of the object at column q, row r when
// the shuffle stands at pos. Each object takes 2550 units to fade, delayed
// by 100 * q * r, so even the last cell is gone by the midpoint and whole
// again before the end.
int ShuffleFade(double pos, int q, int r);

// Mixes the objects: passes over the board (column by column, top to
// bottom) in which every cell with an object draws a column, then a row,
// and exchanges kinds with it when that cell holds an object too. Passes
// repeat until one made an exchange (a cell drawing itself counts). Only
// Kind moves. A board without any object is left as it is.
void ShuffleKinds(TBoard& board, GameRandom& rng);

// The rules of the board as plain functions over the game state: lines and
// hits, the move search, swapping geometry, gravity and refill. They make no
// sound and draw nothing; the game form calls them and does that. Every
// random draw comes from the state's one generator, in the rules' order.
#pragma once

#include <cstdint>

#include "board/CellCodes.h"
#include "board/PlayState.h"

// --- neighbours ---------------------------------------------------------
enum class Dir { Up, Down, UpperLeft, LowerLeft, UpperRight, LowerRight };
// The neighbour of a cell in a direction, or NoCell off the board.
int Neighbour(int cell, Dir dir);

// A cell is idle when it neither swaps, falls nor fades.
inline bool Idle(const TBoardCell& c) { return c.SwapProgress == 0 && c.FallOffset == 0 && c.FadeLevel == 0; }
// A real cell without a net.
inline bool Plain(const TBoardCell& c) { return c.Code >= 1 && c.Code <= 3; }

// --- lines and hits -------------------------------------------------------
// Clears every mark, then marks every cell of every line of three; returns
// whether a line was found.
bool FindMatches(TBoard& board);

struct Resolution {
  int Hits = 0;              // cells hit
  int SoundLevel = 0;        // 0 none, 1 match, 2 crack, 3 unlock, 4 tool full (before quieting)
  bool ChargesChanged = false;  // a tool charge grew: the tool bar needs redrawing
};
// Hits every marked idle cell: fades, breaks dark layers, tears nets, adds
// (n - 2)^2 to the score and charges the tool that kind-1 objects feed.
Resolution ResolveMarkedCells(PlayState& g, int32_t& score);

// What still sounds when a resolution picks its sound.
struct SoundsPlaying {
  bool Bomb = false, Star = false, UnLock = false, Crack = false;
};
// The level left after a stronger sound that still plays has its way.
int QuietSoundLevel(int level, const SoundsPlaying& playing);

// --- the move search -------------------------------------------------------
// Any real cell falling, fading or swapping.
bool BoardBusy(const TBoard& board);
// Tries the six swaps of cell x; on success sets partner and returns true.
bool TryMovesAt(const TBoard& board, int x, int& partner);
// True when a move was found (FoundMoveFrom/To set) or the board is busy
// (both none); false at rest without a move. Draws one random number when
// the board is at rest.
bool FindMove(PlayState& g);

// --- swapping ---------------------------------------------------------------
// Sets two neighbouring cells rotating about their common midpoint; a carries
// the swap test.
void StartSwap(TBoard& board, int a, int b);

// --- gravity and refill -----------------------------------------------------
// One refill step of the game tick; returns whether anything moved or spawned.
bool Refill(PlayState& g);
// The pixels a falling object comes down in `ms` milliseconds, at the play
// state's fall speed; the speed reduced motion sets.
double FallStep(const PlayState& g, double ms);
constexpr double ReducedMotionFallSpeed = 2.5;
// Whether an object can still come down into (c, r) from above.
bool FeedFromAbove(const PlayState& g, int c, int r);

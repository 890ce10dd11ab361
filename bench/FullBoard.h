// The full-board frame the tick benchmarks measure, shared by the native
// benchmark (bench_tick.cpp) and the browser's (the page's --bench-frame):
// a full, settled board of plain cells with one move on it, over the first
// level's pictures, its clock running.
#pragma once

#include <cstdint>

#include "app/ZumbrelGameForm.h"

namespace bench {

// Kinds that make no line (for any shift); three of kind 4 make the one
// move, so the move search has to look for it. Another shift changes every
// object, so the whole board is drawn again.
inline void FillFullBoard(GameState& g, int shift) {
  for (TBoardCell& c : g.Board) {
    c.Code = 2;
    c.Kind = static_cast<uint8_t>(1 + (2 * c.Row + c.Col % 2 + shift) % 3);
    if ((c.Col == 6 && (c.Row == 2 || c.Row == 3)) || (c.Col == 5 && c.Row == 4)) c.Kind = 4;
    c.SwapProgress = c.FallOffset = c.FadeLevel = 0;
    c.Selected = c.Marked = false;
  }
}

// Turns the form, with pack 1's first level loaded, into the benchmark's
// board: the level's own start caption and timers give way to play.
inline void StartFullBoard(TZumbrelGameForm& form) {
  GameState& g = form.G;
  form.StartGameTim.SetEnabled(false);
  form.GameTim.SetEnabled(true);
  g.TimeLimit = 300;
  FillFullBoard(g, 0);
  g.CaptionTime = 0;
}

}  // namespace bench

// Speed of the board rules the game tick runs while nothing happens.
//
// BM_FindMove_NoMove searches a full board of five kinds that has no move at
// all, so every interior cell tries all six partners: the worst case of the
// search the tick runs up to a hundred times a second while the player
// thinks. It must stay well under 0.1 ms. BM_Refill_Settled is the refill
// step on a full board at rest, which the tick also runs every time.
// BM_Refill_LevelStart is the first step of a level with both slides on: an
// empty board, where every empty cell asks whether something can still come
// from above (it includes copying the empty board back, about 15 KB).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "board/Records.h"
#include "board/Rules.h"

namespace {

// Kind (c + 2r) mod 5 leaves no line and no swap that makes one.
PlayState FullBoardWithoutMoves() {
  PlayState g;
  InitBoard(g.Board);
  g.Rng.Seed(1);
  g.ObjectKindCount = 5;
  g.SlideFromLeft = g.SlideFromRight = 1;
  for (TBoardCell& c : g.Board) {
    c.Code = 1;
    c.Kind = static_cast<uint8_t>(1 + (c.Col + 2 * c.Row) % 5);
  }
  if (FindMatches(g.Board) || FindMove(g)) {
    std::fprintf(stderr, "bench_board: the no-move board has a line or a move\n");
    std::abort();
  }
  return g;
}

void BM_FindMove_NoMove(benchmark::State& state) {
  PlayState g = FullBoardWithoutMoves();
  for (auto _ : state) benchmark::DoNotOptimize(FindMove(g));
}
BENCHMARK(BM_FindMove_NoMove);

void BM_Refill_Settled(benchmark::State& state) {
  PlayState g = FullBoardWithoutMoves();
  for (auto _ : state) benchmark::DoNotOptimize(Refill(g));
  if (Refill(g)) state.SkipWithError("a settled board moved");
}
BENCHMARK(BM_Refill_Settled);

void BM_Refill_LevelStart(benchmark::State& state) {
  PlayState g = FullBoardWithoutMoves();
  for (TBoardCell& c : g.Board) c.Kind = 0;
  const TBoard empty = g.Board;
  for (auto _ : state) {
    g.Board = empty;
    benchmark::DoNotOptimize(Refill(g));
  }
}
BENCHMARK(BM_Refill_LevelStart);

// Reading a records file of n distinct records (a hostile or an enormous
// one: a real folder holds a few players): each record is found through an
// index, so this grows as n log n and never holds the start up.
void BM_RecordBook_Decode(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < state.range(0); ++i) {
    text += "time\ttimed\t1\t";
    text += std::to_string(1 + i % 10);
    text += "\t";
    text += std::to_string(1000 + i);
    text += "\tP";
    text += std::to_string(i);
    text += "\n";
  }
  for (auto _ : state) benchmark::DoNotOptimize(RecordBook::Decode(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RecordBook_Decode)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

}  // namespace

// Speed of "Check it": the simulated player's ten games of a level, played
// between the editor's frames.
//
// BM_LevelCheck: the whole check of a typical designed level (016-5, whose
// median game of 42 s is the median of the designed levels' medians), ten
// games in one go: what the check costs in all.
//
// BM_LevelCheckSlice/<ticks>: one Advance(ticks) of that check, as the
// editor's screen timer calls it once per 10 ms frame; the check starts
// again when it is done, so slices that start a game (and load its form)
// are counted in their share. Counters, in processor time of the thread
// (the machine's other work left out): the slowest slice seen (max_ms), the
// median (p50_ms: a slice of play) and the 99th percentile (p99_ms: a slice
// that starts a game); and the slices a whole check takes (slices). A frame
// has 10 ms; the slice must leave the editor most of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/editor/LevelCheck.h"
#include "platform/Errors.h"

namespace {

const std::string GameDir = std::string(ZB_GAME_DIR) + "/";

// The processor time of this thread: a busy machine's other work is not in it.
double ThreadCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

bool TypicalLevel(LevelData& level, benchmark::State& state) {
  try {
    const std::string path = GameDir + LevelFileName(16, 5);
    level = ParseLevelFile(platform::ReadWholeFile(path), path);
    return true;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return false;
  }
}

void BM_LevelCheck(benchmark::State& state) {
  LevelData level;
  if (!TypicalLevel(level, state)) return;
  for (auto _ : state) {
    levelcheck::LevelChecker checker(GameDir, level);
    checker.Advance(UINT32_MAX);
    if (!checker.Done() || !checker.Error().empty()) {
      state.SkipWithError(checker.Done() ? checker.Error().c_str() : "the check did not end");
      break;
    }
    benchmark::DoNotOptimize(checker.Verdict());
  }
}
BENCHMARK(BM_LevelCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LevelCheckSlice(benchmark::State& state) {
  LevelData level;
  if (!TypicalLevel(level, state)) return;
  const auto ticks = static_cast<uint32_t>(state.range(0));
  auto checker = std::make_unique<levelcheck::LevelChecker>(GameDir, level);
  double slowest = 0;
  std::vector<double> times;
  int slices = 0, checks = 0, completeSlices = 0;
  for (auto _ : state) {
    const double start = ThreadCpuMs();
    const bool done = checker->Advance(ticks);
    const double took = ThreadCpuMs() - start;
    slowest = std::max(slowest, took);
    times.push_back(took);
    ++slices;
    if (done) {
      if (!checker->Error().empty()) {
        state.SkipWithError(checker->Error().c_str());
        break;
      }
      ++checks;
      completeSlices += slices;
      slices = 0;
      state.PauseTiming();
      checker = std::make_unique<levelcheck::LevelChecker>(GameDir, level);
      state.ResumeTiming();
    }
  }
  state.counters["max_ms"] = slowest;
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
  }
  if (checks > 0) state.counters["slices"] = static_cast<double>(completeSlices) / checks;
}
BENCHMARK(BM_LevelCheckSlice)->Arg(400)->Arg(800)->Arg(1500)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

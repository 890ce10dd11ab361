// Speed of one whole game tick on the headless backend.
//
// BM_GameTick_FullBoard/<still|moving>: a full, settled board of 150 plain
// cells with one move on it; every tick runs the refill, the line search
// and the move search and describes the whole frame (all cells and objects,
// the time bar, the bee and the texts). "still": the board stands, as while
// the player thinks, so nothing is drawn or presented again; "moving":
// every object changes every tick, so the whole board is drawn and
// presented, as in full play. A tick is due every 10 ms; it should take well
// under 1.
//
// BM_FrameWithAWrite/async:<0|1>: see there.
//
// BM_StartUp/<who>: the game's own start-up over the generated data, from
// the form's construction to its first frame presented: every sound, cursor,
// animation and picture loaded, the register and profile
// read, and the first tick of the first screen (the main menu for a known
// player, the players dialog on a first start). It leaves out what SDL
// itself spends on opening the window, which only the real binary can show.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ZumbrelGameForm.h"
#include "bench/FullBoard.h"
#include "board/PlayerFiles.h"
#include "platform/MemoryFolder.h"
#include "platform/headless/HeadlessBackend.h"

namespace fs = std::filesystem;

namespace {

// A game folder of its own that links to the generated data, so that
// nothing is ever written beside the installation.
class GameFolder {
 public:
  GameFolder() {
    char pattern[] = "/tmp/zumbrel-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) return;
    dir_ = made;
    for (const auto& e : fs::directory_iterator(ZB_GAME_DIR)) {
      const std::string name = e.path().filename().string();
      if (!e.is_regular_file() || name == "Players.dat" || name.ends_with("Profile.dat")) continue;
      fs::create_symlink(e.path(), dir_ / name);
    }
  }
  ~GameFolder() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  bool Ok() const { return !dir_.empty(); }
  // A register naming one player, so that the game starts as for a
  // returning player; the profile is left out and keeps its start values.
  bool AddPlayer(const std::string& name) {
    std::ofstream out(dir_ / "Players.dat", std::ios::binary);
    out << EncodeRegister({name});
    return static_cast<bool>(out.flush());
  }
  std::string Dir() const { return dir_.string() + "/"; }

 private:
  fs::path dir_;
};

// A game on the headless backend with pack 1's first level loaded, in a
// folder of its own (its players in `players` when given); no form (the
// benchmark skipped) without the folder. The members go in reverse order:
// the game's end writes its profile into the folder before the folder goes.
struct FirstLevel {
  GameFolder folder;
  platform::HeadlessBackend backend;
  std::unique_ptr<TZumbrelGameForm> form;

  explicit FirstLevel(benchmark::State& state, std::shared_ptr<platform::FolderFiles> players = nullptr) {
    if (!folder.Ok()) {
      state.SkipWithError("no temporary folder");
      return;
    }
    form = std::make_unique<TZumbrelGameForm>(backend, folder.Dir(), 1);
    if (players) form->Files.Open(std::move(players));
    form->FormCreate();
    form->G.CurrentPack = 1;
    form->LoadLevel(0);
  }
};

void BM_GameTick_FullBoard(benchmark::State& state) {
  FirstLevel level(state);
  if (!level.form) return;
  TZumbrelGameForm* form = level.form.get();
  GameState& g = form->G;
  // A board of our own over the first level's pictures.
  bench::StartFullBoard(*form);
  const bool moving = state.range(0) != 0;
  int shift = 0;
  for (auto _ : state) {
    g.TimeLeft = 200;
    if (moving) bench::FillFullBoard(g, ++shift % 3);
    form->GameTimTimer();
  }
  if (!form->GameTim.Enabled() || form->TickBusy) state.SkipWithError("the board did not stay settled");
}

// BM_PausedTick: one tick of the paused screen over the first level's own
// board once its dialog stands: what a paused game costs a hundred times a
// second.
void BM_PausedTick(benchmark::State& state) {
  FirstLevel level(state);
  if (!level.form) return;
  TZumbrelGameForm* form = level.form.get();
  platform::HeadlessBackend& backend = level.backend;
  // The level in play and at rest, then paused until its dialog stands.
  form->Loop.RunUntil(backend.TickCount() + 60000);
  for (int i = 0; i < 600 && !form->GameMenuTim.Enabled(); ++i) {
    form->MenuBtnClick();
    form->Loop.RunUntil(backend.TickCount() + 100);
  }
  form->Loop.RunUntil(backend.TickCount() + 2000);
  if (!form->GameMenuTim.Enabled() || !form->ResumeBtn.Visible) {
    state.SkipWithError("the game did not pause");
    return;
  }
  const int shows = backend.Shows();
  for (auto _ : state) form->GameMenuTimTimer();
  if (backend.Shows() != shows) state.SkipWithError("a still paused screen was shown again");
}
BENCHMARK(BM_PausedTick)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_GameTick_FullBoard)->ArgName("moving")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// BM_FrameWithAWrite/async:<0|1>: a frame of play in which the profile is
// written (the end of a level, a changed option), on a disk that takes
// 200 ms for every write (a slow network folder), as the player sees it:
// real time from the hand-over to the end of the tick. async:0 waits for the
// write before the frame goes on, as every write did before the writer had
// a thread of its own (the headless backend's report points still wait, so
// that its runs stay reproducible); async:1 hands it over and goes on, as
// the real window does. A write is on its way during every async frame.
void BM_FrameWithAWrite(benchmark::State& state) {
  auto slow = std::make_shared<platform::MemoryFolder>();
  slow->Put("Players.dat", "BENCH\r\n");
  slow->WriteDelayMs = 200;
  FirstLevel level(state, slow);
  if (!level.form) return;
  TZumbrelGameForm* form = level.form.get();
  form->WaitForWrites = state.range(0) == 0;
  form->StartGameTim.SetEnabled(false);
  form->GameTim.SetEnabled(true);
  for (auto _ : state) {
    form->G.TimeLeft = 200;
    form->WriteProgress();
    form->GameTimTimer();
  }
  form->Files.Settle();
  if (!level.backend.Errors().empty()) state.SkipWithError(level.backend.Errors()[0].c_str());
  if (slow->Written().empty()) state.SkipWithError("nothing was written");
}
BENCHMARK(BM_FrameWithAWrite)->ArgName("async")->Arg(0)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithAWrite)->ArgName("async")->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_StartUp(benchmark::State& state, bool returningPlayer) {
  GameFolder folder;
  if (!folder.Ok() || (returningPlayer && !folder.AddPlayer("BENCH"))) {
    state.SkipWithError("no temporary game folder");
    return;
  }
  for (auto _ : state) {
    platform::HeadlessBackend backend;
    auto form = std::make_unique<TZumbrelGameForm>(backend, folder.Dir(), 1);
    try {
      form->FormCreate();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    platform::Timer& first = returningPlayer ? form->MainMenuTim : form->PlayersTim;
    if (!first.Enabled()) {
      state.SkipWithError("the game did not start on the expected screen");
      break;
    }
    first.OnTimer();
    if (backend.Shows() != 1 || !backend.Errors().empty()) {
      state.SkipWithError(backend.Errors().empty() ? "the first tick showed no frame" : backend.Errors()[0].c_str());
      break;
    }
    // The end writes the profile; it is not part of the start.
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
}

BENCHMARK_CAPTURE(BM_StartUp, returning_player, true)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUp, first_start, false)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

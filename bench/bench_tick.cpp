// Speed of one whole game tick on the headless backend.
//
// BM_GameTick_FullBoard: a full, settled board of 150 plain cells with one
// move on it, so every tick draws all cells and objects, runs the refill,
// the line search and the move search, draws the time bar, the bee and the
// texts and presents the frame. A tick is due every 10 ms; it should take
// well under 1.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ZumbrelGameForm.h"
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
  std::string Dir() const { return dir_.string() + "/"; }

 private:
  fs::path dir_;
};

void BM_GameTick_FullBoard(benchmark::State& state) {
  GameFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  platform::HeadlessBackend backend;
  auto form = std::make_unique<TZumbrelGameForm>(backend, folder.Dir(), 1);
  form->FormCreate();
  GameState& g = form->G;
  // The first level's pictures, then a board of our own.
  g.CurrentPack = 1;
  form->LoadLevel(0);
  form->StartGameTim.SetEnabled(false);
  form->GameTim.SetEnabled(true);
  g.TimeLimit = 300;
  // Kinds that make no line; three of kind 4 make the one move, so the
  // move search has to look for it.
  for (TBoardCell& c : g.Board) {
    c.Code = 2;
    c.Kind = static_cast<uint8_t>(1 + (2 * c.Row + c.Col % 2) % 3);
    if ((c.Col == 6 && (c.Row == 2 || c.Row == 3)) || (c.Col == 5 && c.Row == 4)) c.Kind = 4;
    c.SwapProgress = c.FallOffset = c.FadeLevel = 0;
    c.Selected = c.Marked = false;
  }
  g.CaptionTime = 0;
  for (auto _ : state) {
    g.TimeLeft = 200;
    form->GameTimTimer();
  }
  if (!form->GameTim.Enabled() || form->TickBusy) state.SkipWithError("the board did not stay settled");
  form.reset();
}

BENCHMARK(BM_GameTick_FullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

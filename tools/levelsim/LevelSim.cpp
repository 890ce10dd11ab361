// The level simulator's playing half: level names, the play folder, the
// greedy player and one game from the level start to the cleared board.
#include "tools/levelsim/LevelSim.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <fstream>
#include <stdexcept>

#include "board/Rules.h"

namespace fs = std::filesystem;

namespace levelsim {

// --- levels -------------------------------------------------------------------

std::optional<LevelId> ParseLevelName(std::string_view name) {
  const size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash < 3 || dash + 2 != name.size()) return std::nullopt;
  const char index = name[dash + 1];
  if (index < '0' || index > '9') return std::nullopt;
  unsigned pack = 0;
  const char* first = name.data();
  const char* last = name.data() + dash;
  if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const auto r = std::from_chars(first, last, pack);
  if (r.ec != std::errc() || r.ptr != last || pack > 0xFFFF) return std::nullopt;
  LevelId id{static_cast<uint16_t>(pack), static_cast<uint8_t>(index - '0')};
  // One spelling per level: the one the game itself looks for.
  if (id.Name() != name) return std::nullopt;
  return id;
}

std::vector<LevelId> LevelsIn(const std::string& dataDir) {
  std::vector<LevelId> levels;
  for (const auto& e : fs::directory_iterator(dataDir))
    if (e.is_regular_file())
      if (auto id = ParseLevelName(e.path().filename().string())) levels.push_back(*id);
  std::sort(levels.begin(), levels.end());
  return levels;
}

// --- play folder ----------------------------------------------------------------

namespace {

constexpr const char* PlayerName = "SIM";

// What a game writes for itself: the register, profiles and saved games.
bool OwnedByTheGame(const std::string& name) { return name.ends_with(".dat"); }

}  // namespace

PlayFolder::PlayFolder(const std::string& dataDir) {
  static std::atomic<int> serial{0};
  dir_ =
      fs::temp_directory_path() / ("zumbrel-levelsim-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  for (const auto& e : fs::directory_iterator(dataDir)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || name.starts_with("zumbrel") || OwnedByTheGame(name)) continue;
    fs::create_symlink(fs::absolute(e.path()), dir_ / name);
  }
  std::ofstream(dir_ / "Players.dat", std::ios::binary) << PlayerName << "\r\n";
}

PlayFolder::~PlayFolder() {
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void PlayFolder::Reset() {
  fs::remove(dir_ / (std::string(PlayerName) + "Profile.dat"));
  fs::remove(dir_ / (std::string(PlayerName) + "Settings.dat"));
}

// --- the player -------------------------------------------------------------------

namespace {

// Cells a player can pick up and swap: real, without a net, holding an
// object at rest.
bool Swappable(const TBoardCell& c) { return Plain(c) && c.Kind != 0 && Idle(c); }

int HitWeight(uint8_t code) { return code > 1 ? LayerWeight : 1; }

}  // namespace

namespace {

// The value of swapping a and b, tried on `trial`, a copy of the board the
// caller lends: the kinds are exchanged, the game's own line test runs, and
// the kinds go back (the marks stay).
int TrialValue(TBoard& trial, int a, int b) {
  TBoardCell &A = trial[a], &B = trial[b];
  if (!Swappable(A) || !Swappable(B) || A.Kind == B.Kind || !AreAdjacent(A, B)) return 0;
  std::swap(A.Kind, B.Kind);
  FindMatches(trial);
  std::swap(A.Kind, B.Kind);
  if (!A.Marked && !B.Marked) return 0;
  int value = 0;
  for (const TBoardCell& c : trial)
    if (c.Marked) value += HitWeight(c.Code);
  return value;
}

}  // namespace

int MoveValue(const TBoard& board, int a, int b) {
  if (a < 0 || a >= BoardCells || b < 0 || b >= BoardCells || a == b) return 0;
  TBoard trial = board;
  return TrialValue(trial, a, b);
}

std::optional<Move> ChooseMove(const TBoard& board, std::mt19937& rng) {
  std::optional<Move> best;
  int bestLow = 0, ties = 0;
  TBoard trial = board;
  // Each pair once: towards the three lower neighbours of every cell.
  for (int a = 0; a < BoardCells; ++a) {
    for (Dir d : {Dir::Down, Dir::LowerLeft, Dir::LowerRight}) {
      const int b = Neighbour(a, d);
      if (b == NoCell) continue;
      const int value = TrialValue(trial, a, b);
      if (value == 0) continue;
      // Copies of the packed fields: std::max takes references.
      const int low = std::max(+board[a].PosY, +board[b].PosY);
      if (best && (value < best->Score || (value == best->Score && low < bestLow))) continue;
      if (best && value == best->Score && low == bestLow) {
        // One more equal candidate: it takes the place with chance 1/ties,
        // so every equal one is equally likely in the end.
        ++ties;
        if (std::uniform_int_distribution<int>(0, ties - 1)(rng) != 0) continue;
      } else {
        ties = 1;
      }
      best = Move{a, b, value};
      bestLow = low;
    }
  }
  return best;
}

bool GreedyPlayer::TryMove(TZumbrelGameForm& form) {
  GameState& g = form.G;
  if (!form.GameTim.Enabled() || !form.Idle() || g.TimeOutWaiting || BoardBusy(g.Board) || LevelCleared(g.Board))
    return false;
  const std::optional<Move> m = ChooseMove(g.Board, rng_);
  if (!m) return false;
  // As the second click of a click swap: no selection is left behind.
  if (g.SelectedCell >= 0 && g.SelectedCell < BoardCells) g.Board[g.SelectedCell].Selected = false;
  g.SelectedCell = NoCell;
  form.StartSwap(m->A, m->B);
  ++moves_;
  return true;
}

// --- one game ---------------------------------------------------------------------

std::unique_ptr<TZumbrelGameForm> OpenLevel(platform::HeadlessBackend& backend, const std::string& dir, LevelId level,
                                            uint32_t seed, bool drawFrames, uint16_t& realLimit) {
  auto form = std::make_unique<TZumbrelGameForm>(backend, dir, seed);
  form->DrawFrames = drawFrames;
  const size_t errorsBefore = backend.Errors().size();
  form->FormCreate();
  form->StartLevelOfPack(level.Pack, level.Index);
  if (backend.Errors().size() != errorsBefore) throw std::runtime_error(backend.Errors().back());
  realLimit = form->G.TimeLimit;
  form->G.TimeLimit = SimTimeLimit;
  form->G.TimeLeft = SimTimeLimit;
  return form;
}

GameResult PlayLevel(const std::string& dir, LevelId level, uint32_t seed, const SimOptions& options) {
  platform::HeadlessBackend backend;
  uint16_t realLimit = 0;
  std::unique_ptr<TZumbrelGameForm> form = OpenLevel(backend, dir, level, seed, false, realLimit);
  TZumbrelGameForm& f = *form;
  GameResult result;
  f.Loop.OnTimerSwitched = [&](const platform::Timer& t) {
    if (&t == &f.ShuffleTim && t.Enabled()) ++result.Shuffles;
  };

  // The start transition takes about a second.
  constexpr uint32_t Step = 10;
  for (int i = 0; i < 1000 && !f.GameTim.Enabled(); ++i) f.Loop.RunUntil(backend.TickCount() + Step);
  if (!f.GameTim.Enabled()) throw std::runtime_error("the level " + level.Name() + " never starts");

  GreedyPlayer player(seed);
  const uint32_t start = backend.TickCount();
  const uint32_t cap = static_cast<uint32_t>(options.CapSeconds * 1000);
  uint32_t nextMove = start + options.MoveEveryMs;
  while (!LevelCleared(f.G.Board) && backend.TickCount() - start < cap) {
    const uint32_t now = backend.TickCount();
    if (static_cast<int32_t>(nextMove - now) > 0) {
      f.Loop.RunUntil(std::min(nextMove, start + cap));
    } else if (player.TryMove(f)) {
      nextMove = now + options.MoveEveryMs;
    } else {
      // Still falling, fading or shuffling: look again at the next tick.
      f.Loop.RunUntil(now + Step);
    }
  }
  // A handler that failed was shown as an error box and the game went on:
  // such a game measures nothing.
  if (!backend.Errors().empty())
    throw std::runtime_error(level.Name() + " seed " + std::to_string(seed) + ": " + backend.Errors().front());
  result.Cleared = LevelCleared(f.G.Board);
  // The game stops its clock in the tick that finds the board cleared.
  result.ClockSeconds = SimTimeLimit - f.G.TimeLeft;
  result.Moves = player.Moves();
  f.Loop.OnTimerSwitched = nullptr;
  return result;
}

}  // namespace levelsim

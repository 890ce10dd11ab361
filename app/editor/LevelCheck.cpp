// The simulated player and the level check: the greedy player, one game
// played a slice at a time, the counting of a level's games, and "Check it",
// which plays a level's games one after the other between the editor's
// frames.
#include "app/editor/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

#include "app/ZumbrelGameForm.h"
#include "board/Rules.h"
#include "platform/Errors.h"
#include "platform/I18n.h"
#include "platform/MemoryFolder.h"
#include "platform/headless/HeadlessBackend.h"

namespace levelcheck {

// --- the player -------------------------------------------------------------------

namespace {

// Cells a player can pick up and swap: real, without a net, holding an
// object at rest.
bool Swappable(const TBoardCell& c) { return Plain(c) && c.Kind != 0 && Idle(c); }

int HitWeight(uint8_t code) { return code > 1 ? LayerWeight : 1; }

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

uint16_t RaiseTimeLimit(TZumbrelGameForm& form) {
  const uint16_t limit = form.G.TimeLimit;
  form.G.TimeLimit = SimTimeLimit;
  form.G.TimeLeft = SimTimeLimit;
  return limit;
}

namespace {

// The start transition takes about a second; a level whose start has not
// ended after this many ticks never will.
constexpr int MaxStartSteps = 1000;

// A stretch of game time the clock can wait in one go without its unsigned
// arithmetic wrapping.
constexpr uint64_t LongestWaitMs = 1u << 30;

}  // namespace

GameRun::GameRun(TZumbrelGameForm& form, platform::HeadlessBackend& backend, uint32_t seed, const SimOptions& options)
    : form_(form), backend_(backend), options_(options), player_(seed) {
  // An hour of game time is the most a cap can be: the level clock runs no
  // longer (SimTimeLimit).
  const double cap = options.CapSeconds;
  cap_ = std::isfinite(cap) && cap > 0 ? static_cast<uint32_t>(std::min(cap, 3600.0) * 1000) : 0;
  form_.Loop.OnTimerSwitched = [this](const platform::Timer& t) {
    if (&t == &form_.ShuffleTim && t.Enabled()) ++result_.Shuffles;
  };
}

GameRun::~GameRun() { form_.Loop.OnTimerSwitched = nullptr; }

bool GameRun::Advance(uint64_t ticks) {
  uint64_t budgetMs = ticks * TickMs;
  while (!over_ && Step(budgetMs)) {
  }
  return over_;
}

void GameRun::Finish() {
  while (!Advance(std::numeric_limits<uint32_t>::max())) {
  }
}

void GameRun::End(Fault fault, std::string message) {
  over_ = true;
  waitUntil_.reset();
  fault_ = fault;
  faultMessage_ = std::move(message);
  if (fault != Fault::None) return;
  result_.Cleared = LevelCleared(form_.G.Board);
  // The game stops its clock in the tick that finds the board cleared.
  result_.ClockSeconds = SimTimeLimit - form_.G.TimeLeft;
  result_.Moves = player_.Moves();
}

void GameRun::Wait(uint64_t& budgetMs) {
  const uint32_t now = backend_.TickCount();
  const uint32_t left = *waitUntil_ - now;
  if (static_cast<int32_t>(left) <= 0) {
    waitUntil_.reset();
    return;
  }
  const uint32_t go = static_cast<uint32_t>(std::min<uint64_t>({left, budgetMs, LongestWaitMs}));
  form_.Loop.RunUntil(now + go);
  // The loop stops only at the deadline, or when the game has ended itself
  // (closed): then time stands still for good.
  if (form_.Loop.Terminated()) {
    End(Fault::Closed);
    return;
  }
  const uint32_t moved = backend_.TickCount() - now;
  budgetMs -= std::min<uint64_t>(budgetMs, moved);
  if (static_cast<int32_t>(*waitUntil_ - backend_.TickCount()) <= 0) waitUntil_.reset();
}

bool GameRun::Step(uint64_t& budgetMs) {
  // A handler that failed was shown as an error box and the game went on:
  // such a game measures nothing, and playing it on would only repeat that.
  if (!backend_.Errors().empty()) {
    End(Fault::HandlerFailed, backend_.Errors().front());
    return false;
  }
  if (waitUntil_) {
    if (budgetMs == 0) return false;
    Wait(budgetMs);
    return !over_;
  }
  if (!started_) {
    if (form_.GameTim.Enabled()) {
      started_ = true;
      start_ = backend_.TickCount();
      nextMove_ = start_ + options_.MoveEveryMs;
    } else if (startSteps_ >= MaxStartSteps) {
      End(Fault::NeverStarts);
      return false;
    } else {
      ++startSteps_;
      waitUntil_ = backend_.TickCount() + TickMs;
    }
    return true;
  }
  const uint32_t now = backend_.TickCount();
  if (LevelCleared(form_.G.Board) || now - start_ >= cap_) {
    End(Fault::None);
    return false;
  }
  if (static_cast<int32_t>(nextMove_ - now) > 0) {
    waitUntil_ = std::min(nextMove_, start_ + cap_);
  } else if (player_.TryMove(form_)) {
    nextMove_ = now + options_.MoveEveryMs;
  } else {
    // Still falling, fading or shuffling: look again at the next tick.
    waitUntil_ = now + TickMs;
  }
  return true;
}

GameResult GameRun::Result() const { return result_; }

double GameRun::PlayedSeconds() const { return started_ ? (backend_.TickCount() - start_) / 1000.0 : 0; }

// --- summing up --------------------------------------------------------------------

namespace {

constexpr double Endless = std::numeric_limits<double>::infinity();

double Median(std::vector<double> v) {
  if (v.empty()) return Endless;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

GamesCount CountGames(const std::vector<GameResult>& games, double limit) {
  GamesCount c;
  c.Games = static_cast<int>(games.size());
  std::vector<double> times;
  for (const GameResult& g : games) {
    times.push_back(g.Cleared ? g.ClockSeconds : Endless);
    if (g.Cleared) ++c.Cleared;
    // The game ends with "Time out!" in the tick its clock reaches 0, before
    // it looks at the board: a win needs time left when the board clears.
    if (g.Cleared && g.ClockSeconds < limit) ++c.Won;
  }
  c.Median = Median(times);
  c.Min = times.empty() ? Endless : *std::min_element(times.begin(), times.end());
  c.Max = times.empty() ? Endless : *std::max_element(times.begin(), times.end());
  c.Margin = std::isfinite(c.Median) && c.Median > 0 ? limit / c.Median : 0;
  c.WonEnough = c.Games > 0 && c.Won >= OkWonShare * c.Games - 1e-9;
  return c;
}

// --- the check ------------------------------------------------------------------------

namespace {

// The one-word difficulty of a proven level, by its margin. The designed
// levels set the bounds: the first four packs, made to be learnt on, have
// margins of 3 and more on most levels (an average of 3.1 to 4.3), the later
// packs mostly 2 to 2.6, and the tightest of the last packs come down to
// 1.5 to 1.7. So a level the simulated player clears in a third of its time
// or less is easy, in half its time fair, and anything tighter that still
// proves itself hard.
struct DifficultyBound {
  double Margin;
  const char* Word;
};
const DifficultyBound Difficulties[] = {
    // TRANSLATORS: the difficulty "Check it" finds for a level: one word
    {3.0, platform::TrNoop("Easy")},
    // TRANSLATORS: the difficulty "Check it" finds for a level: one word
    {2.0, platform::TrNoop("Fair")},
    // TRANSLATORS: the difficulty "Check it" finds for a level: one word
    {OkMargin, platform::TrNoop("Hard")},
};
// TRANSLATORS: "Check it" could not show that the level can be won in time: one word
const char* const UnprovenWord = platform::TrNoop("Unproven");

// What makes a level the game cannot even start: said before any form is
// made. Empty when it can be played.
std::string DataFault(const LevelData& level) {
  if (level.ObjectKindCount < 1 || level.ObjectKindCount > ObjectKinds)
    // TRANSLATORS: %s are the level's number of object kinds and the highest possible
    return platform::Fill(platform::Tr("The level asks for %s object kinds, where 1 to %s are possible."),
                          {std::to_string(level.ObjectKindCount), std::to_string(ObjectKinds)});
  if (level.TimeLimit == 0)
    return platform::Tr("The level has no time limit, so there is nothing to check it against.");
  if (level.Themes.empty() ||
      std::any_of(level.Themes.begin(), level.Themes.end(), [](uint8_t t) { return t < 1 || t > ThemeCount; }))
    return platform::Tr("The level allows no picture theme the game has.");
  if (std::any_of(level.Codes.begin(), level.Codes.end(), [](uint8_t c) { return c > HighestCellCode; }))
    return platform::Tr("The level holds a cell the game does not know.");
  return {};
}

}  // namespace

LevelVerdict JudgeLevel(const std::vector<GameResult>& games, uint16_t limit, int planned) {
  const GamesCount c = CountGames(games, limit);
  LevelVerdict v;
  v.Won = c.Won;
  v.Games = c.Games;
  v.Cleared = c.Cleared;
  v.MedianSeconds = c.Median;
  v.Limit = limit;
  v.Margin = c.Margin;
  v.Proven = planned > 0 && c.Games == planned && c.WonEnough && c.Margin >= OkMargin;
  v.Difficulty = UnprovenWord;
  if (v.Proven)
    for (const DifficultyBound& d : Difficulties)
      if (c.Margin >= d.Margin) {
        v.Difficulty = d.Word;
        break;
      }
  return v;
}

// A game of the check: its own backend, and a form on it that keeps its
// players in memory.
struct LevelChecker::Game {
  platform::HeadlessBackend Backend;
  std::unique_ptr<TZumbrelGameForm> Form;
  std::unique_ptr<GameRun> Run;
};

namespace {

// The one player of a check's game: the register names it, so the game
// starts at the main menu instead of asking who plays.
constexpr const char* PlayerName = "SIM";
constexpr int MaxGames = 100;
// Where a check's players are said to be, in the game's messages.
constexpr const char* PlayersPath = "/level-check/";

}  // namespace

LevelChecker::LevelChecker(std::string gameDir, LevelData level, int games, SimOptions options)
    : gameDir_(std::move(gameDir)), level_(std::move(level)), games_(games), options_(options) {
  if (!gameDir_.empty() && gameDir_.back() != '/') gameDir_ += '/';
  // Ten games decide; a hundred is more than any check needs.
  games_ = std::clamp(games_, 1, MaxGames);
  results_.reserve(static_cast<size_t>(games_));
  if (std::string fault = DataFault(level_); !fault.empty()) Fail(std::move(fault));
}

LevelChecker::~LevelChecker() = default;

void LevelChecker::Fail(std::string message) {
  error_ = std::move(message);
  game_.reset();
  done_ = true;
}

void LevelChecker::StartGame() {
  const uint32_t seed = static_cast<uint32_t>(results_.size()) + 1;
  auto game = std::make_unique<Game>();
  // Nobody hears these games: their sounds are not read (the browser keeps
  // its music apart from the data), and the play is the same without them.
  game->Backend.SilentSounds = true;
  game->Form = std::make_unique<TZumbrelGameForm>(game->Backend, GameFolders{gameDir_, PlayersPath, ""}, seed);
  TZumbrelGameForm& form = *game->Form;
  form.DrawFrames = false;
  auto players = std::make_shared<platform::MemoryFolder>(PlayersPath);
  players->Put("Players.dat", std::string(PlayerName) + "\r\n");
  // No thread: the writes go to memory, and the browser has none to give.
  form.Files.Open(players, platform::PlayersFolder::Writer::Inline);
  try {
    form.FormCreate();
  } catch (const platform::GameError& e) {
    Fail(e.what());
    return;
  }
  const size_t errorsBefore = game->Backend.Errors().size();
  if (!form.PlaySideLevel(level_, "", SideOrigin::Editor) || game->Backend.Errors().size() != errorsBefore) {
    const auto& errors = game->Backend.Errors();
    Fail(errors.size() > errorsBefore ? errors[errorsBefore] : platform::Tr("The level could not be started."));
    return;
  }
  RaiseTimeLimit(form);
  game->Run = std::make_unique<GameRun>(form, game->Backend, seed, options_);
  game_ = std::move(game);
}

bool LevelChecker::Advance(uint32_t ticks) {
  uint64_t budget = ticks;
  try {
    while (!done_ && budget > 0) {
      if (!game_) {
        // A slice that has played already starts the next game only when
        // what is left pays for it: a game that ends in the middle of a
        // slice would otherwise make that slice the longest of all.
        if (budget < ticks && budget < StartCostTicks) break;
        StartGame();
        budget -= std::min<uint64_t>(budget, StartCostTicks);
        continue;
      }
      GameRun& run = *game_->Run;
      const uint32_t before = game_->Backend.TickCount();
      run.Advance(budget);
      budget -= std::min<uint64_t>(budget, (game_->Backend.TickCount() - before) / TickMs);
      if (!run.Over()) continue;
      switch (run.Failure()) {
        case GameRun::Fault::None:
          break;
        case GameRun::Fault::NeverStarts:
          Fail(platform::Tr("The level never started."));
          return true;
        case GameRun::Fault::Closed:
          Fail(platform::Tr("The game of the check closed by itself."));
          return true;
        case GameRun::Fault::HandlerFailed:
          // TRANSLATORS: %s are the number of the game (1 to 10) and the game's own message
          Fail(platform::Fill(platform::Tr("Game %s of the check failed: %s"),
                              {std::to_string(results_.size() + 1), run.FailureMessage()}));
          return true;
      }
      results_.push_back(run.Result());
      game_.reset();
      if (static_cast<int>(results_.size()) >= games_) done_ = true;
    }
  } catch (const std::bad_alloc&) {
    Fail(platform::Tr("There was not enough memory to check the level."));
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  return done_;
}

double LevelChecker::Progress() const {
  if (done_) return 1;
  double within = 0;
  if (game_ && game_->Run) {
    // Most games end well before the cap, and those of a level that cannot
    // be cleared only at it. The share of a game grows as 1 - e^(-t/typical)
    // with the time a game is expected to take: as long as the games before
    // took on average, or for the first the level's limit / 2.4 (the median
    // margin of the designed levels). So most games end at about two thirds
    // of their share, and one that goes on to the cap fills it.
    double typical = level_.TimeLimit / 2.4;
    if (!results_.empty()) {
      typical = 0;
      for (const GameResult& r : results_) typical += r.ClockSeconds;
      typical /= static_cast<double>(results_.size());
    }
    const double t = game_->Run->PlayedSeconds();
    within =
        std::max(1 - std::exp(-t / std::max(typical, 1.0)), options_.CapSeconds > 0 ? t / options_.CapSeconds : 0.0);
    within = std::clamp(within, 0.0, 0.999);
  }
  return std::min(1.0, (static_cast<double>(results_.size()) + within) / games_);
}

LevelVerdict LevelChecker::Verdict() const {
  return JudgeLevel(results_, level_.TimeLimit, error_.empty() ? games_ : 0);
}

}  // namespace levelcheck

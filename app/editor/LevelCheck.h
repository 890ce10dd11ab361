// The simulated player and the level check. A greedy player plays the real
// game on the headless backend, one game a slice at a time; a level's games
// are summed up into a verdict; and the editor's "Check it" plays a level on
// ten seeds between the editor's frames, without threads (the browser build
// has none, and the headless runner must stay deterministic). The level
// simulator (tools/levelsim) plays the designed levels with the same parts,
// so a level checked here gets the numbers docs/levels.md gives it.
//
//   the player .... Move, MoveValue, ChooseMove, GreedyPlayer
//   one game ...... SimOptions, GameResult, SimTimeLimit, RaiseTimeLimit,
//                   GameRun (a game played a slice at a time)
//   summing up .... OkMargin, OkWonShare, GamesCount, CountGames
//   the check ..... LevelVerdict, JudgeLevel, LevelChecker
//
// This header is part of the form's own (the editor's state holds a check),
// so it names the form and the backend without including them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/LevelFile.h"

class TZumbrelGameForm;
namespace platform {
class HeadlessBackend;
}

namespace levelcheck {

// --- the player -------------------------------------------------------------------

struct Move {
  int A = NoCell, B = NoCell;
  int Score = 0;
};

// What the greedy player weighs: a marked cell is worth this much for every
// layer (net or dark floor) the hit takes off, and 1 when it has none.
constexpr int LayerWeight = 10;

// The value of swapping a and b on a board at rest: the weight of every cell
// the swap would mark, or 0 when the game would refuse the swap (neither of
// the two cells ends up in a line) or the two cannot be swapped by a player
// (a hole, an empty cell, a net, the same kind, not neighbours).
int MoveValue(const TBoard& board, int a, int b);

// The best swap on a board at rest: highest value, then the lower of the two
// cells (a line low on the board makes the objects above fall and often
// cascade), then a draw from rng among what is still equal. None when no
// swap makes a line.
std::optional<Move> ChooseMove(const TBoard& board, std::mt19937& rng);

// A player who looks at the board every MoveEveryMs of game time and, when it
// is at rest, makes the best move as a click would; no tools, no hints.
class GreedyPlayer {
 public:
  explicit GreedyPlayer(uint32_t seed) : rng_(seed ^ 0x5bd1e995u) {}
  // Makes a move when the game is at play and the board at rest; returns
  // whether it did.
  bool TryMove(TZumbrelGameForm& form);
  int Moves() const { return moves_; }

 private:
  std::mt19937 rng_;
  int moves_ = 0;
};

// --- one game ---------------------------------------------------------------------

struct SimOptions {
  uint32_t MoveEveryMs = 2000;
  // A level not cleared after this much game time counts as lost.
  double CapSeconds = 30 * 60;
};

struct GameResult {
  bool Cleared = false;  // within the cap
  // The level clock used: until cleared (the game stops it then), else until
  // the cap. The clock rests while the board is shuffled.
  double ClockSeconds = 0;
  int Moves = 0;
  int Shuffles = 0;
};

// The clock limit the simulation plays with, so that time never runs out.
constexpr uint16_t SimTimeLimit = 3600;

// A game tick: the play screen's timer runs every 10 ms of game time.
constexpr uint32_t TickMs = 10;

// For a game whose level has just been loaded: the level's time limit is
// raised to SimTimeLimit, and the limit it had is returned.
uint16_t RaiseTimeLimit(TZumbrelGameForm& form);

// One game with the greedy player, from the start transition of a level just
// loaded (with RaiseTimeLimit) until it is cleared or the cap is reached,
// played a slice at a time. However the game is cut into slices, it plays the
// same: every wait the loop decides on is finished before the loop looks at
// the game again. The form and its backend must outlive the run.
class GameRun {
 public:
  GameRun(TZumbrelGameForm& form, platform::HeadlessBackend& backend, uint32_t seed, const SimOptions& options = {});
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Plays on until the game clock has moved `ticks` ticks further (a tick the
  // game is in is never cut, so it may move a little more) or the game is
  // over; true when it is over.
  bool Advance(uint64_t ticks);
  // Plays to the end.
  void Finish();
  bool Over() const { return over_; }

  // Why a game that is over measures nothing.
  enum class Fault : uint8_t {
    None,
    NeverStarts,    // the start transition did not end within ten seconds
    HandlerFailed,  // a handler failed (the game showed an error box and went on)
    Closed,         // the game closed itself: its clock stands still for good
  };
  Fault Failure() const { return fault_; }
  const std::string& FailureMessage() const { return faultMessage_; }  // the game's message
  // Once over without a fault.
  GameResult Result() const;
  // Game time since the start transition ended, in seconds (0 before).
  double PlayedSeconds() const;

 private:
  // One step of the loop, within the budget; false when it is used up.
  bool Step(uint64_t& budgetMs);
  // Waits towards waitUntil_ as far as the budget goes.
  void Wait(uint64_t& budgetMs);
  void End(Fault fault, std::string message = {});

  TZumbrelGameForm& form_;
  platform::HeadlessBackend& backend_;
  SimOptions options_;
  GreedyPlayer player_;
  GameResult result_;
  bool started_ = false, over_ = false;
  int startSteps_ = 0;  // of the start transition, TickMs each
  uint32_t start_ = 0, nextMove_ = 0, cap_ = 0;
  std::optional<uint32_t> waitUntil_;  // a wait the loop decided on, not yet over
  Fault fault_ = Fault::None;
  std::string faultMessage_;
};

// --- summing up --------------------------------------------------------------------

// A level is proven when won in at least nine games of ten and its limit is
// at least this many times the median time to clear.
constexpr double OkMargin = 1.5;
constexpr double OkWonShare = 0.9;

// A level's games counted against a time limit.
struct GamesCount {
  int Games = 0;
  int Won = 0;      // cleared within the limit
  int Cleared = 0;  // cleared within the cap
  // Over every game, an uncleared one counting as endless (then infinity).
  double Median = 0, Min = 0, Max = 0;
  double Margin = 0;       // limit / median; 0 when the median is endless
  bool WonEnough = false;  // won in at least OkWonShare of the games
};
GamesCount CountGames(const std::vector<GameResult>& games, double limit);

// --- the check ------------------------------------------------------------------------

// What "Check it" says of a level, as the designed levels' table does.
struct LevelVerdict {
  int Won = 0, Games = 0, Cleared = 0;
  double MedianSeconds = 0;  // infinity when more than half not cleared
  uint16_t Limit = 0;        // the level's own time limit
  double Margin = 0;         // Limit / Median
  bool Proven = false;       // won in 9 of 10 and Margin >= OkMargin
  // One word, in English (marked for translation): show it through Tr.
  const char* Difficulty = "";
};

// The verdict of `games` played of a level whose own limit is `limit`, out
// of `planned` games (a verdict of fewer games than planned proves nothing).
LevelVerdict JudgeLevel(const std::vector<GameResult>& games, uint16_t limit, int planned);

// "Check it": plays a level with the greedy player on seeds 1..games, one
// game after the other, a slice at a time from the editor's screen timer.
// Each game has a form of its own on the headless backend, made when the
// game starts and dropped when it ends; it reads the pictures and sounds
// from the game's data folder and keeps its one player in memory, so
// nothing of the real players is read or written.
class LevelChecker {
 public:
  // gameDir: the game's data folder (the form's GameDir, with its '/').
  // games: 1 to 100.
  LevelChecker(std::string gameDir, LevelData level, int games = 10, SimOptions options = {});
  ~LevelChecker();
  LevelChecker(const LevelChecker&) = delete;
  LevelChecker& operator=(const LevelChecker&) = delete;

  // What starting a game costs, in ticks of play: its form loads every
  // picture, sound and animation (4 to 5 ms on a quiet 2-core machine, as
  // much as some 2000 ticks of play). A slice that starts a game plays that
  // much less, so an editor's slice that starts one does nothing else, and
  // one that has played does not start the next game unless this is left.
  static constexpr uint32_t StartCostTicks = 2000;
  // The slice the editor asks for in each of its 10 ms frames: 2 to 4 ms of
  // play on a small machine (bench/bench_level_check.cpp).
  static constexpr uint32_t EditorSliceTicks = 1500;

  // Plays on for at most `ticks` ticks (10 ms of game time each) summed over
  // the games; true when every game is done. The same level and options give
  // the same verdict however the check is cut into slices. A level that
  // cannot be played or loaded ends the check with Error() set; this never
  // throws.
  bool Advance(uint32_t ticks);
  // 0..1, for a progress bar: it only grows, and moves within a game too.
  double Progress() const;
  bool Done() const { return done_; }
  // Why the check ended before its verdict (translated), or empty.
  const std::string& Error() const { return error_; }
  // The verdict of the games played so far; it can prove the level only
  // once every game is done.
  LevelVerdict Verdict() const;
  // The games played so far, by seed.
  const std::vector<GameResult>& Games() const { return results_; }

 private:
  struct Game;
  void StartGame();
  void Fail(std::string message);

  std::string gameDir_;
  LevelData level_;
  int games_;
  SimOptions options_;
  std::unique_ptr<Game> game_;  // the game in play
  std::vector<GameResult> results_;
  bool done_ = false;
  std::string error_;
};

}  // namespace levelcheck

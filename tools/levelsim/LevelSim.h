// The level simulator: plays levels with the real game on the headless
// backend and a greedy player, and sums up how hard each level is.
//
//   levels ........ LevelId, the names of level files
//   play folder ... PlayFolder, a game folder of links to the data files
//   the player .... ChooseMove, GreedyPlayer (app/editor/LevelCheck.h)
//   one game ...... OpenLevel, PlayLevel
//   summing up .... LevelSummary, Summarize, the table, the Markdown report,
//                   the shape pictures (Report.cpp)
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ZumbrelGameForm.h"
#include "app/editor/LevelCheck.h"
#include "board/LevelFile.h"
#include "platform/Picture.h"
#include "platform/headless/HeadlessBackend.h"

namespace levelsim {

// --- levels -------------------------------------------------------------------

struct LevelId {
  uint16_t Pack = 0;
  uint8_t Index = 0;
  std::string Name() const { return LevelFileName(Pack, Index); }
  auto operator<=>(const LevelId&) const = default;
};

// "016-3" (at least three digits, a dash, one digit); nothing else.
std::optional<LevelId> ParseLevelName(std::string_view name);
// Every level file in a game folder, in pack and index order.
std::vector<LevelId> LevelsIn(const std::string& dataDir);

// --- play folder ----------------------------------------------------------------

// A private game folder: links to every data file of dataDir and a register
// holding one player, so that the game starts at the main menu instead of
// behind the players dialog. Removed again with the object.
class PlayFolder {
 public:
  explicit PlayFolder(const std::string& dataDir);
  ~PlayFolder();
  PlayFolder(const PlayFolder&) = delete;
  PlayFolder& operator=(const PlayFolder&) = delete;

  // With the trailing separator, as the game form takes it.
  std::string Dir() const { return dir_.string() + "/"; }
  // Forgets what the last game wrote (the player's profile), so that every
  // game starts from the same files.
  void Reset();

 private:
  std::filesystem::path dir_;
};

// --- the player and one game (app/editor/LevelCheck.h) ------------------------------

// The game's own simulated player, which the editor's "Check it" plays
// with too: one copy, so the tool and the check give the same numbers.
using levelcheck::ChooseMove;
using levelcheck::GameResult;
using levelcheck::GreedyPlayer;
using levelcheck::LayerWeight;
using levelcheck::Move;
using levelcheck::MoveValue;
using levelcheck::SimOptions;
using levelcheck::SimTimeLimit;

// A fresh game in folder `dir`, seeded with `seed`, at the start of the level
// (its start transition still to run), with the level's time limit raised to
// SimTimeLimit. realLimit receives the limit of the level file. Throws
// std::runtime_error with the game's message when the level does not load.
std::unique_ptr<TZumbrelGameForm> OpenLevel(platform::HeadlessBackend& backend, const std::string& dir, LevelId level,
                                            uint32_t seed, bool drawFrames, uint16_t& realLimit);

// Plays one game of a level with the greedy player until it is cleared or
// the cap is reached (levelcheck::GameRun, played to its end).
GameResult PlayLevel(const std::string& dir, LevelId level, uint32_t seed, const SimOptions& options = {});

// --- summing up (Report.cpp) --------------------------------------------------------

struct LevelSummary {
  LevelId Id;
  LevelData Data;
  std::vector<GameResult> Games;
  double Limit = 0;  // the time limit the games are judged by
  int Won = 0;       // cleared within Limit
  int Cleared = 0;   // cleared within the cap
  // Over every game, an uncleared one counting as endless (then infinity).
  double Median = 0, Min = 0, Max = 0;
  double Margin = 0;  // Limit / Median
  std::string Verdict;
  // The shortest time limit for the file, in whole tens of seconds, that
  // these games would call OK; 0 when none would.
  int OkLimit = 0;
};

// A level is OK when won in at least nine games of ten and its limit is at
// least OkMargin times the median time to clear: the rule that proves a
// level in "Check it".
using levelcheck::OkMargin;
using levelcheck::OkWonShare;

// limitFactor scales the file's time limit before the games are judged.
LevelSummary Summarize(LevelId id, const LevelData& data, std::vector<GameResult> games, double limitFactor);

std::string TableHeader();
std::string TableRow(const LevelSummary& s);
// The report: one table row per level; with pictures, the shape column shows
// levels/NNN-I.png.
std::string MarkdownReport(const std::vector<LevelSummary>& levels, bool pictures);

// The game's cell and net pictures, for drawing level shapes.
struct CellTiles {
  platform::Picture Floors[3], FloorMask, Nets[3], NetMask;  // [hardness], [strength]
};
CellTiles LoadCellTiles(const std::string& dataDir);
// The level's cells at full size on a dark 480 x 390 picture, scaled down by
// three: 160 x 130.
platform::Picture ShapePicture(const LevelData& level, const CellTiles& tiles);

}  // namespace levelsim

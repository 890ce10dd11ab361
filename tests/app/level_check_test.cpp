// "Check it": the check of a designed level gives the numbers of the level
// table and of the same games started from the pack; slices of any size
// play the same games; a level that cannot be cleared comes out unproven;
// bad levels and a broken data folder end the check with an error; the
// verdict's rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

#include "app/ZumbrelGameForm.h"
#include "app/editor/LevelCheck.h"
#include "platform/Errors.h"
#include "platform/MemoryFolder.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/LevelFileBuilder.h"

namespace fs = std::filesystem;
using namespace levelcheck;

namespace {

const std::string GameDir = std::string(ZB_GAME_DIR) + "/";

LevelData DesignedLevel(uint16_t pack, uint8_t index) {
  const std::string path = GameDir + LevelFileName(pack, index);
  return ParseLevelFile(platform::ReadWholeFile(path), path);
}

LevelData MadeLevel(const std::function<uint8_t(int, int)>& code, uint16_t seconds = 120) {
  return ParseLevelFile(LevelFileBytes(code, LevelSpec{.Kinds = 4, .Seconds = seconds}), "made");
}

// The same game as the level simulator plays it: the level started from its
// pack, the whole game in one go.
GameResult PlayFromPack(uint16_t pack, uint8_t index, uint32_t seed) {
  platform::HeadlessBackend backend;
  TZumbrelGameForm form(backend, GameFolders{GameDir, "/players/", ""}, seed);
  form.DrawFrames = false;
  auto players = std::make_shared<platform::MemoryFolder>();
  players->Put("Players.dat", "SIM\r\n");
  form.Files.Open(players, platform::PlayersFolder::Writer::Inline);
  form.FormCreate();
  form.StartLevelOfPack(pack, index);
  RaiseTimeLimit(form);
  GameRun run(form, backend, seed);
  run.Finish();
  EXPECT_EQ(run.Failure(), GameRun::Fault::None) << run.FailureMessage();
  return run.Result();
}

void ExpectSameGames(const std::vector<GameResult>& a, const std::vector<GameResult>& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].Cleared, b[i].Cleared) << what << ", seed " << i + 1;
    EXPECT_EQ(a[i].ClockSeconds, b[i].ClockSeconds) << what << ", seed " << i + 1;
    EXPECT_EQ(a[i].Moves, b[i].Moves) << what << ", seed " << i + 1;
    EXPECT_EQ(a[i].Shuffles, b[i].Shuffles) << what << ", seed " << i + 1;
  }
}

// The level table's row of a designed level: won, median, margin, as the
// simulator wrote them ("10/10", "24 s", "3.69").
std::vector<std::string> TableRow(uint16_t pack, uint8_t index) {
  std::ifstream in(std::string(ZB_SOURCE_DIR) + "/docs/levels.md");
  char head[32];
  std::snprintf(head, sizeof head, "| %03d | %d |", pack, index);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(head)) continue;
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, '|');) {
      const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
      cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    // "", pack, level, shape, kinds, slides, themes, limit, won, median, margin, verdict
    if (cells.size() >= 11) return {cells[8], cells[9], cells[10]};
  }
  return {};
}

std::string Formatted(const char* format, double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// Runs a check to its end in slices of `slice` ticks; returns the calls.
int RunCheck(LevelChecker& checker, uint32_t slice) {
  int calls = 1;
  while (!checker.Advance(slice)) ++calls;
  return calls;
}

// --- designed levels ------------------------------------------------------------

TEST(LevelCheck, ADesignedLevelGetsTheNumbersOfItsPackAndOfTheTable) {
  struct Case {
    uint16_t Pack;
    uint8_t Index;
  };
  for (const Case c : {Case{1, 0}, Case{16, 5}}) {
    SCOPED_TRACE(LevelFileName(c.Pack, c.Index));
    const LevelData level = DesignedLevel(c.Pack, c.Index);
    LevelChecker checker(GameDir, level);
    RunCheck(checker, LevelChecker::EditorSliceTicks);
    ASSERT_EQ(checker.Error(), "");

    std::vector<GameResult> fromPack;
    for (uint32_t seed = 1; seed <= 10; ++seed) fromPack.push_back(PlayFromPack(c.Pack, c.Index, seed));
    ExpectSameGames(checker.Games(), fromPack, "played as a side level and from the pack");

    const LevelVerdict v = checker.Verdict();
    EXPECT_EQ(v.Games, 10);
    EXPECT_EQ(v.Limit, level.TimeLimit);
    EXPECT_DOUBLE_EQ(v.Margin, level.TimeLimit / v.MedianSeconds);
    const std::vector<std::string> row = TableRow(c.Pack, c.Index);
    ASSERT_EQ(row.size(), 3u) << "the level's row in docs/levels.md";
    EXPECT_EQ(std::to_string(v.Won) + "/10", row[0]);
    EXPECT_EQ(Formatted("%.0f s", v.MedianSeconds), row[1]);
    EXPECT_EQ(Formatted("%.2f", v.Margin), row[2]);
    EXPECT_TRUE(v.Proven) << "every designed level is";

    // The games play on past the level's own limit: a tighter limit changes
    // the verdict, never the games.
    LevelData tight = level;
    tight.TimeLimit = 20;
    LevelChecker tightChecker(GameDir, tight);
    RunCheck(tightChecker, LevelChecker::EditorSliceTicks);
    ExpectSameGames(tightChecker.Games(), checker.Games(), "with a limit of 20 s");
    const LevelVerdict t = tightChecker.Verdict();
    EXPECT_EQ(t.Won, std::count_if(fromPack.begin(), fromPack.end(),
                                   [](const GameResult& g) { return g.Cleared && g.ClockSeconds < 20; }));
    EXPECT_EQ(t.MedianSeconds, v.MedianSeconds);
    EXPECT_FALSE(t.Proven);
  }
}

TEST(LevelCheck, SlicesOfAnySizePlayTheSameGamesAndProgressOnlyGrows) {
  const LevelData level = DesignedLevel(16, 5);
  constexpr int Games = 3;
  LevelChecker whole(GameDir, level, Games);
  EXPECT_EQ(RunCheck(whole, std::numeric_limits<uint32_t>::max()), 1) << "one big slice does it all";

  for (uint32_t slice : {7u, 333u, LevelChecker::StartCostTicks + 1}) {
    LevelChecker sliced(GameDir, level, Games);
    RunCheck(sliced, slice);
    ExpectSameGames(sliced.Games(), whole.Games(), "slices of " + std::to_string(slice));
  }

  // A tick at a time, the smallest slice there is.
  LevelChecker ticks(GameDir, level, Games);
  double last = ticks.Progress();
  EXPECT_EQ(last, 0);
  std::set<double> inFirstGame;
  while (!ticks.Advance(1)) {
    const double p = ticks.Progress();
    ASSERT_GE(p, last);
    ASSERT_LT(p, 1);
    if (ticks.Games().empty()) inFirstGame.insert(p);
    last = p;
  }
  EXPECT_EQ(ticks.Progress(), 1);
  EXPECT_GT(inFirstGame.size(), 100u) << "the bar moves within a game";
  ExpectSameGames(ticks.Games(), whole.Games(), "a tick at a time");
  EXPECT_EQ(ticks.Verdict().Won, whole.Verdict().Won);
  EXPECT_EQ(ticks.Verdict().MedianSeconds, whole.Verdict().MedianSeconds);
}

// --- levels that fail ------------------------------------------------------------

// A data folder of its own: links to the generated data but `except`, and
// none of the players' files. Removed with the object.
class LinkedDataFolder {
 public:
  explicit LinkedDataFolder(const std::string& except = "") {
    dir_ = fs::temp_directory_path() /
           ("zumbrel-level-check-" + std::to_string(::getpid()) + "-" + std::to_string(serial_++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& e : fs::directory_iterator(ZB_GAME_DIR)) {
      const std::string name = e.path().filename().string();
      if (e.is_regular_file() && !name.ends_with(".dat") && name != except) fs::create_symlink(e.path(), dir_ / name);
    }
  }
  ~LinkedDataFolder() { fs::remove_all(dir_); }
  std::string Dir() const { return dir_.string() + "/"; }
  // The names in it, so a test can see that nothing was written there.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }

 private:
  static inline int serial_ = 0;
  fs::path dir_;
};

TEST(LevelCheck, ALevelThatCannotBeClearedIsUnprovenAndNothingIsWritten) {
  // A data folder of its own, to see that the check keeps its players in
  // memory.
  const LinkedDataFolder data;
  const std::set<std::string> before = data.Names();

  // A dark cell walled in by holes: nothing ever comes down into it.
  const LevelData level = MadeLevel([](int c, int r) -> uint8_t {
    if (c == 7 && r == 5) return 2;
    if (c >= 6 && c <= 8 && r >= 3 && r <= 6) return 0;
    return 1;
  });
  SimOptions quick;
  quick.CapSeconds = 60;
  LevelChecker checker(data.Dir(), level, 10, quick);
  double last = 0;
  while (!checker.Advance(LevelChecker::EditorSliceTicks)) {
    ASSERT_GE(checker.Progress(), last);
    last = checker.Progress();
  }
  EXPECT_EQ(checker.Error(), "");
  const LevelVerdict v = checker.Verdict();
  EXPECT_EQ(v.Games, 10);
  EXPECT_EQ(v.Won, 0);
  EXPECT_EQ(v.Cleared, 0);
  EXPECT_TRUE(std::isinf(v.MedianSeconds));
  EXPECT_EQ(v.Margin, 0);
  EXPECT_FALSE(v.Proven);
  EXPECT_STREQ(v.Difficulty, "Unproven");
  EXPECT_GT(last, 0.9) << "the bar reaches the end of each game at the cap";
  EXPECT_EQ(data.Names(), before);
}

TEST(LevelCheck, WhatCannotBePlayedEndsTheCheckWithAnError) {
  const LevelData good = DesignedLevel(1, 0);
  const LinkedDataFolder withoutBackground("back1.jpg");
  struct Case {
    const char* what;
    std::function<void(LevelData&)> change;
    std::string dir;
    std::string says;
  };
  const Case cases[] = {
      {"no object kinds", [](LevelData& l) { l.ObjectKindCount = 0; }, GameDir, "object kinds"},
      {"six object kinds", [](LevelData& l) { l.ObjectKindCount = 6; }, GameDir, "object kinds"},
      {"no time limit", [](LevelData& l) { l.TimeLimit = 0; }, GameDir, "no time limit"},
      {"no theme", [](LevelData& l) { l.Themes.clear(); }, GameDir, "picture theme"},
      {"a theme the game lacks",
       [](LevelData& l) {
         l.Themes = {1, 9};
       },
       GameDir, "picture theme"},
      {"an unknown cell", [](LevelData& l) { l.Codes[CellIndex(3, 3)] = 200; }, GameDir, "cell"},
      {"a data folder without the data", nullptr, "/nonexistent/zumbrel/", "/nonexistent/zumbrel/"},
      {"a level whose picture is missing", nullptr, withoutBackground.Dir(), "back1.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelData level = good;
    if (c.change) c.change(level);
    LevelChecker checker(c.dir, level);
    EXPECT_TRUE(checker.Advance(LevelChecker::EditorSliceTicks));
    EXPECT_TRUE(checker.Done());
    EXPECT_NE(checker.Error().find(c.says), std::string::npos) << checker.Error();
    EXPECT_FALSE(checker.Verdict().Proven);
    EXPECT_EQ(checker.Progress(), 1);
  }
}

// --- the verdict ---------------------------------------------------------------------

TEST(LevelCheck, TheVerdictProvesAndGradesByWinsAndMargin) {
  auto games = [](std::initializer_list<double> times, int uncleared = 0) {
    std::vector<GameResult> g;
    for (double t : times) g.push_back(GameResult{true, t, 10, 0});
    for (int i = 0; i < uncleared; ++i) g.push_back(GameResult{false, 1800, 400, 0});
    return g;
  };
  struct Case {
    const char* what;
    std::vector<GameResult> games;
    int planned;
    int won;
    bool proven;
    const char* difficulty;
  };
  // The level's limit is 90 s.
  const Case cases[] = {
      {"a third of the limit", games({30, 30, 30, 30, 30, 30, 30, 30, 30, 30}), 10, 10, true, "Easy"},
      {"just under a third", games({31, 31, 31, 31, 31, 31, 31, 31, 31, 31}), 10, 10, true, "Fair"},
      {"half the limit", games({45, 45, 45, 45, 45, 45, 45, 45, 45, 45}), 10, 10, true, "Fair"},
      {"two thirds of it", games({60, 60, 60, 60, 60, 60, 60, 60, 60, 60}), 10, 10, true, "Hard"},
      {"tighter", games({61, 61, 61, 61, 61, 61, 61, 61, 61, 61}), 10, 10, false, "Unproven"},
      {"nine of ten won", games({20, 20, 20, 20, 20, 20, 20, 20, 20, 95}), 10, 9, true, "Easy"},
      {"one never cleared", games({20, 20, 20, 20, 20, 20, 20, 20, 20}, 1), 10, 9, true, "Easy"},
      {"eight of ten won", games({20, 20, 20, 20, 20, 20, 20, 20, 90, 95}), 10, 8, false, "Unproven"},
      {"fewer games than planned", games({20, 20, 20}), 10, 3, false, "Unproven"},
      {"no games", games({}), 10, 0, false, "Unproven"},
  };
  for (const Case& c : cases) {
    const LevelVerdict v = JudgeLevel(c.games, 90, c.planned);
    EXPECT_EQ(v.Won, c.won) << c.what;
    EXPECT_EQ(v.Proven, c.proven) << c.what;
    EXPECT_STREQ(v.Difficulty, c.difficulty) << c.what;
  }
}

}  // namespace

// The level simulator: a game that composes no frames plays exactly like one
// that does; the greedy player's choice; the summary and its verdicts; one
// simulated game; the shape pictures; and the tool itself, end to end.
#include "tools/levelsim/LevelSim.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "board/Rules.h"
#include "tests/LevelFileBuilder.h"
#include "platform/Errors.h"
#include "platform/Text.h"

namespace fs = std::filesystem;
using namespace levelsim;

namespace {

// Three kinds that make no line and no move anywhere: along every line of
// the honeycomb the kind steps by one, modulo 3.
int NoLineKind(int c, int r) { return 1 + (2 * r + c % 2) % 3; }

// A board of plain cells in the pattern above, at rest.
TBoard QuietBoard() {
  TBoard b{};
  InitBoard(b);
  for (TBoardCell& c : b) {
    c.Code = 1;
    c.Kind = static_cast<uint8_t>(NoLineKind(c.Col, c.Row));
  }
  return b;
}

TBoardCell& At(TBoard& b, int c, int r) { return b[CellIndex(c, r)]; }

// Two objects of kind 4 above (col, row) and one at its lower-left
// neighbour: swapping (col, row) with that neighbour completes the column
// (col, row - 2 .. row). col must be even, so the neighbour is (col - 1, row).
void PlantColumnMove(TBoard& b, int col, int row) {
  At(b, col, row - 2).Kind = At(b, col, row - 1).Kind = 4;
  At(b, col - 1, row).Kind = 4;
}

bool SameMove(const Move& m, int a, int b) { return (m.A == a && m.B == b) || (m.A == b && m.B == a); }

// A level file: theme set 1, kinds, time limit, no slides, then codes row by row.
std::string LevelBytes(const std::function<uint8_t(int, int)>& code, uint8_t kinds = 4, uint16_t seconds = 300) {
  return LevelFileBytes(code, LevelSpec{.Kinds = kinds, .Seconds = seconds});
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// --- drawing off --------------------------------------------------------------

// Everything of a game's state that play depends on.
void ExpectSameGame(TZumbrelGameForm& a, TZumbrelGameForm& b, const std::string& when) {
  SCOPED_TRACE(when);
  for (int i = 0; i < BoardCells; ++i)
    ASSERT_EQ(std::memcmp(&a.G.Board[i], &b.G.Board[i], sizeof(TBoardCell)), 0)
        << "cell " << i / BoardRows << "," << i % BoardRows;
  EXPECT_EQ(a.G.TimeLeft, b.G.TimeLeft);
  EXPECT_EQ(a.G.FrameTimeAvg, b.G.FrameTimeAvg);
  EXPECT_EQ(a.G.ShufflePos, b.G.ShufflePos);
  EXPECT_EQ(a.G.TransitionPos, b.G.TransitionPos);
  EXPECT_EQ(a.G.CaptionTime, b.G.CaptionTime);
  EXPECT_EQ(a.G.Score, b.G.Score);
  EXPECT_EQ(a.G.ShownScore, b.G.ShownScore);
  EXPECT_EQ(a.LastFrameMs, b.LastFrameMs);
  for (size_t t = 0; t < a.Loop.Timers().size(); ++t)
    EXPECT_EQ(a.Loop.Timers()[t]->Enabled(), b.Loop.Timers()[t]->Enabled()) << a.Loop.Timers()[t]->Name();
  // The generators are in the same place when they go on to draw the same.
  GameRandom ra = a.G.Rng, rb = b.G.Rng;
  for (int k = 0; k < 4; ++k) ASSERT_EQ(ra.Next(1u << 30), rb.Next(1u << 30));
}

TEST(DrawFramesOff, PlaysExactlyAsTheGameThatDrawsAndShowsNothing) {
  // Two games at once need two players' folders.
  PlayFolder folder(ZB_GAME_DIR), blindFolder(ZB_GAME_DIR);
  // Five kinds settle sooner than four: more moves in less game time.
  for (const PlayFolder* f : {&folder, &blindFolder})
    WriteFile(f->Dir() + "900-0", LevelBytes([](int, int r) { return r >= 8 ? 2 : 1; }, 5));
  platform::HeadlessBackend drawingBackend, blindBackend;
  uint16_t limit = 0;
  auto drawing = OpenLevel(drawingBackend, folder.Dir(), LevelId{900, 0}, 7, true, limit);
  auto blind = OpenLevel(blindBackend, blindFolder.Dir(), LevelId{900, 0}, 7, false, limit);
  TZumbrelGameForm &a = *drawing, &b = *blind;
  ASSERT_EQ(a.Loop.Timers().size(), b.Loop.Timers().size());
  const int blindShows = blindBackend.Shows(), drawingShows = drawingBackend.Shows();

  // The level start, the fill, three moves with their cascades, then a board
  // without moves, which is shuffled.
  GreedyPlayer pa(7), pb(7);
  int moves = 0, lastMove = 0, shuffleEnded = 0;
  bool quietened = false, shuffled = false;
  for (int ms = 10; ms <= 120000 && !(shuffleEnded && ms > shuffleEnded + 2000); ms += 10) {
    // A machine that is slow now and then: late ticks, and now and then a
    // frame so long that the frame clock starts afresh.
    for (platform::HeadlessBackend* be : {&drawingBackend, &blindBackend}) {
      if (ms % 370 == 0) be->Sleep(7);
      if (ms % 2630 == 0) be->Sleep(300);
    }
    a.Loop.RunUntil(drawingBackend.TickCount() + 10);
    b.Loop.RunUntil(blindBackend.TickCount() + 10);
    ASSERT_EQ(drawingBackend.TickCount(), blindBackend.TickCount());
    if (moves < 3 && ms >= lastMove + 2000) {
      const bool movedA = pa.TryMove(a), movedB = pb.TryMove(b);
      ASSERT_EQ(movedA, movedB) << "at " << ms << " ms";
      if (movedA) ++moves, lastMove = ms;
    } else if (moves == 3 && ms >= lastMove + 2000 && !quietened && !BoardBusy(a.G.Board) && a.GameTim.Enabled()) {
      for (TZumbrelGameForm* f : {&a, &b})
        for (TBoardCell& c : f->G.Board)
          if (c.Code != 0) c.Kind = static_cast<uint8_t>(NoLineKind(c.Col, c.Row));
      quietened = true;
    }
    shuffled |= a.ShuffleTim.Enabled();
    if (shuffled && !shuffleEnded && a.GameTim.Enabled()) shuffleEnded = ms;
    if (ms % 50 == 0) ExpectSameGame(a, b, "at " + std::to_string(ms) + " ms");
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(moves, 3) << "the player moved";
  EXPECT_TRUE(shuffled) << "the board without moves was shuffled";
  EXPECT_GT(drawingBackend.Shows(), drawingShows + 1000);
  EXPECT_EQ(blindBackend.Shows(), blindShows) << "a game that draws nothing presents nothing";

  // Drawing again, the next frame is the one the drawing game shows.
  b.DrawFrames = true;
  a.Loop.RunUntil(drawingBackend.TickCount() + 10);
  b.Loop.RunUntil(blindBackend.TickCount() + 10);
  ExpectSameGame(a, b, "after drawing resumed");
  EXPECT_EQ(drawingBackend.TickCount(), blindBackend.TickCount());
  EXPECT_EQ(a.LastFrameSlept, b.LastFrameSlept);
  EXPECT_EQ(b.Form.Image().Width(), platform::Window::ClientWidth);
  EXPECT_TRUE(a.Form.Image().SamePixels(b.Form.Image()));
}

TEST(DrawFramesOff, TextIntoAnEmptyPictureIsNotRendered) {
  // A size no font can have: rendering would refuse it.
  platform::Font broken;
  broken.Size = 0;
  platform::Picture empty, real(20, 20);
  EXPECT_NO_THROW(platform::DrawText(empty, 0, 0, "Good Job!", broken));
  EXPECT_THROW(platform::DrawText(real, 0, 0, "Good Job!", broken), platform::GameError);
}

// --- the greedy player ----------------------------------------------------------

TEST(GreedyPlayer, ValuesOnlySwapsTheGameWouldLetStand) {
  TBoard b = QuietBoard();
  PlantColumnMove(b, 6, 4);
  const int x = CellIndex(6, 4), partner = CellIndex(5, 4);
  struct Case {
    const char* what;
    std::function<void(TBoard&)> change;
    int a, b, value;
  };
  const Case cases[] = {
      {"three plain cells", nullptr, x, partner, 3},
      {"either order", nullptr, partner, x, 3},
      {"a dark layer in the line", [](TBoard& t) { At(t, 6, 2).Code = 2; }, x, partner, 12},
      {"two dark layers count one hit", [](TBoard& t) { At(t, 6, 2).Code = 3; }, x, partner, 12},
      {"a net in the line", [](TBoard& t) { At(t, 6, 3).Code = 5; }, x, partner, 12},
      {"the moving cell under a net", [](TBoard& t) { At(t, 6, 4).Code = 4; }, x, partner, 0},
      {"the partner under a net", [](TBoard& t) { At(t, 5, 4).Code = 6; }, x, partner, 0},
      {"the partner empty", [](TBoard& t) { At(t, 5, 4).Kind = 0; }, x, partner, 0},
      {"the partner still falling", [](TBoard& t) { At(t, 5, 4).FallOffset = 5; }, x, partner, 0},
      {"no line", nullptr, CellIndex(2, 2), CellIndex(2, 3), 0},
      {"the same kind", [](TBoard& t) { At(t, 2, 3).Kind = At(t, 2, 2).Kind; }, CellIndex(2, 2), CellIndex(2, 3), 0},
      {"not neighbours", nullptr, x, CellIndex(4, 4), 0},
      {"a cell with itself", nullptr, x, x, 0},
      {"off the board", nullptr, x, BoardCells, 0},
  };
  for (const Case& c : cases) {
    TBoard t = b;
    if (c.change) c.change(t);
    EXPECT_EQ(MoveValue(t, c.a, c.b), c.value) << c.what;
  }
}

TEST(GreedyPlayer, PrefersLayersThenLowLinesThenDraws) {
  std::mt19937 rng(1);
  EXPECT_FALSE(ChooseMove(QuietBoard(), rng)) << "a board without a move";

  TBoard b = QuietBoard();
  PlantColumnMove(b, 6, 4);
  PlantColumnMove(b, 2, 8);
  auto m = ChooseMove(b, rng);
  ASSERT_TRUE(m);
  EXPECT_TRUE(SameMove(*m, CellIndex(2, 8), CellIndex(1, 8))) << "the lower of two equal moves";
  EXPECT_EQ(m->Score, 3);

  At(b, 6, 2).Code = 2;
  m = ChooseMove(b, rng);
  ASSERT_TRUE(m);
  EXPECT_TRUE(SameMove(*m, CellIndex(6, 4), CellIndex(5, 4))) << "a dark layer outweighs the height";
  EXPECT_EQ(m->Score, 12);

  // Two equal moves at the same height: the player's own generator picks,
  // and each gets its turn.
  TBoard twins = QuietBoard();
  PlantColumnMove(twins, 6, 4);
  PlantColumnMove(twins, 10, 4);
  int left = 0, right = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    std::mt19937 r(seed);
    const auto t = ChooseMove(twins, r);
    ASSERT_TRUE(t);
    left += SameMove(*t, CellIndex(6, 4), CellIndex(5, 4));
    right += SameMove(*t, CellIndex(10, 4), CellIndex(9, 4));
  }
  EXPECT_EQ(left + right, 40);
  EXPECT_GT(left, 5);
  EXPECT_GT(right, 5);
}

// --- one game ------------------------------------------------------------------------

class SimulatedGame : public ::testing::Test {
 protected:
  PlayFolder folder_{ZB_GAME_DIR};
  void PutLevel(const std::string& bytes) { WriteFile(folder_.Dir() + "900-0", bytes); }
};

TEST_F(SimulatedGame, ClearsALevelWithTheLevelClock) {
  // One dark row at the bottom of an open board.
  PutLevel(LevelBytes([](int, int r) { return r == BoardRows - 1 ? 2 : 1; }));
  const GameResult r = PlayLevel(folder_.Dir(), LevelId{900, 0}, 3);
  EXPECT_TRUE(r.Cleared);
  EXPECT_GT(r.Moves, 0);
  // The board first fills (a column takes more than three seconds).
  EXPECT_GT(r.ClockSeconds, 3.5);
  EXPECT_LT(r.ClockSeconds, 30 * 60);
  EXPECT_EQ(r.Shuffles, 0);
  // The same seed plays the same game.
  const GameResult again = PlayLevel(folder_.Dir(), LevelId{900, 0}, 3);
  EXPECT_EQ(again.ClockSeconds, r.ClockSeconds);
  EXPECT_EQ(again.Moves, r.Moves);
}

TEST_F(SimulatedGame, ALevelThatCannotBeClearedRunsToTheCap) {
  // A dark cell walled in by holes: nothing ever comes down into it.
  PutLevel(LevelBytes([](int c, int r) -> uint8_t {
    if (c == 7 && r == 5) return 2;
    if (c >= 6 && c <= 8 && r >= 3 && r <= 6) return 0;
    return 1;
  }));
  SimOptions quick;
  quick.CapSeconds = 60;
  const GameResult r = PlayLevel(folder_.Dir(), LevelId{900, 0}, 1, quick);
  EXPECT_FALSE(r.Cleared);
  EXPECT_GT(r.ClockSeconds, 50);
  EXPECT_LE(r.ClockSeconds, 60.5);
}

TEST_F(SimulatedGame, AMissingLevelIsReportedWithTheGamesMessage) {
  try {
    PlayLevel(folder_.Dir(), LevelId{901, 3}, 1);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("901-3"), std::string::npos) << e.what();
  }
}

// --- summing up --------------------------------------------------------------------------

GameResult Cleared(double s) { return GameResult{true, s, 10, 0}; }
GameResult NotCleared() { return GameResult{false, 1800, 400, 0}; }

TEST(LevelSummary, CountsWinsAndGivesTheVerdict) {
  LevelData data;
  data.ObjectKindCount = 4;
  data.TimeLimit = 300;
  data.Themes = {1};
  auto times = [](std::initializer_list<double> t, int uncleared = 0) {
    std::vector<GameResult> g;
    for (double s : t) g.push_back(Cleared(s));
    for (int i = 0; i < uncleared; ++i) g.push_back(NotCleared());
    return g;
  };
  struct Case {
    const char* what;
    std::vector<GameResult> games;
    double factor;
    int won;
    double median;
    std::string verdict;
    int okLimit;  // the limit these games would call OK
  };
  const Case cases[] = {
      {"easy", times({100, 100, 100, 100, 100, 100, 100, 100, 100, 100}), 1, 10, 100, "OK", 150},
      {"nine of ten", times({50, 60, 70, 80, 90, 100, 110, 120, 130, 350}), 1, 9, 95, "OK", 150},
      {"eight of ten", times({50, 60, 70, 80, 90, 100, 110, 120, 350, 350}), 1, 8, 95, "TOO HARD", 360},
      {"exactly at the limit is lost", times({100, 100, 100, 100, 100, 100, 100, 100, 300, 300}), 1, 8, 100, "TOO HARD",
       310},
      {"won but close to the limit", times({250, 250, 250, 250, 250, 250, 250, 250, 250, 250}), 1, 10, 250, "TIGHT",
       380},
      {"a longer limit", times({250, 250, 250, 250, 250, 250, 250, 250, 250, 250}), 2, 10, 250, "OK", 190},
      {"one never cleared", times({100, 100, 100, 100, 100, 100, 100, 100, 100}, 1), 1, 9, 100,
       "OK (1 not cleared in 30 min)", 150},
      {"mostly never cleared", times({100, 100}, 3), 1, 2, std::numeric_limits<double>::infinity(),
       "TOO HARD (3 not cleared in 30 min)", 0},
  };
  for (const Case& c : cases) {
    const LevelSummary s = Summarize(LevelId{1, 0}, data, c.games, c.factor);
    EXPECT_EQ(s.Won, c.won) << c.what;
    EXPECT_EQ(s.Median, c.median) << c.what;
    EXPECT_EQ(s.Verdict, c.verdict) << c.what;
    EXPECT_EQ(s.OkLimit, c.okLimit) << c.what;
    if (std::isfinite(c.median)) {
      EXPECT_DOUBLE_EQ(s.Margin, 300 * c.factor / c.median) << c.what;
    }
  }
}

TEST(LevelSummary, TableAndReportRows) {
  LevelData data;
  data.ObjectKindCount = 5;
  data.TimeLimit = 240;
  data.SlideFromRight = 1;
  data.Themes = {2, 4};
  const LevelSummary s = Summarize(LevelId{16, 3}, data, {Cleared(100), Cleared(140), NotCleared()}, 1);
  EXPECT_EQ(s.Median, 140);
  const std::string row = TableRow(s);
  for (const char* part : {"016-3", "right", "24", "240", "2/3", "140.0", "100.0", "1.71", "TOO HARD"})
    EXPECT_NE(row.find(part), std::string::npos) << part << " in " << row;

  const std::string md = MarkdownReport({s}, true);
  EXPECT_NE(md.find("| 016 | 3 | ![016-3](levels/016-3.png) | 5 | right | 24 | 240 s | 2/3 | 140 s | 1.71 | TOO HARD"),
            std::string::npos)
      << md;
  EXPECT_EQ(MarkdownReport({s}, false).find("levels/"), std::string::npos);
}

// --- shape pictures --------------------------------------------------------------------

TEST(ShapePicture, ShowsTheCellsWhereTheyAre) {
  const CellTiles tiles = LoadCellTiles(ZB_GAME_DIR);
  LevelData none;
  const platform::Picture blank = ShapePicture(none, tiles);
  ASSERT_EQ(blank.Width(), 160);
  ASSERT_EQ(blank.Height(), 130);
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 160; ++x) ASSERT_EQ(blank.Pixel(x, y), blank.Pixel(0, 0)) << "holes only: all dark";

  auto changedIn = [&](const platform::Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += p.Pixel(x, y) != blank.Pixel(x, y);
    return n;
  };
  // The top-left cell (42 x 36 on the screen) lands in the top-left 15 x 13.
  LevelData one;
  one.Codes[CellIndex(0, 0)] = 1;
  const platform::Picture plain = ShapePicture(one, tiles);
  EXPECT_GT(changedIn(plain, 0, 0, 15, 14), 100);
  EXPECT_EQ(changedIn(plain, 16, 0, 160, 130) + changedIn(plain, 0, 15, 16, 130), 0);

  // Darker floors and nets look different from a plain cell.
  for (uint8_t code : {2, 3, 4, 5, 9}) {
    one.Codes[CellIndex(0, 0)] = code;
    EXPECT_FALSE(ShapePicture(one, tiles).SamePixels(plain)) << "code " << int(code);
  }
}

// --- the tool -------------------------------------------------------------------------------

struct ToolRun {
  int Code = -1;
  std::string Out;
};

ToolRun RunTool(const std::string& args) {
  ToolRun r;
  FILE* p = ::popen((std::string(ZB_LEVELSIM) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;) r.Out.append(buf.data(), n);
  const int status = ::pclose(p);
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The table's rows without the speed line, which differs from run to run.
std::string Rows(const std::string& out) {
  std::istringstream in(out);
  std::string rows;
  for (std::string line; std::getline(in, line);)
    if (line.find("games/s") == std::string::npos) rows += line + "\n";
  return rows;
}

class LevelSimTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zumbrel-levelsim-tool-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(LevelSimTool, PlaysTheLevelsAndWritesTheReportAndPictures) {
  const std::string report = (dir_ / "levels.md").string(), pictures = (dir_ / "levels").string();
  const ToolRun r = RunTool(std::string("--data ") + ZB_GAME_DIR + " --seeds 3 --report " + report + " --pictures " +
                            pictures + " 001-1 004-2 001-1");
  ASSERT_EQ(r.Code, 0) << r.Out;
  const std::string rows = Rows(r.Out);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 3) << "the header and one row per level:\n" << r.Out;
  EXPECT_LT(rows.find("001-1"), rows.find("004-2"));
  EXPECT_NE(rows.find("/3 "), std::string::npos) << rows;
  EXPECT_NE(r.Out.find("6 games in"), std::string::npos) << r.Out;

  std::ifstream in(report);
  const std::string md((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(md.find("| 001 | 1 | ![001-1](levels/001-1.png) |"), std::string::npos) << md;
  EXPECT_NE(md.find("| 004 | 2 | ![004-2](levels/004-2.png) |"), std::string::npos) << md;
  for (const char* name : {"001-1.png", "004-2.png"}) {
    std::ifstream png(fs::path(pictures) / name, std::ios::binary);
    std::string head(24, '\0');
    png.read(head.data(), 24);
    ASSERT_TRUE(png) << name;
    EXPECT_EQ(head.substr(1, 3), "PNG");
    // IHDR: width and height, big-endian.
    EXPECT_EQ(uint8_t(head[18]) << 8 | uint8_t(head[19]), 160) << name;
    EXPECT_EQ(uint8_t(head[22]) << 8 | uint8_t(head[23]), 130) << name;
  }
}

TEST_F(LevelSimTool, ResultsDoNotDependOnTheThreads) {
  const std::string args = std::string("--data ") + ZB_GAME_DIR + " --seeds 4 001-4 002-4";
  const ToolRun one = RunTool(args + " --jobs 1"), two = RunTool(args + " --jobs 2");
  ASSERT_EQ(one.Code, 0) << one.Out;
  ASSERT_EQ(two.Code, 0) << two.Out;
  EXPECT_EQ(Rows(one.Out), Rows(two.Out));
}

TEST_F(LevelSimTool, RefusesWhatItCannotPlay) {
  struct Case {
    std::string args;
    int code;
    std::string message;
  };
  const std::string data = std::string("--data ") + ZB_GAME_DIR + " ";
  const Case cases[] = {
      {data + "999-9", 1, "no level file 999-9"},
      {data + "777", 1, "\"777\" names no level or pack"},
      {data + "1-0", 1, "\"1-0\" names no level"},
      {data + "--seeds 0 001-0", 2, "--seeds needs a whole number"},
      {data + "--limit-factor -1 001-0", 2, "--limit-factor needs a number above 0"},
      {data + "--frobnicate 001-0", 2, "unknown option --frobnicate"},
      {data, 2, "no LEVEL given"},
      {"001-0", 2, "--data GAMEDIR is missing"},
      {"--data " + dir_.string() + "/nothing 001-0", 1, "no game folder"},
  };
  for (const Case& c : cases) {
    const ToolRun r = RunTool(c.args);
    EXPECT_EQ(r.Code, c.code) << c.args << "\n" << r.Out;
    EXPECT_NE(r.Out.find(c.message), std::string::npos) << c.args << "\n" << r.Out;
  }
}

}  // namespace

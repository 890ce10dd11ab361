// The pack screen and the end of a level on the headless backend: the icons
// in colour or grey, the pointer over an icon, choosing a pack (with and
// without a saved game, and with a broken first level), the pyramid of
// unlocking, and the level end transition with its outcomes.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "gfx/Compositing.h"

namespace {

using platform::MouseButton;
using platform::Picture;

struct Icon {
  uint16_t pack;
  int x, y;
  std::vector<int> pieces;  // drawn over the base piece 5, in this order
};
const Icon Icons[] = {
    {1, 80, 80, {3}},           {2, 80, 150, {2}},
    {4, 80, 220, {4}},          {8, 80, 290, {1}},
    {16, 150, 115, {3, 2}},     {32, 150, 185, {2, 4}},
    {64, 150, 255, {4, 1}},     {128, 220, 150, {3, 2, 4}},
    {256, 220, 220, {2, 4, 1}}, {512, 290, 185, {3, 2, 4, 1}},
};
const int PieceX[] = {0, 25, 0, 25, 0, 0}, PieceY[] = {0, 0, 0, 25, 25, 0};

// The bytes of a w x h region of a picture.
std::string Region(const Picture& p, int x, int y, int w, int h) {
  std::string bytes;
  for (int row = y; row < y + h; ++row)
    bytes.append(reinterpret_cast<const char*>(p.Row(row) + 3 * x), static_cast<size_t>(3 * w));
  return bytes;
}

class Packs : public GameFixture {
 protected:
  // ANN, with these pack sets (and this settings file), on the pack screen.
  TZumbrelGameForm& OnPackScreen(uint16_t unlocked = 15, uint16_t completed = 0, const std::string& settings = "") {
    form_.reset();  // a game before writes its profile when it ends
    std::string profile(19, '\0');
    profile[12] = 3;  // lives
    profile[13] = static_cast<char>(unlocked & 0xFF);
    profile[14] = static_cast<char>(unlocked >> 8);
    profile[15] = static_cast<char>(completed & 0xFF);
    profile[16] = static_cast<char>(completed >> 8);
    profile[18] = 75;
    Put("Players.dat", "ANN\r\n");
    Put("ANNProfile.dat", profile);
    if (!settings.empty()) Put("ANNSettings.dat", settings);
    TZumbrelGameForm& f = Start();
    Run(50);
    f.SGBtnClick();
    Run(30);
    log_.clear();
    return f;
  }

  // The icon as the screen should show it, in colour or grey.
  std::string ExpectedIcon(TZumbrelGameForm& f, const Icon& icon, bool colour) {
    Picture p = f.Pics.MenuBackground;
    const Picture* pieces = colour ? f.Pics.PackPictures : f.Pics.PackGreyPictures;
    DrawMasked(pieces[5], f.Pics.PackMasks[5], icon.x, icon.y, 0, p);
    for (int n : icon.pieces) DrawMasked(pieces[n], f.Pics.PackMasks[n], icon.x + PieceX[n], icon.y + PieceY[n], 0, p);
    return Region(p, icon.x, icon.y, 50, 50);
  }

  // Pack 1 chosen and its first level playing.
  TZumbrelGameForm& Playing() {
    TZumbrelGameForm& f = OnPackScreen();
    Click(100, 100);
    for (int ms = 0; ms < 3000 && !f.GameTim.Enabled(); ms += 10) Run(10);
    EXPECT_TRUE(f.GameTim.Enabled());
    Run(500);  // the objects have dropped in
    log_.clear();
    return f;
  }

  // What the click after "Good Job!" or "Time out!" (or the in-game menu)
  // hands to the level end.
  void EndLevel(LevelOutcome outcome) {
    form_->GameTim.SetEnabled(false);
    form_->G.Outcome = outcome;
    form_->HideTim.SetEnabled(true);
  }
  int RunUntilEnded() {
    int ms = 0;
    for (; ms < 3000 && form_->HideTim.Enabled(); ms += 10) Run(10);
    return ms;
  }
};

// --- the screen and the pointer ---------------------------------------------------

TEST_F(Packs, IconsAreInColourExactlyWhenThePackCanBeChosen) {
  struct Case {
    uint16_t unlocked;
    const char* what;
  };
  for (const Case& c : {Case{15, "a new player"}, Case{0, "the first column needs no bits"},
                        Case{1023, "every pack open"}, Case{15 | 64 | 512, "only a pack's own bit counts"}}) {
    SCOPED_TRACE(c.what);
    TZumbrelGameForm& f = OnPackScreen(c.unlocked);
    EXPECT_EQ(f.G.CaptionLine1, "Select a");
    EXPECT_EQ(f.G.CaptionLine2, "level pack");
    EXPECT_DOUBLE_EQ(f.G.CaptionTime, 1000 - f.G.FrameTimeAvg) << "the bee keeps asking";
    const Picture& screen = f.Form.Image();
    for (const Icon& icon : Icons) {
      SCOPED_TRACE(icon.pack);
      const bool open = icon.pack <= 8 || (c.unlocked & icon.pack) != 0;
      const std::string colour = ExpectedIcon(f, icon, true), grey = ExpectedIcon(f, icon, false);
      ASSERT_NE(colour, grey);
      EXPECT_TRUE(Region(screen, icon.x, icon.y, 50, 50) == (open ? colour : grey)) << (open ? "colour" : "grey");
    }
  }
}

TEST_F(Packs, PointerOverAnIconByItsOpenRectangle) {
  TZumbrelGameForm& f = OnPackScreen();
  struct Case {
    int x, y;
    uint16_t pack;
  };
  for (const Case& c :
       {Case{80, 100, 0}, Case{130, 100, 0}, Case{100, 80, 0}, Case{100, 130, 0}, Case{81, 81, 1}, Case{129, 129, 1},
        Case{105, 175, 2}, Case{105, 315, 8}, Case{151, 116, 16}, Case{199, 164, 16}, Case{175, 280, 64},
        Case{245, 245, 256}, Case{339, 234, 512}, Case{340, 210, 0}, Case{140, 140, 0}, Case{500, 400, 0}}) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    f.Form.MouseMove(c.x, c.y);
    EXPECT_EQ(f.G.HoverPack, c.pack);
    EXPECT_EQ(f.Form.CursorSlot(), c.pack != 0 ? 11 : 10) << "the hand also over a grey icon";
  }
  f.Form.MouseMove(300, 200);
  f.BckBtnClick();
  f.Form.MouseMove(301, 201);  // pack 512's place, clear of the menu's buttons
  EXPECT_EQ(f.G.HoverPack, 0) << "no packs on the main menu";
  EXPECT_EQ(f.Form.CursorSlot(), 10);
}

// --- the progress under the icons -------------------------------------------------

// The plate under an icon: its place, a spot of bare plate at its left end,
// the middle of the bar's segment of a level, and the box of the moon.
constexpr int PlateTop = 51, PlateHeight = 14;
platform::Color Bare(const Picture& p, const Icon& icon) { return p.Pixel(icon.x + 3, icon.y + PlateTop + 7); }
platform::Color Segment(const Picture& p, const Icon& icon, int level, int dy = 0) {
  return p.Pixel(icon.x + 6 + 4 * level, icon.y + PlateTop + 11 + dy);
}
// On a plate of one colour (a finished pack's): the pixels of the moon's
// place, clear of the count and the rim, that are not the plate's.
int MoonPixels(const Picture& p, const Icon& icon) {
  int n = 0;
  for (int y = icon.y + PlateTop + 2; y < icon.y + PlateTop + 8; ++y)
    for (int x = icon.x + 42; x < icon.x + 46; ++x) n += !(p.Pixel(x, y) == Bare(p, icon));
  return n;
}
std::string CountText(const Picture& p, const Icon& icon) { return Region(p, icon.x + 8, icon.y + PlateTop, 30, 9); }

TEST_F(Packs, PlatesShowTheLevelsWonInEachModeAndTheNextOne) {
  // Pack 1: levels 1-3 and 6 won timed, 4 and 5 only relaxed (6 both ways);
  // pack 2 finished only relaxed, pack 4 finished timed, pack 8 and pack 16
  // (open) not begun, pack 32 grey.
  TZumbrelGameForm& f = OnPackScreen(15 | 16, 4 | 2,
                                     "won-timed.1=39\nwon-relaxed.1=56\nwon-relaxed.2=1023\ndone-relaxed=2\n"
                                     "won-timed.4=1023\ndone-timed=4\n");
  const Picture& screen = f.Form.Image();
  const Icon &one = Icons[0], &two = Icons[1], &four = Icons[2], &eight = Icons[3], &grey = Icons[5];

  const platform::Color timed = Segment(screen, one, 0), relaxed = Segment(screen, one, 3),
                        next = Segment(screen, one, 6), notWon = Segment(screen, one, 7);
  for (int level : {1, 2, 5}) EXPECT_EQ(Segment(screen, one, level), timed) << level;
  EXPECT_EQ(Segment(screen, one, 4), relaxed);
  for (int level : {8, 9}) EXPECT_EQ(Segment(screen, one, level), notWon) << level;
  EXPECT_FALSE(timed == relaxed || timed == notWon || relaxed == notWon) << "three kinds of level told apart";
  EXPECT_TRUE(next.R > 230 && next.G > 230 && next.B > 230) << "the next level stands out in white";
  EXPECT_EQ(Segment(screen, one, 6, -2), next) << "and taller";
  EXPECT_NE(Segment(screen, one, 7, -2), next);
  EXPECT_EQ(Segment(screen, eight, 0), next) << "a pack not begun starts at its first level";
  EXPECT_EQ(Segment(screen, eight, 1), notWon);

  // A finished pack reads so at a glance; one finished only relaxed has
  // another plate and the moon.
  EXPECT_NE(Bare(screen, four), Bare(screen, eight));
  EXPECT_NE(Bare(screen, two), Bare(screen, four));
  EXPECT_NE(Bare(screen, two), Bare(screen, eight));
  EXPECT_GT(MoonPixels(screen, two), 5);
  EXPECT_EQ(MoonPixels(screen, four), 0);

  // Grey packs show nothing; no plate covers an icon.
  EXPECT_EQ(Region(screen, grey.x, grey.y + 50, 50, 20), Region(f.Pics.MenuBackground, grey.x, grey.y + 50, 50, 20));
  EXPECT_NE(Region(screen, Icons[4].x, Icons[4].y + 50, 50, 20),
            Region(f.Pics.MenuBackground, Icons[4].x, Icons[4].y + 50, 50, 20))
      << "an open pack not begun has its plate";
  for (const Icon& icon : Icons) {
    SCOPED_TRACE(icon.pack);
    EXPECT_TRUE(Region(screen, icon.x, icon.y, 50, 50) == ExpectedIcon(f, icon, icon.pack <= 16));
  }

  // The progress is read when the screen starts, not while it stands.
  const std::string zero = CountText(screen, eight);
  f.G.Settings.Levels[8].WonTimed = 1;
  Run(100);
  EXPECT_EQ(CountText(f.Form.Image(), eight), zero);
  EXPECT_EQ(Segment(f.Form.Image(), eight, 0), next);
  f.ShowPackScreen();
  Run(20);
  EXPECT_NE(CountText(f.Form.Image(), eight), zero) << "1/10";
  EXPECT_EQ(Segment(f.Form.Image(), eight, 0), timed);
  EXPECT_EQ(Segment(f.Form.Image(), eight, 1), next);
}

TEST_F(Packs, TheNextLevelIsTheSavedGamesWhenThePackHasOne) {
  // A saved game of a real level, at the level the case gives.
  TZumbrelGameForm& f = Playing();
  auto saved = [&f](uint8_t index) {
    f.G.LevelIndex = index;
    return EncodeSavedGame(f.G);
  };
  std::string outOfRange = saved(0);
  outOfRange[0] = 12;
  struct Case {
    const char* what;
    uint16_t wonTimed;
    std::string file;  // ANN002.dat; empty: none
    int next;
  };
  const Case cases[] = {
      {"no saved game: the first level not won", 1 | 2 | 8, "", 2},
      {"a saved game: its level", 1 | 2 | 8, saved(6), 6},
      {"a saved game of a level won before", 1 | 2 | 8, saved(1), 1},
      {"a saved game of a finished pack", 1023, saved(4), 4},
      {"every level won and no saved game: none", 1023, "", -1},
      {"a short saved game counts for nothing", 1 | 2 | 8, "short", 2},
      {"so does one with a level out of range", 1 | 2 | 8, outOfRange, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.G.Settings.Levels[2] = PackLevels{c.wonTimed, 0};
    if (c.file.empty())
      fs::remove(dir_ / "ANN002.dat");
    else
      Put("ANN002.dat", c.file);
    f.ShowPackScreen();
    EXPECT_EQ(f.PackProgressOf[1].Next, c.next);
    EXPECT_EQ(backend_.Errors(), std::vector<std::string>{}) << "a damaged saved game is said when it is chosen";
  }
}

// --- choosing a pack ---------------------------------------------------------------

TEST_F(Packs, AReleaseThatCannotChooseDoesNothingAtAll) {
  TZumbrelGameForm& f = OnPackScreen();
  f.Form.MouseMove(175, 140);
  Click(175, 140);  // pack 16, grey
  f.Form.MouseMove(100, 100);
  f.Form.MouseDown(MouseButton::Right, 100, 100);
  f.Form.MouseUp(MouseButton::Right, 100, 100);  // pack 1, open, but the right button
  Click(140, 140);                               // between the icons
  EXPECT_EQ(log_, std::vector<std::string>{}) << "not even a sound";
  EXPECT_TRUE(f.PacksTim.Enabled());
  EXPECT_TRUE(f.BckBtn.Visible);
  EXPECT_EQ(f.G.CurrentPack, 0);
  EXPECT_FALSE(f.StartGameTim.Enabled() || f.ContinueTim.Enabled());
}

TEST_F(Packs, ChoosingAnOpenPackStartsItsFirstLevel) {
  TZumbrelGameForm& f = OnPackScreen(15 | 16);
  f.G.ToolMode = 2;
  f.HintTim.SetEnabled(true);  // left over from a game before
  f.Form.MouseMove(175, 140);
  Click(175, 140);

  EXPECT_EQ(f.G.CurrentPack, 16);
  EXPECT_EQ(f.G.LevelIndex, 0);
  EXPECT_FALSE(f.PacksTim.Enabled());
  EXPECT_TRUE(f.StartGameTim.Enabled());
  EXPECT_FALSE(f.BckBtn.Visible);
  EXPECT_TRUE(f.MenuBtn.Visible && f.HintBtn.Visible);
  EXPECT_EQ(f.G.HoverPack, 0);
  EXPECT_EQ(f.Form.CursorSlot(), 1) << "the system arrow until the next move";
  EXPECT_EQ(f.G.ToolMode, 0);
  EXPECT_FALSE(f.HintTim.Enabled()) << "no hint of another level";
  const std::vector<std::string> want = {"sound ClickSound", "pause MainMenuMusic", "resume InGameMusic"};
  EXPECT_EQ(log_, want);
  Run(1200);
  EXPECT_TRUE(f.GameTim.Enabled());
}

TEST_F(Packs, ASavedGameOpensTheContinueDialogInstead) {
  TZumbrelGameForm& f = OnPackScreen();
  f.G.CurrentPack = 2;
  const std::string saved = f.SavedGameFileName();
  ASSERT_EQ(saved.rfind(Dir(), 0), 0u);
  Put(saved.substr(Dir().size()), std::string(14415, '\0'));
  f.G.CurrentPack = 0;

  Click(105, 175);
  EXPECT_EQ(f.G.CurrentPack, 2);
  EXPECT_TRUE(f.ContinueTim.Enabled());
  EXPECT_EQ(f.G.DialogMove, 1);
  EXPECT_FALSE(f.PacksTim.Enabled() || f.StartGameTim.Enabled());
  EXPECT_FALSE(f.BckBtn.Visible);
  const std::vector<std::string> want = {"sound ClickSound"};
  EXPECT_EQ(log_, want) << "the music changes only when a level starts";
}

TEST_F(Packs, ABrokenFirstLevelLeavesThePlayerOnThePackScreen) {
  TZumbrelGameForm& f = OnPackScreen();
  Put("004-0", "short");
  Click(105, 245);

  ASSERT_EQ(backend_.Errors().size(), 1u);
  EXPECT_NE(backend_.Errors()[0].find("004-0"), std::string::npos) << backend_.Errors()[0];
  EXPECT_TRUE(f.PacksTim.Enabled());
  EXPECT_FALSE(f.StartGameTim.Enabled() || f.MainMenuTim.Enabled());
  EXPECT_TRUE(f.BckBtn.Visible);
  EXPECT_FALSE(f.MenuBtn.Visible || f.HintBtn.Visible || f.SGBtn.Visible);
  EXPECT_EQ(f.G.CaptionLine1, "Select a");
  EXPECT_FALSE(Logged("pause MainMenuMusic") || Logged("resume InGameMusic")) << "the menu music plays on";

  // Another pack still works.
  log_.clear();
  Click(105, 175);
  EXPECT_TRUE(f.StartGameTim.Enabled());
  EXPECT_TRUE(Logged("resume InGameMusic"));
}

// --- unlocking ---------------------------------------------------------------------

TEST_F(Packs, FinishedPacksOpenThePackAboveBothOfThem) {
  TZumbrelGameForm& f = OnPackScreen();
  struct Case {
    uint16_t completed, unlockedBefore, unlockedAfter;
  };
  for (const Case& c : {
           Case{1, 15, 15}, Case{1 | 2, 15, 15 | 16}, Case{1 | 4, 15, 15},
           Case{1 | 2 | 4, 15 | 16, 15 | 16 | 32},  // one step opens 32 beside 16
           Case{1 | 2 | 4 | 8, 15, 15 | 16 | 32 | 64},
           Case{16 | 32, 15, 15 | 128},  // the rules do not ask how 16 and 32 were opened
           Case{16 | 32 | 64 | 128 | 256, 0, 128 | 256 | 512}, Case{1023, 15, 1023},
           Case{0, 15 | 512, 15 | 512},  // nothing is ever locked again
       }) {
    SCOPED_TRACE(testing::Message() << "completed " << c.completed);
    f.G.CompletedPacks = c.completed;
    f.G.UnlockedPacks = c.unlockedBefore;
    f.UnlockPacks();
    EXPECT_EQ(f.G.UnlockedPacks, c.unlockedAfter);
    EXPECT_EQ(f.G.CompletedPacks, c.completed);
  }
}

// --- the end of a level ------------------------------------------------------------

TEST_F(Packs, TheEndTransitionShowsTheCellsWithoutTheirObjects) {
  TZumbrelGameForm& f = Playing();
  // A cell with an object at rest and no net, clear of the bee and the bars.
  auto resting = [](const TBoardCell& c) {
    return c.Code >= 1 && c.Code <= 3 && c.Kind != 0 && c.FallOffset == 0 && c.SwapProgress == 0 && c.FadeLevel == 0 &&
           c.PosX < 350 && c.PosY > 60 && c.PosY < 360;
  };
  auto it = f.G.Board.end();
  for (int ms = 0; ms < 5000 && it == f.G.Board.end(); ms += 10) {
    Run(10);
    it = std::find_if(f.G.Board.begin(), f.G.Board.end(), resting);
  }
  ASSERT_NE(it, f.G.Board.end());
  const TBoardCell& cell = *it;
  Picture bare = f.Pics.LevelBackgroundClean;
  DrawMasked(cell.Code == 1   ? f.Pics.CellD
             : cell.Code == 2 ? f.Pics.Cell1
                              : f.Pics.Cell2,
             f.Pics.CellM, cell.PosX, cell.PosY, 0, bare);
  const std::string expected = Region(bare, cell.PosX + 14, cell.PosY + 12, 14, 12);
  ASSERT_NE(Region(f.Form.Image(), cell.PosX + 14, cell.PosY + 12, 14, 12), expected) << "the object shows in play";

  EndLevel(LevelOutcome::Won);
  Run(10);  // the first frame of the transition
  EXPECT_EQ(Region(f.Form.Image(), cell.PosX + 14, cell.PosY + 12, 14, 12), expected);
  EXPECT_GT(f.G.TransitionPos, 0);
  EXPECT_FALSE(f.Idle()) << "no menu, hint or board input while the cells fade";
}

TEST_F(Packs, TheOutcomeOfALevel) {
  struct Case {
    LevelOutcome outcome;
    uint8_t index;
    const char* what;
  };
  for (const Case& c : {Case{LevelOutcome::Won, 8, "won: the next level"},
                        Case{LevelOutcome::Won, 9, "won the last level: the pack is done"},
                        Case{LevelOutcome::Lost, 4, "lost with lives left: the same level"},
                        Case{LevelOutcome::GameOver, 4, "game over"},
                        Case{LevelOutcome::LeftThroughMenu, 4, "left through the in-game menu"}}) {
    SCOPED_TRACE(c.what);
    TZumbrelGameForm& f = Playing();
    f.G.LevelIndex = c.index;
    f.G.TimeLeft = 3;
    f.G.CompletedPacks = 2;
    f.G.ToolMode = 1;
    f.G.ShownScore = 100;
    f.G.Score = 600;
    f.HintTim.SetEnabled(true);
    f.G.TimeOutWaiting = true;  // "Time out!" waited when the player left through the menu
    f.G.TimeBonusClock = 1500;
    EndLevel(c.outcome);

    Run(500);
    EXPECT_TRUE(f.HideTim.Enabled());
    EXPECT_GT(f.G.ShownScore, 100) << "the score counts on during the transition";
    EXPECT_LT(f.G.ShownScore, 600);
    EXPECT_NEAR(RunUntilEnded(), 500, 60) << "about a second in all";

    EXPECT_FALSE(f.HideTim.Enabled() || f.ScoreTim.Enabled() || f.HintTim.Enabled());
    EXPECT_EQ(f.G.ShownScore, 600) << "jumps to the true score";
    EXPECT_DOUBLE_EQ(f.G.TransitionPos, 0);
    EXPECT_EQ(f.G.ToolMode, 0);
    EXPECT_FALSE(f.G.TimeOutWaiting) << "no click is awaited any more";
    EXPECT_DOUBLE_EQ(f.G.TimeBonusClock, 0);

    const bool nextLevel = c.outcome == LevelOutcome::Won && c.index < 9, sameLevel = c.outcome == LevelOutcome::Lost;
    const bool packScreen = (c.outcome == LevelOutcome::Won && c.index == 9) || c.outcome == LevelOutcome::GameOver,
               mainMenu = c.outcome == LevelOutcome::LeftThroughMenu;
    EXPECT_EQ(f.StartGameTim.Enabled(), nextLevel || sameLevel);
    EXPECT_EQ(f.PacksTim.Enabled(), packScreen);
    EXPECT_EQ(f.MainMenuTim.Enabled(), mainMenu);
    EXPECT_EQ(f.MenuBtn.Visible, nextLevel || sameLevel);
    EXPECT_EQ(f.HintBtn.Visible, nextLevel || sameLevel);
    EXPECT_EQ(f.BckBtn.Visible, packScreen);
    EXPECT_EQ(f.SGBtn.Visible && f.OpsBtn.Visible && f.HlpBtn.Visible && f.ExtBtn.Visible, mainMenu);
    EXPECT_EQ(Logged("pause InGameMusic") && Logged("resume MainMenuMusic"), packScreen || mainMenu);
    if (nextLevel || sameLevel) {
      EXPECT_EQ(f.G.LevelIndex, nextLevel ? c.index + 1 : c.index);
      EXPECT_EQ(f.G.TimeLeft, f.G.TimeLimit) << "a full clock";
      Run(20);
      EXPECT_EQ(f.G.CaptionLine1, "Level " + std::to_string(f.G.LevelIndex + 1));
    }
    if (packScreen) {
      EXPECT_EQ(f.G.CaptionLine1, "Select a");
      EXPECT_EQ(f.G.CaptionLine2, "level pack");
    }
    const bool done = c.outcome == LevelOutcome::Won && c.index == 9;
    EXPECT_EQ(f.G.CompletedPacks, done ? 1 | 2 : 2);
    EXPECT_EQ(f.G.UnlockedPacks, done ? 15 | 16 : 15) << "1 and 2 done open 16";
  }
}

TEST_F(Packs, AMissingNextLevelEndsOnThePackScreen) {
  TZumbrelGameForm& f = Playing();
  Put("001-1", "");
  EndLevel(LevelOutcome::Won);
  RunUntilEnded();
  ASSERT_EQ(backend_.Errors().size(), 1u);
  EXPECT_TRUE(f.PacksTim.Enabled());
  EXPECT_FALSE(f.StartGameTim.Enabled() || f.GameTim.Enabled());
  EXPECT_TRUE(f.BckBtn.Visible);
  EXPECT_FALSE(f.MenuBtn.Visible || f.HintBtn.Visible);
  EXPECT_TRUE(Logged("pause InGameMusic") && Logged("resume MainMenuMusic"));
  EXPECT_EQ(f.G.CompletedPacks, 0) << "the pack is not done";
}

// The place the player reached is kept as the pack's saved game: once the
// level file is back, Continue goes on at that level, not at the first.
TEST_F(Packs, AMissingNextLevelKeepsThePlayersPlaceInThePack) {
  TZumbrelGameForm& f = Playing();
  const std::string level = Get("001-0");
  Put("001-1", "");
  EndLevel(LevelOutcome::Won);
  RunUntilEnded();
  ASSERT_TRUE(Has("ANN001.dat"));
  EXPECT_EQ(Get("ANN001.dat").size(), 14415u);
  EXPECT_EQ(Get("ANN001.dat")[0], 1) << "level index 1";

  // Still missing: Continue says so again and keeps the place.
  Click(105, 105);
  ASSERT_TRUE(f.ContinueTim.Enabled());
  for (int ms = 0; ms < 3000 && !f.ContBtn.Visible; ms += 10) Run(10);
  Click(264 + 56, 74 + 28);
  for (int ms = 0; ms < 3000 && f.ContinueTim.Enabled(); ms += 10) Run(10);
  EXPECT_EQ(backend_.Errors().size(), 2u);
  EXPECT_TRUE(f.PacksTim.Enabled());
  ASSERT_TRUE(Has("ANN001.dat"));

  // Restored: the pack goes on at level 2, and the place is used up.
  Put("001-1", level);
  Click(105, 105);
  for (int ms = 0; ms < 3000 && !f.ContBtn.Visible; ms += 10) Run(10);
  Click(264 + 56, 74 + 28);
  for (int ms = 0; ms < 3000 && !f.StartGameTim.Enabled(); ms += 10) Run(10);
  EXPECT_TRUE(f.StartGameTim.Enabled());
  EXPECT_EQ(f.G.LevelIndex, 1);
  EXPECT_EQ(backend_.Errors().size(), 2u);
  EXPECT_FALSE(Has("ANN001.dat"));
}

}  // namespace

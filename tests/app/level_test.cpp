/*
 * Tests loading a level into the game form and the level's first moments: its state, board and
 * pictures; pictures reloaded only when the theme changes; a broken level sending the player back
 * to the pack screen with the old level intact; the fade-in that hands over to play; and the board
 * shuffle. Each test starts from OnPackScreen, which builds a fresh form for a known player with
 * pack 1 chosen. Level files are written with Put as "001-N" and read by LoadLevel(N). Pictures
 * are compared with files from the same data folder.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "GameFixture.h"
#include "board/Rules.h"
#include "board/Shuffle.h"
#include "gfx/Compositing.h"
#include "platform/ImageFiles.h"

namespace {

using platform::Picture;

// A level: the theme byte, object kinds, time limit, slide flags and cells
// given by a function of column and row.
std::string LevelBytes(
    uint8_t themes, uint8_t kinds = 5, uint16_t time = 90,
    uint8_t (*code)(int c, int r) = [](int, int) -> uint8_t { return 1; }) {
  // The theme byte is a bit set, one bit per theme: the tests use 0x01 for theme 1, 0x02 for theme
  // 2, 0x04 for theme 3 and 0x08 for theme 4, and 0x00 falls back to theme 1. The default code
  // gives every cell code 1.
  return LevelFileBytes(code, LevelSpec{.Themes = themes, .Kinds = kinds, .Seconds = time});
}

// Holes in two corners, dark cells and nets of every kind elsewhere.
uint8_t Varied(int c, int r) {
  // Columns below 2 or above 12 in rows 0 and 9 become holes (code 0).
  if ((c < 2 || c > 12) && (r == 0 || r == 9)) return 0;
  // Every other cell cycles through codes 1 to 9; for example, column 3, row 2 gives 1 + 7 % 9 =
  // 8.
  return static_cast<uint8_t>(1 + (c + 2 * r) % 9);
}

class Level : public GameFixture {
 protected:
  // A known player on the pack screen, pack 1 chosen.
  TZumbrelGameForm& OnPackScreen(uint32_t seed = 1) {
    // The old form is dropped first, so each call, including each loop pass below, starts again
    // from the player files written next.
    form_.reset();
    std::string profile(19, '\0');
    profile[0] = 100;  // trash full, the other tools partly charged
    profile[2] = 40;
    profile[6] = 70;
    profile[8] = 0x39;  // score 12345
    profile[9] = 0x30;
    profile[12] = 3;
    profile[13] = 15;
    profile[18] = 50;
    Put("Players.dat", "ABC\r\n");
    Put("ABCProfile.dat", profile);
    TZumbrelGameForm& f = Start(seed);
    // This moves from the main menu to the pack screen. Pack 1 makes LoadLevel(n) read the file
    // "001-n".
    f.SGBtnClick();
    f.BckBtn.Visible = false;
    f.G.CurrentPack = 1;
    return f;
  }
  // dir_ holds links to the installation's files, so removing a name deletes only the link.
  void Remove(const std::string& name) { fs::remove(dir_ / name); }
  void Restore(const std::string& name) {
    fs::remove(dir_ / name);
    // Puts the link back, so a file damaged in one loop case is whole again for the next case.
    fs::create_symlink(fs::path(ZB_GAME_DIR) / name, dir_ / name);
  }
  Picture Expected(const std::string& file) { return LoadPictureFile(Dir(), file); }
  // A loaded background has the bee drawn on it at (510, 280), so the expected picture gets the
  // same drawing before the two are compared.
  Picture ExpectedBackground(TZumbrelGameForm& f, int theme) {
    Picture p = Expected("back" + std::to_string(theme) + ".jpg");
    DrawMasked(f.Pics.Bee, f.Pics.BeeM, 510, 280, 0, p);
    return p;
  }
};

TEST_F(Level, LoadFillsStateBoardAndPictures) {
  TZumbrelGameForm& f = OnPackScreen();
  std::string bytes = LevelBytes(0x02, 4, 300, Varied);
  // Byte 4 sets the slide-from-left flag, which is checked below as SlideFromLeft 1 with
  // SlideFromRight 0.
  bytes[4] = 1;
  Put("001-3", bytes);
  // Dirties every cell, so the checks below prove that loading clears Kind, Selected, Marked and
  // FadeLevel.
  for (TBoardCell& c : f.G.Board) c.Kind = 2, c.Selected = c.Marked = 1, c.FadeLevel = 40;
  f.G.SelectedCell = 17;

  f.LoadLevel(3);
  EXPECT_TRUE(backend_.Errors().empty());
  EXPECT_EQ(f.G.LevelIndex, 3);
  EXPECT_EQ(f.G.ObjectKindCount, 4);
  EXPECT_EQ(f.G.TimeLimit, 300);
  EXPECT_DOUBLE_EQ(f.G.TimeLeft, 300);
  EXPECT_EQ(f.G.SlideFromLeft, 1);
  EXPECT_EQ(f.G.SlideFromRight, 0);
  EXPECT_EQ(f.G.SelectedCell, NoCell);
  for (int i = 0; i < BoardCells; ++i) {
    const TBoardCell& c = f.G.Board[i];
    // Cells are stored column by column: index i is column i / BoardRows and row i % BoardRows.
    EXPECT_EQ(c.Code, Varied(i / BoardRows, i % BoardRows)) << i;
    EXPECT_TRUE(c.Kind == 0 && !c.Selected && !c.Marked && c.FadeLevel == 0) << i;
  }

  // Theme 2 alone: its background with the bee, and its five objects.
  EXPECT_EQ(f.G.BackgroundNo, 2);
  EXPECT_TRUE(f.Pics.LevelBackground.SamePixels(ExpectedBackground(f, 2)));
  EXPECT_TRUE(f.Pics.LevelBackgroundClean.SamePixels(f.Pics.LevelBackground));
  EXPECT_EQ(f.G.Object1Theme, 2);
  for (int s = 1; s <= 5; ++s) {
    // A picture code is ten times the theme plus the slot, so theme 2 gives 21 to 25 and theme 1
    // gives 11 to 15.
    EXPECT_EQ(f.G.ObjectPictureCodes[s], 20 + s);
    EXPECT_TRUE(f.Pics.ObjectPictures[s].SamePixels(Expected("Obj2" + std::to_string(s) + ".bmp"))) << s;
    EXPECT_TRUE(f.Pics.ObjectMasks[s].SamePixels(Expected("Obj2" + std::to_string(s) + "M.bmp"))) << s;
  }

  EXPECT_TRUE(f.MenuBtn.Visible && f.HintBtn.Visible);
  EXPECT_FALSE(f.PacksTim.Enabled());
  EXPECT_TRUE(f.StartGameTim.Enabled());
  EXPECT_FALSE(f.GameTim.Enabled());
}

TEST_F(Level, PicturesAreReloadedOnlyWhenTheirThemeChanges) {
  TZumbrelGameForm& f = OnPackScreen();
  Put("001-0", LevelBytes(0x00));  // no theme bit: theme 1
  f.LoadLevel(0);
  ASSERT_EQ(f.G.BackgroundNo, 1);
  for (int s = 1; s <= 5; ++s) ASSERT_EQ(f.G.ObjectPictureCodes[s], 10 + s);
  // Marks that a reload would wipe out.
  f.Pics.LevelBackground.SetPixel(5, 5, {1, 2, 3});
  f.Pics.ObjectPictures[4].SetPixel(0, 0, {1, 2, 3});

  f.LoadLevel(0);
  EXPECT_EQ(f.Pics.LevelBackground.Pixel(5, 5), platform::Rgb(1, 2, 3)) << "same theme: no reload";
  EXPECT_EQ(f.Pics.ObjectPictures[4].Pixel(0, 0), platform::Rgb(1, 2, 3));

  Put("001-0", LevelBytes(0x08));  // theme 4 alone
  f.LoadLevel(0);
  EXPECT_EQ(f.G.BackgroundNo, 4);
  EXPECT_TRUE(f.Pics.LevelBackground.SamePixels(ExpectedBackground(f, 4)));
  EXPECT_TRUE(f.Pics.LevelBackgroundClean.SamePixels(f.Pics.LevelBackground));
  EXPECT_EQ(f.G.Object1Theme, 4);
  EXPECT_TRUE(f.Pics.ObjectPictures[4].SamePixels(Expected("Obj44.bmp")));
  EXPECT_TRUE(backend_.Errors().empty());
}

TEST_F(Level, BrokenLevelGoesBackToThePackScreenAndKeepsThePictures) {
  Picture tinyMask(4, 4);
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string named;  // the file the message names
    std::string restore;
  };
  const Case cases[] = {
      {"missing level file", [&] { Remove("001-1"); }, "Cannot open file \"" + Dir() + "001-1\"", ""},
      {"short level file", [&] { Put("001-1", LevelBytes(0x04).substr(0, 120)); },
       "The level file \"" + Dir() + "001-1\" is damaged", ""},
      {"no time", [&] { Put("001-1", LevelBytes(0x04, 5, 0)); }, "The level file \"" + Dir() + "001-1\"", ""},
      {"bad code", [&] { Put("001-1", LevelBytes(0x04, 5, 90, [](int, int) -> uint8_t { return 10; })); },
       "The level file \"" + Dir() + "001-1\"", ""},
      {"missing background", [&] { Remove("back3.jpg"); }, Dir() + "back3.jpg", "back3.jpg"},
      {"damaged background", [&] { Put("back3.jpg", "not a picture"); }, "back3.jpg", "back3.jpg"},
      {"missing mask", [&] { Remove("Obj34M.bmp"); }, Dir() + "Obj34M.bmp", "Obj34M.bmp"},
      {"mask too small",
       [&] {
         // Saving through the link would overwrite the installation's own file, so the link goes
         // first and a real file takes its place.
         Remove("Obj32M.bmp");  // the link, not the installation's file
         platform::SaveBmp(tinyMask, (dir_ / "Obj32M.bmp").string());
       },
       "Obj32M.bmp", "Obj32M.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TZumbrelGameForm& f = OnPackScreen();
    // Level 0 uses theme 2 and level 1 uses theme 3, so every picture differs between them; a
    // half-done load would show in the comparisons below.
    Put("001-0", LevelBytes(0x02, 4, 300, Varied));
    f.LoadLevel(0);
    // Matches the music state the pack screen leaves, so the log can show the failed load pausing
    // InGameMusic and resuming MainMenuMusic.
    f.MainMenuMusic->Pause();  // as the pack screen does after loading
    f.InGameMusic->Resume();
    Run(300);
    log_.clear();
    const GameState before = f.G;
    const Picture background = f.Pics.LevelBackground, object2 = f.Pics.ObjectPictures[2],
                  mask2 = f.Pics.ObjectMasks[2];

    Put("001-1", LevelBytes(0x04));  // theme 3 alone: every picture changes
    c.damage();
    const size_t errors = backend_.Errors().size();
    f.LoadLevel(1);

    // Exactly one new error message is expected for each broken case.
    ASSERT_EQ(backend_.Errors().size(), errors + 1);
    EXPECT_NE(backend_.Errors().back().find(c.named), std::string::npos) << backend_.Errors().back();
    EXPECT_TRUE(f.PacksTim.Enabled());
    for (platform::Timer* t : {&f.MainMenuTim, &f.StartGameTim, &f.GameTim, &f.ScoreTim}) EXPECT_FALSE(t->Enabled());
    EXPECT_TRUE(f.BckBtn.Visible);
    EXPECT_FALSE(f.SGBtn.Visible || f.OpsBtn.Visible || f.HlpBtn.Visible || f.ExtBtn.Visible);
    EXPECT_FALSE(f.MenuBtn.Visible || f.HintBtn.Visible);
    EXPECT_TRUE(Logged("pause InGameMusic") && Logged("resume MainMenuMusic"));
    EXPECT_DOUBLE_EQ(f.G.TransitionPos, 0);

    // Nothing of the broken level got in.
    EXPECT_EQ(f.G.LevelIndex, 0);
    EXPECT_EQ(f.G.TimeLimit, 300);
    EXPECT_EQ(f.G.BackgroundNo, 2);
    EXPECT_EQ(f.G.Object1Theme, 2);
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(f.G.ObjectPictureCodes[s], 20 + s);
    for (int i = 0; i < BoardCells; ++i) EXPECT_EQ(f.G.Board[i].Code, before.Board[i].Code);
    EXPECT_TRUE(f.Pics.LevelBackground.SamePixels(background));
    EXPECT_TRUE(f.Pics.ObjectPictures[2].SamePixels(object2));
    EXPECT_TRUE(f.Pics.ObjectMasks[2].SamePixels(mask2));

    // The main menu runs on; the error was shown once.
    Run(200);
    EXPECT_EQ(backend_.Errors().size(), errors + 1);
    // Cases that damaged a data file restore it here, or OnPackScreen in the next case would fail
    // too.
    if (!c.restore.empty()) Restore(c.restore);
  }
}

TEST_F(Level, StartTransitionFadesTheBoardInAndHandsOverToPlay) {
  for (int index : {0, 9}) {
    SCOPED_TRACE(index);
    TZumbrelGameForm& f = OnPackScreen();
    Put("001-" + std::to_string(index), LevelBytes(0x01, 5, 120, Varied));
    f.LoadLevel(static_cast<uint8_t>(index));
    const TBoardCell& cell = f.G.Board[CellIndex(4, 4)];
    const int cx = cell.PosX + 21, cy = cell.PosY + 18;

    // The first frame: the cells are still invisible.
    Run(10);
    // Each Run(10) tick moves TransitionPos by 50. Tick 99 reaches 4950, and the next tick reaches
    // 5000, which ends the transition and resets it to 0.
    EXPECT_DOUBLE_EQ(f.G.TransitionPos, 50);
    EXPECT_EQ(f.Form.Image().Pixel(cx, cy), f.Pics.LevelBackgroundClean.Pixel(cx, cy));
    EXPECT_EQ(f.G.CaptionLine1, "Level " + std::to_string(index + 1));
    EXPECT_EQ(f.G.CaptionLine2, "Go");

    Run(490);
    EXPECT_DOUBLE_EQ(f.G.TransitionPos, 2500);
    Run(490);
    EXPECT_DOUBLE_EQ(f.G.TransitionPos, 5000 - 50);
    EXPECT_TRUE(f.StartGameTim.Enabled());
    EXPECT_FALSE(f.GameTim.Enabled());
    EXPECT_NE(f.Form.Image().Pixel(cx, cy), f.Pics.LevelBackgroundClean.Pixel(cx, cy)) << "the cells show";

    Run(10);
    EXPECT_FALSE(f.StartGameTim.Enabled());
    EXPECT_TRUE(f.GameTim.Enabled());
    EXPECT_TRUE(f.ScoreTim.Enabled());
    EXPECT_DOUBLE_EQ(f.G.TransitionPos, 0);
    // Play draws from LevelBackground: the tool bar and the score box are in it now.
    Picture want = f.Pics.LevelBackgroundClean;
    DrawMasked(f.Pics.ToolBarPicture, f.Pics.DownM, 0, 415, 0, want);
    DrawMasked(f.Pics.Box, f.Pics.BoxM, 520, 72, 0, want);
    EXPECT_TRUE(f.Pics.LevelBackground.SamePixels(want));
    EXPECT_TRUE(backend_.Errors().empty());
  }
}

TEST_F(Level, ShuffleMixesOnceBetweenFramesAndResumesPlay) {
  TZumbrelGameForm& f = OnPackScreen(3);
  Put("001-0", LevelBytes(0x0F, 5, 90, Varied));
  f.LoadLevel(0);
  Run(1000);
  ASSERT_TRUE(f.GameTim.Enabled());
  // What the game tick does when the board has come to rest without a move.
  for (int i = 0; i < BoardCells; ++i) f.G.Board[i].Kind = f.G.Board[i].Code ? 1 + (i * 7) % 5 : 0;
  f.SetCaption("No more moves", "Shuffling...", 1700);
  f.GameTim.SetEnabled(false);
  f.ScoreTim.SetEnabled(false);
  f.G.ShuffleSwapped = false;
  f.ShuffleTim.SetEnabled(true);

  // A copy of the random generator, run through ShuffleKinds, predicts the shuffle's result as
  // long as nothing else draws from the generator first.
  TBoard expected = f.G.Board;
  GameRandom twin = f.G.Rng;
  ShuffleKinds(expected, twin);
  auto kinds = [](const TBoard& b) {
    std::array<uint8_t, BoardCells> k;
    for (int i = 0; i < BoardCells; ++i) k[i] = b[i].Kind;
    return k;
  };
  const auto start = kinds(f.G.Board);
  const double time = f.G.TimeLeft;

  int ticks = 0;
  while (f.G.ShufflePos < ShuffleMidpoint) {
    EXPECT_EQ(kinds(f.G.Board), start) << "mixed before the midpoint";
    Run(10);
    ++ticks;
    if (ticks == 25) {   // the wave is under way
      f.HintBtnClick();  // does nothing while the shuffle runs
      EXPECT_EQ(kinds(f.G.Board), start);
      EXPECT_FALSE(::BoardBusy(f.G.Board));
    }
  }
  // At 200 units a tick, tick 87 is at 17400, still below ShuffleMidpoint, and tick 88 reaches
  // 17600, so the midpoint lies above 17400 and at most 17600.
  EXPECT_EQ(ticks, 88) << "200 units a tick";
  EXPECT_TRUE(f.G.ShuffleSwapped);
  EXPECT_EQ(kinds(f.G.Board), kinds(expected));

  while (f.ShuffleTim.Enabled()) {
    Run(10);
    ++ticks;
  }
  // Tick 175 is at 35000 and tick 176 reaches 35200, the first value past 35100.
  EXPECT_EQ(ticks, 176) << "35100 is reached in the 176th tick";
  EXPECT_DOUBLE_EQ(f.G.ShufflePos, 0);
  EXPECT_TRUE(f.GameTim.Enabled());
  EXPECT_TRUE(f.ScoreTim.Enabled());
  EXPECT_EQ(kinds(f.G.Board), kinds(expected)) << "mixed once only";
  // GameTim stays off for the whole shuffle, so TimeLeft cannot have been counted down.
  EXPECT_DOUBLE_EQ(f.G.TimeLeft, time) << "the clock rests during a shuffle";
  EXPECT_TRUE(backend_.Errors().empty());
}

}  // namespace

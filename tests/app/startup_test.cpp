/*
 * Builds the game form against the headless backend with different players registers, profiles and
 * broken files. The tests check which screen comes first, window mode, volumes and cursor slots.
 * Broken start-up files must stop FormCreate with a platform::GameError that names the file. Files
 * in dir_ are symbolic links into the game folder, which the tests read with read_symlink and
 * restore after replacing them.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/Errors.h"

namespace {

// All 19 bytes are zero apart from the four set here. The known-player test shows byte 17 at 0
// giving a window and byte 18 at 40 giving volume 40.
std::string Profile(uint8_t fullScreen, uint8_t volume) {
  std::string p(19, '\0');
  p[12] = 3;            // lives
  p[13] = 15;           // the first four packs open
  p[17] = static_cast<char>(fullScreen);
  p[18] = static_cast<char>(volume);
  return p;
}

using Startup = GameFixture;

// With no Players.dat written, the form opens the players dialog instead of the main menu.
TEST_F(Startup, FirstStartSlidesInThePlayersDialog) {
  TZumbrelGameForm& f = Start();
  EXPECT_TRUE(f.PlayersTim.Enabled());
  EXPECT_FALSE(f.MainMenuTim.Enabled());
  EXPECT_EQ(f.G.CaptionLine1, "Who are");
  EXPECT_EQ(f.G.CaptionLine2, "you?");
  EXPECT_TRUE(backend_.FullScreen()) << "a first start goes full screen";
  EXPECT_TRUE(f.MainMenuMusic->IsSounding());
  EXPECT_TRUE(f.InGameMusic->IsSounding()) << "the game music is started and held";
  EXPECT_EQ(backend_.Title(), "Zumbrel");
  for (int slot = 10; slot <= 14; ++slot) EXPECT_TRUE(backend_.CursorLoaded(slot)) << slot;

  // Every headless tick measures 0 ms and counts 10: the dialog moves 50 a tick.
  Run(10);
  EXPECT_DOUBLE_EQ(f.G.DialogPos, 50);
  EXPECT_DOUBLE_EQ(f.G.FrameTimeAvg, 10);
  // 990 more ms are 99 ticks, so 100 ticks of 50 in all bring the dialog to 5000.
  Run(990);
  EXPECT_DOUBLE_EQ(f.G.DialogPos, 5000);
  EXPECT_EQ(f.G.DialogMove, 1) << "5000 is not above 5000";
  EXPECT_FALSE(f.Players.Visible);
  Run(10);
  EXPECT_EQ(f.G.DialogMove, 0);
  EXPECT_DOUBLE_EQ(f.G.DialogPos, 5000);
  EXPECT_TRUE(f.Players.Visible && f.PlayerNameE.Visible && f.AddBtn.Visible);
  EXPECT_EQ(f.Players.Top, 53);
  EXPECT_EQ(f.PlayerNameE.Top, 205);
  EXPECT_EQ(f.AddBtn.Top, 243);
  EXPECT_EQ(f.Form.Focused(), &f.PlayerNameE);
  EXPECT_TRUE(f.PlayerNameE.AllSelected());
  EXPECT_TRUE(backend_.Errors().empty());
}

TEST_F(Startup, KnownPlayerStartsOnTheMainMenu) {
  // Two names are registered, and the first one, ABC, becomes the player.
  Put("Players.dat", "ABC\r\nXYZ\r\n");
  Put("ABCProfile.dat", Profile(0, 40));
  TZumbrelGameForm& f = Start();
  EXPECT_TRUE(f.MainMenuTim.Enabled());
  EXPECT_FALSE(f.PlayersTim.Enabled());
  EXPECT_EQ(f.G.PlayerName, "ABC");
  EXPECT_EQ(f.G.CaptionLine1, "Hello");
  EXPECT_DOUBLE_EQ(f.G.CaptionTime, 2000);
  EXPECT_FALSE(backend_.FullScreen()) << "ABC's profile asks for a window";
  EXPECT_EQ(f.StarSound->Volume(), 40);
  EXPECT_EQ(f.InGameMusic->Volume(), 40);
  Run(100);
  EXPECT_LT(f.G.CreditsX, 500.0);
  EXPECT_TRUE(backend_.Errors().empty());
}

TEST_F(Startup, RegisterWithoutAUsableNameIsAFirstStart) {
  // An empty register, one holding only blank lines, and one whose name is a path each leave no
  // player.
  for (const char* reg : {"", "\r\n\r\n", "../../etc/passwd\r\n"}) {
    Put("Players.dat", reg);
    TZumbrelGameForm& f = Start();
    EXPECT_TRUE(f.PlayersTim.Enabled()) << reg;
    EXPECT_TRUE(f.G.PlayerName.empty()) << reg;
    form_.reset();
  }
}

TEST_F(Startup, MissingOrDamagedFilesNameTheFile) {
  struct Case {
    const char* file;
    std::string bytes;  // empty: the file is removed
  } cases[] = {
      {"Sel.bmp", ""},          {"CellM.bmp", "BM not really a bitmap"},
      {"back.jpg", ""},         {"3.boa", "BOA but not compressed"},
      {"click.wav", "RIFF...."}, {"Dlg.bmp", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The link target is kept so that the real file can be linked back for the next case.
    const fs::path saved = fs::read_symlink(dir_ / c.file);
    fs::remove(dir_ / c.file);
    if (!c.bytes.empty()) Put(c.file, c.bytes);
    // Built directly instead of through Start so that the exception thrown by FormCreate is caught
    // here.
    form_ = std::make_unique<TZumbrelGameForm>(backend_, Dir(), 1);
    try {
      form_->FormCreate();
      ADD_FAILURE() << "the start-up went on without " << c.file;
    } catch (const platform::GameError& e) {
      EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
    }
    form_.reset();
    fs::remove(dir_ / c.file);
    fs::create_symlink(saved, dir_ / c.file);
  }
}

// One cursor file is removed and another holds no cursor. Slot 12 still loads, slots 13 and 14
// stay empty, and no error is shown, so a bad cursor does not stop start-up.
TEST_F(Startup, MissingCursorLeavesItsSlotEmpty) {
  fs::remove(dir_ / "bomb.cur");
  Put("fire.cur", "garbage");
  Start();
  EXPECT_TRUE(backend_.CursorLoaded(12));
  EXPECT_FALSE(backend_.CursorLoaded(13));
  EXPECT_FALSE(backend_.CursorLoaded(14));
  EXPECT_TRUE(backend_.Errors().empty());
}

TEST_F(Startup, MaskSmallerThanItsSpriteIsRefused) {
  // A mask narrower than its picture would be read outside its rows.
  fs::remove(dir_ / "SelM.bmp");
  // A real copy of Tool1M.bmp's target replaces the link as SelM.bmp, giving Sel.bmp a mask that
  // the test expects to be refused.
  fs::copy_file(fs::read_symlink(dir_ / "Tool1M.bmp"), dir_ / "SelM.bmp");
  form_ = std::make_unique<TZumbrelGameForm>(backend_, Dir(), 1);
  try {
    form_->FormCreate();
    ADD_FAILURE() << "a small mask was accepted";
  } catch (const platform::GameError& e) {
    EXPECT_NE(std::string(e.what()).find("SelM.bmp"), std::string::npos) << e.what();
  }
}

}  // namespace

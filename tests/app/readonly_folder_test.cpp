// The game in a folder it cannot write (an installed game): it starts and
// plays, every change the player makes stays in memory, each failing file is
// reported once, and "Save && Exit" keeps the game when it cannot save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "GameFixture.h"
#include "board/PlayerFiles.h"
#include "board/SavedGameFile.h"

namespace {

class ReadOnlyFolder : public LockableFolderFixture {
 protected:
  std::string CannotWrite(const std::string& name) const {
    return "Cannot open file \"" + Dir() + name + "\". Permission denied.";
  }
  size_t Errors() const { return backend_.Errors().size(); }

  template <class Pred>
  void RunWhile(Pred busy, int limitMs = 6000) {
    for (int ms = 0; ms < limitMs && busy(); ms += 10) Run(10);
    ASSERT_FALSE(busy()) << "still waiting after " << limitMs << " ms";
  }
  // From the main menu into the first level of pack 1, until it is in play.
  void PlayPackOne(TZumbrelGameForm& f) {
    f.SGBtnClick();
    Click(105, 105);
    RunWhile([&f] { return !f.GameTim.Enabled(); });
  }

};

TEST_F(ReadOnlyFolder, AFirstStartAddsThePlayerPlaysAndReportsEachFileOnce) {
  Lock();
  TZumbrelGameForm& f = Start();
  RunWhile([&f] { return !f.AddBtn.Visible; });
  f.PlayerNameE.Text = "ZED";
  Click(264 + 56, 243 + 28);  // Add Player

  ASSERT_EQ(backend_.Errors(), std::vector<std::string>{CannotWrite("Players.dat")});
  EXPECT_EQ(f.G.PlayerName, "ZED");
  EXPECT_EQ(f.Players.Items, std::vector<std::string>{"ZED"});
  EXPECT_EQ(f.G.DialogMove, -1) << "the dialog goes on to the main menu";
  RunWhile([&f] { return f.PlayersTim.Enabled(); });
  EXPECT_TRUE(f.MainMenuTim.Enabled());

  PlayPackOne(f);
  EXPECT_EQ(Errors(), 1u);

  // The end tries every file once more and says in one box what is lost:
  // the profile, and the register said once before.
  f.FormDestroy();
  EXPECT_EQ(backend_.Errors(), (std::vector<std::string>{CannotWrite("Players.dat"),
                                                         CannotWrite("ZEDProfile.dat") + "\n" + CannotWrite("Players.dat")}));
  EXPECT_TRUE(OwnFiles().empty()) << "nothing was written, no temporary file either";
}

TEST_F(ReadOnlyFolder, PlayerSwitchesKeepEveryProfileInMemory) {
  ProfileData anna;
  anna.Score = 500, anna.Lives = 7, anna.Volume = 40, anna.FullScreen = false;
  const std::string annaFile = EncodeProfile(anna);
  Put("Players.dat", "ANNA\r\nBOB\r\n");
  Put("ANNAProfile.dat", annaFile);
  Lock();
  TZumbrelGameForm& f = Start();
  ASSERT_EQ(f.G.Score, 500);
  // ANNA plays on and changes her settings: all of it in memory only.
  f.G.Score = 1234;
  f.G.Lives = 9;
  f.G.CompletedPacks = 1;
  f.SetVolumeAll(20);
  f.G.FullScreen = true;

  auto choose = [&](const std::string& name) {
    f.OpenPlayersDialog();
    const auto& items = f.Players.Items;
    f.Players.ItemIndex = static_cast<int>(std::find(items.begin(), items.end(), name) - items.begin());
    const size_t before = Errors();
    f.PlayersClick();
    EXPECT_EQ(f.G.PlayerName, name);
    EXPECT_EQ(f.Players.Items.front(), name);
    EXPECT_EQ(f.G.DialogMove, -1);
    return Errors() > before ? backend_.Errors().back() : std::string("(none)");
  };

  // The first switch cannot write ANNA's profile nor the register: one box
  // says both.
  EXPECT_EQ(choose("BOB"), CannotWrite("ANNAProfile.dat") + "\n" + CannotWrite("Players.dat"));
  EXPECT_EQ(f.G.Lives, 3) << "BOB starts afresh";
  EXPECT_EQ(f.G.Score, 0);
  EXPECT_EQ(f.StarSound->Volume(), 20) << "a new profile takes the volume over";

  // Back to ANNA: only BOB's profile is news, and ANNA is as she was.
  EXPECT_EQ(choose("ANNA"), CannotWrite("BOBProfile.dat"));
  EXPECT_EQ(f.G.Score, 1234);
  EXPECT_EQ(f.G.Lives, 9);
  EXPECT_EQ(f.G.CompletedPacks, 1);
  EXPECT_EQ(f.StarSound->Volume(), 20);
  EXPECT_TRUE(f.G.FullScreen);

  f.SetVolumeAll(60);
  EXPECT_EQ(choose("BOB"), "(none)") << "files already reported stay quiet";
  EXPECT_EQ(f.G.Lives, 3);
  EXPECT_EQ(f.StarSound->Volume(), 20) << "BOB's own volume";
  EXPECT_EQ(choose("ANNA"), "(none)");
  EXPECT_EQ(f.StarSound->Volume(), 60);

  const size_t errors = Errors();
  f.FormDestroy();
  ASSERT_EQ(Errors(), errors + 1);
  EXPECT_EQ(backend_.Errors().back(),
            CannotWrite("ANNAProfile.dat") + "\n" + CannotWrite("BOBProfile.dat") + "\n" + CannotWrite("Players.dat"))
      << "the last try says what is lost";
  EXPECT_EQ(Get("ANNAProfile.dat"), annaFile);
  EXPECT_EQ(Get("Players.dat"), "ANNA\r\nBOB\r\n");
  EXPECT_EQ(OwnFiles(), (std::vector<std::string>{"ANNAProfile.dat", "Players.dat"}));
}

TEST_F(ReadOnlyFolder, SaveAndExitThatCannotSaveStaysInTheMenuWithTheGame) {
  Put("Players.dat", "ANNA\r\n");
  TZumbrelGameForm& f = Start();
  PlayPackOne(f);
  Lock();
  f.MenuBtnClick();
  RunWhile([&f] { return !f.SEBtn.Visible; });
  const std::string game = EncodeSavedGame(f.G);

  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    log_.clear();
    Click(264 + 56, 146 + 28);  // Save && Exit
    Run(500);
    EXPECT_EQ(backend_.Errors(), std::vector<std::string>{CannotWrite("ANNA001.dat")}) << "the box shows once";
    EXPECT_TRUE(Logged("sound NoMatchSound")) << "every refused click is heard";
    EXPECT_EQ(f.G.CaptionLine1 + " " + f.G.CaptionLine2, "Game not saved");
    EXPECT_TRUE(f.GameMenuTim.Enabled() && f.ResumeBtn.Visible && f.SEBtn.Visible && f.EBtn.Visible);
    EXPECT_EQ(f.G.DialogMove, 0);
    EXPECT_FALSE(f.HideTim.Enabled());
    EXPECT_EQ(EncodeSavedGame(f.G), game) << "the game is still there";
  }
  EXPECT_FALSE(Has("ANNA001.dat"));

  // Once the folder can be written again the same button saves.
  Unlock();
  Click(264 + 56, 146 + 28);
  EXPECT_EQ(Get("ANNA001.dat"), game);
  EXPECT_EQ(f.G.CaptionLine1 + " " + f.G.CaptionLine2, "Game saved");
  RunWhile([&f] { return f.GameMenuTim.Enabled(); });
  EXPECT_TRUE(f.HideTim.Enabled());
  EXPECT_EQ(Errors(), 1u);
}

// A saved game that cannot be deleted is still continued, or replaced by a
// new game; the file stays and the failure is shown once.
TEST_F(ReadOnlyFolder, ASavedGameThatCannotBeDeletedIsStillPlayed) {
  Put("Players.dat", "ANNA\r\n");
  {
    TZumbrelGameForm& f = Start();
    PlayPackOne(f);
    f.G.LevelIndex = 4;
    ASSERT_TRUE(f.SaveGame());
  }
  const std::string saved = Get("ANNA001.dat");
  const struct {
    const char* button;
    int top;
    uint8_t level;
  } cases[] = {{"Continue", 74, 4}, {"New Game", 146, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    form_.reset();
    Put("ANNA001.dat", saved);
    Lock();
    TZumbrelGameForm& f = Start(3);
    f.SGBtnClick();
    Click(105, 105);
    RunWhile([&f] { return !f.ContBtn.Visible; });
    const size_t errors = Errors();
    Click(264 + 56, c.top + 28);
    RunWhile([&f] { return f.ContinueTim.Enabled(); });

    EXPECT_TRUE(f.StartGameTim.Enabled()) << "the level starts";
    EXPECT_EQ(f.G.LevelIndex, c.level);
    EXPECT_TRUE(Logged("resume InGameMusic"));
    ASSERT_EQ(Errors(), errors + 1);
    EXPECT_EQ(backend_.Errors().back(), "Cannot delete file \"" + Dir() + "ANNA001.dat\". Permission denied.");
    RunWhile([&f] { return !f.GameTim.Enabled(); });
    EXPECT_EQ(Errors(), errors + 1);
    EXPECT_EQ(Get("ANNA001.dat"), saved);
    Unlock();
  }
}

}  // namespace

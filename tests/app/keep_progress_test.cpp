// Nothing a player earned is lost: the profile is written as progress is
// made, a closed window keeps the level, a file that could not be read is
// never written over, one game owns a players' folder, a failed write is
// tried again, and no player file can block or leave the folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>

#include "GameFixture.h"
#include "board/PlayerFiles.h"
#include "board/PlayerSettings.h"
#include "board/SavedGameFile.h"
#include "platform/FolderFiles.h"

namespace {

using platform::MouseButton;

// A level of one plain cell: nothing to break, won as it starts, with one
// second on its clock.
std::string WonAtOnceLevel() {
  return LevelFileBytes([](int c, int r) -> uint8_t { return c == 0 && r == 0; }, LevelSpec{.Seconds = 1});
}
// Every cell under two dark layers and one second on the clock: timed out.
std::string TimedOutLevel() {
  return LevelFileBytes([](int, int) -> uint8_t { return 3; }, LevelSpec{.Kinds = 4, .Seconds = 1});
}
// An open board over two dark rows and 280 s: a level that stays in play.
std::string LongLevel() {
  return LevelFileBytes([](int, int r) -> uint8_t { return r >= 8 ? 2 : 1; }, LevelSpec{.Kinds = 4, .Seconds = 280});
}

class KeepProgress : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // A write or read that blocks would hang the suite: it fails instead.
    ::alarm(60);
  }
  void TearDown() override {
    ::alarm(0);
    AsRoot();
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    GameFixture::TearDown();
  }

  // A file the game may not read. Permissions do not stop root: started as
  // root, the game then runs as nobody (in a folder nobody may write, so
  // that the file could be replaced there) and the file is root's; started
  // as an ordinary user, the file is the user's own without any permission.
  const bool root_ = ::geteuid() == 0;
  void AsNobody() {
    if (!root_) return;
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    ASSERT_EQ(::seteuid(65534), 0);
  }
  // Back as the user who started, with the unreadable files readable again.
  void AsRoot() {
    if (root_ && ::geteuid() != 0) {
      ASSERT_EQ(::seteuid(0), 0);
    }
    for (const std::string& name : unreadable_) ::chmod((dir_ / name).c_str(), 0600);
    unreadable_.clear();
  }
  void PutUnreadable(const std::string& name, const std::string& bytes) {
    Put(name, bytes);
    ASSERT_EQ(::chmod((dir_ / name).c_str(), root_ ? 0600 : 0000), 0);
    unreadable_.push_back(name);
  }
  std::vector<std::string> unreadable_;
  void FileSizeLimit(rlim_t bytes) {
    rlimit limit{bytes, RLIM_INFINITY};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }

  template <class Pred>
  void RunUntil(Pred done, int limitMs = 8000) {
    for (int ms = 0; ms < limitMs && !done(); ms += 10) Run(10);
    ASSERT_TRUE(done()) << "still waiting after " << limitMs << " ms";
  }
  // From the main menu into pack 1, until its level has started.
  void IntoPackOne(TZumbrelGameForm& f) {
    Click(104, 60);   // Start Game
    Click(105, 105);  // pack 1
    RunUntil([&f] { return f.GameTim.Enabled(); });
  }
  bool WaitingForClick(TZumbrelGameForm& f) { return f.GameTim.Enabled() && (f.LevelCleared() || f.G.TimeOutWaiting); }
  ProfileData ProfileOnDisk(const std::string& name) const {
    ProfileData p;
    DecodeProfile(Get(name + "Profile.dat"), p);
    return p;
  }
  std::string CannotOpen(const std::string& name, const std::string& why) const {
    return "Cannot open file \"" + Dir() + name + "\". " + why;
  }
  void Close(TZumbrelGameForm& f) {
    f.Form.CloseRequested();
    f.FormDestroy();
  }
};

// --- the profile is written as progress is made ------------------------------------

TEST_F(KeepProgress, ACompletedPackIsOnDiskAsSoonAsTheLevelEnds) {
  Put("Players.dat", "ANNA\r\n");
  ProfileData before;
  before.CompletedPacks = 2;  // with pack 2 done, completing pack 1 opens 16
  Put("ANNAProfile.dat", EncodeProfile(before));
  for (int i = 0; i < 10; ++i) Put("001-" + std::to_string(i), WonAtOnceLevel());
  TZumbrelGameForm& f = Start();
  IntoPackOne(f);
  for (int level = 0; level < 10; ++level) {
    RunUntil([&] { return WaitingForClick(f) && f.G.LevelIndex == level; });
    Click(300, 200);
    // The ending click keeps its outcome at once: here the second left.
    EXPECT_EQ(ProfileOnDisk("ANNA").Score, level + 1) << "level " << level + 1;
  }
  RunUntil([&f] { return f.PacksTim.Enabled(); });
  // What a kill now would leave: everything is on disk already.
  const ProfileData p = ProfileOnDisk("ANNA");
  EXPECT_EQ(p.CompletedPacks, 3);
  EXPECT_EQ(p.UnlockedPacks, 15 | 16);
  EXPECT_EQ(p.Score, 10);
}

TEST_F(KeepProgress, ALostLifeAndAChangedOptionAreOnDiskAtOnce) {
  Put("Players.dat", "ANNA\r\n");
  Put("001-0", TimedOutLevel());
  TZumbrelGameForm& f = Start();
  IntoPackOne(f);
  RunUntil([&] { return WaitingForClick(f); });
  Click(300, 200);
  EXPECT_EQ(ProfileOnDisk("ANNA").Lives, 2) << "the click that takes the life writes it";
  RunUntil([&f] { return f.StartGameTim.Enabled(); });  // the same level again
  f.Form.CloseRequested();
  f.FormDestroy();
  form_.reset();

  TZumbrelGameForm& g = Start();
  EXPECT_EQ(g.G.Lives, 2);
  Click(104, 124);  // Options
  RunUntil([&g] { return g.FullCh.Visible; });
  const bool fullBefore = g.G.FullScreen;
  Click(g.FullCh.Left + 8, g.FullCh.Top + 8);
  EXPECT_NE(ProfileOnDisk("ANNA").FullScreen, fullBefore) << "the check box writes the profile";
}

// --- a closed window keeps the level --------------------------------------------

TEST_F(KeepProgress, ClosingTheWindowKeepsWhatTheLevelWasWorth) {
  enum class Where { MainMenu, InPlay, Paused, LeavingThroughExit, TimedOut, LastLevelWon };
  struct Case {
    const char* name;
    Where where;
    bool saved;          // a saved game of pack 1 is left for the continue dialog
    int lives;           // in the profile afterwards
    uint16_t completed;  // packs completed in the profile afterwards
  } cases[] = {
      {"main menu", Where::MainMenu, false, 3, 0},
      {"in play", Where::InPlay, true, 3, 0},
      {"paused", Where::Paused, true, 3, 0},
      {"leaving through Exit", Where::LeavingThroughExit, false, 3, 0},
      {"Time out! waiting", Where::TimedOut, true, 2, 0},
      {"Good Job! on the last level", Where::LastLevelWon, false, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "ANNA001.dat");
    fs::remove(dir_ / "ANNAProfile.dat");
    Put("Players.dat", "ANNA\r\n");
    Put("001-0", c.where == Where::TimedOut ? TimedOutLevel() : LongLevel());
    Put("001-9", WonAtOnceLevel());
    TZumbrelGameForm& f = Start();
    if (c.where != Where::MainMenu) IntoPackOne(f);
    if (c.where == Where::Paused || c.where == Where::LeavingThroughExit) {
      Click(572, 36);  // Menu
      RunUntil([&f] { return f.EBtn.Visible; });
      if (c.where == Where::LeavingThroughExit) Click(320, 246);
    }
    if (c.where == Where::TimedOut) RunUntil([&] { return WaitingForClick(f); });
    if (c.where == Where::LastLevelWon) {
      f.StartLevelOfPack(1, 9);  // the pack's last level
      RunUntil([&] { return WaitingForClick(f); });
    }
    Close(f);
    ASSERT_EQ(Has("ANNA001.dat"), c.saved);
    if (c.saved) {
      const SavedGame saved = DecodeSavedGame(Get("ANNA001.dat"), "ANNA001.dat");
      EXPECT_EQ(saved.LevelIndex, 0);
      // After a time-out the level is kept as it starts again: a full clock.
      EXPECT_EQ(saved.TimeLeft >= 275, c.where != Where::TimedOut) << saved.TimeLeft;
      if (c.where == Where::TimedOut) {
        EXPECT_EQ(saved.TimeLeft, 1);
      }
    }
    const ProfileData p = ProfileOnDisk("ANNA");
    EXPECT_EQ(p.Lives, c.lives);
    EXPECT_EQ(p.CompletedPacks, c.completed);
    EXPECT_TRUE(backend_.Errors().empty()) << backend_.Errors().front();
    form_.reset();
  }
}

TEST_F(KeepProgress, EveryEndKeepsTheGameOnceAndAlike) {
  // A close, the Exit path's close followed by the window's, and a lost
  // display (from the message loop, or inside the X call when the process
  // ends on return) all keep what a close keeps, and only once: a level
  // waiting after "Time out!" costs one life, not one per end.
  enum class End { Close, CloseTwice, DisplayLost, DisplayLostNow, DisplayLostThenClose };
  for (const bool timedOut : {false, true})
    for (const End end :
         {End::Close, End::CloseTwice, End::DisplayLost, End::DisplayLostNow, End::DisplayLostThenClose}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(end)) + (timedOut ? " timed out" : " in play"));
      fs::remove(dir_ / "ANNA001.dat");
      fs::remove(dir_ / "ANNAProfile.dat");
      Put("Players.dat", "ANNA\r\n");
      Put("001-0", timedOut ? TimedOutLevel() : LongLevel());
      TZumbrelGameForm& f = Start();
      IntoPackOne(f);
      if (timedOut) RunUntil([&] { return WaitingForClick(f); });
      const bool lost = end == End::DisplayLost || end == End::DisplayLostNow || end == End::DisplayLostThenClose;
      if (lost) f.Form.DisplayLost(end == End::DisplayLostNow);
      if (end == End::DisplayLostNow) {
        // Nothing comes after the call: everything is on disk already.
        EXPECT_EQ(ProfileOnDisk("ANNA").Lives, timedOut ? 2 : 3);
      }
      if (end != End::DisplayLost && end != End::DisplayLostNow) f.Form.CloseRequested();
      if (end == End::CloseTwice) f.Form.CloseRequested();
      EXPECT_TRUE(f.Loop.Terminated());
      f.FormDestroy();
      EXPECT_EQ(f.DisplayWasLost(), lost);
      ASSERT_TRUE(Has("ANNA001.dat"));
      EXPECT_EQ(ProfileOnDisk("ANNA").Lives, timedOut ? 2 : 3);
      EXPECT_TRUE(backend_.Errors().empty()) << backend_.Errors().front();
      form_.reset();
    }
}

TEST_F(KeepProgress, OutOfSightTheLevelIsKeptAsAClosedOneAndBackInSightItPlaysOn) {
  // A browser may discard a tab in the background without closing it: what
  // a close would keep is on disk while the game is out of sight, and goes
  // again when it comes back (the level plays on, nothing is offered twice).
  struct Case {
    const char* name;
    bool inPlay, paused;
  } cases[] = {{"main menu", false, false}, {"in play", true, false}, {"paused", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "ANNA001.dat");
    Put("Players.dat", "ANNA\r\n");
    Put("001-0", LongLevel());
    TZumbrelGameForm& f = Start();
    if (c.inPlay) IntoPackOne(f);
    if (c.paused) {
      Click(572, 36);  // Menu
      RunUntil([&f] { return f.EBtn.Visible; });
    }
    f.Form.FocusLost();
    f.Form.Hidden(true);
    ASSERT_EQ(Has("ANNA001.dat"), c.inPlay);
    if (c.inPlay) {
      EXPECT_EQ(DecodeSavedGame(Get("ANNA001.dat"), "ANNA001.dat").LevelIndex, 0);
    }
    Run(500);
    f.Form.Hidden(false);
    f.Files.Settle();
    EXPECT_FALSE(Has("ANNA001.dat"));
    EXPECT_EQ(f.GameTim.Enabled() || f.GameMenuTim.Enabled(), c.inPlay);
    // Out of sight again, then closed: the close keeps it as ever.
    f.Form.Hidden(true);
    Close(f);
    EXPECT_EQ(Has("ANNA001.dat"), c.inPlay);
    EXPECT_TRUE(backend_.Errors().empty()) << backend_.Errors().front();
    form_.reset();
  }
}

TEST_F(KeepProgress, AClosedLevelIsOfferedByTheContinueDialog) {
  Put("Players.dat", "ANNA\r\n");
  Put("001-0", LongLevel());
  TZumbrelGameForm& f = Start();
  IntoPackOne(f);
  Run(3000);
  const double timeLeft = f.G.TimeLeft;
  Close(f);
  form_.reset();

  TZumbrelGameForm& g = Start();
  Click(104, 60);
  Click(105, 105);
  RunUntil([&g] { return g.ContBtn.Visible; });
  Click(320, 102);  // Continue
  RunUntil([&g] { return g.StartGameTim.Enabled(); });
  EXPECT_EQ(g.G.TimeLeft, std::nearbyint(timeLeft));
  EXPECT_FALSE(Has("ANNA001.dat"));
}

// --- the settings file beside the profile ----------------------------------------

// A folder from before the settings file: its player plays on as before,
// with every completed pack and the one volume kept, and the profile the
// game writes is the same 19 bytes, meaning the same.
TEST_F(KeepProgress, AnOlderFolderPlaysUnchanged) {
  ProfileData anna;
  anna.TrashCharge = 40, anna.TimeCharge = 100, anna.Score = 23456, anna.Lives = 2;
  anna.UnlockedPacks = 15 | 16, anna.CompletedPacks = 1 | 2, anna.FullScreen = false, anna.Volume = 60;
  const std::string bytes = EncodeProfile(anna);
  Put("Players.dat", "ANNA\r\n");
  Put("ANNAProfile.dat", bytes);
  for (int i = 0; i < 10; ++i) Put("001-" + std::to_string(i), WonAtOnceLevel());
  TZumbrelGameForm& f = Start();
  EXPECT_TRUE(backend_.Errors().empty());
  EXPECT_EQ(f.MusicVolume(), 60);
  EXPECT_EQ(f.EffectsVolume(), 60);
  EXPECT_FALSE(f.G.Settings.Relaxed);
  EXPECT_EQ(f.G.Settings.LevelsWon(1), 10);
  EXPECT_EQ(f.G.Settings.LevelsWon(2), 10);
  EXPECT_EQ(f.G.Settings.LevelsWon(4), 0);
  EXPECT_FALSE(f.G.Settings.DoneOnlyRelaxed(1));
  Close(f);
  EXPECT_EQ(Get("ANNAProfile.dat"), bytes);
  const PlayerSettings s = DecodeSettings(Get("ANNASettings.dat"));
  EXPECT_EQ(s.MusicVolume, 60);
  EXPECT_EQ(s.EffectsVolume, 60);
  EXPECT_EQ(s.DoneTimed, 3);

  // Half-way through pack 4, saved at its fourth level: three are won.
  std::string saved = Get("ANNASettings.dat");
  fs::remove(dir_ / "ANNASettings.dat");
  Put("ANNA004.dat", std::string(1, '\x03') + std::string(SavedGameFileSize - 1, '\0'));
  TZumbrelGameForm& h = Start();
  EXPECT_EQ(h.G.Settings.LevelsWon(4), 3);
  EXPECT_EQ(h.G.Settings.LevelsWon(1), 10);
  Close(h);
  Put("ANNASettings.dat", saved);

  // An older game that changes the one volume writes only the profile:
  // its volume then stands for both again.
  anna.Volume = 25;
  Put("ANNAProfile.dat", EncodeProfile(anna));
  TZumbrelGameForm& g = Start();
  EXPECT_EQ(g.MusicVolume(), 25);
  EXPECT_EQ(g.EffectsVolume(), 25);
}

TEST_F(KeepProgress, TheSettingsFileKeepsWhatItDoesNotKnowAndTheProfileKeepsTheEffectsVolume) {
  Put("Players.dat", "ANNA\r\n");
  ProfileData anna;
  anna.Volume = 30;
  Put("ANNAProfile.dat", EncodeProfile(anna));
  Put("ANNASettings.dat", "music-volume=80\neffects-volume=30\nfrom-a-newer-game=yes please\nrelaxed=1\n");
  TZumbrelGameForm& f = Start();
  EXPECT_EQ(f.MusicVolume(), 80);
  EXPECT_EQ(f.EffectsVolume(), 30);
  EXPECT_TRUE(f.G.Settings.Relaxed);
  f.SetMusicVolume(10);
  f.SetEffectsVolume(90);
  f.WriteProgress();
  EXPECT_EQ(ProfileOnDisk("ANNA").Volume, 90) << "the profile's one volume is the effects'";
  const std::string text = Get("ANNASettings.dat");
  EXPECT_NE(text.find("music-volume=10\n"), std::string::npos) << text;
  EXPECT_NE(text.find("effects-volume=90\n"), std::string::npos) << text;
  EXPECT_NE(text.find("from-a-newer-game=yes please\n"), std::string::npos) << text;
  Close(f);
}

TEST_F(KeepProgress, ASettingsFileThatCannotBeReadIsSaidAndNeverStopsThePlayer) {
  Put("Players.dat", "ANNA\r\n");
  ProfileData anna;
  anna.Score = 4321, anna.Volume = 40;
  Put("ANNAProfile.dat", EncodeProfile(anna));
  PutUnreadable("ANNASettings.dat", "music-volume=5\n");
  AsNobody();
  TZumbrelGameForm& f = Start();
  ASSERT_EQ(backend_.Errors(), std::vector<std::string>{CannotOpen("ANNASettings.dat", "Permission denied.")});
  EXPECT_EQ(f.G.PlayerName, "ANNA");
  EXPECT_EQ(f.G.Score, 4321);
  EXPECT_EQ(f.MusicVolume(), 40) << "the profile's volume";
  EXPECT_TRUE(f.MainMenuTim.Enabled());
  f.FormDestroy();
  AsRoot();
  EXPECT_EQ(Get("ANNASettings.dat"), "music-volume=5\n") << "never written over";
  EXPECT_EQ(ProfileOnDisk("ANNA").Score, 4321);
}

// --- what could not be read is never written over ----------------------------------

TEST_F(KeepProgress, AnUnreadableProfileAtStartIsSaidAndLeftAlone) {
  ProfileData anna;
  anna.Score = 777, anna.Lives = 9, anna.CompletedPacks = 5;
  const std::string annaBytes = EncodeProfile(anna);
  Put("Players.dat", "ANNA\r\nBOB\r\n");
  PutUnreadable("ANNAProfile.dat", annaBytes);
  AsNobody();
  TZumbrelGameForm& f = Start();
  ASSERT_EQ(backend_.Errors(), std::vector<std::string>{CannotOpen("ANNAProfile.dat", "Permission denied.")});
  EXPECT_TRUE(f.G.PlayerName.empty()) << "nobody is current until a readable player is chosen";
  EXPECT_TRUE(f.PlayersTim.Enabled()) << "the players dialog asks who plays";
  EXPECT_EQ(f.Players.Items, (std::vector<std::string>{"ANNA", "BOB"}));

  RunUntil([&f] { return f.Players.Visible; });
  f.Players.ItemIndex = 1;
  f.PlayersClick();
  EXPECT_EQ(f.G.PlayerName, "BOB");
  f.FormDestroy();
  AsRoot();
  EXPECT_EQ(Get("ANNAProfile.dat"), annaBytes);
  EXPECT_TRUE(Has("BOBProfile.dat"));
  EXPECT_EQ(Get("Players.dat"), "BOB\r\nANNA\r\n");
}

TEST_F(KeepProgress, SwitchingToAnUnreadablePlayerChangesNothing) {
  ProfileData bob, anna;
  bob.Score = 1200, bob.Lives = 5;
  anna.Score = 777;
  Put("Players.dat", "BOB\r\nANNA\r\n");
  Put("BOBProfile.dat", EncodeProfile(bob));
  const std::string annaBytes = EncodeProfile(anna);
  PutUnreadable("ANNAProfile.dat", annaBytes);
  AsNobody();
  TZumbrelGameForm& f = Start();
  ASSERT_EQ(f.G.PlayerName, "BOB");
  f.G.Score = 1500;  // BOB has played on

  f.OpenPlayersDialog();
  RunUntil([&f] { return f.Players.Visible; });
  f.Players.ItemIndex = 1;
  f.PlayersClick();
  EXPECT_EQ(backend_.Errors(), std::vector<std::string>{CannotOpen("ANNAProfile.dat", "Permission denied.")});
  EXPECT_EQ(f.G.PlayerName, "BOB");
  EXPECT_EQ(f.G.Score, 1500);
  EXPECT_EQ(f.G.Lives, 5);
  EXPECT_EQ(f.Players.Items, (std::vector<std::string>{"BOB", "ANNA"}));
  EXPECT_TRUE(f.Players.Visible) << "the dialog stays for another choice";

  f.FormDestroy();
  AsRoot();
  EXPECT_EQ(Get("ANNAProfile.dat"), annaBytes);
  EXPECT_EQ(ProfileOnDisk("BOB").Score, 1500);
}

// The name field writes upper case, but a register may hold a name in
// another case (an older game, a hand edit): adding it in any case chooses
// that player, with their profile, and drops no entry of the register.
TEST_F(KeepProgress, ANameInAnotherCaseChoosesThatPlayer) {
  const struct {
    const char *kept, *typed;
  } cases[] = {{"ann", "ANN"}, {"Ann", "ANN"}, {"\xC3\xA9mile", "\xC3\x89MILE"} /* émile, ÉMILE */};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept);
    form_.reset();
    ProfileData bob, kept;
    bob.Score = 1200;
    kept.Score = 777, kept.Lives = 6;
    Put("Players.dat", std::string("BOB\r\n") + c.kept + "\r\n");
    Put("BOBProfile.dat", EncodeProfile(bob));
    Put(std::string(c.kept) + "Profile.dat", EncodeProfile(kept));
    TZumbrelGameForm& f = Start();
    f.OpenPlayersDialog();
    RunUntil([&f] { return f.PlayerNameE.Visible; });
    f.PlayerNameE.Text = c.typed;
    f.AddBtnClick();
    EXPECT_EQ(f.G.PlayerName, c.kept);
    EXPECT_EQ(f.G.Score, 777);
    EXPECT_EQ(f.G.Lives, 6);
    EXPECT_EQ(Get("Players.dat"), std::string(c.kept) + "\r\nBOB\r\n");
    f.FormDestroy();
    EXPECT_FALSE(Has(std::string(c.typed) + "Profile.dat")) << "no second player of that name";
    EXPECT_EQ(ProfileOnDisk(c.kept).Score, 777);
  }
}

// Pipes, devices and links out of the folder are refused before they are
// opened: nothing blocks, nothing outside the folder is touched.
TEST_F(KeepProgress, APlayerFileThatIsNoPlainFileOfTheFolderIsRefused) {
  const fs::path outside = fs::path(Dir()).parent_path().string() + "-outside";
  fs::create_directories(outside);
  ProfileData elsewhere;
  elsewhere.Score = 4242;
  std::ofstream(outside / "x.dat", std::ios::binary) << EncodeProfile(elsewhere);
  const std::string notPlain = "It is not a regular file.";

  struct Case {
    const char* file;
    std::function<void()> make;
    std::string error;
  } cases[] = {
      {"Players.dat", [&] { ::mkfifo((dir_ / "Players.dat").c_str(), 0644); }, notPlain},
      {"ANNAProfile.dat", [&] { ::mkfifo((dir_ / "ANNAProfile.dat").c_str(), 0644); }, notPlain},
      {"ANNAProfile.dat", [&] { fs::create_symlink(outside / "x.dat", dir_ / "ANNAProfile.dat"); },
       "It is a link that leads out of the players' folder."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + (" " + c.error));
    for (const char* name : {"Players.dat", "ANNAProfile.dat", "ZEDProfile.dat"}) fs::remove(dir_ / name);
    if (std::string(c.file) != "Players.dat") Put("Players.dat", "ANNA\r\n");
    c.make();
    const size_t before = backend_.Errors().size();
    TZumbrelGameForm& f = Start();
    ASSERT_EQ(backend_.Errors().size(), before + 1);
    EXPECT_EQ(backend_.Errors().back(), CannotOpen(c.file, c.error));
    EXPECT_TRUE(f.PlayersTim.Enabled());
    RunUntil([&f] { return f.AddBtn.Visible; });
    f.PlayerNameE.Text = "ZED";
    f.AddBtnClick();
    EXPECT_EQ(f.G.PlayerName, "ZED");
    f.FormDestroy();
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(dir_ / c.file))) << "left as it was";
    EXPECT_TRUE(Has("ZEDProfile.dat"));
    EXPECT_EQ(backend_.Errors().size(), before + 1) << "and nothing else to say";
    form_.reset();
  }
  std::ifstream in(outside / "x.dat", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), EncodeProfile(elsewhere));
  fs::remove_all(outside);
}

TEST_F(KeepProgress, SaveAndExitIntoAPipeIsRefusedAndKeepsTheGame) {
  Put("Players.dat", "ANNA\r\n");
  Put("001-0", LongLevel());
  ASSERT_EQ(::mkfifo((dir_ / "ANNA001.dat").c_str(), 0644), 0);
  TZumbrelGameForm& f = Start();
  IntoPackOne(f);
  Click(572, 36);
  RunUntil([&f] { return f.SEBtn.Visible; });
  Click(320, 174);  // Save && Exit
  EXPECT_EQ(backend_.Errors(), std::vector<std::string>{CannotOpen("ANNA001.dat", "It is not a regular file.")});
  EXPECT_TRUE(f.SEBtn.Visible) << "the pause menu stays with the game";
  EXPECT_TRUE(fs::is_fifo(dir_ / "ANNA001.dat"));
}

// --- one game per players' folder ---------------------------------------------------

TEST_F(KeepProgress, ASecondGameOnTheSameFolderLeavesEveryFileAlone) {
  Put("Players.dat", "ANNA\r\n");
  TZumbrelGameForm& first = Start();
  first.G.Score = 50;
  {
    platform::HeadlessBackend otherBackend;
    TZumbrelGameForm second(otherBackend, Dir(), 2);
    try {
      second.FormCreate();
      ADD_FAILURE() << "the second game started";
    } catch (const platform::GameError& e) {
      EXPECT_NE(std::string(e.what()).find("already running"), std::string::npos) << e.what();
    }
    second.FormDestroy();
  }
  EXPECT_EQ(Get("Players.dat"), "ANNA\r\n");
  EXPECT_FALSE(Has("ANNAProfile.dat")) << "the second game wrote nothing";

  first.FormDestroy();
  form_.reset();
  EXPECT_EQ(ProfileOnDisk("ANNA").Score, 50);
  TZumbrelGameForm& again = Start();  // the folder is free once the first has ended
  EXPECT_EQ(again.G.Score, 50);
}

// --- a failed write is tried again ----------------------------------------------------

TEST_F(KeepProgress, AFailedProfileIsWrittenAtTheNextWritePointAndSaidAgainOnlyWhenLost) {
  ProfileData anna;
  anna.Score = 300;
  Put("Players.dat", "ANNA\r\nBOB\r\n");
  Put("ANNAProfile.dat", EncodeProfile(anna));
  TZumbrelGameForm& f = Start();
  f.G.Score = 900;  // ANNA's progress
  auto choose = [&](int index) {
    f.OpenPlayersDialog();
    RunUntil([&f] { return f.Players.Visible; });
    f.Players.ItemIndex = index;
    f.PlayersClick();
  };

  // The disk is full at the switch (a file-size limit stands for it, and
  // must not kill the game): ANNA's profile and the register are said once.
  FileSizeLimit(0);
  choose(1);
  ASSERT_EQ(f.G.PlayerName, "BOB");
  ASSERT_EQ(backend_.Errors(), std::vector<std::string>{CannotOpen("ANNAProfile.dat", "File too large.") + "\n" +
                                                        CannotOpen("Players.dat", "File too large.")});
  EXPECT_EQ(ProfileOnDisk("ANNA").Score, 300);

  // Room again: the next write point (an option changed) writes them too.
  FileSizeLimit(RLIM_INFINITY);
  f.WriteProgress();
  EXPECT_EQ(ProfileOnDisk("ANNA").Score, 900);
  EXPECT_EQ(Get("Players.dat"), "BOB\r\nANNA\r\n");
  EXPECT_EQ(backend_.Errors().size(), 1u) << "a success says nothing";

  // Full again until the end: the end's last try says what is lost.
  FileSizeLimit(0);
  choose(1);
  EXPECT_EQ(backend_.Errors().size(), 2u);
  f.FormDestroy();
  ASSERT_EQ(backend_.Errors().size(), 3u);
  EXPECT_NE(backend_.Errors().back().find("BOBProfile.dat"), std::string::npos);
  EXPECT_EQ(ProfileOnDisk("ANNA").Score, 900);
  FileSizeLimit(RLIM_INFINITY);
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << "left behind: " << e.path();
}

// --- names whose files the folder cannot hold ------------------------------------------

TEST_F(KeepProgress, ANameIsRefusedWhenItsFilesWouldNotFitTheFolder) {
  const size_t max = platform::NameMax(Dir());
  ASSERT_LT(max, 100000u);
  const size_t room = max - LongestFileNameFor("") - platform::TempSuffixMax;
  std::string wide;
  for (int i = 0; i < 64; ++i) wide += "\xF0\x9D\x95\x8F";  // four bytes each
  struct Case {
    std::string name;
    bool accepted;
  } cases[] = {{std::string(room, 'A'), true}, {std::string(room + 1, 'A'), false}, {wide, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.name.size()) + " bytes");
    TZumbrelGameForm& f = Start();
    RunUntil([&f] { return f.AddBtn.Visible; });
    f.PlayerNameE.Text = c.name;
    f.AddBtnClick();
    EXPECT_EQ(f.G.PlayerName.empty(), !c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(f.G.CaptionLine2, "good name");
    }
    f.FormDestroy();
    std::error_code ec;  // a name too long for the folder cannot even be looked up
    EXPECT_EQ(fs::exists(dir_ / (c.name + "Profile.dat"), ec), c.accepted);
    EXPECT_TRUE(backend_.Errors().empty()) << backend_.Errors().front();
    form_.reset();
    fs::remove(dir_ / "Players.dat");
  }
  // Such a name in the register is skipped like any name that cannot be a
  // file name.
  Put("Players.dat", std::string(room + 1, 'B') + "\r\nANNA\r\n");
  TZumbrelGameForm& f = Start();
  EXPECT_EQ(f.G.PlayerName, "ANNA");
  EXPECT_EQ(f.Players.Items, std::vector<std::string>{"ANNA"});
}

}  // namespace

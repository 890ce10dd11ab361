// Where the game finds its data and where it keeps its players: beside the
// executable when it may, in the installation's share folder and the user's
// XDG data folder when it is installed.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "GameFixture.h"
#include "app/GameDir.h"
#include "board/PlayerFiles.h"

namespace {

void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << "x";
}

std::string Slashed(const fs::path& p) { return p.string() + "/"; }

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  explicit EnvVar(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;
  void Set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_, value->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// --- the data folder ---------------------------------------------------------

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("zumbrel-dirs-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(DataFolder, TheFirstFolderThatHoldsTheDataWins) {
  struct Case {
    const char* holding;  // which of the folders a, b, c hold the marker
    const char* found;
  };
  const Case cases[] = {{"abc", "a"}, {"bc", "b"}, {"c", "c"}, {"ac", "a"}, {"", "a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holding);
    fs::remove_all(root_);
    std::vector<std::string> candidates;
    for (const char* name : {"a", "b", "c"}) {
      fs::create_directories(root_ / name);
      candidates.push_back(Slashed(root_ / name));
    }
    for (const char* h = c.holding; *h; ++h) Touch(root_ / std::string(1, *h) / DataMarkerFile);
    // Other data files alone do not make a data folder.
    Touch(root_ / "a" / "match.wav");
    EXPECT_EQ(FindDataDir(candidates), Slashed(root_ / c.found));
  }
}

TEST_F(DataFolder, AnInstalledGameFindsItsShareFolderByAPlainName) {
  const fs::path bin = root_ / "bin";
  fs::create_directories(bin);
  const std::vector<std::string> candidates = DataDirCandidates(Slashed(bin));
  ASSERT_GE(candidates.size(), 2u);
  EXPECT_EQ(candidates.front(), Slashed(bin));
  EXPECT_EQ(candidates.back(), InstalledDataAbsolute());

  const fs::path share = (bin / InstalledDataRelative()).lexically_normal();
  Touch(share / DataMarkerFile);
  const std::string found = FindDataDir(candidates);
  EXPECT_EQ(found.find(".."), std::string::npos) << found;
  EXPECT_TRUE(fs::equivalent(found, share));
  EXPECT_EQ(found.back(), '/');

  // Data beside the executable come first.
  Touch(bin / DataMarkerFile);
  EXPECT_EQ(FindDataDir(candidates), Slashed(bin));
}

// --- the user's folder ---------------------------------------------------------

// A game folder with the data, and beside it a home for the player. The
// game folder can be locked: as root, whom permission bits do not stop, the
// test then runs as nobody.
class UserFolder : public LockableFolderFixture {
 protected:
  void SetUp() override {
    LockableFolderFixture::SetUp();
    home_ = dir_.string() + "-home";
    fs::remove_all(home_);
    fs::create_directories(home_);
    // nobody must be able to make its folders here.
    fs::permissions(home_, fs::perms::all);
  }
  void TearDown() override {
    Unlock();
    form_.reset();
    fs::remove_all(home_);
    LockableFolderFixture::TearDown();
  }

  fs::path home_;
  EnvVar xdg_{"XDG_DATA_HOME"}, homeVar_{"HOME"};
};

TEST_F(UserFolder, AWritableGameFolderKeepsThePlayers) {
  xdg_.Set(home_.string() + "/xdg");
  const GameFolders f = LocateGameFolders(Dir());
  EXPECT_EQ(f.Data, Dir());
  EXPECT_EQ(f.User, Dir());
  EXPECT_FALSE(fs::exists(home_ / "xdg")) << "no folder is made that is not used";
  EXPECT_TRUE(OwnFiles().empty()) << "the check leaves nothing behind";
}

TEST_F(UserFolder, AnUnwritableGameFolderSendsThePlayersToTheXdgFolder) {
  Touch(home_ / "file");
  struct Case {
    const char* name;
    std::optional<std::string> xdg, home;
    std::string user;  // empty: the game folder
  };
  const std::string h = home_.string();
  const Case cases[] = {
      {"XDG_DATA_HOME", h + "/xdg", h + "/home", h + "/xdg/zumbrel/"},
      {"XDG_DATA_HOME with a slash", h + "/xdg2/", h + "/home", h + "/xdg2/zumbrel/"},
      {"a relative XDG_DATA_HOME is ignored", std::string("rel/xdg"), h + "/home", h + "/home/.local/share/zumbrel/"},
      {"an empty XDG_DATA_HOME is ignored", std::string(""), h + "/home", h + "/home/.local/share/zumbrel/"},
      {"no XDG_DATA_HOME", std::nullopt, h + "/home2", h + "/home2/.local/share/zumbrel/"},
      {"a folder that cannot be made", h + "/file/xdg", h + "/home", ""},
  };
  Lock();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xdg_.Set(c.xdg);
    homeVar_.Set(c.home);
    // --help only looks, and must name the folder the game will really use.
    const GameFolders looked = LocateGameFolders(Dir(), false);
    const GameFolders f = LocateGameFolders(Dir());
    EXPECT_EQ(looked.User, f.User);
    EXPECT_EQ(f.Data, Dir());
    EXPECT_EQ(f.User, c.user.empty() ? Dir() : c.user);
    if (!c.user.empty()) {
      EXPECT_TRUE(fs::is_directory(c.user));
    }
  }
}

TEST_F(UserFolder, NewFoldersArePrivateAndOldOnesKeepTheirMode) {
  // An old home that nobody, too, may write in.
  fs::create_directories(home_ / "home");
  ASSERT_EQ(::chmod((home_ / "home").c_str(), 0777), 0);
  xdg_.Set(std::nullopt);
  homeVar_.Set(home_.string() + "/home");
  Lock();
  const GameFolders f = LocateGameFolders(Dir());
  Unlock();
  ASSERT_EQ(f.User, home_.string() + "/home/.local/share/zumbrel/");
  EXPECT_EQ(ModeOf(home_ / "home"), 0777u);
  for (const char* made : {"home/.local", "home/.local/share", "home/.local/share/zumbrel"})
    EXPECT_EQ(ModeOf(home_ / made), 0700u) << made;
}

TEST_F(UserFolder, AnInstalledGameNeverWritesItsDataFolder) {
  // bin/zumbrel with its data in the share folder, all of it writable.
  const fs::path bin = home_ / "usr" / "bin";
  const fs::path share = (bin / InstalledDataRelative()).lexically_normal();
  fs::create_directories(bin);
  Touch(share / DataMarkerFile);
  xdg_.Set(home_.string() + "/xdg");
  const GameFolders f = LocateGameFolders(Slashed(bin));
  EXPECT_TRUE(fs::equivalent(f.Data, share));
  EXPECT_EQ(f.User, home_.string() + "/xdg/zumbrel/");

  // --help only looks.
  fs::remove_all(home_ / "xdg");
  EXPECT_EQ(LocateGameFolders(Slashed(bin), false).User, f.User);
  EXPECT_FALSE(fs::exists(home_ / "xdg"));
}

// The whole game in a read-only game folder: the first start adds a player,
// the register, the profile and a saved game go to the XDG folder, and the
// next start reads them back from there.
TEST_F(UserFolder, AGameInAReadOnlyFolderKeepsItsPlayersInTheXdgFolder) {
  xdg_.Set(home_.string() + "/xdg");
  const std::string user = home_.string() + "/xdg/zumbrel/";
  Lock();
  const GameFolders folders = LocateGameFolders(Dir());
  ASSERT_EQ(folders.User, user);
  {
    form_ = std::make_unique<TZumbrelGameForm>(backend_, folders, 1);
    TZumbrelGameForm& f = *form_;
    f.FormCreate();
    for (int ms = 0; ms < 6000 && !f.AddBtn.Visible; ms += 10) Run(10);
    ASSERT_TRUE(f.AddBtn.Visible);
    f.PlayerNameE.Text = "ZED";
    f.AddBtnClick();
    ASSERT_EQ(f.G.PlayerName, "ZED");
    for (int ms = 0; ms < 6000 && !f.MainMenuTim.Enabled(); ms += 10) Run(10);
    f.SGBtnClick();
    Click(105, 105);  // pack 1
    for (int ms = 0; ms < 8000 && !f.GameTim.Enabled(); ms += 10) Run(10);
    ASSERT_TRUE(f.GameTim.Enabled());
    f.G.Score = 4321;
    EXPECT_TRUE(f.SaveGame());
    f.FormDestroy();
  }
  EXPECT_TRUE(backend_.Errors().empty()) << backend_.Errors().front();
  EXPECT_EQ(platform::ReadWholeFile(user + "Players.dat"), "ZED\r\n");
  EXPECT_TRUE(platform::FileExists(user + "ZEDProfile.dat"));
  EXPECT_TRUE(platform::FileExists(user + "ZED001.dat"));
  Unlock();
  EXPECT_TRUE(OwnFiles().empty()) << "the game folder is untouched";

  // The next start, from the same folders, knows ZED.
  Lock();
  TZumbrelGameForm& f = *(form_ = std::make_unique<TZumbrelGameForm>(backend_, LocateGameFolders(Dir()), 2));
  f.FormCreate();
  EXPECT_EQ(f.G.PlayerName, "ZED");
  EXPECT_TRUE(f.MainMenuTim.Enabled()) << "no first-start players dialog";
  EXPECT_EQ(f.G.Score, 4321);
  f.G.CurrentPack = 1;
  EXPECT_EQ(f.SavedGameFileName(), user + "ZED001.dat");
  f.FormDestroy();
  EXPECT_TRUE(backend_.Errors().empty());
}

// A game folder that holds players is where they are, also when its disk has
// no room left (here: no free inode) at the start: they are not begun anew
// elsewhere, and the player is told why saving may fail.
TEST_F(DataFolder, AFullGameFolderWithPlayersKeepsThem) {
  const fs::path game = root_ / "game";
  fs::create_directories(game);
  if (::mount("none", game.c_str(), "tmpfs", 0, "size=1m,nr_inodes=16") != 0)
    GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount(at.c_str()); }
  } unmount{game.string()};
  EnvVar xdg("XDG_DATA_HOME");
  xdg.Set(root_.string() + "/xdg");
  Touch(game / DataMarkerFile);
  Touch(game / "Players.dat");
  for (int i = 0; FolderWritable(Slashed(game)); ++i) Touch(game / ("filler" + std::to_string(i)));

  const GameFolders f = LocateGameFolders(Slashed(game));
  EXPECT_EQ(f.User, Slashed(game));
  EXPECT_NE(f.Notice.find(Slashed(game)), std::string::npos) << f.Notice;
  EXPECT_NE(f.Notice.find("No space left on device"), std::string::npos) << f.Notice;
  EXPECT_FALSE(fs::exists(root_ / "xdg")) << "no second set of players";

  // Without players there is nothing to keep: the XDG folder, as before.
  fs::remove(game / "Players.dat");
  Touch(game / "filler-last");
  EXPECT_EQ(LocateGameFolders(Slashed(game)).User, root_.string() + "/xdg/zumbrel/");
}

// A game folder the player may not write (after "sudo ./play", say) that
// holds players: they are carried over to the XDG folder once, byte for
// byte, and the start says so, naming both folders.
TEST_F(UserFolder, PlayersOfAFolderThePlayerMayNotWriteAreCarriedOver) {
  ProfileData ann;
  ann.Score = 4321, ann.Lives = 7;
  Put("Players.dat", "ANN\r\nBOB\r\n");
  Put("ANNProfile.dat", EncodeProfile(ann));
  Put("ANN004.dat", std::string(14415, 'x'));
  Put("BOBProfile.dat", "short");
  xdg_.Set(home_.string() + "/xdg");
  const std::string user = home_.string() + "/xdg/zumbrel/";
  Lock();
  const GameFolders f = LocateGameFolders(Dir());
  ASSERT_EQ(f.User, user);
  for (const char* name : {"Players.dat", "ANNProfile.dat", "ANN004.dat", "BOBProfile.dat"})
    EXPECT_EQ(platform::ReadWholeFile(user + name), Get(name)) << name;
  EXPECT_NE(f.Notice.find(Dir()), std::string::npos) << f.Notice;
  EXPECT_NE(f.Notice.find(user), std::string::npos) << f.Notice;
  EXPECT_NE(f.Notice.find("Permission denied"), std::string::npos) << f.Notice;

  // The game starts with ANN's progress and says where it is.
  form_ = std::make_unique<TZumbrelGameForm>(backend_, f, 1);
  form_->FormCreate();
  EXPECT_EQ(form_->G.PlayerName, "ANN");
  EXPECT_EQ(form_->G.Score, 4321);
  EXPECT_EQ(backend_.Errors(), std::vector<std::string>{f.Notice});
  form_->FormDestroy();
  form_.reset();

  // Once only: what the player has done since in the XDG folder stays.
  platform::WriteWholeFile(user + "Players.dat", "BOB\r\nANN\r\n");
  const GameFolders again = LocateGameFolders(Dir());
  EXPECT_EQ(again.User, user);
  EXPECT_EQ(again.Notice, "");
  EXPECT_EQ(platform::ReadWholeFile(user + "Players.dat"), "BOB\r\nANN\r\n");
}

}  // namespace

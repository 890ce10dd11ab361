// A level handed to the game from outside: the command line's file argument
// (a path or a file manager's file:// address), the page address's
// "#level=CODE", the untrusted file itself, and the form keeping the level
// until a player is at rest in the menus.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "app/ownlevels/OpenFromOutside.h"
#include "board/CustomLevel.h"
#include "board/LevelCode.h"
#include "tests/app/GameFixture.h"

namespace {

CustomLevel Nest() { return CustomLevel{LevelOf(OpenLevelCodes()), "Bee's nest", std::nullopt}; }

TEST(OpenFromOutside, FileArgumentsBecomePaths) {
  const struct {
    const char* argument;
    std::optional<std::string> path;
  } cases[] = {
      {"level.zlevel", "level.zlevel"},
      {"/home/ann/My level.zlevel", "/home/ann/My level.zlevel"},
      {"file:///home/ann/My%20level.zlevel", "/home/ann/My level.zlevel"},
      {"file://localhost/tmp/a%c3%a9.zlevel", "/tmp/a\xc3\xa9.zlevel"},
      {"file:///tmp/100%25.zlevel", "/tmp/100%.zlevel"},
      {"file:///tmp/x.zlevel?query#part", "/tmp/x.zlevel"},
      {"file:relative.zlevel", "file:relative.zlevel"},  // no address: a name like any
      {"file://otherhost/tmp/x.zlevel", std::nullopt},   // not this computer's file
      {"file://", std::nullopt},
      {"file:///tmp/%zz.zlevel", std::nullopt},  // a broken escape
      {"file:///tmp/%4", std::nullopt},
      {"file:///tmp/a%00b.zlevel", std::nullopt},  // a NUL would cut the path short
  };
  for (const auto& c : cases) EXPECT_EQ(PathOfFileArgument(c.argument), c.path) << c.argument;
  // This computer by its own name, as some file managers write it.
  char host[256] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(PathOfFileArgument("file://" + std::string(host) + "/tmp/x.zlevel"), "/tmp/x.zlevel");
}

TEST(OpenFromOutside, AddressesNameALevelOnlyWithLevelEquals) {
  const struct {
    const char* hash;
    std::optional<std::string> code;
  } cases[] = {
      {"#level=ABC123", "ABC123"},
      {"level=ABC123", "ABC123"},
      {"#from=chat&level=AB%20C", "AB C"},
      {"#level=AB&level=CD", "AB"},
      {"#level=", ""},            // named, but empty: the reader says so
      {"#level=A%zzB", "A%zzB"},  // a broken escape goes to the reader as it is
      {"", std::nullopt},
      {"#", std::nullopt},
      {"#levels=ABC", std::nullopt},
      {"#mylevel=ABC", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(LevelCodeOfAddress(c.hash), c.code) << c.hash;
}

class ReadLevelArgumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zumbrel-outside-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return Path(name);
  }
  fs::path dir_;
};

TEST_F(ReadLevelArgumentTest, ReadsAFileByPathOrAddressWithItsTitle) {
  Put("a nest.zlevel", CustomLevelFileBytes(Nest()));
  for (const std::string& argument : {Path("a nest.zlevel"), "file://" + Path("a%20nest.zlevel")}) {
    const LevelRead read = ReadLevelArgument(argument);
    ASSERT_TRUE(read.Level) << argument << ": " << read.Error;
    EXPECT_EQ(read.Level->Title, "Bee's nest");
    EXPECT_EQ(LevelFileBytes(read.Level->Level), LevelFileBytes(Nest().Level));
  }
}

// Each refusal comes at once with a message that names the file and says
// why; none blocks or reads what it need not.
TEST_F(ReadLevelArgumentTest, RefusesWhatIsNoLevelFile) {
  fs::create_directories(dir_ / "folder");
  ASSERT_EQ(::mkfifo(Path("pipe.zlevel").c_str(), 0600), 0);
  // Far beyond the limit, but sparse: reading it would take long.
  {
    const int fd = ::open(Path("huge.zlevel").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 33), 0);
    ::close(fd);
  }
  Put("short.zlevel", "ZB");
  const struct {
    std::string argument, says;
  } cases[] = {
      {Path("missing.zlevel"), "No such file"},
      {Path("folder"), "directory"},
      {Path("pipe.zlevel"), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {Path("huge.zlevel"), "too large (8589934592 bytes)"},
      {Path("short.zlevel"), "short.zlevel"},
      {"file://elsewhere" + Path("x.zlevel"), "names no level file"},
  };
  for (const auto& c : cases) {
    const LevelRead read = ReadLevelArgument(c.argument);
    EXPECT_FALSE(read.Level) << c.argument;
    EXPECT_NE(read.Error.find(c.says), std::string::npos) << c.argument << ": " << read.Error;
  }
}

// The form's side: the level waits for a player at rest in the menus.
class OpenFromOutsideGame : public GameFixture {
 protected:
  bool Playing(const TZumbrelGameForm& f) const { return f.Side.Origin == SideOrigin::Shared; }
  static LevelRead Good() { return LevelRead{Nest(), ""}; }
};

TEST_F(OpenFromOutsideGame, AFirstStartPlaysItOnceThePlayerIsChosen) {
  TZumbrelGameForm& f = Start();
  ASSERT_TRUE(f.PlayersTim.Enabled());
  f.OpenFromOutside(Good());
  Run(1500);
  EXPECT_FALSE(Playing(f)) << "the level came before a player";
  EXPECT_TRUE(f.LevelOnStart);
  f.PlayerNameE.Text = "ANN";
  f.AddBtnClick();
  Run(2000);
  EXPECT_TRUE(Playing(f));
  EXPECT_EQ(f.Side.Title, "Bee's nest");
  EXPECT_EQ(f.G.PlayerName, "ANN");
  EXPECT_FALSE(f.LevelOnStart);
}

TEST_F(OpenFromOutsideGame, AKnownPlayerPlaysItOnceTheMainMenuStands) {
  Put("Players.dat", "ANN\r\n");
  TZumbrelGameForm& f = Start();
  f.OpenFromOutside(Good());
  EXPECT_FALSE(Playing(f)) << "not inside the start";
  Run(20);
  EXPECT_TRUE(Playing(f));
  EXPECT_TRUE(f.StartGameTim.Enabled());
}

TEST_F(OpenFromOutsideGame, ALevelInPlayIsNeverCutShort) {
  TZumbrelGameForm& f = BeginLevel(LevelFileBytes(OpenLevelCodes()));
  f.OpenFromOutside(Good());
  Run(3000);
  EXPECT_FALSE(Playing(f));
  EXPECT_EQ(f.G.CurrentPack, 1);
  // Left through the menu: the main menu comes, and the level with it.
  f.ShowMainMenu();
  Run(20);
  EXPECT_TRUE(Playing(f));
}

TEST_F(OpenFromOutsideGame, ABadLevelIsSaidAndTheGameGoesOn) {
  Put("Players.dat", "ANN\r\n");
  TZumbrelGameForm& f = Start();
  f.OpenFromOutside(DecodeLevelCode("NOT A CODE"));
  ASSERT_FALSE(log_.empty());
  EXPECT_TRUE(log_.back().starts_with("error ")) << log_.back();
  Run(500);
  EXPECT_FALSE(Playing(f));
  EXPECT_TRUE(f.MainMenuTim.Enabled());
}

}  // namespace

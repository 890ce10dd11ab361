// The level codes of the generator's levels, and zumbrel's two code
// commands run as a player runs them: from a terminal, without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "board/LevelCode.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every designed level is playable by the check the editor uses, and comes
// back from its code as the very same 156 bytes.
TEST(DesignedLevelCodes, EveryLevelComesBackFromItsCode) {
  int levels = 0;
  for (const auto& e : fs::directory_iterator(ZB_GAME_DIR)) {
    const std::string name = e.path().filename().string();
    // "NNN-I", the names of the designed levels.
    auto digit = [&](size_t i) { return name[i] >= '0' && name[i] <= '9'; };
    if (name.size() != 5 || name[3] != '-' || !digit(0) || !digit(1) || !digit(2) || !digit(4)) continue;
    ++levels;
    const std::string file = Bytes(e.path());
    const LevelRead read = ReadLevelFile(file, name);
    ASSERT_TRUE(read.Level) << read.Error;
    const std::string code = EncodeLevelCode(*read.Level);
    EXPECT_LE(code.size(), MaxCodeLength) << name;
    const LevelRead back = DecodeLevelCode(code);
    ASSERT_TRUE(back.Level) << name << ": " << back.Error;
    EXPECT_EQ(LevelFileBytes(back.Level->Level), file) << name;
  }
  EXPECT_EQ(levels, 100);
}

#ifdef ZB_ZUMBREL
struct CommandRun {
  int Status = -1;
  std::string Out, Err;
};

class CodeCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zumbrel-code-commands-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "xdg");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // zumbrel with these arguments (quoted for the shell by the caller), in
  // English, without a display and with an empty data home of its own.
  CommandRun Zumbrel(const std::string& args) {
    const fs::path err = dir_ / "stderr";
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY LANGUAGE= LC_ALL=C.UTF-8 XDG_DATA_HOME=" + (dir_ / "xdg").string() + " " +
        ZB_ZUMBREL + " " + args + " 2>" + err.string();
    CommandRun r;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;) r.Out.append(buf.data(), n);
    const int status = ::pclose(p);
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Err = Bytes(err);
    return r;
  }

  fs::path dir_;
};

TEST_F(CodeCommands, PrintAndCheckCodesWithoutTheGame) {
  CustomLevel level = *ReadLevelFile(Bytes(fs::path(ZB_GAME_DIR) / "016-4"), "016-4").Level;
  level.Title = "Honey moon";
  const std::string code = EncodeLevelCode(level);
  std::ofstream(dir_ / "mine.zlevel", std::ios::binary) << CustomLevelFileBytes(level);
  std::ofstream(dir_ / "short.zlevel", std::ios::binary) << "too short";
  std::string typo = code;
  typo[5] = typo[5] == 'A' ? 'B' : 'A';
  std::string grouped;  // as a player might type it: in groups, unquoted
  for (size_t i = 0; i < code.size(); i += 5) grouped += code.substr(i, 5) + " ";

  const struct Case {
    const char* What;
    std::string Args;
    int Status;
    std::string Out;  // stdout starts with this (nothing: is empty)
    const char* Err;  // stderr holds this
  } cases[] = {
      {"a good file", "--print-code " + (dir_ / "mine.zlevel").string(), 0, code + "\n", ""},
      {"a short file", "--print-code " + (dir_ / "short.zlevel").string(), 1, "", "holds 9 bytes instead of 156"},
      {"no file", "--print-code " + (dir_ / "none.zlevel").string(), 1, "", "Cannot open file"},
      {"no argument", "--print-code", 2, "", "needs one level file"},
      {"a good code", "--check-code " + code, 0,
       "A good level code: \"Honey moon\". Object kinds: " + std::to_string(level.Level.ObjectKindCount) +
           ", time limit: " + std::to_string(level.Level.TimeLimit) + " s, cells with dark layers: ",
       ""},
      {"a code in groups", "--check-code " + grouped, 0, "A good level code: \"Honey moon\"", ""},
      {"a mistyped code", "--check-code " + typo, 1, "", "has a mistake: check each letter"},
      {"a cut code", "--check-code " + code.substr(0, 20), 1, "", "cut short"},
  };
  for (const Case& c : cases) {
    const CommandRun r = Zumbrel(c.Args);
    EXPECT_EQ(r.Status, c.Status) << c.What << "\n" << r.Err;
    if (c.Out.empty())
      EXPECT_EQ(r.Out, "") << c.What;
    else
      EXPECT_EQ(r.Out.rfind(c.Out, 0), 0u) << c.What << ": " << r.Out;
    EXPECT_NE(r.Err.find(c.Err), std::string::npos) << c.What << ": " << r.Err;
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), c.Status == 0 ? 1 : 0) << c.What << ": one line";
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "xdg")) << "the commands made a players' folder";
}
#endif

}  // namespace

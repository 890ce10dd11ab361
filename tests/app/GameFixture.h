// A fresh game on the headless backend, in a temporary game folder that
// links to the generated data files, so that each test has its own players
// and profiles.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ZumbrelGameForm.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/LevelFileBuilder.h"

namespace fs = std::filesystem;

// Kinds for a board at rest: along every line of the honeycomb the kind
// steps by one, modulo 3, so three kinds make no line and no move anywhere.
inline int NoLineKind(int c, int r) { return 1 + (2 * r + c % 2) % 3; }

// The same with one move far from where the tests play, so that the game
// tick never shuffles: swapping (12, 8) with (11, 8) completes (12, 6..8).
inline int FarMoveKind(int c, int r) {
  if ((c == 12 && (r == 6 || r == 7)) || (c == 11 && r == 8)) return 4;
  return NoLineKind(c, r);
}

// The codes of a level whose every cell is `code`, kept open by two dark
// layers at (14, 9).
inline std::string OpenLevelCodes(char code = '1') {
  std::string codes(150, code);
  codes[15 * 9 + 14] = '3';
  return codes;
}

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zumbrel-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& e : fs::directory_iterator(ZB_GAME_DIR)) {
      const std::string name = e.path().filename().string();
      if (!e.is_regular_file() || name.starts_with("zumbrel") || name == "Players.dat" ||
          name.ends_with("Profile.dat") || name.ends_with("Settings.dat") || name == "Records.dat")
        continue;
      fs::create_symlink(e.path(), dir_ / name);
    }
    backend_.Log = [this](const std::string& line) { log_.push_back(line); };
  }
  void TearDown() override {
    form_.reset();
    fs::remove_all(dir_);
  }

  std::string Dir() const { return dir_.string() + "/"; }
  void Put(const std::string& name, const std::string& bytes) {
    fs::remove(dir_ / name);
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Has(const std::string& name) const { return fs::exists(dir_ / name); }

  TZumbrelGameForm& Start(uint32_t seed = 1) {
    form_ = std::make_unique<TZumbrelGameForm>(backend_, Dir(), seed);
    form_->FormCreate();
    return *form_;
  }
  // The game started with `player` and `level` (LevelFileBytes) as the
  // first level of pack 1, entered as the pack screen enters it; returns once
  // its start transition has begun.
  TZumbrelGameForm& BeginLevel(const std::string& level, const std::string& player = "ANN") {
    Put("Players.dat", player + "\r\n");
    Put("001-0", level);
    form_.reset();
    TZumbrelGameForm& f = Start();
    f.StartLevelOfPack(1, 0);
    return f;
  }
  // The game on the first level of pack 1 with these codes, playing, its
  // board at rest with kind(c, r) in every real cell, nothing selected, no
  // score and nothing logged yet.
  TZumbrelGameForm& PlayAtRest(const std::string& codes, const std::function<int(int, int)>& kind,
                               uint16_t seconds = 300) {
    TZumbrelGameForm& f = BeginLevel(LevelFileBytes(codes, LevelSpec{.Seconds = seconds}));
    for (int ms = 0; ms < 3000 && !f.GameTim.Enabled(); ms += 10) Run(10);
    EXPECT_TRUE(f.GameTim.Enabled());
    FillBoard(kind);
    f.G.SelectedCell = NoCell;
    f.G.Score = f.G.ShownScore = 0;
    log_.clear();
    return f;
  }
  // Every real cell of the board holds kind(c, r), lying still, neither
  // marked nor selected.
  void FillBoard(const std::function<int(int, int)>& kind) {
    for (TBoardCell& cell : form_->G.Board) {
      cell.Kind = cell.Code != 0 ? static_cast<uint8_t>(kind(cell.Col, cell.Row)) : 0;
      cell.SwapProgress = cell.FallOffset = cell.FadeLevel = 0;
      cell.Marked = cell.Selected = false;
    }
  }
  void Run(uint32_t ms) { form_->Loop.RunUntil(backend_.TickCount() + ms); }
  void Click(int x, int y) {
    form_->Form.MouseDown(platform::MouseButton::Left, x, y);
    form_->Form.MouseUp(platform::MouseButton::Left, x, y);
  }
  bool Logged(const std::string& line) const { return std::find(log_.begin(), log_.end(), line) != log_.end(); }

  fs::path dir_;
  platform::HeadlessBackend backend_;
  std::unique_ptr<TZumbrelGameForm> form_;
  std::vector<std::string> log_;
};

// A game folder that a test can make unwritable, as an installed game's
// folder is. Permission bits do not stop root: as root the test then runs as
// nobody while the folder is locked.
class LockableFolderFixture : public GameFixture {
 protected:
  void TearDown() override {
    Unlock();
    GameFixture::TearDown();
  }
  void Lock() {
    if (::geteuid() == 0) {
      ASSERT_EQ(::seteuid(65534), 0);
      asNobody_ = true;
    } else {
      ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    }
    locked_ = true;
    ASSERT_FALSE(FolderWritable(Dir())) << "the game folder can still be written";
  }
  void Unlock() {
    if (!locked_) return;
    locked_ = false;
    if (asNobody_) {
      ASSERT_EQ(::seteuid(0), 0);
      asNobody_ = false;
    } else {
      ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    }
  }
  // The files of the folder that are not links to the game's data.
  std::vector<std::string> OwnFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      if (!e.is_symlink()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  bool locked_ = false, asNobody_ = false;
};

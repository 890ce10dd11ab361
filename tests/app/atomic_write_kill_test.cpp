// A writer killed at any moment of writing the register, a profile or a
// saved game leaves each file whole: the old contents or the new.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "board/Board.h"
#include "app/GameState.h"
#include "board/PlayerFiles.h"
#include "board/SavedGameFile.h"
#include "platform/Errors.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

GameState SavedLevel(uint8_t index, uint8_t kindShift) {
  GameState g;
  InitBoard(g.Board);
  g.LevelIndex = index;
  g.BackgroundNo = 1;
  for (int s = 1; s <= 5; ++s) g.ObjectPictureCodes[s] = static_cast<uint8_t>(10 + s);
  g.ObjectKindCount = 5;
  g.Object1Theme = 1;
  g.TimeLimit = 300;
  g.TimeLeft = 120.0 + index;
  for (TBoardCell& cell : g.Board) {
    cell.Code = 1;
    cell.Kind = static_cast<uint8_t>(1 + (cell.Col + cell.Row + kindShift) % 5);
  }
  return g;
}

TEST(AtomicWriteKill, AWriterKilledAnywhereLeavesEveryFileOldOrNewWhole) {
  // What a file shows after its writer is killed (not after a power loss)
  // depends on the page cache only, so a memory file system tests the same
  // thing as a disk, without waiting for the disk at every flush.
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path dir = base / ("zumbrel-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Cleanup {
    fs::path dir;
    ~Cleanup() { fs::remove_all(dir); }
  } cleanup{dir};

  struct File {
    std::string path, a, b;
  };
  ProfileData p1, p2;
  p2.TrashCharge = 55, p2.Score = 123456, p2.Lives = 9, p2.UnlockedPacks = 1023, p2.FullScreen = false, p2.Volume = 40;
  p1.Volume = 75;
  const std::vector<File> files = {
      {(dir / "Players.dat").string(), EncodeRegister({"ANNA"}), EncodeRegister({"BOB", "ANNA", "CHRISTOPHER"})},
      {(dir / "ANNAProfile.dat").string(), EncodeProfile(p1), EncodeProfile(p2)},
      {(dir / "ANNA001.dat").string(), EncodeSavedGame(SavedLevel(2, 0)), EncodeSavedGame(SavedLevel(7, 3))},
  };
  for (const File& f : files) {
    ASSERT_NE(f.a, f.b);
    platform::WriteWholeFile(f.path, f.a);
  }

  // Writes every file over and over, alternating its two contents, until
  // killed.
  auto writer = [&files] {
    const pid_t child = ::fork();
    if (child != 0) return child;
    try {
      for (unsigned n = 1;; ++n)
        for (const File& f : files) platform::WriteWholeFile(f.path, n % 2 ? f.b : f.a);
    } catch (...) {
    }
    ::_exit(1);
  };

  // How long one round of the three writes takes here: the kills are spread
  // over two rounds, so that they land in every file and every step of it.
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (int n = 0; n < 10; ++n)
    for (const File& f : files) platform::WriteWholeFile(f.path, f.a);
  const auto round = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count() / 10;
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<long> delay(0, std::clamp<long>(2 * round, 200, 20000));

  int sawA = 0, sawB = 0;
  for (int kill = 0; kill < 300; ++kill) {
    const pid_t child = writer();
    ASSERT_GT(child, 0);
    ::usleep(static_cast<useconds_t>(delay(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: a write failed";
    for (const File& f : files) {
      const std::string now = Read(f.path);
      ASSERT_TRUE(now == f.a || now == f.b)
          << f.path << " after kill " << kill << ": " << now.size() << " bytes, neither old nor new";
      (now == f.a ? sawA : sawB) += 1;
    }
  }
  int stale = 0;
  for (const auto& e : fs::directory_iterator(dir))
    stale += e.path().filename().string().find(".tmp.") != std::string::npos;
  EXPECT_GT(sawA, 0);
  EXPECT_GT(sawB, 0) << "the writer never got a write done";
  EXPECT_GT(stale, 0) << "no kill landed inside a write: the test proved nothing";
}

}  // namespace

// The game over a players' folder in memory: settings are written once they
// stand still, progress at once and with them, and the end writes what is
// left; on the real backend a frame never waits for the disk and the
// failures show once the writer is back; a player file the game may not
// read (unreadable, a pipe, a folder, a link out) is never written over.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "GameFixture.h"
#include "board/PlayerFiles.h"
#include "platform/MemoryFolder.h"

namespace {

using platform::FolderFiles;
using platform::MemoryFolder;

class PlayersFolderGame : public GameFixture {
 protected:
  // The game with its players in memory, ANN's profile at volume 75 and windowed.
  TZumbrelGameForm& StartInMemory(const std::function<void(MemoryFolder&)>& more = nullptr) {
    mem_ = std::make_shared<MemoryFolder>(Dir());
    ProfileData ann;
    ann.Volume = 75, ann.FullScreen = false;
    mem_->Put("Players.dat", "ANN\r\n");
    mem_->Put("ANNProfile.dat", EncodeProfile(ann));
    if (more) more(*mem_);
    form_ = std::make_unique<TZumbrelGameForm>(backend_, Dir(), 1);
    form_->Files.Open(mem_);
    form_->FormCreate();
    return *form_;
  }
  int ProfileWrites(const std::string& name = "ANNProfile.dat") const {
    int n = 0;
    for (const std::string& w : mem_->Written()) n += w == name;
    return n;
  }
  ProfileData Profile(const std::string& name = "ANNProfile.dat") const {
    ProfileData p;
    DecodeProfile(mem_->Get(name).value_or(""), p);
    return p;
  }

  std::shared_ptr<MemoryFolder> mem_;
};

TEST_F(PlayersFolderGame, HeldKeysWriteTheSettingsOnceTheyAreLetGo) {
  TZumbrelGameForm& f = StartInMemory();
  Run(100);
  // Left held on the volume for a third of a second: a step every 33 ms.
  for (int step = 0; step < 10; ++step) {
    f.StepVolume(-1);
    Run(33);
  }
  EXPECT_EQ(f.StarSound->Volume(), 25);
  Run(platform::PlayersFolder::QuietMs - 100);
  EXPECT_EQ(ProfileWrites(), 0) << "nothing while the steps come, nor right after";
  Run(100);
  EXPECT_EQ(ProfileWrites(), 1);
  EXPECT_EQ(Profile().Volume, 25);

  // F11 pressed three times: full screen once, written once.
  for (int press = 0; press < 3; ++press) {
    f.ToggleFullScreen();
    Run(200);
  }
  Run(platform::PlayersFolder::QuietMs);
  EXPECT_EQ(ProfileWrites(), 2);
  EXPECT_TRUE(Profile().FullScreen);

  // Progress in between writes at once and carries the setting with it.
  f.StepVolume(+1);
  f.WriteProgress();
  EXPECT_EQ(ProfileWrites(), 3);
  EXPECT_EQ(Profile().Volume, 30);
  Run(2 * platform::PlayersFolder::QuietMs);
  EXPECT_EQ(ProfileWrites(), 3) << "the waiting write went with the progress";

  // The end writes a setting still waiting.
  f.StepVolume(+1);
  f.FormDestroy();
  EXPECT_EQ(ProfileWrites(), 4);
  EXPECT_EQ(Profile().Volume, 35);
  EXPECT_TRUE(backend_.Errors().empty()) << backend_.Errors().front();
}

TEST_F(PlayersFolderGame, OnTheRealBackendFramesGoOnWhileTheDiskHoldsAWrite) {
  TZumbrelGameForm& f = StartInMemory();
  f.WaitForWrites = false;  // as on the real window
  Run(100);
  mem_->FailWrites(ENOSPC);
  mem_->Hold();
  // Should the game wait for the disk, this lets it go after a while and
  // the test fails instead of hanging.
  std::atomic<bool> rescued{false}, done{false};
  std::thread watchdog([&] {
    for (int ms = 0; ms < 10000 && !done; ms += 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) rescued = true, mem_->Release();
  });
  f.G.Score = 4321;
  f.WriteProgress();
  Run(300);  // thirty frames while the write waits
  done = true;
  watchdog.join();
  EXPECT_FALSE(rescued) << "the frame thread waited for the disk";
  EXPECT_FALSE(f.Files.Idle());
  EXPECT_TRUE(backend_.Errors().empty()) << "nothing to say before the writer is back";
  EXPECT_EQ(f.Files.Read("ANNProfile.dat"), EncodeProfile(ProfileData{0, 0, 0, 0, 4321, 3, 15, 0, false, 75}))
      << "the game reads what it handed over";

  mem_->Release();
  f.Files.Settle();
  Run(20);  // the next tick shows what came back
  EXPECT_EQ(backend_.Errors(),
            std::vector<std::string>{"Cannot open file \"" + Dir() + "ANNProfile.dat\". No space left on device."});
  Run(200);
  EXPECT_EQ(backend_.Errors().size(), 1u) << "shown once";
}

TEST_F(PlayersFolderGame, APlayerFileTheGameMayNotReadIsNeverWrittenOver) {
  const std::string outside = "It is a link that leads out of the players' folder.";
  struct Case {
    const char* what;
    std::function<void(MemoryFolder&)> make;
    std::string why;
  } cases[] = {
      {"unreadable", [](MemoryFolder& m) { m.FailReads("ANNProfile.dat", EACCES); }, "Permission denied."},
      {"a pipe", [](MemoryFolder& m) { m.PutOther("ANNProfile.dat"); }, "It is not a regular file."},
      {"a folder", [](MemoryFolder& m) { m.PutFolder("ANNProfile.dat"); }, "Is a directory."},
      {"a link out", [](MemoryFolder& m) { m.PutLink("ANNProfile.dat", "/home/someone/x.dat"); }, outside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t errors = backend_.Errors().size();
    TZumbrelGameForm& f = StartInMemory([&](MemoryFolder& m) {
      m.Put("Players.dat", "ANN\r\nBOB\r\n");
      c.make(m);
    });
    const FolderFiles::Kind kind = mem_->KindAt("ANNProfile.dat");
    const std::optional<std::string> bytes = mem_->Get("ANNProfile.dat");
    ASSERT_EQ(backend_.Errors().size(), errors + 1);
    EXPECT_EQ(backend_.Errors().back(), "Cannot open file \"" + Dir() + "ANNProfile.dat\". " + c.why);
    EXPECT_TRUE(f.G.PlayerName.empty()) << "nobody is current until a readable player is chosen";
    for (int ms = 0; ms < 3000 && !f.Players.Visible; ms += 10) Run(10);
    f.Players.ItemIndex = 1;
    f.PlayersClick();
    EXPECT_EQ(f.G.PlayerName, "BOB");
    f.StepVolume(-1);
    f.FormDestroy();
    EXPECT_EQ(mem_->KindAt("ANNProfile.dat"), kind);
    EXPECT_EQ(mem_->Get("ANNProfile.dat"), bytes);
    EXPECT_EQ(ProfileWrites("ANNProfile.dat"), 0);
    EXPECT_EQ(Profile("BOBProfile.dat").Volume, 70);
    EXPECT_EQ(mem_->Get("Players.dat"), "BOB\r\nANN\r\n");
    EXPECT_EQ(backend_.Errors().size(), errors + 1) << "and nothing else to say";
    form_.reset();
  }
}

}  // namespace

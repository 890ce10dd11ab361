// The players' folder: which files may be read or written (on a folder in
// memory that fails on demand, and on the disk where a link is swapped in),
// the writer thread (order, newer data replacing waiting data, reads of what
// is still on its way), settings after a quiet time, the once-per-file
// reporting and the end's last try, and one game per folder. The rules are
// checked with either writer: the thread, and the game's own thread (where
// no thread can start).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Errors.h"
#include "platform/FolderFiles.h"
#include "platform/MemoryFolder.h"
#include "platform/PlayersFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::FolderFiles;
using platform::GameError;
using platform::MemoryFolder;
using platform::PlayersFolder;
using Failure = PlayersFolder::Failure;
using Writer = PlayersFolder::Writer;

const std::string Root = "/players/";

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const GameError& e) {
    return e.what();
  }
  return "";
}

// The data read, "(none)", or the error.
std::string ReadResult(FolderFiles& files, const std::string& name) {
  try {
    const std::optional<std::string> data = platform::ReadChecked(files, name);
    return data ? *data : "(none)";
  } catch (const GameError& e) {
    return e.what();
  }
}

std::string CannotOpen(const std::string& name, const std::string& why) {
  return "Cannot open file \"" + Root + name + "\". " + why;
}

// --- the rules for a player's file ------------------------------------------------

TEST(PlayerFileRules, OnlyPlainFilesOfTheFolderAreReadOrWritten) {
  const std::string notPlain = "It is not a regular file.",
                    outside = "It is a link that leads out of the players' folder.";
  struct Case {
    const char* what;
    std::function<void(MemoryFolder&)> make;
    std::string read;    // the data read, or the error
    std::string write;   // "" when the write goes through
    const char* landed;  // where the written data end up ("" none)
  } cases[] = {
      {"a plain file", [](MemoryFolder& m) { m.Put("f.dat", "old"); }, "old", "", "f.dat"},
      {"nothing yet", [](MemoryFolder&) {}, "(none)", "", "f.dat"},
      {"a pipe", [](MemoryFolder& m) { m.PutOther("f.dat"); }, CannotOpen("f.dat", notPlain),
       CannotOpen("f.dat", notPlain), ""},
      {"a folder", [](MemoryFolder& m) { m.PutFolder("f.dat"); }, CannotOpen("f.dat", "Is a directory."),
       CannotOpen("f.dat", "Is a directory."), ""},
      {"unreadable", [](MemoryFolder& m) { m.Put("f.dat", "old"), m.FailReads("f.dat", EACCES); },
       CannotOpen("f.dat", "Permission denied."), "", "f.dat"},
      {"a link inside", [](MemoryFolder& m) { m.Put("real.dat", "old"), m.PutLink("f.dat", "real.dat"); }, "old", "",
       "real.dat"},
      {"a link into a folder of the folder",
       [](MemoryFolder& m) {
         m.PutFolder("sub"), m.Put("sub/real.dat", "old"), m.PutLink("f.dat", "./sub/../sub/real.dat");
       },
       "old", "", "sub/real.dat"},
      {"an absolute link inside",
       [](MemoryFolder& m) { m.Put("real.dat", "old"), m.PutLink("f.dat", Root + "real.dat"); }, "old", "", "real.dat"},
      {"a link to a file not made yet", [](MemoryFolder& m) { m.PutLink("f.dat", "new.dat"); }, "(none)", "",
       "new.dat"},
      {"a chain of links", [](MemoryFolder& m) { m.Put("c", "old"), m.PutLink("f.dat", "b"), m.PutLink("b", "c"); },
       "old", "", "c"},
      {"a link out by ..", [](MemoryFolder& m) { m.PutLink("f.dat", "../elsewhere/f.dat"); },
       CannotOpen("f.dat", outside), CannotOpen("f.dat", outside), ""},
      {"an absolute link out", [](MemoryFolder& m) { m.PutLink("f.dat", "/etc/passwd"); }, CannotOpen("f.dat", outside),
       CannotOpen("f.dat", outside), ""},
      {"a folder of the folder that is a link out",
       [](MemoryFolder& m) { m.PutLink("sub", "/tmp"), m.PutLink("f.dat", "sub/x"); }, CannotOpen("f.dat", outside),
       CannotOpen("f.dat", outside), ""},
      {"a loop", [](MemoryFolder& m) { m.PutLink("f.dat", "b"), m.PutLink("b", "f.dat"); },
       CannotOpen("f.dat", "Too many levels of symbolic links."),
       CannotOpen("f.dat", "Too many levels of symbolic links."), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFolder m(Root);
    c.make(m);
    EXPECT_EQ(ReadResult(m, "f.dat"), c.read);
    const FolderFiles::Kind before = m.KindAt("f.dat");
    EXPECT_EQ(ErrorOf([&] { platform::WriteChecked(m, "f.dat", "new"); }), c.write);
    if (*c.landed) {
      EXPECT_EQ(m.Get(c.landed), "new");
      EXPECT_EQ(m.KindAt("f.dat"), std::string(c.landed) == "f.dat" ? FolderFiles::Kind::Regular : before)
          << "a link stays a link";
    } else {
      EXPECT_TRUE(m.Written().empty());
      EXPECT_EQ(m.KindAt("f.dat"), before) << "left as it was";
    }
  }
}

TEST(PlayerFileRules, AFullOrReadOnlyDiskSaysWhy) {
  const struct {
    int err;
    const char* why;
  } cases[] = {{ENOSPC, "No space left on device."}, {EROFS, "Read-only file system."}, {EACCES, "Permission denied."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    MemoryFolder m(Root);
    m.Put("f.dat", "old");
    m.FailWrites(c.err);
    m.FailRemoves(c.err);
    EXPECT_EQ(ErrorOf([&] { platform::WriteChecked(m, "f.dat", "new"); }), CannotOpen("f.dat", c.why));
    EXPECT_EQ(ErrorOf([&] { platform::RemoveChecked(m, "f.dat"); }),
              "Cannot delete file \"" + Root + "f.dat\". " + c.why);
    EXPECT_EQ(m.Get("f.dat"), "old");
  }
}

// The real folder, with a link out of it swapped in after the checks: the
// write replaces the link (its target is never written), and the read
// refuses it (its target is never read).
class SwappingFolder final : public FolderFiles {
 public:
  explicit SwappingFolder(const std::string& path) : FolderFiles(path), disk_(path) {}
  std::function<void()> Swap;
  std::vector<std::string> Roots() const override { return disk_.Roots(); }
  int Stat(const std::string& name, Kind& kind) override { return disk_.Stat(name, kind); }
  int ReadLink(const std::string& name, std::string& target) override { return disk_.ReadLink(name, target); }
  int Read(const std::string& name, std::string& data) override {
    return SwapThen([&] { return disk_.Read(name, data); });
  }
  int Write(const std::string& name, const std::string& data) override {
    return SwapThen([&] { return disk_.Write(name, data); });
  }
  int Remove(const std::string& name) override { return disk_.Remove(name); }

 private:
  int SwapThen(const std::function<int()>& f) {
    if (Swap) Swap();
    return f();
  }
  platform::DiskFolder disk_;
};

TEST(PlayerFileRules, ALinkSwappedInAfterTheCheckNeverLeadsOut) {
  const fs::path base = fs::temp_directory_path() / ("zumbrel-swap-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "players");
  std::ofstream(base / "secret") << "outside";
  std::ofstream(base / "players" / "f.dat") << "old";
  SwappingFolder folder((base / "players").string() + "/");
  folder.Swap = [&] {
    fs::remove(base / "players" / "f.dat");
    fs::create_symlink(base / "secret", base / "players" / "f.dat");
  };

  EXPECT_EQ(ReadResult(folder, "f.dat"),
            "Cannot open file \"" + folder.Path() + "f.dat\". Too many levels of symbolic links.");
  fs::remove(base / "players" / "f.dat");
  std::ofstream(base / "players" / "f.dat") << "old";
  platform::WriteChecked(folder, "f.dat", "new");
  EXPECT_FALSE(fs::is_symlink(base / "players" / "f.dat")) << "the link itself was replaced";
  std::ifstream written(base / "players" / "f.dat"), secret(base / "secret");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "new");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), "outside");
  fs::remove_all(base);
}

// --- the writer ---------------------------------------------------------------------

// A players' folder over a folder in memory.
class FolderFixture : public ::testing::Test {
 protected:
  void OpenWith(Writer writer) {
    mem_ = std::make_shared<MemoryFolder>(Root);
    folder_.Open(mem_, writer);
  }
  MemoryFolder& Mem() { return *mem_; }
  std::optional<std::string> Read(const std::string& name) { return folder_.Read(name); }

  PlayersFolder folder_;
  std::shared_ptr<MemoryFolder> mem_;
};

// Every rule holds alike whoever does the writes.
class PlayersFolderTest : public FolderFixture, public ::testing::WithParamInterface<Writer> {
 protected:
  void SetUp() override { OpenWith(GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(Writers, PlayersFolderTest, ::testing::Values(Writer::Thread, Writer::Inline),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                           return info.param == Writer::Thread ? "Thread" : "Inline";
                         });

// What only a thread of its own can show: a write under way while the game
// goes on.
class PlayersFolderThreadTest : public FolderFixture {
 protected:
  void SetUp() override { OpenWith(Writer::Thread); }
};

class PlayersFolderInlineTest : public FolderFixture {
 protected:
  void SetUp() override { OpenWith(Writer::Inline); }
};

TEST_F(PlayersFolderThreadTest, WritesGoOnTheirOwnThreadInOrderAndTheNewestDataWin) {
  Mem().Hold();  // the disk takes each write only when the test says so
  folder_.Write("a.dat", "A1");
  while (Mem().Waiting() == 0) std::this_thread::yield();  // A1 is being written
  folder_.Write("b.dat", "B1");
  folder_.Write("a.dat", "A2");
  folder_.Remove("c.dat");
  folder_.Write("c.dat", "C1");
  folder_.Remove("b.dat");
  EXPECT_FALSE(folder_.Idle()) << "handed over while the disk holds everything";
  EXPECT_EQ(Read("a.dat"), "A2") << "what is on its way is what the game reads";
  EXPECT_EQ(Read("c.dat"), "C1");
  EXPECT_EQ(Read("b.dat"), std::nullopt) << "a deletion on its way";
  EXPECT_TRUE(folder_.Exists("c.dat"));
  EXPECT_FALSE(folder_.Exists("b.dat"));
  Mem().Release();
  folder_.Settle();
  EXPECT_TRUE(folder_.Idle());
  // A1 was under way, so A2 follows it; B1 waited and was replaced by the
  // deletion, the deletion of c.dat by its write.
  EXPECT_EQ(Mem().Written(), (std::vector<std::string>{"a.dat", "a.dat", "c.dat"}));
  EXPECT_EQ(Mem().Get("a.dat"), "A2");
  EXPECT_EQ(Mem().Get("c.dat"), "C1");
  EXPECT_EQ(Mem().KindAt("b.dat"), FolderFiles::Kind::Missing);
  EXPECT_EQ(folder_.TakeReport(), "");
}

TEST_P(PlayersFolderTest, WriteAndWaitTellsWhetherThatWriteWentThrough) {
  EXPECT_TRUE(folder_.WriteAndWait("s.dat", "S1"));
  EXPECT_EQ(Mem().Get("s.dat"), "S1");
  Mem().FailWrites(ENOSPC);
  EXPECT_FALSE(folder_.WriteAndWait("s.dat", "S2"));
  EXPECT_EQ(folder_.TakeReport(), CannotOpen("s.dat", "No space left on device."));
  EXPECT_EQ(Read("s.dat"), "S1") << "a failed Keep write (a saved game) is never read back";
}

// A file written beside another is said along with it: not again when the
// other's failure, of the same cause, is in the same report; alone it is.
TEST_P(PlayersFolderTest, AFileReportedAlongWithAnotherIsSaidOnlyAlone) {
  const std::string full = "No space left on device.";
  folder_.ReportAlongWith("s.dat", "p.dat");
  Mem().FailWrites(ENOSPC);
  folder_.Write("p.dat", "P1", Failure::Retry);
  folder_.Write("s.dat", "S1", Failure::Retry);
  folder_.Write("x.dat", "X1", Failure::Retry);
  folder_.Settle();
  EXPECT_EQ(folder_.TakeReport(), CannotOpen("p.dat", full) + "\n" + CannotOpen("x.dat", full));
  EXPECT_EQ(Read("s.dat"), "S1") << "kept for the next try all the same";

  Mem().FailWrites(0);
  folder_.RetryFailed();
  folder_.Settle();
  Mem().FailWrites(ENOSPC);
  folder_.Write("s.dat", "S2", Failure::Retry);
  folder_.Settle();
  EXPECT_EQ(folder_.TakeReport(), CannotOpen("s.dat", full)) << "alone, it is said";
}

// A file is reported when it first fails, not again while it goes on
// failing, and afresh after it was written once; the end's last try says
// again what is lost.
TEST_P(PlayersFolderTest, AFailingFileIsReportedOnceUntilItIsWritten) {
  Mem().FailWrites(ENOSPC);
  Mem().FailRemoves(ENOSPC);
  const std::string full = "No space left on device.";
  folder_.Write("a.dat", "A1", Failure::Retry);
  folder_.Write("b.dat", "B1", Failure::Retry);
  folder_.Settle();
  folder_.Write("a.dat", "A2", Failure::Retry);
  folder_.Settle();
  EXPECT_EQ(folder_.TakeReport(), CannotOpen("a.dat", full) + "\n" + CannotOpen("b.dat", full))
      << "one report for what failed together";
  EXPECT_EQ(folder_.TakeReport(), "");
  EXPECT_EQ(Read("a.dat"), "A2") << "the newest data that did not reach the file";

  folder_.RetryFailed();
  folder_.Remove("b.dat");
  folder_.Settle();
  EXPECT_EQ(folder_.TakeReport(), "") << "still failing: nothing new";
  EXPECT_EQ(Read("b.dat"), std::nullopt) << "after a deletion there is nothing to read back";

  Mem().FailWrites(0);
  folder_.RetryFailed();  // room again: the next write point writes a.dat
  folder_.Settle();
  EXPECT_EQ(Mem().Get("a.dat"), "A2");
  Mem().FailWrites(ENOSPC);
  folder_.Write("a.dat", "A3", Failure::Retry);
  folder_.Write("c.dat", "C1", Failure::Retry);
  folder_.Settle();
  EXPECT_EQ(folder_.TakeReport(), CannotOpen("a.dat", full) + "\n" + CannotOpen("c.dat", full))
      << "a is news again after its success";

  folder_.FlushAtEnd();
  EXPECT_EQ(folder_.TakeReport(), CannotOpen("a.dat", full) + "\n" + CannotOpen("c.dat", full))
      << "the last try says what is lost";
  folder_.FlushAtEnd();
  EXPECT_EQ(folder_.TakeReport(), "") << "once per game";
}

TEST_P(PlayersFolderTest, AFileThatCouldNotBeReadIsNeverWrittenOver) {
  Mem().Put("p.dat", "theirs");
  Mem().FailReads("p.dat", EACCES);
  EXPECT_EQ(ErrorOf([&] { folder_.Read("p.dat"); }), CannotOpen("p.dat", "Permission denied."));
  folder_.Write("p.dat", "mine", Failure::Retry);
  EXPECT_FALSE(folder_.WriteAndWait("p.dat", "mine"));
  folder_.WriteWhenQuiet("p.dat", "mine", 0);
  EXPECT_FALSE(folder_.Tick(5000));
  folder_.FlushAtEnd();
  EXPECT_EQ(Mem().Get("p.dat"), "theirs");
  EXPECT_TRUE(Mem().Written().empty());
  EXPECT_EQ(folder_.TakeReport(), "") << "its read error has been shown";

  // Once it has been read, it is the game's again.
  Mem().FailReads("p.dat", 0);
  EXPECT_EQ(Read("p.dat"), "theirs");
  EXPECT_TRUE(folder_.WriteAndWait("p.dat", "mine"));

  // So it is once the game deletes it ("New Game" over a damaged saved
  // game): the next save of it is written.
  Mem().Put("s.dat", "damaged");
  Mem().FailReads("s.dat", EACCES);
  EXPECT_THROW(folder_.Read("s.dat"), GameError);
  folder_.Remove("s.dat");
  EXPECT_TRUE(folder_.WriteAndWait("s.dat", "saved"));
  EXPECT_EQ(Mem().Get("s.dat"), "saved");
}

// A saved game (Keep) that failed before and fails again at the close is
// lost with the game: the end says so, even though the file was reported
// already; a file written meanwhile is not, and nothing is said twice.
TEST_P(PlayersFolderTest, TheEndSaysAgainWhatIsLost) {
  const std::string full = "No space left on device.";
  Mem().FailWrites(ENOSPC);
  folder_.Write("ok.dat", "O1");
  folder_.Write("s.dat", "S1");
  folder_.Write("r.dat", "R1", Failure::Retry);
  folder_.Settle();
  EXPECT_EQ(folder_.TakeReport(),
            CannotOpen("ok.dat", full) + "\n" + CannotOpen("s.dat", full) + "\n" + CannotOpen("r.dat", full));
  Mem().FailWrites(0);
  EXPECT_TRUE(folder_.WriteAndWait("ok.dat", "O2"));
  Mem().FailWrites(ENOSPC);
  EXPECT_FALSE(folder_.WriteAndWait("s.dat", "S2")) << "the save at the close";
  EXPECT_EQ(folder_.TakeReport(), "") << "known already";
  folder_.Write("n.dat", "N1");  // fails for the first time within the end
  folder_.FlushAtEnd();
  EXPECT_EQ(folder_.TakeReport(),
            CannotOpen("n.dat", full) + "\n" + CannotOpen("r.dat", full) + "\n" + CannotOpen("s.dat", full));
  EXPECT_EQ(Mem().Get("ok.dat"), "O2");
}

TEST_P(PlayersFolderTest, SettingsAreWrittenOnceTheyHaveStoodStill) {
  // Thirty steps a second for a second, as a held key gives them.
  uint32_t now = 5000;
  for (int step = 0; step < 30; ++step, now += 33) {
    folder_.WriteWhenQuiet("p.dat", "volume " + std::to_string(step), now);
    EXPECT_FALSE(folder_.Tick(now));
  }
  const uint32_t last = now - 33;
  EXPECT_EQ(Read("p.dat"), "volume 29") << "the game reads what it set";
  EXPECT_FALSE(folder_.Tick(last + PlayersFolder::QuietMs - 1));
  EXPECT_TRUE(folder_.Tick(last + PlayersFolder::QuietMs));
  EXPECT_FALSE(folder_.Tick(last + 5000));
  folder_.Settle();
  EXPECT_EQ(Mem().Written(), std::vector<std::string>{"p.dat"});
  EXPECT_EQ(Mem().Get("p.dat"), "volume 29");

  // Progress in between carries the settings: the waiting write goes.
  folder_.WriteWhenQuiet("p.dat", "volume 30", now);
  folder_.Write("p.dat", "progress with volume 30", Failure::Retry);
  EXPECT_FALSE(folder_.Tick(now + 5000));
  folder_.Settle();
  // Settings kept in two files (the profile and the settings file) wait
  // together, each change moving both on; the end hands over what waits,
  // in the order it was first handed over.
  folder_.WriteWhenQuiet("q.dat", "volume 39", now);
  folder_.WriteWhenQuiet("p.dat", "volume 31", now + 900);
  EXPECT_FALSE(folder_.Tick(now + PlayersFolder::QuietMs));
  folder_.WriteWhenQuiet("q.dat", "volume 40", now + 900);
  EXPECT_EQ(folder_.Read("q.dat"), "volume 40");
  folder_.FlushAtEnd();
  EXPECT_EQ(Mem().Written(), (std::vector<std::string>{"p.dat", "p.dat", "q.dat", "p.dat"}));
  EXPECT_EQ(Mem().Get("p.dat"), "volume 31");
  EXPECT_EQ(Mem().Get("q.dat"), "volume 40");

  // The tick count wraps.
  folder_.WriteWhenQuiet("p.dat", "wrapped", 0xFFFFFF00u);
  EXPECT_FALSE(folder_.Tick(0xFFFFFFF0u));
  EXPECT_TRUE(folder_.Tick(0xFFFFFF00u + PlayersFolder::QuietMs));
}

// Settings changed before progress of another file (or a deletion) reach
// the disk before it, as the game made them.
TEST_P(PlayersFolderTest, SettingsOfAnotherFileGoFirst) {
  const struct {
    const char* what;
    std::function<void()> handOver;
    std::vector<std::string> written;
  } cases[] = {
      {"a write", [&] { folder_.Write("s.dat", "progress"); }, {"p.dat", "s.dat"}},
      {"a write waited for", [&] { folder_.WriteAndWait("s.dat", "progress"); }, {"p.dat", "s.dat"}},
      {"a deletion", [&] { folder_.Remove("s.dat"); }, {"p.dat"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = Mem().Written().size();
    folder_.WriteWhenQuiet("p.dat", c.what, 0);
    c.handOver();
    folder_.Settle();
    const std::vector<std::string> written = Mem().Written();
    EXPECT_EQ(std::vector<std::string>(written.begin() + static_cast<std::ptrdiff_t>(before), written.end()),
              c.written);
    EXPECT_EQ(Mem().Get("p.dat"), c.what);
  }
}

// The game's end-signal handler has no SA_RESTART: one landing on the
// writer thread would cut a write short and report a failure that never
// was. Inline, the writes are the game thread's, which must go on hearing
// them.
TEST_P(PlayersFolderTest, TheEndSignalsStayWithTheGamesThread) {
  sigset_t ends, old, seen, after;
  sigemptyset(&ends);
  sigemptyset(&seen);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ends, sig);
  // A writer started from a thread that takes them, so that it cannot just
  // inherit the block.
  pthread_sigmask(SIG_UNBLOCK, &ends, &old);
  folder_.Open(mem_, GetParam());
  std::thread::id writer;
  Mem().BeforeWrite = [&](const std::string&) {
    pthread_sigmask(SIG_BLOCK, nullptr, &seen);
    writer = std::this_thread::get_id();
  };
  EXPECT_TRUE(folder_.WriteAndWait("f.dat", "x"));
  folder_.Close();
  pthread_sigmask(SIG_SETMASK, &old, &after);
  const bool inlined = GetParam() == Writer::Inline;
  EXPECT_EQ(writer == std::this_thread::get_id(), inlined) << "written by the game's thread";
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EQ(sigismember(&seen, sig) == 1, !inlined) << strsignal(sig) << " while writing";
    EXPECT_EQ(sigismember(&after, sig), 0) << strsignal(sig) << ": the game still hears it";
  }
}

TEST_P(PlayersFolderTest, CloseWritesEverythingItWasHanded) {
  Mem().WriteDelayMs = 20;
  for (const char* name : {"f0", "f1", "f2"}) folder_.Write(name, "x");
  folder_.WriteWhenQuiet("p.dat", "quiet", 0);
  folder_.Close();
  EXPECT_EQ(Mem().Written().size(), 4u);
  EXPECT_FALSE(folder_.IsOpen());
  folder_.Write("late.dat", "x");  // closed: nowhere to go, and no crash
}

// No thread: every call has done its work, in order, when it returns, and
// what failed is in the very next report.
TEST_F(PlayersFolderInlineTest, EveryCallHasDoneItsWorkWhenItReturns) {
  const auto tasks = [] {
    const fs::directory_iterator each("/proc/self/task");
    return std::distance(fs::begin(each), fs::end(each));
  };
  folder_.Close();
  const auto before = tasks();
  folder_.Open(mem_, Writer::Inline);
  std::vector<std::thread::id> by;
  Mem().BeforeWrite = [&](const std::string&) { by.push_back(std::this_thread::get_id()); };
  const auto done = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(folder_.Idle());
    EXPECT_EQ(tasks(), before) << "no thread started";
  };

  folder_.Write("a.dat", "A1");
  EXPECT_EQ(Mem().Get("a.dat"), "A1");
  done("a write");
  Mem().Put("b.dat", "old");
  folder_.Remove("b.dat");
  EXPECT_EQ(Mem().KindAt("b.dat"), FolderFiles::Kind::Missing);
  done("a deletion");
  folder_.WriteWhenQuiet("p.dat", "volume", 0);
  EXPECT_FALSE(Mem().Get("p.dat")) << "settings wait for their quiet time";
  EXPECT_TRUE(folder_.Tick(PlayersFolder::QuietMs));
  EXPECT_EQ(Mem().Get("p.dat"), "volume");
  done("settings");

  Mem().FailWrites(ENOSPC);
  folder_.Write("r.dat", "R1", Failure::Retry);
  EXPECT_EQ(folder_.TakeReport(), CannotOpen("r.dat", "No space left on device.")) << "no Settle needed";
  Mem().FailWrites(0);
  folder_.RetryFailed();
  EXPECT_EQ(Mem().Get("r.dat"), "R1");
  done("a retry");

  EXPECT_EQ(Mem().Written(), (std::vector<std::string>{"a.dat", "p.dat", "r.dat"}));
  EXPECT_EQ(by, std::vector<std::thread::id>(4, std::this_thread::get_id())) << "all on the game's thread";
}

// --- one game per folder ----------------------------------------------------------------

TEST(PlayersFolderLock, OneGamePerFolderUntilItCloses) {
  const fs::path dir = fs::temp_directory_path() / ("zumbrel-lock-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = dir.string() + "/";
  for (const Writer writer : {Writer::Thread, Writer::Inline}) {
    SCOPED_TRACE(writer == Writer::Thread ? "thread" : "inline");
    PlayersFolder first, second;
    EXPECT_EQ(first.Open(path, writer), PlayersFolder::Lock::Held);
    EXPECT_EQ(second.Open(path, writer), PlayersFolder::Lock::HeldElsewhere);
    EXPECT_FALSE(second.IsOpen());
    first.Close();
    EXPECT_EQ(second.Open(path, writer), PlayersFolder::Lock::Held);
    EXPECT_TRUE(second.WriteAndWait("f.dat", "x"));
    second.Close();

    // A folder that is not there: no lock, and its writes say why.
    PlayersFolder missing;
    EXPECT_EQ(missing.Open(path + "none/", writer), PlayersFolder::Lock::None);
    EXPECT_FALSE(missing.WriteAndWait("f.dat", "x"));
    EXPECT_EQ(missing.TakeReport(), "Cannot open file \"" + path + "none/f.dat\". No such file or directory.");
  }
  fs::remove_all(dir);
}

}  // namespace

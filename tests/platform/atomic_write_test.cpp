// Whole-file writes that never leave a partial file: replacing, what a
// failing write leaves behind and says, temporary files of killed writers,
// links, pipes. (The players' folder's own rules: players_folder_test.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Errors.h"

namespace {

namespace fs = std::filesystem;
using platform::GameError;
using platform::WriteWholeFile;

class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zumbrel-write-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the folder, to see what a write left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const GameError& e) {
      return e.what();
    }
    return "";
  }
  // Runs `limit` and then the write in a child process, so that a limit the
  // write must run into (a file size, another user) does not touch the test;
  // returns the error the write threw there.
  static std::string ErrorInChild(const std::function<void()>& limit, const std::function<void()>& write) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(out[0]);
      limit();
      const std::string message = ErrorOf(write);
      (void)!::write(out[1], message.data(), message.size());
      ::_exit(0);
    }
    ::close(out[1]);
    std::string message;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) message.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the write did not end by itself";
    return message;
  }

  fs::path dir_;
};

TEST_F(AtomicWrite, ReplacesTheFileAndLeavesNothingElse) {
  Put("f.dat", "the old and longer contents");
  ::chmod(Path("f.dat").c_str(), 0640);
  WriteWholeFile(Path("f.dat"), "new");
  EXPECT_EQ(Get("f.dat"), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"f.dat"});
  EXPECT_EQ(fs::status(Path("f.dat")).permissions(), fs::perms(0640)) << "the new file keeps the old one's mode";

  WriteWholeFile(Path("g.dat"), std::string(3, '\0'));
  EXPECT_EQ(Get("g.dat"), std::string(3, '\0'));
  WriteWholeFile(Path("g.dat"), "");
  EXPECT_TRUE(fs::exists(Path("g.dat")) && Get("g.dat").empty());
  EXPECT_EQ(Names(), (std::vector<std::string>{"f.dat", "g.dat"}));
}

TEST_F(AtomicWrite, TemporaryFilesOfKilledWritersNeitherBlockNorCount) {
  // Whatever a killed writer may have left under the names this writer would
  // pick next, a folder even, and a file that is only half the new data.
  Put("f.dat", "old");
  for (int n = 0; n < 60; ++n)
    fs::create_directory(Path("f.dat.tmp." + std::to_string(::getpid()) + "." + std::to_string(n)));
  Put("f.dat.tmp", "ne");
  WriteWholeFile(Path("f.dat"), "new");
  EXPECT_EQ(Get("f.dat"), "new");
  EXPECT_EQ(Get("f.dat.tmp"), "ne") << "another writer's file is not touched";
}

TEST_F(AtomicWrite, AFailedWriteKeepsTheOldFileAndNamesTheReason) {
  Put("old.dat", "old contents");
  Put("plain", "a file, not a folder");
  fs::create_directory(Path("folder.dat"));
  const struct {
    const char* what;
    std::string path;
    const char* reason;
  } cases[] = {
      {"no such folder", Path("none/f.dat"), "No such file or directory."},
      {"folder is a file", Path("plain/f.dat"), "Not a directory."},
      {"a folder in its place", Path("folder.dat"), "Is a directory."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ErrorOf([&] { WriteWholeFile(c.path, "new"); }), "Cannot open file \"" + c.path + "\". " + c.reason);
  }

  // A full disk: the file may grow no further than 5 bytes.
  const std::string big(4096, 'x');
  EXPECT_EQ(ErrorInChild(
                [] {
                  std::signal(SIGXFSZ, SIG_IGN);
                  const rlimit limit{5, 5};
                  ::setrlimit(RLIMIT_FSIZE, &limit);
                },
                [&] { WriteWholeFile(Path("old.dat"), big); }),
            "Cannot open file \"" + Path("old.dat") + "\". File too large.");
  EXPECT_EQ(Get("old.dat"), "old contents");

  // A folder the writer may not write into. Permission bits do not stop
  // root, so a child that is root writes as nobody.
  ::chmod(dir_.c_str(), 0555);
  EXPECT_EQ(ErrorInChild(
                [] {
                  if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(1);
                },
                [&] { WriteWholeFile(Path("old.dat"), "new"); }),
            "Cannot open file \"" + Path("old.dat") + "\". Permission denied.");
  ::chmod(dir_.c_str(), 0755);
  EXPECT_EQ(Get("old.dat"), "old contents");
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder.dat", "old.dat", "plain"})) << "no temporary file stays";
}

TEST_F(AtomicWrite, LinksAreWrittenThroughAndPipesInPlace) {
  Put("real.dat", "old");
  fs::create_directory(Path("sub"));
  fs::create_symlink("../real.dat", Path("sub/link.dat"));
  WriteWholeFile(Path("sub/link.dat"), "new");
  EXPECT_TRUE(fs::is_symlink(Path("sub/link.dat")));
  EXPECT_EQ(Get("real.dat"), "new");
  fs::create_symlink("missing.dat", Path("dangling.dat"));
  WriteWholeFile(Path("dangling.dat"), "made");
  EXPECT_TRUE(fs::is_symlink(Path("dangling.dat")));
  EXPECT_EQ(Get("missing.dat"), "made");

  // A pipe (as /dev/stdout may be) gets the data and stays a pipe.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  const int reader = ::open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  WriteWholeFile(Path("pipe"), "through");
  char buf[16] = {};
  EXPECT_EQ(::read(reader, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "through");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(Path("pipe")));
}

TEST_F(AtomicWrite, RemovingAFileThatIsGoneIsNoFailure) {
  Put("f.dat", "x");
  platform::RemoveFile(Path("f.dat"));
  EXPECT_FALSE(fs::exists(Path("f.dat")));
  platform::RemoveFile(Path("f.dat"));
  Put("plain", "x");
  EXPECT_EQ(ErrorOf([&] { platform::RemoveFile(Path("plain/f.dat")); }),
            "Cannot delete file \"" + Path("plain/f.dat") + "\". Not a directory.");
}

}  // namespace

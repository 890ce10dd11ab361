// The desktop's reduced-motion wish read from gsettings, with a fake
// gsettings first on PATH: what it answers, and what happens when it is
// missing, fails or hangs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DesktopPrefs.h"

namespace {

namespace fs = std::filesystem;

class DesktopPrefs : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zb-prefs-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    if (const char* p = std::getenv("PATH")) oldPath_ = p;
    ::setenv("PATH", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(dir_);
  }
  void FakeGsettings(const std::string& body) {
    const fs::path path = dir_ / "gsettings";
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
  }
  fs::path dir_;
  std::string oldPath_;
};

TEST_F(DesktopPrefs, OnlyAnAnswerOfFalseAsksForReducedMotion) {
  struct Case {
    const char* script;
    bool wish;
  } cases[] = {
      {"echo false", true},
      {"printf 'false'", true},
      {"echo true", false},
      {"echo false; exit 1", false},  // a failure says nothing
      {"echo 'No such schema' >&2; exit 1", false},
      {"echo falsely", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    FakeGsettings(c.script);
    EXPECT_EQ(platform::GnomeAnimationsOff(), c.wish);
  }
}

TEST_F(DesktopPrefs, MissingGsettingsIsNoWish) { EXPECT_FALSE(platform::GnomeAnimationsOff()); }

TEST_F(DesktopPrefs, AHangingGsettingsIsKilledWithinTheLimit) {
  // It said "false" but never ends: no answer counts.
  FakeGsettings("echo false; exec /bin/sleep 30");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(platform::GnomeAnimationsOff(std::chrono::milliseconds(200)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace

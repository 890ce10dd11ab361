// The headless backend and the message loop: the test harness every game
// test stands on, so it gets tests of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// A mono 16-bit 1000 Hz wave of `ms` milliseconds.
std::string WaveFile(uint32_t ms) {
  const uint32_t rate = 1000, bytes = ms * rate / 1000 * 2;
  std::string s;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) s.push_back(char(v >> (8 * i))); };
  s += "RIFF";
  u32(36 + bytes);
  s += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  s += "data";
  u32(bytes);
  s.append(bytes, '\0');
  return s;
}

struct Headless : ::testing::Test {
  void SetUp() override {
    backend.Log = [this](const std::string& l) { log.push_back(l); };
    path = (std::filesystem::temp_directory_path() / ("zb-wave-" + std::to_string(::getpid()) + ".wav")).string();
    std::ofstream(path, std::ios::binary) << WaveFile(300);
  }
  void TearDown() override { std::remove(path.c_str()); }

  platform::HeadlessBackend backend;
  platform::Window window{backend};
  platform::MessageLoop loop{backend, window};
  std::vector<std::string> log;
  std::string path;
};

TEST_F(Headless, SoundFollowsTheVirtualClockThroughPauses) {
  auto s = backend.CreateSoundPlayer("MatchSound");
  s->Load(path);
  int ended = 0;
  s->OnDeactivate = [&] { ++ended; };
  s->Play();
  s->Play();  // no restart while sounding
  loop.RunUntil(200);
  EXPECT_TRUE(s->IsSounding());
  s->Pause();
  loop.RunUntil(1000);
  EXPECT_TRUE(s->IsSounding()) << "a paused sound still sounds and keeps its place";
  s->Resume();
  loop.RunUntil(1099);
  EXPECT_EQ(ended, 0);
  loop.RunUntil(1100);
  EXPECT_EQ(ended, 1) << "100 ms were left at the pause";
  EXPECT_FALSE(s->IsSounding());
  s->Play();
  s->Stop();
  loop.RunUntil(2000);
  EXPECT_EQ(ended, 1) << "a stopped sound raises no end notification";
  const std::vector<std::string> want = {"sound MatchSound", "pause MatchSound", "resume MatchSound",
                                         "sound MatchSound", "stop MatchSound"};
  EXPECT_EQ(log, want);
}

TEST_F(Headless, TimersFireInOrderOnTheVirtualClock) {
  platform::Timer a("A", 10, 0), b("B", 25, 0);
  std::vector<std::string> fired;
  std::vector<std::string> switched;
  loop.OnTimerSwitched = [&](const platform::Timer& t) { switched.push_back(t.Name() + (t.Enabled() ? "+" : "-")); };
  auto note = [&](char name) { fired.push_back(std::string(1, name).append(std::to_string(backend.TickCount()))); };
  a.OnTimer = [&] { note('A'); };
  b.OnTimer = [&] {
    note('B');
    a.SetEnabled(false);  // a handler may switch others off
    b.SetEnabled(false);
  };
  loop.AddTimer(a);
  loop.AddTimer(b);
  a.SetEnabled(true);
  b.SetEnabled(true);
  loop.RunUntil(60);
  const std::vector<std::string> want = {"A10", "A20", "B25"};
  EXPECT_EQ(fired, want);
  EXPECT_EQ(switched, (std::vector<std::string>{"A+", "B+", "A-", "B-"}));
}

TEST_F(Headless, AFailingHandlerShowsTheErrorAndTheLoopGoesOn) {
  platform::Timer t("T", 10, 0);
  int ticks = 0;
  t.OnTimer = [&] {
    if (++ticks == 1) throw platform::GameError("Cannot open file \"x\". No such file or directory.");
  };
  loop.AddTimer(t);
  t.SetEnabled(true);
  loop.RunUntil(30);
  EXPECT_EQ(ticks, 3);
  ASSERT_EQ(backend.Errors().size(), 1u);
  EXPECT_EQ(log.back(), "error Cannot open file \"x\". No such file or directory.");
}

// A clock the test sets: the loop's waits pass on it and are noted.
class SetClock final : public platform::Backend {
 public:
  uint32_t TickCount() override { return now; }
  void Sleep(uint32_t ms) override { now += ms; }
  void OpenWindow(const std::string&, int, int) override {}
  void Show(const platform::Picture&, std::span<const platform::Rect>) override {}
  bool SetFullScreen(bool) override { return false; }
  void LoadCursor(int, const platform::CursorImage&) override {}
  void SetCursor(int) override {}
  void SetTextInput(bool) override {}
  void ShowError(const std::string&) override {}
  std::unique_ptr<platform::SoundPlayer> CreateSoundPlayer(const std::string&) override { return nullptr; }
  void WaitEvents(uint32_t until, platform::InputSink&) override {
    const auto wait = static_cast<int32_t>(until - now);
    waits.push_back(wait);
    if (wait > 0) now = until;
  }

  uint32_t now = 5000;
  std::vector<int32_t> waits;
};

// The clock steps an hour while a frame timer (10 ms) and a slower one
// (100 ms) run. Back: both start their intervals again from the step, and
// the game goes on instead of waiting out the hour. Ahead: the late ticks
// come at once (the next ones too, as their times have passed as well),
// not once for every interval of the hour. Never is a wait longer than
// the shorter interval, so the input (and an end signal) is looked at
// every frame.
TEST(MessageLoopClock, TimersGoOnAtTheirIntervalsWhenTheClockSteps) {
  constexpr int32_t kHour = 3600 * 1000;
  const struct {
    int32_t step;
    std::vector<std::string> after;  // the ticks from the step on, in ms since the step
  } cases[] = {
      {-kHour, {"F10", "F20", "F30", "F40", "F50", "F60", "F70", "F80", "F90", "F100", "S100"}},
      {kHour, {"F0", "S0", "F0", "S0", "F10", "F20", "F30", "F40", "F50", "F60", "F70", "F80", "F90", "F100", "S100"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    SetClock clock;
    platform::Window window{clock};
    platform::MessageLoop loop{clock, window};
    platform::Timer frame("F", 10, 0), slow("S", 100, 0);
    int frames = 0;
    uint32_t steppedAt = 0;
    bool stepped = false;
    std::vector<std::string> after;
    auto note = [&](const platform::Timer& t) {
      if (stepped) after.push_back(t.Name() + std::to_string(static_cast<int32_t>(clock.now - steppedAt)));
      if (after.size() > 2 * c.after.size()) loop.Terminate();  // lost its way: the check below tells how
    };
    frame.OnTimer = [&] {
      note(frame);
      if (++frames == 3) {
        clock.now += static_cast<uint32_t>(c.step);
        steppedAt = clock.now;
        stepped = true;
        clock.waits.clear();
      }
    };
    slow.OnTimer = [&] {
      note(slow);
      if (stepped && clock.now - steppedAt == 100) loop.Terminate();
    };
    loop.AddTimer(frame);
    loop.AddTimer(slow);
    frame.SetEnabled(true);
    slow.SetEnabled(true);
    loop.Run();
    EXPECT_EQ(after, c.after);
    for (int32_t wait : clock.waits) EXPECT_TRUE(wait >= 0 && wait <= 10) << "a wait of " << wait << " ms";
  }
}

}  // namespace

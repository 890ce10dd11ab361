// The gamepad's stick as arrow keys: a dead zone, the stronger axis, and the
// repeat of a held key (at once, after the first delay, then steadily).
#include <gtest/gtest.h>

#include <vector>

#include "platform/Backend.h"
#include "platform/Gamepad.h"

namespace {

using platform::StickKeys;
namespace vk = platform::vk;

// The keys a stick held at (x, y) from time 1000 gives until `until`.
std::vector<std::pair<uint32_t, int>> KeysFor(double x, double y, uint32_t until) {
  StickKeys stick;
  std::vector<std::pair<uint32_t, int>> keys;
  stick.Set(x, y, 1000);
  for (uint32_t t = 1000; t <= until; ++t)
    while (const auto key = stick.Due(t)) keys.emplace_back(t, *key);
  return keys;
}

TEST(Stick, GivesTheArrowOfItsStrongerAxisAndRepeatsLikeAHeldKey) {
  using Keys = std::vector<std::pair<uint32_t, int>>;
  EXPECT_EQ(KeysFor(0.3, -0.45, 3000), Keys{}) << "inside the dead zone";
  EXPECT_EQ(KeysFor(0, -1, 1700), (Keys{{1000, vk::Up}, {1400, vk::Up}, {1530, vk::Up}, {1660, vk::Up}}));
  EXPECT_EQ(KeysFor(0.9, -0.6, 1000), (Keys{{1000, vk::Right}}));
  EXPECT_EQ(KeysFor(-0.5, 0.2, 1000), (Keys{{1000, vk::Left}})) << "the edge of the dead zone counts";
  EXPECT_EQ(KeysFor(0.2, 0.7, 1000), (Keys{{1000, vk::Down}}));
}

TEST(Stick, LettingGoStopsAndANewDirectionStartsAfresh) {
  StickKeys stick;
  stick.Set(0, 1, 0);
  EXPECT_EQ(stick.Due(0), vk::Down);
  EXPECT_EQ(stick.MsToNext(0), 400u);
  stick.Set(0, 0.9, 100);  // still down: no new key, the repeat goes on
  EXPECT_FALSE(stick.Due(100));
  stick.Set(1, 0, 200);  // turned right: at once, with its own first delay
  EXPECT_EQ(stick.Due(200), vk::Right);
  EXPECT_FALSE(stick.Due(599));
  stick.Set(0, 0, 300);
  EXPECT_FALSE(stick.Due(10000));
  EXPECT_FALSE(stick.MsToNext(10000));
}

TEST(Pad, ButtonsAreTheGamesKeys) {
  EXPECT_EQ(platform::PadKey(platform::PadButton::A), vk::Return);
  EXPECT_EQ(platform::PadKey(platform::PadButton::B), vk::Escape);
  EXPECT_EQ(platform::PadKey(platform::PadButton::Start), vk::P);
  EXPECT_EQ(platform::PadButtonNamed("rb"), platform::PadButton::RightShoulder);
  EXPECT_FALSE(platform::PadButtonNamed("A")) << "names are lower case, as the scripts write them";
}

}  // namespace

// The help animations filmed from the game (zumbrel-record): as the help
// screen plays them, each must run a few seconds, show something happening,
// loop without a jump, and keep to its place among the others.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boa/BOA.h"
#include "platform/Picture.h"

namespace {

const std::filesystem::path kGameDir = ZB_GAME_DIR;

std::vector<platform::Picture> ReadFrames(int n) {
  std::ifstream in(kGameDir / (std::to_string(n) + ".boa"), std::ios::binary);
  EXPECT_TRUE(in) << n << ".boa";
  TBOA boa;
  boa.Source = &in;
  boa.Open();
  std::vector<platform::Picture> frames;
  while (boa.NextFrame() >= 0) frames.push_back(boa.Frame);
  return frames;
}

// Mean difference of the colour bytes of two pictures of one size.
double MeanDifference(const platform::Picture& a, const platform::Picture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.ByteSize(); ++i) sum += std::abs(a.Data()[i] - b.Data()[i]);
  return sum / static_cast<double>(a.ByteSize());
}

struct Place {
  int N, X, Y;
  int Right, Bottom;  // what the animation must stay inside on the 640 x 480 screen
};

// Card 2 ends above card 3 and left of card 4; card 4 above the bee's
// head; card 5 left of the bee.
constexpr Place kPlaces[] = {
    {1, 50, 230, 290, 414}, {2, 350, 100, 480, 220}, {3, 290, 220, 640, 480},
    {4, 480, 100, 640, 280}, {5, 380, 280, 505, 480},
};

TEST(RecordedAnimations, RunAFewSecondsAndLoopWithoutAJump) {
  for (const Place& p : kPlaces) {
    SCOPED_TRACE(std::to_string(p.N) + ".boa");
    const std::vector<platform::Picture> frames = ReadFrames(p.N);
    ASSERT_GE(frames.size(), 25u);
    EXPECT_LE(frames.size(), 70u);
    const platform::Picture& first = frames.front();
    EXPECT_LE(p.X + first.Width(), p.Right);
    EXPECT_LE(p.Y + first.Height(), p.Bottom);
    // Something happens: some frame differs much from the first.
    double most = 0;
    for (const platform::Picture& f : frames) most = std::max(most, MeanDifference(first, f));
    EXPECT_GT(most, 8.0);
    // The last frame has almost come back to the first, and the step between
    // them is no bigger than the steps of the fade that leads there.
    const double closing = MeanDifference(frames.back(), first);
    EXPECT_LT(closing, 6.0);
    EXPECT_LE(closing, MeanDifference(frames[frames.size() - 2], frames.back()) * 1.5 + 0.5);
  }
}

// Card 5 covers the lower right corner of card 3 on the help screen: what
// happens there would not be seen, so nothing may.
TEST(RecordedAnimations, CoveredCornerOfCardThreeStaysStill) {
  const std::vector<platform::Picture> frames = ReadFrames(3);
  ASSERT_FALSE(frames.empty());
  const int left = 380 - 290, top = 280 - 220;
  const platform::Picture& first = frames.front();
  for (size_t i = 1; i < frames.size(); ++i)
    for (int y = top; y < first.Height(); ++y)
      for (int x = left; x < first.Width(); ++x)
        ASSERT_EQ(frames[i].Pixel(x, y), first.Pixel(x, y)) << "frame " << i << " at " << x << ", " << y;
}

}  // namespace

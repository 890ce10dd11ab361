// The how-to-play screen on the headless backend: what it draws where, the
// animations stepping every 100 ms of real time and looping straight into
// their first frame, their place kept while the screen is away, and a
// damaged animation found while playing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "boa/BoaWriter.h"
#include "gfx/Compositing.h"
#include "platform/Text.h"

namespace {

using platform::Color;
using platform::Picture;
using platform::Rgb;

constexpr Color White = Rgb(255, 255, 255);

BoaRun Solid(uint16_t x, uint16_t y, int count, Color c) {
  BoaRun run{x, y, {}};
  for (int i = 0; i < count; ++i) run.Bgr.insert(run.Bgr.end(), {c.B, c.G, c.R});
  return run;
}

// Three frames of 20 x 10: all red, then green and blue bars over it.
const Color Red = Rgb(200, 0, 0);
std::string ThreeFrames() {
  return EncodeBoa(1, 20, 10, 0, "three",
                   {{Solid(0, 0, 200, Red)}, {Solid(0, 0, 20, Rgb(0, 200, 0))}, {Solid(0, 5, 20, Rgb(0, 0, 200))}});
}

// Many frames, one pixel each, so that a test can count steps without
// meeting the loop.
std::string LongAnimation() {
  std::vector<BoaFrame> frames;
  for (int i = 0; i < 200; ++i)
    frames.push_back({Solid(static_cast<uint16_t>(i % 20), static_cast<uint16_t>(i / 20), 1, Red)});
  return EncodeBoa(0, 20, 10, 0, "long", frames);
}

class Help : public GameFixture {
 protected:
  TZumbrelGameForm& Open() {
    Put("Players.dat", "ANN\r\n");
    TZumbrelGameForm& f = Start();
    Click(104, 188);  // "How to play"
    EXPECT_TRUE(f.HelpTim.Enabled());
    EXPECT_TRUE(f.BckBtn.Visible && !f.SGBtn.Visible);
    return f;
  }
  int32_t Index(int n) const { return form_->HelpAnim[n].FrameIndex; }
};

TEST_F(Help, TheScreenIsTheTextsAndTheFramesInTheirPlaces) {
  TZumbrelGameForm& f = Open();
  Run(250);
  // The same picture built by hand: the menu background with the silent bee,
  // the white texts and the five frames in their order.
  Picture want = f.Pics.MenuBackground;
  DrawMasked(f.Pics.BeeN, f.Pics.BeeNM, 510, 280, 0, want);
  platform::Font font;
  font.TextColor = White;
  const struct {
    int x, y;
    const char* text;
  } texts[] = {{20, 40, "Make a line with 3 or more"},        {20, 65, "same objects."},
               {20, 90, "Break all dark tiles to"},           {20, 115, "complete level."},
               {20, 140, "Some tiles are covered"},           {20, 165, "with a net."},
               {20, 190, "Tear all nets to complete level."}, {380, 40, "There are power tools"},
               {380, 65, "helping you play better."}};
  for (const auto& t : texts) platform::DrawText(want, t.x, t.y, t.text, font);
  const struct { int n, x, y; } frames[] = {{1, 50, 230}, {2, 350, 100}, {4, 480, 100}, {3, 290, 220}, {5, 380, 280}};
  for (const auto& a : frames) platform::PlainCopy(f.HelpAnim[a.n].Frame, want, a.x, a.y);
  // The keys, smaller, in the corner between Back and the tool cards.
  platform::Font small = font;
  small.Size = 11;
  const struct {
    int x, y;
    const char* text;
  } keys[] = {{132, 404, "Keys: arrows move the cursor,"},
              {132, 420, "W E D X Z A the six around S."},
              {132, 436, "Enter or S picks, 1-4 tools, H hint,"},
              {132, 452, "P pause, Esc back, F11 full screen."},
              // and where players make their own levels, under the rules
              {20, 214, "Make your own levels: \"Make levels\"."}};
  for (const auto& t : keys) platform::DrawText(want, t.x, t.y, t.text, small);

  const Picture& shown = f.Form.Image();
  ASSERT_EQ(shown.Width(), 640);
  int differ = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool backButton = x >= 8 && x < 121 && y >= 414 && y < 471;
      if (!backButton && !(shown.Pixel(x, y) == want.Pixel(x, y))) ++differ;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_DOUBLE_EQ(f.G.CaptionTime, 0) << "the bee is silent here";
}

TEST_F(Help, AnimationsStepEvery100MsAndLoopStraightIntoTheirFirstFrame) {
  Put("1.boa", ThreeFrames());
  TZumbrelGameForm& f = Open();
  std::vector<uint32_t> steps;
  std::vector<int32_t> seen;
  int32_t last = Index(1), lastTool = Index(2);
  for (int t = 0; t < 1000; t += 10) {
    Run(10);
    // Never the white picture that opening leaves, on screen or off.
    EXPECT_FALSE(f.HelpAnim[1].Frame.Pixel(19, 9) == White) << "at " << t << " ms";
    EXPECT_EQ(f.Form.Image().Pixel(50 + 19, 230 + 9), f.HelpAnim[1].Frame.Pixel(19, 9));
    if (Index(1) != last) {
      steps.push_back(backend_.TickCount());
      seen.push_back(Index(1));
      EXPECT_NE(Index(2), lastTool) << "all five step together";
    }
    last = Index(1), lastTool = Index(2);
  }
  ASSERT_GE(steps.size(), 9u);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i] - steps[i - 1], 100u) << "step " << i;
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 3) << "step " << i;
  // At the loop the first frame is all red again, the bars of the last
  // frames gone.
  while (Index(1) != 0) Run(10);
  EXPECT_EQ(f.HelpAnim[1].Frame.Pixel(0, 0), Red);
  EXPECT_EQ(f.HelpAnim[1].Frame.Pixel(0, 5), Red);
  EXPECT_TRUE(backend_.Errors().empty());
}

TEST_F(Help, TheClockCatchesUpOneStepPerTickAndSkipsSleptTicks) {
  Put("1.boa", LongAnimation());
  TZumbrelGameForm& f = Open();
  Run(30);
  f.G.HelpClock = 250;
  const int32_t before = Index(1);
  Run(10);
  EXPECT_EQ(Index(1), before + 1) << "one step, however much time is due";
  EXPECT_EQ(f.G.HelpClock, 150 + f.LastFrameMs);
  const uint32_t left = f.G.HelpClock - 100;
  Run(10);
  EXPECT_EQ(Index(1), before + 2);
  EXPECT_EQ(f.G.HelpClock, left + f.LastFrameMs);

  // A tick that measured nothing sleeps 10 ms and adds nothing: the next
  // tick's time holds that sleep already.
  for (int i = 0; i < 2 && !f.LastFrameSlept; ++i) {
    const uint32_t clock = f.G.HelpClock;
    f.HelpTimTimer();  // at the moment of the tick before
    if (f.LastFrameSlept) {
      EXPECT_EQ(f.G.HelpClock, clock);
    }
  }
  ASSERT_TRUE(f.LastFrameSlept);
  const uint32_t clock = f.G.HelpClock;
  f.HelpTimTimer();
  EXPECT_FALSE(f.LastFrameSlept);
  EXPECT_EQ(f.G.HelpClock, clock + 10);
}

TEST_F(Help, LeavingAndComingBackContinuesWhereItStopped) {
  Put("1.boa", LongAnimation());
  TZumbrelGameForm& f = Open();
  Run(450);
  Click(60, 440);  // "Back"
  ASSERT_TRUE(f.MainMenuTim.Enabled());
  EXPECT_FALSE(f.HelpTim.Enabled());
  EXPECT_TRUE(f.SGBtn.Visible && !f.BckBtn.Visible);
  const int32_t index = Index(1);
  const uint32_t clock = f.G.HelpClock;
  Run(2000);
  EXPECT_EQ(Index(1), index);
  EXPECT_EQ(f.G.HelpClock, clock);
  Click(104, 188);
  Run(200);
  EXPECT_EQ(Index(1), index + 2) << "from the frame it had, not from the start";
}

TEST_F(Help, ADamagedFrameIsReportedOnceAndThatAnimationStandsStill) {
  // Frame 0 is fine (the start-up reads it); frame 1 has a run outside the picture.
  BoaBytes raw;
  raw.Header(1, 20, 10, 0, "bad").Run(Solid(0, 0, 200, Red)).U8(1).RunHead(40, 0, 1).U8(1);
  Put("2.boa", CompressZlib(raw.Data()));
  TZumbrelGameForm& f = Open();
  const int shows = backend_.Shows();
  Run(1000);
  ASSERT_EQ(backend_.Errors().size(), 1u);
  EXPECT_NE(backend_.Errors()[0].find("2.boa"), std::string::npos) << backend_.Errors()[0];
  EXPECT_EQ(Index(2), 0);
  EXPECT_EQ(f.HelpAnim[2].Frame.Pixel(0, 0), Red) << "its last good frame";
  EXPECT_GE(Index(1), 8) << "the others go on";
  EXPECT_GT(backend_.Shows() - shows, 0) << "the screen goes on";
  EXPECT_EQ(backend_.Shown().Pixel(50 + 19, 230 + 9), f.HelpAnim[1].Frame.Pixel(19, 9)) << "and shows them";
}

}  // namespace

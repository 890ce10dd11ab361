// The options dialog on the headless backend: the volume knob dragged with
// the mouse, its clamping, the right button, the full-screen check, and the
// profile's volume as the knob shows it.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {

using platform::MouseButton;
using platform::Picture;

constexpr int KnobY = 129;  // the middle of the track, which stands at top 121 once open

class Options : public GameFixture {
 protected:
  // The main menu of ANN with the options dialog standing open.
  TZumbrelGameForm& Open(int volume = 75) {
    Put("Players.dat", "ANN\r\n");
    TZumbrelGameForm& f = Start();
    f.SetVolumeAll(volume);
    Click(104, 124);  // "Options"
    Run(1100);
    EXPECT_TRUE(f.Tr1.Visible && f.FullCh.Visible && f.ClsBtn.Visible);
    EXPECT_EQ(f.Tr1.Top, 121);
    EXPECT_EQ(f.FullCh.Top, 177);
    EXPECT_EQ(f.ClsBtn.Top, 231);
    log_.clear();
    return f;
  }
  int KnobX() const { return form_->Tr1.Left + form_->Track1.Left; }
  // Grabs the knob 5 pixels inside its left edge and moves the pointer by dx.
  void Drag(int dx, MouseButton b = MouseButton::Left) {
    const int x = KnobX() + 5;
    form_->Form.MouseDown(b, x, KnobY);
    form_->Form.MouseMove(x + dx, KnobY);
    form_->Form.MouseUp(b, x + dx, KnobY);
  }
  void ExpectVolumeEverywhere(int volume) {
    TZumbrelGameForm& f = *form_;
    for (auto* p : {&f.StarSound, &f.MatchSound, &f.NoMatchSound, &f.ClickSound, &f.CrackSound, &f.UnLockSound,
                    &f.BombSound, &f.ToolSound, &f.AlarmSound, &f.TimeSound, &f.MainMenuMusic, &f.InGameMusic})
      EXPECT_EQ((*p)->Volume(), volume) << (*p)->Name();
  }
};

TEST_F(Options, TheKnobSetsTheVolumeOfAllTwelvePlayers) {
  struct Case {
    int volume, knobAtOpen, dx, knobAfter, volumeAfter;
  } cases[] = {
      {75, 108, -108, 0, 0},  {75, 108, -36, 72, 50},   {75, 108, 36, 144, 100},
      {75, 108, -500, 0, 0},  {75, 108, 500, 144, 100},  // dragged beyond either end
      {33, 47, 1, 48, 33},    {33, 47, 0, 47, 33},       // grabbed without moving: still 33, not 32
      {100, 144, -143, 1, 0}, {0, 0, 2, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("volume " + std::to_string(c.volume) + ", moved by " + std::to_string(c.dx));
    TZumbrelGameForm& f = Open(c.volume);
    EXPECT_EQ(f.Track1.Left, c.knobAtOpen);
    Drag(c.dx);
    EXPECT_EQ(f.Track1.Left, c.knobAfter);
    ExpectVolumeEverywhere(c.volumeAfter);
    EXPECT_FALSE(f.G.KnobGrab) << "the release ends the drag";
    EXPECT_TRUE(Logged("sound ClickSound"));
    form_.reset();
  }
}

TEST_F(Options, TheKnobFollowsThePointerOutsideTheTrackUntilReleased) {
  TZumbrelGameForm& f = Open();
  const int x = KnobX() + 8;
  f.Form.MouseDown(MouseButton::Left, x, KnobY);
  f.Form.MouseMove(x - 30, 300);  // far below the track: still dragging
  EXPECT_EQ(f.Track1.Left, 78);
  f.Form.MouseMove(-50, 0);
  EXPECT_EQ(f.Track1.Left, 0);
  f.Form.MouseMove(x, KnobY);  // back where it was grabbed
  EXPECT_EQ(f.Track1.Left, 108);
  ExpectVolumeEverywhere(75);
  f.Form.MouseUp(MouseButton::Left, x, KnobY);
  f.Form.MouseMove(x + 40, KnobY);
  EXPECT_EQ(f.Track1.Left, 108) << "released: the pointer moves alone";
}

TEST_F(Options, TheRightButtonClicksButDoesNotDrag) {
  TZumbrelGameForm& f = Open();
  Drag(-60, MouseButton::Right);
  EXPECT_TRUE(Logged("sound ClickSound"));
  EXPECT_EQ(f.Track1.Left, 108);
  ExpectVolumeEverywhere(75);

  // Nor does its release end a drag of the left button.
  const int x = KnobX() + 5;
  f.Form.MouseDown(MouseButton::Left, x, KnobY);
  f.Form.MouseDown(MouseButton::Right, x, KnobY);
  f.Form.MouseUp(MouseButton::Right, x, KnobY);
  f.Form.MouseMove(x - 36, KnobY);
  EXPECT_EQ(f.Track1.Left, 72);
  f.Form.MouseUp(MouseButton::Left, x - 36, KnobY);
  ExpectVolumeEverywhere(50);
}

TEST_F(Options, TheCheckSwitchesFullScreenBothWays) {
  TZumbrelGameForm& f = Open();
  ASSERT_TRUE(backend_.FullScreen());
  EXPECT_TRUE(f.Fulls2.Visible) << "the mark shows the setting";
  for (bool want : {false, true, false}) {
    Run(200);  // the click before has played out
    log_.clear();
    Click(248, 185);
    EXPECT_EQ(f.Fulls2.Visible, want);
    EXPECT_EQ(f.G.FullScreen, want);
    EXPECT_EQ(backend_.FullScreen(), want);
    EXPECT_EQ(f.G.ModeSwitched, want);
    EXPECT_TRUE(Logged("sound ClickSound"));
  }
  // A press on the box that slides off before the release changes nothing.
  f.Form.MouseDown(MouseButton::Left, 248, 185);
  f.Form.MouseUp(MouseButton::Left, 300, 185);
  EXPECT_FALSE(f.G.FullScreen);
  // Any button toggles.
  f.Form.MouseDown(MouseButton::Right, 248, 185);
  f.Form.MouseUp(MouseButton::Right, 248, 185);
  EXPECT_TRUE(f.G.FullScreen);

  // The dialog shows the setting it opens with.
  Click(f.ClsBtn.Left + 10, f.ClsBtn.Top + 10);
  EXPECT_FALSE(f.Tr1.Visible || f.FullCh.Visible || f.ClsBtn.Visible);
  Run(1100);
  ASSERT_TRUE(f.MainMenuTim.Enabled());
  f.G.FullScreen = false;
  Click(104, 124);
  EXPECT_FALSE(f.Fulls2.Visible);
}

TEST_F(Options, TheSlidingDialogShowsThePlayersSettings) {
  Put("Players.dat", "ANN\r\n");
  TZumbrelGameForm& f = Start();
  f.SetVolumeAll(0);
  f.G.FullScreen = false;
  Click(104, 124);
  for (int ms : {800, 100}) {
    Run(ms);
    ASSERT_NE(f.G.DialogMove, 0);
    const Picture& shown = f.Form.Image();
    const int top = f.Tr1.Top;  // where the track stood in the last frame
    ASSERT_GT(top, 0);
    EXPECT_EQ(shown.Pixel(240 + 8, top + 8), platform::Rgb(191, 130, 0)) << "the knob at the left end";
    EXPECT_EQ(shown.Pixel(240 + 108 + 8, top + 8), platform::Rgb(255, 194, 63)) << "no knob at 75";
    EXPECT_EQ(shown.Pixel(240 + 8, top + 56 + 8), platform::Rgb(255, 194, 63)) << "no mark: windowed";
  }
}

TEST_F(Options, AProfileVolumeAboveOneHundredCountsAsOneHundred) {
  std::string profile(19, '\0');
  profile[12] = 3;
  profile[13] = 15;
  profile[17] = 1;
  profile[18] = static_cast<char>(0xFF);
  Put("Players.dat", "ANN\r\n");
  Put("ANNProfile.dat", profile);
  TZumbrelGameForm& f = Start();
  ExpectVolumeEverywhere(100);
  Click(104, 124);
  EXPECT_EQ(f.Track1.Left, 144) << "the knob opens at the far right";
  Run(1100);
  f.FormClose();
  f.FormDestroy();
  EXPECT_EQ(static_cast<uint8_t>(Get("ANNProfile.dat")[18]), 100) << "written back as read";
}

}  // namespace

/*
 * Drives the game form on the headless backend through GameFixture: each test starts the form,
 * advances time with Run, clicks at the controls' own positions and checks which screen timer is
 * enabled, which controls show, what files hold and which sounds were logged. A screen is current
 * while its timer runs, so each hand-over is checked as one timer stopping and another starting.
 * The tests cover the players dialog and its register file, the hand-overs between menu screens,
 * the caption bubble's timing and the frame clock's average.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {

using Framework = GameFixture;


TEST_F(Framework, AddingAPlayerWritesTheRegisterAndHandsOverToTheMainMenu) {
  TZumbrelGameForm& f = Start();
  // The first 1020 ms let the players dialog slide in before its name field is visible; the later
  // 1020 ms let it slide out before the main menu takes over.
  Run(1020);
  ASSERT_TRUE(f.PlayerNameE.Visible);
  f.Form.TextInput("bob");
  EXPECT_EQ(f.PlayerNameE.Text, "BOB") << "typing replaces the selected text, in upper case";
  Click(f.AddBtn.Left + 10, f.AddBtn.Top + 10);
  EXPECT_EQ(Get("Players.dat"), "BOB\r\n");
  EXPECT_EQ(f.G.PlayerName, "BOB");
  // A DialogMove of -1 means the dialog is sliding out.
  EXPECT_EQ(f.G.DialogMove, -1);
  EXPECT_FALSE(f.Players.Visible);
  EXPECT_TRUE(Logged("sound ClickSound"));
  Run(1020);
  EXPECT_FALSE(f.PlayersTim.Enabled());
  EXPECT_TRUE(f.MainMenuTim.Enabled());
  EXPECT_DOUBLE_EQ(f.G.DialogPos, 0);
  // The new player's profile is written when the program ends.
  EXPECT_FALSE(Has("BOBProfile.dat"));
  f.FormClose();
  f.FormDestroy();
  const std::string p = Get("BOBProfile.dat");
  // The profile is read byte by byte at fixed offsets; 15 at offset 13 is the low four bits set
  // (1+2+4+8), one per open pack.
  ASSERT_EQ(p.size(), 19u);
  EXPECT_EQ(p[12], 3) << "three lives";
  EXPECT_EQ(p[13], 15) << "the first four packs open";
  EXPECT_EQ(p[17], 1) << "full screen, as on a first start";
  EXPECT_EQ(p[18], 75) << "the start volume";
}

TEST_F(Framework, EnterAddsAndARefusedNameKeepsTheDialogOpen) {
  TZumbrelGameForm& f = Start();
  Run(1020);
  f.Form.TextInput("a/b");
  f.Form.KeyDown(platform::vk::Return);
  // A DialogMove still at 0 means the dialog neither closes nor moves, so the name can be
  // corrected and sent again.
  EXPECT_EQ(f.G.DialogMove, 0) << "a name with a slash would reach outside the game folder";
  EXPECT_FALSE(Has("Players.dat"));
  EXPECT_TRUE(Logged("sound NoMatchSound"));
  EXPECT_EQ(f.G.CaptionLine1 + " " + f.G.CaptionLine2, "Not a good name");
  f.PlayerNameE.Text = "ANN";
  f.Form.KeyDown(platform::vk::Return);
  EXPECT_EQ(Get("Players.dat"), "ANN\r\n");
  EXPECT_EQ(f.G.DialogMove, -1);
}

TEST_F(Framework, ChoosingAPlayerMovesItToTheFront) {
  Put("Players.dat", "A\r\nB\r\nC\r\n");
  TZumbrelGameForm& f = Start();
  // The player link opens the dialog; the main menu's buttons then do nothing.
  f.Form.MouseMove(100, 370);
  EXPECT_TRUE(f.G.PlayerLinkHot);
  Click(100, 370);
  EXPECT_TRUE(f.PlayersTim.Enabled());
  EXPECT_EQ(f.PlayerNameE.Text, "NEW PLAYER");
  Run(10);
  // Only 10 ms have run, so this click lands while the dialog is still sliding.
  Click(f.SGBtn.Left + 20, f.SGBtn.Top + 20);
  EXPECT_FALSE(f.PacksTim.Enabled()) << "Start Game does nothing while a dialog slides";
  Run(1020);
  f.Players.ItemIndex = 1;
  // ItemIndex 1 is B; choosing it rewrites the register with B first and the others in their old
  // order, and saves the profile of A, who was current.
  f.PlayersClick();
  EXPECT_EQ(Get("Players.dat"), "B\r\nA\r\nC\r\n");
  EXPECT_EQ(f.G.PlayerName, "B");
  EXPECT_TRUE(Has("AProfile.dat")) << "the player who was current is saved";
}

TEST_F(Framework, HandOversBetweenTheMenuScreens) {
  Put("Players.dat", "ABC\r\n");
  TZumbrelGameForm& f = Start();
  Run(50);
  Click(f.SGBtn.Left + 20, f.SGBtn.Top + 20);
  EXPECT_TRUE(f.PacksTim.Enabled());
  EXPECT_FALSE(f.MainMenuTim.Enabled());
  EXPECT_TRUE(f.BckBtn.Visible);
  EXPECT_FALSE(f.SGBtn.Visible);
  EXPECT_EQ(f.G.CaptionLine1, "Select a");
  Run(50);
  Click(f.BckBtn.Left + 20, f.BckBtn.Top + 20);
  EXPECT_TRUE(f.MainMenuTim.Enabled());
  EXPECT_FALSE(f.PacksTim.Enabled());
  Click(f.HlpBtn.Left + 20, f.HlpBtn.Top + 20);
  EXPECT_TRUE(f.HelpTim.Enabled());
  Run(30);
  EXPECT_DOUBLE_EQ(f.G.CaptionTime, 0) << "the help screen shows the silent bee";
  Click(f.BckBtn.Left + 20, f.BckBtn.Top + 20);
  Click(f.OpsBtn.Left + 20, f.OpsBtn.Top + 20);
  EXPECT_TRUE(f.OpsTim.Enabled());
  Run(1020);
  EXPECT_TRUE(f.Tr1.Visible && f.FullCh.Visible && f.ClsBtn.Visible);
  // Once the options have slid in, these are their resting positions.
  EXPECT_EQ(f.Tr1.Top, 121);
  EXPECT_EQ(f.FullCh.Top, 177);
  EXPECT_EQ(f.ClsBtn.Top, 231);
  Click(f.ClsBtn.Left + 20, f.ClsBtn.Top + 20);
  Run(1020);
  EXPECT_TRUE(f.MainMenuTim.Enabled());
  EXPECT_FALSE(f.OpsTim.Enabled());
  Click(f.ExtBtn.Left + 20, f.ExtBtn.Top + 20);
  // Exit ends the loop and pauses the menu music.
  EXPECT_TRUE(f.Loop.Terminated());
  EXPECT_TRUE(Logged("pause MainMenuMusic"));
}

TEST_F(Framework, CaptionPlateSpeaksThenFallsSilent) {
  Put("Players.dat", "ABC\r\n");
  TZumbrelGameForm& f = Start();
  // The bubble shows while CaptionTime is above 0: 2000 ms at 10 ms a frame.
  Run(1000);
  EXPECT_GT(f.G.CaptionTime, 0);
  const platform::Picture speaking = f.Form.Image();
  Run(1100);
  EXPECT_LE(f.G.CaptionTime, 0);
  const platform::Picture silent = f.Form.Image();
  // The speech bubble's place differs between the two frames.
  int differing = 0;
  // Only the bubble's region is compared; more than 500 differing pixels is taken to mean the
  // bubble is gone.
  for (int y = 310; y < 370; ++y)
    for (int x = 410; x < 520; ++x) differing += !(speaking.Pixel(x, y) == silent.Pixel(x, y));
  EXPECT_GT(differing, 500);
}

TEST_F(Framework, FrameClockFollowsTheTimeAFrameStandsFor) {
  Put("Players.dat", "ABC\r\n");
  TZumbrelGameForm& f = Start();
  Run(200);
  EXPECT_DOUBLE_EQ(f.G.FrameTimeAvg, 10);
  // A frame that comes 30 ms after the one before stands for 30 ms, however
  // quickly it was drawn.
  f.MainMenuTim.Interval = 30;
  Run(400);
  EXPECT_NEAR(f.G.FrameTimeAvg, 30, 0.1);
  // Shows counts every frame since the start: 200 ms at 10 ms gives 20, and 400 ms at 30 ms adds
  // about 13, so more than 20 means frames kept coming at the slower rate.
  EXPECT_GT(backend_.Shows(), 20);
}

}  // namespace

// What reaches the screen: a picture only when it changed, only the part
// that changed, and exactly the picture the game composed. The game ticks
// every 10 ms whatever it shows; a screen that stands still shows nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameFixture.h"

namespace {

class IdleFrames : public GameFixture {
 protected:
  struct Seen {
    int changes = 0, shows = 0;
  };
  // Runs `ms` in ticks of 10 ms; counts the ticks after which the window
  // image differed from the one before, and the pictures the backend got.
  Seen Watch(int ms) {
    Seen seen;
    platform::Picture last = form_->Form.Image();
    const int shows = backend_.Shows();
    for (int t = 0; t < ms; t += 10) {
      Run(10);
      if (!form_->Form.Image().SamePixels(last)) {
        ++seen.changes;
        last = form_->Form.Image();
      }
      EXPECT_TRUE(backend_.Shown().SamePixels(form_->Form.Image())) << "the screen shows the game's picture at " << t;
      if (HasFailure()) break;
    }
    seen.shows = backend_.Shows() - shows;
    return seen;
  }
  TZumbrelGameForm& MainMenu() {
    Put("Players.dat", "ANN\r\n");
    TZumbrelGameForm& f = Start();
    Run(2000);
    EXPECT_TRUE(f.MainMenuTim.Enabled());
    return f;
  }
  // The first level of pack 1 in play, its board at rest with a move left.
  TZumbrelGameForm& Playing() {
    TZumbrelGameForm& f = BeginLevel(LevelFileBytes(OpenLevelCodes(), LevelSpec{.Seconds = 300}));
    for (int ms = 0; ms < 3000 && !f.GameTim.Enabled(); ms += 10) Run(10);
    EXPECT_TRUE(f.GameTim.Enabled());
    FillBoard(FarMoveKind);
    Run(500);
    return f;
  }
  TZumbrelGameForm& Paused() {
    TZumbrelGameForm& f = Playing();
    f.Form.KeyDown(platform::vk::P);
    for (int ms = 0; ms < 2000 && !f.ResumeBtn.Visible; ms += 10) Run(10);
    EXPECT_TRUE(f.ResumeBtn.Visible) << "the menu has slid in";
    Run(100);  // the dialog's last frame with its buttons
    return f;
  }
};

TEST_F(IdleFrames, AMainMenuLeftAloneShowsOnlyItsChangesAndOnlyWhereTheyAre) {
  MainMenu();
  const uint64_t pixels = backend_.ShownPixels();
  const Seen seen = Watch(10000);
  EXPECT_EQ(seen.shows, seen.changes) << "one picture for every change, none without one";
  EXPECT_GT(seen.changes, 100) << "the credits scroll";
  // The credits line and the title's wave, never the whole menu again.
  const uint64_t perShow = (backend_.ShownPixels() - pixels) / static_cast<uint64_t>(std::max(1, seen.shows));
  EXPECT_LT(perShow, 640u * 480u / 8) << "pixels told per picture";
}

TEST_F(IdleFrames, TheEditorLeftAloneShowsNothingOnceTheBeeIsQuiet) {
  MainMenu().ShowEditor();
  Run(3000);
  EXPECT_EQ(Watch(5000).shows, 0);
}

TEST_F(IdleFrames, APausedLevelShowsNothingOnceItsDialogStands) {
  TZumbrelGameForm& f = Paused();
  const Seen seen = Watch(10000);
  EXPECT_TRUE(f.GameMenuTim.Enabled());
  EXPECT_EQ(seen.shows, 0);
  EXPECT_EQ(seen.changes, 0);
  // The pointer over a button lights it at once, and only it is shown again.
  const uint64_t pixels = backend_.ShownPixels();
  f.Form.MouseMove(f.ResumeBtn.Left + 10, f.ResumeBtn.Top + 10);
  const Seen hover = Watch(20);
  EXPECT_TRUE(f.ResumeBtn.Hot());
  EXPECT_EQ(hover.shows, 1);
  EXPECT_LE(backend_.ShownPixels() - pixels, static_cast<uint64_t>(f.ResumeBtn.Width * f.ResumeBtn.Height));
}

// Every screen, still or moving: the backend gets exactly the changes, and
// what it shows is the game's picture to the pixel.
TEST_F(IdleFrames, EveryScreenShowsExactlyItsChanges) {
  const std::pair<const char*, std::function<void()>> screens[] = {
      {"main menu", [&] { MainMenu(); }},
      {"pack screen", [&] { MainMenu().ShowPackScreen(); }},
      {"how to play", [&] { MainMenu().ShowHelp(); }},
      {"options sliding in",
       [&] {
         MainMenu();
         Click(104, 124);  // "Options"
       }},
      {"level in play", [&] { Playing(); }},
      {"pausing", [&] { Playing().Form.KeyDown(platform::vk::P); }},
      {"level editor", [&] { MainMenu().ShowEditor(); }},
  };
  for (const auto& [name, open] : screens) {
    SCOPED_TRACE(name);
    open();
    const Seen seen = Watch(3000);
    EXPECT_EQ(seen.shows, seen.changes);
    form_.reset();
  }
}

}  // namespace

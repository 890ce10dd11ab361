// The screens' entries: each starts its screen from any screen, with exactly
// its timer, the controls the screen table gives it and its music.
#include "app/Screens.h"

#include <gtest/gtest.h>

#include <functional>

#include "GameFixture.h"

namespace {

class Screens : public GameFixture {
 protected:
  // Whether the last pause or resume of a music player left it playing.
  bool Playing(const std::string& player) const {
    for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
      if (*it == "pause " + player) return false;
      if (*it == "resume " + player || *it == "sound " + player) return true;
    }
    return false;
  }
  void ExpectOn(TZumbrelGameForm& f, Screen screen) {
    const ScreenRow* row = f.CurrentScreen();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Id, screen);
    int on = 0;
    for (const ScreenRow& r : ScreenTable) on += (f.*r.Timer).Enabled();
    EXPECT_EQ(on, 1) << "one screen at a time";
    for (platform::Control* c : f.ControlsOf(AllControlGroups)) {
      bool shown = false;
      for (platform::Control* own : f.ControlsOf(row->Shown)) shown |= own == c;
      EXPECT_EQ(c->Visible, shown) << c->Name;
    }
    EXPECT_EQ(Playing("InGameMusic"), row->InLevel);
    EXPECT_EQ(Playing("MainMenuMusic"), !row->InLevel);
    if (!row->InLevel) {
      EXPECT_FALSE(f.ScoreTim.Enabled() || f.HintTim.Enabled());
    }
  }
};

TEST_F(Screens, EveryEntryStartsItsScreenFromAnyScreen) {
  struct Entry {
    const char* name;
    Screen screen;
    std::function<void(TZumbrelGameForm&)> enter;
  };
  const Entry entries[] = {
      {"main menu", Screen::MainMenu, [](TZumbrelGameForm& f) { f.ShowMainMenu(); }},
      {"players dialog", Screen::PlayersDialog, [](TZumbrelGameForm& f) { f.OpenPlayersDialog(); }},
      {"options", Screen::Options, [](TZumbrelGameForm& f) { f.OpenOptions(); }},
      {"how to play", Screen::Help, [](TZumbrelGameForm& f) { f.ShowHelp(); }},
      {"pack screen", Screen::Packs, [](TZumbrelGameForm& f) { f.ShowPackScreen(); }},
      {"continue dialog", Screen::ContinueDialog, [](TZumbrelGameForm& f) { f.OpenContinueDialog(); }},
      {"a level", Screen::LevelStart, [](TZumbrelGameForm& f) { f.StartLevelOfPack(1, 0); }},
      // A level that cannot be loaded is said and leaves the player on the
      // pack screen.
      {"a missing level", Screen::Packs, [](TZumbrelGameForm& f) { f.StartLevelOfPack(1, 7); }},
  };
  std::string codes(150, '1');
  codes[149] = '3';
  for (const Entry& from : entries)
    for (const Entry& to : entries) {
      SCOPED_TRACE(std::string(from.name) + " to " + to.name);
      Put("Players.dat", "ANN\r\n");
      Put("001-0", LevelFileBytes(codes));
      fs::remove(dir_ / "001-7");
      TZumbrelGameForm& f = Start();
      from.enter(f);
      Run(1500);  // well into the screen: a dialog open, a level in play
      to.enter(f);
      ExpectOn(f, to.screen);
      Run(50);
      EXPECT_EQ(f.CurrentScreen() ? f.CurrentScreen()->Id : Screen::MainMenu, to.screen) << "and it runs";
      form_.reset();
      log_.clear();
    }
}

}  // namespace

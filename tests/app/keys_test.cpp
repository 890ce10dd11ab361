// The keys and the pad in the game: the board's keys reach the handlers the
// mouse reaches (a refused swap, a net, a tool, a grey pack come out alike),
// and the focus of the menus is the control itself, in a list each screen
// makes when it starts.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <sstream>

#include "GameFixture.h"
#include "board/Rules.h"

namespace {

using platform::MouseButton;
namespace vk = platform::vk;

class Keys : public GameFixture {
 protected:
  // (codes: '1' a plain cell, '4' a net)
  TZumbrelGameForm& Play(const std::string& codes, const std::function<int(int, int)>& kind) {
    return PlayAtRest(codes, kind);
  }
  void Key(int code) {
    form_->Form.KeyDown(code);
    form_->Form.KeyUp(code);
  }
  void ClickCell(int c, int r) {
    const TBoardCell& cell = form_->G.Board[CellIndex(c, r)];
    Click(cell.PosX + 21, cell.PosY + 18);
  }
  // What a press changed: every cell, the score, the selection, the tool,
  // and what was heard.
  std::string Outcome() const {
    const GameState& g = form_->G;
    std::ostringstream out;
    for (const TBoardCell& c : g.Board)
      out << int(c.Code) << int(c.Kind) << (c.Selected ? "s" : "") << (c.SwapProgress != 0 ? "w" : "")
          << (c.FadeLevel > 0 ? "f" : "") << " ";
    out << "score " << g.Score << " selected " << g.SelectedCell << " tool " << int(g.ToolMode) << " cursor slot "
        << form_->Form.CursorSlot() << "\n";
    for (const std::string& line : log_) out << line << "\n";
    return out.str();
  }
};

std::string Codes(char code = '1') { return OpenLevelCodes(code); }

TEST_F(Keys, TheBoardsKeysReachTheHandlersOfTheMouse) {
  // Each way played twice from the same start: by the mouse, then by the
  // keys from a cursor standing on the first cell. The outcome is taken at
  // once and again once the swaps have run.
  struct Way {
    const char* what;
    std::string codes;
    std::function<int(int, int)> kind;
    std::function<void()> mouse, keys;
  };
  auto at = [this](int c, int r) { form_->G.KeyCursor = CellIndex(c, r); };
  std::string netted = Codes();
  netted[15 * 5 + 4] = '4';  // (4, 5) caught in a net
  const Way ways[] = {
      {"a swap that makes a line", Codes(),
       [](int c, int r) {
         return c == 4 && (r == 3 || r == 5 || r == 6) ? 4 : c == 4 && r == 4 ? 5 : FarMoveKind(c, r);
       },
       [&] { ClickCell(4, 4), ClickCell(4, 3); }, [&] { at(4, 4), Key('S'), Key('W'); }},
      {"a refused swap", Codes(),
       [](int c, int r) { return c == 8 && r == 4   ? 4
                                 : c == 8 && r == 5 ? 5
                                                    : FarMoveKind(c, r); },
       [&] { ClickCell(8, 4), ClickCell(8, 5); }, [&] { at(8, 4), Key(vk::Return), Key('X'); }},
      {"a netted neighbour", netted, FarMoveKind, [&] { ClickCell(4, 4), ClickCell(4, 5); },
       [&] { at(4, 4), Key('S'), Key('X'); }},
      {"the bomb", Codes(), FarMoveKind, [&] { form_->G.BombCharge = 100, Click(100, 450), ClickCell(0, 4); },
       [&] { form_->G.BombCharge = 100, at(0, 4), Key('2'), Key('S'); }},
      {"a tool not charged", Codes(), FarMoveKind, [&] { form_->G.FireCharge = 99, Click(230, 450); },
       [&] { form_->G.FireCharge = 99, Key('4'); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    std::string outcome[2][2];
    for (int byKeys = 0; byKeys < 2; ++byKeys) {
      Play(way.codes, way.kind);
      (byKeys ? way.keys : way.mouse)();
      outcome[byKeys][0] = Outcome();
      Run(1500);
      outcome[byKeys][1] = Outcome();
    }
    EXPECT_EQ(outcome[1][0], outcome[0][0]);
    EXPECT_EQ(outcome[1][1], outcome[0][1]);
  }
}

TEST_F(Keys, APackChosenByTheFocusIsChosenAsByTheMouse) {
  // Pack 16 is grey on a first start, pack 2 open.
  struct Way {
    uint16_t pack;
    int x, y;  // its icon's middle
    size_t focusItem;
  };
  for (const Way& way : {Way{16, 175, 140, 4}, Way{2, 105, 175, 1}}) {
    SCOPED_TRACE(way.pack);
    std::string outcome[2];
    for (int byFocus = 0; byFocus < 2; ++byFocus) {
      Put("Players.dat", "ANN\r\n");
      form_.reset();
      TZumbrelGameForm& f = Start();
      f.ShowPackScreen();
      Run(100);
      log_.clear();
      if (byFocus)
        f.PackFocus[way.focusItem].Activate();
      else
        Click(way.x, way.y);
      std::ostringstream out;
      for (const platform::Timer* t : f.Loop.Timers()) out << (t->Enabled() ? t->Name() + " " : "");
      out << f.G.CurrentPack << " " << f.G.HoverPack << "\n";
      for (const std::string& line : log_) out << line << "\n";
      outcome[byFocus] = out.str();
    }
    EXPECT_EQ(outcome[1], outcome[0]);
  }
}

TEST_F(Keys, TheFocusIsTheControlInAListMadeWhenTheScreenChanges) {
  Put("Players.dat", "ANN\r\n");
  TZumbrelGameForm& f = Start();
  Run(300);
  ASSERT_TRUE(f.MainMenuTim.Enabled());
  const int made = f.Focus.Sets();
  const auto items = f.Focus.Items();
  Key(vk::Down);
  EXPECT_EQ(f.Focus.Current(), &f.SGBtn) << "the first key shows the focus on the first item";
  Run(1000);  // some sixty frames
  EXPECT_EQ(f.Focus.Sets(), made) << "no list made again while the screen stays";
  EXPECT_EQ(f.Focus.Items(), items);
  EXPECT_TRUE(f.SGBtn.Focused);

  // The focused control disabled: the focus goes to its nearest neighbour.
  Key(vk::Tab);
  Key(vk::Tab);
  Key(vk::Tab);
  ASSERT_EQ(f.Focus.Current(), &f.ExtBtn);
  f.ExtBtn.Enabled = false;
  Run(20);
  EXPECT_EQ(f.Focus.Current(), &f.HlpBtn) << "How to play, above it, rather than the player link below";
  EXPECT_TRUE(f.HlpBtn.Focused);
  Key(vk::Down);
  EXPECT_EQ(f.Focus.Current(), &f.BestBtn) << "the disabled button is passed over";
  f.ExtBtn.Enabled = true;

  // The mouse hides it; a new screen opened by a key has its own list, the
  // focus on its default.
  f.Form.MouseMove(600, 20);
  EXPECT_EQ(f.Focus.Current(), nullptr);
  Key(vk::Down);
  Key(vk::Return);  // Start Game
  ASSERT_TRUE(f.PacksTim.Enabled());
  EXPECT_EQ(f.Focus.Sets(), made + 1);
  EXPECT_EQ(f.Focus.Current(), &f.PackFocus[0]);
  Run(20);
  EXPECT_FALSE(f.SGBtn.Focused);
}

TEST_F(Keys, APauseHandedOverInsideALevelStartsWithItsOwnFocus) {
  TZumbrelGameForm& f = Play(Codes(), FarMoveKind);
  Key(vk::P);
  Run(1500);
  ASSERT_TRUE(f.GameMenuTim.Enabled());
  EXPECT_EQ(f.Focus.Current(), &f.ResumeBtn) << "opened by a key";
  Key(vk::Down);
  EXPECT_EQ(f.Focus.Current(), &f.SEBtn);
  Key(vk::P);  // resumes
  Run(1500);
  ASSERT_TRUE(f.GameTim.Enabled());
  Key(vk::P);
  Run(1500);
  EXPECT_EQ(f.Focus.Current(), &f.ResumeBtn) << "not where the last pause left it";
  Key(vk::Down);
  Key(vk::Down);
  EXPECT_EQ(f.Focus.Current(), &f.EBtn);
}

// --- each screen's default item ---------------------------------------------------

bool InLevel(const TZumbrelGameForm& f) { return f.StartGameTim.Enabled() || f.GameTim.Enabled(); }

TEST_F(Keys, EnterWhereNoFocusShowsUsesTheScreensDefault) {
  struct Case {
    const char* what;
    std::function<void(TZumbrelGameForm&)> open;  // by the mouse or by the game
    std::function<bool(TZumbrelGameForm&)> used;  // after Enter and a while
  };
  auto standOpen = [this](TZumbrelGameForm& f) {
    for (int ms = 0; ms < 3000 && !(f.G.DialogPos == 5000 && f.G.DialogMove == 0); ms += 10) Run(10);
  };
  const Case cases[] = {
      {"main menu: Start Game", [](TZumbrelGameForm&) {}, [](TZumbrelGameForm& f) { return f.PacksTim.Enabled(); }},
      {"pack screen: the first pack with a level left", [](TZumbrelGameForm& f) { f.ShowPackScreen(); },
       [](TZumbrelGameForm& f) { return InLevel(f) && f.G.CurrentPack == 1; }},
      {"how to play: Back", [](TZumbrelGameForm& f) { f.ShowHelp(); },
       [](TZumbrelGameForm& f) { return f.MainMenuTim.Enabled(); }},
      {"options: Close",
       [&](TZumbrelGameForm& f) {
         f.OpenOptions();
         standOpen(f);
       },
       [](TZumbrelGameForm& f) { return f.MainMenuTim.Enabled(); }},
      {"continue dialog: Continue",
       [&](TZumbrelGameForm& f) {
         f.G.CurrentPack = 1;
         f.StartLevelOfPack(1, 0);
         for (int ms = 0; ms < 3000 && !f.GameTim.Enabled(); ms += 10) Run(10);
         f.G.LevelIndex = 3;
         Put("ANN001.dat", EncodeSavedGame(f.G));
         f.ShowPackScreen();
         Click(105, 105);
         standOpen(f);
       },
       [](TZumbrelGameForm& f) { return InLevel(f) && f.G.LevelIndex == 3; }},
      {"pause: Resume",
       [&](TZumbrelGameForm& f) {
         f.StartLevelOfPack(1, 0);
         for (int ms = 0; ms < 3000 && !f.GameTim.Enabled(); ms += 10) Run(10);
         Click(572, 36);  // Menu
         standOpen(f);
       },
       [](TZumbrelGameForm& f) { return f.GameTim.Enabled(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("Players.dat", "ANN\r\n");
    Put("001-0", LevelFileBytes(Codes(), LevelSpec{.Seconds = 300}));
    form_.reset();
    TZumbrelGameForm& f = Start();
    Run(1500);
    c.open(f);
    Run(20);
    ASSERT_EQ(f.Focus.Current(), nullptr) << "no focus shows";
    log_.clear();
    Key(vk::Return);
    EXPECT_TRUE(Logged("sound ClickSound"));
    Run(3000);
    EXPECT_TRUE(c.used(f));
    EXPECT_EQ(backend_.Errors(), std::vector<std::string>{});
  }
}

TEST_F(Keys, AScreenOpenedByAKeyShowsItsFocusOnItsDefaultOnceItStandsOpen) {
  Put("Players.dat", "ANN\r\n");
  TZumbrelGameForm& f = Start();
  Run(1500);
  EXPECT_EQ(f.Focus.Current(), nullptr) << "nothing pressed yet";
  Key(vk::Down);
  EXPECT_EQ(f.Focus.Current(), &f.SGBtn);
  Key(vk::Tab);
  ASSERT_EQ(f.Focus.Current(), &f.OpsBtn);
  Key(vk::Return);  // Options slides in
  Run(300);
  ASSERT_TRUE(f.OpsTim.Enabled());
  EXPECT_FALSE(f.ClsBtn.Focused) << "not while it slides";
  Run(1200);
  EXPECT_EQ(f.Focus.Current(), &f.ClsBtn);
  EXPECT_TRUE(f.ClsBtn.Focused);
  Key(vk::Escape);
  Run(1500);
  ASSERT_TRUE(f.MainMenuTim.Enabled());
  EXPECT_EQ(f.Focus.Current(), &f.SGBtn) << "back on the menu by a key";

  // A press on a control hands the lead to the mouse, even without a move.
  Click(f.OpsBtn.ScreenLeft() + 10, f.OpsBtn.ScreenTop() + 10);
  Run(1500);
  ASSERT_TRUE(f.OpsTim.Enabled());
  EXPECT_EQ(f.Focus.Current(), nullptr);
  // The first arrow then shows the focus on the default, not the first item.
  Key(vk::Down);
  EXPECT_EQ(f.Focus.Current(), &f.ClsBtn);
  // A move over a control hides the focus as one over the form does.
  f.Form.MouseMove(f.ClsBtn.ScreenLeft() + 10, f.ClsBtn.ScreenTop() + 10);
  EXPECT_EQ(f.Focus.Current(), nullptr);

  // Opened by a key, but the mouse moved while the dialog slid in.
  Key(vk::Escape);
  Run(1500);
  Key(vk::Tab);
  ASSERT_EQ(f.Focus.Current(), &f.OpsBtn);
  Key(vk::Return);
  Run(300);
  f.Form.MouseMove(600, 20);
  Run(1200);
  ASSERT_TRUE(f.OpsTim.Enabled());
  EXPECT_EQ(f.Focus.Current(), nullptr);
}

TEST_F(Keys, ThePackScreensDefaultIsTheFirstOpenPackWithALevelLeft) {
  struct Case {
    const char* what;
    uint16_t unlocked;
    std::vector<std::pair<uint16_t, PackLevels>> won;
    uint16_t pack;
  };
  const Case cases[] = {
      {"a new player", 15, {}, 1},
      {"pack 1 won", 15, {{1, {1023, 0}}}, 2},
      {"won only relaxed counts as won", 15, {{1, {1023, 0}}, {2, {0, 1023}}}, 4},
      {"some levels of a pack won", 15, {{1, {1023, 0}}, {2, {511, 512}}, {4, {7, 0}}}, 4},
      {"the first column won, 16 open", 15 | 16, {{1, {1023, 0}}, {2, {1023, 0}}, {4, {1023, 0}}, {8, {1023, 0}}}, 16},
      {"a grey pack is passed over",
       15 | 32,
       {{1, {1023, 0}}, {2, {1023, 0}}, {4, {1023, 0}}, {8, {1023, 0}}, {32, {1023, 0}}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // By a key from the main menu: the focus opens there; with the mouse,
    // Enter chooses the same pack.
    for (bool byKey : {true, false}) {
      Put("Players.dat", "ANN\r\n");
      form_.reset();
      TZumbrelGameForm& f = Start();
      Run(1500);
      f.G.UnlockedPacks = c.unlocked;
      for (const auto& [pack, levels] : c.won) f.G.Settings.Levels[pack] = levels;
      if (byKey) {
        Key(vk::Return);
        ASSERT_TRUE(f.PacksTim.Enabled());
        EXPECT_EQ(f.Focus.Current(), &f.PackFocus[static_cast<size_t>(std::countr_zero(c.pack))]);
      } else {
        Click(f.SGBtn.ScreenLeft() + 10, f.SGBtn.ScreenTop() + 10);
        ASSERT_TRUE(f.PacksTim.Enabled());
        ASSERT_EQ(f.Focus.Current(), nullptr);
      }
      Key(vk::Return);
      EXPECT_EQ(f.G.CurrentPack, c.pack);
    }
  }
}

TEST_F(Keys, TimeOutWaitsForAPressNotForTheRepeatOfWhatIsHeld) {
  // Held since the level was in play, an arrow, the D-pad or the stick
  // repeats on past "Time out!"; only a new press ends the level.
  struct Way {
    const char* what;
    std::function<void()> hold, letGo, press;
  };
  const Way ways[] = {
      {"arrow", [this] { form_->Form.KeyDown(vk::Left); }, [this] { form_->Form.KeyUp(vk::Left); },
       [this] { Key(vk::Left); }},
      {"D-pad", [this] { form_->Form.PadButtonDown(platform::PadButton::Down); },
       [this] { form_->Form.PadButtonUp(platform::PadButton::Down); },
       [this] { form_->Form.PadButtonDown(platform::PadButton::Down); }},
      {"stick", [this] { form_->Form.PadStick(0.9, 0); }, [this] { form_->Form.PadStick(0, 0); },
       [this] { form_->Form.PadButtonDown(platform::PadButton::A); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    TZumbrelGameForm& f = Play(Codes(), FarMoveKind);
    way.hold();
    f.G.TimeLeft = 0.05;
    Run(100);
    ASSERT_TRUE(f.G.TimeOutWaiting);
    Run(1000);  // repeats at 400, 530, ...
    EXPECT_TRUE(f.G.TimeOutWaiting);
    EXPECT_TRUE(f.GameTim.Enabled());
    way.letGo();
    way.press();
    EXPECT_FALSE(f.G.TimeOutWaiting);
    EXPECT_TRUE(f.HideTim.Enabled()) << "the level ends";
  }
}

TEST_F(Keys, ARepeatTogglesNothing) {
  // No device repeats these today; one that did (a touch held down) must
  // not pause, switch the screen or press the cell again and again.
  TZumbrelGameForm& f = Play(Codes(), FarMoveKind);
  f.G.KeyCursor = CellIndex(4, 4);
  const bool fullScreen = f.G.FullScreen;
  for (platform::ActionKind kind :
       {platform::ActionKind::FullScreen, platform::ActionKind::Pause, platform::ActionKind::Menu,
        platform::ActionKind::Back, platform::ActionKind::Activate, platform::ActionKind::Pick})
    f.FormAction(platform::Action{kind, 0, true});
  Run(100);
  EXPECT_EQ(f.G.FullScreen, fullScreen);
  EXPECT_FALSE(f.GameMenuTim.Enabled());
  EXPECT_EQ(f.G.SelectedCell, NoCell);
  f.FormAction(platform::Action{platform::ActionKind::Activate});
  EXPECT_EQ(f.G.SelectedCell, CellIndex(4, 4)) << "its press does";
}

}  // namespace

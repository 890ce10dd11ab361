// The input as the game's actions: each device's table, the one repeat rule
// for whatever is held (arrow keys, D-pad and stick alike, on the window's
// clock through the message loop), and the focus among a screen's controls.
#include "platform/Actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/Controls.h"
#include "platform/Focus.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

using platform::Action;
using platform::ActionKind;
using platform::Direction;
using platform::HexDirection;
using platform::PadButton;
namespace vk = platform::vk;

Action Of(ActionKind kind, int value = 0) { return Action{kind, value}; }
Action Move(Direction d) { return platform::MoveAction(d); }
Action Swap(HexDirection d) { return Of(ActionKind::Swap, static_cast<int>(d)); }

TEST(Actions, EveryKeyAndButtonHasItsAction) {
  const std::pair<int, Action> keys[] = {
      {vk::Up, Move(Direction::Up)},
      {vk::Left, Move(Direction::Left)},
      {'W', Swap(HexDirection::Up)},
      {'E', Swap(HexDirection::UpperRight)},
      {'D', Swap(HexDirection::LowerRight)},
      {'X', Swap(HexDirection::Down)},
      {'Z', Swap(HexDirection::LowerLeft)},
      {'A', Swap(HexDirection::UpperLeft)},
      {'S', Of(ActionKind::Pick)},
      {vk::Return, Of(ActionKind::Activate)},
      {'1', Of(ActionKind::ArmTool, 1)},
      {'4', Of(ActionKind::ArmTool, 4)},
      {'5', Of(ActionKind::Other)},
      {'H', Of(ActionKind::Hint)},
      {vk::Space, Of(ActionKind::Menu)},
      {vk::P, Of(ActionKind::Pause)},
      {vk::Escape, Of(ActionKind::Back)},
      {vk::Tab, Of(ActionKind::Next)},
      {vk::BackTab, Of(ActionKind::Previous)},
      {vk::F11, Of(ActionKind::FullScreen)},
      {vk::Shift, Of(ActionKind::Other)},
      {'Q', Of(ActionKind::Other)},
  };
  for (const auto& [key, action] : keys) EXPECT_EQ(platform::KeyAction(key), action) << "key " << key;
  const std::pair<PadButton, Action> buttons[] = {
      {PadButton::A, Of(ActionKind::Activate)},
      {PadButton::B, Of(ActionKind::Back)},
      {PadButton::Back, Of(ActionKind::Back)},
      {PadButton::X, Of(ActionKind::Hint)},
      {PadButton::Y, Of(ActionKind::ArmTool, 3)},
      {PadButton::Start, Of(ActionKind::Pause)},
      {PadButton::LeftShoulder, Of(ActionKind::StepTool, -1)},
      {PadButton::RightShoulder, Of(ActionKind::StepTool, +1)},
      {PadButton::Down, Move(Direction::Down)},
      {PadButton::Right, Move(Direction::Right)},
  };
  for (const auto& [button, action] : buttons)
    EXPECT_EQ(platform::PadAction(button), action) << "button " << static_cast<int>(button);
  EXPECT_EQ(platform::PadButtonNamed("rb"), PadButton::RightShoulder);
  EXPECT_FALSE(platform::PadButtonNamed("A")) << "names are lower case, as the scripts write them";
}

TEST(Actions, TheStickPointsTheWayOfItsStrongerAxisOutsideTheDeadZone) {
  using Way = std::optional<Direction>;
  const struct {
    double x, y;
    Way way;
  } cases[] = {
      {0.3, -0.45, std::nullopt},    {0, -1, Direction::Up},
      {0.9, -0.6, Direction::Right}, {-0.5, 0.2, Direction::Left} /* the edge of the dead zone counts */,
      {0.2, 0.7, Direction::Down},   {NAN, 1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::StickDirection(c.x, c.y), c.way) << c.x << "," << c.y;
}

TEST(HeldRepeat, RepeatsAfterAFirstDelayThenSteadilyUntilLetGo) {
  const platform::HeldInput up{platform::HeldInput::Source::Key, vk::Up};
  const platform::HeldInput pad{platform::HeldInput::Source::Pad, static_cast<int>(PadButton::Up)};
  platform::HeldRepeat held;
  held.Press(up, 1000);
  std::vector<uint32_t> at;
  for (uint32_t t = 1000; t <= 1700; ++t)
    while (held.Due(t)) at.push_back(t);
  EXPECT_EQ(at, (std::vector<uint32_t>{1400, 1530, 1660}));
  EXPECT_EQ(held.MsToNext(1700), 90u);
  held.Release(pad);  // not the one that repeats
  EXPECT_TRUE(held.Held());
  held.Press(pad, 1700);  // the last pressed repeats, with its own first delay
  EXPECT_FALSE(held.Due(1790));
  EXPECT_EQ(held.MsToNext(1700), 400u);
  held.Release(pad);
  EXPECT_FALSE(held.Due(5000));
  EXPECT_FALSE(held.MsToNext(5000));
  // A clock that stepped back an hour since the press: the repeat comes now.
  held.Press(up, 3'600'000);
  EXPECT_EQ(held.MsToNext(0), 0u);
  EXPECT_TRUE(held.Due(0));
}

// A window on the headless clock with its message loop, the actions it
// hands the form noted with their times.
struct HeldInput : ::testing::Test {
  platform::HeadlessBackend backend;
  platform::Window window{backend};
  platform::MessageLoop loop{backend, window};
  std::vector<std::pair<uint32_t, Action>> seen;
  void SetUp() override {
    window.OnAction = [this](const Action& a) { seen.emplace_back(backend.TickCount(), a); };
  }
  void Run(uint32_t ms) { loop.RunUntil(backend.TickCount() + ms); }
};

TEST_F(HeldInput, ArrowsTheDPadAndTheStickRepeatAlikeUntilLetGo) {
  struct Way {
    const char* what;
    std::function<void(platform::Window&)> hold, letGo;
  };
  const Way ways[] = {
      {"arrow key", [](platform::Window& w) { w.KeyDown(vk::Down); }, [](platform::Window& w) { w.KeyUp(vk::Down); }},
      {"D-pad", [](platform::Window& w) { w.PadButtonDown(PadButton::Down); },
       [](platform::Window& w) { w.PadButtonUp(PadButton::Down); }},
      {"stick", [](platform::Window& w) { w.PadStick(0.1, 0.8); }, [](platform::Window& w) { w.PadStick(0, 0.2); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    seen.clear();
    const uint32_t start = backend.TickCount();
    way.hold(window);
    Run(800);
    way.letGo(window);
    Run(1000);
    std::vector<uint32_t> times;
    for (const auto& [t, a] : seen) {
      times.push_back(t - start);
      EXPECT_EQ(a.Kind, ActionKind::Move);
      EXPECT_EQ(a.Way(), Direction::Down);
      EXPECT_EQ(a.Repeat, t != start);
    }
    EXPECT_EQ(times, (std::vector<uint32_t>{0, 400, 530, 660, 790}));
  }
}

TEST_F(HeldInput, OnlyWhatMovesRepeatsAndAFocusLossLetsGo) {
  window.KeyDown(vk::Return);
  window.PadButtonDown(PadButton::A);
  window.KeyDown(vk::Left);
  window.FocusLost();  // its release goes to the other program
  Run(2000);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(HeldInput, APressOfWhatDoesNotRepeatEndsTheRepeatOfWhatIsHeld) {
  // Held on, the arrow, D-pad or stick does not move again after the other
  // press: the last pressed is the one that repeats. A held Back is the
  // system's to repeat, so it comes as presses and counts as one too.
  struct Way {
    const char* what;
    std::function<void(platform::Window&)> hold, press;
  };
  const Way ways[] = {
      {"arrow, then Back", [](platform::Window& w) { w.KeyDown(vk::Up); },
       [](platform::Window& w) { w.KeyDown(vk::Back), w.KeyUp(vk::Back); }},
      {"D-pad, then Enter", [](platform::Window& w) { w.PadButtonDown(PadButton::Up); },
       [](platform::Window& w) { w.KeyDown(vk::Return), w.KeyUp(vk::Return); }},
      {"stick, then A", [](platform::Window& w) { w.PadStick(0, -1); },
       [](platform::Window& w) { w.PadButtonDown(PadButton::A), w.PadButtonUp(PadButton::A); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    seen.clear();
    way.hold(window);
    Run(450);  // the press and its first repeat
    way.press(window);
    Run(2000);
    std::vector<ActionKind> kinds;
    for (const auto& [t, a] : seen) kinds.push_back(a.Kind);
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ActionKind::Move), 2);
    window.PadStick(0, 0);
  }
}

TEST_F(HeldInput, AFocusedEditTakesItsEditingKeysAndTheirRepeats) {
  platform::Edit edit{"PlayerNameE", 248, 205, 145, 19, "NEW PLAYER"};
  edit.Visible = true;
  window.AddControl(edit);
  window.SetFocus(&edit);
  window.KeyDown(vk::End);
  window.KeyDown(vk::Left);
  Run(400);  // the caret steps back twice: the press and its first repeat
  window.KeyUp(vk::Left);
  window.KeyDown(vk::Delete);
  EXPECT_EQ(edit.Text, "NEW PLAYR");
  window.KeyDown(vk::Down);  // not the edit's: the form's action
  window.KeyDown(vk::Return);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].second, Of(ActionKind::Activate));
}

TEST_F(HeldInput, AFocusedControlTakesThePadsAndTheSticksKeysAndTheirRepeats) {
  // The D-pad and the stick move the name field's caret as the arrows do.
  platform::Edit edit{"PlayerNameE", 248, 205, 145, 19, "NEW PLAYER"};
  edit.Visible = true;
  window.AddControl(edit);
  window.SetFocus(&edit);
  window.KeyDown(vk::End);
  window.PadButtonDown(PadButton::Left);
  Run(400);  // the press and its first repeat
  window.PadButtonUp(PadButton::Left);
  window.PadStick(-0.9, 0.1);
  window.PadStick(0, 0);
  window.KeyDown(vk::Delete);
  EXPECT_EQ(edit.Text, "NEW PLAER");
  // What the field does not take is the form's: Down walks the players,
  // A adds one, B cancels.
  window.PadButtonDown(PadButton::Down);
  window.PadButtonUp(PadButton::Down);
  window.PadButtonDown(PadButton::A);
  window.PadButtonDown(PadButton::B);
  std::vector<Action> actions;
  for (const auto& [t, a] : seen) actions.push_back(a);
  EXPECT_EQ(actions, (std::vector<Action>{Move(Direction::Down), Of(ActionKind::Activate), Of(ActionKind::Back)}));

  // A focused list walks its entries by the D-pad and the held stick; a
  // control that takes every key takes A as Enter and B as Esc. X stands
  // for no key: the form's.
  platform::ListBox list{"Players", 248, 50, 145, 140};
  list.Visible = true;
  list.Items = {"ANN", "BOB", "CY"};
  list.ItemIndex = 0;
  std::vector<int> keys;
  list.OnKeyDown = [&keys](int key) { keys.push_back(key); };
  window.AddControl(list);
  window.SetFocus(&list);
  seen.clear();
  window.PadButtonDown(PadButton::Down);
  window.PadButtonUp(PadButton::Down);
  EXPECT_EQ(list.ItemIndex, 1);
  window.PadStick(0, 0.8);
  Run(400);
  window.PadStick(0, 0);
  EXPECT_EQ(list.ItemIndex, 2) << "the stick's move and its repeat, at the end of the list";
  window.PadStick(0, -0.8);
  EXPECT_EQ(list.ItemIndex, 1);
  window.PadStick(0, 0);
  window.PadButtonDown(PadButton::A);
  window.PadButtonDown(PadButton::B);
  window.PadButtonDown(PadButton::X);
  EXPECT_EQ(keys, (std::vector<int>{vk::Return, vk::Escape}));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].second, Of(ActionKind::Hint));
}

// --- the focus --------------------------------------------------------------------

// Three buttons in a column and a knob beside the middle one.
struct FocusFixture : ::testing::Test {
  platform::Button top{"Top", 30, 40, 150, 44, "Top"}, middle{"Middle", 30, 100, 150, 44, "Middle"},
      bottom{"Bottom", 30, 160, 150, 44, "Bottom"};
  platform::FocusItem knob;
  int steps = 0;
  platform::FocusList list;
  void SetUp() override {
    for (platform::Button* b : {&top, &middle, &bottom}) b->Visible = true;
    knob.Area = [] { return platform::Rect{260, 110, 160, 20}; };
    knob.OnStep = [this](int step) { steps += step; };
    list.Set({&top, &middle, &bottom, &knob});
  }
};

TEST_F(FocusFixture, ArrowsGoToTheNearestThatWayAndTabGoesRound) {
  EXPECT_EQ(list.Current(), nullptr) << "no focus until a key asks";
  top.Visible = false;
  list.ShowFirst();
  EXPECT_EQ(list.Current(), &middle) << "the first that can have it";
  list.Move(Direction::Right);
  EXPECT_EQ(list.Current(), &knob);
  EXPECT_TRUE(list.Current()->Step(-1));
  EXPECT_EQ(steps, -1);
  list.Move(Direction::Right);
  EXPECT_EQ(list.Current(), &knob) << "nothing lies that way: the focus stays";
  list.Move(Direction::Left);
  EXPECT_EQ(list.Current(), &middle);
  EXPECT_FALSE(list.Current()->Step(+1)) << "a button is no knob";
  list.Step(-1);
  EXPECT_EQ(list.Current(), &knob) << "round, past the hidden one";
  list.Step(+1);
  EXPECT_EQ(list.Current(), &middle);
}

TEST_F(FocusFixture, AControlThatHidesOrIsDisabledHandsTheFocusToItsNearestNeighbour) {
  list.ShowFirst();
  list.Move(Direction::Down);
  ASSERT_EQ(list.Current(), &middle);
  middle.Enabled = false;
  list.Validate();
  EXPECT_EQ(list.Current(), &top) << "60 px up beats the knob, 230 px right and 10 px down";
  top.Visible = false;
  list.Validate();
  EXPECT_EQ(list.Current(), &bottom);
  bottom.Visible = false;
  knob.Shown = [] { return false; };
  list.Validate();
  EXPECT_EQ(list.Current(), nullptr) << "none left to take it";
}

}  // namespace

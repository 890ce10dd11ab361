// Input far beyond what a player can give: a name longer than any screen,
// pointer positions at the ends of the integers. Nothing overflows, stalls
// or draws outside its place.
#include <gtest/gtest.h>

#include <climits>

#include "GameFixture.h"
#include "platform/Text.h"

namespace {

using platform::MouseButton;

class ExtremeInput : public GameFixture {};

TEST_F(ExtremeInput, TheGreetingShowsWhatFitsOfAnyName) {
  platform::Font font;
  struct Case {
    std::string name;
    bool cut;
  } cases[] = {{"ANNA", false}, {std::string(200, 'W'), true}, {std::string(150, '\xC3') + "", true}};
  // The last is 150 broken bytes: cut on a character boundary all the same.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 8));
    Put("Players.dat", c.name + "\r\n");
    TZumbrelGameForm& f = Start();
    if (f.G.PlayerName != c.name) continue;  // a name the register refuses
    Run(50);
    const std::string& greeting = f.Greeting();
    EXPECT_EQ(greeting.ends_with("..."), c.cut);
    EXPECT_LE(platform::TextWidth(greeting, font), 476);
    if (!c.cut) {
      EXPECT_EQ(greeting, "Welcome, " + c.name);
    }
    form_.reset();
  }
  // A million letters cost no more than a screenful.
  const std::string huge(1000000, 'M');
  const std::string fitted = platform::FitText(huge, font, 476);
  EXPECT_TRUE(fitted.ends_with("..."));
  EXPECT_LE(platform::TextWidth(fitted, font), 476);
  EXPECT_GT(platform::TextWidth(fitted, font), 400) << "as much as fits, not less";
  const std::string accents = platform::FitText(std::string(300, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9", font, 100);
  EXPECT_NE(static_cast<unsigned char>(accents[accents.size() - 4]), 0xC3) << "never half a character";
}

TEST_F(ExtremeInput, PointerPositionsAtTheEndsOfTheIntegersMeanOutside) {
  Put("Players.dat", "ANNA\r\n");
  TZumbrelGameForm& f = Start();
  // The volume knob dragged to either end of the integers.
  Click(104, 124);  // Options
  Run(1100);
  ASSERT_TRUE(f.Tr1.Visible);
  const int knobX = f.Tr1.Left + f.Track1.Left + 5, knobY = f.Tr1.Top + 8;
  f.Form.MouseDown(MouseButton::Left, knobX, knobY);
  f.Form.MouseMove(INT_MIN, INT_MAX);
  EXPECT_EQ(f.StarSound->Volume(), 0);
  f.Form.MouseMove(INT_MAX, INT_MIN);
  EXPECT_EQ(f.StarSound->Volume(), 100);
  f.Form.MouseUp(MouseButton::Left, INT_MAX, INT_MAX);
  f.ClsBtnClick();
  Run(1100);

  // The board's hit test and the pack screen.
  Click(104, 60);
  for (int x : {INT_MIN, INT_MAX})
    for (int y : {INT_MIN, INT_MAX}) {
      f.Form.MouseMove(x, y);
      Click(x, y);
    }
  Click(105, 105);
  for (int ms = 0; ms < 4000 && !f.GameTim.Enabled(); ms += 10) Run(10);
  ASSERT_TRUE(f.GameTim.Enabled());
  for (int x : {INT_MIN, INT_MAX, 0})
    for (int y : {INT_MIN, INT_MAX, 0}) {
      f.Form.MouseMove(x, y);
      f.Form.MouseDown(MouseButton::Left, x, y);
      f.Form.MouseMove(y, x);
      f.Form.MouseUp(MouseButton::Left, y, x);
    }
  EXPECT_TRUE(backend_.Errors().empty());
}

}  // namespace

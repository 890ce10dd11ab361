// Music and sound effects on the headless backend: one sound per resolution
// under a bomb or fire sound that still plays, and the game music resuming
// where it stopped when the next game starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"

namespace {

// A silent PCM wave of 8-bit mono samples at 1000 Hz: one byte a millisecond.
std::string Wave(uint32_t ms) {
  auto u32 = [](uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
                       static_cast<char>(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  return "RIFF" + u32(36 + ms) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(1000) + u32(1000) + u16(1) + u16(8) +
         "data" + u32(ms) + std::string(ms, '\x80');
}

class Sound : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    backend_.Log = [this](const std::string& line) {
      log_.push_back(line);
      at_.push_back(backend_.TickCount());
    };
  }
  // The first level of pack 1 in play, on a board without lines, with the
  // game and score ticks stopped so that only the sounds move on with the
  // clock.
  TZumbrelGameForm& Play() {
    Put("Players.dat", "ANN\r\n");
    TZumbrelGameForm& f = Start();
    Click(104, 60);  // "Start Game"
    Run(100);
    Click(105, 105);  // the first pack
    for (int ms = 0; ms < 3000 && !f.GameTim.Enabled(); ms += 10) Run(10);
    EXPECT_TRUE(f.GameTim.Enabled());
    f.GameTim.SetEnabled(false);
    f.ScoreTim.SetEnabled(false);
    f.HintTim.SetEnabled(false);
    for (TBoardCell& cell : f.G.Board) {
      // Three kinds, stepping by one along every line: no line anywhere.
      cell.Kind = cell.Code != 0 ? static_cast<uint8_t>(1 + (2 * cell.Row + cell.Col % 2) % 3) : 0;
      cell.Code = cell.Code != 0 ? 1 : 0;
      cell.SwapProgress = cell.FallOffset = cell.FadeLevel = 0;
      cell.Marked = cell.Selected = false;
    }
    Run(2000);  // every sound of the start has played out
    log_.clear();
    at_.clear();
    return f;
  }
  // When the game did this for the nth time.
  uint32_t TimeOf(const std::string& line, int nth = 1) const {
    for (size_t i = 0; i < log_.size(); ++i)
      if (log_[i] == line && --nth == 0) return at_[i];
    ADD_FAILURE() << "not enough \"" << line << "\"";
    return 0;
  }

  std::vector<uint32_t> at_;
};

TEST_F(Sound, ABombOrFireSoundStillPlayingQuietsTheResolutionUnlessFireFillsATool) {
  struct Case {
    uint8_t tool;  // 2 bomb, 3 fire
    bool fillsTrash;
    std::vector<std::string> want;
  } cases[] = {
      {2, false, {"sound BombSound"}},
      {2, true, {"sound BombSound"}},
      {3, false, {"sound StarSound"}},
      {3, true, {"sound StarSound", "sound ToolSound"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool == 2 ? "bomb" : "fire") + (c.fillsTrash ? ", trash filled" : ""));
    TZumbrelGameForm& f = Play();
    const int target = CellIndex(5, 5);
    ASSERT_NE(f.G.Board[target].Code, 0);
    f.G.Board[target].Kind = 1;
    // Kind 1 charges the trash in this theme, and the trash is one short.
    f.G.Object1Theme = c.fillsTrash ? 3 : 0;
    f.G.TrashCharge = 99;
    f.G.BombCharge = f.G.FireCharge = 100;
    f.G.ToolMode = c.tool;
    f.UseTool(target);
    EXPECT_EQ(f.G.TrashCharge, c.fillsTrash ? 100 : 99);
    EXPECT_EQ(log_, c.want);

    // Once it has played out, a line sounds again.
    Run(2000);
    log_.clear();
    for (int col : {1, 2, 3}) f.G.Board[CellIndex(col, 1)].Marked = true;
    f.ResolveMarked();
    EXPECT_EQ(log_, std::vector<std::string>{"sound MatchSound"});
    form_.reset();
  }
}

TEST_F(Sound, TheGameMusicResumesWhereItStopped) {
  Put("ingame.wav", Wave(6000));
  Put("mainmenu.wav", Wave(60000));
  Put("Players.dat", "ANN\r\n");
  TZumbrelGameForm& f = Start();
  auto choosePack = [&] {
    Click(104, 60);  // "Start Game"
    Run(100);
    Click(105, 105);  // the first pack
  };
  choosePack();
  const uint32_t first = TimeOf("resume InGameMusic");
  EXPECT_EQ(TimeOf("pause MainMenuMusic"), first);
  for (int ms = 0; ms < 3000 && !f.GameTim.Enabled(); ms += 10) Run(10);
  // Leave through the pause menu's "Exit".
  f.Form.KeyDown(platform::vk::Escape);
  Run(1100);
  Click(320, 246);
  for (int ms = 0; ms < 3000 && !f.MainMenuTim.Enabled(); ms += 10) Run(10);
  ASSERT_TRUE(f.MainMenuTim.Enabled());
  const uint32_t held = TimeOf("pause InGameMusic", 2);  // the first is the start-up's
  EXPECT_EQ(TimeOf("resume MainMenuMusic"), held);
  Run(700);
  choosePack();
  const uint32_t again = TimeOf("resume InGameMusic", 2);
  Run(6000);
  // The music was started and held at once at start-up; it has sounded from
  // `first` to `held`, and plays the rest of its 6000 ms before it loops.
  EXPECT_EQ(TimeOf("sound InGameMusic", 2), again + 6000 - (held - first));
  for (const std::string& line : log_) EXPECT_NE(line, "stop InGameMusic");
}

}  // namespace

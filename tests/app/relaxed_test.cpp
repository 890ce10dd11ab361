// Relaxed play through the game form: the run through a pack as levels
// follow each other, and what a level without a clock shows in its bars.
// The road through whole levels (no time-out, no bonus, the refused extra
// time) is the scenarios' (tests/scenarios/relaxed-*.zs).
#include <gtest/gtest.h>

#include <cstring>

#include "GameFixture.h"
#include "app/Layout.h"
#include "app/play/ToolBar.h"

namespace {

using platform::Picture;

class Relaxed : public GameFixture {
 protected:
  // ANN on the first level of pack 1, timed, started as a pack choice does.
  TZumbrelGameForm& Play() {
    TZumbrelGameForm& f = BeginLevel(LevelFileBytes(OpenLevelCodes()));
    for (int ms = 0; ms < 3000 && !f.GameTim.Enabled(); ms += 10) Run(10);
    EXPECT_TRUE(f.GameTim.Enabled());
    return f;
  }
  // The level in play ends with `outcome` after scoring `points`, and the
  // level end carries the outcome out at once.
  static void EndLevel(TZumbrelGameForm& f, LevelOutcome outcome, int32_t points) {
    f.G.Score += points;
    f.G.Outcome = outcome;
    f.GameTim.SetEnabled(false);
    f.FinishLevelEnd();
  }
  // The pixels of the rectangle (x, y, w, h) of a picture are the same in both.
  static bool SameArea(const Picture& a, const Picture& b, int x, int y, int w, int h) {
    for (int row = y; row < y + h; ++row)
      if (std::memcmp(a.Row(row) + 3 * x, b.Row(row) + 3 * x, 3 * static_cast<size_t>(w)) != 0) return false;
    return true;
  }
};

TEST_F(Relaxed, TheRunTakesEachFinishedLevelUntilAPackIsChosenAgain) {
  TZumbrelGameForm& f = Play();
  EXPECT_EQ(f.G.PackPoints, 0);
  EXPECT_TRUE(f.G.PackWhole) << "from the first level";
  EXPECT_FALSE(f.G.PackRelaxed);
  const int32_t start = f.G.Score;
  EXPECT_EQ(f.G.LevelStartScore, start);

  const struct {
    LevelOutcome outcome;
    int32_t points;
    bool relaxedNext;  // the player's setting as the level ends
    uint8_t level;     // the level loaded next
    int32_t packPoints;
    bool untimed, packRelaxed;
  } steps[] = {
      {LevelOutcome::Won, 30, false, 1, 30, false, false},
      {LevelOutcome::Lost, 12, true, 1, 42, true, true},  // the same level again, relaxed
      {LevelOutcome::Won, 5, false, 2, 47, false, true},  // one relaxed level marks the run
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "to level " << int(s.level));
    f.G.Settings.Relaxed = s.relaxedNext;
    f.G.LevelPlayMs = 9000;
    EndLevel(f, s.outcome, s.points);
    ASSERT_TRUE(f.StartGameTim.Enabled());
    EXPECT_EQ(f.G.LevelIndex, s.level);
    EXPECT_EQ(f.G.PackPoints, s.packPoints);
    EXPECT_EQ(f.G.LevelStartScore, f.G.Score);
    EXPECT_EQ(f.G.LevelPlayMs, 0u);
    EXPECT_EQ(f.G.Untimed, s.untimed);
    EXPECT_EQ(f.G.PackRelaxed, s.packRelaxed);
    EXPECT_TRUE(f.G.PackWhole);
  }

  // The pack chosen again begins a new run; a run that begins past the
  // pack's first level is not whole.
  f.ShowPackScreen();
  ASSERT_TRUE(f.ChoosePack(1));
  EXPECT_EQ(f.G.PackPoints, 0);
  EXPECT_FALSE(f.G.PackRelaxed);
  EXPECT_TRUE(f.G.PackWhole);
  f.StartLevelOfPack(1, 3);
  EXPECT_FALSE(f.G.PackWhole);
}

TEST_F(Relaxed, ALevelThatCannotBeLoadedKeepsItsRunInThePlaceItLeaves) {
  TZumbrelGameForm& f = Play();
  fs::remove(dir_ / "001-1");
  EndLevel(f, LevelOutcome::Won, 25);
  ASSERT_EQ(backend_.Errors().size(), 1u);
  EXPECT_TRUE(f.PacksTim.Enabled());
  ASSERT_TRUE(Has("ANN001.dat")) << "the place in the pack";
  ASSERT_EQ(f.G.Settings.SavedGames.count(1), 1u);
  const SavedGameNote note = f.G.Settings.SavedGames[1];
  EXPECT_EQ(note.Check, SavedGameCheck(Get("ANN001.dat")));
  EXPECT_EQ(note.PackPoints, 25);
  EXPECT_EQ(note.LevelPoints, 0);
  EXPECT_TRUE(note.PackWhole);
  EXPECT_EQ(DecodeSettings(Get(SettingsFile("ANN"))).SavedGames[1].Check, note.Check) << "written with the place";

  // Once the level is back, the place goes on with the run.
  fs::create_symlink(fs::path(ZB_GAME_DIR) / "001-1", dir_ / "001-1");
  f.G.Score += 1000;  // a later game of another pack
  f.LoadSavedGame();
  f.ReportFailedWrites();
  ASSERT_TRUE(f.StartGameTim.Enabled());
  EXPECT_EQ(f.G.LevelIndex, 1);
  EXPECT_EQ(f.G.PackPoints, 25);
  EXPECT_TRUE(f.G.PackWhole);
  EXPECT_EQ(f.G.LevelStartScore, f.G.Score);
  EXPECT_FALSE(Has("ANN001.dat"));
  EXPECT_EQ(f.G.Settings.SavedGames.count(1), 0u) << "the note goes with its place";
}

// Without a clock the bar shows no time: not the length any caller asks
// for (the transitions fill and drain it), not the blink. The extra-time
// slot of the tool bar is drawn out of use, the other slots as ever.
TEST_F(Relaxed, TheBarsOfALevelWithoutAClock) {
  TZumbrelGameForm& f = Play();
  f.G.TrashCharge = f.G.TimeCharge = FullCharge;
  const Picture& normal = f.Pics.TimPictures[2];
  const Picture& blink = f.Pics.TimPictures[4];
  auto bar = [&f](int length, const Picture& fill) {
    Picture frame = f.Pics.LevelBackgroundClean;
    f.DrawTimeBar(frame, length, fill);
    return frame;
  };
  auto toolBar = [&f] {
    f.DrawToolBar();
    return f.Pics.ToolBarPicture;
  };
  const Picture timedFull = bar(layout::TimeBarWidth, normal);
  EXPECT_FALSE(bar(0, normal).SamePixels(timedFull)) << "a timed bar shows its length";
  const Picture timedTools = toolBar();

  f.G.Untimed = true;
  const Picture relaxed = bar(layout::TimeBarWidth, normal);
  EXPECT_FALSE(relaxed.SamePixels(timedFull)) << "no full clock either";
  for (int length : {-1, 0, 100, 1000}) {
    EXPECT_TRUE(bar(length, normal).SamePixels(relaxed)) << length;
    EXPECT_TRUE(bar(length, blink).SamePixels(relaxed)) << length << ", blinking";
  }
  const Picture relaxedTools = toolBar();
  const int h = relaxedTools.Height();
  EXPECT_FALSE(SameArea(relaxedTools, timedTools, ToolSlots[ExtraTimeSlot].iconX, 0, 32, h));
  for (int slot : {1, 2, 4}) EXPECT_TRUE(SameArea(relaxedTools, timedTools, ToolSlots[slot].iconX, 0, 32, h)) << slot;

  f.G.Untimed = false;
  EXPECT_TRUE(toolBar().SamePixels(timedTools)) << "in use again in a timed level";
}

}  // namespace

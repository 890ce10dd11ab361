// Saved games through the game form: "Save && Exit" in one run and the
// continue dialog in a later one, "New Game" and "Cancel", and the saved
// games that cannot be continued.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "GameFixture.h"
#include "board/PlayerFiles.h"
#include "board/PlayerSettings.h"
#include "board/Rules.h"
#include "board/SavedGameFile.h"
#include "platform/ImageFiles.h"

namespace {

using platform::Picture;

class SavedGames : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Put("Players.dat", "ANNA\r\n");
  }

  // ANNA plays the first level of pack 1 (every cell dark, so it stays
  // open), on a board at rest without a line.
  TZumbrelGameForm& Play() {
    TZumbrelGameForm& f =
        BeginLevel(LevelFileBytes(std::string(150, '2'), LevelSpec{.Themes = 0x0F, .Kinds = 3}), "ANNA");
    RunWhile([&f] { return !f.GameTim.Enabled(); });
    FillBoard(NoLineKind);
    return f;
  }

  // A later run of the game: ANNA picks pack 1 on the pack screen and the
  // continue dialog slides in; returns once its buttons stand.
  TZumbrelGameForm& ChoosePackLater() {
    form_.reset();
    TZumbrelGameForm& f = Start(7);
    f.SGBtnClick();
    Click(105, 105);  // the icon of pack 1
    EXPECT_TRUE(f.ContinueTim.Enabled()) << "a saved game is offered";
    EXPECT_FALSE(f.PacksTim.Enabled());
    RunWhile([&f] { return !f.ContBtn.Visible; });
    log_.clear();
    return f;
  }

  // The three buttons of the open dialog, clicked where they stand.
  void ClickContinue() { Click(264 + 56, 74 + 28); }
  void ClickNewGame() { Click(264 + 56, 146 + 28); }
  void ClickCancel() { Click(264 + 56, 218 + 28); }

  template <class Pred>
  void RunWhile(Pred busy, int limitMs = 3000) {
    for (int ms = 0; ms < limitMs && busy(); ++ms) Run(1);
    ASSERT_FALSE(busy()) << "still waiting after " << limitMs << " ms";
  }

  // A saved game of ANNA at level index 6 of pack 1, in pictures of theme 1
  // but object kind 4 of theme 3.
  static std::string SavedBytes() {
    GameState g;
    InitBoard(g.Board);
    for (TBoardCell& c : g.Board) c.Code = 1, c.Kind = static_cast<uint8_t>(NoLineKind(c.Col, c.Row));
    g.LevelIndex = 6;
    g.BackgroundNo = 1;
    const uint8_t codes[] = {0, 11, 12, 13, 34, 15};
    std::memcpy(g.ObjectPictureCodes, codes, sizeof codes);
    g.ObjectKindCount = 3;
    g.Object1Theme = 1;
    g.TimeLimit = 200;
    g.TimeLeft = 99;
    return EncodeSavedGame(g);
  }

  size_t Errors() const { return backend_.Errors().size(); }
};

TEST_F(SavedGames, FileIsNamedByPlayerAndThreeDigitPack) {
  TZumbrelGameForm& f = Start();
  for (auto [pack, name] : {std::pair{16, "ANNA016.dat"}, {512, "ANNA512.dat"}, {1, "ANNA001.dat"}}) {
    f.G.CurrentPack = static_cast<uint16_t>(pack);
    EXPECT_EQ(f.SavedGameFileName(), Dir() + name);
  }
}

TEST_F(SavedGames, ContinueInALaterRunResumesTheExactBoard) {
  TZumbrelGameForm& f = Play();
  // A selection, a swap half-way, an object sliding in, one fading.
  TBoardCell& sel = f.G.Board[CellIndex(3, 3)];
  sel.Selected = 1;
  f.G.SelectedCell = CellIndex(3, 3);
  f.StartSwap(CellIndex(8, 4), CellIndex(9, 4));
  f.G.Board[CellIndex(8, 4)].SwapProgress = f.G.Board[CellIndex(9, 4)].SwapProgress = 40;
  f.G.Board[CellIndex(6, 6)].FallOffset = 17;
  f.G.Board[CellIndex(6, 6)].FallSlope = Sqrt3;
  f.G.Board[CellIndex(11, 2)].FadeLevel = 90;
  f.G.LevelIndex = 6;
  f.G.TimeLeft = 187.5;

  Click(572, 36);  // Menu: the game stands still from here on
  RunWhile([&f] { return !f.SEBtn.Visible; });
  const TBoard board = f.G.Board;
  Click(320, 174);  // Save && Exit
  ASSERT_EQ(Errors(), 0u);
  ASSERT_TRUE(Has("ANNA001.dat"));
  const uint8_t backgroundNo = f.G.BackgroundNo;
  EXPECT_EQ(Get("ANNA001.dat").size(), 14415u);

  TZumbrelGameForm& g = ChoosePackLater();
  EXPECT_EQ(g.ContBtn.Top, 74);
  EXPECT_EQ(g.NewBtn.Top, 146);
  EXPECT_EQ(g.CancelBtn.Top, 218);
  ClickContinue();
  EXPECT_FALSE(g.ContBtn.Visible || g.NewBtn.Visible || g.CancelBtn.Visible);
  EXPECT_EQ(g.G.DialogMove, -1);
  RunWhile([&g] { return !g.StartGameTim.Enabled(); });

  EXPECT_EQ(std::memcmp(g.G.Board.data(), board.data(), sizeof board), 0) << "the board as it was saved";
  EXPECT_EQ(g.G.SelectedCell, CellIndex(3, 3));
  EXPECT_EQ(g.G.LevelIndex, 6);
  EXPECT_EQ(g.G.ObjectKindCount, 3);
  EXPECT_DOUBLE_EQ(g.G.TimeLeft, 188) << "the clock starts at the whole second saved";
  EXPECT_EQ(g.G.BackgroundNo, backgroundNo);
  for (int s = 1; s <= 5; ++s) {
    const std::string name = "Obj" + std::to_string(g.G.ObjectPictureCodes[s]);
    EXPECT_TRUE(g.Pics.ObjectPictures[s].SamePixels(LoadPictureFile(Dir(), name + ".bmp"))) << s;
  }
  EXPECT_FALSE(Has("ANNA001.dat")) << "a saved game is continued once";
  EXPECT_TRUE(g.MenuBtn.Visible && g.HintBtn.Visible);
  EXPECT_FALSE(g.PacksTim.Enabled() || g.ContinueTim.Enabled());
  EXPECT_TRUE(Logged("pause MainMenuMusic") && Logged("resume InGameMusic"));
  Run(20);
  EXPECT_EQ(g.G.CaptionLine1, "Level 7");

  // Once play begins, the animations go on from where they stood.
  RunWhile([&g] { return !g.GameTim.Enabled(); });
  Run(30);
  EXPECT_GT(+g.G.Board[CellIndex(8, 4)].SwapProgress, 40);
  EXPECT_LT(+g.G.Board[CellIndex(6, 6)].FallOffset, 17);
  EXPECT_GT(+g.G.Board[CellIndex(11, 2)].FadeLevel, 90);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(SavedGames, NewGameDeletesTheFileAndStartsTheFirstLevel) {
  Put("ANNA001.dat", SavedBytes());
  TZumbrelGameForm& f = ChoosePackLater();
  ClickNewGame();
  RunWhile([&f] { return f.ContinueTim.Enabled(); });
  EXPECT_FALSE(Has("ANNA001.dat"));
  EXPECT_TRUE(f.StartGameTim.Enabled());
  EXPECT_EQ(f.G.LevelIndex, 0);
  EXPECT_TRUE(Logged("pause MainMenuMusic") && Logged("resume InGameMusic"));
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(SavedGames, CancelKeepsTheFileAndReturnsToThePackScreen) {
  const std::string bytes = SavedBytes();
  Put("ANNA001.dat", bytes);
  TZumbrelGameForm& f = ChoosePackLater();
  ClickCancel();
  RunWhile([&f] { return f.ContinueTim.Enabled(); });
  EXPECT_TRUE(f.PacksTim.Enabled());
  EXPECT_TRUE(f.BckBtn.Visible);
  EXPECT_FALSE(f.StartGameTim.Enabled());
  EXPECT_TRUE(Get("ANNA001.dat") == bytes) << "the file is left as it was";
  EXPECT_FALSE(Logged("pause MainMenuMusic") || Logged("resume InGameMusic")) << "the menu music goes on";

  Click(105, 105);  // the pack again: the dialog again
  EXPECT_TRUE(f.ContinueTim.Enabled());
  EXPECT_EQ(f.G.DialogMove, 1);
}

TEST_F(SavedGames, ASavedGameThatCannotBeContinuedStaysAndLeavesThePackScreen) {
  std::string damaged = SavedBytes();
  damaged[0] = 10;
  const struct {
    const char* what;
    std::string bytes;
    const char* gone;     // a data file missing by the time of "Continue"
    const char* message;  // part of the one error shown
  } cases[] = {
      {"damaged", damaged, nullptr, "ANNA001.dat\" is damaged: it is at level index 10"},
      {"short", SavedBytes().substr(0, 9000), nullptr, "9000 bytes instead of 14415"},
      {"missing", SavedBytes(), "ANNA001.dat", "Cannot open file"},
      {"missing picture", SavedBytes(), "Obj34M.bmp", "Obj34M.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put("ANNA001.dat", c.bytes);
    TZumbrelGameForm& f = ChoosePackLater();
    const Picture background = f.Pics.LevelBackground;
    if (c.gone) fs::remove(dir_ / c.gone);
    const size_t errors = Errors();
    ClickContinue();
    RunWhile([&f] { return f.ContinueTim.Enabled(); });

    ASSERT_EQ(Errors(), errors + 1);
    const std::string& shown = backend_.Errors().back();
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    EXPECT_NE(shown.find(Dir()), std::string::npos) << "the error names the file: " << shown;
    EXPECT_TRUE(f.PacksTim.Enabled());
    EXPECT_TRUE(f.BckBtn.Visible);
    EXPECT_FALSE(f.StartGameTim.Enabled() || f.MenuBtn.Visible || f.HintBtn.Visible);
    EXPECT_EQ(f.G.CaptionLine1, "Select a");
    EXPECT_EQ(f.G.CaptionLine2, "level pack");
    EXPECT_FALSE(Logged("resume InGameMusic"));
    // Nothing of the game changed, and the file is where it was.
    EXPECT_EQ(f.G.BackgroundNo, 0);
    EXPECT_EQ(f.G.ObjectPictureCodes[1], 0);
    EXPECT_TRUE(f.Pics.LevelBackground.SamePixels(background));
    if (std::string(c.what) != "missing") {
      EXPECT_TRUE(Get("ANNA001.dat") == c.bytes) << "the file is left as it was";
    }
    Run(500);
    EXPECT_EQ(Errors(), errors + 1) << "the error is shown once";
    if (c.gone && std::string(c.gone) != "ANNA001.dat")
      fs::create_symlink(fs::path(ZB_GAME_DIR) / c.gone, dir_ / c.gone);
  }
}

// Every second left is paid when the level is won: a saved game that claims
// more time than its limit goes on with the limit, and is paid no more.
TEST_F(SavedGames, ASavedGameGetsNoMoreTimeThanItsLimit) {
  std::string bytes = SavedBytes();                 // 200 s
  bytes[11] = bytes[12] = static_cast<char>(0xFF);  // 65535 s left
  Put("ANNA001.dat", bytes);
  TZumbrelGameForm& f = ChoosePackLater();
  ClickContinue();
  RunWhile([&f] { return !f.StartGameTim.Enabled(); });
  EXPECT_EQ(Errors(), 0u);
  EXPECT_EQ(f.G.TimeLimit, 200);
  EXPECT_EQ(f.G.TimeLeft, 200);
}

// A focus loss while the dialog slides out after Continue pauses the level
// once it is in play, as a focus loss during its start transition does.
TEST_F(SavedGames, FocusLossAfterContinuePausesTheLevelOnceItRuns) {
  Put("ANNA001.dat", SavedBytes());
  TZumbrelGameForm& f = ChoosePackLater();
  ClickContinue();
  Run(50);
  f.Form.FocusLost();
  RunWhile([&f] { return !f.GameMenuTim.Enabled(); }, 6000);
  EXPECT_FALSE(f.GameTim.Enabled());
  EXPECT_GT(f.G.TimeLeft, 98.9) << "hardly a tick of the clock ran unattended";
}

// What a saved game's note brings back depends on it being this file's:
// a note of other bytes (the file was saved since by a game that keeps no
// notes) is passed over, and the level is timed whatever the setting says.
TEST_F(SavedGames, ContinueTakesTheModeAndRunOfItsOwnNoteOnly) {
  const std::string bytes = SavedBytes();  // 200 s, 99 s left
  const SavedGameNote relaxed{SavedGameCheck(bytes), PlayMode::Relaxed, 5000, 40, 300, true, true};
  SavedGameNote timed = relaxed;
  timed.Mode = PlayMode::Timed;
  timed.PackRelaxed = false;
  SavedGameNote stale = relaxed;
  stale.Check ^= 1;
  const struct {
    const char* what;
    std::optional<SavedGameNote> note;
    bool untimed;
    uint32_t playMs;
    int32_t levelPoints, packPoints;
    bool packRelaxed, packWhole;
    bool timeKnown;  // a guessed time sets no record
  } cases[] = {
      {"its relaxed note", relaxed, true, 5000, 40, 300, true, true, true},
      {"its timed note", timed, false, 5000, 40, 300, false, true, true},
      {"no note", std::nullopt, false, 101000, 0, 0, false, false, false},
      {"the note of other bytes", stale, false, 101000, 0, 0, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form_.reset();  // the last game writes its settings as it ends
    PlayerSettings settings;
    settings.Relaxed = true;
    if (c.note) settings.SavedGames[1] = *c.note;
    settings.SavedGames[2] = relaxed;  // another pack's, which stays
    Put("ANNASettings.dat", EncodeSettings(settings));
    Put("ANNAProfile.dat", EncodeProfile(ProfileData{.Score = 1000}));
    Put("ANNA001.dat", bytes);
    TZumbrelGameForm& f = ChoosePackLater();
    ClickContinue();
    RunWhile([&f] { return !f.StartGameTim.Enabled(); });
    EXPECT_EQ(f.G.Untimed, c.untimed);
    EXPECT_EQ(f.G.LevelPlayMs, c.playMs);
    EXPECT_EQ(f.G.LevelStartScore, 1000 - c.levelPoints);
    EXPECT_EQ(f.G.PackPoints, c.packPoints);
    EXPECT_EQ(f.G.PackRelaxed, c.packRelaxed);
    EXPECT_EQ(f.G.PackWhole, c.packWhole);
    EXPECT_EQ(f.G.LevelTimeKnown, c.timeKnown);
    EXPECT_EQ(f.G.Settings.SavedGames.count(1), 0u) << "the note goes with the file";
    EXPECT_EQ(f.G.Settings.SavedGames.count(2), 1u);
    EXPECT_EQ(Errors(), 0u);
  }
}

TEST_F(SavedGames, SaveAndExitNotesTheLevelAndTheRunBesideTheFile) {
  Put("ANNASettings.dat", "relaxed=1\n");
  TZumbrelGameForm& f = Play();
  ASSERT_TRUE(f.G.Untimed);
  Run(3000);
  f.G.Score = f.G.LevelStartScore + 37;
  f.G.PackPoints = 120;  // earlier levels of the run
  const uint32_t playMs = f.G.LevelPlayMs;
  EXPECT_GT(playMs, 0u);
  Click(572, 36);  // Menu
  RunWhile([&f] { return !f.SEBtn.Visible; });
  Click(320, 174);  // Save && Exit
  ASSERT_EQ(Errors(), 0u);
  const SavedGameNote note = DecodeSettings(Get("ANNASettings.dat")).SavedGames[1];
  EXPECT_EQ(note.Check, SavedGameCheck(Get("ANNA001.dat")));
  EXPECT_EQ(note.Mode, PlayMode::Relaxed);
  EXPECT_EQ(note.PlayMs, playMs);
  EXPECT_EQ(note.LevelPoints, 37);
  EXPECT_EQ(note.PackPoints, 120);
  EXPECT_TRUE(note.PackRelaxed);
  EXPECT_TRUE(note.PackWhole);

  // New Game drops the note with the file.
  TZumbrelGameForm& g = ChoosePackLater();
  ClickNewGame();
  RunWhile([&g] { return g.ContinueTim.Enabled(); });
  EXPECT_FALSE(Has("ANNA001.dat"));
  EXPECT_EQ(g.G.Settings.SavedGames.count(1), 0u);
  EXPECT_EQ(g.G.PackPoints, 0) << "a new run";
}

// Out of sight the level is saved with its note, which reaches the disk at
// once; back in sight both go, and the level plays on.
TEST_F(SavedGames, AHiddenGameKeepsItsNoteOnlyWhileHidden) {
  TZumbrelGameForm& f = Play();
  Run(1000);
  f.FormHidden(true);
  ASSERT_TRUE(Has("ANNA001.dat"));
  EXPECT_EQ(DecodeSettings(Get("ANNASettings.dat")).SavedGames[1].Check, SavedGameCheck(Get("ANNA001.dat")));
  f.FormHidden(false);
  f.ReportFailedWrites();  // the removal done
  EXPECT_FALSE(Has("ANNA001.dat"));
  EXPECT_EQ(f.G.Settings.SavedGames.count(1), 0u);
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace

// The level editor: painting by the mouse, the keys and the pad with undo
// and redo, what cannot be played said where it is, "Try it" played with
// the real rules and leaving the player's own alone, "Check it" proving a
// level as the designed levels' table does, and the saved file and code.
#include <gtest/gtest.h>

#include "app/editor/EditorLayout.h"
#include "board/LevelCode.h"
#include "platform/Backend.h"
#include "tests/app/GameFixture.h"

using platform::MouseButton;
namespace vk = platform::vk;

namespace {

class Editor : public GameFixture {
 protected:
  TZumbrelGameForm& OpenEditor(const std::string& player = "ANN") {
    Put("Players.dat", player + "\r\n");
    TZumbrelGameForm& f = Start();
    Click(548, 228);  // "Make levels"
    EXPECT_TRUE(f.EditTim.Enabled());
    Run(20);
    return f;
  }
  // The middle of a cell's hexagon on the screen.
  void CellPoint(int col, int row, int& x, int& y) const {
    x = CellPosX(col) + 21;
    y = CellPosY(col, row) + 18;
  }
  void Key(int key) {
    form_->Form.KeyDown(key);
    form_->Form.KeyUp(key);
  }
  // The 150 cell codes row by row from the top, as the level file lists them.
  static std::string Digits(const LevelData& l) {
    std::string d;
    for (int r = 0; r < BoardRows; ++r)
      for (int c = 0; c < BoardCols; ++c) d += static_cast<char>('0' + l.Codes[CellIndex(c, r)]);
    return d;
  }
};

TEST_F(Editor, AMouseStrokePaintsEveryCellItCrossesAndIsOneStepOfUndo) {
  TZumbrelGameForm& f = OpenEditor();
  f.Editor.Brush = 3;
  int x0, y0, x1, y1;
  CellPoint(3, 4, x0, y0);
  CellPoint(6, 4, x1, y1);
  f.Form.MouseDown(MouseButton::Left, x0, y0);
  for (int i = 1; i <= 12; ++i) f.Form.MouseMove(x0 + (x1 - x0) * i / 12, y0 + (y1 - y0) * i / 12);
  f.Form.MouseUp(MouseButton::Left, x1, y1);
  for (int c = 3; c <= 6; ++c) EXPECT_EQ(f.Editor.Level.Level.Codes[CellIndex(c, 4)], 3) << c;
  EXPECT_EQ(f.Editor.Undo.size(), 1u);
  EXPECT_TRUE(f.Editor.Changed);

  // The right button paints a plain cell; a click on the palette picks the brush.
  f.Form.MouseDown(MouseButton::Right, x0, y0);
  f.Form.MouseUp(MouseButton::Right, x0, y0);
  EXPECT_EQ(f.Editor.Level.Level.Codes[CellIndex(3, 4)], 1);
  Click(editorlayout::PaletteX + editorlayout::PalettePitch * 0 + 20, editorlayout::PaletteY + 18);
  EXPECT_EQ(f.Editor.Brush, 0);

  Key(vk::Undo);
  EXPECT_EQ(f.Editor.Level.Level.Codes[CellIndex(3, 4)], 3);
  Key(vk::Undo);
  for (int c = 3; c <= 6; ++c) EXPECT_EQ(f.Editor.Level.Level.Codes[CellIndex(c, 4)], 1) << c;
  Key(vk::Undo);  // nothing left: the level stays
  EXPECT_EQ(Digits(f.Editor.Level.Level), std::string(150, '1'));
  Key(vk::Redo);
  Key(vk::Redo);
  EXPECT_EQ(f.Editor.Level.Level.Codes[CellIndex(3, 4)], 1);
  EXPECT_EQ(f.Editor.Level.Level.Codes[CellIndex(4, 4)], 3);
  // A new change forgets what could be redone.
  Key(vk::Undo);
  CellPoint(0, 0, x0, y0);
  Click(x0, y0);
  EXPECT_TRUE(f.Editor.Redo.empty());
  EXPECT_EQ(f.Editor.Level.Level.Codes[CellIndex(0, 0)], 0);
}

TEST_F(Editor, KeysAndThePadPaintAtTheCursorAndUndo) {
  TZumbrelGameForm& f = OpenEditor();
  f.Editor.Brush = 5;
  Key(vk::Down);  // the focus shows on the board, its cursor in the middle
  ASSERT_EQ(f.Focus.Current(), &f.Editor.BoardFocus);
  Key(vk::Return);
  EXPECT_EQ(f.Editor.Level.Level.Codes[CellIndex(7, 4)], 5);
  Key(vk::Right);
  Key('S');
  EXPECT_EQ(f.Editor.Level.Level.Codes[CellIndex(8, 4)], 5);
  Key('W');  // the six keys around S step to the neighbours
  f.Form.PadButtonDown(platform::PadButton::A);
  f.Form.PadButtonUp(platform::PadButton::A);
  EXPECT_EQ(f.Editor.Level.Level.Codes[CellIndex(8, 3)], 5);
  Key('H');  // the next brush
  EXPECT_EQ(f.Editor.Brush, 6);
  f.Form.PadButtonDown(platform::PadButton::LeftShoulder);
  f.Form.PadButtonUp(platform::PadButton::LeftShoulder);
  EXPECT_EQ(f.Editor.Level.Level.Codes[CellIndex(8, 3)], 1);
  f.Form.PadButtonDown(platform::PadButton::RightShoulder);
  f.Form.PadButtonUp(platform::PadButton::RightShoulder);
  EXPECT_EQ(f.Editor.Level.Level.Codes[CellIndex(8, 3)], 5);
  // Off the board's right edge the focus goes on to the buttons.
  for (int i = 0; i < 8; ++i) Key(vk::Right);
  EXPECT_NE(f.Focus.Current(), &f.Editor.BoardFocus);
}

TEST_F(Editor, WhatCannotBePlayedIsSaidAndNeitherTriedNorSaved) {
  TZumbrelGameForm& f = OpenEditor();
  ASSERT_FALSE(f.Editor.Faults.empty());  // a new level has no goal yet
  f.Editor.Level.Title = "Nothing";
  f.Editor.SaveBtn.OnClick();
  f.Editor.TryBtn.OnClick();
  EXPECT_TRUE(f.EditTim.Enabled());
  EXPECT_FALSE(f.Editor.Checker);
  Run(50);
  EXPECT_FALSE(Has("My levels"));
  // One dark cell in the open makes it playable.
  f.EditorPaint(CellIndex(7, 4), 3);
  EXPECT_TRUE(f.Editor.Faults.empty());
  // A dark cell that no line of three can reach is named with its cell.
  f.EditorChange([](LevelData& l) {
    l.Codes.fill(0);
    l.Codes[CellIndex(7, 4)] = 3;
  });
  ASSERT_FALSE(f.Editor.Faults.empty());
  bool named = false;
  for (const LevelFault& fault : f.Editor.Faults)
    named = named || std::find(fault.Cells.begin(), fault.Cells.end(), CellIndex(7, 4)) != fault.Cells.end();
  EXPECT_TRUE(named);
}

TEST_F(Editor, TryItPlaysTheLevelAndComesBackLeavingThePlayerAsTheyWere) {
  Put("ANNProfile.dat", std::string());  // made below from the game's own
  TZumbrelGameForm& f = OpenEditor();
  f.G.Score = f.G.ShownScore = 12345;
  f.G.Lives = 2;
  f.G.BombCharge = 40;
  f.EditorPaint(CellIndex(7, 4), 2);
  f.Editor.TryBtn.OnClick();
  ASSERT_TRUE(f.StartGameTim.Enabled());
  EXPECT_EQ(f.G.Score, 0);
  EXPECT_EQ(f.G.BombCharge, 0);
  for (int ms = 0; ms < 3000 && !f.GameTim.Enabled(); ms += 10) Run(10);
  ASSERT_TRUE(f.GameTim.Enabled());
  // Won: the dark layer broken as a line would break it.
  f.G.Board[CellIndex(7, 4)].Code = 1;
  Run(50);
  ASSERT_TRUE(f.EndLevelOnClick());
  for (int ms = 0; ms < 3000 && !f.EditTim.Enabled(); ms += 10) Run(10);
  ASSERT_TRUE(f.EditTim.Enabled());
  EXPECT_EQ(f.G.Score, 12345);
  EXPECT_EQ(f.G.Lives, 2);
  EXPECT_EQ(f.G.BombCharge, 40);
  EXPECT_EQ(f.G.CaptionLine1, "You won it");
  // The profile written meanwhile has the player's own.
  ProfileData p;
  DecodeProfile(Get("ANNProfile.dat"), p);
  EXPECT_EQ(p.Score, 12345);
  EXPECT_EQ(p.Lives, 2);

  // Lost: no life goes.
  f.Editor.TryBtn.OnClick();
  for (int ms = 0; ms < 3000 && !f.GameTim.Enabled(); ms += 10) Run(10);
  f.G.TimeLeft = 0.01;
  for (int ms = 0; ms < 500 && !f.G.TimeOutWaiting; ms += 10) Run(10);
  ASSERT_TRUE(f.G.TimeOutWaiting);
  ASSERT_TRUE(f.EndLevelOnClick());
  for (int ms = 0; ms < 3000 && !f.EditTim.Enabled(); ms += 10) Run(10);
  EXPECT_TRUE(f.EditTim.Enabled());
  EXPECT_EQ(f.G.Lives, 2);
  EXPECT_EQ(f.G.Score, 12345);
  EXPECT_FALSE(Has("ANN001.dat"));
}

TEST_F(Editor, CheckItProvesADesignedLevelAsTheTableDoesAndOnlyThenSharesIt) {
  TZumbrelGameForm& f = OpenEditor();
  // From the level panel: pack 1, level 1 as the start.
  f.Editor.LevelBtn.OnClick();
  ASSERT_TRUE(f.Editor.PanelOpen);
  f.Editor.FromBtn.OnClick();
  EXPECT_FALSE(f.Editor.PanelOpen);
  EXPECT_EQ(LevelFileBytes(f.Editor.Level.Level), Get("001-0"));
  f.Editor.CodeBtn.OnClick();  // not proven yet: nothing to copy
  EXPECT_EQ(backend_.Clipboard, "");

  f.Editor.CheckBtn.OnClick();
  ASSERT_TRUE(f.Editor.Checker);
  double last = 0;
  for (int ms = 0; ms < 60000 && f.Editor.Checker; ms += 10) {
    // The editor stays in the hand while the check runs.
    if (ms == 30) f.EditorPaint(CellIndex(0, 0), 1);
    EXPECT_GE(f.Editor.Checker->Progress(), last);
    last = f.Editor.Checker->Progress();
    Run(10);
  }
  ASSERT_FALSE(f.Editor.Checker);
  ASSERT_TRUE(f.Editor.Verdict);
  EXPECT_EQ(f.Editor.Verdict->Won, 10);
  EXPECT_EQ(f.Editor.Verdict->Games, 10);
  EXPECT_TRUE(f.Editor.Verdict->Proven);
  ASSERT_TRUE(f.Editor.Level.Proof);

  f.Editor.CodeBtn.OnClick();
  const LevelRead read = DecodeLevelCode(backend_.Clipboard);
  ASSERT_TRUE(read.Level) << read.Error;
  EXPECT_EQ(LevelFileBytes(read.Level->Level), Get("001-0"));

  // A change takes the proof away.
  f.EditorPaint(CellIndex(0, 0), 2);
  EXPECT_FALSE(f.Editor.Level.Proof);
}

TEST_F(Editor, ASavedLevelIsTheLevelFileOfItsBoardWithItsTitle) {
  TZumbrelGameForm& f = OpenEditor();
  std::string digits(150, '1');
  for (int c = 2; c <= 12; ++c) digits[15 * 5 + c] = '6';
  digits[0] = digits[14] = '0';
  f.EditorChange([&](LevelData& l) {
    for (int r = 0; r < BoardRows; ++r)
      for (int c = 0; c < BoardCols; ++c) l.Codes[CellIndex(c, r)] = static_cast<uint8_t>(digits[15 * r + c] - '0');
    l.ObjectKindCount = 5;
    l.TimeLimit = 120;
    l.SlideFromLeft = 1;
    l.Themes = {2, 3};
  });
  // Saved without a title: the panel asks for one.
  f.Editor.SaveBtn.OnClick();
  ASSERT_TRUE(f.Editor.PanelOpen);
  f.Editor.TitleE.Text = "  Honey Road\t";
  f.Editor.DoneBtn.OnClick();
  f.Editor.SaveBtn.OnClick();
  Run(50);
  EXPECT_EQ(f.Editor.FileName, "honey-road.zlevel");
  EXPECT_FALSE(f.Editor.Changed);
  const std::string expected =
      LevelFileBytes(digits, LevelSpec{.Themes = 0x06, .Kinds = 5, .Seconds = 120, .SlideFromLeft = 1}) +
      "\n# Zumbrel: the level's title and proof\ntitle=Honey Road\n";
  EXPECT_EQ(Get("My levels/ANN/honey-road.zlevel"), expected);
  // Saved again after a change: the same file.
  f.EditorPaint(CellIndex(7, 0), 3);
  f.Editor.SaveBtn.OnClick();
  Run(50);
  EXPECT_EQ(f.Editor.FileName, "honey-road.zlevel");
  EXPECT_NE(Get("My levels/ANN/honey-road.zlevel"), expected);
}

TEST_F(Editor, MakeLevelsWaitsForTheDialogsAndAnotherPlayersFileIsNeverWrittenOver) {
  // A first start: the players dialog comes first, and the button under
  // nothing of it does nothing until a player is chosen.
  TZumbrelGameForm& f = Start();
  Run(300);
  f.MakeBtnClick();
  EXPECT_FALSE(f.EditTim.Enabled());
  form_.reset();

  TZumbrelGameForm& g = OpenEditor();
  g.EditorPaint(CellIndex(7, 4), 2);
  g.Editor.Level.Title = "Quick";
  g.Editor.SaveBtn.OnClick();
  Run(50);
  ASSERT_EQ(g.Editor.FileName, "quick.zlevel");
  // BO has a level of that name of his own.
  const std::string bos = LevelFileBytes(LevelOf(OpenLevelCodes(), LevelSpec{.Kinds = 4, .Seconds = 90}));
  fs::create_directories(dir_ / "My levels" / "BO");
  Put("My levels/BO/quick.zlevel", bos);
  g.Editor.BackBtn.OnClick();
  // BO takes over; ANN's level stays open in the editor as a new one of his.
  g.OpenPlayersDialog();
  Run(1500);
  g.PlayerNameE.Text = "BO";
  g.AddBtnClick();
  Run(1500);
  ASSERT_EQ(g.G.PlayerName, "BO");
  g.ShowEditor();
  EXPECT_EQ(g.Editor.FileName, "");
  g.Editor.SaveBtn.OnClick();
  Run(50);
  EXPECT_EQ(Get("My levels/BO/quick.zlevel"), bos);
  EXPECT_EQ(g.Editor.FileName, "quick-2.zlevel");
}

TEST_F(Editor, AProofComesBackWithItsLevelAndTheTitleIsTakenAsTyped) {
  TZumbrelGameForm& f = OpenEditor();
  f.Editor.LevelBtn.OnClick();
  f.Editor.FromBtn.OnClick();  // pack 1, level 1: proven
  f.Editor.CheckBtn.OnClick();
  for (int ms = 0; ms < 60000 && f.Editor.Checker; ms += 10) Run(10);
  ASSERT_TRUE(f.Editor.Level.Proof);
  f.EditorPaint(CellIndex(0, 0), 2);
  EXPECT_FALSE(f.Editor.Level.Proof);
  f.Form.KeyDown(vk::Undo);
  f.Form.KeyUp(vk::Undo);
  EXPECT_TRUE(f.Editor.Level.Proof);

  // Saved while the panel is open: the title in its field counts.
  f.Editor.LevelBtn.OnClick();
  f.Editor.TitleE.Text = "First Light";
  f.Editor.SaveBtn.OnClick();
  Run(50);
  EXPECT_EQ(f.Editor.Level.Title, "First Light");
  EXPECT_NE(Get("My levels/ANN/first-light.zlevel").find("proof="), std::string::npos);
  // A new title alone is a change that Back asks about.
  f.Editor.TitleE.Text = "Last Light";
  f.Editor.DoneBtn.OnClick();
  EXPECT_TRUE(f.Editor.Changed);

  // Another level asked for over it: kept at the first word.
  EXPECT_FALSE(f.NewLevelInEditor());
  EXPECT_EQ(f.Editor.Level.Title, "Last Light");
  EXPECT_TRUE(f.NewLevelInEditor());
  EXPECT_EQ(f.Editor.Level.Level.ObjectKindCount, 4);
  EXPECT_EQ(f.Editor.Level.Level.TimeLimit, 90);
}

}  // namespace

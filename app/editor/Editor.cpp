// The level editor: a screen of its own, reached from the main menu ("Make
// levels") and from the player's own levels. The board of the level format
// is drawn as in play, on the level's background; the player paints cell
// codes on it with the mouse, the keys or the pad, sets the level in the
// level panel, tries it with the game's real rules, has the simulated player
// check it, saves it into "My levels" and copies its code.
//
//   entries ........ ShowEditor, EditLevel
//   the frame ...... EditTimTimer: the check goes on a slice per frame, then
//                    the board, the palette, the plate (progress, verdict or
//                    what is wrong), the level panel
//   the level ...... EditorChanged (after every change), the actions of the
//                    right-hand column (EditorTry ... EditorBack)
// Painting, undo and the input are in EditorInput.cpp, the level panel in
// EditorPanel.cpp.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Layout.h"
#include "app/ScreenPieces.h"
#include "app/ZumbrelGameForm.h"
#include "app/editor/EditorLayout.h"
#include "app/play/CellLook.h"
#include "board/LevelCode.h"
#include "board/Records.h"
#include "gfx/Compositing.h"
#include "platform/Errors.h"
#include "platform/I18n.h"

using platform::Color;
using platform::Picture;
using platform::Rgb;
using namespace editorlayout;

namespace {

constexpr Color Honey = Rgb(255, 194, 63), Pale = Rgb(255, 226, 160), White = Rgb(255, 255, 255),
                Bad = Rgb(255, 96, 80), Good = Rgb(150, 230, 120), BarDark = Rgb(46, 30, 10), Hole = Rgb(120, 100, 70);

// A new level: plain cells everywhere, as the player starts to paint.
LevelData NewLevel() {
  LevelData l;
  l.Themes = {1};
  l.ObjectKindCount = 4;
  l.TimeLimit = 90;
  l.Codes.fill(1);
  return l;
}

// The verdict of "Check it" as the designed levels' table gives it: games
// won, the median time to win against the time limit, and one word.
void VerdictPlate(Picture& frame, int won, int games, double median, int limit, const std::string& word, bool proven) {
  const int width = PlateRight - PlateLeft;
  // TRANSLATORS: the verdict of "Check it": games won of games played, at most 160 px
  TextInBox(frame, PlateLeft, PlateTop - 4, width,
            platform::Fill(platform::Tr("Won %s of %s"), {std::to_string(won), std::to_string(games)}), 13, White);
  const std::string m = std::isfinite(median) ? std::to_string(std::lround(median)) : "\u2013";
  // TRANSLATORS: the verdict of "Check it": the median time to win and the time limit, in seconds, at most 160 px
  TextInBox(frame, PlateLeft, PlateTop + 13, width,
            platform::Fill(platform::Tr("Median %s s, limit %s s"), {m, std::to_string(limit)}), 12, Pale);
  TextInBox(frame, PlateLeft, PlateTop + 30, 100, word, 14, proven ? Good : Bad);
  if (std::isfinite(median) && median > 0) {
    char margin[32];
    std::snprintf(margin, sizeof margin, "%.1f\u00d7", limit / median);
    TextInBox(frame, PlateRight - 56, PlateTop + 32, 56, margin, 12, Pale);
  }
}

}  // namespace

// --- entries ----------------------------------------------------------------------

void TZumbrelGameForm::ShowEditor() {
  if (!Editor.Open) {
    Editor.Level = CustomLevel{NewLevel(), "", std::nullopt};
    Editor.FileName.clear();
    Editor.Open = true;
    Editor.Changed = false;
    Editor.Undo.clear();
    Editor.Redo.clear();
  }
  Editor.Stroke = false;
  Editor.LeaveArmed = false;
  EditorChanged();
  SwitchScreen(Screen::Editor);
  OpenEditorPanel(false);
  // Back from "Try it": how it went.
  if (Side.LastOutcome) {
    if (*Side.LastOutcome == LevelOutcome::Won)
      // TRANSLATORS: the bee in the editor after "Try it" was won; %s a time such as 1:02.5
      SetCaption(platform::Tr("You won it"), platform::Fill(platform::Tr("in %s"), {FormatPlayTime(Side.LastPlayMs)}),
                 3000);
    else if (*Side.LastOutcome == LevelOutcome::Lost)
      // TRANSLATORS: the bee in the editor after "Try it" ran out of time
      SetCaption(platform::Tr("Time out!"), platform::Tr("Try again?"), 3000);
    Side.LastOutcome.reset();
    return;
  }
  // TRANSLATORS: the bee when the editor opens, two lines of at most 130 px
  SetCaption(platform::Tr("Make your"), platform::Tr("own level"), 2000);
}

bool TZumbrelGameForm::EditLevel(const CustomLevel& level, const std::string& fileName) {
  // The level open in the editor is not dropped with changes not saved at
  // the first word.
  if (Editor.Open && Editor.Changed && !Editor.DropArmed) {
    Editor.DropArmed = true;
    NoMatchSound->Play();
    // TRANSLATORS: the bee when another level would replace one not saved in the editor
    SetCaption(platform::Tr("Editor not saved!"), platform::Tr("Again to drop it"), 3000);
    return false;
  }
  Editor.DropArmed = false;
  Editor.Checker.reset();
  Editor.Level = level;
  Editor.FileName = fileName;
  Editor.Open = true;
  Editor.Changed = false;
  Editor.Undo.clear();
  Editor.Redo.clear();
  Editor.ReturnTo = EditorReturn::MyLevels;
  // A proof kept in the file stands for the level as it is.
  Editor.Verdict.reset();
  Editor.Verdicted = Editor.Level.Proof ? LevelFileBytes(Editor.Level.Level) : std::string();
  Editor.VerdictProof = Editor.Level.Proof;
  ShowEditor();
  return true;
}

bool TZumbrelGameForm::NewLevelInEditor() { return EditLevel(CustomLevel{NewLevel(), "", std::nullopt}, ""); }

// --- the level --------------------------------------------------------------------

void TZumbrelGameForm::EditorChanged() {
  LevelData& l = Editor.Level.Level;
  if (l.Themes.empty()) l.Themes = {1};
  Editor.Faults = PlayableFaults(l);
  // A proof holds for the level it was found for, not for a changed one,
  // and comes back with that level (an undo).
  const bool verdicted = LevelFileBytes(l) == Editor.Verdicted;
  Editor.Level.Proof = verdicted ? Editor.VerdictProof : std::nullopt;
  Editor.VerdictStands = verdicted && Editor.Verdict;
  // The background of the level's first theme, as in play.
  const uint8_t theme = l.Themes.front();
  if (theme != Editor.BackgroundTheme || Editor.Background.Empty()) {
    try {
      Picture back = LoadPictureFile(GameDir, "back" + std::to_string(theme) + ".jpg");
      DrawMasked(Pics.Bee, Pics.BeeM, layout::BeeX, layout::BeeY, 0, back);
      back.Name = "EditorBackground";
      Editor.Background = std::move(back);
      Editor.BackgroundTheme = theme;
    } catch (const platform::GameError& e) {
      // The menu's background will do; the missing picture is said once.
      if (Editor.Background.Empty()) {
        Editor.Background = Pics.MenuBackground;
        Backend.ShowError(e.what());
      }
      Editor.BackgroundTheme = theme;
    }
  }
}

void TZumbrelGameForm::EditorTakeTitle() {
  const std::string title = CleanTitle(Editor.PanelOpen ? Editor.TitleE.Text : Editor.Level.Title);
  if (title == Editor.Level.Title) return;
  Editor.Level.Title = title;
  Editor.Changed = true;
  Editor.LeaveArmed = false;
}

void TZumbrelGameForm::EditorTry() {
  EditorTakeTitle();
  if (!Editor.Faults.empty()) {
    NoMatchSound->Play();
    // TRANSLATORS: the bee in the editor when the level cannot be played yet
    SetCaption(platform::Tr("Not playable"), platform::Tr("yet"), 2000);
    return;
  }
  PlaySideLevel(Editor.Level.Level, Editor.Level.Title, SideOrigin::Editor);
}

void TZumbrelGameForm::EditorCheck() {
  if (!Editor.Faults.empty()) {
    NoMatchSound->Play();
    SetCaption(platform::Tr("Not playable"), platform::Tr("yet"), 2000);
    return;
  }
  const std::string bytes = LevelFileBytes(Editor.Level.Level);
  // The same level already checked, or being checked: nothing new to learn.
  if ((Editor.Checker && Editor.Checking == bytes) || (Editor.Verdict && Editor.Verdicted == bytes)) return;
  Editor.Checking = bytes;
  Editor.Checker = std::make_unique<levelcheck::LevelChecker>(GameDir, Editor.Level.Level, CheckGames);
  // TRANSLATORS: the bee while the simulated player checks the level
  SetCaption(platform::Tr("Let me"), platform::Tr("try it ..."), 2000);
}

void TZumbrelGameForm::EditorSave() {
  EditorTakeTitle();
  if (!Editor.Faults.empty()) {
    // Never a file the game cannot play: the plate says what is wrong.
    NoMatchSound->Play();
    // TRANSLATORS: the bee in the editor when a level that cannot be played is not saved
    SetCaption(platform::Tr("Not saved:"), platform::Tr("not playable"), 2500);
    return;
  }
  if (Editor.Level.Title.empty()) {
    // A level is kept under its name: the panel opens on the name field.
    OpenEditorPanel(true);
    Form.SetFocus(&Editor.TitleE);
    // TRANSLATORS: the bee when a level without a title is saved
    SetCaption(platform::Tr("Give it"), platform::Tr("a name"), 2500);
    return;
  }
  std::string file = Editor.FileName;
  if (!SaveMyLevel(Editor.Level, file)) {
    SetCaption(platform::Tr("Not saved"), "", 2500);
    return;
  }
  Editor.FileName = file;
  Editor.Changed = false;
  // TRANSLATORS: the bee when the level was saved into "My levels"
  SetCaption(platform::Tr("Saved in"), platform::Tr("My levels"), 2000);
}

void TZumbrelGameForm::EditorCopyCode() {
  EditorTakeTitle();
  if (!Editor.Level.Proof) {
    // Only a level the simulated player has won goes to others.
    NoMatchSound->Play();
    // TRANSLATORS: the bee when a level not proven yet is to be shared
    SetCaption(platform::Tr("Check it"), platform::Tr("first"), 2500);
    return;
  }
  Backend.SetClipboardText(EncodeLevelCode(Editor.Level));
  // TRANSLATORS: the bee when the level's code was put on the clipboard
  SetCaption(platform::Tr("Code"), platform::Tr("copied"), 2000);
}

void TZumbrelGameForm::EditorBack() {
  if (Editor.PanelOpen) {
    OpenEditorPanel(false);
    return;
  }
  // A change not saved is asked about once: the level stays open in the
  // editor for this run, but the game's end would lose it.
  if (Editor.Changed && !Editor.LeaveArmed) {
    Editor.LeaveArmed = true;
    // TRANSLATORS: the bee when the editor is left with changes not saved
    SetCaption(platform::Tr("Not saved!"), platform::Tr("Back again?"), 3000);
    return;
  }
  Editor.LeaveArmed = false;
  if (Editor.ReturnTo == EditorReturn::MyLevels)
    ShowOwnLevels(false);
  else
    ShowMainMenu();
}

// --- the frame -------------------------------------------------------------------

void TZumbrelGameForm::EditTimTimer() {
  // The check goes on a slice per frame, so the editor stays in the hand.
  if (Editor.Checker && Editor.Checker->Advance(CheckSliceTicks)) {
    std::unique_ptr<levelcheck::LevelChecker> done = std::move(Editor.Checker);
    if (!done->Error().empty()) {
      Backend.ShowError(done->Error());
    } else {
      const levelcheck::LevelVerdict v = done->Verdict();
      Editor.Verdict = v;
      Editor.Verdicted = Editor.Checking;
      Editor.VerdictProof.reset();
      if (v.Proven)
        Editor.VerdictProof = LevelProof{static_cast<uint8_t>(v.Won), static_cast<uint8_t>(v.Games),
                                         static_cast<uint32_t>(std::lround(v.MedianSeconds * 1000))};
      EditorChanged();
      if (LevelFileBytes(Editor.Level.Level) != Editor.Checking)
        // TRANSLATORS: the bee when a check ended for a level changed meanwhile
        SetCaption(platform::Tr("It changed:"), platform::Tr("check again"), 3000);
      else if (v.Proven)
        // TRANSLATORS: the bee when the simulated player proved the level
        SetCaption(platform::Tr("Proven!"), platform::Tr("Share it"), 3000);
      else
        // TRANSLATORS: the bee when the simulated player could not prove the level
        SetCaption(platform::Tr("Not proven"), platform::Tr("yet"), 3000);
    }
  }

  Picture& frame = BeginFrame(Editor.Background);
  const LevelData& l = Editor.Level.Level;

  // The board: every cell as in play, the holes as faint ghosts to paint on.
  for (int i = 0; i < BoardCells; ++i) {
    const TBoardCell& cell = G.Board[i];
    if (l.Codes[i] == 0)
      DrawCellRing(frame, cell.PosX, cell.PosY, 3, Hole);
    else
      DrawCellPictures(Pics, frame, l.Codes[i], cell.PosX, cell.PosY, 0);
  }
  // What cannot be played, where it is.
  for (const LevelFault& f : Editor.Faults)
    for (int i : f.Cells)
      if (i >= 0 && i < BoardCells)
        for (int inset : {2, 3}) DrawCellRing(frame, G.Board[i].PosX, G.Board[i].PosY, inset, Bad);
  const bool boardKeys = Focus.Current() == &Editor.BoardFocus;
  // The focus came to the board: its cursor shows where the pointer was,
  // else in the middle.
  if (boardKeys && (G.KeyCursor < 0 || G.KeyCursor >= BoardCells))
    G.KeyCursor = G.HoverCell >= 0 && G.HoverCell < BoardCells ? G.HoverCell : CellIndex(7, 4);
  if (!Editor.PanelOpen && G.HoverCell >= 0 && G.HoverCell < BoardCells && !boardKeys)
    DrawCellRing(frame, G.Board[G.HoverCell].PosX, G.Board[G.HoverCell].PosY, 1, White);
  if (boardKeys && G.KeyCursor >= 0 && G.KeyCursor < BoardCells)
    for (int inset : {1, 2})
      DrawCellRing(frame, G.Board[G.KeyCursor].PosX, G.Board[G.KeyCursor].PosY, inset, Rgb(0, 230, 255));

  // The bar: the palette, then the plate.
  platform::FillRect(frame, 0, BarTop, 640, 480, BarDark);
  platform::DrawLine(frame, 0, BarTop, 639, BarTop, Honey);
  for (int code = 0; code <= HighestCellCode; ++code) {
    const int x = PaletteX + PalettePitch * code;
    if (code == Editor.Brush) platform::FillRect(frame, x - 3, PaletteY - 3, x + 45, PaletteY + 39, Honey);
    if (code == 0)
      for (int inset : {1, 3}) DrawCellRing(frame, x, PaletteY, inset, Pale);
    else
      DrawCellPictures(Pics, frame, static_cast<uint8_t>(code), x, PaletteY, 0);
  }
  const int plateW = PlateRight - PlateLeft;
  if (Editor.Checker) {
    // TRANSLATORS: over the progress bar while the simulated player checks the level; at most 160 px
    TextInBox(frame, PlateLeft, PlateTop, plateW, platform::Tr("Checking ..."), 13, Pale);
    const int y = PlateTop + 24, filled = static_cast<int>(std::lround(Editor.Checker->Progress() * plateW));
    platform::FillRect(frame, PlateLeft, y, PlateRight, y + 14, Rgb(90, 70, 40));
    platform::FillRect(frame, PlateLeft, y, PlateLeft + filled, y + 14, Honey);
  } else if (!Editor.Faults.empty()) {
    // The first fault in full, in as many lines as it takes.
    platform::Font font;
    font.Size = 12;
    font.TextColor = Bad;
    int y = PlateTop - 2;
    for (const std::string& line : WrapWords(platform::Tr(Editor.Faults.front().Text), font, plateW)) {
      if (y > 480 - 14) break;
      platform::DrawText(frame, PlateLeft, y, line, font);
      y += 14;
    }
  } else if (Editor.VerdictStands) {
    const levelcheck::LevelVerdict& v = *Editor.Verdict;
    VerdictPlate(frame, v.Won, v.Games, v.MedianSeconds, v.Limit, platform::Tr(v.Difficulty), v.Proven);
  } else if (Editor.Level.Proof) {
    const LevelProof& p = *Editor.Level.Proof;
    // TRANSLATORS: the editor's plate for a level whose proof was kept with it
    VerdictPlate(frame, p.Won, p.Games, p.MedianMs / 1000.0, l.TimeLimit, platform::Tr("Proven"), true);
  } else {
    // TRANSLATORS: the editor's plate for a playable level that was not checked yet; at most 160 px
    TextInBox(frame, PlateLeft, PlateTop, plateW, platform::Tr("Playable."), 13, Good);
    // TRANSLATORS: the editor's plate: how to prove a level, at most 160 px
    TextInBox(frame, PlateLeft, PlateTop + 18, plateW, platform::Tr("\"Check it\" to prove it."), 12, Pale);
  }

  if (Editor.PanelOpen) DrawEditorPanel(frame);
  DrawCaptionPlate(frame);
  EndFrame();
}

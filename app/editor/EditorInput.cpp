// The level editor's controls and input: the mouse paints while a button is
// held (the left with the brush, the right with a plain cell), the keys and
// the pad move a cursor over the board and paint with Enter, S or A, and
// every change is one step of undo and redo (Ctrl+Z, Ctrl+Y, the pad's
// shoulder buttons, the two buttons).
//
//   controls ....... CreateEditorControls, EditorControlList, EditorFocusables
//   the mouse ...... EditorMouseDown / Move / Up
//   keys and pad ... EditorAction
//   changes ........ EditorPaint, EditorChange, EditorUndo, EditorClear
#include <algorithm>
#include <cstdlib>

#include "app/ZumbrelGameForm.h"
#include "app/editor/EditorLayout.h"
#include "board/CustomLevel.h"
#include "board/Rules.h"
#include "platform/I18n.h"

using platform::Action;
using platform::ActionKind;
using platform::Button;
using platform::Direction;
using platform::MouseButton;
using namespace editorlayout;

namespace {

// The ten brushes under the board, by cell code.
int PaletteAt(int x, int y) {
  if (y < PaletteY || y >= PaletteY + 36 || x < PaletteX) return -1;
  const int code = (x - PaletteX) / PalettePitch;
  if (code > HighestCellCode || x - PaletteX - code * PalettePitch >= 42) return -1;
  return code;
}

// The cursor's step on the board: up and down the column, left and right to
// the neighbouring column at about the same height; none off the board.
int BoardStep(int cell, Direction d) {
  const int col = cell / BoardRows, row = cell % BoardRows;
  switch (d) {
    case Direction::Up:
      return row > 0 ? cell - 1 : NoCell;
    case Direction::Down:
      return row + 1 < BoardRows ? cell + 1 : NoCell;
    case Direction::Left:
      return col > 0 ? CellIndex(col - 1, row) : NoCell;
    case Direction::Right:
      return col + 1 < BoardCols ? CellIndex(col + 1, row) : NoCell;
  }
  return NoCell;
}

}  // namespace

// --- controls ---------------------------------------------------------------------

std::vector<platform::Control*> TZumbrelGameForm::EditorControlList() {
  std::vector<platform::Control*> controls;
  for (Button* b : Editor.ColumnButtons()) controls.push_back(b);
  controls.push_back(&Editor.TitleE);
  for (Button* b : Editor.PanelButtons()) controls.push_back(b);
  return controls;
}

void TZumbrelGameForm::CreateEditorControls() {
  EditorState& e = Editor;
  // TRANSLATORS: the editor's buttons, 112 px wide (Undo and Redo 54 px)
  e.TryBtn.Caption = platform::Tr("Try it");
  e.CheckBtn.Caption = platform::Tr("Check it");
  e.SaveBtn.Caption = platform::Tr("Save");
  e.CodeBtn.Caption = platform::Tr("Copy code");
  // TRANSLATORS: the editor's button that opens the level's title and settings, 112 px
  e.LevelBtn.Caption = platform::Tr("Level");
  e.UndoBtn.Caption = platform::Tr("Undo");
  e.RedoBtn.Caption = platform::Tr("Redo");
  e.ClearBtn.Caption = platform::Tr("Clear");
  e.BackBtn.Caption = platform::Tr("Back");
  // TRANSLATORS: the editor's level panel: objects slide in from the left / the right, 88 px each
  e.SlideLeftBtn.Caption = platform::Tr("Left");
  e.SlideRightBtn.Caption = platform::Tr("Right");
  // TRANSLATORS: the editor's level panel: take the designed level shown as the start, 180 px
  e.FromBtn.Caption = platform::Tr("Start from it");
  // TRANSLATORS: closes the editor's level panel, 120 px
  e.DoneBtn.Caption = platform::Tr("Done");
  e.TitleE.MaxLength = MaxTitleChars;
  e.TitleE.BackColor = platform::Rgb(255, 244, 205);

  for (platform::Control* c : EditorControlList()) {
    c->Visible = false;
    Form.AddControl(*c);
    if (auto* b = dynamic_cast<Button*>(c)) {
      b->Cursor = 11;  // the hand
      b->OnMouseUp = [this](MouseButton, int, int) { SGBtnMouseUp(); };
    }
  }
  e.TryBtn.OnClick = [this] { EditorTry(); };
  e.CheckBtn.OnClick = [this] { EditorCheck(); };
  e.SaveBtn.OnClick = [this] { EditorSave(); };
  e.CodeBtn.OnClick = [this] { EditorCopyCode(); };
  e.LevelBtn.OnClick = [this] { OpenEditorPanel(!Editor.PanelOpen); };
  e.UndoBtn.OnClick = [this] { EditorUndo(false); };
  e.RedoBtn.OnClick = [this] { EditorUndo(true); };
  e.ClearBtn.OnClick = [this] { EditorClear(); };
  e.BackBtn.OnClick = [this] { EditorBack(); };
  CreateEditorPanelControls();

  MakeBtn.Cursor = 11;
  MakeBtn.OnMouseUp = [this](MouseButton, int, int) { SGBtnMouseUp(); };
  MakeBtn.OnClick = [this] { MakeBtnClick(); };
  MakeBtn.Visible = true;
  Form.AddControl(MakeBtn);

  // The keys' places that are no buttons: the board, and the ten brushes.
  e.TitleFocus.Area = [this] {
    return platform::Rect{Editor.TitleE.Left, Editor.TitleE.Top, Editor.TitleE.Width, Editor.TitleE.Height};
  };
  e.TitleFocus.Shown = [this] { return Editor.TitleE.Showing(); };
  e.TitleFocus.OnActivate = [this] {
    Form.SetFocus(&Editor.TitleE);
    Editor.TitleE.SelectAll();
  };
  e.BoardFocus.Area = [] { return BoardArea; };
  e.BoardFocus.Shown = [this] { return EditTim.Enabled() && !Editor.PanelOpen; };
  e.BoardFocus.OnActivate = [this] { EditorPaint(G.KeyCursor, Editor.Brush); };
  for (int code = 0; code <= HighestCellCode; ++code) {
    e.Palette[code].Area = [code] { return platform::Rect{PaletteX + PalettePitch * code, PaletteY, 42, 36}; };
    e.Palette[code].Shown = [this] { return EditTim.Enabled() && !Editor.PanelOpen; };
    e.Palette[code].OnActivate = [this, code] {
      ClickSound->Play();
      Editor.Brush = static_cast<uint8_t>(code);
    };
  }
}

std::vector<platform::Focusable*> TZumbrelGameForm::EditorFocusables() {
  EditorState& e = Editor;
  if (e.PanelOpen) {
    std::vector<platform::Focusable*> items{&e.TitleFocus};
    for (Button* b : e.PanelButtons()) items.push_back(b);
    return items;
  }
  std::vector<platform::Focusable*> items{&e.BoardFocus};
  for (platform::FocusItem& p : e.Palette) items.push_back(&p);
  for (Button* b : e.ColumnButtons()) items.push_back(b);
  return items;
}

// --- the mouse ----------------------------------------------------------------------

void TZumbrelGameForm::EditorMouseDown(MouseButton b, int x, int y) {
  if (!EditTim.Enabled() || Editor.PanelOpen || Editor.Stroke || b == MouseButton::Middle) return;
  if (const int code = PaletteAt(x, y); code >= 0 && b == MouseButton::Left) {
    ClickSound->Play();
    Editor.Brush = static_cast<uint8_t>(code);
    return;
  }
  const int cell = CellAt(G.Board, x, y);
  if (cell == NoCell) return;
  // One stroke is one step of undo: the level as it was before it.
  Editor.Undo.push_back(Editor.Level.Level);
  Editor.Stroke = true;
  Editor.StrokeCode = b == MouseButton::Left ? Editor.Brush : 1;
  Editor.StrokeCell = NoCell;
  Editor.StrokeX.reset();
  Editor.StrokeY.reset();
  EditorMouseMove(x, y);
}

void TZumbrelGameForm::EditorMouseMove(int x, int y) {
  if (!EditTim.Enabled() || !Editor.Stroke) return;
  // A quick hand moves the pointer further than a cell between two of its
  // reports: every cell on the way from the last point is painted.
  const int fromX = Editor.StrokeX.value_or(x), fromY = Editor.StrokeY.value_or(y);
  Editor.StrokeX = x;
  Editor.StrokeY = y;
  const int steps = std::max(1, std::max(std::abs(x - fromX), std::abs(y - fromY)) / 6);
  bool changed = false;
  for (int k = 1; k <= steps; ++k) {
    const int cell = CellAt(G.Board, fromX + (x - fromX) * k / steps, fromY + (y - fromY) * k / steps);
    if (cell == NoCell || cell == Editor.StrokeCell) continue;
    Editor.StrokeCell = cell;
    if (Editor.Level.Level.Codes[cell] == Editor.StrokeCode) continue;
    Editor.Level.Level.Codes[cell] = Editor.StrokeCode;
    changed = true;
  }
  if (!changed) return;
  Editor.Changed = true;
  Editor.LeaveArmed = Editor.DropArmed = false;
  Editor.Redo.clear();
  ClickSound->Play();
  EditorChanged();
}

void TZumbrelGameForm::EditorMouseUp(MouseButton, int, int) {
  if (!Editor.Stroke) return;
  Editor.Stroke = false;
  // A stroke that changed nothing leaves no step.
  if (!Editor.Undo.empty() && LevelFileBytes(Editor.Undo.back()) == LevelFileBytes(Editor.Level.Level))
    Editor.Undo.pop_back();
  if (Editor.Undo.size() > UndoDepth) Editor.Undo.erase(Editor.Undo.begin());
}

// --- keys and pad -------------------------------------------------------------------

bool TZumbrelGameForm::EditorAction(const Action& a) {
  if (!EditTim.Enabled()) return false;
  // The title field keeps its keys; Enter there closes the panel.
  if (Form.Focused() == &Editor.TitleE) {
    if (a.Kind == ActionKind::Activate || a.Kind == ActionKind::Back) {
      OpenEditorPanel(false);
      return true;
    }
    // Tab and the arrows up and down leave the field for the panel's buttons.
    const bool leaves = a.Kind == ActionKind::Next || a.Kind == ActionKind::Previous ||
                        (a.Kind == ActionKind::Move && (a.Way() == Direction::Up || a.Way() == Direction::Down));
    if (!leaves) return true;
    EditorTakeTitle();
    Form.SetFocus(nullptr);
    SyncFocus();
    Focus.Show(&Editor.TitleFocus);
    return false;
  }
  switch (a.Kind) {
    case ActionKind::Undo:
    case ActionKind::Redo:
      EditorUndo(a.Kind == ActionKind::Redo);
      return true;
    case ActionKind::StepTool:  // the pad's shoulders
      EditorUndo(a.Value > 0);
      return true;
    case ActionKind::Back:
      ClickSound->Play();
      EditorBack();
      return true;
    default:
      break;
  }
  if (Editor.PanelOpen) return false;
  SyncFocus();
  const bool onBoard = Focus.Current() == &Editor.BoardFocus;
  auto showCursor = [&] {
    if (!onBoard) Focus.Show(&Editor.BoardFocus);
    if (G.KeyCursor < 0 || G.KeyCursor >= BoardCells)
      G.KeyCursor = G.HoverCell >= 0 && G.HoverCell < BoardCells ? G.HoverCell : CellIndex(7, 4);
  };
  switch (a.Kind) {
    case ActionKind::Swap: {
      // The six keys around S step the cursor to the six neighbours.
      const bool had = onBoard && G.KeyCursor != NoCell;
      showCursor();
      if (had) {
        // The hexagon's six ways are the board's, in the same order.
        const int to = Neighbour(G.KeyCursor, static_cast<Dir>(a.Value));
        if (to != NoCell) G.KeyCursor = to;
      }
      return true;
    }
    case ActionKind::Pick:
      showCursor();
      EditorPaint(G.KeyCursor, Editor.Brush);
      return true;
    case ActionKind::Hint:  // H, the pad's X: the next brush
      ClickSound->Play();
      Editor.Brush = static_cast<uint8_t>((Editor.Brush + 1) % (HighestCellCode + 1));
      return true;
    case ActionKind::Move:
      if (!onBoard) return false;
      if (G.KeyCursor < 0 || G.KeyCursor >= BoardCells) {
        showCursor();
        return true;
      }
      // Off the board's edge the focus goes on to the controls that way.
      if (const int to = BoardStep(G.KeyCursor, a.Way()); to != NoCell) {
        G.KeyCursor = to;
        return true;
      }
      G.KeyCursor = NoCell;
      Focus.Move(a.Way());
      return true;
    case ActionKind::Activate:
      if (!onBoard) return false;
      showCursor();
      EditorPaint(G.KeyCursor, Editor.Brush);
      return true;
    default:
      return false;
  }
}

// --- changes ------------------------------------------------------------------------

void TZumbrelGameForm::EditorChange(const std::function<void(LevelData&)>& change) {
  LevelData before = Editor.Level.Level;
  change(Editor.Level.Level);
  if (LevelFileBytes(before) == LevelFileBytes(Editor.Level.Level)) return;
  Editor.Undo.push_back(std::move(before));
  if (Editor.Undo.size() > UndoDepth) Editor.Undo.erase(Editor.Undo.begin());
  Editor.Redo.clear();
  Editor.Changed = true;
  Editor.LeaveArmed = Editor.DropArmed = false;
  EditorChanged();
}

void TZumbrelGameForm::EditorPaint(int cell, uint8_t code) {
  if (cell < 0 || cell >= BoardCells || code > HighestCellCode) return;
  ClickSound->Play();
  EditorChange([cell, code](LevelData& l) { l.Codes[cell] = code; });
}

void TZumbrelGameForm::EditorUndo(bool redo) {
  std::vector<LevelData>& from = redo ? Editor.Redo : Editor.Undo;
  std::vector<LevelData>& to = redo ? Editor.Undo : Editor.Redo;
  if (from.empty() || Editor.Stroke) {
    NoMatchSound->Play();
    return;
  }
  ClickSound->Play();
  to.push_back(Editor.Level.Level);
  Editor.Level.Level = std::move(from.back());
  from.pop_back();
  Editor.Changed = true;
  Editor.LeaveArmed = Editor.DropArmed = false;
  EditorChanged();
}

void TZumbrelGameForm::EditorClear() {
  ClickSound->Play();
  EditorChange([](LevelData& l) { l.Codes.fill(1); });
  // TRANSLATORS: the bee after the editor's board was cleared
  SetCaption(platform::Tr("A clean"), platform::Tr("board"), 1500);
}

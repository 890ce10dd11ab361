// The play screen's share of the form's mouse (app/FormInput.cpp routes it
// here): selection, the click and drag swaps, the click that ends a level,
// the cursor, and the tool bar's four power tools.
//
//   cursor rules ........ CursorAt
//   EndLevelOnClick ..... the click after "Good Job!" or "Time out!"
//   BoardMouseDown ...... the right button; the left one is BoardPick
//   BoardPick ........... the ending click, tools, selection, click swap (also
//                         the keyboard's and the pad's press on their cursor)
//   BoardMouseUp ........ tool bar, drag swap
//   tool bar ............ ToolBarClick and ToolSlotPress (also the tool keys), UseTool
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "app/ZumbrelGameForm.h"
#include "app/play/ToolBar.h"
#include "board/Rules.h"
#include "gfx/Compositing.h"
#include "platform/I18n.h"

using platform::MouseButton;

namespace {

constexpr int DefaultCursor = 10, HandCursor = 11;

bool ValidCell(int cell) { return cell >= 0 && cell < BoardCells; }

// Extra time has no clock to go to in a relaxed level.
bool OutOfUse(const GameState& g, int tool) { return tool == ExtraTimeSlot && g.Untimed; }

// A cell whose object lies still in it and can be picked up.
bool Resting(const TBoardCell& c) { return c.Code != 0 && c.Kind != 0 && ::Idle(c); }

// The bar slot whose click area holds (x, y), or 0.
int ToolSlotAt(int x, int y) {
  if (y < 438 || y > 468) return 0;
  for (int i = 1; i <= 4; ++i)
    if (x >= ToolSlots[i].left && x <= ToolSlots[i].left + 30) return i;
  return 0;
}

// The cursor for the pointer at (x, y): the hand over a hot spot of the
// menus, and on the game screen the armed tool, or the hand over a tool that
// can be used.
int CursorFor(const TZumbrelGameForm& f, int x, int y) {
  int slot = f.G.HoverPack != 0 || f.G.PlayerLinkHot ? HandCursor : DefaultCursor;
  if (f.GameTim.Enabled()) {
    for (int i = 1; i <= 4; ++i)
      if (ToolSlots[i].mode != 0 && ToolSlots[i].mode == f.G.ToolMode) slot = ToolSlots[i].cursor;
    const int tool = ToolSlotAt(x, y);
    if (tool != 0 && f.G.*ToolSlots[tool].charge >= FullCharge && !OutOfUse(f.G, tool)) slot = HandCursor;
  }
  return slot;
}

}  // namespace

int TZumbrelGameForm::CursorAt(int x, int y) const { return CursorFor(*this, x, y); }

namespace {

int32_t AddScore(int32_t score, double points) {
  const double sum = static_cast<double>(score) + points;
  return static_cast<int32_t>(std::clamp(sum, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

}  // namespace

bool TZumbrelGameForm::EndLevelOnClick() {
  // The click that ends a level, with any button. A level cleared and timed
  // out in one tick runs both branches; the time-out's outcome is the one the
  // level end sees.
  bool ended = false;
  if (LevelCleared()) {
    G.Outcome = LevelOutcome::Won;
    HideTim.SetEnabled(true);
    GameTim.SetEnabled(false);
    // Extra time still on its way to the bar was paid for with the tool:
    // what has not arrived yet comes now, and counts.
    if (G.TimeBonusClock != 0) {
      const double toCome = std::max(ExtraTimeEndMs - std::max(G.TimeBonusClock, ExtraTimeArrivesMs), 0.0);
      G.TimeLeft = std::min<double>(G.TimeLeft + toCome * ExtraTimeSeconds / 1000, G.TimeLimit);
      G.TimeBonusClock = 0;
    }
    // Each second left is a point; halves go to the even neighbour. A
    // relaxed level has no time left to score: its clock never ran.
    if (!G.Untimed) G.Score = AddScore(G.Score, std::nearbyint(G.TimeLeft));
    ended = true;
  }
  if (G.TimeOutWaiting) {
    G.TimeOutWaiting = false;
    if (Side.Active()) {
      // A level outside the packs costs no life: the player's own are
      // aside, and it is simply lost.
      G.Outcome = LevelOutcome::Lost;
      HideTim.SetEnabled(true);
      GameTim.SetEnabled(false);
      HintTim.SetEnabled(false);
      return true;
    }
    if (LivesShown() != 0) {
      G.Outcome = LevelOutcome::Lost;
    } else {
      // Game over: the next game starts from nothing, with three lives once
      // this one is taken below.
      G.Outcome = LevelOutcome::GameOver;
      G.Score = 0;
      G.ShownScore = 0;
      G.TrashCharge = G.BombCharge = G.TimeCharge = G.FireCharge = 0;
      G.Lives = 4;
    }
    HideTim.SetEnabled(true);
    GameTim.SetEnabled(false);
    G.Lives = static_cast<uint8_t>(G.Lives - 1);
    HintTim.SetEnabled(false);
    if (G.Outcome == LevelOutcome::GameOver) DrawToolBar();  // GameTim is off: the picture only
    ended = true;
  }
  // A win that stands (no time-out in the same tick) leaves its records,
  // kept with the profile below.
  if (ended && G.Outcome == LevelOutcome::Won) {
    if (Side.Active())
      KeepSideWin();
    else
      KeepWin();
  }
  // The outcome is decided: it is kept at once, so that neither a crash nor
  // a kill during the level end takes it back (the score still counts up on
  // the screen).
  if (ended) WriteProgress();
  return ended;
}

// --- a press on the board -------------------------------------------------------

void TZumbrelGameForm::BoardMouseDown(MouseButton b, int x, int y) {
  if (b == MouseButton::Left) {
    BoardPick(CellAt(G.Board, x, y));
    return;
  }
  if (!GameTim.Enabled()) return;
  if (EndLevelOnClick()) return;
  G.ToolMode = 0;
  Form.SetCursor(CursorAt(x, y));
}

void TZumbrelGameForm::BoardPick(int cell) {
  if (!GameTim.Enabled()) return;
  if (EndLevelOnClick()) return;
  if (!Idle()) return;

  if (cell == NoCell) return;
  TBoardCell& c = G.Board[cell];
  if (c.Code == 0 || c.Kind == 0) return;
  if (c.SwapProgress != 0 || c.FallOffset != 0) {
    // A fading object is not refused: it simply cannot be picked up below.
    NoMatchSound->Play();
    return;
  }
  if (G.ToolMode >= 1 && G.ToolMode <= 3) {
    UseTool(cell);
    return;
  }
  if (c.Code > 3) return;  // caught in a net

  if (!ValidCell(G.SelectedCell)) {
    c.Selected = true;
    G.SelectedCell = cell;
    ClickSound->Play();
    return;
  }
  TBoardCell& sel = G.Board[G.SelectedCell];
  if (cell == G.SelectedCell) {
    G.SelectedCell = NoCell;
    c.Selected = false;
    return;
  }
  // A selected object that was hit by a cascade since is no partner any
  // more: the selection moves on instead.
  if (AreAdjacent(sel, c) && Resting(sel) && Plain(sel)) {
    StartSwap(G.SelectedCell, cell);
    sel.Selected = false;
    G.SelectedCell = NoCell;
    return;
  }
  sel.Selected = false;
  c.Selected = true;
  G.SelectedCell = cell;
  ClickSound->Play();
}

// --- a release on the board -----------------------------------------------------

void TZumbrelGameForm::BoardMouseUp(int x, int y) {
  if (!GameTim.Enabled() || LevelCleared() || G.TimeOutWaiting || !Idle()) return;

  const int cell = CellAt(G.Board, x, y);
  if (cell == NoCell) {
    ToolBarClick(x, y);
    return;
  }
  // The drag swap: pressed on one object, released over a neighbour.
  if (!G.DragMoved || !ValidCell(G.SelectedCell)) return;
  TBoardCell& c = G.Board[cell];
  if (!Plain(c) || c.Kind == 0) return;
  if (c.SwapProgress != 0 || c.FallOffset != 0) {
    NoMatchSound->Play();
    return;
  }
  TBoardCell& sel = G.Board[G.SelectedCell];
  if (AreAdjacent(sel, c) && Resting(sel) && Plain(sel)) {
    StartSwap(G.SelectedCell, cell);
    sel.Selected = false;
    G.SelectedCell = NoCell;
  }
}

// --- the tool bar -----------------------------------------------------------------

void TZumbrelGameForm::ToolBarClick(int x, int y) { ToolSlotPress(ToolSlotAt(x, y)); }

void TZumbrelGameForm::ToolSlotPress(int tool) {
  if (tool < 1 || tool > 4) return;
  const ToolSlot& slot = ToolSlots[tool];
  uint16_t& charge = G.*slot.charge;
  if (OutOfUse(G, tool)) {
    // Refused whatever its charge, which is kept for a timed level; the bee
    // says why, as the struck icon shows.
    NoMatchSound->Play();
    // TRANSLATORS: the bee's bubble when the extra-time tool is pressed in a level without a clock; two lines of at
    // most 120 px each
    SetCaption(platform::Tr("No clock"), platform::Tr("to add time to"), 1500);
    return;
  }
  if (charge < FullCharge) {
    NoMatchSound->Play();
    return;
  }
  if (tool == ExtraTimeSlot) {
    // The game tick runs the animation that adds the time.
    G.TimeBonusClock = 0.1;
    TimeSound->Play();
    charge = 0;
    DrawToolBar();
    return;
  }
  if (G.ToolMode == slot.mode) {
    G.ToolMode = 0;
    Form.SetCursor(DefaultCursor);
  } else {
    G.ToolMode = slot.mode;
    Form.SetCursor(slot.cursor);
  }
  ClickSound->Play();
}

void TZumbrelGameForm::UseTool(int cell) {
  if (!ValidCell(cell)) return;
  TBoardCell& target = G.Board[cell];
  if (target.Code == 0 || target.Kind == 0) return;
  // The tools only mark; ResolveMarked hits what is marked and idle, so
  // nets lose a layer instead of their object and moving objects escape.
  switch (G.ToolMode) {
    case 1:
      target.Marked = true;
      G.TrashCharge = 0;
      break;
    case 2:
      target.Marked = true;
      for (Dir d : {Dir::Up, Dir::Down, Dir::UpperLeft, Dir::LowerLeft, Dir::UpperRight, Dir::LowerRight}) {
        const int n = Neighbour(cell, d);
        if (n != NoCell && G.Board[n].Code != 0 && G.Board[n].Kind != 0) G.Board[n].Marked = true;
      }
      G.BombCharge = 0;
      BombSound->Play();
      break;
    case 3: {
      const uint8_t kind = target.Kind;
      for (TBoardCell& c : G.Board)
        if (c.Code != 0 && c.Kind == kind) c.Marked = true;
      G.FireCharge = 0;
      StarSound->Play();
      break;
    }
    default:
      return;
  }
  G.ToolMode = 0;
  // The pointer is over the board, where no tool is shown any more.
  Form.SetCursor(DefaultCursor);
  DrawToolBar();
  ResolveMarked();
}

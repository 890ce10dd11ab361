// The keys and the pad: every screen and every action of the game without a
// mouse, beside the mouse and the game's original keys (Space, Esc, P), which keep their
// meaning. They arrive as actions; platform/Actions.h says which key or
// button stands for which.
//
//   FormAction ...... the routing: full screen on any screen; the name
//                     field's Enter and Up/Down; "Time out!" and the pause as
//                     they always were (MenuBtnKeyDown); the board's cursor in play;
//                     the focus of the menus elsewhere
//   board ........... Move steps the cursor (Left/Right keep the row, so a
//                     held arrow runs straight across); Swap reaches the six
//                     neighbours and, with an object picked up, swaps it that
//                     way; Pick and Activate press the cursor's cell (select,
//                     swap, drop, use the armed tool, end a level); ArmTool
//                     presses a tool's slot; Hint; StepTool steps through the
//                     charged tools that are aimed (trash, bomb, fire) and none
//   menus ........... Move, Next and Previous move the focus among the
//                     screen's controls, Activate uses it, Back is Back, Close
//                     or Cancel; Left/Right turn the volume while it has the focus
//                     and step the Best screen's pack (BestScreenAction); the
//                     own levels screen's list and tabs (OwnLevelsAction)
//   focus ........... each screen's list, made when the screen changes
//                     (SyncFocus, FocusablesOf), and its drawing
//
// Each action reaches the handlers the mouse reaches, given the cell, the
// tool's slot or the pack, so a refused swap or a grey pack is refused
// exactly alike.
#include <algorithm>

#include "app/Layout.h"
#include "app/Screens.h"
#include "app/ZumbrelGameForm.h"
#include "app/play/CellLook.h"
#include "app/play/ToolBar.h"
#include "board/Rules.h"

using platform::Action;
using platform::ActionKind;
using platform::Direction;

namespace {

bool RealCell(const PlayState& g, int cell) { return cell >= 0 && cell < BoardCells && g.Board[cell].Code != 0; }

Dir BoardDir(platform::HexDirection d) {
  switch (d) {
    case platform::HexDirection::Up:
      return Dir::Up;
    case platform::HexDirection::Down:
      return Dir::Down;
    case platform::HexDirection::UpperLeft:
      return Dir::UpperLeft;
    case platform::HexDirection::LowerLeft:
      return Dir::LowerLeft;
    case platform::HexDirection::UpperRight:
      return Dir::UpperRight;
    case platform::HexDirection::LowerRight:
      return Dir::LowerRight;
  }
  return Dir::Up;
}

// The next real cell from `cell` that way: up and down the column, or to
// the neighbouring column on the same row (a neighbour in both kinds of
// column, so a held Left or Right runs straight across). Holes are jumped;
// at the edge the cursor stays.
int ArrowStep(const PlayState& g, int cell, Direction way) {
  int c = cell / BoardRows, r = cell % BoardRows;
  for (;;) {
    if (way == Direction::Up) --r;
    if (way == Direction::Down) ++r;
    if (way == Direction::Left) --c;
    if (way == Direction::Right) ++c;
    if (!OnBoard(c, r)) return cell;
    if (RealCell(g, CellIndex(c, r))) return CellIndex(c, r);
  }
}

bool Vertical(const Action& a) {
  return a.Kind == ActionKind::Move && (a.Way() == Direction::Up || a.Way() == Direction::Down);
}

}  // namespace

void TZumbrelGameForm::StepTool(int step) {
  // The tools that wait to be aimed, in bar order, and none.
  constexpr int Slots[] = {0, 1, 2, 4};  // none, trash, bomb, fire
  int at = 0;
  for (int i = 1; i < 4; ++i)
    if (ToolSlots[Slots[i]].mode == G.ToolMode) at = i;
  for (int n = 1; n < 4; ++n) {
    const int i = ((at + step * n) % 4 + 4) % 4;
    if (i != 0 && G.*ToolSlots[Slots[i]].charge < FullCharge) continue;
    if (i == at) break;
    // A press on its slot arms it, or disarms the armed one.
    ToolSlotPress(i != 0 ? Slots[i] : Slots[at]);
    return;
  }
  if (at == 0) NoMatchSound->Play();  // nothing charged to aim
}

void TZumbrelGameForm::ToggleFullScreen() {
  G.FullScreen = !G.FullScreen;
  Fulls2.Visible = G.FullScreen;
  ApplyFullScreen();
  WriteSettings();
}

void TZumbrelGameForm::FormAction(const Action& a) {
  KeysLead = true;
  // A repeat is no new press: only a move goes on while held; nothing
  // toggles, clicks or ends a level again by it.
  if (a.Repeat && a.Kind != ActionKind::Move) return;
  if (a.Kind == ActionKind::FullScreen) {
    ToggleFullScreen();
    return;
  }
  if (OwnTim.Enabled() && OwnLevelsAction(a)) return;
  if (EditTim.Enabled() && EditorAction(a)) return;
  if (Form.Focused() == &PlayerNameE) {
    // Enter in the name field adds the player, as the button does. Up and
    // Down walk the list and put the name into the field, so that Enter
    // (Add Player with a known name) chooses that player.
    if (a.Kind == ActionKind::Activate) AddBtnClick();
    const int n = static_cast<int>(Players.Items.size());
    if (Vertical(a) && n > 0) {
      const int step = a.Way() == Direction::Down ? 1 : -1;
      Players.ItemIndex = Players.ItemIndex < 0 ? 0 : std::clamp(Players.ItemIndex + step, 0, n - 1);
      PlayerNameE.Text = Players.Items[static_cast<size_t>(Players.ItemIndex)];
      PlayerNameE.SelectAll();
    }
    return;
  }
  // The original pause keys come first where they act: anything ends a level after
  // "Time out!"; the Menu, Pause and Back actions pause and resume.
  const bool timeOut = G.TimeOutWaiting && !GameMenuTim.Enabled();
  const bool pausing = a.Kind == ActionKind::Menu || a.Kind == ActionKind::Pause || a.Kind == ActionKind::Back;
  if (timeOut || ((GameTim.Enabled() || GameMenuTim.Enabled()) && pausing)) {
    MenuBtnKeyDown(a);
    return;
  }
  if (GameTim.Enabled()) {
    // --- the board ---
    const bool first = G.KeyCursor == NoCell;
    if (first) {
      // The cursor appears where the pointer was, else in the middle.
      G.KeyCursor = RealCell(G, G.HoverCell) ? G.HoverCell : CellIndex(7, 4);
      while (!RealCell(G, G.KeyCursor) && G.KeyCursor + 1 < BoardCells) ++G.KeyCursor;
    }
    switch (a.Kind) {
      case ActionKind::Move:
        if (!first) G.KeyCursor = ArrowStep(G, G.KeyCursor, a.Way());
        break;
      case ActionKind::Swap: {
        // With a selection it swaps that way; without, the cursor moves.
        const bool swapping = G.SelectedCell >= 0 && G.SelectedCell < BoardCells;
        const int from = swapping ? G.SelectedCell : G.KeyCursor;
        const int to = Neighbour(from, BoardDir(static_cast<platform::HexDirection>(a.Value)));
        if (RealCell(G, to)) {
          G.KeyCursor = to;
          if (swapping) BoardPick(to);
        } else if (swapping) {
          NoMatchSound->Play();
        }
        break;
      }
      case ActionKind::Pick:
      case ActionKind::Activate:
        BoardPick(G.KeyCursor);
        break;
      case ActionKind::ArmTool:
        ToolSlotPress(a.Value);
        break;
      case ActionKind::Hint:
        HintBtnClick();
        break;
      case ActionKind::StepTool:
        StepTool(a.Value);
        break;
      default:
        return;
    }
    // Light what a press there would hit, as under the pointer.
    if (G.KeyCursor != NoCell) G.HoverCell = G.KeyCursor;
    return;
  }

  // --- the menus ---
  if (a.Kind == ActionKind::Back) {
    // Back, Close or Cancel, where the screen has one.
    for (platform::Button* b : {&BckBtn, &ClsBtn, &CancelBtn})
      if (b->Showing() && b->Enabled && b->OnClick) {
        ClickSound->Play();
        b->OnClick();
        return;
      }
    return;
  }
  if (BestTim.Enabled() && BestScreenAction(a)) return;
  const bool moving = a.Kind == ActionKind::Move || a.Kind == ActionKind::Next || a.Kind == ActionKind::Previous;
  if (!moving && a.Kind != ActionKind::Activate) return;
  SyncFocus();
  if (FocusShut()) return;
  platform::Focusable* focused = Focus.Current();
  if (!focused) {
    // Where no focus shows, the first key shows it on the screen's default
    // item, and Enter or A uses that item at once.
    Focus.Show(DefaultFocus(focusScreen_));
    focused = Focus.Current();
    if (a.Kind != ActionKind::Activate || !focused) return;
  }
  switch (a.Kind) {
    case ActionKind::Activate:
      if (dynamic_cast<platform::Button*>(focused)) ClickSound->Play();
      focused->Activate();
      return;
    case ActionKind::Next:
    case ActionKind::Previous:
      Focus.Step(a.Kind == ActionKind::Next ? +1 : -1);
      return;
    default:
      break;
  }
  const bool sideways = a.Way() == Direction::Left || a.Way() == Direction::Right;
  if (sideways && focused->Step(a.Way() == Direction::Left ? -1 : +1)) return;
  Focus.Move(a.Way());
}

// --- the focus ----------------------------------------------------------------

void TZumbrelGameForm::CreateFocusItems() {
  auto areaOf = [](const platform::Control& c) {
    return [&c] { return platform::Rect{c.ScreenLeft(), c.ScreenTop(), c.Width, c.Height}; };
  };
  VolumeFocus.Area = areaOf(Tr1);
  VolumeFocus.Shown = [this] { return Tr1.Showing(); };
  VolumeFocus.OnStep = [this](int step) { StepVolume(step); };
  FullScreenFocus.Area = areaOf(FullCh);
  FullScreenFocus.Shown = [this] { return FullCh.Showing(); };
  FullScreenFocus.OnActivate = [this] {
    ClickSound->Play();
    ToggleFullScreen();
  };
  MusicFocus.Area = areaOf(MusicTr);
  MusicFocus.Shown = [this] { return MusicTr.Showing(); };
  MusicFocus.OnStep = [this](int step) { StepMusicVolume(step); };
  RelaxedFocus.Area = areaOf(RelaxedCh);
  RelaxedFocus.Shown = [this] { return RelaxedCh.Showing(); };
  RelaxedFocus.OnActivate = [this] { ToggleRelaxed(); };
  MotionFocus.Area = areaOf(MotionCh);
  MotionFocus.Shown = [this] { return MotionCh.Showing(); };
  MotionFocus.OnActivate = [this] { ToggleReducedMotion(); };
  // The player link under the greeting.
  PlayerLinkFocus.Area = [] { return platform::Rect{22, 348, 200, 44}; };
  PlayerLinkFocus.OnActivate = [this] { OpenPlayersDialog(); };
  CreatePackFocusItems();
  // Any press or move of the mouse, on the form or on a control (which keeps
  // it from the form), and a release on the form, hands the lead back to
  // the mouse; a move over a control hides the focus as one over the form
  // does.
  Form.OnPointer = [this](platform::Window::Pointer kind, bool onControl) {
    using P = platform::Window::Pointer;
    if (kind == P::Up && onControl) return;
    KeysLead = false;
    if (kind == P::Move && onControl) Focus.Clear();
  };
}

platform::Focusable* TZumbrelGameForm::DefaultFocus(const ScreenRow* screen) {
  if (!screen) return nullptr;
  switch (screen->Id) {
    case Screen::MainMenu:
      return &SGBtn;
    case Screen::ContinueDialog:
      return &ContBtn;
    case Screen::Packs:
      return NextPackFocus();
    case Screen::Pause:
      return &ResumeBtn;
    case Screen::Options:
      return &ClsBtn;
    case Screen::Help:
    case Screen::Best:
      return &BckBtn;
    case Screen::OwnLevels:
      return OwnLevelsDefaultFocus();
    case Screen::Editor:
      return Editor.PanelOpen ? &Editor.TitleFocus : &Editor.BoardFocus;
    default:
      return nullptr;  // the first item that can have the focus
  }
}

std::vector<platform::Focusable*> TZumbrelGameForm::FocusablesOf(const ScreenRow* screen) {
  std::vector<platform::Focusable*> items;
  if (!screen) return items;
  auto buttons = [&](unsigned groups) {
    for (platform::Control* c : ControlsOf(groups))
      if (auto* b = dynamic_cast<platform::Button*>(c)) items.push_back(b);
  };
  switch (screen->Id) {
    case Screen::MainMenu:
      buttons(MainButtons);
      items.push_back(&PlayerLinkFocus);
      break;
    case Screen::Options:
      for (platform::Focusable* item : {&MusicFocus, &VolumeFocus, &RelaxedFocus, &FullScreenFocus, &MotionFocus})
        items.push_back(item);
      buttons(OptionsControls);
      break;
    case Screen::Packs:
      for (platform::FocusItem& pack : PackFocus) items.push_back(&pack);
      buttons(BackButton | OwnLevelsEntry);
      break;
    case Screen::OwnLevels:
      items = OwnLevelsFocusables();
      break;
    case Screen::Help:
      buttons(BackButton);
      break;
    case Screen::Best:
      buttons(BestControls | BackButton);
      break;
    case Screen::Editor:
      items = EditorFocusables();
      break;
    case Screen::ContinueDialog:
      buttons(ContinueButtons);
      break;
    case Screen::Pause:
      buttons(PauseButtons);
      break;
    default:
      break;
  }
  return items;
}

bool TZumbrelGameForm::FocusShut() const {
  // A dialog's controls take the focus once it stands open.
  const bool open = G.DialogPos == 5000 && G.DialogMove == 0;
  return focusScreen_ && focusScreen_->WhenOpen != 0 && !open;
}

void TZumbrelGameForm::SyncFocus() {
  // A new screen, entered or handed over to inside a level: its own list,
  // and no focus shown until a key asks, unless a key or the pad opened it.
  const ScreenRow* screen = CurrentScreen();
  if (!focusMade_ || screen != focusScreen_) {
    focusScreen_ = screen;
    focusMade_ = true;
    Focus.Set(FocusablesOf(screen));
    focusAwaitsOpen_ = true;
  }
  Focus.Validate();
  // Opened by a key or the pad: the focus shows on the default item at once,
  // on a dialog's once it stands open.
  if (focusAwaitsOpen_ && !FocusShut()) {
    focusAwaitsOpen_ = false;
    if (KeysLead) Focus.Show(DefaultFocus(screen));
  }
}

void TZumbrelGameForm::DrawKeyCursor(platform::Picture& frame) {
  if (frame.Empty() || G.KeyCursor < 0 || G.KeyCursor >= BoardCells) return;
  const TBoardCell& c = G.Board[G.KeyCursor];
  if (c.Code == 0) return;
  // A double ring inside the hexagon, bright outside and dark inside, so it
  // reads on light and dark cells, on every theme and under nets, and is
  // neither the gold selection nor the pale pointer.
  struct Ring {
    int inset;
    platform::Color color;
  };
  for (const Ring ring :
       {Ring{1, platform::Rgb(0, 230, 255)}, Ring{2, platform::Rgb(0, 230, 255)}, Ring{3, platform::Rgb(0, 40, 140)}})
    DrawCellRing(frame, c.PosX, c.PosY, ring.inset, ring.color);
}

void TZumbrelGameForm::RemakeFocus() {
  focusMade_ = false;
  SyncFocus();
}

void TZumbrelGameForm::DrawFocus(platform::Picture& frame) {
  // Buttons show their own focus; the ring goes round the other items.
  if (focusedButton_) {
    focusedButton_->Focused = false;
    focusedButton_ = nullptr;
  }
  if (frame.Empty()) return;
  SyncFocus();
  platform::Focusable* focused = Focus.Current();
  if (!focused || FocusShut()) return;
  if (auto* button = dynamic_cast<platform::Button*>(focused)) {
    button->Focused = true;
    focusedButton_ = button;
    return;
  }
  const platform::Rect item = focused->FocusArea();
  const platform::Color focus = platform::Rgb(187, 187, 0), dark = platform::Rgb(60, 40, 0);
  const int l = item.X - 3, t = item.Y - 3, r = item.X + item.W + 2, b = item.Y + item.H + 2;
  for (int i = 0; i < 3; ++i) {
    const platform::Color color = i == 2 ? dark : focus;
    platform::DrawLine(frame, l - i, t - i, r + i, t - i, color);
    platform::DrawLine(frame, r + i, t - i, r + i, b + i, color);
    platform::DrawLine(frame, r + i, b + i, l - i, b + i, color);
    platform::DrawLine(frame, l - i, b + i, l - i, t - i, color);
  }
}

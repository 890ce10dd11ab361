// The keyboard: every screen and every action of the game without a mouse,
// beside the mouse and the design's own keys, which keep their meaning.
//
//   FormKeyDown ..... the routing: F11 (and Alt+Enter, sent as F11) on any
//                     screen; "Time out!" and the pause keys as designed; the
//                     board's cursor in play; the focus of the menus
//   board ........... arrows move the cursor (Left/Right keep the row, so a
//                     held key runs straight across); W E D X Z A reach the
//                     six neighbours around S (up, upper right, lower right,
//                     down, lower left, upper left) and, with an object
//                     selected, swap it that way; Enter or S is a click on
//                     the cursor's cell (select, swap, drop, use the armed
//                     tool, end a level); 1-4 arm a tool (again: disarm); H
//                     is Hint; the pad's shoulders step through the charged
//                     tools that are aimed (trash, bomb, fire) and none
//   menus ........... arrows, Tab and Shift+Tab move the focus among the screen's
//                     controls, Enter uses it, Esc is Back, Close or Cancel;
//                     Left/Right turn the volume while it has the focus
//
// Each key does what the mouse does at the same place, through the same
// handlers, so a refused swap or a grey pack is refused exactly alike.
#include <cmath>
#include <cstdlib>

#include "app/Layout.h"
#include "app/Screens.h"
#include "app/ZumbrelGameForm.h"
#include "app/play/ToolBar.h"
#include "platform/Gamepad.h"
#include "board/Rules.h"

using platform::MouseButton;
namespace vk = platform::vk;

namespace {

constexpr int CellCentreX = 21, CellCentreY = 18;

bool RealCell(const PlayState& g, int cell) { return cell >= 0 && cell < BoardCells && g.Board[cell].Code != 0; }

// The direction of one of the six neighbour keys, or -1.
int NeighbourKey(int key) {
  switch (key) {
    case 'W': return static_cast<int>(Dir::Up);
    case 'E': return static_cast<int>(Dir::UpperRight);
    case 'D': return static_cast<int>(Dir::LowerRight);
    case 'X': return static_cast<int>(Dir::Down);
    case 'Z': return static_cast<int>(Dir::LowerLeft);
    case 'A': return static_cast<int>(Dir::UpperLeft);
    default: return -1;
  }
}

// The next real cell from `cell` by an arrow: up and down the column, or to
// the neighbouring column on the same row (a neighbour in both kinds of
// column, so a held Left or Right runs straight across). Holes are jumped;
// at the edge the cursor stays.
int ArrowStep(const PlayState& g, int cell, int key) {
  int c = cell / BoardRows, r = cell % BoardRows;
  for (;;) {
    if (key == vk::Up) --r;
    if (key == vk::Down) ++r;
    if (key == vk::Left) --c;
    if (key == vk::Right) ++c;
    if (!OnBoard(c, r)) return cell;
    if (RealCell(g, CellIndex(c, r))) return CellIndex(c, r);
  }
}

bool Arrow(int key) { return key == vk::Up || key == vk::Down || key == vk::Left || key == vk::Right; }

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
    const int slot = i != 0 ? Slots[i] : Slots[at];
    ToolBarClick(ToolSlots[slot].left + 15, 453);
    return;
  }
  if (at == 0) NoMatchSound->Play();  // nothing charged to aim
}

void TZumbrelGameForm::ToggleFullScreen() {
  G.FullScreen = !G.FullScreen;
  Fulls2.Visible = G.FullScreen;
  ApplyFullScreen();
  WriteProgress();
}

void TZumbrelGameForm::FormKeyDown(int key) {
  if (key == vk::F11) {
    ToggleFullScreen();
    return;
  }
  // The design's keys come first where they act: any key ends a level after
  // "Time out!", Space, Esc and P pause and resume.
  const bool timeOut = G.TimeOutWaiting && !GameMenuTim.Enabled();
  const bool pauseKey = key == vk::Space || key == vk::Escape || key == vk::P;
  if (timeOut || ((GameTim.Enabled() || GameMenuTim.Enabled()) && pauseKey)) {
    MenuBtnKeyDown(key);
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
    auto clickAt = [this](int cell) {
      const TBoardCell& c = G.Board[cell];
      FormMouseDown(MouseButton::Left, c.PosX + CellCentreX, c.PosY + CellCentreY);
      FormMouseUp(MouseButton::Left, c.PosX + CellCentreX, c.PosY + CellCentreY);
    };
    if (Arrow(key)) {
      if (!first) G.KeyCursor = ArrowStep(G, G.KeyCursor, key);
    } else if (const int d = NeighbourKey(key); d >= 0) {
      // With a selection the key swaps it that way; without, it moves.
      const bool swapping = G.SelectedCell >= 0 && G.SelectedCell < BoardCells;
      const int from = swapping ? G.SelectedCell : G.KeyCursor;
      const int to = Neighbour(from, static_cast<Dir>(d));
      if (RealCell(G, to)) {
        G.KeyCursor = to;
        if (swapping) clickAt(to);
      } else if (swapping) {
        NoMatchSound->Play();
      }
    } else if (key == vk::Return || key == 'S') {
      clickAt(G.KeyCursor);
    } else if (key >= '1' && key <= '4') {
      const ToolSlot& slot = ToolSlots[key - '0'];
      ToolBarClick(slot.left + 15, 453);
    } else if (key == 'H') {
      HintBtnClick();
    } else if (key == platform::vk::PadNextTool || key == platform::vk::PadPreviousTool) {
      StepTool(key == platform::vk::PadNextTool ? +1 : -1);
    } else {
      return;
    }
    // Light what a click there would hit, as under the pointer.
    if (G.KeyCursor != NoCell) G.HoverCell = G.KeyCursor;
    return;
  }
  if (GameMenuTim.Enabled() && !(Arrow(key) || key == vk::Tab || key == vk::BackTab || key == vk::Return)) return;

  // --- the menus' focus ---
  std::vector<FocusItem> items = FocusItems();
  if (key == vk::Escape) {
    // Back, Close or Cancel, where the screen has one.
    for (platform::Button* b : {&BckBtn, &ClsBtn, &CancelBtn})
      if (b->Showing() && b->Enabled && b->OnClick) {
        ClickSound->Play();
        b->OnClick();
        return;
      }
    return;
  }
  if (items.empty()) return;
  int& focus = G.FocusIndex;
  if (focus >= static_cast<int>(items.size())) focus = -1;
  const bool moving = Arrow(key) || key == vk::Tab || key == vk::BackTab;
  if (!moving && key != vk::Return) return;
  if (focus < 0) {
    // The first key shows the focus on the first item.
    focus = 0;
    return;
  }
  FocusItem& item = items[static_cast<size_t>(focus)];
  if (key == vk::Return) {
    if (item.Btn) {
      ClickSound->Play();
      if (item.Btn->OnClick) item.Btn->OnClick();
    } else if (item.Activate) {
      item.Activate();
    }
    return;
  }
  if (item.Adjust && (key == vk::Left || key == vk::Right)) {
    item.Adjust(key == vk::Left ? -1 : +1);
    return;
  }
  if (key == vk::Tab || key == vk::BackTab) {
    const int n = static_cast<int>(items.size());
    focus = (focus + (key == vk::Tab ? 1 : n - 1)) % n;
    return;
  }
  // The nearest item that way, a step across the way counting half.
  const int cx = item.X + item.W / 2, cy = item.Y + item.H / 2;
  int best = -1;
  long bestCost = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (static_cast<int>(i) == focus) continue;
    const int dx = items[i].X + items[i].W / 2 - cx, dy = items[i].Y + items[i].H / 2 - cy;
    const int along = key == vk::Up ? -dy : key == vk::Down ? dy : key == vk::Left ? -dx : dx;
    const int across = key == vk::Up || key == vk::Down ? std::abs(dx) : std::abs(dy);
    if (along <= 0) continue;
    const long cost = 2L * along + across;
    if (best < 0 || cost < bestCost) best = static_cast<int>(i), bestCost = cost;
  }
  if (best >= 0) focus = best;
}

std::vector<TZumbrelGameForm::FocusItem> TZumbrelGameForm::FocusItems() {
  std::vector<FocusItem> items;
  const ScreenRow* row = CurrentScreen();
  if (!row) return items;
  const bool open = G.DialogPos == 5000 && G.DialogMove == 0;
  // A dialog's controls while it stands open; the menu's own otherwise.
  const bool dialog = row->WhenOpen != 0;
  if (dialog && !open) return items;
  auto buttons = [&](unsigned groups) {
    for (platform::Control* c : ControlsOf(groups))
      if (auto* b = dynamic_cast<platform::Button*>(c); b && b->Showing() && b->Enabled)
        items.push_back(FocusItem{b->ScreenLeft(), b->ScreenTop(), b->Width, b->Height, b, nullptr, nullptr});
  };
  switch (row->Id) {
    case Screen::MainMenu:
      buttons(MainButtons);
      // The player link under the greeting.
      items.push_back(FocusItem{22, 348, 200, 44, nullptr, [this] { OpenPlayersDialog(); }, nullptr});
      break;
    case Screen::Options:
      items.push_back(
          FocusItem{Tr1.Left, Tr1.Top, Tr1.Width, Tr1.Height, nullptr, nullptr, [this](int step) { StepVolume(step); }});
      items.push_back(FocusItem{FullCh.Left, FullCh.Top, FullCh.Width, FullCh.Height, nullptr, [this] {
                                  ClickSound->Play();
                                  ToggleFullScreen();
                                }, nullptr});
      buttons(OptionsControls);
      break;
    case Screen::Packs:
      AddPackFocusItems(items);
      buttons(BackButton);
      break;
    case Screen::Help:
      buttons(BackButton);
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
  for (const Ring ring : {Ring{1, platform::Rgb(0, 230, 255)}, Ring{2, platform::Rgb(0, 230, 255)},
                          Ring{3, platform::Rgb(0, 40, 140)}}) {
    const int i = ring.inset, x = c.PosX, y = c.PosY;
    const int px[6] = {x + i, x + 11 + i / 2, x + 31 - i / 2, x + 42 - i, x + 31 - i / 2, x + 11 + i / 2};
    const int py[6] = {y + 18, y + i, y + i, y + 18, y + 36 - i, y + 36 - i};
    for (int k = 0; k < 6; ++k) platform::DrawLine(frame, px[k], py[k], px[(k + 1) % 6], py[(k + 1) % 6], ring.color);
  }
}

void TZumbrelGameForm::DrawFocus(platform::Picture& frame) {
  // Buttons show their own focus; the ring goes round the other items.
  if (focusedButton_) {
    focusedButton_->Focused = false;
    focusedButton_ = nullptr;
  }
  if (G.FocusIndex < 0 || frame.Empty()) return;
  const std::vector<FocusItem> items = FocusItems();
  if (G.FocusIndex >= static_cast<int>(items.size())) return;
  const FocusItem& item = items[static_cast<size_t>(G.FocusIndex)];
  if (item.Btn) {
    item.Btn->Focused = true;
    focusedButton_ = item.Btn;
    return;
  }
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

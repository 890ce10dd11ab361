// The form's own mouse handlers: every press, move and release that lands on
// no control comes here and goes to the screen it belongs to (each screen's
// handler does nothing while its screen is not on).
#include "app/ZumbrelGameForm.h"

using platform::MouseButton;

void TZumbrelGameForm::FormMouseDown(MouseButton b, int x, int y) {
  G.DragMoved = false;
  if (EditTim.Enabled()) {
    EditorMouseDown(b, x, y);
    return;
  }
  BoardMouseDown(b, x, y);
}

void TZumbrelGameForm::FormMouseMove(int x, int y) {
  G.DragMoved = true;
  // The mouse takes over: the keyboard's cursor and focus go.
  G.KeyCursor = NoCell;
  Focus.Clear();
  G.HoverPack = 0;
  G.PlayerLinkHot = false;
  G.HoverCell = CellAt(G.Board, x, y);
  MainMenuMouseMove(x, y);
  PacksMouseMove(x, y);
  EditorMouseMove(x, y);
  Form.SetCursor(CursorAt(x, y));
}

void TZumbrelGameForm::FormMouseUp(MouseButton b, int x, int y) {
  if (EditTim.Enabled()) {
    EditorMouseUp(b, x, y);
    return;
  }
  if (b != MouseButton::Left) return;
  if (MainMenuMouseUp(b, x, y)) return;
  if (PacksMouseUp(b, x, y)) return;
  BoardMouseUp(x, y);
}

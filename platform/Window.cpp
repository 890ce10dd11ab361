// The window: composes frame + controls, and routes the backend's input to
// the control under the pointer, the one holding the mouse, the one with the
// keyboard focus, or the form.
//
// Mouse rules: a press on a control gives it the mouse until every button is
// up again (so a dragged slider knob follows the pointer outside itself); a
// press on the form keeps the mouse with the form the same way. A disabled
// control under the pointer takes the mouse and does nothing with it, so a
// click on a greyed button never reaches the board beneath.
#include "platform/Window.h"

#include <algorithm>

#include <cassert>

namespace platform {
namespace {

unsigned Bit(MouseButton b) { return 1u << static_cast<unsigned>(b); }

Control* HitTest(Control* c, int x, int y) {
  if (!c->Visible) return nullptr;
  const auto& kids = c->Children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Control* hit = HitTest(*it, x, y)) return hit;
  return c->Contains(x, y) ? c : nullptr;
}

void PaintTree(const Control* c, Picture& image) {
  if (!c->Visible) return;
  c->Paint(image);
  for (const Control* child : c->Children()) PaintTree(child, image);
}

template <class F>
void ForEachControl(Control* c, const F& f) {
  f(c);
  for (Control* child : c->Children()) ForEachControl(child, f);
}

}  // namespace

Window::Window(Backend& backend) : backend_(backend) {}

void Window::AddControl(Control& control) {
  assert(control.Parent() == nullptr && "add only top-level controls to the window; children go to their parent");
  controls_.push_back(&control);
}

// --- painting ----------------------------------------------------------------

void Window::PaintControls(Picture& image) const {
  for (const Control* c : controls_) PaintTree(c, image);
}

void Window::Compose() {
  DropHiddenFocus();
  UpdateHot(mouseX_, mouseY_);
  UpdateCursor(mouseX_, mouseY_);
  image_ = frame_;
  PaintControls(image_);
  backend_.Show(image_);
}

void Window::Present(const Picture& frame) {
  frame_ = frame;
  Compose();
}

void Window::Repaint() {
  if (frame_.Empty()) frame_.SetSize(ClientWidth, ClientHeight);
  Compose();
}

// --- focus and cursor ----------------------------------------------------------

void Window::SetFocus(Control* control) {
  if (control != focus_) {
    Control* old = focus_;
    focus_ = control;
    if (old) old->HandleFocusChange(false);
  }
  if (control) control->HandleFocusChange(true);
  const int want = focus_ && focus_->WantsTextInput() ? 1 : 0;
  if (want != textInput_) {
    textInput_ = want;
    backend_.SetTextInput(want != 0);
  }
}

void Window::DropHiddenFocus() {
  if (focus_ && (!focus_->Showing() || !focus_->Enabled)) SetFocus(nullptr);
}

void Window::SetCursor(int slot) {
  cursor_ = slot;
  UpdateCursor(mouseX_, mouseY_);
}

Control* Window::ControlAt(int x, int y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if (Control* hit = HitTest(*it, x, y)) return hit;
  return nullptr;
}

Control* Window::MouseTarget(int x, int y) const {
  if (capture_) return capture_;
  if (formCapture_) return nullptr;
  return ControlAt(x, y);
}

void Window::UpdateCursor(int x, int y) {
  const Control* c = MouseTarget(x, y);
  const int slot = c && c->Enabled && c->Cursor != 0 ? c->Cursor : cursor_;
  if (slot != shownCursor_) {
    shownCursor_ = slot;
    backend_.SetCursor(slot);
  }
}

void Window::UpdateHot(int x, int y) {
  // A button glows while the pointer is over it, unless another control or
  // the form holds the mouse.
  Control* under = MouseTarget(x, y);
  if (under && !under->Contains(x, y)) under = nullptr;
  for (Control* top : controls_)
    ForEachControl(top, [&](Control* c) {
      if (auto* b = dynamic_cast<Button*>(c)) b->SetHot(b == under && b->Enabled && b->Showing());
    });
}

// --- input -----------------------------------------------------------------------

namespace {
// A pointer far outside the window means nothing more than one just outside
// it. Held to a range that no sum or product of the handlers can overflow.
constexpr int PointerReach = 1 << 16;
void ClampPointer(int& x, int& y) {
  x = std::clamp(x, -PointerReach, PointerReach);
  y = std::clamp(y, -PointerReach, PointerReach);
}
}  // namespace

void Window::MouseDown(MouseButton button, int x, int y) {
  ClampPointer(x, y);
  mouseX_ = x, mouseY_ = y;
  const bool first = buttonsHeld_ == 0;
  buttonsHeld_ |= Bit(button);
  Control* c = MouseTarget(x, y);
  if (c) {
    if (c == capture_ || c->Enabled) {
      capture_ = c;
      Guarded(backend_, [&] { c->HandleMouseDown(*this, button, x - c->ScreenLeft(), y - c->ScreenTop()); });
    }
  } else {
    if (first) formCapture_ = true;
    if (OnMouseDown) Guarded(backend_, [&] { OnMouseDown(button, x, y); });
  }
  UpdateHot(x, y);
  UpdateCursor(x, y);
}

void Window::MouseMove(int x, int y) {
  ClampPointer(x, y);
  mouseX_ = x, mouseY_ = y;
  Control* c = MouseTarget(x, y);
  if (c) {
    if (c == capture_ || c->Enabled)
      Guarded(backend_, [&] { c->HandleMouseMove(*this, x - c->ScreenLeft(), y - c->ScreenTop()); });
  } else if (OnMouseMove) {
    Guarded(backend_, [&] { OnMouseMove(MouseButton::Left, x, y); });
  }
  UpdateHot(x, y);
  UpdateCursor(x, y);
}

void Window::MouseUp(MouseButton button, int x, int y) {
  ClampPointer(x, y);
  mouseX_ = x, mouseY_ = y;
  Control* c = MouseTarget(x, y);
  const bool captured = c && c == capture_;
  buttonsHeld_ &= ~Bit(button);
  if (buttonsHeld_ == 0) {
    capture_ = nullptr;
    formCapture_ = false;
  }
  if (c) {
    if (captured || c->Enabled)
      Guarded(backend_, [&] { c->HandleMouseUp(*this, button, x - c->ScreenLeft(), y - c->ScreenTop()); });
  } else if (OnMouseUp) {
    Guarded(backend_, [&] { OnMouseUp(button, x, y); });
  }
  UpdateHot(x, y);
  UpdateCursor(x, y);
}

void Window::KeyDown(int key) {
  DropHiddenFocus();
  if (Control* c = focus_)
    Guarded(backend_, [&] { c->HandleKeyDown(*this, key); });
  else if (OnKeyDown)
    Guarded(backend_, [&] { OnKeyDown(key); });
}

void Window::TextInput(const std::string& utf8) {
  DropHiddenFocus();
  if (Control* c = focus_; c && c->WantsTextInput()) Guarded(backend_, [&] { c->HandleTextInput(*this, utf8); });
}

void Window::FocusLost() {
  if (OnDeactivate) Guarded(backend_, [&] { OnDeactivate(); });
}

void Window::DisplayLost() {
  if (OnDisplayLost) Guarded(backend_, [&] { OnDisplayLost(); });
}

void Window::CloseRequested() {
  if (OnClose) Guarded(backend_, [&] { OnClose(); });
}

}  // namespace platform

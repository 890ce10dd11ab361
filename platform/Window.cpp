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
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

void Window::AddControl(Control& control) {
  assert(control.Parent() == nullptr && "add only top-level controls to the window; children go to their parent");
  controls_.push_back(&control);
}

// --- painting ----------------------------------------------------------------
//
// Only what changed is made again: the parts of the frame where its list of
// drawing differs from the last one's, and the controls whose look changed
// or that stand on such a part (each painted whole, over the frame, as it
// is painted on the whole image). The backend is told the rectangles whose
// pixels really changed, and nothing when none did.

namespace {

// The smallest rectangle inside `r` holding every pixel where a and b differ.
Rect Difference(const Picture& a, const Picture& b, const Rect& r) {
  int top = -1, bottom = -1, left = r.Right(), right = r.X;
  const size_t bytes = 3 * size_t(r.W);
  for (int y = r.Y; y < r.Bottom(); ++y) {
    const uint8_t* pa = a.Row(y) + 3 * r.X;
    const uint8_t* pb = b.Row(y) + 3 * r.X;
    if (std::memcmp(pa, pb, bytes) == 0) continue;
    if (top < 0) top = y;
    bottom = y + 1;
    // The row's first and last differing bytes, eight at a time, then one.
    size_t first = 0, last = bytes;
    while (first + 8 <= bytes && std::memcmp(pa + first, pb + first, 8) == 0) first += 8;
    while (pa[first] == pb[first]) ++first;
    while (last >= first + 8 && std::memcmp(pa + last - 8, pb + last - 8, 8) == 0) last -= 8;
    while (pa[last - 1] == pb[last - 1]) --last;
    left = std::min(left, r.X + static_cast<int>(first / 3));
    right = std::max(right, r.X + static_cast<int>((last + 2) / 3));
  }
  if (top < 0) return Rect{};
  return Rect{left, top, right - left, bottom - top};
}

}  // namespace

bool Window::CheckFrames = CheckingFrames();

Window::Window(Backend& backend) : backend_(backend) {
  frame_.SetSize(ClientWidth, ClientHeight);
  image_.SetSize(ClientWidth, ClientHeight);
  next_.SetSize(ClientWidth, ClientHeight);
}

void Window::LayerOf(const Control& top, Layer& layer) const {
  layer.Look.clear();
  layer.Bounds = Rect{};
  auto visit = [&](const auto& self, const Control& c) -> void {
    if (!c.Visible) return;
    c.AppendLook(layer.Look);
    layer.Bounds = BoundingBox(layer.Bounds, Rect{c.ScreenLeft(), c.ScreenTop(), c.Width, c.Height});
    for (const Control* child : c.Children()) self(self, *child);
  };
  visit(visit, top);
}

void Window::PaintControls(Picture& image, const ChangedAreas* only) const {
  for (size_t i = 0; i < controls_.size(); ++i)
    if (!only || (i < layers_.size() && only->Intersects(layers_[i].Bounds))) PaintTree(controls_[i], image);
}

void Window::Compose(ChangedAreas& changed, const DrawList* drawn) {
  DropHiddenFocus();
  UpdateHot(mouseX_, mouseY_);
  UpdateCursor(mouseX_, mouseY_);
  // A control whose look changed is made again where it stood and where it
  // stands now.
  layers_.resize(controls_.size());
  for (size_t i = 0; i < controls_.size(); ++i) {
    LayerOf(*controls_[i], layerNow_);  // the same buffer every time: nothing allocated
    if (layerNow_.Look != layers_[i].Look || layerNow_.Bounds != layers_[i].Bounds) {
      changed.Add(layers_[i].Bounds);
      changed.Add(layerNow_.Bounds);
      std::swap(layers_[i], layerNow_);
    }
  }
  if (!shownOnce_) changed.AddAll();
  // A control painted again is painted whole over the frame: every part it
  // covers is made again (and may reach further controls).
  for (bool grew = true; grew;) {
    grew = false;
    for (const Layer& layer : layers_) {
      // Only its part inside the window counts (a control may stand partly outside).
      const Rect seen = Intersection(layer.Bounds, Rect{0, 0, ClientWidth, ClientHeight});
      if (seen.Empty() || !changed.Intersects(seen)) continue;
      const auto& rects = changed.Rects();
      const bool inside =
          std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return Intersection(r, seen) == seen; });
      if (!inside) {
        changed.Add(seen);
        grew = true;
      }
    }
  }
  if (changed.Empty()) return;
  // A part without controls is the frame's own: it is taken from there.
  auto underControls = [&](const Rect& r) {
    return std::any_of(layers_.begin(), layers_.end(),
                       [&](const Layer& l) { return !Intersection(l.Bounds, r).Empty(); });
  };
  for (const Rect& r : changed.Rects())
    if (underControls(r)) CopyArea(frame_, next_, r);
  PaintControls(next_, &changed);
  std::vector<Rect> shown;
  for (const Rect& r : changed.Rects()) {
    const Picture& made = underControls(r) ? next_ : frame_;
    const Rect d = shownOnce_ ? Difference(made, image_, r) : r;
    if (d.Empty()) continue;
    CopyArea(made, image_, d);
    shown.push_back(d);
  }
  shownOnce_ = true;
  if (CheckFrames) CheckImage(drawn);
  if (!shown.empty()) backend_.Show(image_, shown);
}

void Window::CheckImage(const DrawList* drawn) const {
  Picture whole = frame_;
  if (drawn) drawn->DrawArea(Rect{0, 0, ClientWidth, ClientHeight}, whole);
  const bool frameRight = whole.SamePixels(frame_);
  PaintControls(whole, nullptr);
  if (frameRight && whole.SamePixels(image_)) return;
  std::fprintf(stderr, "Zumbrel: the %s drawn in parts differs from the one drawn whole\n",
               frameRight ? "window image" : "frame");
  std::abort();
}

void Window::Present(DrawList& frame) {
  ChangedAreas changed(ClientWidth, ClientHeight);
  frame.ChangedSince(frameList_, changed);
  for (const Rect& r : changed.Rects()) {
    if (r == Rect{0, 0, ClientWidth, ClientHeight}) {
      frame.DrawArea(r, frame_);  // all of it: no part to keep
      continue;
    }
    frame.DrawArea(r, scratch_);
    PlainCopy(scratch_, frame_, r.X, r.Y);
  }
  Compose(changed, &frame);
  frame.ReleaseSources();
  frameList_.Swap(frame);
}

void Window::Present(const Picture& frame) {
  single_.Clear();
  single_.AddCopy(frame, 0, 0);
  Present(single_);
}

void Window::Repaint() {
  ChangedAreas changed(ClientWidth, ClientHeight);
  Compose(changed, nullptr);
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

void Window::Told(Pointer kind, bool onControl) {
  if (OnPointer) Guarded(backend_, [&] { OnPointer(kind, onControl); });
}

void Window::MouseDown(MouseButton button, int x, int y) {
  ClampPointer(x, y);
  mouseX_ = x, mouseY_ = y;
  const bool first = buttonsHeld_ == 0;
  buttonsHeld_ |= Bit(button);
  Control* c = MouseTarget(x, y);
  if (c) {
    if (c == capture_ || c->Enabled) {
      capture_ = c;
      Told(Pointer::Down, true);
      Guarded(backend_, [&] { c->HandleMouseDown(*this, button, x - c->ScreenLeft(), y - c->ScreenTop()); });
    }
  } else {
    if (first) formCapture_ = true;
    if (OnMouseDown) {
      Told(Pointer::Down, false);
      Guarded(backend_, [&] { OnMouseDown(button, x, y); });
    }
  }
  UpdateHot(x, y);
  UpdateCursor(x, y);
}

void Window::MouseMove(int x, int y) {
  ClampPointer(x, y);
  mouseX_ = x, mouseY_ = y;
  Control* c = MouseTarget(x, y);
  if (c) {
    if (c == capture_ || c->Enabled) {
      Told(Pointer::Move, true);
      Guarded(backend_, [&] { c->HandleMouseMove(*this, x - c->ScreenLeft(), y - c->ScreenTop()); });
    }
  } else if (OnMouseMove) {
    Told(Pointer::Move, false);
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
    if (captured || c->Enabled) {
      Told(Pointer::Up, true);
      Guarded(backend_, [&] { c->HandleMouseUp(*this, button, x - c->ScreenLeft(), y - c->ScreenTop()); });
    }
  } else if (OnMouseUp) {
    Told(Pointer::Up, false);
    Guarded(backend_, [&] { OnMouseUp(button, x, y); });
  }
  UpdateHot(x, y);
  UpdateCursor(x, y);
}

// A press of what does not repeat ends the repeat of whatever is held: a
// held arrow must not go on moving under the dialog that Enter opened.
void Window::KeyDown(int key) {
  if (KeyRepeats(key))
    held_.Press(HeldInput{HeldInput::Source::Key, key}, backend_.TickCount());
  else if (key != vk::Shift && key != vk::Control)  // held with another key, not instead of it
    held_.ReleaseAll();
  RouteKey(key, false);
}

void Window::KeyUp(int key) { held_.Release(HeldInput{HeldInput::Source::Key, key}); }

void Window::RouteKey(int key, bool repeat) {
  Action action = KeyAction(key);
  action.Repeat = repeat;
  Route(key, action);
}

void Window::Route(std::optional<int> key, const Action& action) {
  DropHiddenFocus();
  if (Control* c = focus_; c && key) {
    bool taken = true;  // a control that failed on the key took it
    Guarded(backend_, [&] { taken = c->HandleKeyDown(*this, *key); });
    if (taken) return;
  }
  Act(action);
}

// The pad and the stick reach a focused control as the keys they stand for,
// as the keyboard does: the D-pad moves the name field's caret and walks the
// players list.
void Window::RoutePad(Action action, bool repeat) {
  action.Repeat = repeat;
  Route(ActionKey(action), action);
}

void Window::Act(const Action& action) {
  if (OnAction) Guarded(backend_, [&] { OnAction(action); });
}

void Window::PadButtonDown(PadButton button) {
  if (PadRepeats(button))
    held_.Press(HeldInput{HeldInput::Source::Pad, static_cast<int>(button)}, backend_.TickCount());
  else
    held_.ReleaseAll();
  RoutePad(PadAction(button), false);
}

void Window::PadButtonUp(PadButton button) {
  held_.Release(HeldInput{HeldInput::Source::Pad, static_cast<int>(button)});
}

void Window::PadStick(double x, double y) {
  const std::optional<Direction> way = StickDirection(x, y);
  if (way == stick_) return;
  if (stick_) held_.Release(HeldInput{HeldInput::Source::Stick, static_cast<int>(*stick_)});
  stick_ = way;
  if (!way) return;
  // Held over a new way: a move at once, then as anything held repeats.
  held_.Press(HeldInput{HeldInput::Source::Stick, static_cast<int>(*way)}, backend_.TickCount());
  RoutePad(MoveAction(*way), false);
}

void Window::DeliverRepeats(uint32_t now) {
  while (const std::optional<HeldInput> held = held_.Due(now)) {
    switch (held->From) {
      case HeldInput::Source::Key:
        RouteKey(held->Code, true);
        break;
      case HeldInput::Source::Pad:
        RoutePad(PadAction(static_cast<PadButton>(held->Code)), true);
        break;
      case HeldInput::Source::Stick:
        RoutePad(MoveAction(static_cast<Direction>(held->Code)), true);
        break;
    }
  }
}

void Window::TextInput(const std::string& utf8) {
  DropHiddenFocus();
  if (Control* c = focus_; c && c->WantsTextInput()) Guarded(backend_, [&] { c->HandleTextInput(*this, utf8); });
}

void Window::FocusLost() {
  // Keys let go while another program has the focus are not reported here.
  held_.ReleaseAll();
  if (OnDeactivate) Guarded(backend_, [&] { OnDeactivate(); });
}

void Window::Hidden(bool hidden) {
  if (OnHidden) Guarded(backend_, [&] { OnHidden(hidden); });
}

void Window::DisplayLost(bool endsOnReturn) {
  if (OnDisplayLost) Guarded(backend_, [&] { OnDisplayLost(endsOnReturn); });
}

void Window::CloseRequested() {
  if (OnClose) Guarded(backend_, [&] { OnClose(); });
}

}  // namespace platform

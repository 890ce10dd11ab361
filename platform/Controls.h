// The window's controls, painted by the platform over the frame a screen
// presented: the gradient push button, list box, one-line edit, panel and
// shapes. Positions are client pixels relative to the parent (the window for
// top-level controls). Mouse coordinates given to handlers are relative to the
// control, as the game's handlers expect.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Focus.h"
#include "platform/Picture.h"
#include "platform/Text.h"

namespace platform {

class Window;

// Mouse moves carry no button; move handlers get MouseButton::Left.
using MouseHandler = std::function<void(MouseButton button, int x, int y)>;
using KeyHandler = std::function<void(int key)>;

class Control {
 public:
  Control(std::string name, int left, int top, int width, int height)
      : Name(std::move(name)), Left(left), Top(top), Width(width), Height(height) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  std::string Name;
  int Left, Top, Width, Height;
  bool Visible = false;
  bool Enabled = true;
  int Tag = 0;
  int Cursor = 0;  // cursor slot over this control; 0 = the window's cursor

  MouseHandler OnMouseDown, OnMouseMove, OnMouseUp;
  KeyHandler OnKeyDown;

  void AddChild(Control& child);
  const std::vector<Control*>& Children() const { return children_; }
  Control* Parent() const { return parent_; }

  // Visible, and every parent visible.
  bool Showing() const;
  int ScreenLeft() const;
  int ScreenTop() const;
  bool Contains(int screenX, int screenY) const;

  // Paints the control (not its children) at its screen position, inside
  // its own rectangle.
  virtual void Paint(Picture& image) const = 0;
  // Appends to `look` everything Paint draws from: two controls of a kind
  // with the same look paint the same pixels. The window paints a control
  // again only when its look changed (or the frame under it did).
  virtual void AppendLook(std::string& look) const;

  // Input, in control coordinates; the window calls these.
  virtual void HandleMouseDown(Window& w, MouseButton b, int x, int y);
  virtual void HandleMouseMove(Window& w, int x, int y);
  virtual void HandleMouseUp(Window& w, MouseButton b, int x, int y);
  // A key while the control has the keyboard focus: whether it took it. A
  // control takes its own keys, and every key when it has an OnKeyDown; the
  // rest reach the form as actions.
  virtual bool HandleKeyDown(Window& w, int key);
  virtual void HandleTextInput(Window& w, const std::string& utf8);
  virtual bool WantsTextInput() const { return false; }
  // The window tells a control when it gets or loses the keyboard focus.
  virtual void HandleFocusChange(bool /*focused*/) {}

 private:
  Control* parent_ = nullptr;
  std::vector<Control*> children_;
};

// The gradient push button. "&&" in the caption shows one "&". It takes the
// focus of the keys and the pad as it stands (Enter clicks it).
class Button final : public Control, public Focusable {
 public:
  Button(std::string name, int left, int top, int width, int height, std::string caption)
      : Control(std::move(name), left, top, width, height), Caption(std::move(caption)) {}
  std::string Caption;
  std::function<void()> OnClick;
  // The keyboard's focus: the button shows as under the pointer, with the
  // focus rectangle inside its edge.
  bool Focused = false;

  void Paint(Picture& image) const override;
  void AppendLook(std::string& look) const override;
  void HandleMouseDown(Window& w, MouseButton b, int x, int y) override;
  void HandleMouseMove(Window& w, int x, int y) override;
  void HandleMouseUp(Window& w, MouseButton b, int x, int y) override;

  Rect FocusArea() const override { return Rect{ScreenLeft(), ScreenTop(), Width, Height}; }
  bool TakesFocus() const override { return Showing() && Enabled; }
  void Activate() override {
    if (OnClick) OnClick();
  }

  bool Hot() const { return hot_; }
  bool Pressed() const { return pressed_; }
  void SetHot(bool hot) { hot_ = hot; }

 private:
  bool hot_ = false, pressed_ = false;
  bool tracking_ = false;  // the left button went down on the button and is still held
};

class ListBox final : public Control {
 public:
  using Control::Control;
  std::vector<std::string> Items;
  int ItemIndex = -1;  // the selected entry, -1 for none
  int ItemHeight = 13;
  Color BackColor{255, 255, 255};
  std::function<void()> OnClick;  // after a left click has selected an entry

  void Paint(Picture& image) const override;
  void AppendLook(std::string& look) const override;
  void HandleMouseDown(Window& w, MouseButton b, int x, int y) override;
  void HandleMouseUp(Window& w, MouseButton b, int x, int y) override;
  void HandleMouseMove(Window& w, int x, int y) override;
  bool HandleKeyDown(Window& w, int key) override;

  // The first entry shown: where the list was scrolled to, moved so that a
  // selection changed since then is in view.
  int TopIndex() const;
  // Entries that fit whole (at least one); more entries than this get a scroll bar.
  int VisibleRows() const;

 private:
  bool HasScrollBar() const;
  int ItemAt(int y) const;  // the entry index at control y (may lie outside the list)
  void ScrollTo(int top);
  void Select(int index);
  void ThumbGeometry(int& top, int& height) const;

  int topIndex_ = 0;
  int seenIndex_ = -1;     // ItemIndex when topIndex_ was last set
  bool tracking_ = false;  // a left press on an entry, not yet released
  int thumbGrab_ = -1;     // while dragging the scroll bar's thumb: the grab point within it
};

// One-line edit. Takes the keyboard focus when clicked or by SetFocus; the
// whole text is selected when it gets the focus, so typing replaces it.
class Edit final : public Control {
 public:
  Edit(std::string name, int left, int top, int width, int height, std::string text)
      : Control(std::move(name), left, top, width, height), Text(std::move(text)) {}
  std::string Text;  // UTF-8
  bool UpperCase = false;
  size_t MaxLength = 64;  // in characters; 0 for no limit
  Color BackColor{255, 255, 255};

  void SelectAll();
  bool AllSelected() const;

  void Paint(Picture& image) const override;
  void AppendLook(std::string& look) const override;
  void HandleMouseDown(Window& w, MouseButton b, int x, int y) override;
  void HandleMouseMove(Window& w, int x, int y) override;
  void HandleMouseUp(Window& w, MouseButton b, int x, int y) override;
  bool HandleKeyDown(Window& w, int key) override;
  void HandleTextInput(Window& w, const std::string& utf8) override;
  bool WantsTextInput() const override { return true; }
  void HandleFocusChange(bool focused) override;

  // The selection as byte offsets into Text (equal when nothing is selected).
  size_t SelStart() const;
  size_t SelEnd() const;
  size_t CaretPos() const;

 private:
  void Clamp();
  void ReplaceSelection(const std::string& utf8);
  size_t PositionAt(int x) const;  // the character boundary nearest control x
  void ScrollToCaret();

  size_t caret_ = 0, anchor_ = 0;  // selection between anchor and caret
  int scroll_ = 0;                 // pixels of text scrolled out on the left
  bool focused_ = false;
  bool tracking_ = false;  // selecting with the left button held
};

class Panel final : public Control {
 public:
  using Control::Control;
  Color BackColor{255, 255, 255};
  void Paint(Picture& image) const override;
  void AppendLook(std::string& look) const override;
};

// A filled rectangle or circle with a black one-pixel outline.
class Shape final : public Control {
 public:
  enum class Kind { Rectangle, Circle };
  Shape(std::string name, int left, int top, int width, int height, Kind kind)
      : Control(std::move(name), left, top, width, height), ShapeKind(kind) {}
  Kind ShapeKind;
  Color BrushColor{255, 255, 255};
  Color PenColor{0, 0, 0};
  void Paint(Picture& image) const override;
  void AppendLook(std::string& look) const override;
};

// The look of the gradient push button in one state.
enum class ButtonState { Normal, Hover, Pressed, Disabled };

// Paints a push button with its caption in the game font into `image` at
// (left, top). The real buttons and the generated pictures of the dialogs'
// controls both use it, so they match to the pixel.
void PaintButton(Picture& image, int left, int top, int width, int height, const std::string& caption,
                 ButtonState state);

// Captions use "&&" for a literal "&" (a single "&" marks no accelerator here
// and is dropped).
std::string ShownCaption(const std::string& caption);

// `text` in upper case as the name field writes it (the same letters), so
// that names typed now and names kept from before compare alike.
std::string UpperCased(std::string_view text);

}  // namespace platform

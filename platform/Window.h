// The game window: the form's client area of 640 x 480 pixels with its
// controls. A screen presents a finished frame; the window paints the visible
// controls over it and hands the image to the backend. Input from the backend
// goes to the control under the pointer (or the one holding the mouse
// capture, or the one with the keyboard focus) and otherwise to the form's own
// handlers. Keys, pad buttons and the stick reach the form as actions
// (platform/Actions.h), what is held repeating by the one rule there. Every
// handler runs guarded: a GameError shows the error box.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Controls.h"
#include "platform/DrawList.h"
#include "platform/Picture.h"

namespace platform {

class Window final : public InputSink {
 public:
  static constexpr int ClientWidth = 640, ClientHeight = 480;

  explicit Window(Backend& backend);

  Backend& GetBackend() { return backend_; }

  // Top-level controls, in painting order (later ones on top).
  void AddControl(Control& control);

  // The form's own events (coordinates are client pixels).
  MouseHandler OnMouseDown, OnMouseMove, OnMouseUp;
  // Every mouse event that reaches a handler, the form's or a control's,
  // told just before it: which kind, and whether a control takes it.
  enum class Pointer : uint8_t { Down, Move, Up };
  std::function<void(Pointer, bool onControl)> OnPointer;
  // Every key, pad button and stick move that no focused control took, and
  // the repeats of what is held (Action::Repeat: no new press).
  std::function<void(const Action&)> OnAction;
  std::function<void()> OnDeactivate;                    // the application lost the focus
  std::function<void(bool)> OnHidden;                    // InputSink::Hidden
  std::function<void()> OnClose;                         // the close box
  std::function<void(bool endsOnReturn)> OnDisplayLost;  // see InputSink::DisplayLost

  // The form's cursor slot (0 = system arrow); shown where no control sets one.
  void SetCursor(int slot);
  int CursorSlot() const { return cursor_; }

  // Keyboard focus: a control, or none (keys go to the form).
  void SetFocus(Control* control);
  Control* Focused() const { return focus_; }

  // Composes frame + controls and shows what changed. The frame comes as
  // the list of what a screen drew (its parts that differ from the last
  // frame's are drawn; the list is taken, and the previous frame's is left
  // in its place) or as a picture.
  void Present(DrawList& frame);
  void Present(const Picture& frame);
  // Repaints the controls over the last frame (after controls changed while
  // no frame timer runs).
  void Repaint();
  // The last window image: frame plus controls.
  const Picture& Image() const { return image_; }

  // Checks every composed image against one drawn whole, from nothing, and
  // ends the process with a message when they differ (the tests' guard of
  // the drawing of changed parts only). On with ZUMBREL_CHECK_FRAMES=1.
  static bool CheckFrames;

  // InputSink
  void MouseDown(MouseButton button, int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(MouseButton button, int x, int y) override;
  void KeyDown(int key) override;
  void KeyUp(int key) override;
  void PadButtonDown(PadButton button) override;
  void PadButtonUp(PadButton button) override;
  void PadStick(double x, double y) override;
  std::optional<uint32_t> MsToNextRepeat(uint32_t now) const override { return held_.MsToNext(now); }
  void DeliverRepeats(uint32_t now) override;
  void TextInput(const std::string& utf8) override;
  void FocusLost() override;
  void Hidden(bool hidden) override;
  void CloseRequested() override;
  void DisplayLost(bool endsOnReturn) override;

  // The showing control at (x, y), topmost first, children before parents.
  Control* ControlAt(int x, int y) const;
  Control* Capture() const { return capture_; }

 private:
  void Told(Pointer kind, bool onControl);  // OnPointer, if set
  // What was last painted of one top-level control and its children.
  struct Layer {
    std::string Look;  // Control::AppendLook of every showing member
    Rect Bounds;       // their union; empty when the control does not show
  };
  void LayerOf(const Control& top, Layer& layer) const;
  void PaintControls(Picture& image, const ChangedAreas* only) const;
  void UpdateCursor(int x, int y);
  void UpdateHot(int x, int y);
  void DropHiddenFocus();
  // Shows the frame's `changed` parts and whatever of the controls changed.
  // drawn: the list the frame was just drawn from (checked against it).
  void Compose(ChangedAreas& changed, const DrawList* drawn);
  void CheckImage(const DrawList* drawn) const;
  // The control that receives the mouse at (x, y): the capture, or the
  // control under the pointer unless the form holds the mouse.
  Control* MouseTarget(int x, int y) const;
  // A key goes to the focused control first, then as its action to the form;
  // a pad button or the stick likewise, as the key its action stands for.
  void RouteKey(int key, bool repeat);
  void RoutePad(Action action, bool repeat);
  void Route(std::optional<int> key, const Action& action);
  void Act(const Action& action);

  Backend& backend_;
  std::vector<Control*> controls_;
  std::vector<Layer> layers_;  // one per top-level control
  Layer layerNow_;
  DrawList frameList_, single_;
  // The frame without controls, the image shown, the image being made (the
  // same as the shown one outside the parts being made) and a scratch area.
  Picture frame_, image_, next_, scratch_;
  bool shownOnce_ = false;
  Control* capture_ = nullptr;  // the control that got the mouse down
  Control* focus_ = nullptr;
  int cursor_ = 0;
  int shownCursor_ = -1;
  int mouseX_ = -1, mouseY_ = -1;
  unsigned buttonsHeld_ = 0;  // the capture lasts until every button is up
  bool formCapture_ = false;  // a press on the form keeps the mouse with the form
  int textInput_ = -1;        // last text-input state told to the backend; -1 not yet told

  HeldRepeat held_;                 // the arrow key, D-pad button or stick held over that repeats
  std::optional<Direction> stick_;  // where the stick is held over
};

}  // namespace platform

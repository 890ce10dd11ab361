// The keyboard's and the pad's focus among a screen's controls: the focus is
// the control itself (a push button, or a FocusItem for what is no button:
// a knob, a check box, a picture, a link), held in a FocusList that a screen
// makes when it starts. The arrows move it to the nearest control that way,
// Tab goes round in the list's order; a focused control that hides or is
// disabled hands the focus to its nearest neighbour.
#pragma once

#include <functional>
#include <vector>

#include "platform/Actions.h"
#include "platform/Picture.h"

namespace platform {

class Focusable {
 public:
  virtual ~Focusable() = default;
  // Where it stands, in window pixels (the focus ring goes round it).
  virtual Rect FocusArea() const = 0;
  // It can have the focus now: showing and enabled.
  virtual bool TakesFocus() const = 0;
  // Enter, or the pad's A.
  virtual void Activate() = 0;
  // Left or Right on a knob: a step down (-1) or up (+1). False where the
  // control is no knob (the arrows then move the focus).
  virtual bool Step(int /*step*/) { return false; }
};

// A focusable spot that is no control of its own; its parts are the owner's.
class FocusItem final : public Focusable {
 public:
  std::function<Rect()> Area;
  std::function<bool()> Shown;       // unset: always
  std::function<void()> OnActivate;  // unset: Enter does nothing here
  std::function<void(int)> OnStep;   // set: a knob

  Rect FocusArea() const override { return Area ? Area() : Rect{}; }
  bool TakesFocus() const override { return !Shown || Shown(); }
  void Activate() override {
    if (OnActivate) OnActivate();
  }
  bool Step(int step) override {
    if (!OnStep) return false;
    OnStep(step);
    return true;
  }
};

class FocusList {
 public:
  // A screen's focusable things in Tab order; no focus is shown until the
  // first key asks for it.
  void Set(std::vector<Focusable*> items);
  const std::vector<Focusable*>& Items() const { return items_; }
  // How often a list was set: a screen makes its list when it starts, not
  // every frame.
  int Sets() const { return sets_; }

  // The focused thing, or nullptr while none is shown.
  Focusable* Current() const { return current_; }
  // No focus shown (the mouse took over).
  void Clear() { current_ = nullptr; }
  // A focused thing that cannot have the focus any more hands it to its
  // nearest neighbour that can (none: the focus goes).
  void Validate();
  // The first key: the focus shows on the first thing that can have it.
  void ShowFirst();
  // The focus shows on `item` (a screen's default), or on the first thing
  // that can have it when `item` cannot.
  void Show(Focusable* item);
  // Tab (+1) and Shift+Tab (-1): the next or previous in the list, round.
  void Step(int step);
  // An arrow: the nearest that way, a step across the way counting half;
  // the focus stays where there is none.
  void Move(Direction way);

 private:
  std::vector<Focusable*> items_;
  Focusable* current_ = nullptr;
  int sets_ = 0;
};

}  // namespace platform

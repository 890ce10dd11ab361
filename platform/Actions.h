// The game's input as actions. Every key and pad button the game knows, and
// the pad's stick, stand for one of a small set of things the player can
// do, whatever the device; the tables here say which, the same for every
// backend (the real window, the headless runner, and touch when the browser
// comes). The window turns input into actions and hands the form those,
// never key codes; only a control with the keyboard focus (the name field,
// the players list) takes its own keys first, the pad's and the stick's as
// the keys they stand for (ActionKey).
//
//   Action, ActionKind ...... the set
//   KeyAction, PadAction .... one table per device; StickDirection for the stick
//   HeldRepeat .............. the one repeat rule for whatever is held: the
//                             arrows, the D-pad and the stick alike
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class PadButton : uint8_t { A, B, X, Y, Start, Back, LeftShoulder, RightShoulder, Up, Down, Left, Right };

// The four ways of the arrows, the D-pad and the stick.
enum class Direction : uint8_t { Up, Down, Left, Right };
// The six neighbours of a honeycomb cell, in the order of the board's Dir.
enum class HexDirection : uint8_t { Up, Down, UpperLeft, LowerLeft, UpperRight, LowerRight };

enum class ActionKind : uint8_t {
  Move,      // Value a Direction: the board's cursor, the menus' focus, or a knob (Left/Right)
  Swap,      // Value a HexDirection: the picked-up object swaps with its neighbour that
             // way; without one the board's cursor steps there
  Pick,      // pick up or put down the object under the board's cursor
  Activate,  // use the focused control; on the board the same as Pick
  ArmTool,   // Value the tool bar's slot 1..4: arm it (again: disarm); extra time acts at once
  StepTool,  // Value +1 / -1: the next or previous charged tool that is aimed, past the last none
  Hint,
  Menu,        // pause a game in play (the Menu button)
  Pause,       // pause a game in play, resume a paused one
  Back,        // Back, Close or Cancel; in a level as Pause
  Next,        // the focus forward in Tab order
  Previous,    // and backward
  FullScreen,  // full screen on or off, on any screen
  Undo,        // the level editor's undo and redo (Ctrl+Z, Ctrl+Y)
  Redo,
  Other,  // no meaning of its own: counts where any key does ("Time out!")
};

struct Action {
  ActionKind Kind = ActionKind::Other;
  int Value = 0;        // see ActionKind
  bool Repeat = false;  // a repeat of something held, not its press

  Direction Way() const { return static_cast<Direction>(Value); }
  friend bool operator==(const Action&, const Action&) = default;
};

inline Action MoveAction(Direction d) { return Action{ActionKind::Move, static_cast<int>(d)}; }

// The keyboard: the action of a key (a virtual key code of Backend.h).
Action KeyAction(int key);
// The pad: the action of a button.
Action PadAction(PadButton button);
// The key a pad or stick action stands for, to a control with the keyboard
// focus: the arrows, Enter and Esc (the name field's caret, the players
// list); none for the rest, which only the form knows.
std::optional<int> ActionKey(const Action& action);
// A button by its name in scripts ("a", "b", "x", "y", "start", "back",
// "lb", "rb", "up", "down", "left", "right").
std::optional<PadButton> PadButtonNamed(const std::string& name);

// The left stick, each axis -1 (left, up) .. +1 (right, down): the way it is
// held over once it leaves the dead zone (the stronger axis wins), or none.
inline constexpr double StickDeadZone = 0.5;  // of full travel
std::optional<Direction> StickDirection(double x, double y);

// Something held down that repeats: a key, a pad button, or the stick held
// over (Code the Direction).
struct HeldInput {
  enum class Source : uint8_t { Key, Pad, Stick };
  Source From = Source::Key;
  int Code = 0;
  friend bool operator==(const HeldInput&, const HeldInput&) = default;
};
// What repeats while held: the arrow keys and the D-pad (the stick always).
bool KeyRepeats(int key);
bool PadRepeats(PadButton button);

// The one repeat rule: after its press, a held input comes again after a
// first delay, then at a steady rate, until it is let go or another one is
// pressed (the last pressed repeats). Times are tick counts that wrap.
class HeldRepeat {
 public:
  static constexpr uint32_t FirstRepeatMs = 400, RepeatMs = 130;

  // Pressed at `now` (its press is delivered by the caller).
  void Press(HeldInput input, uint32_t now);
  // Let go: the repeat stops if it was this one's.
  void Release(HeldInput input);
  void ReleaseAll() { held_.reset(); }
  std::optional<HeldInput> Held() const { return held_; }
  // The repeat due at `now`, if any (call until it gives none).
  std::optional<HeldInput> Due(uint32_t now);
  // Milliseconds until the next repeat, or none while nothing repeats.
  std::optional<uint32_t> MsToNext(uint32_t now) const;

 private:
  std::optional<HeldInput> held_;
  uint32_t next_ = 0;
};

}  // namespace platform

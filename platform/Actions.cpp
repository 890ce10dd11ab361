/*
 * Turns each input device's keys, buttons and stick into the shared Action set, and maps pad or
 * stick actions back to the keys a focused control expects. PadButtonNamed finds pad buttons by
 * their script names. HeldRepeat keeps one held input and the wrapping tick of its next repeat.
 * Press starts a repeat; Release or ReleaseAll stops it. Due and MsToNext give nothing until a
 * press.
 */
#include "platform/Actions.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/Backend.h"

namespace platform {

namespace {

// Aggregate initialisation leaves Repeat false, so every action built here is a press; only the
// repeat delivery marks repeats.
Action Of(ActionKind kind, int value = 0) { return Action{kind, value}; }
Action Swap(HexDirection d) { return Of(ActionKind::Swap, static_cast<int>(d)); }

}  // namespace

Action KeyAction(int key) {
  switch (key) {
    case vk::Up:
      return MoveAction(Direction::Up);
    case vk::Down:
      return MoveAction(Direction::Down);
    case vk::Left:
      return MoveAction(Direction::Left);
    case vk::Right:
      return MoveAction(Direction::Right);
    // Six keys around S for the six neighbours.
    case 'W':
      return Swap(HexDirection::Up);
    case 'E':
      return Swap(HexDirection::UpperRight);
    case 'D':
      return Swap(HexDirection::LowerRight);
    case 'X':
      return Swap(HexDirection::Down);
    case 'Z':
      return Swap(HexDirection::LowerLeft);
    case 'A':
      return Swap(HexDirection::UpperLeft);
    case 'S':
      return Of(ActionKind::Pick);
    case vk::Return:
      return Of(ActionKind::Activate);
    case '1':
    case '2':
    case '3':
    case '4':
      // Value is the slot number itself: key '3' gives ArmTool 3, the same action as the pad's Y
      // button.
      return Of(ActionKind::ArmTool, key - '0');
    case 'H':
      return Of(ActionKind::Hint);
    case vk::Space:
      return Of(ActionKind::Menu);
    case vk::P:
      return Of(ActionKind::Pause);
    case vk::Escape:
      return Of(ActionKind::Back);
    case vk::Tab:
      return Of(ActionKind::Next);
    case vk::BackTab:
      return Of(ActionKind::Previous);
    case vk::F11:
      return Of(ActionKind::FullScreen);
    case vk::Undo:
      return Of(ActionKind::Undo);
    case vk::Redo:
      return Of(ActionKind::Redo);
    default:
      return Of(ActionKind::Other);
  }
}

Action PadAction(PadButton button) {
  switch (button) {
    case PadButton::A:
      return Of(ActionKind::Activate);
    case PadButton::B:
    case PadButton::Back:
      return Of(ActionKind::Back);
    case PadButton::X:
      return Of(ActionKind::Hint);
    case PadButton::Y:
      return Of(ActionKind::ArmTool, 3);  // extra time, the one tool not aimed
    case PadButton::Start:
      return Of(ActionKind::Pause);
    case PadButton::LeftShoulder:
      return Of(ActionKind::StepTool, -1);
    case PadButton::RightShoulder:
      return Of(ActionKind::StepTool, +1);
    case PadButton::Up:
      return MoveAction(Direction::Up);
    case PadButton::Down:
      return MoveAction(Direction::Down);
    case PadButton::Left:
      return MoveAction(Direction::Left);
    case PadButton::Right:
      return MoveAction(Direction::Right);
  }
  // Reached only for a value outside the named enumerators, since each of them returns inside the
  // switch.
  return Of(ActionKind::Other);
}

std::optional<int> ActionKey(const Action& action) {
  switch (action.Kind) {
    case ActionKind::Move: {
      static constexpr int arrows[] = {vk::Up, vk::Down, vk::Left, vk::Right};
      // A negative Value converts to a huge size_t and fails the bound check, so it gives none
      // instead of reading outside the table.
      const auto way = static_cast<size_t>(action.Value);
      return way < std::size(arrows) ? std::optional<int>(arrows[way]) : std::nullopt;
    }
    case ActionKind::Activate:
      return vk::Return;
    case ActionKind::Back:
      return vk::Escape;
    default:
      return std::nullopt;
  }
}

std::optional<PadButton> PadButtonNamed(const std::string& name) {
  struct Named {
    const char* name;
    PadButton button;
  };
  static constexpr Named names[] = {
      {"a", PadButton::A},
      {"b", PadButton::B},
      {"x", PadButton::X},
      {"y", PadButton::Y},
      {"start", PadButton::Start},
      {"back", PadButton::Back},
      {"lb", PadButton::LeftShoulder},
      {"rb", PadButton::RightShoulder},
      {"up", PadButton::Up},
      {"down", PadButton::Down},
      {"left", PadButton::Left},
      {"right", PadButton::Right},
  };
  // Matching is exact and case-sensitive: "A" or "Start" give none.
  for (const Named& n : names)
    if (name == n.name) return n.button;
  return std::nullopt;
}

std::optional<Direction> StickDirection(double x, double y) {
  // The dead zone is tested on the stronger axis alone, so (0.4, 0.45) is none. A NaN or infinite
  // reading also gives none.
  if (!std::isfinite(x) || !std::isfinite(y) || std::max(std::abs(x), std::abs(y)) < StickDeadZone) return std::nullopt;
  // A tie goes to the vertical axis: (0.6, -0.6) gives Up.
  if (std::abs(x) > std::abs(y)) return x < 0 ? Direction::Left : Direction::Right;
  return y < 0 ? Direction::Up : Direction::Down;
}

bool KeyRepeats(int key) { return key == vk::Up || key == vk::Down || key == vk::Left || key == vk::Right; }

bool PadRepeats(PadButton button) {
  return button == PadButton::Up || button == PadButton::Down || button == PadButton::Left ||
         button == PadButton::Right;
}

void HeldRepeat::Press(HeldInput input, uint32_t now) {
  // A new press replaces whatever was held, so only the last pressed input repeats.
  held_ = input;
  next_ = now + FirstRepeatMs;
}

void HeldRepeat::Release(HeldInput input) {
  // Letting go of some other input leaves the held one repeating.
  if (held_ == input) held_.reset();
}

// A repeat due further away than a first delay was set on a clock that has
// since stepped back: it comes now rather than after the step.
std::optional<HeldInput> HeldRepeat::Due(uint32_t now) {
  // Wrapping ticks are compared by signed difference: next_ = 5 and now = 4294967295 give left =
  // 6, still ahead.
  const int32_t left = static_cast<int32_t>(next_ - now);
  if (!held_ || (left > 0 && left <= static_cast<int32_t>(FirstRepeatMs))) return std::nullopt;
  // Missed repeats are not caught up: the next tick is set from now, so a late call yields one
  // repeat and the following call none.
  next_ = now + RepeatMs;
  return held_;
}

std::optional<uint32_t> HeldRepeat::MsToNext(uint32_t now) const {
  if (!held_) return std::nullopt;
  const int32_t left = static_cast<int32_t>(next_ - now);
  // Uses the same window as Due, so 0 here means Due(now) would deliver at once.
  return left > 0 && left <= static_cast<int32_t>(FirstRepeatMs) ? static_cast<uint32_t>(left) : 0u;
}

}  // namespace platform

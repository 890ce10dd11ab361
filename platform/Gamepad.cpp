/*
 * Turns a game pad's buttons and stick into the keys the game already handles: each button gives
 * one key, buttons are found by lowercase name, and StickKeys makes the stick an arrow key that
 * repeats while held. Set is called as the stick moves, while Due and MsToNext are polled with the
 * same millisecond clock.
 */
#include "platform/Gamepad.h"

#include <cmath>

#include "platform/Backend.h"

namespace platform {

int PadKey(PadButton button) {
  switch (button) {
    case PadButton::A: return vk::Return;
    case PadButton::B: return vk::Escape;
    case PadButton::X: return 'H';
    case PadButton::Y: return '3';
    case PadButton::Start: return vk::P;
    case PadButton::Back: return vk::Escape;
    case PadButton::LeftShoulder: return vk::PadPreviousTool;
    case PadButton::RightShoulder: return vk::PadNextTool;
    case PadButton::Up: return vk::Up;
    case PadButton::Down: return vk::Down;
    case PadButton::Left: return vk::Left;
    case PadButton::Right: return vk::Right;
  }
  // Reached only for a value outside the enumeration.
  return vk::Return;
}

std::optional<PadButton> PadButtonNamed(const std::string& name) {
  struct Named {
    const char* name;
    PadButton button;
  };
  static constexpr Named names[] = {
      {"a", PadButton::A},         {"b", PadButton::B},      {"x", PadButton::X},
      {"y", PadButton::Y},         {"start", PadButton::Start}, {"back", PadButton::Back},
      {"lb", PadButton::LeftShoulder}, {"rb", PadButton::RightShoulder}, {"up", PadButton::Up},
      {"down", PadButton::Down},   {"left", PadButton::Left}, {"right", PadButton::Right},
  };
  for (const Named& n : names)
    if (name == n.name) return n.button;
  return std::nullopt;
}

void StickKeys::Set(double x, double y, uint32_t now) {
  int key = 0;
  // The larger axis picks the arrow, and a tie goes to the vertical one: x = 0.5, y = 0.5 gives
  // Down.
  if (std::isfinite(x) && std::isfinite(y) && std::max(std::abs(x), std::abs(y)) >= DeadZone)
    key = std::abs(x) > std::abs(y) ? (x < 0 ? vk::Left : vk::Right) : (y < 0 ? vk::Up : vk::Down);
  // The same key again keeps its repeat timing; a new key is due at once.
  if (key == key_) return;
  key_ = key;
  pending_ = key != 0;
  repeated_ = false;
  next_ = now;
}

std::optional<int> StickKeys::Due(uint32_t now) {
  // The signed difference survives the clock's wrap: next_ = 4294967290 and now = 5 differ by 11,
  // so the key is due.
  if (!pending_ || static_cast<int32_t>(now - next_) < 0) return std::nullopt;
  // The first key at once, the second after the first delay, then steady.
  const int key = key_;
  next_ = now + (repeated_ ? RepeatMs : FirstRepeatMs);
  repeated_ = true;
  return key;
}

std::optional<uint32_t> StickKeys::MsToNext(uint32_t now) const {
  if (!pending_) return std::nullopt;
  const int32_t left = static_cast<int32_t>(next_ - now);
  return left > 0 ? static_cast<uint32_t>(left) : 0u;
}

}  // namespace platform

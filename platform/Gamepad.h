// The gamepad, the same on every backend: its buttons become the keys the
// game already knows, and the left stick becomes arrow keys that repeat
// while it is held over, like a held key. A backend feeds the pad's state in
// and delivers the keys to the window.
//
//   A Enter   B Esc   X H (hint)   Y 3 (extra time)   Start P (pause)
//   Back Esc   LB / RB the previous / next tool   D-pad and stick: arrows
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class PadButton { A, B, X, Y, Start, Back, LeftShoulder, RightShoulder, Up, Down, Left, Right };

// Keys of the pad alone (no keyboard has them).
namespace vk {
constexpr int PadPreviousTool = 0x200, PadNextTool = 0x201;
}  // namespace vk

// The key a button press stands for.
int PadKey(PadButton button);
// A button by its name in scripts ("a", "b", "x", "y", "start", "back",
// "lb", "rb", "up", "down", "left", "right").
std::optional<PadButton> PadButtonNamed(const std::string& name);

// The left stick as arrow keys: a key when the stick leaves the dead zone
// towards a direction (the stronger axis wins), then again after a first
// delay and at a steady rate while it stays there.
class StickKeys {
 public:
  static constexpr double DeadZone = 0.5;  // of full travel
  static constexpr uint32_t FirstRepeatMs = 400, RepeatMs = 130;

  // The stick's position, each axis -1 (left, up) .. +1 (right, down).
  void Set(double x, double y, uint32_t now);
  // The arrow key due at `now`, if any (call until it gives none).
  std::optional<int> Due(uint32_t now);
  // Milliseconds until the next key is due, or nullopt while none will be.
  std::optional<uint32_t> MsToNext(uint32_t now) const;

 private:
  int key_ = 0;  // the arrow held, 0 none
  bool pending_ = false;
  bool repeated_ = false;  // the first delay is over
  uint32_t next_ = 0;
};

}  // namespace platform

// Where things stand on the 640 x 480 picture, for every position that more
// than one screen uses, and the rounding every screen uses for it.
#pragma once

#include <cmath>

namespace layout {

// The bee of the caption plate, and the bee drawn into every background.
constexpr int BeeX = 510, BeeY = 280;
// The bee's bubble: the widest line of its text at the game font's 14
// points, and the smallest size a longer line may step down to.
constexpr int BubbleTextMax = 130, BubbleSmallest = 12;
// The score and lives box of the play screens.
constexpr int ScoreBoxX = 520, ScoreBoxY = 72;
// The time bar: its frame, the fill's visible length runs over Width.
constexpr int TimeBarX = 280, TimeBarY = 440, TimeBarWidth = 329, TimeBarHeight = 22;
// The tool bar once it has risen into place; it is 65 pixels high.
constexpr int ToolBarTop = 415, ToolBarRise = 65;
// The sliding dialogs' panel.
constexpr int DialogLeft = 185, DialogOffset = 320;
// The level transitions run from 0 to this, 5 units a millisecond.
constexpr double TransitionEnd = 5000;

}  // namespace layout

// Nearest integer, halves to the even neighbour (the rounding of the game).
inline int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// The nearest pixel, halves to even. Damaged values (a saved game can hold
// any double) land far off the frame instead of overflowing the conversion.
inline int Pixel(double v) {
  if (!(v > -1e6)) return -1000000;
  if (!(v < 1e6)) return 1000000;
  return RoundEven(v);
}

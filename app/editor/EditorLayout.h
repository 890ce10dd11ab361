// Where the level editor's things stand on the 640 x 480 picture, beside
// the board, which stands where it stands in play.
#pragma once

#include "platform/Picture.h"

namespace editorlayout {

// The bar at the bottom, where the tool bar stands in play: the palette of
// the ten cell codes (0 a hole), then the plate that shows the check's
// progress, its verdict or what is wrong.
constexpr int BarTop = 416;
constexpr int PaletteX = 8, PaletteY = 428, PalettePitch = 46;
constexpr int PlateLeft = 474, PlateRight = 634, PlateTop = 424;
// The level panel over the board.
constexpr int PanelLeft = 36, PanelTop = 28, PanelRight = 500, PanelBottom = 400;
constexpr int PanelLabelX = 56, PanelLabelWidth = 236;
// Between a panel row's "-" and "+": its value, centred.
constexpr int ValueLeft = 336, ValueRight = 444;
// The board's place, for the focus of the keys.
constexpr platform::Rect BoardArea{26, 26, 484, 386};

// "Check it": the games the simulated player plays, and the game ticks
// (10 ms of game time each) a frame of the editor gives the check: a slice
// costs a few milliseconds here, well inside a frame.
constexpr int CheckGames = 10;
constexpr uint32_t CheckSliceTicks = 1500;

// Time limits the editor offers, in steps of ten seconds.
constexpr int MinTimeLimit = 10, MaxTimeLimit = 3600, TimeLimitStep = 10;
// Steps of undo kept.
constexpr size_t UndoDepth = 200;

}  // namespace editorlayout

// A cell's look outside the board pass, for every screen that shows cells
// on their own (the level editor's board and its palette): its floor and
// net by the cell-code table, and a ring inside its hexagon.
#pragma once

#include <cstdint>

#include "gfx/Catalogue.h"
#include "platform/Picture.h"

// The floor and the net of a cell of `code` with its box's corner at (x, y);
// nothing for a hole.
void DrawCellPictures(const Catalogue& pics, platform::Picture& frame, uint8_t code, int x, int y, uint8_t fade);
// One ring `inset` pixels inside the hexagon of the cell box at (x, y).
void DrawCellRing(platform::Picture& frame, int x, int y, int inset, platform::Color color);

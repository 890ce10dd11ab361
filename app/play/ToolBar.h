// The tool bar's four slots, shared by its drawing and its clicks.
#pragma once

#include <cstdint>

#include "app/GameState.h"

// The tool bar in bar order: icon 1 trash, 2 bomb, 3 extra time, 4 fire.
struct ToolSlot {
  int iconX;  // where the icon sits in ToolBarPicture
  int left;   // click area on the frame: left..left + 30, y 438..468
  uint16_t GameState::*charge;
  uint8_t mode;  // ToolMode while armed; 0 for extra time, which acts at once
  int cursor;
};
constexpr ToolSlot ToolSlots[5] = {
    {},
    {16, 17, &GameState::TrashCharge, 1, 12},
    {84, 85, &GameState::BombCharge, 2, 13},
    {148, 149, &GameState::TimeCharge, 0, 0},
    {214, 215, &GameState::FireCharge, 3, 14},
};
constexpr int ExtraTimeSlot = 3;
constexpr int FullCharge = 100;

// Extra time: the stopwatch flies to the time bar for ExtraTimeArrivesMs,
// then pours ExtraTimeSeconds into the clock until ExtraTimeEndMs.
constexpr double ExtraTimeArrivesMs = 1000, ExtraTimeEndMs = 2000;
constexpr int ExtraTimeSeconds = 50;

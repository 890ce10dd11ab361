// The play state: what the rules and the saved game read and change. A rule
// takes this and nothing else; what only a screen or the profile needs lives
// beside the form (app/PlayState.h). What belongs here: whatever a rule or a
// saved game needs to go on with the level.
#pragma once

#include <cstdint>

#include "board/Board.h"
#include "board/Random.h"

struct PlayState {
  // The one random generator, seeded once at start.
  GameRandom Rng;

  // The board and its references.
  TBoard Board{};
  int SelectedCell = NoCell;
  int FoundMoveFrom = NoCell;
  int FoundMoveTo = NoCell;

  // The level in play.
  uint16_t CurrentPack = 0;
  uint8_t LevelIndex = 0;
  uint8_t ObjectKindCount = 0;
  uint16_t TimeLimit = 0;
  double TimeLeft = 0;
  uint8_t SlideFromLeft = 0;
  uint8_t SlideFromRight = 0;
  uint8_t Object1Theme = 0;
  uint8_t BackgroundNo = 0;
  uint8_t ObjectPictureCodes[6] = {};  // [1..5]
  // The level is played relaxed: it has no clock, and the extra-time tool,
  // which has nothing to add to, is not charged.
  bool Untimed = false;
  // How fast falling objects come down, as a factor of the normal speed
  // (reduced motion makes them quicker); part of the state so that a run
  // is the same for the same settings.
  double FallSpeed = 1.0;

  // The four power tools' charges, 0..100, charged by the rules (and kept
  // in the player's profile between games).
  uint16_t TrashCharge = 0, BombCharge = 0, TimeCharge = 0, FireCharge = 0;
};

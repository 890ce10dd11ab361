// A level played outside the packs: the editor's "Try it", the player's own
// levels and their friends', a level opened from a file or a code, and the
// checker's games. Such a level is the game's real play from its start
// transition to its end, but it belongs to no pack: it never touches the
// player's score, lives, tool charges, packs or saved games. What the
// player had is kept here while it plays and put back when it ends, and
// every profile written meanwhile is written from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/GameState.h"
#include "board/LevelFile.h"

// Where a side level came from, and so where its end goes back to.
enum class SideOrigin : uint8_t { None, Editor, MyLevels, Friends, Shared };

struct SidePlay {
  SideOrigin Origin = SideOrigin::None;  // None: the level in play is one of a pack
  LevelData Level;
  std::string Title;
  // The player's own while the level plays.
  int32_t Score = 0;
  uint8_t Lives = 0;
  uint16_t TrashCharge = 0, BombCharge = 0, TimeCharge = 0, FireCharge = 0;
  // How the last side level ended, for the screen it went back to: its
  // outcome, its play time and its points (a win's record).
  std::optional<LevelOutcome> LastOutcome;
  uint32_t LastPlayMs = 0;
  int32_t LastScore = 0;
  bool LastUntimed = false;

  bool Active() const { return Origin != SideOrigin::None; }
};

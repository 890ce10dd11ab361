// Everything the game remembers while it runs, in one plain struct owned by
// the game form: a test builds a fresh game by building a fresh form, and two
// games never share anything. The names are the game's own.
#pragma once

#include <cstdint>
#include <string>

#include "board/Board.h"
#include "board/Random.h"

struct GameState {
  // Frame clock and screens.
  double FrameTimeAvg = 10.0;  // averaged milliseconds a frame stands for
  uint32_t HelpClock = 0;
  double DialogPos = 0;    // 0 closed .. 5000 open
  int8_t DialogMove = 0;   // +1 sliding in, 0 still, -1 sliding out
  double CaptionTime = 0;  // the bee speaks while above 0
  std::string CaptionLine1, CaptionLine2;
  double ShufflePos = 0;
  double TransitionPos = 0;
  double CreditsX = 500.0;
  bool PlayerLinkHot = false;
  uint16_t HoverPack = 0;
  double TimeBlinkClock = 0;
  double TimeBonusClock = 0;

  // Platform state of the window.
  bool FullScreen = true;
  bool ModeSwitched = false;  // the window is shown full screen now
  double Sqrt3 = 0;

  // The one random generator, seeded once at start.
  GameRandom Rng;

  // The board and its references.
  TBoard Board{};
  int SelectedCell = NoCell;
  int HoverCell = NoCell;
  int FoundMoveFrom = NoCell;
  int FoundMoveTo = NoCell;
  bool DragMoved = false;  // the pointer moved since the last button press
  bool ShuffleSwapped = false;

  // Level state.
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

  // Player and profile.
  std::string PlayerName;
  int32_t ShownScore = 0;  // the true score is ScoreTim.Tag
  uint8_t Lives = 0;
  uint16_t UnlockedPacks = 0;
  uint16_t CompletedPacks = 0;
  uint16_t TrashCharge = 0, BombCharge = 0, TimeCharge = 0, FireCharge = 0;
  uint8_t ToolMode = 0;  // 0 none, 1 trash, 2 bomb, 3 fire

  // The form's own Tag: 1 while "Time out!" waits for a click.
  int FormTag = 0;
};

// Everything the game remembers while it runs, in one object owned by the
// game form: the play state of the rules (board/PlayState.h) and, beside it,
// what only the screens and the player's profile need. A test builds a fresh
// game by building a fresh form, and two games never share anything. The
// names are the game's own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "board/PlayState.h"
#include "board/PlayerSettings.h"

// How a level ended, handed from the ending click to the level end.
enum class LevelOutcome : uint8_t { Won = 0, Lost = 1, GameOver = 2, LeftThroughMenu = 5 };
// What the pause menu was closed with.
enum class PauseChoice : uint8_t { Resume = 0, Leave = 1 };
// What the continue dialog was closed with.
enum class ContinueChoice : uint8_t { Continue = 0, NewGame = 1, Cancel = 2 };

struct GameState : PlayState {
  // --- the screens: what is only seen, never saved ---
  double FrameTimeAvg = 10.0;  // averaged milliseconds a frame stands for
  uint32_t HelpClock = 0;
  double DialogPos = 0;    // 0 closed .. 5000 open
  int8_t DialogMove = 0;   // +1 sliding in, 0 still, -1 sliding out
  double CaptionTime = 0;  // the bee speaks while above 0
  std::string CaptionLine1, CaptionLine2;
  double ShufflePos = 0;
  bool ShuffleSwapped = false;  // this shuffle has mixed the board
  double TransitionPos = 0;
  double CreditsX = 500.0;
  bool PlayerLinkHot = false;
  uint16_t HoverPack = 0;
  int HoverCell = NoCell;  // the cell under the pointer
  bool DragMoved = false;  // the pointer moved since the last button press
  uint8_t ToolMode = 0;    // the armed tool: 0 none, 1 trash, 2 bomb, 3 fire
  int KeyCursor = NoCell;  // the keyboard's cell on the board; NoCell while hidden
  double TimeBlinkClock = 0;
  double TimeBonusClock = 0;  // extra time flying to the time bar
  bool ModeSwitched = false;  // the window is shown full screen now

  // --- the player and the rest of the profile ---
  std::string PlayerName;
  int32_t Score = 0;       // the true score (the original form keeps it in G.Score)
  int32_t ShownScore = 0;  // the score as displayed, counting towards Score
  uint8_t Lives = 0;
  uint16_t UnlockedPacks = 0;
  uint16_t CompletedPacks = 0;
  bool FullScreen = true;
  // What the profile has no room for (<NAME>Settings.dat): the two volumes,
  // the relaxed mode, reduced motion, the levels won in each mode, the notes
  // of the saved games. Read with the profile, written with it.
  PlayerSettings Settings;
  // Reduced motion in effect: the player's setting, or the desktop's wish
  // while the player has not set it.
  bool ReducedMotion = false;

  // --- the level in play and the run through its pack ---
  // Time played in the level, counted by the game tick as the clock is (also
  // when relaxed); a win's record time. Kept across a saved game by its note.
  uint32_t LevelPlayMs = 0;
  // LevelPlayMs is the level's whole time: not so for a saved game of
  // another version, whose time is guessed from its clock (extra time
  // bought before would make it look faster than it was); such a win sets
  // no record of time.
  bool LevelTimeKnown = true;
  // The true score when the level began (a continued level: less the points
  // it had scored before it was saved).
  int32_t LevelStartScore = 0;
  // The run through the current pack, from its first level to its last:
  // the points of its finished levels (won or lost), whether any of them was
  // played relaxed, and whether it is known from its first level (a saved
  // game of another version is not). A finished pack's score is PackPoints.
  int32_t PackPoints = 0;
  bool PackRelaxed = false;
  bool PackWhole = false;

  // --- what one handler hands to the next ---
  LevelOutcome Outcome = LevelOutcome::Won;  // HideTim's Tag in the original form
  // GameMenuTim's Tag in the original form, which stands at 1 until "Resume" is used.
  PauseChoice Pause = PauseChoice::Leave;
  // ContinueTim's Tag in the original form, which stands at 1 until a button is used.
  ContinueChoice Continue = ContinueChoice::NewGame;
  // While the volume knob is dragged: the x inside the knob where it was
  // grabbed, kept under the pointer (the original form keeps 1 + x in Track1.Tag).
  std::optional<int> KnobGrab;
  // "Time out!" waits for the click that ends the level (the form's Tag 1).
  bool TimeOutWaiting = false;
};

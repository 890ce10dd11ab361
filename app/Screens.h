// The screens of the game and what stands on each. A screen is one timer of
// the form; its controls come in groups. The entry functions of the form
// (app/Screens.cpp) switch screens by this table, and the monkey checks the
// running game against it.
#pragma once

#include <cstdint>

class TZumbrelGameForm;
namespace platform {
class Timer;
}

enum class Screen : uint8_t {
  MainMenu,
  PlayersDialog,
  Options,
  Help,
  Packs,
  ContinueDialog,  // the menus
  LevelStart,
  Play,
  Shuffle,
  Pause,
  LevelEnd,   // a level
  Best,       // the records, reached from the main menu
  Editor,     // the level editor, reached from the main menu
  OwnLevels,  // the players' own levels and their friends', reached from the pack screen
  Count       // not a screen: how many there are
};

// Controls that stand together.
enum ControlGroup : unsigned {
  MainButtons = 1 << 0,        // Start Game, Options, How to play, Exit, Best
  GameButtons = 1 << 1,        // Menu, Hint
  BackButton = 1 << 2,         // Back
  PauseButtons = 1 << 3,       // Resume, Save && Exit, Exit
  ContinueButtons = 1 << 4,    // Continue, New Game, Cancel
  PlayersControls = 1 << 5,    // the player list, the name field, Add Player
  OptionsControls = 1 << 6,    // the volume track, the full-screen box, Close
  BestControls = 1 << 7,       // the Best screen's pack steps and table switch
  EditorControls = 1 << 8,     // the level editor's buttons
  OwnLevelsControls = 1 << 9,  // the own levels screen's tabs, buttons, list and code entry
  OwnLevelsEntry = 1 << 10,    // the pack screen's "My levels" and "Levels from friends"
};
inline constexpr unsigned AllControlGroups = (1u << 16) - 1;

struct ScreenRow {
  Screen Id;
  platform::Timer TZumbrelGameForm::*Timer;
  unsigned Shown;     // the groups that stand on the screen from its start
  unsigned WhenOpen;  // its dialog's groups, which stand only while it is open
  bool InLevel;       // a screen of a level: the game music, the score may count
};

// In the order of Screen.
extern const ScreenRow ScreenTable[static_cast<int>(Screen::Count)];

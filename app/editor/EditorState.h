// The level editor's own state, beside the form: the level being made and
// everything only the editor needs (the brush, undo and redo, the faults,
// the check in progress and its verdict, the level panel, the pictures and
// controls of the screen). What belongs here: what the player would expect
// to find again when they come back to the editor in the same run. What
// stays out: the play state; "Try it" plays the level as a side level
// (app/ownlevels/SidePlay.h), and the board is drawn from Level alone.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/editor/LevelCheck.h"
#include "board/CustomLevel.h"
#include "platform/Controls.h"
#include "platform/Focus.h"
#include "platform/Picture.h"

// Where the editor's Back goes.
enum class EditorReturn : uint8_t { MainMenu, MyLevels };

struct EditorState {
  // --- the level ---
  CustomLevel Level;     // its Proof stands only while the level is what was proven
  std::string FileName;  // its file in "My levels"; empty until it is first saved
  bool Open = false;     // a level is open (the first entry makes a new one)
  bool Changed = false;  // changed since it was opened or saved
  EditorReturn ReturnTo = EditorReturn::MainMenu;
  bool LeaveArmed = false;  // Back was pressed once over a change not saved
  bool DropArmed = false;   // another level was asked for once over a change not saved
  // What cannot be played, found again at every change.
  std::vector<LevelFault> Faults;

  // --- painting ---
  uint8_t Brush = 3;                    // the cell code painted; 0 makes a hole
  bool Stroke = false;                  // a mouse button is held on the board
  uint8_t StrokeCode = 0;               // what the held button paints
  int StrokeCell = -1;                  // the last cell the stroke painted
  std::optional<int> StrokeX, StrokeY;  // where the pointer was last
  // Every change is one step back: a stroke of the mouse, a cell painted by
  // a key, a setting, a clear, a level taken as the start.
  std::vector<LevelData> Undo, Redo;

  // --- "Check it" ---
  std::unique_ptr<levelcheck::LevelChecker> Checker;  // a check in progress
  std::string Checking;                               // the level file bytes it plays
  std::optional<levelcheck::LevelVerdict> Verdict;    // the last verdict ...
  std::string Verdicted;                              // ... the level it is for ...
  std::optional<LevelProof> VerdictProof;             // ... and its proof, when it proved it
  bool VerdictStands = false;  // the verdict is for the level as it is (found again at every change)

  // --- the level panel (title and settings, and a designed level to start from) ---
  bool PanelOpen = false;
  uint16_t FromPack = 1;  // 1, 2, 4 ... 512
  uint8_t FromLevel = 0;  // 0..9

  // --- pictures ---
  platform::Picture Background;  // the level's first theme, with the bee
  uint8_t BackgroundTheme = 0;
  platform::Picture PanelPicture;  // the level panel's ground, darkened from the background
  uint8_t PanelMadeFor = 0;        // the background theme it was made from

  // --- controls: the right-hand column ---
  platform::Button TryBtn{"EdTryBtn", 522, 6, 112, 30, "Try it"};
  platform::Button CheckBtn{"EdCheckBtn", 522, 40, 112, 30, "Check it"};
  platform::Button SaveBtn{"EdSaveBtn", 522, 74, 112, 30, "Save"};
  platform::Button CodeBtn{"EdCodeBtn", 522, 108, 112, 30, "Copy code"};
  platform::Button LevelBtn{"EdLevelBtn", 522, 142, 112, 30, "Level"};
  platform::Button UndoBtn{"EdUndoBtn", 522, 176, 54, 30, "Undo"};
  platform::Button RedoBtn{"EdRedoBtn", 580, 176, 54, 30, "Redo"};
  platform::Button ClearBtn{"EdClearBtn", 522, 210, 112, 30, "Clear"};
  platform::Button BackBtn{"EdBackBtn", 522, 244, 112, 30, "Back"};
  // --- controls: the level panel ---
  platform::Edit TitleE{"EdTitleE", 220, 44, 260, 22, ""};
  platform::Button KindsDownBtn{"EdKindsDown", 300, 82, 36, 30, "-"};
  platform::Button KindsUpBtn{"EdKindsUp", 444, 82, 36, 30, "+"};
  platform::Button TimeDownBtn{"EdTimeDown", 300, 120, 36, 30, "-"};
  platform::Button TimeUpBtn{"EdTimeUp", 444, 120, 36, 30, "+"};
  platform::Button SlideLeftBtn{"EdSlideLeft", 300, 158, 88, 30, "Left"};
  platform::Button SlideRightBtn{"EdSlideRight", 392, 158, 88, 30, "Right"};
  platform::Button ThemeBtn[4]{{"EdTheme1", 300, 196, 40, 30, "1"},
                               {"EdTheme2", 347, 196, 40, 30, "2"},
                               {"EdTheme3", 394, 196, 40, 30, "3"},
                               {"EdTheme4", 441, 196, 39, 30, "4"}};
  platform::Button FromPackDownBtn{"EdFromPackDown", 300, 250, 36, 30, "<"};
  platform::Button FromPackUpBtn{"EdFromPackUp", 444, 250, 36, 30, ">"};
  platform::Button FromLevelDownBtn{"EdFromLevelDown", 300, 288, 36, 30, "<"};
  platform::Button FromLevelUpBtn{"EdFromLevelUp", 444, 288, 36, 30, ">"};
  platform::Button FromBtn{"EdFromBtn", 300, 326, 180, 30, "Start from it"};
  platform::Button DoneBtn{"EdDoneBtn", 60, 354, 120, 34, "Done"};

  // The buttons of the right-hand column, and those of the level panel, in
  // Tab order.
  std::vector<platform::Button*> ColumnButtons() {
    return {&TryBtn, &CheckBtn, &SaveBtn, &CodeBtn, &LevelBtn, &UndoBtn, &RedoBtn, &ClearBtn, &BackBtn};
  }
  std::vector<platform::Button*> PanelButtons() {
    return {&KindsDownBtn,     &KindsUpBtn,     &TimeDownBtn, &TimeUpBtn,   &SlideLeftBtn,    &SlideRightBtn,
            &ThemeBtn[0],      &ThemeBtn[1],    &ThemeBtn[2], &ThemeBtn[3], &FromPackDownBtn, &FromPackUpBtn,
            &FromLevelDownBtn, &FromLevelUpBtn, &FromBtn,     &DoneBtn};
  }

  // --- the keys' and the pad's places that are no buttons ---
  platform::FocusItem BoardFocus;   // the board: arrows move its cursor
  platform::FocusItem TitleFocus;   // the title field: Enter types in it
  platform::FocusItem Palette[10];  // the brushes, by cell code
};

// The players' own levels beside the form: the "My levels" and "Levels
// from friends" screen, what it lists and shows, and its controls. What
// belongs here: what the screen needs while it runs (the list as read from
// the folder, the selection, a code being typed, the delete waiting for
// its second press). What stays out: the levels themselves, which live in
// the players' folder (OwnLevels.cpp), and their records, which are the
// book's (RecordsState).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/CustomLevel.h"
#include "platform/Controls.h"
#include "platform/Focus.h"
#include "platform/Picture.h"

// One file of a player's levels folder.
struct OwnLevelEntry {
  std::string FileName;              // in its folder
  std::optional<CustomLevel> Level;  // none: the file is damaged (or cannot be read)
  std::string Error;                 // why, for the player
  std::string Key;                   // the level's key in the records ("" when damaged)
};

// The panel on the right: the list of levels, or what the code entry says,
// painted from one picture that the form makes again only when what it
// shows changed. A window frame with nothing new costs nothing here: the
// window paints the control again only when its picture changed.
class OwnLevelsPanel final : public platform::Control {
 public:
  OwnLevelsPanel() : Control("OwnPanel", 200, 10, 428, 272) {}
  platform::Picture Picture;
  void Paint(platform::Picture& image) const override {
    platform::PlainCopy(Picture, image, ScreenLeft(), ScreenTop());
  }
  void AppendLook(std::string& look) const override {
    Control::AppendLook(look);
    const uint64_t v = Picture.Version();
    look.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
};

struct OwnLevelsState {
  bool Friends = false;  // the tab shown: "Levels from friends", else "My levels"
  std::vector<OwnLevelEntry> Entries;
  int Selected = -1;  // in Entries; -1 while there are none
  int Top = 0;        // the first row shown
  // The file to select when the list is read next (a level just added).
  std::string SelectName;
  // Counts every change of what the panel shows but the records and the
  // player: the panel is drawn again when it moved.
  uint64_t Shown = 0;

  // The code entry ("Enter a code" on the friends' tab): the field, and
  // what was wrong with the last code tried.
  bool EnteringCode = false;
  std::string CodeError;

  // "Delete" waits for its second press: which file, and since when.
  std::string DeleteArmed;
  uint32_t DeleteArmedAt = 0;

  // How the last level played from here went, for the bee back on the
  // list: a new best time of its win.
  bool LastWinImproved = false;

  // A click on the selected row soon after the last one plays it.
  int LastClickRow = -1;
  uint32_t LastClickAt = 0;
  // While the scroll bar's thumb is dragged: where in it it was grabbed.
  std::optional<int> ThumbGrab;

  // --- pictures ---
  platform::Picture Back;  // the panel's darkened background, made once
  std::string PanelMade;   // what the panel picture was made for

  // --- controls: the left column (their captions, translated, come with
  // CreateOwnLevelsControls) ---
  platform::Button MineBtn{"OwnMineBtn", 24, 12, 168, 46, ""};
  platform::Button FriendsBtn{"OwnFriendsBtn", 24, 64, 168, 46, ""};
  platform::Button PlayBtn{"OwnPlayBtn", 24, 134, 168, 46, ""};
  platform::Button EditBtn{"OwnEditBtn", 24, 188, 168, 46, ""};
  platform::Button NewBtn{"OwnNewBtn", 24, 242, 168, 46, ""};
  platform::Button EnterBtn{"OwnEnterBtn", 24, 188, 168, 46, ""};
  platform::Button CodeBtn{"OwnCodeBtn", 24, 296, 168, 46, ""};
  platform::Button DeleteBtn{"OwnDeleteBtn", 24, 350, 168, 46, ""};
  platform::Button BackBtn{"OwnBackBtn", 8, 414, 113, 57, ""};
  // --- the list, and the code entry over it ---
  OwnLevelsPanel Panel;
  platform::Edit CodeE{"OwnCodeE", 214, 96, 400, 24, ""};
  platform::Button OkBtn{"OwnOkBtn", 214, 134, 113, 50, ""};
  platform::Button CancelBtn{"OwnCancelBtn", 335, 134, 113, 50, ""};
  // The list for the keys and the pad: Up and Down walk it, Enter plays.
  platform::FocusItem ListFocus;

  // --- the pack screen's two ways here ---
  platform::Button PacksMineBtn{"PacksMineBtn", 136, 416, 180, 55, ""};
  platform::Button PacksFriendsBtn{"PacksFriendsBtn", 326, 416, 180, 55, ""};
};

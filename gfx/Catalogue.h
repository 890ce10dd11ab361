// The pictures of the installation, loaded once at start in a fixed order,
// and the pictures composed from them.
#pragma once

#include <string>

#include "platform/Picture.h"

struct Catalogue {
  platform::Picture LevelBackground, LevelBackgroundClean;
  platform::Picture CellD, Cell1, Cell2, CellM, Sel, Over, SelM;
  platform::Picture ObjectPictures[6], ObjectMasks[6];  // [1..5]
  platform::Picture ToolPictures[5], ToolMasks[5];      // [1..4]
  platform::Picture TimPictures[5], TimMasks[4];        // [1..4], [1..3]
  platform::Picture PackPictures[6], PackMasks[6], PackGreyPictures[6];  // [1..5]
  platform::Picture Lock0, Lock1, LockM;
  platform::Picture Down, DownM, ToolBarPicture;
  platform::Picture Box, BoxM;
  platform::Picture Bee, BeeM, BeeS, BeeSM, BeeN, BeeNM;
  platform::Picture Msg, MsgM, Dlg, DlgM;
  platform::Picture GameMenu, MenuBackground, PlayerMenu, OpsMenu, ContinueMenu;
};

// Loads a picture file (.bmp or .jpg by its ending) from dir; a missing,
// unreadable or damaged file throws the error naming it.
platform::Picture LoadPictureFile(const std::string& dir, const std::string& name);

// Refuses (with an error naming the mask's file) a mask smaller than its
// sprite: drawing through it would read outside the mask.
void CheckMask(const platform::Picture& sprite, const platform::Picture& mask);

// Loads every start-up picture in the game's order and builds the derived
// ones (the grey pack badges, the menu background with the bee).
void LoadCatalogue(Catalogue& c, const std::string& dir);

// Loading a level: its file into the level state and the board, its look
// drawn at random among the themes it allows, then the start transition.
//
// Everything is read and checked before the game changes: a missing or
// damaged level file, or a missing level picture, leaves the level state,
// the board and the pictures in memory as they were, shows the error and
// takes the player back to the pack screen instead of into a broken level:
// the other packs may still be played.
#include <optional>

#include "app/Layout.h"
#include "app/ZumbrelGameForm.h"
#include "board/LevelFile.h"
#include "board/SavedGameFile.h"
#include "gfx/Compositing.h"
#include "platform/Errors.h"

using platform::Picture;

namespace {

struct ObjectPictureFiles {
  Picture Sprite, Mask;
};


}  // namespace

bool TZumbrelGameForm::LoadLevel(uint8_t index) {
  // A hint still waiting belongs to the level before.
  HintTim.SetEnabled(false);
  try {
    const std::string path = GameDir + LevelFileName(G.CurrentPack, index);
    const LevelData level = ParseLevelFile(platform::ReadWholeFile(path), path);
    const LevelLook look = ChooseLook(level, G.Rng);

    // The pictures that change are loaded aside and taken over only when all
    // of them loaded, so that those in memory always match BackgroundNo and
    // ObjectPictureCodes.
    std::optional<Picture> background;
    if (look.Background != G.BackgroundNo) {
      background = LoadPictureFile(GameDir, "back" + std::to_string(look.Background) + ".jpg");
      background->Name = "LevelBackground";
      DrawMasked(Pics.Bee, Pics.BeeM, layout::BeeX, layout::BeeY, 0, *background);
    }
    std::optional<ObjectPictureFiles> objects[ObjectKinds + 1];
    for (int s = 1; s <= ObjectKinds; ++s) {
      if (10 * look.ObjectThemes[s] + s == G.ObjectPictureCodes[s]) continue;
      const std::string name = "Obj" + std::to_string(look.ObjectThemes[s]) + std::to_string(s);
      objects[s] =
          ObjectPictureFiles{LoadPictureFile(GameDir, name + ".bmp"), LoadPictureFile(GameDir, name + "M.bmp")};
      CheckMask(objects[s]->Sprite, objects[s]->Mask);
    }

    ApplyLevel(G, level, index);
    if (background) {
      G.BackgroundNo = look.Background;
      Pics.LevelBackground = std::move(*background);
      Pics.LevelBackgroundClean = Pics.LevelBackground;
      Pics.LevelBackgroundClean.Name = "LevelBackgroundClean";
    }
    for (int s = 1; s <= ObjectKinds; ++s) {
      if (!objects[s]) continue;
      // The theme of kind 1 decides which tool its hits charge.
      if (s == 1) G.Object1Theme = look.ObjectThemes[1];
      G.ObjectPictureCodes[s] = static_cast<uint8_t>(10 * look.ObjectThemes[s] + s);
      Pics.ObjectPictures[s] = std::move(objects[s]->Sprite);
      Pics.ObjectMasks[s] = std::move(objects[s]->Mask);
    }
  } catch (const platform::GameError& e) {
    // A level past the first is a place in the pack the player reached: it
    // is kept as the pack's saved game, so that once the file is back the
    // pack goes on there (Continue) instead of at its first level.
    if (index > 0) {
      Files.Write(SavedGameNameNow(), EncodePlaceInPack(G, index));
      ReportFailedWrites();
    }
    Backend.ShowError(e.what());
    ShowPackScreen();
    return false;
  }

  StartLevel();
  return true;
}

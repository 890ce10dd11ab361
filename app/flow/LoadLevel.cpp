// Loading a level: its file into the level state and the board, its look
// drawn at random among the themes it allows, then the start transition.
//
// Everything is read and checked before the game changes: a missing or
// damaged level file, or a missing level picture, leaves the level state,
// the board and the pictures in memory as they were, shows the error and
// takes the player back to the pack screen instead of into a broken level:
// the other packs may still be played.
//
// The level is played as the player's setting stands now (relaxed, or
// against the clock); a switch in the middle of a level waits for the next
// one. Each load also moves the run through the pack on: see LevelRun.
#include <algorithm>
#include <cstdint>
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

// Points added without running over: a damaged profile can hold any score.
int32_t AddPoints(int32_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

}  // namespace

bool TZumbrelGameForm::LoadLevel(uint8_t index, LevelRun run) {
  // A hint still waiting belongs to the level before.
  HintTim.SetEnabled(false);
  // The run through the pack: begun afresh (whole only from the pack's
  // first level), or the level that has just ended adds its points. Done
  // before the level is read, so a level that cannot be loaded keeps the
  // run as far as it went in the place kept below.
  if (run == LevelRun::New) {
    G.PackPoints = 0;
    G.PackRelaxed = false;
    G.PackWhole = index == 0;
  } else {
    G.PackPoints = AddPoints(G.PackPoints, int64_t{G.Score} - G.LevelStartScore);
  }
  G.LevelStartScore = G.Score;
  G.LevelPlayMs = 0;
  G.LevelTimeKnown = true;
  try {
    const std::string path = GameDir + LevelFileName(G.CurrentPack, index);
    const LevelData level = Side.Active() ? Side.Level : ParseLevelFile(platform::ReadWholeFile(path), path);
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
    if (Side.Active()) {
      Backend.ShowError(e.what());
      EndSideLevel(true, false);
      return false;
    }
    if (index > 0) {
      const std::string place = EncodePlaceInPack(G, index);
      Files.Write(SavedGameNameNow(), place);
      // With the run so far in its note, handed over with the profile so
      // that what the folder refuses is said in one box.
      NoteSavedGame(place);
      WriteProfile();
      ReportFailedWrites();
    }
    Backend.ShowError(e.what());
    ShowPackScreen();
    return false;
  }

  // The player's mode as it stands now. The tool bar shows the extra-time
  // tool out of use, or in use again, before it rises.
  G.Untimed = G.Settings.Relaxed;
  G.PackRelaxed = G.PackRelaxed || G.Untimed;
  DrawToolBar();
  StartLevel();
  return true;
}

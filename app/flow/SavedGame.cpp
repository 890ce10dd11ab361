// Saved games and the continue dialog: "Save && Exit" writes the level in
// play to the player's file for the pack; choosing that pack again slides in
// the dialog with "Continue", "New Game" and "Cancel".
//
// A saved game is read and checked whole, and its pictures loaded aside,
// before anything of the game changes; the file is deleted only once all of
// that succeeded. A missing or damaged file, or a missing picture, shows the
// error once and leaves the player on the pack screen with the file where it
// was, so nothing is lost.
//
// In a folder the player cannot write, "Save && Exit" stays in the menu with
// the game (menus/Pause.cpp), and a saved game that cannot be deleted is
// still continued or replaced by a new game: the game the player chose
// matters more than the file, which is then offered again next time. The
// failure is shown once the choice has been carried out.
//
// The file keeps its fixed bytes, which other versions read; what a saved
// game needs beyond them (a relaxed level, the time played in it, the run
// through the pack) is a note in the player's settings, tied to the file
// by a check of its bytes. A file without a matching note (saved by a game
// that keeps no notes) goes on as a timed level, its run unknown.
#include <algorithm>
#include <cerrno>
#include <cmath>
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

// The run through the pack as a note keeps it, and the start of the level's
// score in today's score (which holds the points scored before the save).
void RestoreRun(GameState& g, const SavedGameNote& note) {
  g.LevelStartScore =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{g.Score} - note.LevelPoints, INT32_MIN, INT32_MAX));
  g.PackPoints = note.PackPoints;
  g.PackRelaxed = note.PackRelaxed;
  g.PackWhole = note.PackWhole;
}

// The dialog has slid out: what its button chose.
void CarryOutContinueChoice(TZumbrelGameForm& f) {
  switch (f.G.Continue) {
    case ContinueChoice::Continue:
      f.LoadSavedGame();
      f.ReportFailedWrites();
      break;
    case ContinueChoice::NewGame:
      f.DropSavedGame();
      f.LoadLevel(0);
      f.ReportFailedWrites();
      break;
    case ContinueChoice::Cancel:  // back on the pack screen, the saved game kept
      f.ShowPackScreen(false);
      break;
  }
}

}  // namespace

std::string TZumbrelGameForm::SavedGameFileName() const { return UserDir + SavedGameNameNow(); }

// A file that cannot be written leaves its error in Files and "Save && Exit"
// stops before it leaves the level; an older save stays whole. So the
// button waits for its own write (a click, never a frame of play).
// The note goes with the file only once it is written: a failed write
// leaves the older save, and its note, whole. Writing the settings is left
// to the callers, with the profile they write anyway.
bool TZumbrelGameForm::SaveGame() {
  const std::string bytes = EncodeSavedGame(G);
  if (!Files.WriteAndWait(SavedGameNameNow(), bytes)) return false;
  NoteSavedGame(bytes);
  return true;
}

void TZumbrelGameForm::NoteSavedGame(std::string_view bytes) {
  const int64_t levelPoints = int64_t{G.Score} - G.LevelStartScore;
  G.Settings.SavedGames[G.CurrentPack] =
      SavedGameNote{SavedGameCheck(bytes), G.Untimed ? PlayMode::Relaxed : PlayMode::Timed,
                    G.LevelPlayMs,         static_cast<int32_t>(std::clamp<int64_t>(levelPoints, INT32_MIN, INT32_MAX)),
                    G.PackPoints,          G.PackRelaxed,
                    G.PackWhole,           G.LevelTimeKnown};
}

void TZumbrelGameForm::DropSavedGame() {
  Files.Remove(SavedGameNameNow());
  G.Settings.SavedGames.erase(G.CurrentPack);
}

void TZumbrelGameForm::FormHidden(bool hidden) {
  if (!hidden) {
    if (keptWhileHidden_) DropSavedGame();
    keptWhileHidden_ = false;
    return;
  }
  // The settings a close would write.
  Files.Tick(Backend.TickCount() + platform::PlayersFolder::QuietMs);
  // Only what a close keeps by saving the level as it stands; a level that
  // is over (won, or lost after "Time out!") is left to its own end.
  const bool leaving = GameMenuTim.Enabled() && G.DialogMove == -1 && G.Pause == PauseChoice::Leave;
  const bool inPlay = GameMenuTim.Enabled() || ShuffleTim.Enabled() || StartGameTim.Enabled() || GameTim.Enabled();
  if (!inPlay || leaving || Side.Active() || LevelCleared() || G.TimeOutWaiting || HideTim.Enabled()) return;
  if (SaveGame()) {
    keptWhileHidden_ = true;
    // Its note, at once: a tab out of sight may be ended without a word.
    Files.Write(SettingsFileName(), EncodeSettingsNow(), platform::PlayersFolder::Failure::Retry);
  }
  ReportFailedWrites();
}

void TZumbrelGameForm::KeepGameAtClose() {
  // A level outside the packs has no saved game: it is given up, and the
  // player's own are back for the profile written at the end.
  if (Side.Active()) {
    EndSideLevel(false);
    return;
  }
  if (GameMenuTim.Enabled()) {
    // The player has already left through the menu (it slides out with a
    // choice other than Resume): "Save && Exit" has saved, "Exit" gives the
    // level up.
    if (G.DialogMove == -1 && G.Pause == PauseChoice::Leave) return;
    if (!LevelCleared() && !G.TimeOutWaiting) {
      SaveGame();
      return;
    }
    // Paused (by a focus loss) while the level waited for its ending click:
    // the menu goes and the click is made.
    GameMenuTim.SetEnabled(false);
    ResumeBtn.Visible = SEBtn.Visible = EBtn.Visible = false;
    G.DialogPos = 0;
    G.DialogMove = 0;
    GameTim.SetEnabled(true);
  }
  if (ShuffleTim.Enabled() || StartGameTim.Enabled()) {
    SaveGame();
    return;
  }
  if (GameTim.Enabled() && !EndLevelOnClick()) {
    SaveGame();
    return;
  }
  if (!HideTim.Enabled()) return;
  // The level end runs out at once. What follows a won or lost level is a
  // level of the same pack, which is kept for the continue dialog, so the
  // player goes on where the game was left.
  G.TransitionPos = 0;
  FinishLevelEnd();
  if (StartGameTim.Enabled()) SaveGame();
}

void TZumbrelGameForm::LoadSavedGame() {
  try {
    const std::string name = SavedGameNameNow();
    const std::string path = SavedGameFileName();
    // Only a plain file of the players' folder: not a pipe, not a link out.
    const std::optional<std::string> bytes = Files.Read(name);
    if (!bytes) {
      errno = ENOENT;
      platform::ThrowCannotOpen(path);
    }
    const SavedGame saved = DecodeSavedGame(*bytes, path);
    std::optional<SavedGameNote> note;
    if (const auto it = G.Settings.SavedGames.find(G.CurrentPack);
        it != G.Settings.SavedGames.end() && it->second.Check == SavedGameCheck(*bytes))
      note = it->second;
    if (IsPlaceInPack(saved)) {
      // Only a place: the level starts afresh from its file (in the mode
      // the player has chosen now), and the place is given up only once it
      // has. With its note the run goes on from there.
      LevelRun run = LevelRun::New;
      if (note) {
        RestoreRun(G, *note);
        run = LevelRun::GoesOn;
      }
      if (LoadLevel(saved.LevelIndex, run)) DropSavedGame();
      return;
    }

    // The saved level's pictures, whatever is in memory now.
    Picture background = LoadPictureFile(GameDir, "back" + std::to_string(saved.BackgroundNo) + ".jpg");
    background.Name = "LevelBackground";
    DrawMasked(Pics.Bee, Pics.BeeM, layout::BeeX, layout::BeeY, 0, background);
    ObjectPictureFiles objects[ObjectKinds + 1];
    for (int s = 1; s <= ObjectKinds; ++s) {
      const std::string name = "Obj" + std::to_string(saved.ObjectPictureCodes[s]);
      objects[s] =
          ObjectPictureFiles{LoadPictureFile(GameDir, name + ".bmp"), LoadPictureFile(GameDir, name + "M.bmp")};
      CheckMask(objects[s].Sprite, objects[s].Mask);
    }

    // Continued once: the game is taken out of the file before it starts.
    DropSavedGame();

    ApplySavedGame(G, saved);
    if (note) {
      G.Untimed = note->Mode == PlayMode::Relaxed;
      G.LevelPlayMs = note->PlayMs;
      G.LevelTimeKnown = note->TimeKnown;
      RestoreRun(G, *note);
    } else {
      // A timed level, played for as long as its clock has run down (a
      // damaged clock counts nothing); its run is not known.
      G.Untimed = false;
      const double played = (static_cast<double>(G.TimeLimit) - G.TimeLeft) * 1000;
      G.LevelPlayMs = played > 0 ? static_cast<uint32_t>(std::min<double>(played, UINT32_MAX)) : 0;
      G.LevelTimeKnown = false;
      G.LevelStartScore = G.Score;
      G.PackPoints = 0;
      G.PackRelaxed = false;
      G.PackWhole = false;
    }
    DrawToolBar();
    G.HoverCell = NoCell;  // the pointer is over the continue dialog
    Pics.LevelBackground = std::move(background);
    Pics.LevelBackgroundClean = Pics.LevelBackground;
    Pics.LevelBackgroundClean.Name = "LevelBackgroundClean";
    for (int s = 1; s <= ObjectKinds; ++s) {
      Pics.ObjectPictures[s] = std::move(objects[s].Sprite);
      Pics.ObjectMasks[s] = std::move(objects[s].Mask);
    }
  } catch (const platform::GameError& e) {
    Backend.ShowError(e.what());
    ShowPackScreen();
    return;
  }

  // A game saved while "Time out!" waited goes on with no time left, and
  // the game tick ends it afresh; no tool is armed.
  G.TimeOutWaiting = false;
  G.ToolMode = 0;
  StartLevel();
}

void TZumbrelGameForm::CancelBtnClick(platform::Button& sender) {
  ContBtn.Visible = NewBtn.Visible = CancelBtn.Visible = false;
  G.Continue = &sender == &ContBtn  ? ContinueChoice::Continue
               : &sender == &NewBtn ? ContinueChoice::NewGame
                                    : ContinueChoice::Cancel;
  G.DialogMove = -1;
}

void TZumbrelGameForm::ContinueTimTimer() {
  DialogTick(ContinueTim, DialogSpec{&Pics.ContinueMenu, 264, 259, false, true, nullptr, nullptr,
                                     [this] {
                                       ContBtn.Top = RoundEven(5000.0 / 15 - 259);
                                       NewBtn.Top = ContBtn.Top + 72;
                                       CancelBtn.Top = NewBtn.Top + 72;
                                       ContBtn.Visible = NewBtn.Visible = CancelBtn.Visible = true;
                                     },
                                     [this] { CarryOutContinueChoice(*this); }});
}

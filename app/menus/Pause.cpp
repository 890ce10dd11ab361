// The in-game menu: pausing a game by the Menu button, by a key or when the
// window loses the focus, the paused screen (the board without its objects,
// under the sliding dialog), its three buttons, and the game's keys.
//
//   PauseGame ................. what every way of pausing does
//   MenuBtnClick .............. the Menu button
//   GameMenuTimTimer .......... the paused screen
//   Resume / SE / E BtnClick .. closing the menu
//   MenuBtnKeyDown ............ Space, Esc, P, and any key after "Time out!"
//   ResumeBtnMouseDown ........ the Menu and Hint buttons after "Time out!"
//   focus loss ................ ApplicationEventsDeactivate, DeactiveTimTimer
#include <cmath>

#include "app/Layout.h"
#include "platform/I18n.h"
#include "app/ZumbrelGameForm.h"
#include "board/LevelFile.h"
#include "gfx/Compositing.h"

using platform::Picture;

namespace {


// Stops the game and slides the menu in. The button and the keys also stop
// the low-time alarm; a pause the player did not ask for lets it play out.
void PauseGame(TZumbrelGameForm& f, bool stopAlarm) {
  f.GameTim.SetEnabled(false);
  f.ScoreTim.SetEnabled(false);
  if (stopAlarm) f.AlarmSound->Stop();
  // The menu shows the true score at once; a score below zero is shown as
  // the score ticker would have corrected it.
  if (f.G.Score < 0) f.G.Score = 0;
  f.G.ShownScore = f.G.Score;
  f.G.DialogMove = 1;
  // TRANSLATORS: the bee's bubble, two lines of at most 120 px each
  f.SetCaption(platform::Tr("Game"), platform::Tr("Paused"), 1000);
  // A focus-loss pause still waiting has nothing left to do: the game is
  // paused, and it must not pause again right after the player resumes.
  f.DeactiveTim.SetEnabled(false);
  f.GameMenuTim.SetEnabled(true);
}

void ShowMenuButtons(TZumbrelGameForm& f, bool show) {
  f.ResumeBtn.Visible = f.EBtn.Visible = show;
  // A level outside the packs cannot be saved: it is only left.
  f.SEBtn.Visible = show && !f.Side.Active();
}

}  // namespace

void TZumbrelGameForm::MenuBtnClick() {
  // Only a running game pauses, and never in the middle of a shuffle, a level
  // transition or a dialog. A shuffle or a transition that has just been
  // switched on has not moved its clock yet: the game tick being off is what
  // tells that the board is not in play.
  if (!GameTim.Enabled() || !Idle()) return;
  PauseGame(*this, true);
}

void TZumbrelGameForm::GameMenuTimTimer() {
  DialogTick(
      GameMenuTim,
      DialogSpec{
          &Pics.GameMenu, 264, 259, true, true,
          // The cells and nets without the objects, so that a pause does not
          // give time to study the position; the clock and score box as they
          // stood.
          [this](Picture& frame) {
            DrawCellsAndNets(frame, 0);
            // The normal fill: a paused clock does not blink.
            DrawTimeBar(frame, TimeBarLength(), Pics.TimPictures[2]);
            DrawMasked(Pics.Box, Pics.BoxM, layout::ScoreBoxX, layout::ScoreBoxY, 0, frame);
          },
          [this] { DrawScoreAndLives(); },
          [this] {
            ResumeBtn.Top = RoundEven(5000.0 / 15 - 259);
            SEBtn.Top = ResumeBtn.Top + 72;
            EBtn.Top = SEBtn.Top + 72;
            ShowMenuButtons(*this, true);
          },
          [this] {
            G.DialogMove = 0;  // closed: the dialog stands still
            if (G.Pause == PauseChoice::Resume) {
              // The game goes on where it stopped: the clock from the time
              // left, the score ticker from the true score.
              GameTim.SetEnabled(true);
              ScoreTim.SetEnabled(true);
            } else {
              G.Outcome = LevelOutcome::LeftThroughMenu;
              HideTim.SetEnabled(true);
            }
          },
      });
}

void TZumbrelGameForm::ResumeBtnClick() {
  G.DialogMove = -1;
  G.Pause = PauseChoice::Resume;
  ShowMenuButtons(*this, false);
}

void TZumbrelGameForm::SEBtnClick() {
  if (Side.Active()) return;
  // First the save. One that fails leaves the menu open with the game as it
  // was (it can still be left with "Exit"). The error box shows the file the
  // first time only; the bee says it at every refused click, so that a
  // second try does not seem to do nothing.
  if (!SaveGame()) {
    ReportFailedWrites();
    SetCaption(platform::Tr("Game not"), platform::Tr("saved"), 1000);
    NoMatchSound->Play();
    return;
  }
  // The score of the level so far goes with it.
  WriteProgress();
  // A save that works after refused ones says so while the menu slides out.
  if (G.CaptionLine1 == platform::Tr("Game not")) SetCaption(platform::Tr("Game"), platform::Tr("saved"), 1000);
  G.DialogMove = -1;
  G.Pause = PauseChoice::Leave;
  ShowMenuButtons(*this, false);
}

void TZumbrelGameForm::EBtnClick() {
  G.DialogMove = -1;
  G.Pause = PauseChoice::Leave;
  ShowMenuButtons(*this, false);
}

void TZumbrelGameForm::MenuBtnKeyDown(const platform::Action& action) {
  // While "Time out!" waits, any key or button is the click that ends the
  // level (a press anywhere). Once the game is paused (a focus loss can pause
  // it there) the keys belong to the menu, so that Esc and P still resume.
  // The repeat of an arrow held since before is no press: it would end the
  // level as soon as the words show.
  if (G.TimeOutWaiting && !GameMenuTim.Enabled()) {
    if (!action.Repeat) BoardPick(NoCell);
    return;
  }
  if (action.Repeat) return;  // a held key pauses or resumes once
  if (!GameTim.Enabled() && !GameMenuTim.Enabled()) return;
  switch (action.Kind) {
    case platform::ActionKind::Menu:  // Space
      MenuBtnClick();
      break;
    case platform::ActionKind::Back:  // Esc
    case platform::ActionKind::Pause:  // P
      // Pause a running game; resume a paused one, also while its menu still
      // slides in or already slides out after "Exit".
      if (GameMenuTim.Enabled())
        ResumeBtnClick();
      else
        MenuBtnClick();
      break;
    default:
      break;
  }
}

void TZumbrelGameForm::ResumeBtnMouseDown(platform::MouseButton, int, int) {
  // After "Time out!" a press on the Menu or Hint button is the ending click
  // like a press anywhere else.
  if (G.TimeOutWaiting) FormMouseDown(platform::MouseButton::Left, 0, 0);
}

void TZumbrelGameForm::ApplicationEventsDeactivate() {
  // A game in play, or on its way back to play through a shuffle or a level
  // transition, pauses once it can; a paused game stays paused.
  // A dialog sliding out on its way back to play counts too: the level
  // would otherwise play on unattended once it has gone.
  const bool underWay = GameTim.Enabled() || ShuffleTim.Enabled() || StartGameTim.Enabled() || HideTim.Enabled() ||
                        ReturningToPlay();
  if (underWay && !DeactiveTim.Enabled()) DeactiveTim.SetEnabled(true);
}

void TZumbrelGameForm::DeactiveTimTimer() {
  // Wait for a shuffle or a transition to end; a level end may lead to the
  // next level, whose play is then paused as soon as it begins.
  // A dialog on its way out is not idle either (its position is not 0).
  if (!Idle() || ShuffleTim.Enabled() || StartGameTim.Enabled() || HideTim.Enabled()) return;
  DeactiveTim.SetEnabled(false);
  // The game may have ended meanwhile (the level end led to the packs or the
  // main menu): then there is nothing to pause.
  if (!GameTim.Enabled()) return;
  PauseGame(*this, false);
}

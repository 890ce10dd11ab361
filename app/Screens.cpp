// The screens' entries: for each screen the one function that starts it,
// safe to call from any screen (also after a level failed to load). It stops
// every other screen's timer, shows the controls the screen table gives it
// and hides the rest, sets the caption the screen starts with, and plays the
// music of its kind: the menu loop for the menus, the game loop in a level.
//
//   SwitchScreen ...................... the table's part, shared by all
//   ShowMainMenu, OpenPlayersDialog, OpenOptions, ShowHelp, ShowPackScreen,
//   OpenContinueDialog, StartLevelOfPack, ContinueSavedGame, ShowBest
//   (app/records/BestScreen.cpp), ShowOwnLevels (app/ownlevels/)
//
// What happens inside a level (start, play, shuffle, pause, end) hands over
// from one timer to the next in the handler that ends a step, as the game
// has always done; those hand-overs keep the controls as they stand.
#include "app/Screens.h"
#include "platform/I18n.h"

#include "app/ZumbrelGameForm.h"

using F = TZumbrelGameForm;

const ScreenRow ScreenTable[static_cast<int>(Screen::Count)] = {
    {Screen::MainMenu, &F::MainMenuTim, MainButtons, 0, false},
    {Screen::PlayersDialog, &F::PlayersTim, MainButtons, PlayersControls, false},
    {Screen::Options, &F::OpsTim, MainButtons, OptionsControls, false},
    {Screen::Help, &F::HelpTim, BackButton, 0, false},
    {Screen::Packs, &F::PacksTim, BackButton | OwnLevelsEntry, 0, false},
    {Screen::ContinueDialog, &F::ContinueTim, 0, ContinueButtons, false},
    {Screen::LevelStart, &F::StartGameTim, GameButtons, 0, true},
    {Screen::Play, &F::GameTim, GameButtons, 0, true},
    {Screen::Shuffle, &F::ShuffleTim, GameButtons, 0, true},
    {Screen::Pause, &F::GameMenuTim, GameButtons, PauseButtons, true},
    {Screen::LevelEnd, &F::HideTim, GameButtons, 0, true},
    {Screen::Best, &F::BestTim, BestControls | BackButton, 0, false},
    {Screen::Editor, &F::EditTim, EditorControls, 0, false},
    {Screen::OwnLevels, &F::OwnTim, OwnLevelsControls, 0, false},
};

std::vector<platform::Control*> TZumbrelGameForm::ControlsOf(unsigned groups) {
  std::vector<platform::Control*> controls;
  auto add = [&](unsigned group, const std::vector<platform::Control*>& cs) {
    if (groups & group)
      for (platform::Control* c : cs) controls.push_back(c);
  };
  add(MainButtons, {&SGBtn, &OpsBtn, &HlpBtn, &ExtBtn, &BestBtn, &MakeBtn});
  add(GameButtons, {&MenuBtn, &HintBtn});
  add(BackButton, {&BckBtn});
  add(PauseButtons, {&ResumeBtn, &SEBtn, &EBtn});
  add(ContinueButtons, {&ContBtn, &NewBtn, &CancelBtn});
  add(PlayersControls, {&Players, &PlayerNameE, &AddBtn});
  add(OptionsControls, {&Tr1, &FullCh, &ClsBtn, &MusicTr, &RelaxedCh, &MotionCh});
  add(BestControls, {&PrevPackBtn, &NextPackBtn, &TimedBtn, &RelaxedBtn});
  add(EditorControls, EditorControlList());
  add(OwnLevelsControls, OwnLevelsControlList());
  add(OwnLevelsEntry, {&Own.PacksMineBtn, &Own.PacksFriendsBtn});
  return controls;
}

const ScreenRow* TZumbrelGameForm::CurrentScreen() const {
  for (const ScreenRow& row : ScreenTable)
    if ((this->*row.Timer).Enabled()) return &row;
  return nullptr;
}

void TZumbrelGameForm::SwitchScreen(Screen screen) {
  const ScreenRow& row = ScreenTable[static_cast<int>(screen)];
  for (const ScreenRow& other : ScreenTable)
    if (&other != &row) (this->*other.Timer).SetEnabled(false);
  // Every screen starts still: no dialog, transition or shuffle under way
  // (a dialog's entry slides it in afterwards).
  G.DialogPos = 0;
  G.DialogMove = 0;
  G.TransitionPos = 0;
  G.ShufflePos = 0;
  G.KeyCursor = NoCell;
  if (!row.InLevel) {
    // Nothing of a level goes on behind a menu.
    ScoreTim.SetEnabled(false);
    HintTim.SetEnabled(false);
    G.ToolMode = 0;
  }
  // A dialog's own controls come once it stands open.
  for (platform::Control* c : ControlsOf(AllControlGroups)) c->Visible = false;
  for (platform::Control* c : ControlsOf(row.Shown)) c->Visible = true;
  (this->*row.Timer).SetEnabled(true);
  // The screen's own focus list, shown on its default item only when a key
  // or the pad opened it.
  focusMade_ = false;
  SyncFocus();
  if (row.InLevel) {
    MainMenuMusic->Pause();
    InGameMusic->Resume();
  } else {
    InGameMusic->Pause();
    MainMenuMusic->Resume();
  }
}

void TZumbrelGameForm::ShowMainMenu() { SwitchScreen(Screen::MainMenu); }

void TZumbrelGameForm::OpenPlayersDialog() {
  SetCaption(platform::Tr("Who are"), platform::Tr("you?"), 1000);
  PlayerNameE.Text = platform::Tr("NEW PLAYER");
  SwitchScreen(Screen::PlayersDialog);
  G.DialogMove = +1;
}

void TZumbrelGameForm::ShowHelp() { SwitchScreen(Screen::Help); }

void TZumbrelGameForm::ShowPackScreen(bool announce) {
  if (announce) SetCaption(platform::Tr("Select a"), platform::Tr("level pack"), 1000);
  ReadPackProgress();
  SwitchScreen(Screen::Packs);
}

void TZumbrelGameForm::OpenContinueDialog() {
  SwitchScreen(Screen::ContinueDialog);
  G.DialogMove = +1;
}

void TZumbrelGameForm::StartLevelOfPack(uint16_t pack, uint8_t index) {
  G.CurrentPack = pack;
  G.ToolMode = 0;
  LoadLevel(index);
}

void TZumbrelGameForm::StartLevel() { SwitchScreen(Screen::LevelStart); }

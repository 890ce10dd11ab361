// The game form's construction, start-up sequence and end.
#include "app/ZumbrelGameForm.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>

#include "platform/Errors.h"
#include "platform/I18n.h"

using platform::Button;
using platform::MouseButton;
using platform::Rgb;

namespace {
constexpr int HandCursor = 11;
constexpr platform::Color DialogYellow = Rgb(255, 194, 63), KnobBrown = Rgb(191, 130, 0);
}  // namespace

TZumbrelGameForm::TZumbrelGameForm(platform::Backend& backend, GameFolders folders, std::optional<uint32_t> seed)
    : Backend(backend),
      Form(backend),
      Loop(backend, Form),
      GameDir(std::move(folders.Data)),
      UserDir(std::move(folders.User)),
      FolderNotice(std::move(folders.Notice)),
      // TRANSLATORS: a main menu button, 161 px wide
      SGBtn("SGBtn", 24, 32, 161, 57, platform::Tr("Start Game")),
      // TRANSLATORS: a main menu button, 161 px wide
      OpsBtn("OpsBtn", 24, 96, 161, 57, platform::Tr("Options")),
      // TRANSLATORS: a main menu button, 161 px wide
      HlpBtn("HlpBtn", 24, 160, 161, 57, platform::Tr("How to play")),
      // TRANSLATORS: a button, 113 px wide
      ExtBtn("ExtBtn", 24, 224, 161, 57, platform::Tr("Exit")),
      // TRANSLATORS: a button, 113 px wide
      BckBtn("BckBtn", 8, 414, 113, 57, platform::Tr("Back")),
      // TRANSLATORS: a button beside the board, 105 px wide
      MenuBtn("MenuBtn", 520, 8, 105, 57, platform::Tr("Menu")),
      // TRANSLATORS: a button beside the board, 105 px wide
      HintBtn("HintBtn", 520, 184, 105, 57, platform::Tr("Hint")),
      // TRANSLATORS: a dialog button, 113 px wide
      ResumeBtn("ResumeBtn", 264, 70, 113, 57, platform::Tr("Resume")),
      // TRANSLATORS: a dialog button, 113 px wide; "&&" shows as one "&"
      SEBtn("SEBtn", 264, 142, 113, 57, platform::Tr("Save && Exit")),
      // TRANSLATORS: a button, 113 px wide
      EBtn("EBtn", 264, 214, 113, 57, platform::Tr("Exit")),
      // TRANSLATORS: a dialog button, 113 px wide
      ContBtn("ContBtn", 264, 70, 113, 57, platform::Tr("Continue")),
      // TRANSLATORS: a dialog button, 113 px wide
      NewBtn("NewBtn", 264, 142, 113, 57, platform::Tr("New Game")),
      // TRANSLATORS: a dialog button, 113 px wide
      CancelBtn("CancelBtn", 264, 214, 113, 57, platform::Tr("Cancel")),
      // TRANSLATORS: a dialog button, 113 px wide
      AddBtn("AddBtn", 264, 254, 113, 57, platform::Tr("Add Player")),
      // TRANSLATORS: a dialog button, 113 px wide
      ClsBtn("ClsBtn", 264, 232, 113, 57, platform::Tr("Close")),
      Players("Players", 248, 64, 145, 145),
      // TRANSLATORS: the name field's first text, 145 px wide; typed over
      PlayerNameE("PlayerNameE", 248, 216, 145, 19, platform::Tr("NEW PLAYER")),
      Tr1("Tr1", 240, 123, 161, 17),
      FullCh("FullCh", 240, 179, 17, 17),
      Trs1("Trs1", 0, 0, 161, 17, platform::Shape::Kind::Rectangle),
      Track1("Track1", 0, 0, 17, 17, platform::Shape::Kind::Circle),
      Fulls1("Fulls1", 0, 0, 17, 17, platform::Shape::Kind::Rectangle),
      Fulls2("Fulls2", 0, 0, 17, 17, platform::Shape::Kind::Circle),
      GameTim("GameTim", 10, 0),
      HintTim("HintTim", 1000, 0),
      StartGameTim("StartGameTim", 10, 0),
      ShuffleTim("ShuffleTim", 10, 0),
      ScoreTim("ScoreTim", 100, 0),
      HideTim("HideTim", 10, 0),
      GameMenuTim("GameMenuTim", 10, 1),
      MainMenuTim("MainMenuTim", 10, 1),
      PacksTim("PacksTim", 10, 0),
      PlayersTim("PlayersTim", 10, 1),
      OpsTim("OpsTim", 10, 1),
      DeactiveTim("DeactiveTim", 100, 0),
      HelpTim("HelpTim", 10, 0),
      ContinueTim("ContinueTim", 10, 1),
      // TRANSLATORS: a main menu button, 161 px wide: the best times and scores
      BestBtn("BestBtn", 24, 288, 161, 57, platform::Tr("Best")),
      PrevPackBtn("PrevPackBtn", 24, 24, 41, 50, "<"),
      NextPackBtn("NextPackBtn", 144, 24, 41, 50, ">"),
      // TRANSLATORS: a button of the Best screen, 161 px wide: the table of games against the clock
      TimedBtn("TimedBtn", 24, 128, 161, 57, platform::Tr("Timed")),
      // TRANSLATORS: a button of the Best screen, 161 px wide: the table of games without a clock
      RelaxedBtn("RelaxedBtn", 24, 192, 161, 57, platform::Tr("Relaxed")),
      BestTim("BestTim", 10, 0),
      // TRANSLATORS: a main menu button, 161 px wide: opens the level editor
      MakeBtn("MakeBtn", 468, 200, 161, 57, platform::Tr("Make levels")) {
  // Step 1 of the start: the only seeding of the generator.
  seed_ = seed ? *seed : static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  CreateControls();
  CreateTimers();
  CreateSounds();
}

TZumbrelGameForm::~TZumbrelGameForm() {
  if (!destroyed_) FormDestroy();
}

uint32_t TZumbrelGameForm::Random(uint32_t n) { return G.Rng.Next(n); }

void TZumbrelGameForm::CreateControls() {
  Button* buttons[] = {&SGBtn,     &OpsBtn,  &HlpBtn,      &ExtBtn,      &BckBtn,   &MenuBtn,   &HintBtn,
                       &ResumeBtn, &SEBtn,   &EBtn,        &ContBtn,     &NewBtn,   &CancelBtn, &AddBtn,
                       &ClsBtn,    &BestBtn, &PrevPackBtn, &NextPackBtn, &TimedBtn, &RelaxedBtn};
  for (Button* b : buttons) {
    b->Cursor = HandCursor;
    b->OnMouseUp = [this](MouseButton, int, int) { SGBtnMouseUp(); };
    Form.AddControl(*b);
  }
  for (Button* b : {&SGBtn, &OpsBtn, &HlpBtn, &ExtBtn, &BestBtn}) b->Visible = true;
  CreateEditorControls();
  CreateOwnLevelsControls();
  SGBtn.OnClick = [this] { SGBtnClick(); };
  OpsBtn.OnClick = [this] { OpsBtnClick(); };
  HlpBtn.OnClick = [this] { HlpBtnClick(); };
  ExtBtn.OnClick = [this] { ExtBtnClick(); };
  BckBtn.OnClick = [this] { BckBtnClick(); };
  AddBtn.OnClick = [this] { AddBtnClick(); };
  ClsBtn.OnClick = [this] { ClsBtnClick(); };
  HintBtn.OnClick = [this] { HintBtnClick(); };
  MenuBtn.OnClick = [this] { MenuBtnClick(); };
  ResumeBtn.OnClick = [this] { ResumeBtnClick(); };
  SEBtn.OnClick = [this] { SEBtnClick(); };
  EBtn.OnClick = [this] { EBtnClick(); };
  BestBtn.OnClick = [this] { BestBtnClick(); };
  PrevPackBtn.OnClick = [this] { StepBestPack(-1); };
  NextPackBtn.OnClick = [this] { StepBestPack(+1); };
  TimedBtn.OnClick = [this] { ShowBestTable(PlayMode::Timed); };
  RelaxedBtn.OnClick = [this] { ShowBestTable(PlayMode::Relaxed); };
  for (Button* b : {&ContBtn, &NewBtn, &CancelBtn}) b->OnClick = [this, b] { CancelBtnClick(*b); };
  for (Button* b : {&MenuBtn, &HintBtn})
    b->OnMouseDown = [this](MouseButton button, int x, int y) { ResumeBtnMouseDown(button, x, y); };

  Players.BackColor = DialogYellow;
  Players.Cursor = HandCursor;
  Players.OnClick = [this] { PlayersClick(); };
  Players.OnMouseUp = [this](MouseButton, int, int) { SGBtnMouseUp(); };
  Form.AddControl(Players);
  PlayerNameE.BackColor = DialogYellow;
  PlayerNameE.UpperCase = true;
  Form.AddControl(PlayerNameE);

  // The options' knobs: a track of the dialog's yellow with a brown knob.
  auto knob = [&](platform::Panel& track, platform::Shape& face, platform::Shape& knob, platform::MouseHandler down,
                  platform::MouseHandler move, platform::MouseHandler up) {
    track.BackColor = DialogYellow;
    face.BrushColor = DialogYellow;
    knob.BrushColor = KnobBrown;
    knob.Cursor = HandCursor;
    face.Visible = knob.Visible = true;
    track.AddChild(face);
    track.AddChild(knob);
    knob.OnMouseDown = std::move(down);
    knob.OnMouseMove = std::move(move);
    knob.OnMouseUp = std::move(up);
    Form.AddControl(track);
  };
  // The options' checks: a yellow square with a brown disc when set; a
  // release on either toggles.
  auto check = [&](platform::Panel& box, platform::Shape& square, platform::Shape& disc,
                   const platform::MouseHandler& up) {
    box.BackColor = DialogYellow;
    square.BrushColor = DialogYellow;
    disc.BrushColor = KnobBrown;
    square.Cursor = disc.Cursor = HandCursor;
    square.Visible = true;
    square.OnMouseUp = disc.OnMouseUp = up;
    box.AddChild(square);
    box.AddChild(disc);
    Form.AddControl(box);
  };
  knob(
      Tr1, Trs1, Track1, [this](MouseButton b, int x, int y) { Track1MouseDown(b, x, y); },
      [this](MouseButton, int x, int y) { Track1MouseMove(x, y); },
      [this](MouseButton b, int x, int y) { Track1MouseUp(b, x, y); });
  check(FullCh, Fulls1, Fulls2, [this](MouseButton b, int x, int y) { Fulls1MouseUp(b, x, y); });
  Fulls2.Visible = true;
  knob(
      MusicTr, MusicTrs, MusicKnob, [this](MouseButton b, int x, int y) { MusicKnobMouseDown(b, x, y); },
      [this](MouseButton, int x, int y) { MusicKnobMouseMove(x, y); },
      [this](MouseButton b, int x, int y) { MusicKnobMouseUp(b, x, y); });
  check(RelaxedCh, RelaxedBox, RelaxedMark, [this](MouseButton b, int x, int y) { RelaxedChMouseUp(b, x, y); });
  check(MotionCh, MotionBox, MotionMark, [this](MouseButton b, int x, int y) { MotionChMouseUp(b, x, y); });

  Form.OnMouseDown = [this](MouseButton b, int x, int y) { FormMouseDown(b, x, y); };
  Form.OnMouseMove = [this](MouseButton, int x, int y) { FormMouseMove(x, y); };
  Form.OnMouseUp = [this](MouseButton b, int x, int y) { FormMouseUp(b, x, y); };
  Form.OnAction = [this](const platform::Action& action) { FormAction(action); };
  Form.OnDeactivate = [this] { ApplicationEventsDeactivate(); };
  Form.OnHidden = [this](bool hidden) { FormHidden(hidden); };
  Form.OnClose = [this] { FormClose(); };
  Form.OnDisplayLost = [this](bool endsOnReturn) { FormDisplayLost(endsOnReturn); };
  CreateFocusItems();
}

void TZumbrelGameForm::CreateTimers() {
  struct Entry {
    platform::Timer* timer;
    void (TZumbrelGameForm::*handler)();
  };
  const Entry entries[] = {
      {&GameTim, &TZumbrelGameForm::GameTimTimer},
      {&HintTim, &TZumbrelGameForm::HintTimTimer},
      {&StartGameTim, &TZumbrelGameForm::StartGameTimTimer},
      {&ShuffleTim, &TZumbrelGameForm::ShuffleTimTimer},
      {&ScoreTim, &TZumbrelGameForm::ScoreTimTimer},
      {&HideTim, &TZumbrelGameForm::HideTimTimer},
      {&GameMenuTim, &TZumbrelGameForm::GameMenuTimTimer},
      {&MainMenuTim, &TZumbrelGameForm::MainMenuTimTimer},
      {&PacksTim, &TZumbrelGameForm::PacksTimTimer},
      {&PlayersTim, &TZumbrelGameForm::PlayersTimTimer},
      {&OpsTim, &TZumbrelGameForm::OpsTimTimer},
      {&DeactiveTim, &TZumbrelGameForm::DeactiveTimTimer},
      {&HelpTim, &TZumbrelGameForm::HelpTimTimer},
      {&ContinueTim, &TZumbrelGameForm::ContinueTimTimer},
      {&BestTim, &TZumbrelGameForm::BestTimTimer},
      {&EditTim, &TZumbrelGameForm::EditTimTimer},
      {&OwnTim, &TZumbrelGameForm::OwnTimTimer},
  };
  for (const Entry& e : entries) {
    e.timer->OnTimer = [this, h = e.handler] {
      (this->*h)();
      // A level handed over from outside opens once a player is at rest.
      OpenLevelOnStart();
      PollWrites();
    };
    Loop.AddTimer(*e.timer);
  }
}

void TZumbrelGameForm::CreateSounds() {
  auto make = [&](const char* name) { return Backend.CreateSoundPlayer(name); };
  StarSound = make("StarSound");
  MatchSound = make("MatchSound");
  NoMatchSound = make("NoMatchSound");
  ClickSound = make("ClickSound");
  CrackSound = make("CrackSound");
  UnLockSound = make("UnLockSound");
  BombSound = make("BombSound");
  ToolSound = make("ToolSound");
  AlarmSound = make("AlarmSound");
  TimeSound = make("TimeSound");
  MainMenuMusic = Backend.CreateMusicPlayer("MainMenuMusic");
  InGameMusic = Backend.CreateMusicPlayer("InGameMusic");
  MainMenuMusic->OnDeactivate = [this] { MainMenuMusicDeactivate(*MainMenuMusic); };
  InGameMusic->OnDeactivate = [this] { MainMenuMusicDeactivate(*InGameMusic); };
  SetVolumeAll(75);
}

std::string TZumbrelGameForm::RunningElsewhereMessage() const {
  return platform::Fill(
      platform::Tr("Zumbrel is already running for the players in \"%s\". Only one game at a time can keep "
                   "their progress: please go on in that game, or close it first."),
      {UserDir});
}

void TZumbrelGameForm::FormCreate() {
  // A file-size limit makes a write fail like a full disk, never kills the
  // game in the middle of one.
  std::signal(SIGXFSZ, SIG_IGN);
  // A backend whose clock moves only when told must give the same run every
  // time: its report points wait for the writer.
  WaitForWrites = Backend.Repeatable();
  // One game per players' folder: a second one would write back progress
  // the first has since changed. It leaves every file alone.
  if (!Files.IsOpen() && Files.Open(UserDir) == platform::PlayersFolder::Lock::HeldElsewhere)
    throw platform::GameError(RunningElsewhereMessage());
  Backend.OpenWindow("Zumbrel", platform::Window::ClientWidth, platform::Window::ClientHeight);
  G = GameState{};    // start values
  G.Rng.Seed(seed_);  // the only seeding of the generator
  InitBoard(G.Board);
  Form.SetCursor(1);  // cursor 1 is never loaded: the system arrow shows

  struct SoundFile {
    platform::SoundPlayer* player;
    const char* file;
  };
  const SoundFile sounds[] = {
      {MatchSound.get(), "match.wav"}, {NoMatchSound.get(), "nomatch.wav"},   {ClickSound.get(), "click.wav"},
      {CrackSound.get(), "crack.wav"}, {UnLockSound.get(), "unlock.wav"},     {BombSound.get(), "bomb.wav"},
      {StarSound.get(), "star.wav"},   {ToolSound.get(), "tool.wav"},         {AlarmSound.get(), "alarm.wav"},
      {TimeSound.get(), "time.wav"},   {MainMenuMusic.get(), "mainmenu.wav"}, {InGameMusic.get(), "ingame.wav"},
  };
  for (const SoundFile& s : sounds) s.player->Load(GameDir + s.file);

  // A missing or unreadable cursor is no error: its slot stays empty.
  const char* cursors[] = {"def.cur", "hand.cur", "trash.cur", "bomb.cur", "fire.cur"};
  for (int i = 0; i < 5; ++i) {
    try {
      Backend.LoadCursor(10 + i, platform::LoadCursorFile(GameDir + cursors[i]));
    } catch (const platform::GameError&) {
    }
  }

  for (int n = 1; n <= 5; ++n) {
    const std::string path = GameDir + std::to_string(n) + ".boa";
    HelpStreams[n] = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*HelpStreams[n]) {
      errno = ENOENT;
      platform::ThrowCannotOpen(path);
    }
    HelpAnim[n].Source = HelpStreams[n].get();
    HelpAnim[n].SourceName = path;
    try {
      HelpAnim[n].Open();
      HelpAnim[n].NextFrame();
    } catch (const platform::GameError& e) {
      // The reader's own messages do not say which file was bad.
      const std::string what = e.what();
      if (what.find(path) != std::string::npos) throw;
      throw platform::GameError(path + ": " + what);
    }
  }

  LoadCatalogue(Pics, GameDir);
  LabelDialogPictures();

  // The game font (bold 14 pt black) is the canvas default; nothing to load.

  // Where the players are kept changed, or cannot be written now: said
  // before the players (or "Who are you?") show, so nobody thinks them lost.
  if (!FolderNotice.empty()) Backend.ShowError(FolderNotice);
  // The records are the folder's, not a player's: a damaged file is said
  // once, before the players, and costs nothing but records.
  ReadRecords();

  // A register or profile that exists but cannot be read is said and left
  // as it is: the players dialog opens (with the players the register
  // named, if it could be read), and no player becomes current until one is
  // chosen whose profile can be read, so nobody's progress is written over.
  bool started = false;
  // Until a player is current (the first start), the desktop's wish holds.
  ApplyReducedMotion();
  try {
    LoadRegister();
    if (!Players.Items.empty()) {
      ApplyPlayer(ReadPlayer(Players.Items.front()));
      G.PlayerName = Players.Items.front();
      SetCaption(platform::Tr("Hello"), "", 2000);
      ShowMainMenu();
      started = true;
    }
  } catch (const platform::GameError& e) {
    Backend.ShowError(e.what());
  }
  if (!started) {
    // No register, one without a name, or an unreadable one: a first start.
    OpenPlayersDialog();
  }
  ApplyFullScreen();
  // The first frame stands for the time since the first screen started.
  lastFrameStart_ = Backend.TickCount();
  haveLastFrame_ = true;
  InGameMusic->Play();
  InGameMusic->Pause();
  MainMenuMusic->Play();
}

// Every end of the game comes through here, once: the window closed, the
// Exit button, an end signal, a lost display. What is in play is kept, then
// the message loop stops after the handler that asked, and FormDestroy
// writes what is left and waits for every write.
void TZumbrelGameForm::FormClose() {
  if (closing_) return;
  closing_ = true;
  platform::Guarded(Backend, [this] { KeepGameAtClose(); });
  InGameMusic->Pause();
  MainMenuMusic->Pause();
  Loop.Terminate();
}

void TZumbrelGameForm::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  for (platform::Timer* t : {&GameTim, &HintTim, &StartGameTim, &ShuffleTim, &ScoreTim, &HideTim, &GameMenuTim,
                             &MainMenuTim, &PacksTim, &PlayersTim, &OpsTim, &BestTim, &EditTim, &OwnTim})
    t->SetEnabled(false);
  // The rest of the end runs whatever happens to the profile; a file the
  // folder refuses is reported at the very end, once the display is back in
  // its desktop mode.
  platform::Guarded(Backend, [this] { SaveProfile(); });
  // Nothing is lost: every write handed over (settings still waiting for
  // their quiet time too) is done before the game ends, and one that
  // failed earlier gets its last chance, said again if it fails once more:
  // its data are lost with the game.
  Files.FlushAtEnd();
  for (int n = 1; n <= 5; ++n) {
    if (HelpAnim[n].State == TBOAState::Reading) HelpAnim[n].Close();
    HelpAnim[n].Source = nullptr;
    HelpStreams[n].reset();
  }
  Pics = Catalogue{};
  G.FullScreen = false;
  ApplyFullScreen();
  ReportFailedWrites();
  Files.Close();  // and the folder is free for the next game
}

void TZumbrelGameForm::FormDisplayLost(bool endsOnReturn) {
  // The end without the window: the backend draws nothing any more and
  // sends the errors to the terminal.
  displayLost_ = true;
  FormClose();
  if (endsOnReturn) FormDestroy();
}

// The game form: the one window of the game with its controls, its fourteen
// timers (one per screen, plus the score, hint and focus-loss timers) and its
// twelve sound players. It owns all game state. Its handlers keep the game's
// names; they are defined in the folder of the screen they belong to:
//   app/        start-up and end, the screen framework (frame clock, caption
//               plate, sliding dialog), the form's mouse routing
//   app/play/   the play screen: game tick, board input and tools, swaps and
//               hint, the board drawer, the HUD
//   app/flow/   levels, transitions, shuffle, saved games, the pack screen
//   app/menus/  main menu, players dialog and profiles, pause, options, how
//               to play, music and sounds
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/GameDir.h"
#include "app/GameState.h"
#include "app/Screens.h"
#include "app/editor/EditorState.h"
#include "app/ownlevels/OwnLevelsState.h"
#include "app/ownlevels/SidePlay.h"
#include "app/records/RecordsState.h"
#include "boa/BOA.h"
#include "board/CustomLevel.h"
#include "board/PlayerFiles.h"
#include "board/SavedGameFile.h"
#include "gfx/Catalogue.h"
#include "platform/Backend.h"
#include "platform/Controls.h"
#include "platform/DrawList.h"
#include "platform/Errors.h"
#include "platform/MessageLoop.h"
#include "platform/PlayersFolder.h"
#include "platform/Sound.h"
#include "platform/Timer.h"
#include "platform/Window.h"

class TZumbrelGameForm {
 public:
  // Every folder ends with the path separator. A seed makes the whole game
  // reproducible; without one the clock seeds the generator. With one folder
  // the game reads its data and keeps its players in the same place.
  TZumbrelGameForm(platform::Backend& backend, GameFolders folders, std::optional<uint32_t> seed = {});
  TZumbrelGameForm(platform::Backend& backend, std::string gameDir, std::optional<uint32_t> seed = {})
      : TZumbrelGameForm(backend, GameFolders{gameDir, gameDir, ""}, seed) {}
  ~TZumbrelGameForm();
  TZumbrelGameForm(const TZumbrelGameForm&) = delete;
  TZumbrelGameForm& operator=(const TZumbrelGameForm&) = delete;

  // Start-up: throws the error naming the file that could not be loaded.
  void FormCreate();
  void FormClose();
  void FormDestroy();
  // The display went away under the game (the X server ended at logout):
  // the game ends as at a close, without drawing (see InputSink::DisplayLost).
  void FormDisplayLost(bool endsOnReturn);
  // The game ended because its display went away (its exit status is 1).
  bool DisplayWasLost() const { return displayLost_; }
  // Closing the window keeps what the player has earned: a running level is
  // saved as "Save && Exit" saves it, and a level waiting for the click after
  // "Good Job!" or "Time out!" is ended as that click ends it (so closing
  // never dodges a lost life), its outcome carried out at once.
  void KeepGameAtClose();
  // Out of sight, where the game may be ended without a close (a browser
  // tab in the background): the level in play is saved as a close would
  // save it, and waiting settings are written; back in sight, that saved
  // game goes again, as the level plays on.
  void FormHidden(bool hidden);
  // Runs the message loop until the window is closed.
  void Run() { Loop.Run(); }
  // What a game says when another one already keeps its players.
  std::string RunningElsewhereMessage() const;

  // A uniform random integer in [0, n) from the game's one generator.
  uint32_t Random(uint32_t n);

  platform::Backend& Backend;
  platform::Window Form;
  platform::MessageLoop Loop;
  std::string GameDir;       // the data: pictures, sounds, cursors, animations, levels
  std::string UserDir;       // the register, the profiles and the saved games
  std::string FolderNotice;  // said at the start: see GameFolders::Notice
  GameState G;
  Catalogue Pics;
  TBOA HelpAnim[6];  // [1..5], each reading its file stream
  std::unique_ptr<std::ifstream> HelpStreams[6];

  // Controls.
  platform::Button SGBtn, OpsBtn, HlpBtn, ExtBtn, BckBtn, MenuBtn, HintBtn, ResumeBtn, SEBtn, EBtn, ContBtn, NewBtn,
      CancelBtn, AddBtn, ClsBtn;
  platform::ListBox Players;
  platform::Edit PlayerNameE;
  platform::Panel Tr1, FullCh;
  platform::Shape Trs1, Track1, Fulls1, Fulls2;

  // Timers.
  platform::Timer GameTim, HintTim, StartGameTim, ShuffleTim, ScoreTim, HideTim, GameMenuTim, MainMenuTim, PacksTim,
      PlayersTim, OpsTim, DeactiveTim, HelpTim, ContinueTim;

  // Sound players.
  std::unique_ptr<platform::SoundPlayer> StarSound, MatchSound, NoMatchSound, ClickSound, CrackSound, UnLockSound,
      BombSound, ToolSound, AlarmSound, TimeSound, MainMenuMusic, InGameMusic;

  // --- screen framework (app/ScreenFramework.cpp) ---
  // Off, every tick still runs in full but composes nothing: BeginFrame hands
  // out an empty picture that every drawing call clips to, and nothing is
  // presented. The frame clock is kept exactly, so the game plays the same;
  // the level simulator uses it to play thousands of games quickly.
  bool DrawFrames = true;
  // Tick pattern: a new frame from the screen's base picture ...
  platform::Picture& BeginFrame(const platform::Picture& base);
  // ... presented, freed, and the frame clock updated.
  void EndFrame();
  // The milliseconds the last EndFrame counted for its frame (10 after a
  // tick that measured nothing); the level clock runs down by it.
  uint32_t LastFrameMs = 0;
  // The last EndFrame measured nothing and slept 10 ms instead; the next
  // frame's time already holds that sleep, so clocks of real time skip it.
  bool LastFrameSlept = false;
  void DrawCaptionPlate(platform::Picture& frame);
  // Paints the translated captions into the dialogs' slide pictures.
  void LabelDialogPictures();
  platform::Canvas& FrameCanvas() { return *canvas_; }
  void SetCaption(const std::string& line1, const std::string& line2, double ms);
  bool Idle() const { return G.ShufflePos == 0 && G.TransitionPos == 0 && G.DialogPos == 0; }
  // A dialog slides out on its way back to play: the pause menu after
  // Resume, the continue dialog after Continue or New Game.
  bool ReturningToPlay() const {
    return G.DialogMove == -1 && ((GameMenuTim.Enabled() && G.Pause == PauseChoice::Resume) ||
                                  (ContinueTim.Enabled() && G.Continue != ContinueChoice::Cancel));
  }

  // --- the screens' entries (app/Screens.cpp) ---
  // Each starts its screen from any screen: the other screens' timers off,
  // the controls of the screen table (app/Screens.h) shown and the rest
  // hidden, the screen's caption and music. Tools and tests enter screens
  // through these.
  void ShowMainMenu();
  void OpenPlayersDialog();
  void OpenOptions();
  void ShowHelp();
  // announce: the bee asks for a pack (not when the continue dialog was
  // cancelled back to it).
  void ShowPackScreen(bool announce = true);
  void OpenContinueDialog();
  // A level of a pack from any screen: loaded, then its start transition
  // with the game music; a level that cannot be loaded is said and leaves
  // the player on the pack screen.
  void StartLevelOfPack(uint16_t pack, uint8_t index);
  // The level start of the level in G (loaded or continued).
  void StartLevel();
  // The screen whose timer runs, or nullptr between two screens.
  const ScreenRow* CurrentScreen() const;
  // The controls of the given groups (ControlGroup bits).
  std::vector<platform::Control*> ControlsOf(unsigned groups);

  // --- keys and pad (app/KeyboardInput.cpp) ---
  // Every action that reaches the form (platform/Actions.h): full screen on
  // any screen, the name field's Enter and Up/Down, the original pause keys
  // (MenuBtnKeyDown) where they act, the board's cursor in play, and the
  // focus of the menus' controls elsewhere.
  void FormAction(const platform::Action& action);
  void ToggleFullScreen();
  // The pad's shoulder buttons: the next (+1) or previous (-1) charged tool
  // that is aimed at a cell is armed, past the last none.
  void StepTool(int step);
  // The keyboard's cursor on the board and the focus ring of the menus'
  // items that are not push buttons (a button paints its own).
  void DrawKeyCursor(platform::Picture& frame);
  void DrawFocus(platform::Picture& frame);
  // The focus among the current screen's controls. Its list is made when
  // the screen changes (SwitchScreen, or a hand-over inside a level such as
  // the pause); SyncFocus looks for that change, and a focused control that
  // hid hands the focus on.
  platform::FocusList Focus;
  void SyncFocus();
  // What the keys and the pad reach on a screen, in Tab order.
  std::vector<platform::Focusable*> FocusablesOf(const ScreenRow* screen);
  // The spots that are no push buttons: the volume knob, the full-screen
  // check, the player link, and the pack screen's icons (app/flow/Packs.cpp).
  platform::FocusItem VolumeFocus, FullScreenFocus, PlayerLinkFocus;
  std::vector<platform::FocusItem> PackFocus;
  void CreateFocusItems();
  void CreatePackFocusItems();

  // --- handlers ---
  void MainMenuTimTimer();
  void PlayersTimTimer();
  void OpsTimTimer();
  void HelpTimTimer();
  void PacksTimTimer();
  void ContinueTimTimer();
  void StartGameTimTimer();
  void GameTimTimer();
  void ShuffleTimTimer();
  void GameMenuTimTimer();
  void HideTimTimer();
  void ScoreTimTimer();
  void HintTimTimer();
  void DeactiveTimTimer();

  void SGBtnClick();
  void OpsBtnClick();
  void HlpBtnClick();
  void ExtBtnClick();
  void BckBtnClick();
  void SGBtnMouseUp();
  void AddBtnClick();
  void PlayersClick();
  void ClsBtnClick();
  void FormMouseDown(platform::MouseButton b, int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp(platform::MouseButton b, int x, int y);
  void MenuBtnKeyDown(const platform::Action& action);
  void ApplicationEventsDeactivate();
  void MainMenuMusicDeactivate(platform::SoundPlayer& player);

  // --- the files the game writes (app/menus/Players.cpp) ---
  // The register, the profiles and the saved games go through Files, which
  // owns the players' folder from FormCreate to FormDestroy (one game per
  // folder) and writes on a thread of its own: the game hands it what to
  // write and goes on. A write the folder refuses throws nothing, the game
  // keeps everything in memory (a profile that was not written is read back
  // from there in this run, and written again at every later write point),
  // and the failures are shown once the change is complete. A player file
  // that exists but cannot be read is never written over. FormCreate opens
  // the folder on disk unless Files was opened before (on a MemoryFolder).
  platform::PlayersFolder Files;
  // Every report point first waits for the writer to finish what it was
  // handed, so the failures of a change show at its end, as one box. Set by
  // FormCreate on the headless backend, whose runs must come out the same
  // every time; on the real one the failures show at the first timer tick
  // after the writer has caught up, and a frame never waits for the disk.
  bool WaitForWrites = false;
  // Shows the failures of Files not shown yet, all in one error box.
  void ReportFailedWrites();
  // After every timer tick: settings whose quiet time is up are handed over,
  // failures that came back are shown.
  void PollWrites();
  // The current player's settings changed (the volume by a key, full screen
  // by F11): the profile is written once they have stood still for
  // PlayersFolder::QuietMs, or with the next progress, whichever comes first.
  void WriteSettings();

  // --- players and profile (app/menus/Players.cpp) ---
  void LoadProfile();
  void SaveProfile();  // a failure is left in Files for the caller to report
  // LoadProfile in two steps, so that a player becomes current only once the
  // profile has been read: ReadProfile changes nothing and gives nullopt when
  // the player has no profile yet; it throws when one exists but cannot be
  // read. ApplyProfile puts it (or the new-profile values) into the game.
  // The player's settings file is read with it (a missing or damaged one
  // gives the defaults, and is never a reason not to play).
  struct PlayerFiles {
    std::optional<ProfileData> Profile;
    PlayerSettings Settings;
    bool SettingsFound = false;
    std::string SettingsError;  // the settings file exists but could not be read
  };
  std::optional<ProfileData> ReadProfile(const std::string& name);
  PlayerFiles ReadPlayer(const std::string& name);
  void ApplyProfile(const std::optional<ProfileData>& profile);
  void ApplyPlayer(const PlayerFiles& files);
  // Hands the profile over now, as it stands (the shown score goes on
  // counting), and shows a failure: the profile is written whenever the
  // player would mind losing a change (the end of a level, a changed option).
  void WriteProgress();
  // A name whose files fit the players' folder's file system.
  bool NameFitsFolder(const std::string& name) const;
  // "Welcome, NAME", cut to the room the main menu has for it.
  const std::string& Greeting();
  void LoadRegister();
  void SaveRegister();             // likewise
  void SetVolumeAll(int percent);  // music and effects alike
  // The two volumes: the two musics, and the ten effects. StarSound carries
  // the effects' volume, which the profile's one volume byte keeps.
  void SetMusicVolume(int percent);
  void SetEffectsVolume(int percent);
  int MusicVolume() const;
  int EffectsVolume() const;
  // The settings file (board/PlayerSettings.h) of the current player, as
  // the game holds it now; it is written beside every profile write.
  std::string EncodeSettingsNow();
  // Reduced motion follows the player's setting, or the desktop's wish
  // while the player has not set it.
  void ApplyReducedMotion();

  // --- options (app/menus/Options.cpp) ---
  void ApplyFullScreen();
  void Track1MouseDown(platform::MouseButton b, int x, int y);
  void Track1MouseMove(int x, int y);
  void Track1MouseUp(platform::MouseButton b, int x, int y);
  void Fulls1MouseUp(platform::MouseButton b, int x, int y);
  void ShowSettingsWhileSliding();
  // The knob where the volume puts it.
  void PlaceKnob();
  // The volume turned by a key, in steps of 5 %, and kept.
  void StepVolume(int step);

  // --- options: the music knob, the relaxed and reduced-motion checks (app/menus/Options.cpp) ---
  // Tr1 and its knob Track1 are the effects' volume. The music's track stands
  // above it; the two checks stand above and below the full-screen check.
  platform::Panel MusicTr{"MusicTr", 240, 72, 161, 17};
  platform::Shape MusicTrs{"MusicTrs", 0, 0, 161, 17, platform::Shape::Kind::Rectangle};
  platform::Shape MusicKnob{"MusicKnob", 0, 0, 17, 17, platform::Shape::Kind::Circle};
  platform::Panel RelaxedCh{"RelaxedCh", 240, 150, 17, 17};  // "Relaxed (no clock)"
  platform::Shape RelaxedBox{"RelaxedBox", 0, 0, 17, 17, platform::Shape::Kind::Rectangle};
  platform::Shape RelaxedMark{"RelaxedMark", 0, 0, 17, 17, platform::Shape::Kind::Circle};
  platform::Panel MotionCh{"MotionCh", 240, 204, 17, 17};  // "Reduced motion"
  platform::Shape MotionBox{"MotionBox", 0, 0, 17, 17, platform::Shape::Kind::Rectangle};
  platform::Shape MotionMark{"MotionMark", 0, 0, 17, 17, platform::Shape::Kind::Circle};
  platform::FocusItem MusicFocus, RelaxedFocus, MotionFocus;
  // While the music knob is dragged: the x inside it where it was grabbed.
  std::optional<int> MusicGrab;
  void MusicKnobMouseDown(platform::MouseButton b, int x, int y);
  void MusicKnobMouseMove(int x, int y);
  void MusicKnobMouseUp(platform::MouseButton b, int x, int y);
  void StepMusicVolume(int step);
  // A check toggled by a click released over it, or by Enter on its focus.
  void ToggleRelaxed();
  void ToggleReducedMotion();
  void RelaxedChMouseUp(platform::MouseButton b, int x, int y);
  void MotionChMouseUp(platform::MouseButton b, int x, int y);
  // Both knobs and both checks as the settings stand.
  void ShowOptionSettings();
  // A player who keeps one volume for all (every player from before the two
  // knobs, and every new one) turns it with the effects knob as always: the
  // music follows that knob while the two volumes are equal and the player
  // has never turned the music knob (PlayerSettings::MusicApart).
  bool MusicFollowsEffects() const;
  bool effectsDragTakesMusic_ = false;  // decided when the effects knob is grabbed
  // The credits line standing still under reduced motion: its pieces, each
  // fitting the line, shown one after the other.
  std::vector<std::string> stillCredits_;
  double stillCreditsMs_ = 0;
  void DrawStillCredits(platform::Canvas& canvas);
  // The level transitions and the shuffle run this many times faster under
  // reduced motion (a quarter of the time).
  double TransitionSpeed() const { return G.ReducedMotion ? 4.0 : 1.0; }

  // --- the play screen (app/play/) ---
  // Wrappers over the rules that add what the form does: the sound of a
  // resolution, the tool bar, the hint timer. Inside the form the free
  // functions of board/Rules.h are reached with ::.
  bool FindMatches();
  void ResolveMarked();
  bool FindMove();
  bool LevelCleared();  // also stops the hint timer
  void StartSwap(int a, int b);
  // One tick of a swap of cell a; returns where its object is drawn.
  struct DrawPos {
    double X, Y;
  };
  DrawPos AdvanceSwap(int a);
  void DrawTimeBar(platform::Picture& frame, int length, const platform::Picture& fill);
  // The bar's visible length for the time left (0 without a time limit).
  int TimeBarLength() const;
  // The board drawer (app/play/BoardDrawer.cpp). The play screen's pass,
  // which also steps the moving objects:
  void BoardPass(platform::Picture& frame);
  // The board standing still, column by column: cells and nets with one
  // fade for all (transitions, pause), and with objectFade (the shuffle)
  // also each cell's object with the fade it gives for the cell's index.
  void DrawCellsAndNets(platform::Picture& frame, uint8_t fade,
                        const std::function<uint8_t(int)>& objectFade = nullptr);
  void DrawScoreAndLives();  // in the frame canvas's current font
  int LivesShown() const;
  void HintBtnClick();
  // The play screen's share of the form's mouse handlers.
  void BoardMouseDown(platform::MouseButton b, int x, int y);
  void BoardMouseUp(int x, int y);
  // A left press on `cell` (NoCell: off the board), by the mouse or the
  // keyboard's cursor: the click that ends a level, the armed tool, picking
  // up, putting down (the click swap).
  void BoardPick(int cell);
  // The cursor for the pointer at (x, y) on any screen.
  int CursorAt(int x, int y) const;
  void ToolBarClick(int x, int y);
  // A press on the tool bar's slot 1..4 (0: none), by the mouse or a key.
  void ToolSlotPress(int slot);
  void UseTool(int cell);
  void DrawToolBar();
  bool TickBusy = false;  // set by every animation step of the current game tick

  // One tick of a sliding dialog, shared by the four dialogs.
  struct DialogSpec {
    const platform::Picture* ControlsPicture;
    int Left, Offset;
    bool KeepCaptionUp;                                 // the bee keeps talking while the dialog runs
    bool SilenceWhenClosed;                             // the caption ends with the slide-out
    std::function<void(platform::Picture&)> DrawUnder;  // drawn before the panel
    std::function<void()> DrawText;                     // after the caption plate
    std::function<void()> PlaceControls;                // the slide-in has ended
    std::function<void()> FollowUp;                     // the slide-out has ended
  };
  void DialogTick(platform::Timer& timer, const DialogSpec& spec);

  // --- pause (app/menus/Pause.cpp) ---
  void MenuBtnClick();
  void ResumeBtnClick();
  void SEBtnClick();
  void EBtnClick();
  void ResumeBtnMouseDown(platform::MouseButton b, int x, int y);

  // --- saved games and the continue dialog (app/flow/SavedGame.cpp) ---
  std::string SavedGameFileName() const;  // UserDir + SavedGameNameNow()
  // The current pack's saved game in the players' folder, e.g. ANNA016.dat.
  std::string SavedGameNameNow() const { return SavedGameName(G.PlayerName, G.CurrentPack); }
  bool SaveGame();  // waits for the write: false when it failed (the failure is left in Files)
  void LoadSavedGame();
  void CancelBtnClick(platform::Button& sender);

  // --- the pack screen and the end of a level (app/flow/Packs.cpp, app/flow/LevelEnd.cpp) ---
  void PacksMouseMove(int x, int y);
  bool PacksMouseUp(platform::MouseButton b, int x, int y);
  // The pack chosen by a release on its icon or by the focus: a grey one is
  // refused. False when nothing was chosen.
  bool ChoosePack(uint16_t pack);
  void UnlockPacks();
  // A pack may be chosen (the first column always); its icon with the
  // corner at (x, y), in colour when it may be chosen and grey otherwise.
  bool PackOpen(uint16_t pack) const;
  void DrawPackIcon(platform::Picture& frame, uint16_t pack, int x, int y);
  // The click after "Good Job!" or "Time out!": decides the level's outcome
  // and starts the level end. False when the level is not waiting for it.
  bool EndLevelOnClick();
  // The level end transition has run out: its outcome is carried out.
  void FinishLevelEnd();

  // --- main menu's share of the form's mouse handlers (app/menus/) ---
  void MainMenuMouseMove(int x, int y);
  bool MainMenuMouseUp(platform::MouseButton b, int x, int y);

  // --- relaxed play and the run through a pack (app/flow/LoadLevel.cpp, SavedGame.cpp; app/play/Hud.cpp) ---
  // How a level that is loaded stands to the run through its pack: a pack
  // chosen, "New Game" or a tool starts a new run from nothing; the level
  // after a finished one (the next, or the same again after a lost one)
  // goes on with the run, which takes the finished level's points, as does
  // a place in the pack continued with its note.
  enum class LevelRun : uint8_t { New, GoesOn };
  // The time bar of a relaxed level, which has no time to show.
  void DrawUntimedBar(platform::Picture& frame);
  // The note kept in the player's settings beside the pack's saved game of
  // these bytes: the level's mode, its time played and points, the run.
  void NoteSavedGame(std::string_view bytes);
  // The current pack's saved game goes, and its note with it.
  void DropSavedGame();

  // --- levels and shuffle (app/flow/) ---
  // false: not loaded, the error shown, back on the pack screen
  bool LoadLevel(uint8_t index, LevelRun run = LevelRun::New);
  void ShuffleBoard();  // the mixing at the shuffle's midpoint

  // --- the focus on a screen's default item (app/KeyboardInput.cpp) ---
  // The last input was a key or the pad, not the mouse: a screen that opens
  // now shows its focus at once on its default item (a dialog once it
  // stands open).
  bool KeysLead = false;
  // The item a screen offers first: Enter or A uses it where no focus shows,
  // and the first arrow shows the focus there. Start Game, Continue, Resume,
  // Close, Back, the pack to play next (NextPackFocus); nullptr on a screen
  // without a case here: its first item that can have the focus.
  platform::Focusable* DefaultFocus(const ScreenRow* screen);

  // --- the pack screen's progress (app/flow/Packs.cpp) ---
  // What an open pack's plate under its icon shows: the levels won (timed,
  // and relaxed only), the level a choice would start, a finish only relaxed.
  struct PackProgress {
    bool Open = false;
    uint16_t WonTimed = 0, WonRelaxedOnly = 0;
    int8_t Next = -1;  // none
    bool DoneOnlyRelaxed = false;
    bool operator==(const PackProgress&) const = default;
  };
  // Reads the progress of every pack (the settings, the saved games' levels)
  // and redraws the plates that changed; the pack screen's entry calls it,
  // so a frame only copies the plates.
  void ReadPackProgress();
  PackProgress PackProgressOf[10];  // in the order 1, 2, 4 ... 512
  // The first open pack with a level left to win (else the first open pack).
  platform::FocusItem* NextPackFocus();

  // --- records: best times and pack scores, and the Best screen (app/records/) ---
  RecordsState Records;
  platform::Button BestBtn;  // main menu "Best"
  // The Best screen's own: the previous and next pack, and its two tables.
  platform::Button PrevPackBtn, NextPackBtn, TimedBtn, RelaxedBtn;
  platform::Timer BestTim;
  // Records.dat, once the players' folder is open at the start.
  void ReadRecords();
  // The winning click, after the time bonus: the level is won for the
  // player in its mode, its time offered, a finished pack marked done and
  // its score offered; the book is handed to the writer when it changed.
  void KeepWin();
  void ShowBest();
  void DrawBestTable();  // into Records.Table, when what it shows changed
  void BestTimTimer();
  void BestBtnClick();
  // The pack the Best screen shows, a step along the ten (round).
  void StepBestPack(int step);
  void ShowBestTable(PlayMode mode);
  // Left and Right step the pack, the shoulder buttons switch the table:
  // whether the action was one of these.
  bool BestScreenAction(const platform::Action& action);

  // --- the level editor (app/editor/) ---
  EditorState Editor;
  platform::Timer EditTim{"EditTim", 10, 0};
  platform::Button MakeBtn;  // main menu "Make levels", beside the title, clear of the dialogs
  void MakeBtnClick();
  // The editor as it was left (a new level the first time); Back goes to
  // where ReturnTo says.
  void ShowEditor();
  // The editor on a level of "My levels" (fileName its file there; "" for a
  // level not saved yet), what was open before put aside; a level open with
  // changes not saved is kept at the first call (false, the bee asks), and
  // dropped at the next. NewLevelInEditor: a new level, as the first entry
  // makes one.
  bool EditLevel(const CustomLevel& level, const std::string& fileName);
  bool NewLevelInEditor();
  void EditTimTimer();
  void CreateEditorControls();
  std::vector<platform::Control*> EditorControlList();
  std::vector<platform::Focusable*> EditorFocusables();
  // The editor's share of the form's mouse handlers and actions; whether
  // it took the action.
  void EditorMouseDown(platform::MouseButton b, int x, int y);
  void EditorMouseMove(int x, int y);
  void EditorMouseUp(platform::MouseButton b, int x, int y);
  bool EditorAction(const platform::Action& action);
  // Changes of the level, each one step of undo.
  void EditorPaint(int cell, uint8_t code);
  void EditorChange(const std::function<void(LevelData&)>& change);
  void EditorUndo(bool redo);
  void EditorClear();
  void EditorStartFrom();
  // After every change: the faults found again, a proof that no longer
  // holds dropped, the background of the level's theme.
  void EditorChanged();
  // The title as typed in the panel (cleaned), a change when it is new.
  void EditorTakeTitle();
  void EditorTry();
  void EditorCheck();
  void EditorSave();
  void EditorCopyCode();
  void EditorBack();
  void OpenEditorPanel(bool open);
  void CreateEditorPanelControls();
  void DrawEditorPanel(platform::Picture& frame);
  // The focus list again: the screen's own items changed (the panel).
  void RemakeFocus();

  // --- a level from outside: the command line, the page's #level= (app/ownlevels/OpenFromOutside.cpp) ---
  // The level from outside that waits for a player at rest in the menus.
  std::optional<CustomLevel> LevelOnStart;
  // A level read from outside the game: a bad one's message is shown at
  // once and the game goes on where it is; a good one waits in
  // LevelOnStart (a later one takes its place).
  void OpenFromOutside(const LevelRead& read);
  // After every timer tick: the waiting level opens as a friend's level
  // once a player is current and stands on the main menu, the pack screen,
  // the own levels, the help or the Best screen, with no dialog under way
  // (a first start has chosen its player, a level in play has ended).
  void OpenLevelOnStart();

  // --- the players' own levels: "My levels" and "Levels from friends" (app/ownlevels/) ---
  // Each player's levels are files in the players' folder, in
  // "My levels/NAME/" and "Levels from friends/NAME/".
  OwnLevelsState Own;
  platform::Timer OwnTim{"OwnTim", 10, 0};
  // The files of the current player's folder of levels, each read (one that
  // cannot be read, or is no level, listed as damaged); a folder that cannot
  // be listed is said, and lists nothing.
  std::vector<OwnLevelEntry> ListOwnLevels(bool friends);
  // Writes a level into "My levels": fileName "" takes a free name from its
  // title (and gives it back), any other is written over. False when the
  // write failed: it is said, and the level is kept in memory and written
  // again at the next write (as a profile is).
  bool SaveMyLevel(const CustomLevel& level, std::string& fileName);
  // A failure is said.
  void RemoveOwnLevel(bool friends, const std::string& fileName);
  // A level from a friend into "Levels from friends", where it is the one
  // chosen; the same board there already is chosen instead, and nothing is
  // written. False when it could not be written (said).
  bool AddFriendLevel(const CustomLevel& level);
  // A level opened from outside (a file, a code): added to the friends'
  // levels, then played; its end comes back to them.
  void OpenSharedLevel(const CustomLevel& level);
  // The screen, on the player's own levels or their friends'.
  void ShowOwnLevels(bool friends);
  // The same after a level played from there: the bee says how it went.
  void BackToOwnLevels(bool friends);
  void OwnTimTimer();
  void CreateOwnLevelsControls();
  std::vector<platform::Control*> OwnLevelsControlList();
  // What the keys and the pad reach there; its default (the list).
  std::vector<platform::Focusable*> OwnLevelsFocusables();
  platform::Focusable* OwnLevelsDefaultFocus();
  // Up and Down walk the list, the shoulders switch the tabs, Back leaves
  // (or ends the code entry), Enter in the code field tries the code:
  // whether the action was one of these.
  bool OwnLevelsAction(const platform::Action& action);

  // --- levels outside the packs (app/ownlevels/) ---
  SidePlay Side;
  // Plays a level that belongs to no pack from `level` instead of a file:
  // the player's score, lives and tool charges are kept aside (the level
  // starts with none), nothing of the packs or saved games is touched, and
  // its end goes back to where `origin` says. False when it could not be
  // loaded (the error shown, back where it came from).
  bool PlaySideLevel(const LevelData& level, const std::string& title, SideOrigin origin);
  // The side level is over (its end ran out, or the game closes): the
  // player's own are back; with goBack, the game goes where it came from.
  // One that never played (it could not be loaded) leaves no outcome.
  void EndSideLevel(bool goBack, bool played = true);
  // The winning click of a side level: its best time and score are kept
  // (app/ownlevels/).
  void KeepSideWin();

 private:
  void SwitchScreen(Screen screen);
  void CreateControls();
  void CreateTimers();
  void CreateSounds();
  void WriteProfile();
  std::string ProfileFileName() const { return ProfileFile(G.PlayerName); }
  std::string SettingsFileName() const { return SettingsFile(G.PlayerName); }

  bool destroyed_ = false;
  bool closing_ = false;      // FormClose has run
  bool displayLost_ = false;  // the end came from a lost display
  uint32_t seed_ = 0;
  bool keptWhileHidden_ = false;  // FormHidden saved the level in play
  // The frame of the current tick: it records what the tick draws into
  // frameList_, which the window then draws where it changed.
  platform::Picture frame_;
  platform::DrawList frameList_;
  std::unique_ptr<platform::Canvas> canvas_;
  uint32_t frameStart_ = 0, lastFrameStart_ = 0;
  bool haveLastFrame_ = false;
  // The time bar's fill mask, blackened afresh by every DrawTimeBar; kept so
  // that a tick allocates nothing for it.
  platform::Picture timeBarMask_;
  std::pair<int, uint64_t> timeBarMaskMade_{-1, 0};  // the length and source it was made for
  platform::Button* focusedButton_ = nullptr;        // shows the keyboard's focus
  // The screen the focus list was made for; false: none made since the last
  // SwitchScreen.
  const ScreenRow* focusScreen_ = nullptr;
  bool focusMade_ = false;
  // The screen's default waits to show until its dialog stands open.
  bool focusAwaitsOpen_ = false;
  // The plates under the pack icons, each drawn once over its piece of the
  // menu background for the progress it shows (PackProgressOf).
  platform::Picture packPlates_[10];
  PackProgress packPlatesMadeFor_[10];
  uint64_t packPlatesBackground_ = 0;  // the version of the background they were drawn over
  // The screen is a dialog that does not stand open: no focus.
  bool FocusShut() const;
  // The greeting as last cut to fit, and the name it was cut from.
  std::string greeting_, greetingName_;
};

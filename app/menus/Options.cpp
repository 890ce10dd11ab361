// The options dialog: the music and effects volumes, the relaxed mode of
// the next level, full screen and reduced motion, all settings of the
// current player (written with the profile and the settings file); the
// switching of the window between full screen and its normal size; reduced
// motion as the player or the desktop asks.
//
//   OpsBtnClick / ClsBtnClick ...... opening and closing the dialog
//   OpsTimTimer .................... the sliding dialog and its labels
//   Track1MouseDown / Move / Up .... the effects knob (the music may follow)
//   MusicKnobMouseDown / Move / Up . the music knob
//   Fulls1MouseUp, RelaxedChMouseUp,
//   MotionChMouseUp, ToggleRelaxed,
//   ToggleReducedMotion ............ the three checks
//   ApplyReducedMotion ............. the player's choice, else the desktop's
//   ApplyFullScreen ................ the window follows FullScreen
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/Layout.h"
#include "app/ZumbrelGameForm.h"
#include "board/Rules.h"
#include "platform/I18n.h"

namespace {

// The knob's left edge runs over the track's width less its own.
// Each setting is written with the profile: a click or the release of a drag
// at once, the steps of a key once they have stood still a while.
constexpr int KnobTravel = 161 - 17;
constexpr int VolumeKeyStep = 5;  // percent a key turns the volume

// Where the controls stand once the dialog is open (the panel's top at 13):
// the music above the effects, each track under its label, the relaxed
// check above the full-screen check and reduced motion below it.
constexpr int OpenPanelTop = 333;  // RoundEven(5000 / 15): DialogPos when open
constexpr int MusicTop = 72, EffectsTop = 121, RelaxedTop = 150, FullScreenTop = 177, MotionTop = 204, CloseTop = 231;
constexpr int KnobLabelAbove = 26;  // a knob's label stands this far above its track
// The controls picture (OpsMenu) begins at the music track, at x 241.
constexpr int PictureLeft = 241, PictureTop = MusicTop;
// A check's label: right of its box, as wide as the panel's field leaves.
constexpr int CheckLabelLeft = 260, CheckLabelWidth = 180, CheckLabelSmallest = 9;

void PaintTree(const platform::Control& c, platform::Picture& frame) {
  c.Paint(frame);
  for (const platform::Control* child : c.Children())
    if (child->Visible) PaintTree(*child, frame);
}

int KnobLeft(int volume) { return std::clamp(volume, 0, 100) * KnobTravel / 100; }

// A knob dragged to x (inside it): its new left edge, or nullopt while it
// stays (grabbing without moving keeps the volume as it was, even where the
// knob's position would round it to a neighbouring value).
std::optional<int> DraggedKnob(const platform::Shape& knob, int grab, int x) {
  const int left = std::clamp(knob.Left + x - grab, 0, KnobTravel);
  if (left == knob.Left) return std::nullopt;
  return left;
}

// A check counts a release over its box only: a press that slid off is
// nothing, like any check box.
bool ReleasedOver(const platform::Control& box, int x, int y) {
  return x >= 0 && y >= 0 && x < box.Width && y < box.Height;
}

// The translated label of a check, at the largest size that fits the panel.
void CheckLabel(platform::Canvas& canvas, int top, const char* english) {
  const std::string text = platform::Tr(english);
  const platform::Font base = canvas.font;
  canvas.font = platform::FitFont(text, base, CheckLabelWidth, CheckLabelSmallest);
  // A smaller size stands lower, so that the line keeps its middle.
  canvas.TextOut(CheckLabelLeft, top - 3 + (platform::TextHeight(base) - platform::TextHeight(canvas.font)) / 2, text);
  canvas.font = base;
}

void KnobLabel(platform::Canvas& canvas, const platform::Control& track, const std::string& text) {
  canvas.TextOut(track.Left + (track.Width - canvas.TextWidth(text)) / 2, track.Top - KnobLabelAbove, text);
}

}  // namespace

void TZumbrelGameForm::OpsBtnClick() {
  // A dialog just opened stands at 0 until its first tick: the button waits
  // until it has gone again.
  if (G.DialogPos != 0 || G.DialogMove != 0) return;
  OpenOptions();
}

void TZumbrelGameForm::OpenOptions() {
  ShowOptionSettings();
  // A drag that never saw its button released must not go on in this opening.
  G.KnobGrab.reset();
  MusicGrab.reset();
  SwitchScreen(Screen::Options);
  G.DialogMove = +1;
}

void TZumbrelGameForm::ClsBtnClick() {
  Tr1.Visible = FullCh.Visible = ClsBtn.Visible = false;
  MusicTr.Visible = RelaxedCh.Visible = MotionCh.Visible = false;
  // A drag whose release never came has still set the volume.
  if (G.KnobGrab || MusicGrab) {
    G.KnobGrab.reset();
    MusicGrab.reset();
    WriteProgress();
  }
  G.DialogMove = -1;
}

void TZumbrelGameForm::OpsTimTimer() {
  DialogTick(OpsTim, DialogSpec{
                         .ControlsPicture = &Pics.OpsMenu,
                         .Left = PictureLeft,
                         .Offset = OpenPanelTop - PictureTop,
                         .KeepCaptionUp = false,
                         .SilenceWhenClosed = false,
                         .DrawUnder = nullptr,
                         .DrawText =
                             [this] {
                               // While it slides, the player's settings
                               // stand over the picture where the real
                               // controls will stand.
                               if (G.DialogMove != 0) ShowSettingsWhileSliding();
                               platform::Canvas& c = FrameCanvas();
                               // TRANSLATORS: the label over the music's volume knob, at most 160 px
                               KnobLabel(c, MusicTr, platform::Tr("Music"));
                               // TRANSLATORS: the label over the sound effects' volume knob, at most 160 px
                               KnobLabel(c, Tr1, platform::Tr("Effects"));
                               // TRANSLATORS: a check in the options; the next level is played without a time limit
                               CheckLabel(c, RelaxedCh.Top, platform::TrNoop("Relaxed (no clock)"));
                               CheckLabel(c, FullCh.Top, platform::TrNoop("Full Screen"));
                               // TRANSLATORS: a check in the options: no sliding, scrolling or flying for show
                               CheckLabel(c, MotionCh.Top, platform::TrNoop("Reduced motion"));
                             },
                         .PlaceControls =
                             [this] {
                               MusicTr.Top = MusicTop;
                               Tr1.Top = EffectsTop;
                               RelaxedCh.Top = RelaxedTop;
                               FullCh.Top = FullScreenTop;
                               MotionCh.Top = MotionTop;
                               ClsBtn.Top = CloseTop;
                               for (platform::Control* c : ControlsOf(OptionsControls)) c->Visible = true;
                             },
                         .FollowUp = [this] { ShowMainMenu(); },
                     });
}

// The controls picture that slides with the panel shows the knobs and the
// checks as they stand by default; the player's own settings are painted
// over it where the real controls will stand, so nothing jumps when they
// appear.
void TZumbrelGameForm::PlaceKnob() { Track1.Left = KnobLeft(EffectsVolume()); }

void TZumbrelGameForm::ShowOptionSettings() {
  PlaceKnob();
  MusicKnob.Left = KnobLeft(MusicVolume());
  Fulls2.Visible = G.FullScreen;
  RelaxedMark.Visible = G.Settings.Relaxed;
  MotionMark.Visible = G.ReducedMotion;
}

bool TZumbrelGameForm::MusicFollowsEffects() const {
  return MusicVolume() == EffectsVolume() && !G.Settings.MusicApart;
}

void TZumbrelGameForm::StepVolume(int step) {
  const int volume = std::clamp(EffectsVolume() + step * VolumeKeyStep, 0, 100);
  if (MusicFollowsEffects())
    SetVolumeAll(volume);
  else
    SetEffectsVolume(volume);
  ShowOptionSettings();
  // A held key steps many times a second: written once it is let go.
  WriteSettings();
}

void TZumbrelGameForm::StepMusicVolume(int step) {
  SetMusicVolume(std::clamp(MusicVolume() + step * VolumeKeyStep, 0, 100));
  G.Settings.MusicApart = true;
  ShowOptionSettings();
  WriteSettings();
}

void TZumbrelGameForm::ShowSettingsWhileSliding() {
  const int shift = RoundEven(G.DialogPos / 15) - OpenPanelTop;
  MusicTr.Top = MusicTop + shift;
  Tr1.Top = EffectsTop + shift;
  RelaxedCh.Top = RelaxedTop + shift;
  FullCh.Top = FullScreenTop + shift;
  MotionCh.Top = MotionTop + shift;
  for (const platform::Control* c : {&MusicTr, &Tr1, &RelaxedCh, &FullCh, &MotionCh})
    PaintTree(*c, FrameCanvas().Target());
}

// While the knob is dragged, KnobGrab holds the x inside the knob where it
// was grabbed, so that the knob keeps that point under the pointer.
void TZumbrelGameForm::Track1MouseDown(platform::MouseButton b, int x, int) {
  if (b == platform::MouseButton::Left) {
    G.KnobGrab = x;
    effectsDragTakesMusic_ = MusicFollowsEffects();
  }
  ClickSound->Play();
}

void TZumbrelGameForm::Track1MouseMove(int x, int) {
  if (!G.KnobGrab) return;
  const std::optional<int> left = DraggedKnob(Track1, *G.KnobGrab, x);
  if (!left) return;
  Track1.Left = *left;
  if (effectsDragTakesMusic_) {
    SetVolumeAll(*left * 100 / KnobTravel);
    MusicKnob.Left = *left;
  } else {
    SetEffectsVolume(*left * 100 / KnobTravel);
  }
}

void TZumbrelGameForm::Track1MouseUp(platform::MouseButton b, int, int) {
  // Only the button that drags ends the drag; the volume it set is kept.
  if (b != platform::MouseButton::Left || !G.KnobGrab) return;
  G.KnobGrab.reset();
  WriteProgress();
}

void TZumbrelGameForm::MusicKnobMouseDown(platform::MouseButton b, int x, int) {
  if (b == platform::MouseButton::Left) MusicGrab = x;
  ClickSound->Play();
}

void TZumbrelGameForm::MusicKnobMouseMove(int x, int) {
  if (!MusicGrab) return;
  const std::optional<int> left = DraggedKnob(MusicKnob, *MusicGrab, x);
  if (!left) return;
  MusicKnob.Left = *left;
  SetMusicVolume(*left * 100 / KnobTravel);
  G.Settings.MusicApart = true;
}

void TZumbrelGameForm::MusicKnobMouseUp(platform::MouseButton b, int, int) {
  if (b != platform::MouseButton::Left || !MusicGrab) return;
  MusicGrab.reset();
  WriteProgress();
}

void TZumbrelGameForm::ToggleRelaxed() {
  G.Settings.Relaxed = !G.Settings.Relaxed;
  RelaxedMark.Visible = G.Settings.Relaxed;
  ClickSound->Play();
  WriteProgress();
}

void TZumbrelGameForm::ToggleReducedMotion() {
  // From now on the player's own choice, whatever the desktop asks.
  G.Settings.ReducedMotion = !G.ReducedMotion;
  ApplyReducedMotion();
  ClickSound->Play();
  WriteProgress();
}

void TZumbrelGameForm::ApplyReducedMotion() {
  G.ReducedMotion = G.Settings.ReducedMotion.value_or(Backend.PrefersReducedMotion());
  G.FallSpeed = G.ReducedMotion ? ReducedMotionFallSpeed : 1.0;
  MotionMark.Visible = G.ReducedMotion;
}

void TZumbrelGameForm::RelaxedChMouseUp(platform::MouseButton, int x, int y) {
  if (ReleasedOver(RelaxedCh, x, y)) ToggleRelaxed();
}

void TZumbrelGameForm::MotionChMouseUp(platform::MouseButton, int x, int y) {
  if (ReleasedOver(MotionCh, x, y)) ToggleReducedMotion();
}

void TZumbrelGameForm::Fulls1MouseUp(platform::MouseButton, int x, int y) {
  // The press that started this may have slid off the box: like any check
  // box, only a release over it counts.
  if (!ReleasedOver(FullCh, x, y)) return;
  Fulls2.Visible = !Fulls2.Visible;
  G.FullScreen = Fulls2.Visible;
  ClickSound->Play();
  ApplyFullScreen();
  WriteProgress();
}

void TZumbrelGameForm::ApplyFullScreen() {
  // Full screen here is a borderless desktop-size window with the picture
  // scaled; the desktop's own resolution is never changed, and the backend
  // puts the window back at its size in the middle of the screen. What it
  // reports is what the window really is, so a switch that failed either
  // way is tried again by the next call.
  if (G.FullScreen && !G.ModeSwitched)
    G.ModeSwitched = Backend.SetFullScreen(true);
  else if (!G.FullScreen && G.ModeSwitched)
    G.ModeSwitched = Backend.SetFullScreen(false);
}

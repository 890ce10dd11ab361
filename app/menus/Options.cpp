// The options dialog: the volume slider and the full-screen check, both
// settings of the current player (written with the profile), and the
// switching of the window between full screen and its normal size.
//
//   OpsBtnClick / ClsBtnClick ...... opening and closing the dialog
//   OpsTimTimer .................... the sliding dialog and its labels
//   Track1MouseDown / Move / Up .... the volume knob
//   Fulls1MouseUp .................. the full-screen check
//   ApplyFullScreen ................ the window follows FullScreen
#include <algorithm>
#include <cmath>

#include "app/Layout.h"
#include "platform/I18n.h"
#include "app/ZumbrelGameForm.h"

namespace {

// The knob's left edge runs over the track's width less its own.
// Each setting is written with the profile: a click or the release of a drag
// at once, the steps of a key once they have stood still a while.
constexpr int KnobTravel = 161 - 17;
constexpr int VolumeKeyStep = 5;  // percent a key turns the volume


void PaintTree(const platform::Control& c, platform::Picture& frame) {
  c.Paint(frame);
  for (const platform::Control* child : c.Children())
    if (child->Visible) PaintTree(*child, frame);
}

}  // namespace

void TZumbrelGameForm::OpsBtnClick() {
  // A dialog just opened stands at 0 until its first tick: the button waits
  // until it has gone again.
  if (G.DialogPos != 0 || G.DialogMove != 0) return;
  OpenOptions();
}

void TZumbrelGameForm::OpenOptions() {
  PlaceKnob();
  // A drag that never saw its button released must not go on in this opening.
  G.KnobGrab.reset();
  Fulls2.Visible = G.FullScreen;
  SwitchScreen(Screen::Options);
  G.DialogMove = +1;
}

void TZumbrelGameForm::ClsBtnClick() {
  Tr1.Visible = FullCh.Visible = ClsBtn.Visible = false;
  // A drag whose release never came has still set the volume.
  if (G.KnobGrab) {
    G.KnobGrab.reset();
    WriteProgress();
  }
  G.DialogMove = -1;
}

void TZumbrelGameForm::OpsTimTimer() {
  DialogTick(OpsTim, DialogSpec{
                         .ControlsPicture = &Pics.OpsMenu,
                         .Left = 241,
                         .Offset = 236,
                         .KeepCaptionUp = false,
                         .SilenceWhenClosed = false,
                         .DrawUnder = nullptr,
                         .DrawText =
                             [this] {
                               if (G.DialogMove != 0) {
                                 ShowSettingsWhileSliding();
                                 return;
                               }
                               // The labels belong to the real controls,
                               // which only stand while the dialog is open.
                               FrameCanvas().TextOut(285, Tr1.Top - 26, platform::Tr("Volume"));
                               FrameCanvas().TextOut(260, FullCh.Top - 3, platform::Tr("Full Screen"));
                             },
                         .PlaceControls =
                             [this] {
                               Tr1.Top = RoundEven(5000.0 / 15) - 236 + 24;
                               FullCh.Top = Tr1.Top + 56;
                               ClsBtn.Top = FullCh.Top + 54;
                               Tr1.Visible = FullCh.Visible = ClsBtn.Visible = true;
                             },
                         .FollowUp = [this] { ShowMainMenu(); },
                     });
}

// The controls picture that slides with the panel shows the knob and the
// check as they stand by default; the player's own settings are painted over
// it where the real controls will stand, so nothing jumps when they appear.
void TZumbrelGameForm::PlaceKnob() { Track1.Left = std::clamp(StarSound->Volume(), 0, 100) * KnobTravel / 100; }

void TZumbrelGameForm::StepVolume(int step) {
  SetVolumeAll(std::clamp(StarSound->Volume() + step * VolumeKeyStep, 0, 100));
  PlaceKnob();
  // A held key steps many times a second: written once it is let go.
  WriteSettings();
}

void TZumbrelGameForm::ShowSettingsWhileSliding() {
  Tr1.Top = RoundEven(G.DialogPos / 15 - 236) + 24;
  FullCh.Top = Tr1.Top + 56;
  PaintTree(Tr1, FrameCanvas().Target());
  PaintTree(FullCh, FrameCanvas().Target());
}

// While the knob is dragged, KnobGrab holds the x inside the knob where it
// was grabbed, so that the knob keeps that point under the pointer.
void TZumbrelGameForm::Track1MouseDown(platform::MouseButton b, int x, int) {
  if (b == platform::MouseButton::Left) G.KnobGrab = x;
  ClickSound->Play();
}

void TZumbrelGameForm::Track1MouseMove(int x, int) {
  if (!G.KnobGrab) return;
  const int left = std::clamp(Track1.Left + x - *G.KnobGrab, 0, KnobTravel);
  // Grabbing the knob without moving it keeps the volume as it was, even
  // where the knob's position would round it to a neighbouring value.
  if (left == Track1.Left) return;
  Track1.Left = left;
  SetVolumeAll(left * 100 / KnobTravel);
}

void TZumbrelGameForm::Track1MouseUp(platform::MouseButton b, int, int) {
  // Only the button that drags ends the drag; the volume it set is kept.
  if (b != platform::MouseButton::Left || !G.KnobGrab) return;
  G.KnobGrab.reset();
  WriteProgress();
}

void TZumbrelGameForm::Fulls1MouseUp(platform::MouseButton, int x, int y) {
  // The press that started this may have slid off the box: like any check
  // box, only a release over it counts.
  if (x < 0 || y < 0 || x >= FullCh.Width || y >= FullCh.Height) return;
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

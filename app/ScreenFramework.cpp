// The screen framework: the tick pattern with its frame clock, the caption
// plate (the bee and its speech bubble) and the sliding dialog.
#include <cmath>
#include <functional>
#include <utility>

#include "app/Layout.h"
#include "app/ZumbrelGameForm.h"
#include "gfx/Compositing.h"

using platform::Picture;

namespace {
// A frame that stands for longer than this (the window was dragged, an error
// box was up) is counted as a fresh start, so that animations do not jump.
constexpr uint32_t LongestFrameMs = 250;

}  // namespace

Picture& TZumbrelGameForm::BeginFrame(const Picture& base) {
  frameStart_ = Backend.TickCount();
  frame_.RecordInto(nullptr);
  if (!DrawFrames) {
    if (!frame_.Empty()) frame_ = Picture{};
    canvas_ = std::make_unique<platform::Canvas>(frame_);
    return frame_;
  }
  if (frame_.Width() != platform::Window::ClientWidth || frame_.Height() != platform::Window::ClientHeight)
    frame_.SetSize(platform::Window::ClientWidth, platform::Window::ClientHeight);
  // Nothing is drawn yet: the frame keeps the list of what the tick draws,
  // and the window draws the parts where it differs from the last frame's.
  frameList_.Clear();
  frame_.RecordInto(&frameList_);
  // A base picture of another size (none loaded yet) lies in the corner of
  // a black frame.
  if (base.Width() != frame_.Width() || base.Height() != frame_.Height())
    platform::FillRect(frame_, 0, 0, frame_.Width(), frame_.Height(), platform::Rgb(0, 0, 0));
  platform::PlainCopy(base, frame_, 0, 0);
  canvas_ = std::make_unique<platform::Canvas>(frame_);
  return frame_;
}

void TZumbrelGameForm::EndFrame() {
  if (DrawFrames) {
    DrawFocus(frame_);
    Form.Present(frameList_);
  }
  canvas_.reset();
  // The frame stands for the time since the previous frame began, which is
  // what the timer's cadence really gives; a tick's own drawing time alone
  // would make every animation and the level clock run slow.
  const uint32_t now = Backend.TickCount();
  uint32_t dt = frameStart_ - lastFrameStart_;
  if (!haveLastFrame_ || dt > LongestFrameMs) dt = now - frameStart_;
  lastFrameStart_ = frameStart_;
  haveLastFrame_ = true;
  LastFrameSlept = dt == 0;
  if (dt == 0) {
    Backend.Sleep(10);
    dt = 10;
  }
  LastFrameMs = dt;
  G.FrameTimeAvg = (dt + G.FrameTimeAvg) / 2;
}

void TZumbrelGameForm::SetCaption(const std::string& line1, const std::string& line2, double ms) {
  G.CaptionLine1 = line1;
  G.CaptionLine2 = line2;
  G.CaptionTime = ms;
}

void TZumbrelGameForm::DrawCaptionPlate(Picture& frame) {
  platform::Canvas& canvas = *canvas_;
  canvas.BrushClear = true;
  canvas.font = platform::Font{};  // the game font: bold, 14 points, black
  if (G.CaptionTime > 0) {
    DrawMasked(Pics.BeeS, Pics.BeeSM, layout::BeeX, layout::BeeY, 0, frame);
    DrawMasked(Pics.Msg, Pics.MsgM, 400, 305, 0, frame);
    // Each line centred in the bubble; a line that a language makes longer
    // steps down to a defined smaller size rather than leaving the bubble.
    const platform::Font base = canvas.font;
    const std::pair<const std::string*, int> lines[] = {{&G.CaptionLine1, 320}, {&G.CaptionLine2, 350}};
    for (const auto& [line, y] : lines) {
      int w = 0;
      canvas.font = platform::FitFont(*line, base, layout::BubbleTextMax, layout::BubbleSmallest, &w);
      canvas.TextOut(408 + (120 - w) / 2, y, *line);
    }
    canvas.font = base;
    G.CaptionTime -= G.FrameTimeAvg;
  } else {
    DrawMasked(Pics.BeeN, Pics.BeeNM, layout::BeeX, layout::BeeY, 0, frame);
  }
}

void TZumbrelGameForm::DialogTick(platform::Timer& timer, const DialogSpec& spec) {
  // The two ends of a slide: open, its controls placed; closed, what
  // follows it started.
  auto opened = [&] {
    G.DialogMove = 0;
    G.DialogPos = 5000;
    if (spec.PlaceControls) spec.PlaceControls();
  };
  auto closed = [&] {
    if (spec.SilenceWhenClosed) G.CaptionTime = 0;
    G.DialogPos = 0;
    G.DialogMove = 0;  // closed: the dialog stands still again
    timer.SetEnabled(false);
    if (spec.FollowUp) spec.FollowUp();
  };
  // Under reduced motion there is no slide: a dialog stands open at once,
  // and closes at once.
  if (G.ReducedMotion && G.DialogMove > 0) opened();
  if (G.ReducedMotion && G.DialogMove < 0) {
    closed();
    return;
  }
  Picture& frame = BeginFrame(&timer == &GameMenuTim ? Pics.LevelBackground : Pics.MenuBackground);
  if (spec.DrawUnder) spec.DrawUnder(frame);
  DrawMasked(Pics.Dlg, Pics.DlgM, layout::DialogLeft, RoundEven(G.DialogPos / 15 - layout::DialogOffset), 0, frame);
  if (G.DialogMove != 0)
    platform::PlainCopy(*spec.ControlsPicture, frame, spec.Left, RoundEven(G.DialogPos / 15 - spec.Offset));
  if (spec.KeepCaptionUp) G.CaptionTime = 1000;
  DrawCaptionPlate(frame);
  if (spec.DrawText) spec.DrawText();
  EndFrame();
  if (G.DialogMove != 0) G.DialogPos += G.FrameTimeAvg * 5 * G.DialogMove;
  if (!(G.DialogPos > 0))
    closed();
  else if (G.DialogPos > 5000)
    opened();
}

void TZumbrelGameForm::PlayersTimTimer() {
  DialogTick(PlayersTim, DialogSpec{
                             &Pics.PlayerMenu,
                             248,
                             280,
                             true,
                             false,
                             nullptr,
                             nullptr,
                             [this] {
                               Players.Top = RoundEven(5000.0 / 15 - 280);
                               PlayerNameE.Top = Players.Top + 152;
                               AddBtn.Top = PlayerNameE.Top + 38;
                               Players.Visible = PlayerNameE.Visible = AddBtn.Visible = true;
                               Form.SetFocus(&PlayerNameE);
                             },
                             [this] { ShowMainMenu(); },
                         });
}

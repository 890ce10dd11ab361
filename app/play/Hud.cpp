// The play screens' heads-up display, drawn by the game tick, the level
// transitions, the shuffle and the pause menu alike:
//
//   TimeBarLength, DrawTimeBar .... the clock's bar with its visible length;
//                                   in a relaxed level the bar without a clock
//   LivesShown, DrawScoreAndLives . the score box's two numbers
//   ScoreTimTimer ................. the shown score following the true score
//   DrawToolBar ................... the four tool gauges
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "app/Layout.h"
#include "app/ZumbrelGameForm.h"
#include "app/play/ToolBar.h"
#include "gfx/Compositing.h"
#include "platform/I18n.h"

using platform::Picture;
using namespace layout;

namespace {

// The number written into buf, for text without a heap string.
std::string_view Decimal(char (&buf)[16], long long v) {
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string_view(buf, static_cast<size_t>(r.ptr - buf));
}

// A relaxed level's bar: its fill pale, as a tool not ready is, so that it
// never reads as a clock that is full (or running), with its words inside.
constexpr uint8_t UntimedBarFade = 140;
// The smallest size the bar's words may step down to in a longer language.
constexpr int UntimedBarSmallest = 8;

// The extra-time slot in a relaxed level: its icon pale whatever its charge,
// struck through from corner to corner.
constexpr uint8_t OutOfUseFade = 150;
constexpr platform::Color OutOfUseStroke = platform::Rgb(176, 32, 24);

}  // namespace

int TZumbrelGameForm::TimeBarLength() const {
  // DrawTimeBar shows nothing at 0 or less and all of it at full width or
  // more, so a damaged clock is held to a small range either side.
  if (G.TimeLimit == 0) return 0;
  return Pixel(std::clamp(TimeBarWidth * G.TimeLeft / G.TimeLimit, -1.0, 1000.0));
}

void TZumbrelGameForm::DrawTimeBar(Picture& frame, int length, const Picture& fill) {
  if (frame.Empty()) return;  // a frame that is not drawn (the level simulator)
  if (G.Untimed) {
    // Without a clock there is no time to show, not even at the start and
    // the end of a level: every caller's length and blink are passed over.
    DrawUntimedBar(frame);
    return;
  }
  DrawMasked(Pics.TimPictures[1], Pics.TimMasks[1], TimeBarX, TimeBarY, 0, frame);
  // The fill shows through its mask only left of the visible length. The
  // copy reuses the member's storage, so no tick allocates for it; while the
  // length stands, the mask stands too, and so does the frame.
  const std::pair<int, uint64_t> made{length, Pics.TimMasks[2].Version()};
  if (made != timeBarMaskMade_) {
    timeBarMask_ = Pics.TimMasks[2];
    platform::FillRect(timeBarMask_, std::max(length, 0), 0, TimeBarWidth, TimeBarHeight, platform::Rgb(0, 0, 0));
    timeBarMaskMade_ = made;
  }
  DrawMasked(fill, timeBarMask_, TimeBarX, TimeBarY, 0, frame);
  DrawMasked(Pics.TimPictures[3], Pics.TimMasks[3], TimeBarX, TimeBarY, 0, frame);
}

void TZumbrelGameForm::DrawUntimedBar(Picture& frame) {
  DrawMasked(Pics.TimPictures[1], Pics.TimMasks[1], TimeBarX, TimeBarY, 0, frame);
  const std::pair<int, uint64_t> made{TimeBarWidth, Pics.TimMasks[2].Version()};
  if (made != timeBarMaskMade_) {
    timeBarMask_ = Pics.TimMasks[2];
    timeBarMaskMade_ = made;
  }
  DrawMasked(Pics.TimPictures[2], timeBarMask_, TimeBarX, TimeBarY, UntimedBarFade, frame);
  DrawMasked(Pics.TimPictures[3], Pics.TimMasks[3], TimeBarX, TimeBarY, 0, frame);
  // The words in the game font, centred in the bar; a language that makes
  // them longer gets a smaller size rather than words past the bar's ends.
  // TRANSLATORS: inside the time bar of a level played without a clock; at most about 300 px
  const std::string_view text = platform::Tr("No clock");
  int width = 0;
  const platform::Font font = platform::FitFont(text, platform::Font{}, TimeBarWidth - 16, UntimedBarSmallest, &width);
  platform::DrawText(frame, TimeBarX + (TimeBarWidth - width) / 2,
                     TimeBarY + (TimeBarHeight - platform::TextHeight(font)) / 2, text, font);
}

int TZumbrelGameForm::LivesShown() const {
  return static_cast<int>((static_cast<uint32_t>(G.ShownScore) / 10000 + G.Lives) % 256);
}

void TZumbrelGameForm::DrawScoreAndLives() {
  char buf[16];
  FrameCanvas().TextOut(535, 102, Decimal(buf, G.ShownScore));
  FrameCanvas().TextOut(575, 145, Decimal(buf, LivesShown()));
}

void TZumbrelGameForm::ScoreTimTimer() {
  if (G.Score < 0) G.Score = 0;
  // Up one point a tick towards a higher score; down at once to a lower one.
  if (G.Score > G.ShownScore)
    ++G.ShownScore;
  else
    G.ShownScore = G.Score;
}

void TZumbrelGameForm::DrawToolBar() {
  Pics.ToolBarPicture = Pics.Down;
  Pics.ToolBarPicture.Name = "ToolBarPicture";
  for (int i = 1; i <= 4; ++i) {
    // An icon rises from the bottom as its tool charges, pale until full:
    // rows 0..a of a copy of its mask are blackened.
    const int q = std::min<int>(G.*ToolSlots[i].charge, FullCharge);
    const int a = 31 - q * 31 / 100;
    platform::Picture mask = Pics.ToolMasks[i];
    for (int row = 0; row <= a; ++row) platform::DrawLine(mask, 0, row, 31, row, platform::Rgb(0, 0, 0));
    const bool outOfUse = i == ExtraTimeSlot && G.Untimed;
    DrawMasked(Pics.ToolPictures[i], mask, ToolSlots[i].iconX, 22,
               outOfUse ? OutOfUseFade
               : a != 0 ? 100
                        : 0,
               Pics.ToolBarPicture);
    if (outOfUse) {
      // The charge still shows (it is kept for timed play); the stroke says
      // the tool has nothing to add time to.
      const int x = ToolSlots[i].iconX;
      for (int d = -1; d <= 1; ++d)
        platform::DrawLine(Pics.ToolBarPicture, x + 28 + d, 24, x + 3 + d, 51, OutOfUseStroke);
    }
  }
  if (!GameTim.Enabled()) return;
  // The bar's soft edge would darken with every paste over the last one, so
  // its place is first taken back from the background without a bar.
  platform::Picture& back = Pics.LevelBackground;
  const platform::Picture& clean = Pics.LevelBackgroundClean;
  if (clean.Width() == back.Width() && clean.Height() == back.Height()) {
    const int width = std::min(Pics.ToolBarPicture.Width(), back.Width());
    const int bottom = std::min(ToolBarTop + Pics.ToolBarPicture.Height(), back.Height());
    for (int row = ToolBarTop; row < bottom && width > 0; ++row) std::memcpy(back.Row(row), clean.Row(row), 3 * width);
  }
  DrawMasked(Pics.ToolBarPicture, Pics.DownM, 0, ToolBarTop, 0, back);
}

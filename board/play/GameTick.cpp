// The play screen's main loop and what it shows besides the board.
//
//   GameTimTimer      one tick of play: board pass, refill, cascade, time bar,
//                     extra time, warnings, no-move hand-over, end of level,
//                     caption plate, score and lives, frame clock
//   board pass        the static layer (cell, selection, highlight, resting
//                     object) and, one column and one row behind it, the
//                     moving layer (swap, fall, fade, net)
//   DrawTimeBar       the bar with its visible length and fill
//   ScoreTimTimer     the shown score following the true score
//   DrawScoreAndLives, LivesShown
#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/ZumbrelGameForm.h"
#include "board/Rules.h"
#include "gfx/Compositing.h"

using platform::Picture;

namespace {

// Nearest pixel, halves to even. Damaged values (a saved game can hold any
// double) land far off the frame instead of overflowing the conversion.
int Pixel(double v) {
  if (!(v > -1e6)) return -1000000;
  if (!(v < 1e6)) return 1000000;
  return static_cast<int>(std::nearbyint(v));
}

const Picture& CellPicture(const Catalogue& pics, uint8_t code) {
  switch (code) {
    case 2:
    case 6:
    case 7:
      return pics.Cell1;
    case 3:
    case 8:
    case 9:
      return pics.Cell2;
    default:  // 1, 4, 5; an unknown code shows as a plain cell
      return pics.CellD;
  }
}

// The net over a cell, or none.
const Picture* NetPicture(const Catalogue& pics, uint8_t code) {
  switch (code) {
    case 4:
    case 6:
    case 8:
      return &pics.Lock0;
    case 5:
    case 7:
    case 9:
      return &pics.Lock1;
    default:
      return nullptr;
  }
}

void DrawObject(const Catalogue& pics, Picture& frame, uint8_t kind, int x, int y, uint8_t fade) {
  if (kind < 1 || kind > 5) return;  // no picture for it: a damaged saved game
  DrawMasked(pics.ObjectPictures[kind], pics.ObjectMasks[kind], x, y, fade, frame);
}

// The number written into buf, for text without a heap string.
std::string_view Decimal(char (&buf)[16], long long v) {
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string_view(buf, static_cast<size_t>(r.ptr - buf));
}

constexpr int TimeBarX = 280, TimeBarY = 440, TimeBarWidth = 329, TimeBarHeight = 22;

}  // namespace

// --- the board pass -----------------------------------------------------------

namespace {

// Whether the board pass lights cell c: the pointer's cell, an armed bomb's
// blast area, every object of the kind under an armed fire tool. The blast
// and the fire only show over an object, where a click would use them.
bool Lit(const GameState& g, int c) {
  if (c == g.HoverCell) return true;
  if (g.HoverCell < 0 || g.HoverCell >= BoardCells) return false;
  const TBoardCell& h = g.Board[g.HoverCell];
  if (h.Code == 0 || h.Kind == 0) return false;
  if (g.ToolMode == 2) return AreAdjacent(h, g.Board[c]);
  if (g.ToolMode == 3) return h.Kind == g.Board[c].Kind;
  return false;
}

}  // namespace

void TZumbrelGameForm::GameTimTimer() {
  TickBusy = false;
  Picture& frame = BeginFrame(Pics.LevelBackground);

  // Board pass. The moving layer trails the static one by a column and a row,
  // so every neighbour's cell and resting object is down before a moving
  // object is drawn over them, and a cell's net goes over its own object.
  for (int i = 0; i <= BoardCols; ++i) {
    for (int j = 0; j <= BoardRows; ++j) {
      if (i < BoardCols && j < BoardRows) {
        const int ci = CellIndex(i, j);
        const TBoardCell& c = G.Board[ci];
        if (c.Code != 0) {
          DrawMasked(CellPicture(Pics, c.Code), Pics.CellM, c.PosX, c.PosY, 0, frame);
          if (c.Selected) DrawMasked(Pics.Sel, Pics.SelM, c.PosX, c.PosY, 0, frame);
          if (c.Kind != 0 && !c.Selected && Lit(G, ci)) DrawMasked(Pics.Over, Pics.SelM, c.PosX, c.PosY, 0, frame);
          if (c.Kind != 0 && ::Idle(c)) DrawObject(Pics, frame, c.Kind, c.PosX + 9, c.PosY + 6, 0);
        }
      }
      if (i >= 1 && j >= 1) {
        const int ai = CellIndex(i - 1, j - 1);
        TBoardCell& a = G.Board[ai];
        if (a.Code == 0) continue;
        if (a.SwapProgress != 0) {
          TickBusy = true;
          const DrawPos p = AdvanceSwap(ai);
          if (a.Kind != 0) DrawObject(Pics, frame, a.Kind, Pixel(p.X) + 9, Pixel(p.Y) + 6, 0);
        }
        if (a.FallOffset != 0) {
          TickBusy = true;
          double x = a.PosX - a.FallSlope * a.FallOffset, y = a.PosY - a.FallOffset;
          if (a.FallOffset > 0) {
            a.FallOffset -= G.FrameTimeAvg / 10;
          } else {
            // It passed its rest last tick: it lands now.
            a.FallOffset = 0;
            x = a.PosX;
            y = a.PosY;
          }
          if (a.Kind != 0) DrawObject(Pics, frame, a.Kind, Pixel(x) + 9, Pixel(y) + 6, 0);
        }
        if (a.FadeLevel != 0) {
          TickBusy = true;
          a.FadeLevel += G.FrameTimeAvg;
          if (!(a.FadeLevel < 255)) {  // also ends a fade a damaged value would never finish
            a.Kind = 0;
            a.FadeLevel = 0;
          }
          const uint8_t fade = a.FadeLevel > 0 ? static_cast<uint8_t>(a.FadeLevel) : 0;
          if (a.Kind != 0) DrawObject(Pics, frame, a.Kind, a.PosX + 9, a.PosY + 6, fade);
        }
        if (const Picture* net = NetPicture(Pics, a.Code)) DrawMasked(*net, Pics.LockM, a.PosX, a.PosY, 0, frame);
      }
    }
  }

  // Gravity and refill, then the cascade: lines the falls have made.
  if (::Refill(G)) TickBusy = true;
  if (FindMatches()) ResolveMarked();

  // Once the level is won or the time is out its result stands: the clock
  // takes no more extra time and the board is not shuffled any more.
  const bool settled = ::LevelCleared(G.Board) || G.FormTag == 1 || G.TimeLeft <= 0;

  // Time bar, extra time, blink clock and warnings.
  DrawTimeBar(frame, TimeBarLength(), G.TimeBlinkClock < 500 ? Pics.TimPictures[2] : Pics.TimPictures[4]);
  if (G.TimeBonusClock != 0) {
    const double t = G.TimeBonusClock;
    if (t <= 1000) {
      DrawMasked(Pics.ToolPictures[3], Pics.ToolMasks[3], 148 + Pixel(120 * t / 1000), 437, 0, frame);
    } else {
      const int fade = ClampByte(Pixel(std::trunc((t - 1000) * 255 / 1000)));
      DrawMasked(Pics.ToolPictures[3], Pics.ToolMasks[3], 268, 437, static_cast<uint8_t>(fade), frame);
      if (!settled && G.TimeLeft < G.TimeLimit)
        G.TimeLeft = std::min<double>(G.TimeLeft + G.FrameTimeAvg * 50 / 1000, G.TimeLimit);
    }
    G.TimeBonusClock = !(t < 2000) ? 0 : t + G.FrameTimeAvg;
  }
  if (G.TimeLeft < 30)
    G.TimeBlinkClock += G.FrameTimeAvg;
  else
    G.TimeBlinkClock = 0;
  if (G.TimeBlinkClock > 1000) G.TimeBlinkClock = 0;
  if ((G.TimeLeft > 25 && G.TimeLeft < 30) || G.TimeLeft < 5) SetCaption("Watch out", "the time.", 5000);
  if (G.TimeLeft > 30 && G.CaptionLine2 == "the time.") G.CaptionTime = 0;

  // A board at rest without a move goes to the shuffle; this tick still ends.
  if (!TickBusy && !settled && !FindMove()) {
    SetCaption("No more moves", "Shuffling...", 1700);
    GameTim.SetEnabled(false);
    ScoreTim.SetEnabled(false);
    G.ShuffleSwapped = false;
    ShuffleTim.SetEnabled(true);
  }

  // The end of the level: won, or out of time (the later caption wins).
  const bool cleared = LevelCleared();
  if (cleared) {
    G.ToolMode = 0;
    Form.SetCursor(10);
    SetCaption("Good Job!", "Click anywhere", 5000);
    AlarmSound->Stop();
    G.TimeBlinkClock = 0;
  } else if (G.TimeLeft > 0 && G.TimeLeft < 30) {
    AlarmSound->Play();  // starts it again whenever it has played out
  } else {
    AlarmSound->Stop();
  }
  if (G.TimeLeft <= 0) {
    SetCaption("Time out!", "Click anywhere", 5000);
    G.FormTag = 1;
    // An armed tool can no longer be used: its cursor goes.
    G.ToolMode = 0;
    Form.SetCursor(10);
    AlarmSound->Stop();
  }

  DrawCaptionPlate(frame);
  DrawScoreAndLives();
  EndFrame();
  // The clock stops once the level is won.
  if (!cleared) G.TimeLeft -= LastFrameMs / 1000.0;
}

// --- time bar, score and lives ---------------------------------------------------

int TZumbrelGameForm::TimeBarLength() const {
  // DrawTimeBar shows nothing at 0 or less and all of it at full width or
  // more, so a damaged clock is held to a small range either side.
  if (G.TimeLimit == 0) return 0;
  return Pixel(std::clamp(TimeBarWidth * G.TimeLeft / G.TimeLimit, -1.0, 1000.0));
}

void TZumbrelGameForm::DrawTimeBar(Picture& frame, int length, const Picture& fill) {
  if (frame.Empty()) return;  // a frame that is not drawn (the level simulator)
  DrawMasked(Pics.TimPictures[1], Pics.TimMasks[1], TimeBarX, TimeBarY, 0, frame);
  // The fill shows through its mask only left of the visible length. The
  // copy reuses the member's storage, so no tick allocates for it.
  timeBarMask_ = Pics.TimMasks[2];
  platform::FillRect(timeBarMask_, std::max(length, 0), 0, TimeBarWidth, TimeBarHeight, platform::Rgb(0, 0, 0));
  DrawMasked(fill, timeBarMask_, TimeBarX, TimeBarY, 0, frame);
  DrawMasked(Pics.TimPictures[3], Pics.TimMasks[3], TimeBarX, TimeBarY, 0, frame);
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
  if (ScoreTim.Tag < 0) ScoreTim.Tag = 0;
  // Up one point a tick towards a higher score; down at once to a lower one.
  if (ScoreTim.Tag > G.ShownScore)
    ++G.ShownScore;
  else
    G.ShownScore = ScoreTim.Tag;
}

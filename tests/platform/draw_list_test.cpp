// The recorded frame: drawing a list gives the pixels of drawing directly,
// drawing only the parts a change covers gives the pixels of drawing it all,
// and a picture changed or destroyed before the list is drawn shows as it was
// when it was drawn into the frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Text.h"

namespace platform {
namespace {

// Frame size shared by every test; Direct and Recorded both draw at this size.
constexpr int W = 160, H = 120;

// Fills every pixel with bytes from a generator seeded with `seed`, three bytes per pixel, so the
// same seed always gives the same picture and tests repeat exactly.
Picture Noise(int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 3; ++x) p.Row(y)[x] = static_cast<uint8_t>(rng());
  return p;
}

// Draws with the primitives into `target`, recording or not.
using Drawing = std::function<void(Picture& target)>;

Picture Direct(const Drawing& draw) {
  Picture p(W, H);
  draw(p);
  return p;
}

// While the frame records into `list`, the primitives add commands instead of changing its pixels.
// DrawArea over the whole frame then renders those commands into `out`.
Picture Recorded(const Drawing& draw) {
  Picture frame(W, H);
  DrawList list;
  frame.RecordInto(&list);
  draw(frame);
  frame.RecordInto(nullptr);
  Picture out;
  list.DrawArea(Rect{0, 0, W, H}, out);
  return out;
}

// Each case draws partly off the frame (negative or too large coordinates), so recording must clip
// the same way drawing does.
TEST(DrawList, EachPrimitiveRecordedDrawsWhatItDrawsDirectly) {
  const Picture base = Noise(W, H, 1), small = Noise(37, 23, 2);
  Font font;
  font.Size = 13;
  font.TextColor = Rgb(200, 30, 90);
  const std::pair<const char*, Drawing> cases[] = {
      {"copy, clipped on every side", [&](Picture& p) { PlainCopy(base, p, 0, 0), PlainCopy(small, p, -5, H - 10); }},
      {"fill", [&](Picture& p) { PlainCopy(base, p, 0, 0), FillRect(p, -3, 10, 50, 200, Rgb(1, 2, 3)); }},
      {"lines", [&](Picture& p) { DrawLine(p, -20, -7, W + 9, 40, Rgb(9, 8, 7)), DrawLine(p, 5, 90, 6, 3, {}); }},
      {"ellipse over a picture",
       [&](Picture& p) { PlainCopy(base, p, 0, 0), DrawEllipse(p, 20, 30, 17, 11, Rgb(191, 130, 0), {}); }},
      {"text", [&](Picture& p) { PlainCopy(base, p, 0, 0), DrawText(p, -4, 50, "Zumbrel, ÉMILE", font); }},
      {"a canvas", [&](Picture& p) {
         Canvas c(p);
         c.BrushClear = false;
         c.font = font;
         c.TextOut(30, 5, "Level 4");
         c.MoveTo(0, 0);
         c.LineTo(100, 100);
       }},
  };
  for (const auto& [name, draw] : cases) EXPECT_TRUE(Recorded(draw).SamePixels(Direct(draw))) << name;
}

// Trace: the frame's pixels are unchanged while it records, and the fill becomes exactly one
// command.
TEST(DrawList, ARecordingPictureKeepsItsPixels) {
  Picture frame(W, H);
  const Picture before = frame;
  DrawList list;
  frame.RecordInto(&list);
  FillRect(frame, 0, 0, W, H, Rgb(255, 0, 0));
  frame.RecordInto(nullptr);
  EXPECT_TRUE(frame.SamePixels(before));
  EXPECT_EQ(list.Commands().size(), 1u);
}

// Frames made of random commands over a few pictures; the next frame changes
// some of them. Drawing the first frame whole and then only what
// ChangedSince names must give the second frame drawn whole.
TEST(DrawList, DrawingOnlyTheChangedPartsGivesTheWholeFrame) {
  // Fixed seed, so a failing round repeats.
  std::mt19937 rng(7);
  const Picture base = Noise(W, H, 3);
  std::vector<Picture> pictures;
  for (int i = 0; i < 4; ++i) pictures.push_back(Noise(10 + 9 * i, 8 + 7 * i, 10 + i));
  struct Step {
    int kind, picture, x, y, x1, y1;
    uint8_t colour;
  };
  auto randomStep = [&] {
    // x and y run from -20 to W+19 or H+19, so commands may start off the frame; x1 and y1 stay
    // inside it.
    return Step{static_cast<int>(rng() % 4), static_cast<int>(rng() % 4), static_cast<int>(rng() % (W + 40)) - 20,
                static_cast<int>(rng() % (H + 40)) - 20, static_cast<int>(rng() % W), static_cast<int>(rng() % H),
                static_cast<uint8_t>(rng())};
  };
  auto record = [&](const std::vector<Step>& steps, DrawList& list) {
    Picture frame(W, H);
    frame.RecordInto(&list);
    PlainCopy(base, frame, 0, 0);
    for (const Step& s : steps) {
      switch (s.kind) {
        case 0: PlainCopy(pictures[s.picture], frame, s.x, s.y); break;
        case 1: FillRect(frame, s.x, s.y, s.x + s.x1 / 4, s.y + s.y1 / 4, Rgb(s.colour, 0, 255 - s.colour)); break;
        case 2: DrawLine(frame, s.x, s.y, s.x1, s.y1, Rgb(0, s.colour, 0)); break;
        default: DrawEllipse(frame, s.x, s.y, 5 + s.x1 / 8, 5 + s.y1 / 8, Rgb(s.colour, s.colour, 0), {}); break;
      }
    }
    frame.RecordInto(nullptr);
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<Step> steps(1 + rng() % 12);
    for (Step& s : steps) s = randomStep();
    DrawList before, after;
    record(steps, before);
    Picture shown;
    // `shown` plays the screen: the first frame drawn whole.
    before.DrawArea(Rect{0, 0, W, H}, shown);
    // Change, add or drop a few commands, or change a picture's pixels.
    for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) {
      const int what = static_cast<int>(rng() % 4);
      if (what == 0) steps[rng() % steps.size()] = randomStep();
      if (what == 1) steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(rng() % steps.size()), randomStep());
      if (what == 2 && steps.size() > 1) steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(rng() % steps.size()));
      // Flips one byte of a source picture without changing any command, so ChangedSince must
      // compare the pixels drawn, not just the command list.
      if (what == 3) pictures[rng() % 4].Row(0)[0] ^= 0xFF;
    }
    record(steps, after);
    ChangedAreas changed(W, H);
    after.ChangedSince(before, changed);
    // Redraws only the changed rectangles of the new frame over the old screen; the test asserts
    // this equals the new frame drawn whole.
    for (const Rect& r : changed.Rects()) {
      Picture part;
      after.DrawArea(r, part);
      PlainCopy(part, shown, r.X, r.Y);
    }
    Picture whole;
    after.DrawArea(Rect{0, 0, W, H}, whole);
    ASSERT_TRUE(shown.SamePixels(whole)) << "round " << round;
  }
}

TEST(DrawList, TheSameDrawingOfUnchangedPicturesChangesNothing) {
  const Picture base = Noise(W, H, 4), sprite = Noise(20, 20, 5);
  auto record = [&](DrawList& list, int x) {
    Picture frame(W, H);
    frame.RecordInto(&list);
    PlainCopy(base, frame, 0, 0);
    PlainCopy(sprite, frame, x, 30);
    frame.RecordInto(nullptr);
  };
  DrawList a, b, c;
  record(a, 10);
  record(b, 10);
  ChangedAreas same(W, H);
  b.ChangedSince(a, same);
  EXPECT_TRUE(same.Empty());
  // The 20 x 20 sprite moves from x 10 to x 12. Old x 10..29 and new x 12..31 join into {10, 30,
  // 22, 20}.
  record(c, 12);
  ChangedAreas moved(W, H);
  c.ChangedSince(b, moved);
  ASSERT_EQ(moved.Rects().size(), 1u);
  EXPECT_EQ(moved.Rects()[0], (Rect{10, 30, 22, 20})) << "where it stood and where it stands";
  ChangedAreas first(W, H);
  // Against an empty list everything is new, so the whole frame is changed.
  a.ChangedSince(DrawList{}, first);
  EXPECT_EQ(first.Rects(), std::vector<Rect>{(Rect{0, 0, W, H})}) << "a first frame is all new";
}

TEST(DrawList, APictureChangedOrGoneBeforeTheFrameIsDrawnShowsAsItWasDrawn) {
  Picture changed = Noise(30, 30, 6);
  const Picture asDrawn = changed;
  auto gone = std::make_unique<Picture>(Noise(30, 30, 8));
  const Picture goneAsDrawn = *gone;
  Picture frame(W, H);
  DrawList list;
  frame.RecordInto(&list);
  PlainCopy(changed, frame, 0, 0);
  PlainCopy(*gone, frame, 40, 0);
  // `changed` is filled black after its first copy. That copy must still show the old pixels,
  // while the copy at x 80 shows black.
  FillRect(changed, 0, 0, 30, 30, Rgb(0, 0, 0));  // after it was drawn, in the same tick
  PlainCopy(changed, frame, 80, 0);               // and drawn again as it is now
  // Destroyed before the list is drawn. The list draws from what it kept when the copy was
  // recorded.
  gone.reset();
  frame.RecordInto(nullptr);

  Picture out;
  list.DrawArea(Rect{0, 0, W, H}, out);
  Picture expected(W, H);
  PlainCopy(asDrawn, expected, 0, 0);
  PlainCopy(goneAsDrawn, expected, 40, 0);
  PlainCopy(changed, expected, 80, 0);
  EXPECT_TRUE(out.SamePixels(expected));
  // Once released, the list no longer keeps what it draws from.
  list.ReleaseSources();
  FillRect(changed, 0, 0, 1, 1, Rgb(1, 1, 1));
  EXPECT_EQ(list.Commands()[2].KeptSource, nullptr);
}

TEST(ChangedAreas, RectanglesStayInsideAndApart) {
  std::mt19937 rng(11);
  for (int round = 0; round < 100; ++round) {
    ChangedAreas areas(W, H);
    std::vector<Rect> added;
    for (int i = 0; i < 20; ++i) {
      // Rectangles may start up to 10 pixels off the frame and may be empty (width or height 0).
      // Add must clip them and still keep the results non-empty, inside the frame and apart.
      const Rect r{static_cast<int>(rng() % W) - 10, static_cast<int>(rng() % H) - 10, static_cast<int>(rng() % 40),
                   static_cast<int>(rng() % 30)};
      areas.Add(r);
      added.push_back(r);
    }
    const auto& rects = areas.Rects();
    for (size_t i = 0; i < rects.size(); ++i) {
      EXPECT_FALSE(rects[i].Empty());
      EXPECT_EQ(Intersection(rects[i], Rect{0, 0, W, H}), rects[i]);
      for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_TRUE(Intersection(rects[i], rects[j]).Empty());
    }
    // Every pixel added is covered.
    for (const Rect& r : added)
      for (int y = std::max(0, r.Y); y < std::min(H, r.Bottom()); ++y)
        for (int x = std::max(0, r.X); x < std::min(W, r.Right()); ++x)
          ASSERT_TRUE(areas.Intersects(Rect{x, y, 1, 1}));
  }
}

}  // namespace
}  // namespace platform

/*
 * Records each frame as a list of primitive calls and compares two lists to find where their
 * pixels may differ. The Add methods fill a DrawCommand with its function, coordinates and Bounds,
 * and Add pins the pictures it reads so that Keep can copy one before it changes; ReleaseSources
 * drops the pins. ChangedSince collects ChangedAreas, and DrawArea replays only the commands that
 * reach each area.
 */
#include "platform/DrawList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

// Read once, on the first call: any non-empty value except "0" turns checking on.
bool CheckingFrames() {
  static const bool on = [] {
    const char* value = std::getenv("ZUMBREL_CHECK_FRAMES");
    return value && *value && std::strcmp(value, "0") != 0;
  }();
  return on;
}

// --- ChangedAreas ---------------------------------------------------------------

void ChangedAreas::Add(Rect r) {
  r = Intersection(r, Rect{0, 0, width_, height_});
  if (r.Empty()) return;
  // Whatever r meets is taken into it; the box that makes may meet others.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects_.size(); ++i) {
      if (Intersection(r, rects_[i]).Empty()) continue;
      r = BoundingBox(r, rects_[i]);
      rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
      merged = true;
      break;
    }
  }
  rects_.push_back(r);
  // Past MaxRects the set becomes one bounding box, which redraws more pixels but keeps the list
  // short.
  if (rects_.size() > MaxRects) {
    Rect all;
    for (const Rect& each : rects_) all = BoundingBox(all, each);
    rects_.assign(1, all);
  }
}

bool ChangedAreas::Intersects(const Rect& r) const {
  return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& each) { return !Intersection(each, r).Empty(); });
}

// --- commands -----------------------------------------------------------------------

bool DrawCommand::operator==(const DrawCommand& o) const {
  // Texts are compared by content because each list holds its own runs, so the same text in two
  // frames has two Run pointers. The kept copies are left out, since the versions already tell a
  // changed picture apart.
  return Draw == o.Draw && Source == o.Source && Mask == o.Mask && SourceVersion == o.SourceVersion &&
         MaskVersion == o.MaskVersion && X == o.X && Y == o.Y && X1 == o.X1 && Y1 == o.Y1 && Value == o.Value &&
         Colour == o.Colour && Colour2 == o.Colour2 && Bounds == o.Bounds &&
         (Run == o.Run || (Run && o.Run && Run->Text == o.Run->Text && Run->TextFont.Face == o.Run->TextFont.Face &&
                           Run->TextFont.Size == o.Run->TextFont.Size && Run->TextFont.Bold == o.Run->TextFont.Bold &&
                           Run->TextFont.TextColor == o.Run->TextFont.TextColor));
}

namespace {

void DrawCopy(const DrawCommand& c, Picture& target, int dx, int dy) {
  PlainCopy(c.SourcePicture(), target, c.X - dx, c.Y - dy);
}
void DrawFill(const DrawCommand& c, Picture& target, int dx, int dy) {
  FillRect(target, c.X - dx, c.Y - dy, c.X1 - dx, c.Y1 - dy, c.Colour);
}
void DrawLineCommand(const DrawCommand& c, Picture& target, int dx, int dy) {
  // The line's pixels follow only from its two ends' distance: moved with
  // the target, it passes through the same frame pixels.
  DrawLine(target, c.X - dx, c.Y - dy, c.X1 - dx, c.Y1 - dy, c.Colour);
}
void DrawEllipseCommand(const DrawCommand& c, Picture& target, int dx, int dy) {
  // Width and height are sizes, so only the corner moves with the target.
  DrawEllipse(target, c.X - dx, c.Y - dy, c.X1, c.Y1, c.Colour, c.Colour2);
}
void DrawTextCommand(const DrawCommand& c, Picture& target, int dx, int dy) {
  DrawText(target, c.X - dx, c.Y - dy, c.Run->Text, c.Run->TextFont);
}

}  // namespace

void DrawList::AddCopy(const Picture& source, int x, int y) {
  DrawCommand c;
  c.Draw = DrawCopy;
  c.Source = &source;
  c.SourceVersion = source.Version();
  c.X = x, c.Y = y;
  // Once the picture has changed, the version makes this copy unequal to last frame's, even at the
  // same place.
  c.Bounds = Rect{x, y, source.Width(), source.Height()};
  Add(std::move(c));
}

void DrawList::AddFill(int left, int top, int right, int bottom, Color colour) {
  DrawCommand c;
  c.Draw = DrawFill;
  c.X = left, c.Y = top, c.X1 = right, c.Y1 = bottom;
  c.Colour = colour;
  c.Bounds = Rect{left, top, right - left, bottom - top};
  Add(std::move(c));
}

void DrawList::AddLine(int x0, int y0, int x1, int y1, Color colour) {
  DrawCommand c;
  c.Draw = DrawLineCommand;
  c.X = x0, c.Y = y0, c.X1 = x1, c.Y1 = y1;
  c.Colour = colour;
  // Both ends are drawn, hence the +1: a line from (3,4) to (7,2) has the bounds {3,2,5,3}.
  c.Bounds = Rect{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1};
  Add(std::move(c));
}

void DrawList::AddEllipse(int left, int top, int width, int height, Color brush, Color pen) {
  DrawCommand c;
  c.Draw = DrawEllipseCommand;
  c.X = left, c.Y = top, c.X1 = width, c.Y1 = height;
  c.Colour = brush, c.Colour2 = pen;
  c.Bounds = Rect{left, top, width, height};
  Add(std::move(c));
}

void DrawList::AddText(int x, int y, std::string_view text, const Font& font) {
  DrawCommand c;
  c.Draw = DrawTextCommand;
  c.X = x, c.Y = y;
  // runs_ is a deque, so this pointer stays valid as later texts are added.
  c.Run = &runs_.emplace_back(DrawCommand::TextRun{std::string(text), font});
  c.Bounds = TextBounds(x, y, text, font);
  Add(std::move(c));
}

// --- the pictures drawn from ------------------------------------------------------------

void DrawList::Add(DrawCommand&& command) {
  Pin(command.Source);
  Pin(command.Mask);
  commands_.push_back(std::move(command));
}

void DrawList::Pin(const Picture* picture) {
  if (!picture || picture->pinnedBy_ == this) return;
  if (picture->pinnedBy_) picture->Unpin();  // watched by another list: that one keeps its copy
  picture->pinnedBy_ = this;
  // This lets ReleaseSources skip its scan when nothing was pinned.
  pinning_ = true;
}

void DrawList::Keep(const Picture& picture) {
  const Picture* copy = nullptr;
  for (DrawCommand& c : commands_) {
    const bool source = c.Source == &picture && !c.KeptSource, mask = c.Mask == &picture && !c.KeptMask;
    if (!source && !mask) continue;
    // Each call makes one copy, shared by every command that draws the picture as source or mask.
    // Commands that already keep a copy drew an earlier state and keep that one.
    if (!copy) copy = &kept_.emplace_back(picture);
    if (source) c.KeptSource = copy;
    if (mask) c.KeptMask = copy;
  }
}

void DrawList::ReleaseSources() {
  if (!pinning_) return;
  pinning_ = false;
  // A picture without a kept copy is still there and watched by this list.
  for (DrawCommand& c : commands_) {
    // The pin is cleared only while it still names this list, because another list may have taken
    // the picture over since.
    if (c.Source && !c.KeptSource && c.Source->pinnedBy_ == this) c.Source->pinnedBy_ = nullptr;
    if (c.Mask && !c.KeptMask && c.Mask->pinnedBy_ == this) c.Mask->pinnedBy_ = nullptr;
  }
}

void DrawList::Swap(DrawList& other) {
  // Pins name the list object, not its commands, so both lists drop them before the commands
  // change hands. runs_ and kept_ move with commands_, which keeps the Run and Kept pointers
  // valid.
  ReleaseSources();
  other.ReleaseSources();
  commands_.swap(other.commands_);
  runs_.swap(other.runs_);
  kept_.swap(other.kept_);
}

// --- comparing and drawing ------------------------------------------------------------

void DrawList::ChangedSince(const DrawList& before, ChangedAreas& out) const {
  const std::vector<DrawCommand>& a = before.commands_;
  const std::vector<DrawCommand>& b = commands_;
  if (a.empty()) {
    out.AddAll();
    return;
  }
  // A pixel that no differing command covers is drawn by the same commands
  // of the common start and the common end, in the same order, in both.
  size_t start = 0;
  while (start < a.size() && start < b.size() && a[start] == b[start]) ++start;
  // The common end stops at the common start, so no command counts twice. Before [back, A, B,
  // text] and now [back, A2, B, text] give a start of 1 and ends of 2, so only the bounds of A and
  // A2 are added.
  size_t endA = a.size(), endB = b.size();
  while (endA > start && endB > start && a[endA - 1] == b[endB - 1]) --endA, --endB;
  for (size_t i = start; i < endA; ++i) out.Add(a[i].Bounds);
  for (size_t i = start; i < endB; ++i) out.Add(b[i].Bounds);
}

void DrawList::DrawArea(const Rect& area, Picture& target) const {
  // Black to start with, unless the first command that reaches the area is
  // a picture copied over all of it (a screen's background).
  auto first = std::find_if(commands_.begin(), commands_.end(),
                            [&](const DrawCommand& c) { return !Intersection(c.Bounds, area).Empty(); });
  const bool covered = first != commands_.end() && first->Draw == DrawCopy &&
                       Intersection(first->Bounds, area) == area;
  // When the first command is a copy over the whole area, it draws over all of the target, so a
  // target of the right size is not reset.
  if (target.Width() != area.W || target.Height() != area.H || !covered) target.SetSize(area.W, area.H);
  // Earlier commands reach nothing here. Each later one is offset by the area's corner, so frame
  // pixel (area.X, area.Y) lands on target pixel (0, 0).
  for (auto c = first; c != commands_.end(); ++c)
    if (!Intersection(c->Bounds, area).Empty()) c->Draw(*c, target, area.X, area.Y);
}

}  // namespace platform

// A frame kept as the list of what was drawn into it rather than as pixels.
// Two ticks that draw the same pictures, unchanged, at the same places with
// the same texts give equal lists, so a screen that stands still costs no
// drawing at all; where two lists differ, only the parts their differing
// commands cover are drawn again, by the same primitives in the same order,
// so the pixels are exactly those of drawing the whole frame.
//
//   ChangedAreas ... a few rectangles of a picture, merged where they meet
//   DrawCommand .... one primitive's call: what, from which picture (and its
//                    version), where, and the pixels it may change
//   DrawList ....... the commands of one frame; ChangedSince, DrawArea
//
// The pictures a list draws from are drawn when the frame is presented, at
// the end of the tick. A picture that is changed or destroyed before then
// (a tick may draw a picture into its frame and change it afterwards) is
// first copied into the list as it was, so the frame shows what the tick
// drew; once presented, the list only keeps what tells it apart from the
// next frame's.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Picture.h"
#include "platform/Text.h"

namespace platform {

// Parts of a width x height picture, as rectangles inside it that do not
// overlap. A rectangle that meets one already there is merged with it into
// their bounding box; past a handful the whole set becomes one box.
class ChangedAreas {
 public:
  ChangedAreas() = default;
  ChangedAreas(int width, int height) : width_(width), height_(height) {}

  void Reset(int width, int height) {
    width_ = width, height_ = height;
    rects_.clear();
  }
  void Clear() { rects_.clear(); }
  void Add(Rect r);
  void AddAll() { Add(Rect{0, 0, width_, height_}); }
  bool Empty() const { return rects_.empty(); }
  bool Intersects(const Rect& r) const;
  const std::vector<Rect>& Rects() const { return rects_; }

 private:
  static constexpr size_t MaxRects = 12;
  int width_ = 0, height_ = 0;
  std::vector<Rect> rects_;
};

// Whether every frame drawn in parts is to be checked against one drawn
// whole (ZUMBREL_CHECK_FRAMES=1, as the tests run).
bool CheckingFrames();

struct DrawCommand {
  // Does the command onto `target`, whose pixel (0, 0) stands for the
  // frame's pixel (dx, dy).
  using DrawFn = void (*)(const DrawCommand&, Picture& target, int dx, int dy);

  struct TextRun {
    std::string Text;
    Font TextFont;
  };

  // Plain values only, so that a frame's few hundred commands are made,
  // compared and dropped without allocating; a text and a kept copy of a
  // picture are held by the list.
  DrawFn Draw = nullptr;
  const Picture* Source = nullptr;
  const Picture* Mask = nullptr;
  uint64_t SourceVersion = 0, MaskVersion = 0;
  int X = 0, Y = 0, X1 = 0, Y1 = 0, Value = 0;
  Color Colour, Colour2;
  const TextRun* Run = nullptr;
  // The pixels the command may change (follows from the rest).
  Rect Bounds;
  // Copies of Source and Mask as they were drawn, when they changed since.
  const Picture* KeptSource = nullptr;
  const Picture* KeptMask = nullptr;

  const Picture& SourcePicture() const { return KeptSource ? *KeptSource : *Source; }
  const Picture& MaskPicture() const { return KeptMask ? *KeptMask : *Mask; }
  // The same drawing (the copies do not count: the versions tell).
  bool operator==(const DrawCommand& o) const;
};

class DrawList {
 public:
  DrawList() = default;
  DrawList(const DrawList&) = delete;
  DrawList& operator=(const DrawList&) = delete;
  ~DrawList() { ReleaseSources(); }

  void Clear() {
    ReleaseSources();
    commands_.clear();
    runs_.clear();
    kept_.clear();
  }
  bool Empty() const { return commands_.empty(); }
  const std::vector<DrawCommand>& Commands() const { return commands_; }
  // Exchanges the commands of two lists (after both released their sources).
  void Swap(DrawList& other);

  // Adds a command; its Source and Mask are watched until ReleaseSources.
  void Add(DrawCommand&& command);
  // The list will not draw again: its pictures may change freely.
  void ReleaseSources();
  // The primitives of platform/Picture.h and platform/Text.h.
  void AddCopy(const Picture& source, int x, int y);
  void AddFill(int left, int top, int right, int bottom, Color c);
  void AddLine(int x0, int y0, int x1, int y1, Color c);
  void AddEllipse(int left, int top, int width, int height, Color brush, Color pen);
  void AddText(int x, int y, std::string_view text, const Font& font);

  // Adds to `out` every part where the picture of this list may differ from
  // that of `before`.
  void ChangedSince(const DrawList& before, ChangedAreas& out) const;
  // Draws the part `area` of the frame onto `target` (area.W x area.H, its
  // pixel (0, 0) at the area's corner), starting from black.
  void DrawArea(const Rect& area, Picture& target) const;

 private:
  friend class Picture;
  void Pin(const Picture* picture);
  // `picture` is about to change or go: the commands that draw it keep a copy.
  void Keep(const Picture& picture);

  std::vector<DrawCommand> commands_;
  // What the commands point to: their texts and the copies kept of changed
  // pictures (a deque keeps its elements in place as it grows).
  std::deque<DrawCommand::TextRun> runs_;
  std::deque<Picture> kept_;
  bool pinning_ = false;  // some picture may be watched
};

}  // namespace platform

// Gravity and refill: one step per game tick. Empty cells take the resting
// object straight above them, or, where the level lets objects slide and
// nothing can come from above, one from the upper-left or upper-right
// neighbour; the topmost real cell of each column receives new objects.
// Every moved object lands with a fall offset, so it moves at most one cell
// per step and an empty board fills over several ticks.
#include <algorithm>
#include <array>

#include "board/Rules.h"

namespace {

constexpr double StraightFall = 35;  // pixels: one cell straight down
constexpr double SlideFall = 17;     // pixels of height of a diagonal slide

bool Receptive(const TBoardCell& c) {
  return c.Code != 0 && c.Kind == 0 && c.FadeLevel == 0 && c.SwapProgress == 0 && !c.Marked;
}

// A cell caught in a net never gives up its object.
bool CanGive(const TBoardCell& c) { return Plain(c) && c.Kind != 0 && Idle(c) && !c.Marked; }

// The answers of one top-level FeedFromAbove call, remembered per cell: the
// board does not change during the call, and without them the three-way
// recursion grows exponentially on an empty board.
class FeedMemo {
 public:
  explicit FeedMemo(const PlayState& g) : g_(g) { state_.fill(Unknown); }

  bool Feed(int c, int r) {
    int8_t& known = state_[CellIndex(c, r)];
    if (known != Unknown) return known == Yes;
    const bool fed = Compute(c, r);
    known = fed ? Yes : No;
    return fed;
  }

 private:
  static constexpr int8_t Unknown = -1, No = 0, Yes = 1;

  const TBoardCell& At(int c, int r) const { return g_.Board[CellIndex(c, r)]; }

  // An object can come down into (c, r) from above: straight down through
  // plain cells up to the top row, or through a diagonal the level allows.
  // A plain cell with an object counts as a feed whatever it is doing.
  bool Compute(int c, int r) {
    const int p = c % 2;
    bool up = r == 0;
    if (r > 0) {
      const TBoardCell& u = At(c, r - 1);
      up = Plain(u);
      if (up && u.Kind == 0) up = Feed(c, r - 1);
    }
    if (up) return true;
    // Diagonal feeds count only from row 1 or lower.
    if (r + p > 1) {
      if (c > 0 && g_.SlideFromLeft && Plain(At(c - 1, r - 1 + p)) &&
          (At(c - 1, r - 1 + p).Kind != 0 || Feed(c - 1, r - 1 + p)))
        return true;
      if (c < BoardCols - 1 && g_.SlideFromRight && Plain(At(c + 1, r - 1 + p)) &&
          (At(c + 1, r - 1 + p).Kind != 0 || Feed(c + 1, r - 1 + p)))
        return true;
    }
    return false;
  }

  const PlayState& g_;
  std::array<int8_t, BoardCells> state_;
};

class RefillStep {
 public:
  explicit RefillStep(PlayState& g) : g_(g) {}

  bool Run() {
    // Pass 1, left to right: spawning, straight falls, slides from the left.
    for (int c = 0; c < BoardCols; ++c) {
      const int p = c % 2;
      int top = BoardRows;
      for (int r = 0; r < BoardRows; ++r)
        if (At(c, r).Code != 0) {
          top = r;
          break;
        }
      for (int r = BoardRows - 1; r >= 0; --r) {
        if (!Receptive(At(c, r))) continue;
        if (r == top) Spawn(c, r);
        if (r == 0) continue;
        // At the top cell nothing plain lies above, so a slide from the
        // upper left may replace the object just spawned there.
        const bool fed = FallInto(c, r);
        if (!fed && c > 0 && g_.SlideFromLeft && CanGive(At(c - 1, r - 1 + p)))
          Move(CellIndex(c - 1, r - 1 + p), CellIndex(c, r), SlideFall, Sqrt3);
      }
    }
    // Pass 2, right to left, so that cells emptied by slides of pass 1 in
    // the column to the left get their turn in the same step.
    if (g_.SlideFromRight) {
      for (int c = BoardCols - 1; c >= 0; --c) {
        const int p = c % 2;
        for (int r = BoardRows - 1; r >= 1; --r) {
          if (!Receptive(At(c, r))) continue;
          const bool fed = FallInto(c, r);
          if (!fed && c < BoardCols - 1 && CanGive(At(c + 1, r - 1 + p)))
            Move(CellIndex(c + 1, r - 1 + p), CellIndex(c, r), SlideFall, -Sqrt3);
        }
      }
    }
    return moved_;
  }

 private:
  TBoardCell& At(int c, int r) { return g_.Board[CellIndex(c, r)]; }

  // The straight fall into the receptive cell (c, r), r > 0; returns whether
  // the cell is fed from above (so no slide may fill it).
  bool FallInto(int c, int r) {
    const TBoardCell& u = At(c, r - 1);
    if (!Plain(u)) return false;
    if (CanGive(u)) {
      Move(CellIndex(c, r - 1), CellIndex(c, r), StraightFall, 0);
      return true;
    }
    // Row 1 below a busy or empty row-0 cell waits for it.
    return r == 1 || FeedFromAbove(g_, c, r - 1);
  }

  void Arrive(TBoardCell& e, uint8_t kind, double fall, double slope) {
    e.Kind = kind;
    e.FallOffset = fall;
    e.FallSlope = slope;
    if (e.Selected) {
      // A new object never inherits the selection of the one that left.
      e.Selected = 0;
      g_.SelectedCell = NoCell;
    }
    moved_ = true;
  }

  void Move(int from, int to, double fall, double slope) {
    TBoardCell& s = g_.Board[from];
    const uint8_t kind = s.Kind;
    s.Kind = 0;
    Arrive(g_.Board[to], kind, fall, slope);
  }

  void Spawn(int c, int r) {
    // A level loader refuses levels with no kinds or more than five; should
    // one slip through, the board still fills with kinds that have pictures
    // rather than drawing over nothing.
    const uint32_t kinds = g_.ObjectKindCount == 0 ? 1 : std::min<uint32_t>(g_.ObjectKindCount, 5);
    Arrive(At(c, r), static_cast<uint8_t>(1 + g_.Rng.Next(kinds)), StraightFall, 0);
  }

  PlayState& g_;
  bool moved_ = false;
};

}  // namespace

bool Refill(PlayState& g) { return RefillStep(g).Run(); }

double FallStep(const PlayState& g, double ms) {
  // A damaged factor never stops a fall nor turns it back.
  const double speed = g.FallSpeed >= 1 && g.FallSpeed <= 10 ? g.FallSpeed : 1;
  return ms / 10 * speed;
}

bool FeedFromAbove(const PlayState& g, int c, int r) {
  if (!OnBoard(c, r)) return false;
  return FeedMemo(g).Feed(c, r);
}

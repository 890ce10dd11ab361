// Lines of three and the hits they cause: FindMatches marks, ResolveMarkedCells
// hits what is marked and at rest, and QuietSoundLevel lets a louder sound that
// still plays keep the stage.
#include <algorithm>
#include <limits>

#include "board/Rules.h"

bool FindMatches(TBoard& board) {
  for (TBoardCell& cell : board) cell.Marked = 0;
  bool found = false;
  // Both partners of a line only need the kind and to have landed; they may
  // still be swapping or fading. Only the topmost cell must be idle, so every
  // line is found exactly once, from its top.
  auto partners = [&](int c1, int r1, int c2, int r2, uint8_t kind) {
    const TBoardCell& b = board[CellIndex(c1, r1)];
    const TBoardCell& d = board[CellIndex(c2, r2)];
    return b.Kind == kind && b.FallOffset == 0 && d.Kind == kind && d.FallOffset == 0;
  };
  auto mark = [&](int c, int r, int c1, int r1, int c2, int r2) {
    board[CellIndex(c, r)].Marked = 1;
    board[CellIndex(c1, r1)].Marked = 1;
    board[CellIndex(c2, r2)].Marked = 1;
    found = true;
  };
  for (int c = 0; c < BoardCols; ++c) {
    const int p = c % 2;
    for (int r = 0; r < BoardRows - 1; ++r) {
      const TBoardCell& a = board[CellIndex(c, r)];
      if (a.Kind == 0 || a.Code == 0 || !Idle(a)) continue;
      const uint8_t k = a.Kind;
      if (r <= BoardRows - 3 && partners(c, r + 1, c, r + 2, k)) mark(c, r, c, r + 1, c, r + 2);
      if (c <= BoardCols - 3 && partners(c + 1, r + p, c + 2, r + 1, k)) mark(c, r, c + 1, r + p, c + 2, r + 1);
      if (c >= 2 && partners(c - 1, r + p, c - 2, r + 1, k)) mark(c, r, c - 1, r + p, c - 2, r + 1);
    }
  }
  return found;
}

namespace {

// Adds m^2 to a tool's charge unless it is full already; true when it changed.
bool Charge(uint16_t& charge, int m, bool& full) {
  if (m <= 0 || charge >= 100) return false;
  charge = static_cast<uint16_t>(std::min(100, charge + m * m));
  if (charge == 100) full = true;
  return true;
}

}  // namespace

Resolution ResolveMarkedCells(PlayState& g, int32_t& score) {
  Resolution res;
  int level = 0;
  // Kind-1 objects hit, per tool: fire, bomb, trash, time (the level's theme
  // for kind 1 decides which tool they feed).
  int fire = 0, bomb = 0, trash = 0, time = 0;
  for (TBoardCell& x : g.Board) {
    if (!x.Marked || !Idle(x)) continue;
    if (x.Code == 0) {
      // Nothing to hit in a hole; only a damaged board can mark one.
      x.Marked = 0;
      continue;
    }
    ++res.Hits;
    if (level == 0) level = 1;
    if (x.Code > 1 && level == 1) level = 2;
    if (x.Code > 3 && level < 3) level = 3;
    // Without a net the object goes; behind a net it stays and the net tears.
    if (x.Code <= 3 && x.Kind != 0) x.FadeLevel = 0.01;
    x.Code = CodeAfterHit(x.Code);
    x.Marked = 0;
    x.SwapProgress = 0;
    if (x.Kind == 1) {
      switch (g.Object1Theme) {
        case 1:
          ++fire;
          break;
        case 2:
          ++bomb;
          break;
        case 3:
          ++trash;
          break;
        case 4:
          // A relaxed level has no clock for the extra time to go to.
          if (!g.Untimed) ++time;
          break;
        default:
          break;
      }
    }
  }

  if (res.Hits > 0) {
    const int64_t gain = static_cast<int64_t>(res.Hits - 2) * (res.Hits - 2);
    score = static_cast<int32_t>(std::min<int64_t>(std::numeric_limits<int32_t>::max(), score + gain));
  }

  bool full = false;
  res.ChargesChanged |= Charge(g.TrashCharge, trash, full);
  res.ChargesChanged |= Charge(g.BombCharge, bomb, full);
  res.ChargesChanged |= Charge(g.FireCharge, fire, full);
  res.ChargesChanged |= Charge(g.TimeCharge, time, full);
  if (full) level = 4;

  res.SoundLevel = level;
  return res;
}

int QuietSoundLevel(int level, const SoundsPlaying& playing) {
  if (playing.Bomb)
    level = 0;
  else if (playing.Star && level != 4)
    level = 0;
  if (playing.UnLock && level < 3) level = 0;
  if (playing.Crack && level < 2) level = 0;
  return level;
}

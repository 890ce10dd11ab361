#include "board/SavedGameFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "board/LevelFile.h"
#include "platform/Errors.h"
#include "platform/I18n.h"

// The board block is the in-memory image of the packed cell records, so the
// file is only portable between little-endian machines, which is all the
// game is built for.
static_assert(std::endian::native == std::endian::little, "the saved game stores the board as it lies in memory");

namespace {

constexpr uint8_t HighestLevelIndex = 9;

// What the game itself can leave in a cell's animation fields, with some
// room to spare. A value outside these bounds (or not a number at all) can
// only come from a damaged file, and would send an object flying off the
// board or an animation that never ends.
struct Bounds {
  const char* Field;
  size_t Offset;
  double Low, High;
};
constexpr double Pi = std::numbers::pi;
constexpr Bounds AnimationBounds[] = {
    // Start angle of the half turn: an angle of the first turn, plus a half
    // turn for the second cell of the swap.
    {"Angle", offsetof(TBoardCell, Angle), -8 * Pi, 8 * Pi},
    // Half the distance between two neighbouring cells (about 18 pixels).
    {"Radius", offsetof(TBoardCell, Radius), 0, 40},
    // 1..100 on the way out, 100..200 on the way back.
    {"SwapProgress", offsetof(TBoardCell, SwapProgress), 0, 200},
    // Milliseconds of the pause before a refused swap turns back (up to 500).
    {"SwapPause", offsetof(TBoardCell, SwapPause), 0, 500},
    // At most one cell (35 pixels) still to fall; below 0 an object has
    // passed its rest by one frame's step and lands on the next tick.
    {"FallOffset", offsetof(TBoardCell, FallOffset), -40, 40},
    // 0 straight down, +-sqrt(3) for the diagonal slides.
    {"FallSlope", offsetof(TBoardCell, FallSlope), -2, 2},
    // The fade runs from just above 0 up to 255, where the object goes.
    {"FadeLevel", offsetof(TBoardCell, FadeLevel), 0, 300},
};

// The pivot of a swap lies half a cell from each cell (about 18 pixels from
// the cell's corner), with room to spare.
constexpr int64_t MaxPivotDistance = 40;

[[noreturn]] void Damaged(const std::string& path, const std::string& why) {
  // TRANSLATORS: %s are the path and what is wrong (the details stay in English)
  throw platform::GameError(platform::Fill(platform::Tr("The saved game \"%s\" is damaged: %s."), {path, why}));
}

std::string CellName(int cell) {
  return "the cell in column " + std::to_string(cell / BoardRows) + ", row " + std::to_string(cell % BoardRows);
}

std::string Range(int low, int high) {
  return ", where " + std::to_string(low) + " to " + std::to_string(high) + " are possible";
}

void CheckCell(const TBoard& board, int i, const std::string& path) {
  const TBoardCell& c = board[i];
  if (c.Kind > ObjectKinds)
    Damaged(path, CellName(i) + " holds the object kind " + std::to_string(c.Kind) + Range(0, ObjectKinds));
  if (c.Code > HighestCellCode)
    Damaged(path, CellName(i) + " has the cell code " + std::to_string(c.Code) + Range(0, HighestCellCode));
  const struct {
    const char* name;
    uint8_t value;
  } flags[] = {{"Selected", c.Selected}, {"Marked", c.Marked}, {"Returning", c.Returning}};
  for (const auto& f : flags)
    if (f.value > 1) Damaged(path, CellName(i) + " has the flag " + f.name + " set to " + std::to_string(f.value));

  for (const Bounds& b : AnimationBounds) {
    double v;
    std::memcpy(&v, reinterpret_cast<const char*>(&c) + b.Offset, sizeof v);
    if (!std::isfinite(v) || v < b.Low || v > b.High) {
      char text[160];
      std::snprintf(text, sizeof text, " has %s = %g, outside %g to %g", b.Field, v, b.Low, b.High);
      Damaged(path, CellName(i) + text);
    }
  }

  // A cell in a swap turns about the midpoint between it and its
  // neighbour, half a cell away; the pivot of a cell at rest is not used.
  if (c.SwapProgress != 0) {
    const int64_t dx = int64_t{c.PivotX} - c.PosX, dy = int64_t{c.PivotY} - c.PosY;
    if (dx * dx + dy * dy > MaxPivotDistance * MaxPivotDistance)
      Damaged(path, CellName(i) + " turns about (" + std::to_string(c.PivotX) + ", " + std::to_string(c.PivotY) +
                        "), which is not beside it");
  }

  // The partner of a swap is the index of a neighbouring cell plus one.
  if (c.SwapPartner != 0) {
    // Widened first: the field is a 32-bit int and the file may hold its lowest value.
    const int64_t partner = int64_t{c.SwapPartner} - 1;
    if (partner < 0 || partner >= BoardCells || !AreAdjacent(c, board[partner]))
      Damaged(path,
              CellName(i) + " swaps with " +
                  (partner < 0 || partner >= BoardCells ? "no cell of the board (" + std::to_string(c.SwapPartner) + ")"
                                                        : CellName(static_cast<int>(partner)) + ", which is not its neighbour"));
  }
}

}  // namespace

std::string SavedGameName(const std::string& player, uint16_t pack) {
  char number[16];
  std::snprintf(number, sizeof number, "%.3d.dat", static_cast<int>(pack));
  return player + number;
}

std::string EncodeSavedGame(const PlayState& g) {
  std::string b(SavedGameFileSize, '\0');
  auto put = [&b](size_t at, uint8_t v) { b[at] = static_cast<char>(v); };
  auto put16 = [&put](size_t at, uint16_t v) {
    put(at, static_cast<uint8_t>(v & 0xFF));
    put(at + 1, static_cast<uint8_t>(v >> 8));
  };

  // The level clock may have run below 0 (a time-out paused by the loss of
  // focus): that is no time left. NaN fails both tests and becomes 0 too.
  double left = std::nearbyint(g.TimeLeft);  // the default rounding: halves to even
  uint16_t seconds = 0;
  if (left >= 65535)
    seconds = 65535;
  else if (left > 0)
    seconds = static_cast<uint16_t>(left);

  put(0, g.LevelIndex);
  put(1, g.BackgroundNo);
  for (int s = 1; s <= ObjectKinds; ++s) put(1 + s, g.ObjectPictureCodes[s]);
  put(7, g.ObjectKindCount);
  put(8, g.Object1Theme);
  put16(9, g.TimeLimit);
  put16(11, seconds);
  put(13, g.SlideFromLeft);
  put(14, g.SlideFromRight);
  std::memcpy(b.data() + SavedGameHeaderSize, g.Board.data(), sizeof(TBoard));
  // The reserved bytes of each record carry nothing.
  for (int i = 0; i < BoardCells; ++i) {
    char* cell = b.data() + SavedGameHeaderSize + i * sizeof(TBoardCell);
    std::memset(cell + offsetof(TBoardCell, Reserved1), 0, sizeof(TBoardCell::Reserved1));
    std::memset(cell + offsetof(TBoardCell, Reserved2), 0, sizeof(TBoardCell::Reserved2));
  }
  return b;
}

SavedGame DecodeSavedGame(std::string_view bytes, const std::string& path) {
  if (bytes.size() < SavedGameFileSize)
    Damaged(path,
            "it holds " + std::to_string(bytes.size()) + " bytes instead of " + std::to_string(SavedGameFileSize));
  auto at = [&bytes](size_t offset) { return static_cast<uint8_t>(bytes[offset]); };
  auto at16 = [&at](size_t offset) { return static_cast<uint16_t>(at(offset) | at(offset + 1) << 8); };

  SavedGame s;
  s.LevelIndex = at(0);
  s.BackgroundNo = at(1);
  for (int k = 1; k <= ObjectKinds; ++k) s.ObjectPictureCodes[k] = at(1 + k);
  s.ObjectKindCount = at(7);
  s.Object1Theme = at(8);
  s.TimeLimit = at16(9);
  s.TimeLeft = at16(11);
  s.SlideFromLeft = at(13);
  s.SlideFromRight = at(14);

  if (s.LevelIndex > HighestLevelIndex)
    Damaged(path, "it is at level index " + std::to_string(s.LevelIndex) + Range(0, HighestLevelIndex));
  if (s.BackgroundNo < 1 || s.BackgroundNo > ThemeCount)
    Damaged(path, "it names the background " + std::to_string(s.BackgroundNo) + Range(1, ThemeCount));
  // Kind s is shown by the picture "Obj" + theme + s: the code 10 * theme + s.
  for (int k = 1; k <= ObjectKinds; ++k) {
    const uint8_t code = s.ObjectPictureCodes[k];
    if (code % 10 != k || code / 10 < 1 || code / 10 > ThemeCount)
      Damaged(path, "the picture code " + std::to_string(code) + " of object kind " + std::to_string(k) +
                        " names no picture");
  }
  if (s.ObjectKindCount < 1 || s.ObjectKindCount > ObjectKinds)
    Damaged(path, "it asks for " + std::to_string(s.ObjectKindCount) + " object kinds" + Range(1, ObjectKinds));
  if (s.Object1Theme < 1 || s.Object1Theme > ThemeCount)
    Damaged(path, "the theme of object kind 1 is " + std::to_string(s.Object1Theme) + Range(1, ThemeCount));
  // The theme of kind 1 picks the tool its hits charge; it must be the theme
  // of the picture shown for kind 1.
  if (s.Object1Theme != s.ObjectPictureCodes[1] / 10)
    Damaged(path, "the theme of object kind 1 is " + std::to_string(s.Object1Theme) + " but its picture is of theme " +
                      std::to_string(s.ObjectPictureCodes[1] / 10));
  // The time bar shows the time left as a share of the limit.
  if (s.TimeLimit == 0) Damaged(path, "its time limit is 0 seconds");
  // The clock never runs above the limit (the extra time stops there), and
  // every second left is paid as a point when the level is won: more time
  // than the limit is taken as the limit.
  s.TimeLeft = std::min(s.TimeLeft, s.TimeLimit);

  std::memcpy(s.Board.data(), bytes.data() + SavedGameHeaderSize, sizeof(TBoard));
  // The hit-test outline, column and row belong to the record's place, not
  // to the file; the reserved bytes carry nothing.
  RebuildCellIdentity(s.Board);
  for (TBoardCell& c : s.Board) {
    std::memset(c.Reserved1, 0, sizeof c.Reserved1);
    std::memset(c.Reserved2, 0, sizeof c.Reserved2);
  }
  for (int i = 0; i < BoardCells; ++i) CheckCell(s.Board, i, path);

  // The selection is the first cell flagged selected. The game never flags
  // two, but should a file do so, the others are dropped so that no cell
  // shows a selection the game does not know of.
  for (int i = 0; i < BoardCells; ++i) {
    TBoardCell& c = s.Board[i];
    if (!c.Selected) continue;
    if (s.SelectedCell == NoCell)
      s.SelectedCell = i;
    else
      c.Selected = 0;
  }
  return s;
}

std::string EncodePlaceInPack(const PlayState& g, uint8_t levelIndex) {
  // The look is theme 1's (any valid one would do: the level draws its own
  // when it is loaded), so that the file always reads back.
  PlayState place = g;
  place.LevelIndex = levelIndex;
  place.BackgroundNo = 1;
  for (int k = 1; k <= ObjectKinds; ++k) place.ObjectPictureCodes[k] = static_cast<uint8_t>(10 + k);
  place.Object1Theme = 1;
  place.ObjectKindCount = ObjectKinds;
  place.TimeLimit = 1;
  place.TimeLeft = 0;
  place.SlideFromLeft = place.SlideFromRight = 0;
  InitBoard(place.Board);
  return EncodeSavedGame(place);
}

bool IsPlaceInPack(const SavedGame& s) {
  for (const TBoardCell& c : s.Board)
    if (c.Code != 0 || c.Kind != 0) return false;
  return true;
}

void ApplySavedGame(PlayState& g, const SavedGame& s) {
  g.LevelIndex = s.LevelIndex;
  g.BackgroundNo = s.BackgroundNo;
  for (int k = 1; k <= ObjectKinds; ++k) g.ObjectPictureCodes[k] = s.ObjectPictureCodes[k];
  g.ObjectKindCount = s.ObjectKindCount;
  g.Object1Theme = s.Object1Theme;
  g.TimeLimit = s.TimeLimit;
  g.TimeLeft = s.TimeLeft;
  g.SlideFromLeft = s.SlideFromLeft;
  g.SlideFromRight = s.SlideFromRight;
  g.Board = s.Board;
  g.SelectedCell = s.SelectedCell;
  // References into the board that was replaced mean nothing on this one.
  g.FoundMoveFrom = g.FoundMoveTo = NoCell;
}

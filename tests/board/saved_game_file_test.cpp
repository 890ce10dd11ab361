// The saved-game file: its byte layout, the rounding of the clock, and the
// checks that keep a damaged file from becoming a broken level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "BoardText.h"
#include "board/Rules.h"
#include "board/SavedGameFile.h"
#include "platform/Errors.h"

namespace {

// A level in mid-play: a selection, a swap in flight, objects falling,
// sliding and fading, marks, and the level state of pack level 7.
PlayState MidPlay() {
  // GameOn reads the board picture. The steps after it add what a picture cannot hold, so the file
  // carries mid-animation values in the fields the reader checks.
  PlayState g = GameOn(R"(
    1  2*  3   4   5   1  2
    2  3v  4   .   1dn 2nn 3dd
    3  4L  5f  1m  2R  3   4
    4  5   1   2   3   4   5
  )");
  // Both cells of the swap get progress 63.25, a value with a fraction, so any storage other than
  // the exact double bytes would show.
  StartSwap(g.Board, CellIndex(5, 3), CellIndex(6, 3));
  g.Board[CellIndex(5, 3)].SwapProgress = 63.25;
  g.Board[CellIndex(6, 3)].SwapProgress = 63.25;
  g.Board[CellIndex(2, 1)].FadeLevel = 120.5;
  g.Board[CellIndex(1, 1)].FallOffset = -1.5;  // one step past its rest
  g.SelectedCell = CellIndex(1, 0);
  g.LevelIndex = 6;
  g.BackgroundNo = 3;
  // Index 0 is unused; the layout test reads codes 1 to 5, one for each object kind.
  const uint8_t codes[] = {0, 21, 12, 43, 34, 15};
  std::memcpy(g.ObjectPictureCodes, codes, sizeof codes);
  g.ObjectKindCount = 4;
  g.Object1Theme = 2;
  g.TimeLimit = 300;
  // The file stores whole seconds, so 187.4 becomes 187.
  g.TimeLeft = 187.4;
  g.SlideFromLeft = 1;
  g.SlideFromRight = 0;
  return g;
}

// Reads the byte as unsigned so values above 127 do not sign-extend when two bytes are joined into
// a little-endian 16-bit field.
uint8_t Byte(const std::string& b, size_t at) { return static_cast<uint8_t>(b[at]); }

// The pack number is padded to three digits after the player name, so pack 1 becomes 001.
TEST(SavedGameFile, NameHasThreeDigitPack) {
  EXPECT_EQ(SavedGameName("ANNA", 16), "ANNA016.dat");
  EXPECT_EQ(SavedGameName("ANNA", 512), "ANNA512.dat");
  EXPECT_EQ(SavedGameName("ANNA", 1), "ANNA001.dat");
}

TEST(SavedGameFile, FieldsLieAtTheirOffsetsAndTheBoardColumnByColumn) {
  const PlayState g = MidPlay();
  const std::string b = EncodeSavedGame(g);
  // 15 header bytes, then 15 columns of 10 cells of 96 bytes each: 15 + 15 * 10 * 96 = 14415.
  ASSERT_EQ(b.size(), 14415u);
  // Header bytes in order: level index, background, five picture codes, kind count, theme of kind
  // 1, time limit and time left as little-endian 16-bit values, then the two slide flags.
  EXPECT_EQ(Byte(b, 0), 6);
  EXPECT_EQ(Byte(b, 1), 3);
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(Byte(b, 1 + s), g.ObjectPictureCodes[s]) << s;
  EXPECT_EQ(Byte(b, 7), 4);
  EXPECT_EQ(Byte(b, 8), 2);
  EXPECT_EQ(Byte(b, 9) | Byte(b, 10) << 8, 300);
  EXPECT_EQ(Byte(b, 11) | Byte(b, 12) << 8, 187);
  EXPECT_EQ(Byte(b, 13), 1);
  EXPECT_EQ(Byte(b, 14), 0);
  // Cells go column by column as raw 96-byte records, so column c, row r starts at 15 + 960 * c +
  // 96 * r.
  for (int c = 0; c < BoardCols; ++c)
    for (int r = 0; r < BoardRows; ++r)
      EXPECT_EQ(std::memcmp(b.data() + 15 + 960 * c + 96 * r, &g.Board[CellIndex(c, r)], 96), 0) << c << "," << r;
  // Spot checks that do not lean on the memory image: kind 2 at column 4,
  // row 2 (offset 6 of its record), the swap partner of (5, 3) at 88.
  EXPECT_EQ(Byte(b, 15 + 960 * 4 + 96 * 2 + 6), 2);
  // The partner is stored as its cell index plus one.
  EXPECT_EQ(Byte(b, 15 + 960 * 5 + 96 * 3 + 88), CellIndex(6, 3) + 1);
}

TEST(SavedGameFile, RoundTripRestoresTheBoardExactly) {
  const PlayState g = MidPlay();
  const std::string bytes = EncodeSavedGame(g);

  // Decoding onto a different game with its own selection shows that applying replaces the whole
  // state.
  PlayState back = GameOn("5 5 5");  // a different game underneath
  back.SelectedCell = 3;
  ApplySavedGame(back, DecodeSavedGame(bytes, "x"));
  EXPECT_EQ(std::memcmp(back.Board.data(), g.Board.data(), sizeof(TBoard)), 0);
  EXPECT_EQ(back.SelectedCell, CellIndex(1, 0));
  EXPECT_EQ(back.LevelIndex, 6);
  EXPECT_EQ(back.ObjectPictureCodes[3], 43);
  EXPECT_EQ(back.Object1Theme, 2);
  EXPECT_EQ(back.TimeLimit, 300);
  // Only whole seconds were written, so 187.4 comes back as 187.
  EXPECT_DOUBLE_EQ(back.TimeLeft, 187.0);
  EXPECT_EQ(back.SlideFromLeft, 1);
  // Encoding the restored game yields the same bytes, so the rounding does not change a second
  // save.
  EXPECT_EQ(EncodeSavedGame(back), bytes);
}

TEST(SavedGameFile, TimeLeftIsRoundedHalfToEvenAndKeptIn16Bits) {
  // Ties go to the even neighbour (12.5 to 12, 13.5 to 14, 0.5 to 0). Negatives and NaN become 0,
  // and anything above 65535 is held to 65535.
  const struct {
    double left;
    int stored;
  } cases[] = {{12.5, 12},       {13.5, 14},   {12.49, 12},
               {0.5, 0},         {-3, 0},      {-0.4, 0},
               {65535.4, 65535}, {1e9, 65535}, {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    PlayState g = MidPlay();
    g.TimeLeft = c.left;
    const std::string b = EncodeSavedGame(g);
    EXPECT_EQ(Byte(b, 11) | Byte(b, 12) << 8, c.stored) << c.left;
  }
}

TEST(SavedGameFile, ReadingRebuildsTheCellsPlaceAndFollowsTheFirstSelection) {
  std::string b = EncodeSavedGame(MidPlay());
  // Cell (5, 7) starts at 15 + 960 * 5 + 96 * 7 = 5487.
  char* cell = b.data() + 15 + 960 * 5 + 96 * 7;
  std::memset(cell, 0x7F, 6);       // Region, Col and Row of (5, 7): garbage
  std::memset(cell + 27, 0x55, 5);  // the reserved bytes
  cell[8] = 1;                      // a second selection, after (1, 0)

  // Reading rebuilds Col, Row and Region (the index plus one) from the cell's place and zeroes the
  // reserved bytes. The selection is the first cell met in column order with Selected set; the
  // flag is cleared on any later cell.
  const SavedGame s = DecodeSavedGame(b, "x");
  const TBoardCell& c = s.Board[CellIndex(5, 7)];
  EXPECT_EQ(c.Col, 5);
  EXPECT_EQ(c.Row, 7);
  EXPECT_EQ(c.Region, CellIndex(5, 7) + 1);
  EXPECT_EQ(c.Reserved1[0], 0);
  EXPECT_EQ(s.SelectedCell, CellIndex(1, 0));
  EXPECT_EQ(c.Selected, 0) << "only the first selection is kept";

  // With the only Selected flag cleared, the game reads back with no selection, so the selection
  // travels in the cell flag alone.
  std::string none = EncodeSavedGame(MidPlay());
  none[15 + 960 * 1 + 96 * 0 + 8] = 0;
  EXPECT_EQ(DecodeSavedGame(none, "x").SelectedCell, NoCell);
}

// A cell's screen position is fixed by its place: a file that says
// otherwise (far off the board, or near the integer limits, where a swap's
// midpoint would overflow) is read with the true place, and so written back.
TEST(SavedGameFile, CellPositionsComeFromThePlaceNotTheFile) {
  // Each case writes wrong screen coordinates into one cell; the swapping pair gets values at both
  // ends of the int32 range.
  const PlayState g = MidPlay();
  const std::string good = EncodeSavedGame(g);
  const struct {
    int col, row;
    int32_t x, y;
  } cases[] = {{5, 7, 5000 + CellPosX(5), CellPosY(5, 7)},
               {5, 3, INT32_MAX, INT32_MAX},  // in a swap
               {6, 3, INT32_MIN, -1},         // its partner
               {0, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    std::string b = good;
    char* cell = b.data() + 15 + 960 * c.col + 96 * c.row;
    std::memcpy(cell + offsetof(TBoardCell, PosX), &c.x, 4);
    std::memcpy(cell + offsetof(TBoardCell, PosY), &c.y, 4);
    PlayState back = g;
    ApplySavedGame(back, DecodeSavedGame(b, "x"));
    const TBoardCell& read = back.Board[CellIndex(c.col, c.row)];
    EXPECT_EQ(+read.PosX, CellPosX(c.col));  // copied: the packed field is not aligned
    EXPECT_EQ(+read.PosY, CellPosY(c.col, c.row));
    // Positions are derived from the place on reading, so the re-encoded file matches the
    // untouched one.
    EXPECT_EQ(EncodeSavedGame(back), good);
  }
}

// Every second left is paid as a point when the level is won: a file never
// gives more time than its limit.
TEST(SavedGameFile, TimeLeftAboveTheLimitIsTheLimit) {
  // A limit of 100 caps both 65535 and 101 and leaves 100 as it is; a time below its limit passes
  // through.
  for (const auto& [limit, left, read] : {std::tuple{100, 65535, 100}, {100, 101, 100}, {100, 100, 100}, {300, 7, 7}}) {
    PlayState g = MidPlay();
    g.TimeLimit = static_cast<uint16_t>(limit);
    g.TimeLeft = left;
    EXPECT_EQ(DecodeSavedGame(EncodeSavedGame(g), "x").TimeLeft, read) << limit << " " << left;
  }
}

TEST(SavedGameFile, APlaceInAPackReadsBackAsOnlyAPlace) {
  PlayState g = MidPlay();
  // A limit of 0 gets a full saved game refused, yet the place still decodes.
  g.TimeLimit = 0;  // whatever the game in memory holds
  const SavedGame place = DecodeSavedGame(EncodePlaceInPack(g, 5), "x");
  // The place keeps only its level index and reads back with no time left; a full save is never
  // taken for a place.
  EXPECT_TRUE(IsPlaceInPack(place));
  EXPECT_EQ(place.LevelIndex, 5);
  EXPECT_EQ(place.TimeLeft, 0);
  EXPECT_FALSE(IsPlaceInPack(DecodeSavedGame(EncodeSavedGame(MidPlay()), "x")));
}

TEST(SavedGameFile, DamagedFilesAreRefusedNamingTheFile) {
  const std::string good = EncodeSavedGame(MidPlay());
  // Each helper copies the good file and changes one spot: a header byte, a double at a field of
  // cell (c, r), a swap partner, or a swap pivot.
  auto with = [&good](size_t at, uint8_t v) {
    std::string b = good;
    b[at] = static_cast<char>(v);
    return b;
  };
  // Within a cell record, the cases and their messages put the kind at byte 6, the cell code at 7,
  // and Selected, Marked and Returning at 8, 9 and 10.
  auto cellOffset = [](int c, int r, size_t field) { return 15 + 960 * c + 96 * r + field; };
  auto withDouble = [&](int c, int r, size_t field, double v) {
    std::string b = good;
    std::memcpy(b.data() + cellOffset(c, r, field), &v, sizeof v);
    return b;
  };
  auto withPartner = [&](int c, int r, int32_t v) {
    std::string b = good;
    std::memcpy(b.data() + cellOffset(c, r, offsetof(TBoardCell, SwapPartner)), &v, sizeof v);
    return b;
  };
  auto withPivot = [&](int c, int r, int32_t x, int32_t y) {
    std::string b = good;
    std::memcpy(b.data() + cellOffset(c, r, offsetof(TBoardCell, PivotX)), &x, 4);
    std::memcpy(b.data() + cellOffset(c, r, offsetof(TBoardCell, PivotY)), &y, 4);
    return b;
  };
  // The case names read a picture code as theme in the tens and kind in the units. So 16 sits at
  // kind 1 but names kind 6, and 53 and 5 carry themes 5 and 0, refused just as themes 0 and 5 of
  // kind 1 are.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  // Each case damages a single field, and its why is a piece of the message that must appear.
  // Partner 151 is one past the 150 cells in plus-one numbering; -4 is below them.
  const struct {
    const char* what;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"empty", "", "0 bytes instead of 14415"},
      {"one byte short", good.substr(0, 14414), "14414 bytes"},
      {"level 10", with(0, 10), "level index 10"},
      {"background 0", with(1, 0), "background 0"},
      {"background 5", with(1, 5), "background 5"},
      {"picture of kind 6 at kind 1", with(2, 16), "picture code 16 of object kind 1 names no picture"},
      {"picture of another kind", with(3, 13), "picture code 13 of object kind 2"},
      {"picture of theme 5", with(4, 53), "picture code 53"},
      {"picture of theme 0", with(6, 5), "picture code 5 of object kind 5"},
      {"no kinds", with(7, 0), "0 object kinds"},
      {"six kinds", with(7, 6), "6 object kinds"},
      {"theme of kind 1 is 0", with(8, 0), "theme of object kind 1 is 0"},
      {"theme of kind 1 is 5", with(8, 5), "theme of object kind 1 is 5"},
      {"theme of kind 1 is not its picture's", with(8, 3), "but its picture is of theme 2"},
      {"no time", with(9, 0).replace(10, 1, 1, '\0'), "time limit is 0"},
      {"kind 6", with(cellOffset(3, 4, 6), 6), "column 3, row 4 holds the object kind 6"},
      {"code 10", with(cellOffset(14, 9, 7), 10), "column 14, row 9 has the cell code 10"},
      {"selected 2", with(cellOffset(0, 0, 8), 2), "Selected set to 2"},
      {"marked 255", with(cellOffset(0, 0, 9), 255), "Marked set to 255"},
      {"returning 3", with(cellOffset(0, 0, 10), 3), "Returning set to 3"},
      {"partner two columns away", withPartner(5, 3, CellIndex(7, 3) + 1),
       "column 5, row 3 swaps with the cell in column 7, row 3, which is not its neighbour"},
      {"partner is itself", withPartner(5, 3, CellIndex(5, 3) + 1), "not its neighbour"},
      {"partner off the board", withPartner(5, 3, 151), "swaps with no cell of the board (151)"},
      {"partner negative", withPartner(6, 6, -4), "swaps with no cell of the board (-4)"},
      {"swap about a far pivot", withPivot(5, 3, INT32_MAX, INT32_MIN),
       "column 5, row 3 turns about (2147483647, -2147483648)"},
      {"swap about a pivot two cells off", withPivot(6, 3, CellPosX(8), CellPosY(8, 3)), "turns about"},
      {"angle not a number", withDouble(2, 2, offsetof(TBoardCell, Angle), nan), "Angle = nan"},
      {"angle huge", withDouble(2, 2, offsetof(TBoardCell, Angle), 1e6), "Angle"},
      {"radius infinite", withDouble(0, 0, offsetof(TBoardCell, Radius), inf), "Radius = inf"},
      {"radius negative", withDouble(0, 0, offsetof(TBoardCell, Radius), -1), "Radius = -1"},
      {"swap beyond 200", withDouble(2, 2, offsetof(TBoardCell, SwapProgress), 200.5), "SwapProgress = 200.5"},
      {"pause negative", withDouble(2, 2, offsetof(TBoardCell, SwapPause), -0.5), "SwapPause"},
      {"fall from far", withDouble(1, 1, offsetof(TBoardCell, FallOffset), 41), "FallOffset = 41"},
      {"slope too steep", withDouble(1, 1, offsetof(TBoardCell, FallSlope), 2.5), "FallSlope"},
      {"fade beyond its end", withDouble(2, 1, offsetof(TBoardCell, FadeLevel), 1000), "FadeLevel = 1000"},
  };
  // Every case must throw a GameError whose message names the path given as the second argument
  // and contains the case's reason.
  for (const auto& c : cases) {
    try {
      DecodeSavedGame(c.bytes, "/games/zumbrel/ANNA016.dat");
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const platform::GameError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("The saved game \"/games/zumbrel/ANNA016.dat\" is damaged"), std::string::npos) << m;
      EXPECT_NE(m.find(c.why), std::string::npos) << c.what << ": " << m;
    }
  }
  // Values the game itself leaves are accepted: the limits of each range, an
  // object still at the top of its fall, a slide from the upper right.
  EXPECT_NO_THROW(DecodeSavedGame(withDouble(1, 1, offsetof(TBoardCell, FallOffset), 35), "x"));
  // The slope -sqrt(3) is accepted where 2.5 is refused, offset 35 where 41 is refused, and
  // progress of exactly 200 where 200.5 is refused.
  EXPECT_NO_THROW(DecodeSavedGame(withDouble(4, 2, offsetof(TBoardCell, FallSlope), -std::sqrt(3.0)), "x"));
  EXPECT_NO_THROW(DecodeSavedGame(withDouble(5, 3, offsetof(TBoardCell, SwapProgress), 200), "x"));
  // Bytes after the first 14415 are ignored, while a file even one byte short is refused.
  EXPECT_NO_THROW(DecodeSavedGame(good + "trailing bytes are not read", "x"));
}

}  // namespace

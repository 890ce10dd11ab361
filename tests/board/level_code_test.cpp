// A player's level as a code and as a shared file: round trips, the
// refusals of damaged codes and files, titles, file names, and which
// levels can be played (checked against the refill itself).
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "board/LevelCode.h"
#include "board/Rules.h"
#include "platform/Errors.h"
#include "tests/LevelFileBuilder.h"
#include "tests/board/BoardText.h"

namespace {

// A level on a board written in the board text notation (only the cell
// codes count): five kinds, 300 seconds, theme 1.
LevelData LevelOn(std::string_view board, bool fromLeft = false, bool fromRight = false) {
  // Only Code is copied from the parsed cells, so any kinds or flags in the text are ignored.
  const TBoard b = ParseBoard(board);
  LevelData l;
  l.Themes = {1};
  l.ObjectKindCount = 5;
  l.TimeLimit = 300;
  l.SlideFromLeft = fromLeft;
  l.SlideFromRight = fromRight;
  for (int i = 0; i < BoardCells; ++i) l.Codes[i] = b[i].Code;
  return l;
}

// A playable board of every cell code, not its own mirror image: holes in
// the lower left, codes 1..9 drawn at random elsewhere.
LevelData Busy(uint32_t seed) {
  std::mt19937 rng(seed);
  // The all-ones board is overwritten below; only the other settings passed to LevelOf remain.
  LevelData l = LevelOf(std::string(150, '1'), {0x0F, 4, 95, 1, 1});
  for (int c = 0; c < BoardCols; ++c)
    for (int r = 0; r < BoardRows; ++r)
      l.Codes[CellIndex(c, r)] = c < 5 && r == 9 ? 0 : static_cast<uint8_t>(1 + rng() % 9);
  return l;
}

CustomLevel Custom(const LevelData& l, std::string title = "", std::optional<LevelProof> proof = {}) {
  return CustomLevel{l, std::move(title), proof};
}

// Expects the code read to give this level, title and proof.
void ExpectReads(const std::string& code, const CustomLevel& want) {
  const LevelRead read = DecodeLevelCode(code);
  // On failure the error text and the code are printed.
  ASSERT_TRUE(read.Level) << read.Error << "\n" << code;
  // Levels are compared through their byte form, and the decoded title must equal the cleaned
  // title, not the raw one.
  EXPECT_EQ(LevelFileBytes(read.Level->Level), LevelFileBytes(want.Level));
  EXPECT_EQ(read.Level->Title, CleanTitle(want.Title));
  EXPECT_EQ(read.Level->Proof, want.Proof);
}

// A symmetric level with a title: the usual code.
const CustomLevel kSample = Custom(LevelOf("111111111111111"
                                           "122222222222221"
                                           "133333333333331"
                                           "111110000011111"
                                           "111110000011111"
                                           "144444111444441"
                                           "155555111555551"
                                           "166666111666661"
                                           "177778999877771"
                                           "111111111111111",
                                           {0x05, 4, 180, 1, 1}),
                                   "Honey moon", LevelProof{7, 8, 53000});

// --- codes ------------------------------------------------------------------------------

TEST(LevelCode, LevelsTitlesAndProofsComeBack) {
  LevelData plain = LevelOf(std::string(150, '1'));
  plain.Codes[CellIndex(7, 9)] = 2;  // one goal, on the middle column: still its own mirror image
  LevelData lopsided = plain;
  lopsided.Codes[CellIndex(0, 0)] = 3;  // deflated: two codes but almost all ones
  // The cases are the sample, a near-uniform board, a title with blanks and tabs plus a minimal
  // proof, non-ASCII text with the largest proof values, and a title far past the length limit.
  const CustomLevel cases[] = {
      kSample,
      Custom(plain),
      Custom(lopsided, "  Tabs\tand\nlines  ", LevelProof{0, 1, 0}),
      Custom(Busy(1), "Ünïcødé ✓ 蜂巢", LevelProof{255, 255, 0xFFFFFFFF}),
      Custom(Busy(2), std::string(200, 'x')),  // written cut to 32 letters
  };
  for (const CustomLevel& c : cases) {
    const std::string code = EncodeLevelCode(c);
    SCOPED_TRACE(code);
    // The alphabet leaves out I, L, O and U, so letters easily misread never appear in a code.
    EXPECT_LE(code.size(), MaxCodeLength);
    EXPECT_EQ(code.find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ"), std::string::npos);
    ExpectReads(code, c);
  }
  // A board of almost all ones must encode to a short code.
  EXPECT_LT(EncodeLevelCode(Custom(plain)).size(), 40u) << "a plain board packs to almost nothing";
}

TEST(LevelCode, AProofThatSaysNothingIsLeftOut) {
  // A proof with no games, or with more won than played, carries nothing and must be absent after
  // decoding.
  for (LevelProof p : {LevelProof{0, 0, 100}, LevelProof{3, 2, 100}}) {
    const LevelRead read = DecodeLevelCode(EncodeLevelCode(Custom(kSample.Level, "", p)));
    ASSERT_TRUE(read.Level) << read.Error;
    EXPECT_FALSE(read.Level->Proof);
  }
}

// Ten codes on a lopsided board, the longest title (32 three-byte letters
// are 96 bytes) and a proof: the longest a code can be.
TEST(LevelCode, TheLongestCodeFits) {
  // Forty euro signs at three bytes each; CleanTitle keeps 32 of them, the longest title.
  std::string title;
  for (int i = 0; i < 40; ++i) title += "€";
  size_t longest = 0;
  // The longest code over fifty random busy boards is taken as the worst case; only the first is
  // also decoded.
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    CustomLevel c = Custom(Busy(seed), title, LevelProof{9, 9, 99999});
    const std::string code = EncodeLevelCode(c);
    longest = std::max(longest, code.size());
    if (seed == 1) ExpectReads(code, c);
  }
  EXPECT_LE(longest, MaxCodeLength);
  // Requires this case to come close to the limit, so it still tests the worst length.
  EXPECT_GT(longest, 250u) << "the case is not the worst any more";
}

TEST(LevelCode, APastedCodeIsForgiven) {
  const std::string code = EncodeLevelCode(kSample);
  std::string lower, spaced = "\n  ", confusable;
  for (size_t i = 0; i < code.size(); ++i) {
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    spaced += code[i];
    // Every fourth letter gets a separator: letter 3 gets a blank and a no-break space, letter 7 a
    // dash, letter 11 CR LF, and letter 23 a dash again, because the dash test comes first.
    if (i % 4 == 3) spaced += i % 8 == 7 ? "-" : i % 12 == 11 ? "\r\n" : " \xC2\xA0";  // also a no-break space
    confusable += code[i] == '1' ? (i % 2 ? 'I' : 'l') : code[i] == '0' ? 'o' : code[i];
  }
  spaced += " \t\n";
  for (const std::string& pasted : {lower, spaced, confusable}) {
    SCOPED_TRACE(pasted);
    ExpectReads(pasted, kSample);
  }
}

// Every change of one letter is caught: it flips at most five bits in a
// row, and CRC-32 catches every such burst.
TEST(LevelCode, EveryMistypedLetterIsCaught) {
  const std::string code = EncodeLevelCode(kSample);
  const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  for (size_t i = 0; i < code.size(); ++i)
    for (char other : {alphabet[(alphabet.find(code[i]) + 1) % 32], alphabet[(alphabet.find(code[i]) + 17) % 32]}) {
      std::string typo = code;
      typo[i] = other;
      const LevelRead read = DecodeLevelCode(typo);
      EXPECT_FALSE(read.Level) << "letter " << i;
    }
}

// A code made from a payload changed as `edit` says, its check made right.
std::string Edited(const CustomLevel& level, const std::function<void(std::string&)>& edit) {
  // The payload is decoded from a fresh code, edited, and re-encoded, so the checksum matches and
  // any refusal comes from reading the content.
  std::string payload = *LevelCodePayload(EncodeLevelCode(level));
  edit(payload);
  return LevelCodeOfPayload(payload);
}

TEST(LevelCode, BadCodesAreRefusedSayingWhy) {
  const std::string good = EncodeLevelCode(kSample);
  // Encodes kSample with one setting changed, so the refusal comes from the level itself while the
  // code is otherwise well formed.
  const auto with = [](auto change) {
    CustomLevel c = kSample;
    change(c.Level);
    return EncodeLevelCode(c);
  };
  std::string typo = good;
  // Changes the middle letter to A, or to B if it already is A.
  typo[good.size() / 2] = good[good.size() / 2] == 'A' ? 'B' : 'A';
  std::string badCheck = good;
  // Changes only the last letter, which lies in the check.
  badCheck.back() = good.back() == '0' ? '1' : '0';
  // Each case pairs a code with a phrase the error must contain. The edited cases change payload
  // bytes 0 or 5, append a byte, or drop the last byte and zero the one before.
  const struct Case {
    const char* What;
    std::string Code;
    const char* Says;
  } cases[] = {
      {"empty", "", "is empty"},
      {"only blanks", " - \n ", "is empty"},
      {"a sign", good.substr(0, 9) + "#" + good.substr(9), "\"#\""},
      {"an accented letter", "ABC\xC3\xA9", "\"U+00E9\""},
      {"a broken UTF-8 byte", "AB\xFF", "byte 0xFF"},
      {"the letter U", good.substr(0, 5) + "U" + good.substr(6), "\"U\", but"},
      {"too long", std::string(301, '0'), "at most 300"},
      {"one letter changed", typo, "has a mistake"},
      {"the check wrong", badCheck, "has a mistake"},
      {"cut in the check", good.substr(0, good.size() - 3), "cut short"},
      {"cut in half", good.substr(0, good.size() / 2), "cut short"},
      {"cut to one letter", good.substr(0, 1), "cut short"},
      {"twice", good + good, "has a mistake"},
      {"another version", Edited(kSample, [](std::string& p) { p[0] = 2; }), "another version"},
      {"an unknown flag", Edited(kSample, [](std::string& p) { p[5] |= 0x40; }), "another version"},
      {"a byte left over", Edited(kSample, [](std::string& p) { p += 'x'; }), "has a mistake"},
      {"a title of 0 bytes",
       Edited(Custom(kSample.Level, "T"), [](std::string& p) { p.resize(p.size() - 1), p.back() = 0; }),
       "has a mistake"},
      {"no kinds", with([](LevelData& l) { l.ObjectKindCount = 0; }), "asks for 0 object kinds"},
      {"six kinds", with([](LevelData& l) { l.ObjectKindCount = 6; }), "asks for 6 object kinds"},
      {"no time", with([](LevelData& l) { l.TimeLimit = 0; }), "0 seconds"},
      {"cell code 10", with([](LevelData& l) { l.Codes[CellIndex(3, 4)] = 10; }), "cell code 10,"},
      {"cell code 200", with([](LevelData& l) { l.Codes[CellIndex(3, 4)] = 200; }), "cell code 200,"},
      {"nothing to clear", with([](LevelData& l) { l.Codes.fill(1); }), "cannot be played. There is nothing to clear"},
  };
  for (const Case& c : cases) {
    // No case may decode, and each error must contain its phrase.
    const LevelRead read = DecodeLevelCode(c.Code);
    EXPECT_FALSE(read.Level) << c.What;
    EXPECT_NE(read.Error.find(c.Says), std::string::npos) << c.What << ": " << read.Error;
  }
}

TEST(LevelCode, AHugePasteIsRefusedWithoutReadingItAll) {
  // Ten million letters, far beyond the limit of at most 300 letters named in the too-long case.
  const std::string huge(10'000'000, 'A');
  EXPECT_NE(DecodeLevelCode(huge).Error.find("too long"), std::string::npos);
}

// --- files ------------------------------------------------------------------------------

TEST(CustomLevelFile, TitleAndProofComeBackFromTheTrailer) {
  const std::string file = CustomLevelFileBytes(kSample);
  // A title or proof makes the file longer than the bare LevelFileSize bytes.
  ASSERT_GT(file.size(), LevelFileSize);
  const LevelRead read = ReadLevelFile(file, "honey.zlevel");
  ASSERT_TRUE(read.Level) << read.Error;
  EXPECT_EQ(read.Level->Title, "Honey moon");
  EXPECT_EQ(read.Level->Proof, kSample.Proof);
  // The designed levels' reader reads the same level from it.
  EXPECT_EQ(LevelFileBytes(ParseLevelFile(file, "honey.zlevel")), LevelFileBytes(kSample.Level));
  // The level part is the first LevelFileSize bytes, unchanged by the trailer.
  EXPECT_EQ(file.substr(0, LevelFileSize), LevelFileBytes(kSample.Level));
  // Nothing to keep beside the level: the designed levels' 156 bytes.
  EXPECT_EQ(CustomLevelFileBytes(Custom(kSample.Level, " \t ", LevelProof{})), LevelFileBytes(kSample.Level));
  // A bare designed-level file reads with an empty title and no proof.
  const LevelRead designed = ReadLevelFile(LevelFileBytes(kSample.Level), "001-0");
  ASSERT_TRUE(designed.Level) << designed.Error;
  EXPECT_EQ(designed.Level->Title, "");
  EXPECT_FALSE(designed.Level->Proof);
}

TEST(CustomLevelFile, ADamagedTrailerLosesOnlyWhatIsDamaged) {
  const std::string level = LevelFileBytes(kSample.Level);
  const LevelProof proof{7, 8, 53000};
  // Each trailer is appended to the same level, and Title and Proof give what must survive. A
  // proof with more won than played, a missing item, a number over 255 or a missing colon is
  // dropped as a whole, while the title beside it stays.
  const struct Case {
    const char* What;
    std::string Trailer;
    const char* Title;
    std::optional<LevelProof> Proof;
  } cases[] = {
      {"binary noise", std::string("\x00\xFF\x13=\x80\n=\n", 8), "", {}},
      {"CR LF, unknown keys, comments",
       "\r\n# x\r\nsize=big\r\ntitle = Bee \r\nproof=won:7 games:8 median-ms:53000 new:1\r\n", "Bee", proof},
      {"a title with bad bytes",
       "title=A\xFF\x01"
       "B\n",
       "AB",
       {}},
      {"the last title counts", "title=One\ntitle=Two\n", "Two", {}},
      {"more won than played", "title=T\nproof=won:9 games:8 median-ms:1\n", "T", {}},
      {"a proof item missing", "proof=won:7 games:8\ntitle=T", "T", {}},
      {"a proof number too large", "proof=won:256 games:8 median-ms:1\n", "", {}},
      {"a proof in pieces", "proof=won7 games:8 median-ms:1\n", "", {}},
      {"a cut trailer", "\n# Zumbrel\ntitle=Honey mo", "Honey mo", {}},
  };
  for (const Case& c : cases) {
    const LevelRead read = ReadLevelFile(level + c.Trailer, "shared.zlevel");
    ASSERT_TRUE(read.Level) << c.What << ": " << read.Error;
    // Whatever the trailer, the level bytes must come back unchanged.
    EXPECT_EQ(LevelFileBytes(read.Level->Level), level) << c.What;
    EXPECT_EQ(read.Level->Title, c.Title) << c.What;
    EXPECT_EQ(read.Level->Proof, c.Proof) << c.What;
  }
}

TEST(CustomLevelFile, BadFilesAreRefusedNamingTheFile) {
  const std::string level = LevelFileBytes(kSample.Level);
  std::string noKinds = level;
  // Byte 1 of the level is set to 0, which the reader must report as 0 object kinds.
  noKinds[1] = 0;
  const struct Case {
    const char* What;
    std::string Bytes;
    const char* Says;
  } cases[] = {
      {"empty", "", "holds 0 bytes"},
      {"short", level.substr(0, 100), "holds 100 bytes"},
      {"too large", level + std::string(MaxLevelFileBytes, ' '), "too large"},
      {"no kinds", noKinds, "0 object kinds"},
      {"no goal", LevelFileBytes(std::string(150, '1')), "cannot be played. There is nothing to clear"},
  };
  for (const Case& c : cases) {
    const LevelRead read = ReadLevelFile(c.Bytes, "mine.zlevel");
    EXPECT_FALSE(read.Level) << c.What;
    // Each error must name the file as well as the reason.
    EXPECT_NE(read.Error.find("mine.zlevel"), std::string::npos) << c.What << ": " << read.Error;
    EXPECT_NE(read.Error.find(c.Says), std::string::npos) << c.What << ": " << read.Error;
  }
}

// --- titles and file names ------------------------------------------------------------------

TEST(CustomLevelTitle, IsCleanedAndCutAtACharacter) {
  // Forty letters of three and of four bytes; the 96-byte cap leaves 32 and 24 of them.
  std::string euros, clefs;
  for (int i = 0; i < 40; ++i) euros += "€", clefs += "\xF0\x9D\x84\x9E";  // 3 and 4 bytes
  // The cases expect control characters to vanish and tabs and line breaks to become blanks.
  // Invalid or overlong UTF-8 and a right-to-left override are removed. The result is trimmed and
  // cut at 32 letters or 96 bytes without splitting a character, and no blank is left at the end.
  const struct Case {
    std::string In, Out;
  } cases[] = {
      {"  Honey moon \r\n", "Honey moon"},
      {"Two\tlines\nhere", "Two lines here"},
      {"bell\a and DEL\x7F gone", "bell and DEL gone"},
      {"bad \xFF\xC3 bytes \xE2\x82", "bad  bytes"},
      {"overlong \xC0\xAF slash", "overlong  slash"},
      {"abc\xE2\x80\xAE"
       "fed",
       "abcfed"},  // a right-to-left override
      {std::string(40, 'a'), std::string(32, 'a')},
      {euros, euros.substr(0, 96)},                         // 32 letters, 96 bytes
      {clefs, clefs.substr(0, 96)},                         // 24 letters fill the 96 bytes
      {std::string(31, 'a') + " b", std::string(31, 'a')},  // no blank left at the end
      {"\x01\x02", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanTitle(c.In), c.Out) << c.In;
}

TEST(CustomLevelTitle, GivesASafeFileName) {
  // A folder check that finds every name free, so each title gets its first candidate.
  const auto none = [](const std::string&) { return false; };
  const struct Case {
    // Letters are folded to ASCII and lowered, and other runs become one dash with none at either
    // end; titles left empty become "level". A 39-letter stem plus " bb" is cut to 40 characters,
    // and the trailing dash this leaves is dropped.
    std::string Title, Name;
  } cases[] = {
      {"Honey Moon!", "honey-moon.zlevel"},
      {"Ça été très Æsir, Øre, Łódź", "ca-ete-tres-aesir-ore-lodz.zlevel"},
      {"Straße", "strasse.zlevel"},
      {"../../etc/passwd", "etc-passwd.zlevel"},
      {"..", "level.zlevel"},
      {"", "level.zlevel"},
      {"蜂巢", "level.zlevel"},
      {"a\xFF"
       "b",
       "a-b.zlevel"},
      {"--Hi--there--", "hi-there.zlevel"},
      {std::string(39, 'a') + " bb", std::string(39, 'a') + ".zlevel"},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelFileNameFor(c.Title, none), c.Name) << c.Title;

  std::set<std::string> taken = {"honey.zlevel", "honey-2.zlevel"};
  const auto inFolder = [&](const std::string& n) { return taken.count(n) > 0; };
  // honey and honey-2 are taken, so the next free suffix is -3.
  EXPECT_EQ(LevelFileNameFor("Honey", inFolder), "honey-3.zlevel");
  taken = {std::string(40, 'b') + ".zlevel"};
  // A 50-letter title gives a 40-letter stem. With that name taken, the stem is cut to 38 letters
  // so that "-2" keeps it at 40.
  EXPECT_EQ(LevelFileNameFor(std::string(50, 'b'), inFolder), std::string(38, 'b') + "-2.zlevel");
  // When every candidate is taken, LevelFileNameFor throws.
  EXPECT_THROW(LevelFileNameFor("x", [](const std::string&) { return true; }), platform::GameError);
}

// --- can it be played? ---------------------------------------------------------------------

std::vector<std::string> Texts(const std::vector<LevelFault>& faults) {
  // Keeps only each fault's text, so whole lists compare with EXPECT_EQ.
  std::vector<std::string> texts;
  for (const LevelFault& f : faults) texts.emplace_back(f.Text);
  return texts;
}

TEST(PlayableFaults, NameWhatIsWrongInOrder) {
  // Empty text gives an all-hole board, so every fault appears, in the order board, goals, kinds,
  // time.
  LevelData nothing = LevelOn("");
  nothing.ObjectKindCount = 6;
  nothing.TimeLimit = 0;
  EXPECT_EQ(Texts(PlayableFaults(nothing)),
            (std::vector<std::string>{"The board has no cells, so there are no objects to clear.",
                                      "There is nothing to clear: no cell has a dark layer or a net.",
                                      "A level has 1 to 5 kinds of objects.", "The time limit is 0 seconds."}));
  // Column 0 holds a goal at row 0 with one empty cell below it. Column 2 has a goal at row 2
  // under a hole, with no slides enabled.
  LevelData both = LevelOn(
      "-d . -\n"
      "-  . .\n"
      ".  . -d");
  both.ObjectKindCount = 0;
  const std::vector<LevelFault> faults = PlayableFaults(both);
  // Three faults, because the time limit of 300 seconds passes.
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_STREQ(faults[0].Text, "No object can ever reach some cells with a dark layer or a net.");
  // The goal at (2, 2) lies below the hole at (2, 1), and no slide can feed it.
  EXPECT_EQ(faults[0].Cells, std::vector<int>{CellIndex(2, 2)});
  EXPECT_STREQ(faults[1].Text,
               "Some cells with a dark layer or a net lie on no line of three cells that objects can reach.");
  // The goal at (0, 0) can be reached, but with (1, 0) a hole it lies on no line of three
  // reachable cells.
  EXPECT_EQ(faults[1].Cells, std::vector<int>{CellIndex(0, 0)});
  EXPECT_STREQ(faults[2].Text, "A level has 1 to 5 kinds of objects.");
}

// Small boards in the top-left corner (the rest holes); odd columns sit
// half a cell lower, so "-" in column 1, row 0 lies between rows 0 and 1
// of column 0.
TEST(PlayableFaults, GoalsOutOfReachAndOffEveryLine) {
  const struct Case {
    const char* What;
    const char* Board;
    bool Left, Right;
    std::vector<int> Unreachable, OffLine;
  } cases[] = {
      {"a column of three", "-\n-\n-d", false, false, {}, {}},
      {"a goal on top of two", "-dd\n-\n-", false, false, {}, {}},
      {"a lone goal", "-d", false, false, {}, {CellIndex(0, 0)}},
      {"two cells are no line", "-\n-d", false, false, {}, {CellIndex(0, 1)}},
      {"a diagonal line", "-  - .\n.  . -d", false, false, {}, {}},     // (0,0) (1,0) (2,1)
      {"the other diagonal", ".  - -d\n-  . .", false, false, {}, {}},  // (0,1) (1,0) (2,0)
      {"three of a row are a zigzag", "-d - -", false, false, {}, {CellIndex(0, 0)}},
      {"below a hole", "-\n.\n-d\n-\n-", false, false, {CellIndex(0, 2)}, {}},
      {"below a hole, fed from the right", "-  -\n.  -\n-d -\n-  -\n-  -", false, true, {}, {}},
      {"below a hole, the right feed off", "-  -\n.  -\n-d -\n-  -\n-  -", true, false, {CellIndex(0, 2)}, {}},
      {"fed from the left", "- -\n- .\n- -d\n- -\n- -", true, false, {}, {}},
      {"below a net: the net tears", "-n\n-d\n-", false, false, {}, {}},
      {"the top cell below holes", ".\n.\n-d\n-\n-", false, false, {}, {}},
      {"below a row of holes, slides do not help", "- - -\n. . .\n- -d -", true, true, {CellIndex(1, 2)}, {}},
  };
  for (const Case& c : cases) {
    const LevelData level = LevelOn(c.Board, c.Left, c.Right);
    std::vector<int> unreachable, offLine;
    for (const LevelFault& f : PlayableFaults(level)) {
      // Faults are told apart by a phrase in their text; a fault that does not appear leaves its
      // list empty.
      if (std::string(f.Text).find("can ever reach") != std::string::npos) unreachable = f.Cells;
      if (std::string(f.Text).find("no line of three") != std::string::npos) offLine = f.Cells;
    }
    EXPECT_EQ(unreachable, c.Unreachable) << c.What;
    EXPECT_EQ(offLine, c.OffLine) << c.What;
  }
}

// The refill itself, step after step until nothing moves, on random boards
// without nets: the cells it fills are exactly the reachable ones. With
// nets (which stay whole here) it fills no cell that is not reachable.
TEST(PlayableFaults, ReachableCellsAreWhatTheRefillFills) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 300; ++trial) {
    // Every third trial adds nets.
    const bool nets = trial % 3 == 0;
    LevelData l = LevelOf(std::string(150, '1'));
    for (uint8_t& code : l.Codes) {
      const unsigned roll = rng() % 10;
      // Two cells in ten are holes; with nets two more in ten take codes 4..9; the rest get 1 +
      // roll % 3.
      code = roll < 2 ? 0 : nets && roll < 4 ? static_cast<uint8_t>(4 + rng() % 6) : static_cast<uint8_t>(1 + roll % 3);
    }
    l.SlideFromLeft = rng() % 2;
    l.SlideFromRight = rng() % 2;
    PlayState g;
    InitBoard(g.Board);
    // ApplyLevel writes the level onto the freshly laid-out board before the generator is seeded.
    ApplyLevel(g, l, 0);
    g.Rng.Seed(trial + 1);
    // The step cap only stops a refill that never settles.
    for (int step = 0; step < 1000 && Refill(g); ++step)
      for (TBoardCell& cell : g.Board) cell.FallOffset = 0;
    const std::array<bool, BoardCells> reach = ReachableCells(l);
    for (int i = 0; i < BoardCells; ++i) {
      const bool filled = g.Board[i].Kind != 0;
      // With nets a reachable cell may stay empty, so only "filled implies reachable" is required.
      if (nets)
        EXPECT_TRUE(!filled || reach[i]) << "trial " << trial << " cell " << i << "\n" << BoardText(g.Board);
      else
        EXPECT_EQ(filled, reach[i]) << "trial " << trial << " cell " << i << "\n" << BoardText(g.Board);
    }
  }
}

}  // namespace

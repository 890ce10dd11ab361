// The record book: lenient reading of Records.dat, writing it back, the
// best of a player and of the computer, and what an offered result does.
#include "board/Records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

const std::string Ann = "ANN", Bo = "BO";
constexpr PlayMode Timed = PlayMode::Timed, Relaxed = PlayMode::Relaxed;

// A good line that every damaged one stands beside: it must survive.
constexpr const char* GoodLine = "time\ttimed\t1\t3\t41000\tANN\n";

TEST(RecordBook, DamagedLinesAreDroppedAloneAndTheRestIsKept) {
  struct Case {
    const char* why;
    std::string line;
    size_t dropped;  // 0: not damaged (a comment, a blank, a kind of a newer game)
  };
  const Case cases[] = {
      {"too few fields", "time\ttimed\t1\t3\t41000", 1},
      {"a field too many", "time\ttimed\t1\t3\t41000\tANN\tX", 1},
      {"an unknown mode", "time\tfast\t1\t3\t41000\tANN", 1},
      {"a pack that is no pack", "time\ttimed\t3\t3\t41000\tANN", 1},
      {"pack 0", "time\ttimed\t0\t3\t41000\tANN", 1},
      {"a pack beyond the last", "time\ttimed\t1024\t3\t41000\tANN", 1},
      {"level 0", "time\ttimed\t1\t0\t41000\tANN", 1},
      {"level 11", "time\ttimed\t1\t11\t41000\tANN", 1},
      {"a time of nothing", "time\ttimed\t1\t3\t0\tANN", 1},
      {"a negative time", "time\ttimed\t1\t3\t-5\tANN", 1},
      {"a time with a unit", "time\ttimed\t1\t3\t41s\tANN", 1},
      {"a time beyond 32 bits", "time\ttimed\t1\t3\t4294967296\tANN", 1},
      {"a time with a space", "time\ttimed\t1\t3\t 41000\tANN", 1},
      {"no name", "time\ttimed\t1\t3\t41000\t", 1},
      {"a name no file may have", "time\ttimed\t1\t3\t41000\tA/N", 1},
      {"a negative score", "score\ttimed\t1\t-1\tANN", 1},
      {"a score beyond 32 bits", "score\ttimed\t1\t2147483648\tANN", 1},
      {"a fractional score", "score\ttimed\t1\t12.5\tANN", 1},
      {"a score without a name", "score\ttimed\t1\t12", 1},
      {"binary bytes", std::string("\x01\x02\x7f\x00zz", 6), 1},
      {"bytes that are no UTF-8", "\xff\xfe\xc3", 1},
      {"an own level's line without its points", "own\ttimed\tc825952f\t1050\tANN", 1},
      {"an own level's key that is no CRC", "own\ttimed\tc825952g\t1050\t60\tANN", 1},
      {"an own level's key in capitals", "own\ttimed\tC825952F\t1050\t60\tANN", 1},
      {"an own level's key too short", "own\ttimed\tc825952\t1050\t60\tANN", 1},
      {"an own level won in no time", "own\ttimed\tc825952f\t0\t60\tANN", 1},
      {"an own level's negative points", "own\trelaxed\tc825952f\t1050\t-1\tANN", 1},
      {"an own level's record without a name", "own\ttimed\tc825952f\t1050\t60\t", 1},
      {"an own level's record", "own\trelaxed\tc825952f\t1050\t60\tANN", 0},
      {"a comment", "# kept by nobody", 0},
      {"a blank line", "", 0},
      {"a kind of record a newer game keeps", "medal\tgold\tANN", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RecordBook book = RecordBook::Decode(GoodLine + c.line + "\n" + "score\trelaxed\t16\t900\tANN\r\n");
    EXPECT_EQ(book.Dropped(), c.dropped);
    const auto time = book.BestTime(Timed, 1, 2, &Ann);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->Ms, 41000u);
    const auto score = book.BestScore(Relaxed, 16, &Ann);
    ASSERT_TRUE(score);
    EXPECT_EQ(score->Points, 900);
    // What was dropped is not written back.
    if (c.dropped) {
      EXPECT_EQ(book.Encode().find(c.line + "\n"), std::string::npos);
    }
  }
}

TEST(RecordBook, WritingBackKeepsEveryRecordAndTheLinesOfNewerGames) {
  const std::string text =
      "time\ttimed\t1\t1\t5000\tANN\n"
      "time\trelaxed\t512\t10\t65000\tÉMILE DE LA FORÊT\n"
      "medal\tgold\tANN\n"
      "score\ttimed\t2\t3400\tBO\n";
  const RecordBook book = RecordBook::Decode(text);
  const std::string written = book.Encode();
  EXPECT_NE(written.find("medal\tgold\tANN\n"), std::string::npos);
  const RecordBook again = RecordBook::Decode(written);
  EXPECT_EQ(again.Dropped(), 0u);
  EXPECT_EQ(again.Encode(), written) << "a second round changes nothing";
  const std::string emile = "ÉMILE DE LA FORÊT";
  ASSERT_TRUE(again.BestTime(Relaxed, 512, 9, &emile));
  EXPECT_EQ(again.BestTime(Relaxed, 512, 9, &emile)->Ms, 65000u);
  ASSERT_TRUE(again.BestScore(Timed, 2, &Bo));
  EXPECT_EQ(again.BestScore(Timed, 2, &Bo)->Points, 3400);
  EXPECT_TRUE(RecordBook::Decode("").Empty());
  EXPECT_TRUE(RecordBook::Decode(RecordBook().Encode()).Empty()) << "an empty book reads back empty";
}

TEST(RecordBook, TheBestOfAPlayerAndOfTheComputerAreKeptApart) {
  // Two lines of one player for one level: the better one stands.
  const RecordBook book = RecordBook::Decode(
      "time\ttimed\t4\t2\t30000\tANN\n"
      "time\ttimed\t4\t2\t20000\tBO\n"
      "time\ttimed\t4\t2\t25000\tANN\n"
      "time\trelaxed\t4\t2\t9000\tANN\n"
      "time\ttimed\t4\t3\t1000\tBO\n"
      "score\ttimed\t4\t700\tANN\n"
      "score\ttimed\t4\t900\tBO\n"
      "score\trelaxed\t4\t5000\tBO\n");
  EXPECT_EQ(book.BestTime(Timed, 4, 1, &Ann)->Ms, 25000u);
  EXPECT_EQ(book.BestTime(Timed, 4, 1)->Name, Bo);
  EXPECT_EQ(book.BestTime(Timed, 4, 1)->Ms, 20000u);
  // Modes, levels and packs do not mix.
  EXPECT_EQ(book.BestTime(Relaxed, 4, 1)->Ms, 9000u);
  EXPECT_EQ(book.BestTime(Timed, 4, 2)->Ms, 1000u);
  EXPECT_FALSE(book.BestTime(Timed, 4, 2, &Ann));
  EXPECT_FALSE(book.BestTime(Timed, 8, 1));
  EXPECT_EQ(book.BestScore(Timed, 4, &Ann)->Points, 700);
  EXPECT_EQ(book.BestScore(Timed, 4)->Name, Bo);
  EXPECT_EQ(book.BestScore(Relaxed, 4)->Points, 5000);
  EXPECT_FALSE(book.BestScore(Relaxed, 4, &Ann));
  // Names are told apart exactly, as the register spells them.
  const std::string anna = "ANNA";
  EXPECT_FALSE(book.BestTime(Timed, 4, 1, &anna));
}

TEST(RecordBook, AnOfferedTimeIsKeptOnlyWhenItBeatsThePlayersOwn) {
  RecordBook book;
  struct Step {
    const char* why;
    const std::string* name;
    uint32_t ms;
    RecordOffer want;
    uint32_t playerBest;
  };
  const Step steps[] = {
      {"a first win is the player's best, not an improvement", &Ann, 50000, {true, false, true}, 50000},
      {"an equal time is not new", &Ann, 50000, {false, false, false}, 50000},
      {"a slower time is not kept", &Ann, 50001, {false, false, false}, 50000},
      {"a faster time improves", &Ann, 49999, {true, true, true}, 49999},
      {"another player's first, slower than the computer's best", &Bo, 60000, {true, false, false}, 60000},
      {"another player equal to the computer's best does not take it", &Bo, 49999, {true, true, false}, 49999},
      {"and below it does", &Bo, 40000, {true, true, true}, 40000},
      {"a player improving without reaching the computer's best", &Ann, 45000, {true, true, false}, 45000},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.why);
    const RecordOffer got = book.OfferTime(Timed, 2, 7, s.ms, *s.name);
    EXPECT_EQ(got.PlayerBest, s.want.PlayerBest);
    EXPECT_EQ(got.Improved, s.want.Improved);
    EXPECT_EQ(got.ComputerBest, s.want.ComputerBest);
    EXPECT_EQ(book.BestTime(Timed, 2, 7, s.name)->Ms, s.playerBest);
  }
  EXPECT_EQ(book.BestTime(Timed, 2, 7)->Name, Bo);
  // A relaxed win goes to the relaxed table only.
  EXPECT_TRUE(book.OfferTime(Relaxed, 2, 7, 1000, Ann).PlayerBest);
  EXPECT_EQ(book.BestTime(Timed, 2, 7, &Ann)->Ms, 45000u);
  EXPECT_EQ(book.BestTime(Relaxed, 2, 7)->Ms, 1000u);
  // Nothing is kept without a player, for a level beyond the tenth, or
  // without time.
  EXPECT_FALSE(book.OfferTime(Timed, 2, 7, 10, "").PlayerBest);
  EXPECT_FALSE(book.OfferTime(Timed, 2, 10, 10, Ann).PlayerBest);
  EXPECT_FALSE(book.OfferTime(Timed, 2, 0, 0, Ann).PlayerBest);
  EXPECT_EQ(RecordBook::Decode(book.Encode()).Encode(), book.Encode());
}

TEST(RecordBook, AnOfferedScoreIsKeptOnlyWhenItBeatsThePlayersOwn) {
  RecordBook book;
  EXPECT_TRUE(book.OfferScore(Timed, 8, 3000, Ann).ComputerBest);
  const RecordOffer equal = book.OfferScore(Timed, 8, 3000, Ann);
  EXPECT_FALSE(equal.PlayerBest || equal.Improved || equal.ComputerBest);
  EXPECT_FALSE(book.OfferScore(Timed, 8, 2999, Ann).PlayerBest);
  const RecordOffer higher = book.OfferScore(Timed, 8, 3001, Ann);
  EXPECT_TRUE(higher.PlayerBest && higher.Improved && higher.ComputerBest);
  const RecordOffer other = book.OfferScore(Timed, 8, 100, Bo);
  EXPECT_TRUE(other.PlayerBest && !other.Improved && !other.ComputerBest);
  EXPECT_EQ(book.BestScore(Timed, 8)->Points, 3001);
  EXPECT_FALSE(book.BestScore(Relaxed, 8));
}

// The records of levels outside the packs: per player, mode and level, the
// best time and the best points, each kept on its own.
TEST(RecordBook, AnOwnLevelKeepsTheBestTimeAndTheBestPointsApart) {
  RecordBook book;
  const std::string level = "5f1c09ab", other = "00000001";
  struct Step {
    const char* why;
    const std::string* name;
    uint32_t ms;
    int32_t points;
    bool timeBest, timeImproved, pointsBest, pointsImproved;
    uint32_t wantMs;
    int32_t wantPoints;
  };
  const Step steps[] = {
      {"a first win sets both, improving nothing", &Ann, 60000, 500, true, false, true, false, 60000, 500},
      {"the same again is nothing new", &Ann, 60000, 500, false, false, false, false, 60000, 500},
      {"slower with more points keeps the points only", &Ann, 70000, 800, false, false, true, true, 60000, 800},
      {"faster with fewer points keeps the time only", &Ann, 50000, 100, true, true, false, false, 50000, 800},
      {"another player's first is their own", &Bo, 90000, 10, true, false, true, false, 90000, 10},
  };
  const uint64_t before = book.Version();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.why);
    const RecordBook::OwnOffer got = book.OfferOwnWin(Timed, level, s.ms, s.points, *s.name);
    EXPECT_EQ(got.Time.PlayerBest, s.timeBest);
    EXPECT_EQ(got.Time.Improved, s.timeImproved);
    EXPECT_EQ(got.Points.PlayerBest, s.pointsBest);
    EXPECT_EQ(got.Points.Improved, s.pointsImproved);
    const auto best = book.OwnBest(Timed, level, *s.name);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->Ms, s.wantMs);
    EXPECT_EQ(best->Points, s.wantPoints);
  }
  EXPECT_GT(book.Version(), before);
  EXPECT_EQ(book.OwnBest(Timed, level, Ann)->Ms, 50000u) << "another player's win changes nothing of ANN's";
  // Modes and levels do not mix, and a pack's table knows nothing of them.
  EXPECT_FALSE(book.OwnBest(Relaxed, level, Ann));
  EXPECT_FALSE(book.OwnBest(Timed, other, Ann));
  EXPECT_FALSE(book.BestTime(Timed, 1, 0));
  // Nothing is kept without a player, a level key or a time.
  EXPECT_FALSE(book.OfferOwnWin(Timed, level, 10, 10, "").Time.PlayerBest);
  EXPECT_FALSE(book.OfferOwnWin(Timed, "5F1C09AB", 10, 10, Ann).Time.PlayerBest);
  EXPECT_FALSE(book.OfferOwnWin(Timed, level, 0, 10, Ann).Points.PlayerBest);
  EXPECT_FALSE(book.OfferOwnWin(Timed, level, 10, -1, Ann).Time.PlayerBest);
  EXPECT_EQ(book.OwnBest(Timed, level, Ann)->Ms, 50000u);
}

TEST(RecordBook, OwnLevelRecordsGoRoundTheFileAndAnOlderGameKeepsThem) {
  RecordBook book;
  book.OfferTime(Timed, 1, 0, 41000, Ann);
  book.OfferOwnWin(Relaxed, "5f1c09ab", 61200, 742, "ÉMILE DE LA FORÊT");
  book.OfferOwnWin(Timed, "0000ffff", 1050, 60, Bo);
  const std::string written = book.Encode();
  EXPECT_NE(written.find("own\trelaxed\t5f1c09ab\t61200\t742\tÉMILE DE LA FORÊT\n"), std::string::npos);
  const RecordBook again = RecordBook::Decode(written);
  EXPECT_EQ(again.Dropped(), 0u);
  EXPECT_EQ(again.Encode(), written);
  ASSERT_TRUE(again.OwnBest(Timed, "0000ffff", Bo));
  EXPECT_EQ(again.OwnBest(Timed, "0000ffff", Bo)->Points, 60);
  EXPECT_FALSE(RecordBook::Decode("own\ttimed\t0000ffff\t1050\t60\tBO\n").Empty());

  // A game from before these records keeps a line of a kind it does not
  // know as it is when the kind is a lower-case word followed by a tab, the
  // line holds no control character but tabs and is at most 1024 bytes
  // long. Every own line is such a line, also for the longest name.
  RecordBook longest;
  longest.OfferOwnWin(Relaxed, "ffffffff", 0xFFFFFFFFu, INT32_MAX, std::string(255, 'W'));
  for (const RecordBook* b : {&book, &longest}) {
    const std::string text = b->Encode();
    for (size_t start = 0; start < text.size();) {
      const size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      start = end + 1;
      if (!line.starts_with("own")) continue;
      SCOPED_TRACE(line);
      EXPECT_EQ(line.find('\t'), 3u);
      EXPECT_LE(line.size(), 1024u);
      for (unsigned char c : line) EXPECT_TRUE(c == '\t' || (c >= 32 && c != 127));
    }
  }
  // And a game after this one keeps a kind this one does not know beside
  // them, in its place at the end.
  const RecordBook newer = RecordBook::Decode(written + "medal\tgold\tANN\n");
  EXPECT_EQ(newer.Encode(), written + "medal\tgold\tANN\n");
}

TEST(RecordBook, ALevelIsKeyedByTheCrcOfItsBytes) {
  EXPECT_EQ(LevelRecordKey("123456789"), "cbf43926");
  EXPECT_EQ(LevelRecordKey(std::string(156, '\0')), "84d6f6ac");
  EXPECT_EQ(LevelRecordKey(""), "00000000");
}

TEST(RecordBook, PlayTimesShowMinutesSecondsAndTenthsCutNotRounded) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "0:00.0"},     {99, "0:00.0"},       {100, "0:00.1"},      {59999, "0:59.9"},           {60000, "1:00.0"},
      {83450, "1:23.4"}, {3599999, "59:59.9"}, {3600000, "60:00.0"}, {4294967295u, "71582:47.2"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(FormatPlayTime(ms), text) << ms;
}

}  // namespace

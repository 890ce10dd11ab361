// What a win and a finished pack leave behind (the level won in its mode,
// the best time, the pack's score, the records file), and a records file
// that is damaged or cannot be read, which loses nothing but records.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include "GameFixture.h"
#include "board/PlayerFiles.h"
#include "board/Records.h"
#include "platform/MemoryFolder.h"

namespace {

using platform::MemoryFolder;

const std::string Ann = "ANN";

class Records : public GameFixture {
 protected:
  // ANN in level 1 of pack 1 with the board at rest, then cleared: the
  // dark cell that kept it open is broken, the click that ends it is due.
  TZumbrelGameForm& Cleared() {
    // A fresh player each time: nothing won before.
    form_.reset();
    fs::remove(dir_ / ProfileFile(Ann));
    fs::remove(dir_ / SettingsFile(Ann));
    TZumbrelGameForm& f = PlayAtRest(OpenLevelCodes(), FarMoveKind);
    Clear(f);
    return f;
  }
  static void Clear(TZumbrelGameForm& f) {
    for (TBoardCell& c : f.G.Board)
      if (c.Code > 1) c.Code = 1;
  }
  // ANN's best time of a level on disk, 0 when there is none.
  uint32_t OnDisk(PlayMode mode, uint16_t pack = 1, uint8_t level = 0) const {
    const auto t = RecordBook::Decode(Get(RecordsFile)).BestTime(mode, pack, level, &Ann);
    return t ? t->Ms : 0;
  }
};

TEST_F(Records, AWinKeepsItsTimeAndTheBeeSaysSoOnlyWhenItBeatsThePlayersOwn) {
  struct Case {
    const char* why;
    std::string file;  // Records.dat before the game, "" for none
    bool relaxed;
    uint32_t ms;
    bool said;                    // "New best time!"
    uint32_t timed, relaxedTime;  // ANN's best of level 1 after the win, on disk
  };
  const std::string had6 = "time\ttimed\t1\t1\t6000\tANN\n";
  const Case cases[] = {
      {"a first win sets the record silently", "", false, 5000, false, 5000, 0},
      {"a faster win replaces the time", had6, false, 5000, true, 5000, 0},
      {"an equal time is not new", had6, false, 6000, false, 6000, 0},
      {"a slower win leaves the time", had6, false, 7000, false, 6000, 0},
      {"a relaxed win goes to the relaxed table only", had6, true, 1000, false, 6000, 1000},
      {"another player's faster time is no best of ANN's", "time\ttimed\t1\t1\t6000\tBO\n", false, 7000, false, 7000,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove(dir_ / RecordsFile);
    if (!c.file.empty()) Put(RecordsFile, c.file);
    TZumbrelGameForm& f = Cleared();
    f.G.Untimed = c.relaxed;
    f.G.LevelPlayMs = c.ms;
    ASSERT_TRUE(f.EndLevelOnClick());
    EXPECT_EQ(f.G.CaptionLine1 == "New best time!", c.said) << f.G.CaptionLine1;
    if (c.said) {
      EXPECT_EQ(f.G.CaptionLine2, FormatPlayTime(c.ms));
    }
    // On disk with the profile the click keeps, before the level end runs.
    EXPECT_EQ(OnDisk(PlayMode::Timed), c.timed);
    EXPECT_EQ(OnDisk(PlayMode::Relaxed), c.relaxedTime);
    const PackLevels won = f.G.Settings.Levels[1];
    EXPECT_EQ(won.WonTimed, c.relaxed ? 0 : 1);
    EXPECT_EQ(won.WonRelaxed, c.relaxed ? 1 : 0);
    // The bee speaks on through the level end, which then goes on as ever.
    Run(900);
    EXPECT_TRUE(f.HideTim.Enabled());
    if (c.said) {
      EXPECT_EQ(f.G.CaptionLine1, "New best time!");
    }
    EXPECT_TRUE(backend_.Errors().empty()) << backend_.Errors().front();
    form_.reset();
  }
}

TEST_F(Records, AWinThatTheClockTakesBackOrWithoutAPlayerLeavesNothing) {
  TZumbrelGameForm& f = Cleared();
  f.G.LevelPlayMs = 5000;
  // Cleared and out of time in one tick: the time-out's outcome stands.
  f.G.TimeOutWaiting = true;
  ASSERT_TRUE(f.EndLevelOnClick());
  EXPECT_EQ(f.G.Outcome, LevelOutcome::Lost);
  EXPECT_FALSE(Has(RecordsFile));
  EXPECT_EQ(f.G.Settings.Levels[1].Won(), 0);

  TZumbrelGameForm& g = Cleared();
  g.G.PlayerName.clear();
  g.G.LevelPlayMs = 5000;
  ASSERT_TRUE(g.EndLevelOnClick());
  EXPECT_FALSE(Has(RecordsFile));
  EXPECT_TRUE(g.Records.Book.Empty());

  // A time guessed from another version's saved game: the level is won,
  // but no time is kept.
  TZumbrelGameForm& h = Cleared();
  h.G.LevelPlayMs = 5000;
  h.G.LevelTimeKnown = false;
  ASSERT_TRUE(h.EndLevelOnClick());
  EXPECT_EQ(h.G.Settings.Levels[1].WonTimed, 1);
  EXPECT_TRUE(h.Records.Book.Empty());
}

TEST_F(Records, TheLastLevelFinishesThePackInTheModeOfItsRun) {
  struct Case {
    const char* why;
    bool relaxedRun, whole;
    std::optional<uint16_t> doneTimedBefore;
    uint16_t completedBefore;
    std::optional<uint16_t> doneTimed;  // after
    uint16_t doneRelaxed;
    bool scored;
  };
  const Case cases[] = {
      {"a timed run", false, true, std::nullopt, 0, 1, 0, true},
      {"a timed run over packs done before", false, true, uint16_t{6}, 6, 7, 0, true},
      // Without a list of timed packs the profile's completed ones are it,
      // made before this relaxed pack joins them.
      {"a run with a relaxed level", true, true, std::nullopt, 2, 2, 1, true},
      {"a run not known from its first level has no score", false, false, std::nullopt, 0, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove(dir_ / RecordsFile);
    TZumbrelGameForm& f = Cleared();
    f.G.LevelIndex = 9;
    f.G.Untimed = c.relaxedRun;
    f.G.LevelPlayMs = 30000;
    f.G.PackRelaxed = c.relaxedRun;
    f.G.PackWhole = c.whole;
    f.G.PackPoints = 4000;
    f.G.LevelStartScore = 100;
    f.G.Score = 350;
    f.G.TimeLeft = 7;  // a bonus of 7 when timed
    f.G.CompletedPacks = c.completedBefore;
    f.G.Settings.DoneTimed = c.doneTimedBefore;
    ASSERT_TRUE(f.EndLevelOnClick());
    EXPECT_EQ(f.G.Settings.DoneTimed, c.doneTimed);
    EXPECT_EQ(f.G.Settings.DoneRelaxed, c.doneRelaxed);
    const PlayMode mode = c.relaxedRun ? PlayMode::Relaxed : PlayMode::Timed;
    const auto score = RecordBook::Decode(Get(RecordsFile)).BestScore(mode, 1, &Ann);
    EXPECT_EQ(score.has_value(), c.scored);
    if (score) {
      EXPECT_EQ(score->Points, 4000 + f.G.Score - 100);
    }
    // The level end then completes the pack as ever.
    Run(1500);
    EXPECT_TRUE(f.PacksTim.Enabled());
    EXPECT_EQ(f.G.CompletedPacks & 1, 1);
    form_.reset();
  }
}

// --- the records file at the start ---------------------------------------------------

class RecordsFileAtStart : public GameFixture {
 protected:
  // ANN's game with the players in memory and the levels on disk.
  TZumbrelGameForm& StartInMemory(const std::function<void(MemoryFolder&)>& more) {
    mem_ = std::make_shared<MemoryFolder>(Dir());
    mem_->Put("Players.dat", "ANN\r\n");
    ProfileData ann;
    ann.Score = 1234;
    mem_->Put("ANNProfile.dat", EncodeProfile(ann));
    more(*mem_);
    form_ = std::make_unique<TZumbrelGameForm>(backend_, Dir(), 1);
    form_->Files.Open(mem_);
    form_->FormCreate();
    return *form_;
  }
  // A win of level 1 of pack 1 in 5 seconds.
  void Win(TZumbrelGameForm& f) {
    Put("001-0", LevelFileBytes(OpenLevelCodes()));
    f.StartLevelOfPack(1, 0);
    for (int ms = 0; ms < 3000 && !f.GameTim.Enabled(); ms += 10) Run(10);
    ASSERT_TRUE(f.GameTim.Enabled());
    for (TBoardCell& c : f.G.Board)
      if (c.Code > 1) c.Code = 1;
    f.G.LevelPlayMs = 5000;
    ASSERT_TRUE(f.EndLevelOnClick());
  }
  int Writes(const std::string& name) const {
    int n = 0;
    for (const std::string& w : mem_->Written()) n += w == name;
    return n;
  }
  std::shared_ptr<MemoryFolder> mem_;
};

TEST_F(RecordsFileAtStart, DamagedLinesAreSaidOnceAndLoseOnlyThemselves) {
  const std::string good = "time\ttimed\t1\t2\t8000\tANN\nscore\ttimed\t2\t900\tBO\n";
  TZumbrelGameForm& f = StartInMemory([&](MemoryFolder& m) {
    m.Put(RecordsFile,
          "time\ttimed\t1\t2\t8000\tANN\ntime\ttimed\t7\t1\t1\tANN\n\x01\x02garbage\nscore\ttimed\t2\t900\tBO\n");
  });
  ASSERT_EQ(backend_.Errors().size(), 1u);
  const std::string& said = backend_.Errors().front();
  EXPECT_NE(said.find(Dir() + RecordsFile), std::string::npos) << said;
  EXPECT_NE(said.find("damaged"), std::string::npos) << said;
  // The player, the profile and the good records are all there.
  EXPECT_EQ(f.G.PlayerName, Ann);
  EXPECT_EQ(f.G.Score, 1234);
  EXPECT_TRUE(f.MainMenuTim.Enabled());
  EXPECT_EQ(f.Records.Book.BestTime(PlayMode::Timed, 1, 1, &Ann)->Ms, 8000u);
  EXPECT_EQ(f.Records.Book.BestScore(PlayMode::Timed, 2)->Name, "BO");
  EXPECT_EQ(Writes(RecordsFile), 0) << "nothing is written until a record changes";

  Win(f);
  EXPECT_EQ(backend_.Errors().size(), 1u) << "said once";
  const RecordBook written = RecordBook::Decode(mem_->Get(RecordsFile).value_or(""));
  EXPECT_EQ(written.Dropped(), 0u);
  EXPECT_EQ(written.BestTime(PlayMode::Timed, 1, 0, &Ann)->Ms, 5000u);
  EXPECT_EQ(written.BestTime(PlayMode::Timed, 1, 1, &Ann)->Ms, 8000u);
  EXPECT_EQ(written.BestScore(PlayMode::Timed, 2)->Points, 900);
}

TEST_F(RecordsFileAtStart, AFileThatIsNoRecordsAtAllIsSaidAndTheGamePlaysOn) {
  TZumbrelGameForm& f = StartInMemory([](MemoryFolder& m) {
    m.Put(RecordsFile, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x02\x80\0\0\x01\xe0\x08\x02", 26));
  });
  ASSERT_EQ(backend_.Errors().size(), 1u);
  EXPECT_NE(backend_.Errors().front().find(RecordsFile), std::string::npos);
  EXPECT_TRUE(f.Records.Book.Empty());
  EXPECT_EQ(f.G.PlayerName, Ann);
  Win(f);
  EXPECT_EQ(RecordBook::Decode(mem_->Get(RecordsFile).value_or("")).BestTime(PlayMode::Timed, 1, 0)->Ms, 5000u);
}

TEST_F(RecordsFileAtStart, AnUnreadableFileIsSaidOnceAndNeverWrittenOver) {
  const std::string theirs = "time\ttimed\t1\t1\t9000\tANN\n";
  TZumbrelGameForm& f = StartInMemory([&](MemoryFolder& m) {
    m.Put(RecordsFile, theirs);
    m.FailReads(RecordsFile, EACCES);
  });
  ASSERT_EQ(backend_.Errors().size(), 1u);
  EXPECT_NE(backend_.Errors().front().find(Dir() + RecordsFile), std::string::npos) << backend_.Errors().front();
  EXPECT_TRUE(f.Records.Book.Empty());
  EXPECT_EQ(f.G.PlayerName, Ann);
  const int profileWrites = Writes("ANNProfile.dat");
  Win(f);
  // The win is the player's and is kept in the profile; the file stays theirs.
  EXPECT_GT(Writes("ANNProfile.dat"), profileWrites);
  EXPECT_EQ(f.Records.Book.BestTime(PlayMode::Timed, 1, 0, &Ann)->Ms, 5000u);
  EXPECT_EQ(mem_->Get(RecordsFile), theirs);
  EXPECT_EQ(Writes(RecordsFile), 0);
  EXPECT_EQ(backend_.Errors().size(), 1u) << backend_.Errors().back();
  f.FormDestroy();
  EXPECT_EQ(mem_->Get(RecordsFile), theirs);
}

}  // namespace

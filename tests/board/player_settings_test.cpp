// The settings file beside the profile: what it keeps, how leniently it is
// read, and how an older player's progress is taken over from the profile.
#include <gtest/gtest.h>

#include <string>

#include "board/PlayerSettings.h"

namespace {

// Every field is set away from its default, and the two saved-game notes differ in every flag, so
// a field lost or swapped in either direction shows in the read-back.
TEST(PlayerSettings, ARoundTripKeepsEverythingAndKeysOfANewerGame) {
  PlayerSettings s;
  s.MusicVolume = 40;
  s.EffectsVolume = 0;
  s.MusicApart = true;
  s.Relaxed = true;
  s.ReducedMotion = false;
  // Done masks hold one bit per pack number, so 1 | 16 marks packs 1 and 16 and reads back as 17.
  s.DoneTimed = 1 | 16;
  s.DoneRelaxed = 2;
  // Level masks hold one bit per level: 7 is the first three levels won timed, and 24 is the
  // fourth and fifth won relaxed.
  s.Levels[16] = PackLevels{7, 24};
  // The fields run check, mode, play time, level points, pack points, then three flags. The
  // negative level points and a check with its top bit set test both signed and unsigned ranges.
  s.SavedGames[512] = SavedGameNote{0xdeadbeef, PlayMode::Relaxed, 53000, -3, 4100, true, false, false};
  s.SavedGames[1] = SavedGameNote{1, PlayMode::Timed, 2, 3, 4, false, true, true};
  // Lines with unknown keys are kept as written, including one whose value holds a space.
  s.Unknown = {"colour-blind=1", "future.16=x y"};

  const std::string text = EncodeSettings(s);
  const PlayerSettings back = DecodeSettings(text);
  EXPECT_EQ(back.MusicVolume, 40);
  EXPECT_EQ(back.EffectsVolume, 0);
  EXPECT_TRUE(back.MusicApart);
  EXPECT_TRUE(back.Relaxed);
  EXPECT_EQ(back.ReducedMotion, false);
  EXPECT_EQ(back.DoneTimed, 17);
  EXPECT_EQ(back.DoneRelaxed, 2);
  EXPECT_EQ(back.Levels.at(16).WonTimed, 7);
  EXPECT_EQ(back.Levels.at(16).WonRelaxed, 24);
  const SavedGameNote& n = back.SavedGames.at(512);
  EXPECT_EQ(n.Check, 0xdeadbeefu);
  EXPECT_EQ(n.Mode, PlayMode::Relaxed);
  EXPECT_EQ(n.PlayMs, 53000u);
  EXPECT_EQ(n.LevelPoints, -3);
  EXPECT_EQ(n.PackPoints, 4100);
  EXPECT_TRUE(n.PackRelaxed);
  EXPECT_FALSE(n.PackWhole);
  EXPECT_FALSE(n.TimeKnown);
  EXPECT_TRUE(back.SavedGames.at(1).TimeKnown);
  EXPECT_EQ(back.Unknown, s.Unknown);
  // Written again unchanged, byte for byte.
  EXPECT_EQ(EncodeSettings(back), text);
}

// nullopt stands for a volume or motion setting left unset, so a damaged value must leave no value
// at all rather than a zero.
TEST(PlayerSettings, DamagedOrMissingValuesTakeTheirDefaults) {
  struct Case {
    const char* text;
    std::optional<uint8_t> music, effects;
    bool relaxed;
    std::optional<bool> reduced;
  };
  // The cases go in this order: nothing; volumes outside 0 to 100; values with a trailing letter,
  // empty values, a word, or a 2 for a flag; padding and CRLF endings, which are tolerated; a
  // repeated key; a comment, a blank line, a bare '=' and a key without '='; then bytes that are
  // not text.
  const Case cases[] = {
      {"", std::nullopt, std::nullopt, false, std::nullopt},
      {"music-volume=101\neffects-volume=-1\n", std::nullopt, std::nullopt, false, std::nullopt},
      {"music-volume=5x\neffects-volume=\nrelaxed=yes\nreduced-motion=2\n", std::nullopt, std::nullopt, false,
       std::nullopt},
      {" music-volume = 30 \r\neffects-volume=100\r\nrelaxed=1\r\nreduced-motion=1\r\n", 30, 100, true, true},
      {"music-volume=30\nmusic-volume=20\n", 20, std::nullopt, false, std::nullopt},  // the last counts
      {"# music-volume=30\n\n=\nmusic-volume\n", std::nullopt, std::nullopt, false, std::nullopt},
      {"relaxed=1\xff\xfe\nmusic-volume=\x01", std::nullopt, std::nullopt, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PlayerSettings s = DecodeSettings(c.text);
    EXPECT_EQ(s.MusicVolume, c.music);
    EXPECT_EQ(s.EffectsVolume, c.effects);
    EXPECT_EQ(s.Relaxed, c.relaxed);
    EXPECT_EQ(s.ReducedMotion, c.reduced);
  }
}

// Pack numbers are single bits up to 512, so 3, 1024 and x name no pack. Notes without a readable
// check, or with an unknown mode, are dropped, and a done mask with a bit beyond the packs reads
// as nothing.
TEST(PlayerSettings, ProgressForPacksThatDoNotExistOrDamagedNotesAreDropped) {
  const PlayerSettings s = DecodeSettings(
      "won-timed.3=7\nwon-timed.1024=7\nwon-timed.x=1\nwon-relaxed.2=2048\nwon-timed.4=1023\n"
      "saved.1=check:zz mode:timed\nsaved.2=mode:relaxed\nsaved.4=check:00000001 mode:sideways\n"
      "saved.8=check:0000000a mode:relaxed play-ms:5 later:thing\ndone-timed=4096\n");
  EXPECT_EQ(s.Levels.count(3) + s.Levels.count(1024), 0u);
  EXPECT_EQ(s.Levels.at(2).WonRelaxed, 0);  // bits beyond the ten levels
  EXPECT_EQ(s.Levels.at(4).WonTimed, 1023);
  EXPECT_EQ(s.SavedGames.size(), 1u);
  EXPECT_EQ(s.SavedGames.at(8).Check, 10u);  // an item a newer game adds is passed over
  EXPECT_EQ(s.SavedGames.at(8).PlayMs, 5u);
  EXPECT_FALSE(s.DoneTimed);
  // Keys this game knows but could not read do not end up among the unknown lines.
  EXPECT_TRUE(s.Unknown.empty());
}

// LevelsWon counts levels won in either mode. NextLevel gives the zero-based index of the first
// level won in neither, or 10 once all are won. For pack 2, 0b101 with 0b1000000010 is
// 0b1000000111: four levels won, and bit 3 is the first clear one.
TEST(PlayerSettings, CountsAndTheNextLevel) {
  PlayerSettings s;
  s.Levels[1] = PackLevels{0b0000000111, 0};
  s.Levels[2] = PackLevels{0b0000000101, 0b1000000010};
  s.Levels[4] = PackLevels{1023, 0};
  EXPECT_EQ(s.LevelsWon(1), 3);
  EXPECT_EQ(s.NextLevel(1), 3);
  EXPECT_EQ(s.LevelsWon(2), 4);
  EXPECT_EQ(s.NextLevel(2), 3);
  EXPECT_EQ(s.LevelsWon(4), 10);
  EXPECT_EQ(s.NextLevel(4), 10);
  EXPECT_EQ(s.LevelsWon(8), 0);
  EXPECT_EQ(s.NextLevel(8), 0);
  // Pack 4 is done both ways, pack 8 relaxed only, and pack 16 in neither, so only pack 8 counts
  // as done only relaxed.
  s.DoneTimed = 4;
  s.DoneRelaxed = 4 | 8;
  EXPECT_FALSE(s.DoneOnlyRelaxed(4));
  EXPECT_TRUE(s.DoneOnlyRelaxed(8));
  EXPECT_FALSE(s.DoneOnlyRelaxed(16));
}

TEST(PlayerSettings, AnOlderPlayerTakesVolumeAndFinishedPacksFromTheProfile) {
  // No settings file yet: the one volume is both, every completed pack was
  // won timed, level by level.
  PlayerSettings fresh;
  // With no volumes set, the profile's single volume fills both. Each pack in the profile's mask
  // is marked done timed, with all ten levels won timed.
  CompleteFromProfile(fresh, 60, 1 | 2 | 16);
  EXPECT_EQ(fresh.MusicVolume, 60);
  EXPECT_EQ(fresh.EffectsVolume, 60);
  EXPECT_EQ(fresh.DoneTimed, 1 | 2 | 16);
  EXPECT_EQ(fresh.LevelsWon(16), 10);
  EXPECT_FALSE(fresh.DoneOnlyRelaxed(2));

  // A pack finished relaxed stays so; one an older game finished since
  // (in the profile, in neither set) was won timed; a damaged volume byte
  // is held to 100.
  PlayerSettings s = DecodeSettings("music-volume=10\ndone-timed=1\ndone-relaxed=2\nwon-relaxed.2=1023\n");
  // 250 is out of range, so the unset effects volume is held to 100, while the music volume from
  // the file stays. Pack 1 was already timed, pack 2 stays relaxed with no timed levels, and pack
  // 4 is new and gets all ten levels timed.
  CompleteFromProfile(s, 250, 1 | 2 | 4);
  EXPECT_EQ(s.MusicVolume, 10);
  EXPECT_EQ(s.EffectsVolume, 100);
  EXPECT_EQ(s.DoneTimed, 1 | 4);
  EXPECT_TRUE(s.DoneOnlyRelaxed(2));
  EXPECT_EQ(s.Levels.at(2).WonTimed, 0);
  EXPECT_EQ(s.Levels.at(4).WonTimed, 1023);
}

TEST(PlayerSettings, OnlyWhatLooksLikeASettingIsKeptForAnotherGame) {
  // Lines without '=', with control bytes or a space in the key, and the 2000-byte value are all
  // skipped. Kept lines stop at 256, so k0 to k254 follow colour-blind=1.
  std::string junk = "colour-blind=1\nnot a setting\n\x01\x02=3\nkey with space=1\nbell=\x07\n";
  junk += "long=" + std::string(2000, 'x') + "\n";
  for (int i = 0; i < 1000; ++i) {
    junk += 'k';
    junk += std::to_string(i);
    junk += "=v\n";
  }
  const PlayerSettings s = DecodeSettings(junk);
  ASSERT_EQ(s.Unknown.size(), 256u);
  EXPECT_EQ(s.Unknown.front(), "colour-blind=1");
  EXPECT_EQ(s.Unknown[1], "k0=v");
}

// 123456789 giving CBF43926 is the standard CRC-32 check value; empty input gives 0.
TEST(PlayerSettings, TheCheckIsZlibsCrc32) {
  EXPECT_EQ(SavedGameCheck(""), 0u);
  EXPECT_EQ(SavedGameCheck("123456789"), 0xCBF43926u);
}

}  // namespace

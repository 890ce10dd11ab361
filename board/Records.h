// The records of this computer: for each player, mode, pack and level the
// best time of a win, and for each player, mode and pack the best pack
// score; and for the players' own levels (and their friends'), which belong
// to no pack, each player's best time and best points of a win in each mode,
// kept by the level itself (LevelRecordKey), so that a level keeps its
// records under any name and in any folder. One file in the players'
// folder, Records.dat, shared by all the players of the folder; the best on
// this computer is the best of them.
//
// The file is text, UTF-8, one record a line with tab-separated fields
// (docs/files.md):
//   time <TAB> timed|relaxed <TAB> pack <TAB> level 1..10 <TAB> milliseconds <TAB> name
//   score <TAB> timed|relaxed <TAB> pack <TAB> points <TAB> name
//   own <TAB> timed|relaxed <TAB> level key <TAB> milliseconds <TAB> points <TAB> name
// The name stands last, so it may hold any character a player's name may
// (never a tab or a line end). A line starting with '#' is a comment. A
// damaged line is dropped (its record is lost, nothing else), a line of a
// kind this game does not know is kept as it was.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "board/PlayerSettings.h"

inline constexpr const char* RecordsFile = "Records.dat";

// The key of a level outside the packs in the records: the CRC-32 of its
// 156 bytes (LevelFileBytes) as 8 lower-case hex digits. Its title and
// trailer do not count: the same board is the same level.
std::string LevelRecordKey(std::string_view levelBytes);

struct TimeRecord {
  PlayMode Mode = PlayMode::Timed;
  uint16_t Pack = 0;
  uint8_t Level = 0;  // the level index, 0..9
  uint32_t Ms = 0;
  std::string Name;
};

struct ScoreRecord {
  PlayMode Mode = PlayMode::Timed;
  uint16_t Pack = 0;
  int32_t Points = 0;
  std::string Name;
};

// A player's best on an own level in one mode: the time and the points
// may come from two different wins.
struct OwnLevelRecord {
  PlayMode Mode = PlayMode::Timed;
  std::string Level;  // LevelRecordKey
  uint32_t Ms = 0;
  int32_t Points = 0;
  std::string Name;
};

// What offering a result did.
struct RecordOffer {
  bool PlayerBest = false;    // it is the player's new best (kept)
  bool Improved = false;      // ... and the player had a worse one before
  bool ComputerBest = false;  // it is the best on this computer now
};

class RecordBook {
 public:
  static RecordBook Decode(std::string_view text);
  std::string Encode() const;

  // The best of one player (by name, as the register spells it), or of
  // everyone when name is null. Times: the lowest; scores: the highest.
  std::optional<TimeRecord> BestTime(PlayMode mode, uint16_t pack, uint8_t level,
                                     const std::string* name = nullptr) const;
  std::optional<ScoreRecord> BestScore(PlayMode mode, uint16_t pack, const std::string* name = nullptr) const;

  // A win's time or a finished pack's score: kept when it beats the
  // player's own (an equal one is not new).
  RecordOffer OfferTime(PlayMode mode, uint16_t pack, uint8_t level, uint32_t ms, const std::string& name);
  RecordOffer OfferScore(PlayMode mode, uint16_t pack, int32_t points, const std::string& name);

  // An own level's records of one player (none: never won in that mode).
  std::optional<OwnLevelRecord> OwnBest(PlayMode mode, const std::string& level, const std::string& name) const;
  // The win of an own level: its time and its points, each kept when it
  // beats the player's own (Improved: a time beaten, not a first win).
  struct OwnOffer {
    RecordOffer Time, Points;
  };
  OwnOffer OfferOwnWin(PlayMode mode, const std::string& level, uint32_t ms, int32_t points, const std::string& name);

  // Lines that were dropped as damaged when the file was read.
  size_t Dropped() const { return dropped_; }
  bool Empty() const { return times_.empty() && scores_.empty() && own_.empty(); }
  // Counts the changes: a look at the book can tell it changed since.
  uint64_t Version() const { return version_; }

 private:
  using TimeSlot = std::tuple<PlayMode, uint16_t, uint8_t>;
  using TimeKey = std::tuple<PlayMode, uint16_t, uint8_t, std::string>;
  using ScoreSlot = std::tuple<PlayMode, uint16_t>;
  using ScoreKey = std::tuple<PlayMode, uint16_t, std::string>;
  std::vector<TimeRecord> times_;  // in the order they came (the file's)
  std::vector<ScoreRecord> scores_;
  std::map<TimeKey, size_t> timeAt_;  // where each player's record is
  std::map<ScoreKey, size_t> scoreAt_;
  std::map<TimeSlot, size_t> bestTimeAt_;  // the best of each slot
  std::map<ScoreSlot, size_t> bestScoreAt_;
  using OwnKey = std::tuple<PlayMode, std::string, std::string>;  // mode, level, name
  std::vector<OwnLevelRecord> own_;
  std::map<OwnKey, size_t> ownAt_;
  std::vector<std::string> unknown_;
  size_t dropped_ = 0;
  uint64_t version_ = 0;
};

// "1:23.4": minutes, seconds and tenths (cut, not rounded, so a record
// never shows faster than it was).
std::string FormatPlayTime(uint32_t ms);

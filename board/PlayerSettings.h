// A player's settings and progress beyond the 19-byte profile, in a file of
// their own beside it: <NAME>Settings.dat. The profile keeps its bytes and
// meaning (older games and tools read it); what it has no room for lives
// here: the two volumes, the relaxed mode, reduced motion, which levels of
// each pack were won in which mode, and what a saved game was saved with.
//
// The file is text, UTF-8, one "key=value" a line (LF or CR LF); a line
// starting with '#' is a comment. It is read leniently: a key this game
// does not know is kept and written back as it was (a newer game's
// setting survives an older game), a missing or damaged value takes its
// default, and the last of two equal keys counts. docs/files.md has the keys.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline std::string SettingsFile(const std::string& name) { return name + "Settings.dat"; }  // see LongestFileNameFor

// How a level is played: against the clock, or relaxed (no clock).
enum class PlayMode : uint8_t { Timed = 0, Relaxed = 1 };

// The levels of one pack that the player has won, a bit per level index
// 0..9, by the mode they were won in.
struct PackLevels {
  uint16_t WonTimed = 0, WonRelaxed = 0;
  uint16_t Won() const { return static_cast<uint16_t>(WonTimed | WonRelaxed); }
};

// What the saved game of a pack was saved with, beyond its fixed 14415
// bytes. Check is the CRC-32 of those bytes: a saved game written since
// by a game that knows nothing of this file (another version) does not
// match and is taken as a timed one, with nothing known of its run.
struct SavedGameNote {
  uint32_t Check = 0;
  PlayMode Mode = PlayMode::Timed;
  uint32_t PlayMs = 0;       // time played in the level so far
  int32_t LevelPoints = 0;   // points the level has scored so far
  int32_t PackPoints = 0;    // points of the pack's earlier levels in this run
  bool PackRelaxed = false;  // a level of this run was played relaxed
  bool PackWhole = true;     // the run is known from its first level
  bool TimeKnown = true;     // PlayMs is the level's time (not guessed for another version's save)
};

struct PlayerSettings {
  // Missing: the profile's single volume stands for both (a player from
  // before the two knobs).
  std::optional<uint8_t> MusicVolume, EffectsVolume;  // percent, 0..100
  // The player has turned the music knob: from then on the effects knob
  // turns the effects only. Until then it turns both, as the one volume
  // knob always has.
  bool MusicApart = false;
  bool Relaxed = false;               // the next level is played without a clock
  std::optional<bool> ReducedMotion;  // missing: as the desktop asks
  // The packs finished in each mode (bits as UnlockedPacks). A pack the
  // profile counts as completed that neither holds was finished timed (by
  // an older game, which had no other way), with all its levels.
  std::optional<uint16_t> DoneTimed;
  uint16_t DoneRelaxed = 0;
  std::map<uint16_t, PackLevels> Levels;         // by pack identifier
  std::map<uint16_t, SavedGameNote> SavedGames;  // by pack identifier
  std::vector<std::string> Unknown;              // lines of keys this game does not know, as read

  // Levels won of the pack, and the first level index not yet won (10 when
  // all are).
  int LevelsWon(uint16_t pack) const;
  int NextLevel(uint16_t pack) const;
  // The pack was finished, but only ever relaxed.
  bool DoneOnlyRelaxed(uint16_t pack) const;
};

PlayerSettings DecodeSettings(std::string_view text);
std::string EncodeSettings(const PlayerSettings& s);

// Fills what an older player's file leaves out from the profile: both
// volumes from its one volume, and the timed progress from the completed
// packs that neither set holds (every level of such a pack won timed).
void CompleteFromProfile(PlayerSettings& s, uint8_t profileVolume, uint16_t completedPacks);

// The CRC-32 (zlib's) of a saved game's bytes.
uint32_t SavedGameCheck(std::string_view bytes);

// The player register (Players.dat) and the 19-byte profiles
// (<NAME>Profile.dat): reading and writing their bytes, no I/O.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A name becomes part of a file name in the game folder: it must not reach
// outside it or be something a file system refuses.
bool ValidPlayerName(const std::string& name);

// The register's file, and a player's profile, NAMEProfile.dat.
inline constexpr const char* RegisterFile = "Players.dat";
inline std::string ProfileFile(const std::string& name) { return name + "Profile.dat"; }

// The longest file name the game makes from a player's name, in bytes: the
// settings file, NAMESettings.dat (the profile and a saved game, NAME001.dat,
// are shorter).
inline size_t LongestFileNameFor(const std::string& name) {
  return name.size() + std::string_view("Settings.dat").size();
}

// The names of the register, one a line (CR LF, LF or CR), in their order.
// Names that could not be file names are skipped.
std::vector<std::string> ParseRegister(std::string_view text);
std::string EncodeRegister(const std::vector<std::string>& names);

struct ProfileData {
  uint16_t TrashCharge = 0, BombCharge = 0, TimeCharge = 0, FireCharge = 0;
  int32_t Score = 0;
  uint8_t Lives = 3;
  uint16_t UnlockedPacks = 15, CompletedPacks = 0;
  bool FullScreen = true;
  uint8_t Volume = 0;
};

// Reads a profile over `p`: a short profile is read as far as it goes and the
// fields beyond keep their values (a missing volume byte counts as 0). Tool
// charges and the volume above 100 are a damaged file and read as 100.
void DecodeProfile(std::string_view bytes, ProfileData& p);
std::string EncodeProfile(const ProfileData& p);

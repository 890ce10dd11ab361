// A player's own level and its file: the 156 bytes of the designed levels'
// format, then a short text trailer with the title and the proof that the
// simulated player won it. The designed levels' reader reads the first 156
// bytes and never sees the trailer, so a shared file also plays wherever a
// designed level would. Also here: the check that a level can be played at
// all (every goal cell within reach of the objects), and the file name a
// title gets in the player's folder. docs/level-codes.md has the formats.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Board.h"
#include "board/LevelFile.h"

constexpr size_t MaxTitleChars = 32;  // code points
constexpr size_t MaxTitleBytes = 96;  // UTF-8 bytes
// A file beyond this is no level: refused before anything of it is read.
constexpr size_t MaxLevelFileBytes = 64 * 1024;
constexpr const char* LevelFileExtension = ".zlevel";

// What the simulated player found: Won of Games games won, and the median
// time of the games it played.
struct LevelProof {
  uint8_t Won = 0, Games = 0;
  uint32_t MedianMs = 0;
  bool operator==(const LevelProof&) const = default;
};

// A player's level: the level and what is kept beside it.
struct CustomLevel {
  LevelData Level;
  std::string Title;                // may be empty (a designed level's file has none)
  std::optional<LevelProof> Proof;  // set when the simulated player proved it
};

// A proof that says something: at least one game, no more won than played.
// The writers leave out any other, and the readers drop it.
bool SensibleProof(const LevelProof& proof);

// The title as kept: tabs and line ends become spaces, other control
// characters and invalid UTF-8 are dropped, the ends trimmed, and the rest
// cut to MaxTitleChars code points and MaxTitleBytes bytes at a character
// boundary.
std::string CleanTitle(std::string_view title);

// The theme set byte of the level's allowed themes (theme 1 when none is).
uint8_t ThemeSetByte(const LevelData& level);

// Exactly the 156 bytes of the designed levels' format.
std::string LevelFileBytes(const LevelData& level);

// The 156 bytes and, only when there is a title or a sensible proof, the
// text trailer. A level without either gives exactly LevelFileBytes.
std::string CustomLevelFileBytes(const CustomLevel& level);

// What reading a file or a code gives: the level, or a message for the
// player (already translated) saying what is wrong.
struct LevelRead {
  std::optional<CustomLevel> Level;
  std::string Error;
};

// A level file, designed or shared: the 156 bytes checked as ParseLevelFile
// checks them, the trailer read leniently (a damaged trailer loses only the
// title or the proof). A file larger than MaxLevelFileBytes is refused, and
// so is a level that cannot be played, with the first fault's text. `name`
// names the file in messages. The slides read as 0 or 1 (the game lets
// objects slide for any byte but 0).
LevelRead ReadLevelFile(std::string_view bytes, const std::string& name);

// --- can it be played? ----------------------------------------------------
// One thing that makes a level unplayable: an English text (marked with
// TrNoop; translate it with Tr where it is shown) and the board indices
// (CellIndex) of the cells concerned, if any.
struct LevelFault {
  const char* Text;
  std::vector<int> Cells;
};

// The cells an object can ever reach: the topmost real cell of each column
// receives new objects, an object falls into the real cell below and, where
// the level lets objects slide, into the real cells to the lower left or
// lower right. A net keeps its object, but every net that holds an object
// can be torn (by lines or by the tools), so it is passed like any cell.
std::array<bool, BoardCells> ReachableCells(const LevelData& level);

// In this order, each at most once: no real cell at all; no goal (no dark
// layer and no net anywhere); goal cells that no object can ever reach;
// goal cells that no line of three reachable cells passes through (along
// any of the three axes); a kind count outside 1..5; a time limit of 0.
// Empty when the level can be played.
std::vector<LevelFault> PlayableFaults(const LevelData& level);

// --- the player's folder --------------------------------------------------
// A file name for a title in the "My levels" folder: the title folded to
// lower-case ASCII letters, digits and '-' (common accented Latin letters
// lose their accents, anything else becomes '-', runs collapse, the ends are
// trimmed), at most 40 characters before the extension ("level" when nothing
// is left), then ".zlevel". While taken(name) is true, "-2", "-3" ... go
// before the extension. Never "." or "..", never a '/'. Throws GameError when
// a hundred thousand names are all taken.
std::string LevelFileNameFor(std::string_view title, const std::function<bool(const std::string&)>& taken);

// Saved games: "Save && Exit" writes the level state and the whole board of
// the current player and pack into one 14415-byte file; "Continue" reads it
// back. This is the format with its writer and its checking reader as plain
// functions; the game form adds the file access and the pictures.
//
//   offset  0     LevelIndex 0..9
//           1     BackgroundNo 1..4
//           2..6  ObjectPictureCodes[1..5], each 10 * theme + kind
//           7     ObjectKindCount 1..5
//           8     Object1Theme 1..4
//           9     TimeLimit, 16 bits, seconds
//          11     TimeLeft rounded to whole seconds (halves to even), 16 bits
//          13, 14 SlideFromLeft, SlideFromRight
//          15     the board: 150 cell records of 96 bytes, column by column
//                 (column c, row r at 15 + 960 c + 96 r), as they lie in memory
//
// All integers little-endian. Because the whole cell record is kept, a game
// saved while objects swap, fall or fade goes on with those animations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/Board.h"
#include "board/PlayState.h"

constexpr size_t SavedGameHeaderSize = 15;
constexpr size_t SavedGameFileSize = SavedGameHeaderSize + sizeof(TBoard);
static_assert(SavedGameFileSize == 14415, "the saved-game format is 15 bytes of level state and the 14400-byte board");

// "ANNA016.dat" for the player ANNA and pack 16: the pack identifier with at
// least three digits.
std::string SavedGameName(const std::string& player, uint16_t pack);

// Everything a saved game holds, checked and ready to be put into the game.
struct SavedGame {
  uint8_t LevelIndex = 0;
  uint8_t BackgroundNo = 0;
  uint8_t ObjectPictureCodes[6] = {};  // [1..5]
  uint8_t ObjectKindCount = 0;
  uint8_t Object1Theme = 0;
  uint16_t TimeLimit = 0;
  uint16_t TimeLeft = 0;  // whole seconds
  uint8_t SlideFromLeft = 0, SlideFromRight = 0;
  TBoard Board{};  // Region, Col and Row rebuilt from each record's place
  int SelectedCell = NoCell;
};

// The file's bytes for the level in play. The time left is rounded to whole
// seconds, halves to the even neighbour; a negative time left (the level had
// timed out when it was paused) is kept as 0, one beyond 16 bits as 65535.
std::string EncodeSavedGame(const PlayState& g);

// Reads and checks a saved game's bytes. Anything that would make a broken
// level throws a GameError naming path: a file shorter than 14415 bytes, a
// level state out of its range, a picture code that names no picture, and
// cell records with an impossible kind, code, flag, swap partner or
// animation value or swap pivot (see SavedGameFile.cpp for the bounds).
// What is not the file's to say is set from the record's place: the hit-test
// outline, column, row and screen position. A time left above the limit is
// read as the limit. Bytes after the 14415th are ignored.
SavedGame DecodeSavedGame(std::string_view bytes, const std::string& path);

// A place in a pack rather than a game: the level the pack goes on with,
// kept when that level's file could not be loaded, so that the pack does
// not start again at its first level. It is a saved game of that level
// whose board holds no cell (the look and the clock of the level before);
// continuing it loads the level afresh from its file.
std::string EncodePlaceInPack(const PlayState& g, uint8_t levelIndex);
bool IsPlaceInPack(const SavedGame& s);

// Puts a checked saved game into the level state, the board and the
// selection. The pictures are the caller's.
void ApplySavedGame(PlayState& g, const SavedGame& s);

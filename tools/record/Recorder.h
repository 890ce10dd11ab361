// zumbrel-record: films the five how-to-play animations with the real game.
//
// Every animation is a scene played by the game itself on the headless
// backend: a crafted level (a small island of cells), a board set to a
// pattern, and a player who moves the mouse and clicks through the form's own
// handlers. The window image is taken every 100 ms of game time, cropped to
// the island, given the pointer the player would see and a frame, and the
// pictures are written as a BOA file.
//
//   the level .......... LevelSpec
//   the stage .......... Stage: the private game folder and the running game
//   the film ........... Film: pointer glides, clicks, captures, the loop
//   the scenes ......... RecordAll (Scenes.cpp)
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ZumbrelGameForm.h"
#include "platform/ImageFiles.h"
#include "platform/Picture.h"
#include "platform/headless/HeadlessBackend.h"

namespace record {

// --- the level ------------------------------------------------------------------

struct LevelSpec {
  uint8_t Themes = 1;  // bit t-1: theme t allowed
  uint8_t Kinds = 5;
  // Codes of the present cells; every other cell is a hole.
  struct Cell {
    int Col, Row;
    uint8_t Code;
  };
  std::vector<Cell> Cells;
  // The 156 bytes of the level file.
  std::string Bytes() const;
};

// --- the stage ------------------------------------------------------------------

// A private game folder (links to the data files, the crafted level, a
// player with full tool charges, placeholder animations) and a game on the
// headless backend, brought to the first tick of play on that level.
class Stage {
 public:
  Stage(const std::filesystem::path& dataDir, const LevelSpec& level, uint32_t seed);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  TZumbrelGameForm& Form() { return *form_; }
  GameState& G() { return form_->G; }
  platform::HeadlessBackend& Backend() { return backend_; }

  // Puts objects on the board before play begins: kinds[row] is a string of
  // digits, one per column from `col0`, '.' for "leave as it is".
  void SetKinds(int col0, int row0, const std::vector<std::string>& kinds);
  // Starts play: runs the level start transition to its end.
  void Play();
  // One game tick (10 ms of game time).
  void Tick();
  // The cursor file for the cursor the game shows now.
  const platform::CursorImage& Pointer();
  // The game ran out of moves and started a shuffle.
  bool Shuffled() const { return shuffled_; }

 private:
  std::filesystem::path dir_;
  platform::HeadlessBackend backend_;
  std::unique_ptr<TZumbrelGameForm> form_;
  std::vector<platform::CursorImage> cursors_;  // slots 10..14
  bool shuffled_ = false;
};

// --- the film ---------------------------------------------------------------------

// What the camera sees: a rectangle of the window.
struct Crop {
  int X, Y, W, H;
};

class Film {
 public:
  Film(Stage& stage, Crop crop, int pointerX, int pointerY);

  // Plays `ms` of game time, taking a picture every 100 ms.
  void Run(int ms);
  // Moves the pointer to (x, y) in `ms`, easing in and out, one mouse move
  // per tick.
  void Glide(int x, int y, int ms);
  // Back to where the pointer waited when the film began.
  void GlideHome(int ms) { Glide(homeX_, homeY_, ms); }
  // A left click where the pointer is, or its two halves (a drag swap is a
  // press, a glide and a release).
  void Click();
  void Press();
  void Release();
  Stage& GetStage() { return stage_; }
  // Runs until nothing on the board moves (at most `limitMs`), then `afterMs`.
  void Settle(int afterMs, int limitMs = 8000);
  // The pictures: the first held `holdFirst` extra steps, and `blend`
  // pictures that fade from the last back into the first.
  std::vector<platform::Picture> Pictures(int holdFirst, int blend) const;
  bool PointerShown = true;

  // What the game did: the ticks in which cells were hit (a fade began or a
  // layer broke) after a tick without hits, and the cells hit in all.
  int Waves() const { return waves_; }
  int Hits() const { return hits_; }

 private:
  void Step();
  void Capture();
  void Observe();

  Stage& stage_;
  Crop crop_;
  double px_, py_;
  int homeX_, homeY_;
  int sinceCapture_ = 0;
  int waves_ = 0, hits_ = 0;
  bool hitLastTick_ = false;
  std::vector<double> fades_;
  std::vector<uint8_t> codes_;
  std::vector<platform::Picture> shots_;
};

// Blends a cursor's straight RGBA pixels onto a picture, its hot spot at (x, y).
void DrawCursor(const platform::CursorImage& cursor, int x, int y, platform::Picture& pic);
// The thin two-tone frame every card gets.
void DrawCardFrame(platform::Picture& pic);

// Writes the BOA file of a sequence of pictures.
void WriteBoa(const std::filesystem::path& path, const std::string& text, const std::vector<platform::Picture>& frames);

// --- the scenes -------------------------------------------------------------------

// Films the five animations and writes 1.boa .. 5.boa into dataDir.
// `sheets`, when not empty, is a folder for a contact sheet of each.
void RecordAll(const std::filesystem::path& dataDir, const std::filesystem::path& sheets);

}  // namespace record

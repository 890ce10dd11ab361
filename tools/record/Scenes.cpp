// The five scenes of the help screen. Each is a small island of cells on the
// real board, set to a pattern, and a player who makes one move with the
// mouse; what the refill brings is left to the game's own generator, and the
// seed is the first one (counting from 1) with which the game plays the scene
// as it is meant to be seen, found by playing it without drawing.
//
//   1.boa  a line of three clears and objects fall in        220 x 170
//   2.boa  a cascade: the refill makes a second line          120 x 120
//   4.boa  a dark cell breaks: two layers, one, then light    120 x 120
//   3.boa  a net is torn, its object stays                    120 x 118
//   5.boa  the bomb: armed on the tool bar, lit, set off      120 x 178
//
// On the help screen card 3 lies under card 5's upper left corner, so card
// 3's lower right corner shows nothing but the backdrop; card 5 ends left of
// the bee.
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "board/Rules.h"
#include "platform/ImageFiles.h"
#include "tools/record/Recorder.h"

namespace fs = std::filesystem;

namespace record {
namespace {

constexpr int FirstSeed = 1, LastSeed = 400;

// The centre of cell (c, r) on the window, where the player points.
int CentreX(int c) { return CellPosX(c) + 21; }
int CentreY(int c, int r) { return CellPosY(c, r) + 18; }

// An island: columns c0 .. c0 + cols - 1; rows[i] = {first row, last row} of
// column c0 + i.
std::vector<LevelSpec::Cell> Island(int c0, const std::vector<std::pair<int, int>>& rows) {
  std::vector<LevelSpec::Cell> cells;
  for (size_t i = 0; i < rows.size(); ++i)
    for (int r = rows[i].first; r <= rows[i].second; ++r) cells.push_back({c0 + static_cast<int>(i), r, 1});
  return cells;
}

void SetCode(LevelSpec& level, int c, int r, uint8_t code) {
  for (LevelSpec::Cell& cell : level.Cells)
    if (cell.Col == c && cell.Row == r) {
      cell.Code = code;
      return;
    }
  throw std::logic_error("a scene sets the code of a cell it has not");
}

// A cell far from every island with a dark layer that nothing breaks: the
// level is never complete, so a click on the board never ends it.
constexpr int KeeperCol = 13, KeeperRow = 8;
void AddKeeper(LevelSpec& level) { level.Cells.push_back({KeeperCol, KeeperRow, 3}); }

// A scene: how to set it up, and how to play it.
struct Scene {
  const char* File;
  const char* Text;
  LevelSpec Level;
  int KindsCol, KindsRow;
  std::vector<std::string> Kinds;
  Crop View;
  int PointerX, PointerY;  // where the pointer waits, on the window
  int HoldFirst, Blend;
  // Plays the scene on the film.
  std::function<void(Film&)> Act;
  // Whether the game played it as it should be seen.
  std::function<bool(Film&)> Good;
};

// Plays a scene with one seed; with `draw` off the game composes nothing.
std::vector<platform::Picture> Play(const fs::path& dataDir, const Scene& s, uint32_t seed, bool draw, bool& good) {
  Stage stage(dataDir, s.Level, seed);
  stage.Form().DrawFrames = draw;
  stage.SetKinds(s.KindsCol, s.KindsRow, s.Kinds);
  stage.SetKinds(KeeperCol, KeeperRow, {"1"});
  TBoard check = stage.G().Board;
  if (FindMatches(check)) throw std::logic_error(std::string(s.File) + ": the scene's board holds a line already");
  stage.Play();
  Film film(stage, s.View, s.PointerX, s.PointerY);
  s.Act(film);
  good = !stage.Shuffled() && !BoardBusy(stage.G().Board) && s.Good(film);
  return draw ? film.Pictures(s.HoldFirst, s.Blend) : std::vector<platform::Picture>{};
}

// A contact sheet of the pictures, about 1200 pixels wide, for looking at.
void WriteSheet(const fs::path& path, const std::vector<platform::Picture>& pics) {
  const int w = pics[0].Width(), h = pics[0].Height(), gap = 4;
  const int cols = std::max(1, 1200 / (w + gap));
  const int rows = (static_cast<int>(pics.size()) + cols - 1) / cols;
  platform::Picture sheet;
  sheet.SetSize(cols * (w + gap) + gap, rows * (h + gap) + gap, platform::Rgb(40, 40, 40));
  for (size_t i = 0; i < pics.size(); ++i)
    platform::PlainCopy(pics[i], sheet, gap + static_cast<int>(i % cols) * (w + gap),
                        gap + static_cast<int>(i / cols) * (h + gap));
  platform::SavePng(sheet, path.string());
}

std::vector<Scene> Scenes();

}  // namespace

void RecordAll(const fs::path& dataDir, const fs::path& sheets) {
  for (const Scene& s : Scenes()) {
    bool good = false;
    uint32_t seed = FirstSeed;
    for (; seed <= LastSeed; ++seed) {
      Play(dataDir, s, seed, false, good);
      if (good) break;
    }
    if (!good) throw std::runtime_error(std::string(s.File) + ": no seed plays the scene as it should be seen");
    const std::vector<platform::Picture> pics = Play(dataDir, s, seed, true, good);
    if (!good) throw std::logic_error(std::string(s.File) + ": the scene played differently while drawn");
    WriteBoa(dataDir / s.File, s.Text, pics);
    std::printf("%s: seed %u, %zu frames of %d x %d, %ju bytes\n", s.File, seed, pics.size(), pics[0].Width(),
                pics[0].Height(), static_cast<uintmax_t>(fs::file_size(dataDir / s.File)));
    if (!sheets.empty()) {
      fs::create_directories(sheets);
      WriteSheet(sheets / (std::string(s.File) + ".png"), pics);
    }
  }
}

namespace {

// --- 1: a line of three ---------------------------------------------------------------

Scene LineOfThree() {
  Scene s;
  s.File = "1.boa";
  s.Text = "Zumbrel: a line of three";
  s.Level.Themes = 1;
  s.Level.Kinds = 5;
  s.Level.Cells = Island(4, {{3, 6}, {3, 6}, {3, 6}, {3, 6}, {3, 6}, {3, 6}});
  AddKeeper(s.Level);
  s.KindsCol = 4;
  s.KindsRow = 3;
  s.Kinds = {
      "234532",
      "411243",
      "344124",
      "253541",
  };
  s.View = {CellPosX(4) - 11, CellPosY(4, 3) - 4, 220, 170};
  // Above the right-hand column, which stands half a cell lower.
  s.PointerX = s.View.X + 190;
  s.PointerY = s.View.Y + 8;
  s.HoldFirst = 4;
  s.Blend = 4;
  s.Act = [](Film& f) {
    f.Run(300);
    f.Glide(CentreX(6), CentreY(6, 4), 600);
    f.Run(100);
    f.Click();
    f.Run(300);
    f.Glide(CentreX(6), CentreY(6, 5), 400);
    f.Run(100);
    f.Click();
    f.Settle(300);
    f.GlideHome(500);
    f.Run(200);
  };
  s.Good = [](const Film& f) { return f.Waves() == 1; };
  return s;
}

// --- the cards: a flower of seven cells -------------------------------------------------

// The seven cells around (a + 1, r), a even: every line of three the flower
// holds runs through its centre, so whatever lines up hits the centre.
std::vector<LevelSpec::Cell> Flower(int a, int r) { return Island(a, {{r, r + 1}, {r - 1, r + 1}, {r, r + 1}}); }

// The card's view of the flower: 8 pixels of the level's backdrop at the
// sides, 6 above.
Crop FlowerView(int a, int r, int w, int h) { return {CellPosX(a) - 8, CellPosY(a + 1, r - 1) - 6, w, h}; }

// A swap that makes a line, the first in the order of the cells and their
// six neighbours; false when there is none.
bool FirstMove(const TBoard& board, int& from, int& to) {
  for (int a = 0; a < BoardCells; ++a)
    for (Dir d : {Dir::Up, Dir::Down, Dir::UpperLeft, Dir::LowerLeft, Dir::UpperRight, Dir::LowerRight}) {
      const int b = Neighbour(a, d);
      if (b == NoCell) continue;
      const TBoardCell &A = board[a], &B = board[b];
      if (!Plain(A) || !Plain(B) || A.Kind == 0 || B.Kind == 0 || A.Kind == B.Kind) continue;
      TBoard trial = board;
      std::swap(trial[a].Kind, trial[b].Kind);
      if (FindMatches(trial) && (trial[a].Marked || trial[b].Marked)) {
        from = a;
        to = b;
        return true;
      }
    }
  return false;
}

// A drag swap of two cells: press on the one, glide to the other, let go.
void Drag(Film& f, int from, int to) {
  const TBoard& board = f.GetStage().G().Board;
  f.Glide(CentreX(board[from].Col), CentreY(board[from].Col, board[from].Row), 350);
  f.Run(50);
  f.Press();
  f.Run(100);
  f.Glide(CentreX(board[to].Col), CentreY(board[to].Col, board[to].Row), 250);
  f.Release();
}

// --- 2: a cascade ---------------------------------------------------------------------

Scene Cascade() {
  constexpr int A = 6, R = 3;
  Scene s;
  s.File = "2.boa";
  s.Text = "Zumbrel: a cascade";
  s.Level.Themes = 2;
  // Three kinds: the refill lines up again often enough to find a seed.
  s.Level.Kinds = 3;
  s.Level.Cells = Flower(A, R);
  AddKeeper(s.Level);
  s.KindsCol = A;
  s.KindsRow = R - 1;
  s.Kinds = {
      ".2.",
      "111",
      "233",
  };
  s.View = FlowerView(A, R, 120, 120);
  s.PointerX = s.View.X + 104;
  s.PointerY = s.View.Y + 12;
  s.HoldFirst = 4;
  s.Blend = 4;
  s.Act = [](Film& f) {
    f.Run(200);
    Drag(f, CellIndex(A, R), CellIndex(A, R + 1));
    f.Settle(300);
    f.GlideHome(500);
    f.Run(100);
  };
  s.Good = [](const Film& f) { return f.Waves() == 2; };
  return s;
}

// --- 4: a dark cell breaks ---------------------------------------------------------

Scene DarkCell() {
  constexpr int A = 8, R = 4;
  Scene s;
  s.File = "4.boa";
  s.Text = "Zumbrel: dark tiles";
  s.Level.Themes = 4;
  s.Level.Kinds = 4;
  s.Level.Cells = Flower(A, R);
  SetCode(s.Level, A + 1, R, 3);  // two dark layers
  AddKeeper(s.Level);
  s.KindsCol = A;
  s.KindsRow = R - 1;
  s.Kinds = {
      ".3.",
      "113",
      "214",
  };
  s.View = FlowerView(A, R, 120, 120);
  s.PointerX = s.View.X + 104;
  s.PointerY = s.View.Y + 12;
  s.HoldFirst = 3;
  s.Blend = 4;
  // Two moves, one layer each: the second is whatever the refill allows.
  s.Act = [](Film& f) {
    f.Run(200);
    Drag(f, CellIndex(A + 1, R + 1), CellIndex(A + 2, R + 1));
    f.Settle(100);
    if (f.Waves() != 1) return;
    int from = NoCell, to = NoCell;
    if (!FirstMove(f.GetStage().G().Board, from, to)) return;
    Drag(f, from, to);
    f.Settle(200);
    f.GlideHome(400);
  };
  s.Good = [](Film& f) {
    return f.Waves() == 2 && f.GetStage().G().Board[CellIndex(A + 1, R)].Code == 1;
  };
  return s;
}

// --- 3: a net is torn ------------------------------------------------------------------

// The flower without its lower right cell, which card 5 covers on the help
// screen: the action keeps to the rest.
Scene Net() {
  constexpr int A = 2, R = 3;
  Scene s;
  s.File = "3.boa";
  s.Text = "Zumbrel: nets";
  s.Level.Themes = 8;
  s.Level.Kinds = 4;
  s.Level.Cells = Island(A, {{R, R + 1}, {R - 1, R + 1}, {R, R}});
  SetCode(s.Level, A + 1, R, 4);  // a net
  AddKeeper(s.Level);
  s.KindsCol = A;
  s.KindsRow = R - 1;
  s.Kinds = {
      ".1.",
      "412",
      "12.",
  };
  s.View = FlowerView(A, R, 120, 118);
  // Upper left, so that the way home keeps away from the covered corner.
  s.PointerX = s.View.X + 10;
  s.PointerY = s.View.Y + 8;
  s.HoldFirst = 4;
  s.Blend = 4;
  s.Act = [](Film& f) {
    f.Run(200);
    Drag(f, CellIndex(A, R + 1), CellIndex(A + 1, R + 1));
    f.Settle(300);
    f.GlideHome(500);
    f.Run(100);
  };
  s.Good = [](Film& f) {
    return f.Waves() == 1 && f.GetStage().G().Board[CellIndex(A + 1, R)].Code == 1;
  };
  return s;
}

// --- 5: the bomb ---------------------------------------------------------------------

// The flower stands low on the board, so that the card also shows the tool
// bar's bomb, which the player arms before carrying it to the board.
Scene Bomb() {
  constexpr int A = 2, R = 8;  // centre (3, 8)
  constexpr int BombIconX = 100, BombIconY = 452;
  Scene s;
  s.File = "5.boa";
  s.Text = "Zumbrel: the bomb";
  s.Level.Themes = 2;
  s.Level.Kinds = 5;
  s.Level.Cells = Flower(A, R);
  AddKeeper(s.Level);
  s.KindsCol = A;
  s.KindsRow = R - 1;
  s.Kinds = {
      ".2.",
      "213",
      "352",
  };
  s.View = {CellPosX(A) - 12, CellPosY(A + 1, R - 1) - 6, 120, 178};
  s.PointerX = s.View.X + 100;
  s.PointerY = s.View.Y + 126;
  s.HoldFirst = 3;
  s.Blend = 4;
  s.Act = [](Film& f) {
    f.Run(200);
    f.Glide(BombIconX, BombIconY, 500);
    f.Run(100);
    f.Click();
    f.Run(200);
    f.Glide(CentreX(A + 1), CentreY(A + 1, R), 600);
    f.Run(400);
    f.Click();
    f.Settle(300);
    f.GlideHome(500);
    f.Run(100);
  };
  s.Good = [](const Film& f) { return f.Waves() == 1 && f.Hits() == 7; };
  return s;
}

std::vector<Scene> Scenes() { return {LineOfThree(), Cascade(), Net(), DarkCell(), Bomb()}; }

}  // namespace
}  // namespace record

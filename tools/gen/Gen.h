// zumbrel-gen: writes every data file of the game's installation (pictures
// with their masks, backgrounds, cursors, sounds, levels). The help
// animations are filmed from the game afterwards by zumbrel-record.
//
// Everything is drawn or synthesised here, deterministically: fixed seeds, no
// clock, so two runs write the same bytes.
//
// Sections of this header:
//   1. Sprites and Cairo surfaces
//   2. Small drawing helpers shared by the art files
//   3. Positions of the game screen the art has to fit
//   4. The generator's parts, one per source file
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Picture.h"

namespace gen {

// --- 1. Sprites and Cairo surfaces -----------------------------------------

// A masked sprite as the game draws it: the straight (not premultiplied)
// colour and a grey mask holding the opacity.
struct Sprite {
  platform::Picture Pic;
  platform::Picture Mask;
  int Width() const { return Pic.Width(); }
  int Height() const { return Pic.Height(); }
};

// A Cairo image surface with its context. ARGB32 for sprites, RGB24 for
// opaque pictures (backgrounds, animation frames).
class Surface {
 public:
  Surface(int width, int height, bool opaque = false);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  cairo_t* cr() const { return cr_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Colour un-premultiplied, opacity as grey.
  Sprite ToSprite();
  // The colour channels as they are (for opaque surfaces).
  platform::Picture ToPicture();
  // Copies a picture into the surface as opaque pixels at (x, y).
  void Paste(const platform::Picture& pic, int x, int y);

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Draws `draw(cr)` into a fresh transparent surface and returns the sprite.
template <typename F>
Sprite RenderSprite(int width, int height, F&& draw) {
  Surface s(width, height);
  draw(s.cr());
  return s.ToSprite();
}

// Writes the colour as "<name>.bmp" and, when maskName is not empty, the mask
// as "<maskName>.bmp".
void SaveSprite(const Sprite& sprite, const std::filesystem::path& dir, const std::string& name,
                const std::string& maskName);
void SavePicture(const platform::Picture& pic, const std::filesystem::path& dir,
                 const std::string& name);

// Splitmix64: a tiny generator with a fixed seed per use.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  double Uniform();  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_;
};

// --- 2. Drawing helpers ------------------------------------------------------

struct Rgb {
  double R, G, B;
};
constexpr Rgb Hex(uint32_t v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);  // a at t = 0, b at t = 1
inline Rgb Lighter(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
inline Rgb Darker(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

// Paths (only built, never filled).
// The cell's hexagon in a w x h box at (x, y): points left and right, flat
// top and bottom, the horizontal edges w * 20/42 long.
void HexPath(cairo_t* cr, double x, double y, double w, double h);
// A flat-topped regular-looking hexagon around a centre, r the corner radius.
void HexAround(cairo_t* cr, double cx, double cy, double r);
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation);
void HeartPath(cairo_t* cr, double cx, double cy, double size);

// A point of a path built from corners.
struct Pt {
  double x, y;
};
// n corners on a circle of radius r around (cx, cy), the first at angle
// `rotation` (radians), going clockwise on screen.
std::vector<Pt> RegularPoints(double cx, double cy, double r, int n, double rotation);
// An ellipse as a new sub-path, turned by `angle` (radians).
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);

// A glossy blob: radial body gradient, soft rim shading, white highlight.
// Fills the current path; the path is consumed.
void GlossyFill(cairo_t* cr, Rgb base, double cx, double cy, double radius);
// White specular ellipse at (cx, cy).
void Highlight(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

// Honeycomb line pattern over a rectangle: flat-topped cells of corner radius r.
void HoneycombLines(cairo_t* cr, double x0, double y0, double x1, double y1, double r);

// --- 3. Positions -------------------------------------------------------------

constexpr int kScreenW = 640, kScreenH = 480;
constexpr int kCellW = 42, kCellH = 36;
constexpr int kObjectSize = 24;  // drawn at the cell's corner + (9, 6)
constexpr int kObjectDX = 9, kObjectDY = 6;
constexpr int kBoardLeft = 30, kBoardTop = 30, kBoardRight = 506, kBoardBottom = 408;
constexpr int kBeeX = 510, kBeeY = 280;
constexpr int kBubbleX = 400, kBubbleY = 305;
constexpr int kCaptionLeft = 408, kCaptionWidth = 120, kCaptionTop1 = 320, kCaptionTop2 = 350;
constexpr int kToolBarY = 415, kToolBarH = 65;
constexpr int kToolIconY = 22;  // inside the bar
constexpr int kToolIconX[4] = {16, 84, 148, 214};
constexpr int kToolIconW = 32, kToolIconH = 32;
constexpr int kTimeBarX = 280, kTimeBarY = 440, kTimeBarW = 329, kTimeBarH = 22;
constexpr int kBoxX = 520, kBoxY = 72;
constexpr int kScoreTextX = 535, kScoreTextY = 102, kLivesTextX = 575, kLivesTextY = 145;
constexpr int kDialogX = 185, kDialogOpenY = 13, kDialogW = 278, kDialogH = 318;
constexpr int kPackBase = 50, kPackPiece = 25;

// --- 4. The generator's parts -------------------------------------------------

// Everything drawn, kept in memory because parts reuse each other's
// pictures: the tool cursors are the tool icons, and the dialogs' controls pictures are cut
// from the panel standing over the menu background.
struct Art {
  Sprite Cell[3];  // no dark layer, one, two: shared mask CellM
  Sprite Sel, Over;
  Sprite Lock[2];
  Sprite Object[4][5];  // [theme - 1][kind - 1]
  Sprite Tool[4];       // trash, bomb, extra time, fire
  Sprite Bee, BeeSpeaking, BeeSilent, Bubble;
  Sprite ToolBar, Box, Dialog;
  Sprite Tim[3];
  platform::Picture TimAlt;
  Sprite Pack[5];
  platform::Picture Background[5];  // 0 the menu, 1..4 the level themes
};

// art_board.cpp: cells, highlights, nets.
void DrawBoardArt(Art& art);
// art_objects.cpp: the twenty objects.
void DrawObjects(Art& art);
// art_hud.cpp: tool icons, tool bar, time bar, score box, pack badges.
void DrawHud(Art& art);
// art_bee.cpp: the bee and its speech bubble.
void DrawBee(Art& art);
// backgrounds.cpp: the five JPEG backgrounds.
void DrawBackgrounds(Art& art);
// dialogs.cpp: the dialog panel and the pictures of the dialogs' controls.
void DrawDialog(Art& art);
void WriteDialogControls(const Art& art, const std::filesystem::path& dir);

void WriteArt(const Art& art, const std::filesystem::path& dir);
void WriteCursors(const Art& art, const std::filesystem::path& dir);
// cursors.cpp: the arrow and the pointing hand as sprites.
Sprite ArrowPointer();
Sprite HandPointer();
void WriteSounds(const std::filesystem::path& dir);
// The level sources are read from levelDir (one text file per pack).
void WriteLevels(const std::filesystem::path& levelDir, const std::filesystem::path& dir);

}  // namespace gen

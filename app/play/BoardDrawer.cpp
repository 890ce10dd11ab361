// The board, drawn by one drawer for every screen that shows it:
//
//   BoardPass ........ the play screen's pass, which also steps the moving
//                      objects: the static layer (cell, selection, highlight,
//                      resting object) and, one column and one row behind
//                      it, the moving layer (swap, fall, fade, net)
//   DrawCellsAndNets . the board standing still (level transitions, pause,
//                      shuffle): cells and nets faded alike, and the objects
//                      only when the caller gives each cell's fade
//
// The pictures of a cell come from the cell-code table (board/CellCodes.h).
#include <cmath>

#include "app/Layout.h"
#include "app/ZumbrelGameForm.h"
#include "app/play/CellLook.h"
#include "board/CellCodes.h"
#include "board/Rules.h"
#include "gfx/Compositing.h"

using platform::Picture;

namespace {

const Picture& FloorPicture(const Catalogue& pics, uint8_t code) {
  const Picture* floors[] = {&pics.CellD, &pics.Cell1, &pics.Cell2};
  return *floors[FloorHardness(code)];
}

// The net over a cell, or none.
const Picture* NetPicture(const Catalogue& pics, uint8_t code) {
  const Picture* nets[] = {nullptr, &pics.Lock0, &pics.Lock1};
  return nets[LockStrength(code)];
}

// An object stands 9 pixels right of and 6 below its cell's corner.
constexpr int ObjectDX = 9, ObjectDY = 6;

void DrawObject(const Catalogue& pics, Picture& frame, uint8_t kind, int x, int y, uint8_t fade) {
  if (kind < 1 || kind > 5) return;  // no picture for it: a damaged saved game
  DrawMasked(pics.ObjectPictures[kind], pics.ObjectMasks[kind], x, y, fade, frame);
}

// Whether the board pass lights cell c: the pointer's cell, an armed bomb's
// blast area, every object of the kind under an armed fire tool. The blast
// and the fire only show over an object, where a click would use them.
bool Lit(const GameState& g, int c) {
  if (c == g.HoverCell) return true;
  if (g.HoverCell < 0 || g.HoverCell >= BoardCells) return false;
  const TBoardCell& h = g.Board[g.HoverCell];
  if (h.Code == 0 || h.Kind == 0) return false;
  if (g.ToolMode == 2) return AreAdjacent(h, g.Board[c]);
  if (g.ToolMode == 3) return h.Kind == g.Board[c].Kind;
  return false;
}

}  // namespace

void DrawCellPictures(const Catalogue& pics, Picture& frame, uint8_t code, int x, int y, uint8_t fade) {
  if (code == 0) return;
  DrawMasked(FloorPicture(pics, code), pics.CellM, x, y, fade, frame);
  if (const Picture* net = NetPicture(pics, code)) DrawMasked(*net, pics.LockM, x, y, fade, frame);
}

void DrawCellRing(Picture& frame, int x, int y, int inset, platform::Color color) {
  const int i = inset;
  const int px[6] = {x + i, x + 11 + i / 2, x + 31 - i / 2, x + 42 - i, x + 31 - i / 2, x + 11 + i / 2};
  const int py[6] = {y + 18, y + i, y + i, y + 18, y + 36 - i, y + 36 - i};
  for (int k = 0; k < 6; ++k) platform::DrawLine(frame, px[k], py[k], px[(k + 1) % 6], py[(k + 1) % 6], color);
}

void TZumbrelGameForm::BoardPass(Picture& frame) {
  // Board pass. The moving layer trails the static one by a column and a row,
  // so every neighbour's cell and resting object is down before a moving
  // object is drawn over them, and a cell's net goes over its own object.
  for (int i = 0; i <= BoardCols; ++i) {
    for (int j = 0; j <= BoardRows; ++j) {
      if (i < BoardCols && j < BoardRows) {
        const int ci = CellIndex(i, j);
        const TBoardCell& c = G.Board[ci];
        if (c.Code != 0) {
          DrawMasked(FloorPicture(Pics, c.Code), Pics.CellM, c.PosX, c.PosY, 0, frame);
          if (c.Selected) DrawMasked(Pics.Sel, Pics.SelM, c.PosX, c.PosY, 0, frame);
          if (c.Kind != 0 && !c.Selected && Lit(G, ci)) DrawMasked(Pics.Over, Pics.SelM, c.PosX, c.PosY, 0, frame);
          if (c.Kind != 0 && ::Idle(c)) DrawObject(Pics, frame, c.Kind, c.PosX + ObjectDX, c.PosY + ObjectDY, 0);
        }
      }
      if (i >= 1 && j >= 1) {
        const int ai = CellIndex(i - 1, j - 1);
        TBoardCell& a = G.Board[ai];
        if (a.Code == 0) continue;
        if (a.SwapProgress != 0) {
          TickBusy = true;
          const DrawPos p = AdvanceSwap(ai);
          if (a.Kind != 0) DrawObject(Pics, frame, a.Kind, Pixel(p.X) + ObjectDX, Pixel(p.Y) + ObjectDY, 0);
        }
        if (a.FallOffset != 0) {
          TickBusy = true;
          double x = a.PosX - a.FallSlope * a.FallOffset, y = a.PosY - a.FallOffset;
          if (a.FallOffset > 0) {
            a.FallOffset -= ::FallStep(G, G.FrameTimeAvg);
          } else {
            // It passed its rest last tick: it lands now.
            a.FallOffset = 0;
            x = a.PosX;
            y = a.PosY;
          }
          if (a.Kind != 0) DrawObject(Pics, frame, a.Kind, Pixel(x) + ObjectDX, Pixel(y) + ObjectDY, 0);
        }
        if (a.FadeLevel != 0) {
          TickBusy = true;
          a.FadeLevel += G.FrameTimeAvg;
          if (!(a.FadeLevel < 255)) {  // also ends a fade a damaged value would never finish
            a.Kind = 0;
            a.FadeLevel = 0;
          }
          const uint8_t fade = a.FadeLevel > 0 ? static_cast<uint8_t>(a.FadeLevel) : 0;
          if (a.Kind != 0) DrawObject(Pics, frame, a.Kind, a.PosX + ObjectDX, a.PosY + 6, fade);
        }
        if (const Picture* net = NetPicture(Pics, a.Code)) DrawMasked(*net, Pics.LockM, a.PosX, a.PosY, 0, frame);
      }
    }
  }
}

void TZumbrelGameForm::DrawCellsAndNets(Picture& frame, uint8_t fade, const std::function<uint8_t(int)>& objectFade) {
  for (int i = 0; i < BoardCells; ++i) {
    const TBoardCell& cell = G.Board[i];
    if (cell.Code == 0) continue;
    DrawMasked(FloorPicture(Pics, cell.Code), Pics.CellM, cell.PosX, cell.PosY, fade, frame);
    if (objectFade) DrawObject(Pics, frame, cell.Kind, cell.PosX + ObjectDX, cell.PosY + ObjectDY, objectFade(i));
    if (const Picture* net = NetPicture(Pics, cell.Code))
      DrawMasked(*net, Pics.LockM, cell.PosX, cell.PosY, fade, frame);
  }
}

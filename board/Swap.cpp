// Setting up a swap: both cells turn half a circle about their common
// midpoint; the game tick advances them.
#include <cmath>
#include <numbers>

#include "board/Rules.h"

void StartSwap(TBoard& board, int a, int b) {
  if (a < 0 || a >= BoardCells || b < 0 || b >= BoardCells || a == b) return;
  TBoardCell& A = board[a];
  TBoardCell& B = board[b];
  // The pivot is rounded toward zero, so the far end of the half turn can be
  // a pixel off the partner's corner; the drawing tolerates that.
  A.PivotX = (A.PosX + B.PosX) / 2;
  A.PivotY = (A.PosY + B.PosY) / 2;
  const double dx = A.PosX - B.PosX, dy = A.PosY - B.PosY;
  A.Radius = std::sqrt(dx * dx + dy * dy) / 2;
  A.SwapProgress = 1;
  A.SwapPause = 0;
  B.PivotX = A.PivotX;
  B.PivotY = A.PivotY;
  B.Radius = A.Radius;
  B.SwapProgress = 1;
  B.SwapPause = 0;
  // Angles grow clockwise on the screen (y points down).
  constexpr double pi = std::numbers::pi;
  if (A.Col == B.Col) {
    A.Angle = A.Row > B.Row ? pi / 2 : 3 * pi / 2;
  } else {
    A.Angle = std::atan(static_cast<double>(A.PosY - A.PivotY) / (A.PosX - A.PivotX));
    if (A.PosX < A.PivotX) A.Angle += pi;
  }
  B.Angle = A.Angle + pi;
  A.SwapPartner = b + 1;
  B.SwapPartner = 0;
  A.Returning = 0;
  B.Returning = 0;
}

// Swap set-up: both cells turn half a circle about their common midpoint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <tuple>
#include <utility>

#include "board/Rules.h"

namespace {

constexpr double pi = std::numbers::pi;

TEST(StartSwap, GeometryOfColumnAndSidePairs) {
  const struct {
    int ac, ar, bc, br;
    int px, py;
    double radius, angle;
  } cases[] = {
      {4, 4, 4, 5, 154, 192, 18, 3 * pi / 2},  // A above B
      {4, 5, 4, 4, 154, 192, 18, pi / 2},      // A below B
      // Side neighbours: A left of the pivot, so the angle turns by pi.
      {4, 4, 5, 4, 169, 183, std::sqrt(1285.0) / 2, std::atan(9.0 / 15.0) + pi},
      {5, 4, 4, 4, 169, 183, std::sqrt(1285.0) / 2, std::atan(9.0 / 16.0)},
      {4, 4, 5, 3, 169, 165, std::sqrt(1285.0) / 2, std::atan(-9.0 / 15.0) + pi},
  };
  for (const auto& k : cases) {
    TBoard b;
    InitBoard(b);
    const int a = CellIndex(k.ac, k.ar), o = CellIndex(k.bc, k.br);
    StartSwap(b, a, o);
    const TBoardCell &A = b[a], &B = b[o];
    EXPECT_EQ(+A.PivotX, k.px) << k.ac << "," << k.ar;
    EXPECT_EQ(+A.PivotY, k.py) << k.ac << "," << k.ar;
    EXPECT_DOUBLE_EQ(+A.Radius, k.radius);
    EXPECT_DOUBLE_EQ(+A.Angle, k.angle);
    EXPECT_DOUBLE_EQ(+B.Angle, k.angle + pi);
  }
}

TEST(StartSwap, EveryNeighbourPairTurnsOntoTheOther) {
  for (int a = 0; a < BoardCells; ++a)
    for (int d = 0; d < 6; ++d) {
      const int o = Neighbour(a, static_cast<Dir>(d));
      if (o == NoCell) continue;
      TBoard b;
      InitBoard(b);
      b[a].Returning = b[o].Returning = 1;
      b[a].SwapPause = b[o].SwapPause = 40;
      b[o].SwapPartner = 77;
      StartSwap(b, a, o);
      const TBoardCell &A = b[a], &B = b[o];
      ASSERT_EQ(+A.SwapPartner, o + 1);
      ASSERT_EQ(+B.SwapPartner, 0);
      ASSERT_EQ(+A.SwapProgress, 1);
      ASSERT_EQ(+B.SwapProgress, 1);
      ASSERT_EQ(A.SwapPause + B.SwapPause + A.Returning + B.Returning, 0);
      ASSERT_EQ(+B.PivotX, +A.PivotX);
      ASSERT_EQ(+B.PivotY, +A.PivotY);
      ASSERT_EQ(+B.Radius, +A.Radius);
      // At progress 0 each object sits on its own corner, half a turn later
      // on the other's, to within the pixel lost by rounding the pivot.
      auto at = [&](const TBoardCell& c, double turn) {
        return std::pair{c.PivotX + c.Radius * std::cos(turn + c.Angle),
                         c.PivotY + c.Radius * std::sin(turn + c.Angle)};
      };
      for (const auto& [cell, turn, target] :
           {std::tuple{&A, 0.0, &A}, std::tuple{&A, pi, &B}, std::tuple{&B, 0.0, &B}, std::tuple{&B, pi, &A}}) {
        const auto [x, y] = at(*cell, turn);
        ASSERT_NEAR(x, target->PosX, 1.0) << a << " with " << o;
        ASSERT_NEAR(y, target->PosY, 1.0) << a << " with " << o;
      }
    }
}

TEST(StartSwap, IgnoresNonsenseCells) {
  TBoard b, before;
  InitBoard(b);
  before = b;
  StartSwap(b, 3, 3);
  StartSwap(b, NoCell, 3);
  StartSwap(b, 3, BoardCells);
  EXPECT_EQ(std::memcmp(&b, &before, sizeof b), 0);
}

}  // namespace

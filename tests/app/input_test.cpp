// The board's input on the headless backend: selection, the click and drag
// swaps with their test at the half-way point, the power tools and their
// bar, the hint, the cursor, and the click that ends a level.
#include <gtest/gtest.h>

#include <functional>

#include "GameFixture.h"
#include "board/Rules.h"
#include "gfx/Compositing.h"

namespace {

using platform::MouseButton;
using platform::Picture;



// Fixture for the board's input: it starts a level through PlayAtRest, addresses cells by column
// and row, presses and releases the mouse at a fixed point of a cell, counts log lines and steps
// the game until a swap settles. Each helper reaches the game through form_, so it needs a started
// form.
class Input : public GameFixture {
 protected:
  // A level's codes come as one string of 15 per row; a string of 150 is therefore 15 columns by
  // 10 rows.
  static std::string Codes(char code = '1') { return OpenLevelCodes(code); }
  // Writes the code of column c, row r at 15 * r + c; for example (4, 5) lands at 79. There is no
  // bounds check, so c must stay below 15.
  static void SetCode(std::string& codes, int c, int r, char code) { codes[15 * r + c] = code; }

  // Every test level starts at rest. The board's kinds come from `kind` (FarMoveKind unless
  // given), and its time limit is `seconds`.
  TZumbrelGameForm& Play(const std::string& codes, const std::function<int(int, int)>& kind = FarMoveKind,
                         uint16_t seconds = 300) {
    return PlayAtRest(codes, kind, seconds);
  }

  // A reference into the live board, so tests can set FallOffset, FadeLevel and the like to stage
  // a state directly. It is valid only while form_ holds the form.
  TBoardCell& At(int c, int r) { return form_->G.Board[CellIndex(c, r)]; }
  // The point used for a cell lies a fixed 21 right and 18 down from its PosX/PosY, so every press
  // hits the same spot of its cell.
  static int X(const TBoardCell& cell) { return cell.PosX + 21; }
  static int Y(const TBoardCell& cell) { return cell.PosY + 18; }
  // Sends only the button-down, so a drag can follow with MouseMove and Release.
  void Press(int c, int r, MouseButton b = MouseButton::Left) { form_->Form.MouseDown(b, X(At(c, r)), Y(At(c, r))); }
  void Release(int c, int r) { form_->Form.MouseUp(MouseButton::Left, X(At(c, r)), Y(At(c, r))); }
  // Down and up at the same point with the same button make a click rather than a drag.
  void ClickCell(int c, int r, MouseButton b = MouseButton::Left) {
    Press(c, r, b);
    form_->Form.MouseUp(b, X(At(c, r)), Y(At(c, r)));
  }
  // Counts exact, whole log lines such as "sound ClickSound", so repeated sounds can be told apart
  // from a single one.
  int Count(const std::string& line) const { return static_cast<int>(std::count(log_.begin(), log_.end(), line)); }
  // A cell counts as swapping while its SwapProgress is non-zero.
  bool Swapping(int c, int r) { return At(c, r).SwapProgress != 0; }
  // Runs the game until both cells stand still again; the milliseconds it took.
  int RunUntilStill(int c1, int r1, int c2, int r2, int limit = 3000) {
    // Steps in 10 ms ticks, so the result is a multiple of 10. It stops at `limit` even if the
    // cells still move, so a swap that never ends fails the test instead of hanging it.
    int ms = 0;
    while (ms < limit && (Swapping(c1, r1) || Swapping(c2, r2))) {
      Run(10);
      ms += 10;
    }
    return ms;
  }
};

// --- swapping -------------------------------------------------------------------

TEST_F(Input, ASwapThatMakesALineStandsAndScores) {
  // (4, 4) and (4, 3) exchanged complete the column (4, 4..6).
  TZumbrelGameForm& f = Play(Codes(), [](int c, int r) {
    // Column 4 holds kinds 4, 5, 4, 4 in rows 3 to 6. Swapping rows 3 and 4 brings a 4 down into
    // row 4, which makes rows 4 to 6 alike.
    if (c == 4 && (r == 3 || r == 5 || r == 6)) return 4;
    if (c == 4 && r == 4) return 5;
    return FarMoveKind(c, r);
  });
  ClickCell(4, 4);
  EXPECT_TRUE(At(4, 4).Selected);
  EXPECT_EQ(Count("sound ClickSound"), 1);
  // The two clicks are spaced 100 ms apart, as in the other selection tests.
  Run(100);
  ClickCell(4, 3);
  EXPECT_TRUE(Swapping(4, 4) && Swapping(4, 3));
  EXPECT_EQ(f.G.SelectedCell, NoCell);
  EXPECT_FALSE(At(4, 4).Selected);
  EXPECT_EQ(Count("sound ClickSound"), 1) << "the second click of a swap is silent";
  const int ms = RunUntilStill(4, 4, 4, 3);
  // The swap runs for 300 ms; 20 ms of slack covers the 10 ms tick.
  EXPECT_NEAR(ms, 300, 20) << "half a turn";
  EXPECT_EQ(At(4, 3).Kind, 5);
  for (int r : {4, 5, 6}) {
    EXPECT_EQ(At(4, r).Kind, 4) << r;
    EXPECT_GT(At(4, r).FadeLevel, 0) << "the line is hit at once, row " << r;
  }
  EXPECT_EQ(f.G.Score, 1);
  EXPECT_TRUE(Logged("sound MatchSound"));
  EXPECT_FALSE(Logged("sound NoMatchSound"));
}

TEST_F(Input, ASwapWithoutALineCostsAPointAndTurnsBack) {
  TZumbrelGameForm& f = Play(Codes(), [](int c, int r) {
    return c == 8 && r == 4 ? 4 : c == 8 && r == 5 ? 5 : FarMoveKind(c, r);
  });
  // Both the score and the shown score start at 57, so the end of the test can check that the
  // shown score follows the penalty to 56.
  f.G.Score = f.G.ShownScore = 57;
  ClickCell(8, 4);
  ClickCell(8, 5);
  int ms = 0;
  while (ms < 500 && !At(8, 4).Returning) Run(10), ms += 10;
  EXPECT_NEAR(ms, 300, 20);
  EXPECT_EQ(f.G.Score, 56);
  EXPECT_EQ(Count("sound NoMatchSound"), 1);
  EXPECT_TRUE(At(8, 5).Returning);
  EXPECT_EQ(At(8, 4).Kind, 4) << "the kinds are back at once";
  EXPECT_EQ(At(8, 5).Kind, 5);
  // Adds the way back to the outward leg, so ms is the whole round trip.
  ms += RunUntilStill(8, 4, 8, 5);
  EXPECT_NEAR(ms, 1100, 30) << "300 ms out, half a second's pause, 300 ms back";
  EXPECT_EQ(At(8, 4).Kind, 4);
  EXPECT_EQ(At(8, 5).Kind, 5);
  Run(100);
  EXPECT_EQ(f.G.ShownScore, 56);
}

// Calls StartSwap and AdvanceSwap by hand, so no tick can find the standing line first. All codes
// are 1, and the kinds come from NoLineKind except column 10, rows 2 to 4, which are set to kind
// 5.
TEST_F(Input, ARefusedSwapStillResolvesALineElsewhere) {
  // The swap step alone, without the tick: a line that was already on the
  // board is found by the swap's own search.
  TZumbrelGameForm& f = Start();
  for (TBoardCell& cell : f.G.Board) {
    cell.Code = 1;
    cell.Kind = static_cast<uint8_t>(NoLineKind(cell.Col, cell.Row));
  }
  for (int r : {2, 3, 4}) f.G.Board[CellIndex(10, r)].Kind = 5;
  f.G.Score = 10;
  const int a = CellIndex(4, 4), b = CellIndex(5, 4);
  f.StartSwap(a, b);
  const TBoardCell& A = f.G.Board[a];
  // The first step of a leaves it drawn at its own cell and marks the tick as busy.
  const TZumbrelGameForm::DrawPos home = f.AdvanceSwap(a);
  EXPECT_NEAR(home.X, A.PosX, 1);
  EXPECT_NEAR(home.Y, A.PosY, 1);
  EXPECT_TRUE(f.TickBusy);
  TZumbrelGameForm::DrawPos last{};
  // Steps b before a, as the loop below does, for at most 40 rounds. The loop stops as soon as a
  // turns back, so `last` holds a's position at the far end.
  for (int i = 0; i < 40 && !A.Returning; ++i) {
    f.AdvanceSwap(b);
    last = f.AdvanceSwap(a);
  }
  // Stops the test here if the swap never turned back, because the checks below would mean
  // nothing.
  ASSERT_TRUE(A.Returning);
  EXPECT_EQ(f.G.Score, 10) << "one point off, one for the other line";
  for (int r : {2, 3, 4}) EXPECT_GT(f.G.Board[CellIndex(10, r)].FadeLevel, 0);
  EXPECT_TRUE(Logged("sound NoMatchSound"));
  const TBoardCell& B = f.G.Board[b];
  EXPECT_NEAR(last.X, B.PosX, 1.5) << "the object waits at the far end";
  EXPECT_NEAR(last.Y, B.PosY, 1.5);
}

// --- selection --------------------------------------------------------------------

TEST_F(Input, SelectionFollowsTheClicks) {
  // Column 4 is even: its right-hand neighbours are (5, 3) and (5, 4).
  struct Case {
    // The cell clicked after (4, 4) is selected.
    int c, r;
    // Whether that cell is a neighbour, in which case the click swaps it with (4, 4).
    bool swaps;
  };
  // (5, 3), (5, 4) and (3, 4) are neighbours of (4, 4), while (5, 5) and (6, 4) are not. A click
  // on a cell that is no neighbour moves the selection there and plays the click sound a second
  // time.
  for (const Case& k : {Case{5, 3, true}, Case{5, 4, true}, Case{5, 5, false}, Case{3, 4, true}, Case{6, 4, false}}) {
    SCOPED_TRACE(testing::Message() << k.c << "," << k.r);
    // Each case starts a fresh level, so selections and swaps do not carry over from the last
    // case.
    TZumbrelGameForm& f = Play(Codes());
    ClickCell(4, 4);
    Run(100);
    ClickCell(k.c, k.r);
    EXPECT_EQ(Swapping(4, 4), k.swaps);
    EXPECT_EQ(Swapping(k.c, k.r), k.swaps);
    EXPECT_FALSE(At(4, 4).Selected);
    EXPECT_EQ(f.G.SelectedCell, k.swaps ? NoCell : CellIndex(k.c, k.r));
    EXPECT_EQ(bool(At(k.c, k.r).Selected), !k.swaps);
    EXPECT_EQ(Count("sound ClickSound"), k.swaps ? 1 : 2) << "moving the selection clicks";
  }
}

TEST_F(Input, ClickingTheSelectedObjectAgainDeselectsItSilently) {
  TZumbrelGameForm& f = Play(Codes());
  ClickCell(4, 4);
  Run(100);
  ClickCell(4, 4);
  EXPECT_EQ(f.G.SelectedCell, NoCell);
  EXPECT_FALSE(At(4, 4).Selected);
  EXPECT_EQ(Count("sound ClickSound"), 1);
}

// Code '4' at (4, 5) puts that object in a net. A click on it selects nothing and logs nothing at
// all.
TEST_F(Input, ANettedObjectIgnoresTheClick) {
  std::string codes = Codes();
  SetCode(codes, 4, 5, '4');
  TZumbrelGameForm& f = Play(codes);
  ClickCell(4, 5);
  EXPECT_EQ(f.G.SelectedCell, NoCell);
  EXPECT_TRUE(log_.empty());
  ClickCell(4, 4);
  ClickCell(4, 5);  // a neighbour, but caught in a net
  // The selection stays on (4, 4) after the click on the netted cell.
  EXPECT_EQ(f.G.SelectedCell, CellIndex(4, 4));
  EXPECT_FALSE(Swapping(4, 4) || Swapping(4, 5));
}

// A cell that is still falling (FallOffset 20) refuses the click with NoMatchSound, and so does a
// cell in a swap started directly.
TEST_F(Input, AMovingObjectRefusesTheClickAndKeepsTheSelection) {
  TZumbrelGameForm& f = Play(Codes());
  ClickCell(4, 4);
  At(6, 6).FallOffset = 20;
  ClickCell(6, 6);
  EXPECT_EQ(Count("sound NoMatchSound"), 1);
  // The sound is stopped between the two refusals, and the count below then expects it logged a
  // second time.
  f.NoMatchSound->Stop();
  f.StartSwap(CellIndex(8, 4), CellIndex(8, 5));
  ClickCell(8, 5);
  EXPECT_EQ(Count("sound NoMatchSound"), 2);
  EXPECT_EQ(f.G.SelectedCell, CellIndex(4, 4));
  EXPECT_TRUE(At(4, 4).Selected);
}

// A small FadeLevel stands in for a hit from a cascade. The neighbour click then selects (4, 3)
// instead of swapping.
TEST_F(Input, ASelectedObjectHitSinceIsNoPartnerAnyMore) {
  TZumbrelGameForm& f = Play(Codes());
  ClickCell(4, 4);
  At(4, 4).FadeLevel = 0.01;  // taken by a cascade while selected
  ClickCell(4, 3);
  EXPECT_FALSE(Swapping(4, 4) || Swapping(4, 3));
  EXPECT_EQ(f.G.SelectedCell, CellIndex(4, 3)) << "the selection moves on";
  EXPECT_FALSE(At(4, 4).Selected);
}

// Press on (4, 4), a small move, then a release over (4, 3) starts the swap as soon as the button
// comes up.
TEST_F(Input, ADragFromAnObjectToItsNeighbourSwapsThem) {
  TZumbrelGameForm& f = Play(Codes());
  Press(4, 4);
  f.Form.MouseMove(X(At(4, 4)) + 5, Y(At(4, 4)) - 10);
  f.Form.MouseMove(X(At(4, 3)), Y(At(4, 3)));
  Release(4, 3);
  EXPECT_TRUE(Swapping(4, 4) && Swapping(4, 3));
  // SwapPartner holds the partner's index plus one.
  EXPECT_EQ(At(4, 4).SwapPartner, CellIndex(4, 3) + 1) << "the pressed object carries the test";
  EXPECT_EQ(f.G.SelectedCell, NoCell);

  // Released on the pressed object itself, or over one that is no
  // neighbour: the selection stands.
  Press(8, 4);
  // A small move that is released on the same cell leaves that cell selected, as a plain click
  // would.
  f.Form.MouseMove(X(At(8, 4)) + 3, Y(At(8, 4)));
  Release(8, 4);
  EXPECT_EQ(f.G.SelectedCell, CellIndex(8, 4));
  // (10, 6) is two rows below (10, 4), so it is not a neighbour.
  Press(10, 4);
  f.Form.MouseMove(X(At(10, 6)), Y(At(10, 6)));
  Release(10, 6);
  EXPECT_EQ(f.G.SelectedCell, CellIndex(10, 4));
  EXPECT_FALSE(Swapping(10, 4) || Swapping(10, 6));
}

TEST_F(Input, NoBoardInputWhileAShuffleATransitionOrADialogRuns) {
  // Each pass sets one of the three GameState clocks through a member pointer on a fresh level.
  // Any of them at 100 blocks board clicks completely, even their sound.
  for (double GameState::*clock : {&GameState::ShufflePos, &GameState::TransitionPos, &GameState::DialogPos}) {
    TZumbrelGameForm& f = Play(Codes());
    f.G.*clock = 100;
    ClickCell(4, 4);
    EXPECT_EQ(f.G.SelectedCell, NoCell);
    EXPECT_TRUE(log_.empty());
  }
}

// --- tools ------------------------------------------------------------------------

constexpr int BarY = 450;

TEST_F(Input, AToolIsArmedOnlyWhenFullAndDisarmedBySecondClick) {
  // One tool on the bar: its x position, its charge field, the ToolMode value it arms and the
  // cursor slot shown while it is armed.
  struct Tool {
    int x;
    uint16_t GameState::*charge;
    uint8_t mode;
    int cursor;
  };
  // A charge of 99 is refused with NoMatchSound and 100 arms the tool. A second click disarms it
  // and sets the cursor back to slot 10, with the charge still at 100.
  for (const Tool& t : {Tool{30, &GameState::TrashCharge, 1, 12}, Tool{100, &GameState::BombCharge, 2, 13},
                        Tool{230, &GameState::FireCharge, 3, 14}}) {
    SCOPED_TRACE(int(t.mode));
    TZumbrelGameForm& f = Play(Codes());
    f.G.*t.charge = 99;
    Click(t.x, BarY);
    EXPECT_EQ(f.G.ToolMode, 0);
    EXPECT_EQ(Count("sound NoMatchSound"), 1);
    f.G.*t.charge = 100;
    Click(t.x, BarY);
    EXPECT_EQ(f.G.ToolMode, t.mode);
    EXPECT_EQ(f.Form.CursorSlot(), t.cursor);
    EXPECT_EQ(Count("sound ClickSound"), 1);
    Run(100);
    Click(t.x, BarY);
    EXPECT_EQ(f.G.ToolMode, 0);
    EXPECT_EQ(f.Form.CursorSlot(), 10);
    EXPECT_EQ(Count("sound ClickSound"), 2);
    EXPECT_EQ(f.G.*t.charge, 100) << "arming costs nothing";
  }
}

TEST_F(Input, ArmingAnotherToolReplacesTheFirstAndARightClickDisarms) {
  TZumbrelGameForm& f = Play(Codes());
  f.G.BombCharge = f.G.FireCharge = 100;
  // Bomb is armed first; fire then replaces it, so ToolMode ends at 3.
  Click(100, BarY);
  Click(230, BarY);
  EXPECT_EQ(f.G.ToolMode, 3);
  ClickCell(4, 4, MouseButton::Right);
  EXPECT_EQ(f.G.ToolMode, 0);
  EXPECT_EQ(f.G.SelectedCell, NoCell) << "the right button does nothing else";
  // The right-click hits nothing on the board.
  for (const TBoardCell& cell : f.G.Board) EXPECT_EQ(cell.FadeLevel, 0);
  EXPECT_EQ(f.G.FireCharge, 100);
}

TEST_F(Input, ABombAtTheEdgeHitsOnlyNeighboursOnTheBoard) {
  TZumbrelGameForm& f = Play(Codes());
  f.G.BombCharge = 100;
  Click(100, BarY);
  ClickCell(0, 4);
  // (0, 4) in an even column: up, down, and to the right (1, 3) and (1, 4).
  const std::vector<int> hit = {CellIndex(0, 3), CellIndex(0, 4), CellIndex(0, 5), CellIndex(1, 3), CellIndex(1, 4)};
  // Every cell is checked: a cell has faded exactly when it is in `hit`.
  for (int i = 0; i < BoardCells; ++i)
    EXPECT_EQ(f.G.Board[i].FadeLevel > 0, std::find(hit.begin(), hit.end(), i) != hit.end()) << i;
  EXPECT_EQ(f.G.Score, 9) << "five cells hit: (5 - 2)^2";
  EXPECT_EQ(f.G.BombCharge, 0);
  EXPECT_EQ(f.G.ToolMode, 0);
  EXPECT_EQ(f.Form.CursorSlot(), 10);
  EXPECT_TRUE(Logged("sound BombSound"));
  EXPECT_FALSE(Logged("sound MatchSound")) << "the bomb's own sound covers the hit";
}

TEST_F(Input, ABombSparesAFallingNeighbour) {
  TZumbrelGameForm& f = Play(Codes());
  f.G.BombCharge = 100;
  // Sets ToolMode to 2 directly, which arms the bomb without clicking the bar.
  f.G.ToolMode = 2;
  // (6, 4) and its six neighbours make seven cells. (6, 3) is falling, so six are hit.
  At(6, 3).FallOffset = 10;
  ClickCell(6, 4);
  EXPECT_EQ(At(6, 3).FadeLevel, 0);
  EXPECT_GT(At(6, 5).FadeLevel, 0);
  EXPECT_EQ(f.G.Score, 16) << "six cells hit";
}

TEST_F(Input, FireTearsNetsAndTakesEveryPlainObjectOfTheKind) {
  std::string codes = Codes();
  // Code '4' is a one-layer net and '5' a two-layer one. Fire takes one layer from each, so the
  // codes go 4 to 1 and 5 to 4, and both objects stay.
  SetCode(codes, 2, 2, '4');
  SetCode(codes, 6, 7, '5');
  TZumbrelGameForm& f = Play(codes, [](int c, int r) {
    if ((c == 2 && r == 2) || (c == 6 && r == 7) || (c == 4 && r == 4) || (c == 9 && r == 3)) return 5;
    return FarMoveKind(c, r);
  });
  f.G.FireCharge = 100;
  Click(230, BarY);
  ClickCell(4, 4);
  EXPECT_EQ(At(2, 2).Code, 1);
  EXPECT_EQ(At(6, 7).Code, 4);
  for (const TBoardCell* netted : {&At(2, 2), &At(6, 7)}) {
    EXPECT_EQ(netted->Kind, 5) << "a netted object stays";
    EXPECT_EQ(netted->FadeLevel, 0);
  }
  EXPECT_GT(At(4, 4).FadeLevel, 0);
  EXPECT_GT(At(9, 3).FadeLevel, 0);
  EXPECT_EQ(f.G.Score, 4);
  EXPECT_EQ(f.G.FireCharge, 0);
  EXPECT_TRUE(Logged("sound StarSound"));
  EXPECT_FALSE(Logged("sound UnLockSound")) << "only a tool-full sound gets past the star";
}

TEST_F(Input, TrashTearsOneNetLayerOrTakesAPlainObject) {
  std::string codes = Codes();
  SetCode(codes, 6, 6, '5');
  TZumbrelGameForm& f = Play(codes);
  // Trash on a two-layer net tears one layer only: the code drops from 5 to 4, and the kind stays
  // as it was.
  const uint8_t kind = At(6, 6).Kind;
  f.G.TrashCharge = 100;
  Click(30, BarY);
  ClickCell(6, 6);
  EXPECT_EQ(At(6, 6).Code, 4);
  EXPECT_EQ(At(6, 6).Kind, kind);
  EXPECT_EQ(At(6, 6).FadeLevel, 0);
  EXPECT_EQ(f.G.TrashCharge, 0);
  EXPECT_EQ(f.G.ToolMode, 0);
  EXPECT_TRUE(Logged("sound UnLockSound"));
  // A second full charge on the plain cell (8, 2) takes the object itself.
  f.G.TrashCharge = 100;
  Click(30, BarY);
  ClickCell(8, 2);
  EXPECT_GT(At(8, 2).FadeLevel, 0);
  EXPECT_EQ(f.G.Score, 2) << "one object alone scores (1 - 2)^2";
}

TEST_F(Input, ExtraTimeStartsAtOnceAndOnlyWhenFull) {
  // The time limit is 60 s here, so 40 s plus the bonus is capped at 60.
  TZumbrelGameForm& f = Play(Codes(), FarMoveKind, 60);
  f.G.TimeCharge = 100;
  f.G.TimeLeft = 40;
  Click(160, BarY);
  // The bonus clock starts at once, at 0.1 and not at 0, which reads as no bonus.
  EXPECT_DOUBLE_EQ(f.G.TimeBonusClock, 0.1);
  EXPECT_EQ(f.G.TimeCharge, 0);
  EXPECT_EQ(f.G.ToolMode, 0) << "extra time is never armed";
  EXPECT_TRUE(Logged("sound TimeSound"));
  // With the charge now 0, the tool refuses.
  Click(160, BarY);
  EXPECT_TRUE(Logged("sound NoMatchSound"));
  Run(2100);
  EXPECT_EQ(f.G.TimeBonusClock, 0);
  EXPECT_GT(f.G.TimeLeft, 59.5) << "filled up to the limit";
  EXPECT_LE(f.G.TimeLeft, 60);
}

TEST_F(Input, TheToolBarShowsEachChargeRisingFromTheBottom) {
  TZumbrelGameForm& f = Play(Codes());
  // Whether the bar shows `other` in columns x..x+31 of these rows.
  auto rowsLike = [&](const Picture& other, int x, int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int dx = 0; dx < 32; ++dx)
        if (f.Pics.ToolBarPicture.Pixel(x + dx, y) != other.Pixel(x + dx, y)) return false;
    return true;
  };
  // Matching Pics.Down means the bar shows none of the tool there.
  auto rowsLikeDown = [&](int x, int top, int bottom) { return rowsLike(f.Pics.Down, x, top, bottom); };
  f.G.TrashCharge = 0;
  f.G.BombCharge = 50;
  f.G.TimeCharge = 99;
  f.G.FireCharge = 100;
  f.DrawToolBar();
  EXPECT_EQ(f.Pics.ToolBarPicture.Name, "ToolBarPicture");
  // The tool strips start at x 16, 84, 148 and 214 for charges 0, 50, 99 and 100.
  EXPECT_TRUE(rowsLikeDown(16, 0, 65)) << "an empty tool shows nothing";
  // 50: a = 31 - 15, rows 0..16 of the icon hidden.
  EXPECT_TRUE(rowsLikeDown(84, 22, 22 + 17));
  EXPECT_FALSE(rowsLikeDown(84, 22 + 17, 22 + 32));
  // 99: a = 1, two rows hidden and pale; 100: only the top row hidden, and
  // the rest of the icon opaque.
  EXPECT_TRUE(rowsLikeDown(148, 22, 24));
  EXPECT_FALSE(rowsLikeDown(148, 24, 54));
  EXPECT_TRUE(rowsLikeDown(214, 22, 23));
  // Builds the expected full tool: Down with tool picture 4 drawn through its mask, with the
  // mask's top row blackened.
  Picture opaque = f.Pics.Down;
  Picture mask = f.Pics.ToolMasks[4];
  platform::DrawLine(mask, 0, 0, 31, 0, platform::Rgb(0, 0, 0));
  DrawMasked(f.Pics.ToolPictures[4], mask, 214, 22, 0, opaque);
  EXPECT_TRUE(rowsLike(opaque, 214, 0, 65));

  // Pasted into the game's background while the game runs, the same however
  // often it is redrawn; left alone while it does not.
  const Picture once = f.Pics.LevelBackground;
  f.DrawToolBar();
  f.DrawToolBar();
  EXPECT_TRUE(f.Pics.LevelBackground.SamePixels(once));
  // With the game timer off, the bar is rebuilt but the background keeps its old pixels.
  f.GameTim.SetEnabled(false);
  f.G.FireCharge = 0;
  f.DrawToolBar();
  EXPECT_TRUE(f.Pics.LevelBackground.SamePixels(once));
  EXPECT_TRUE(rowsLikeDown(214, 0, 65)) << "the bar itself is rebuilt";
}

// --- the cursor --------------------------------------------------------------------

TEST_F(Input, TheCursorShowsTheArmedToolAndUsableTools) {
  // A full bomb charge makes the bomb tool usable, so the pointer over it shows slot 11.
  TZumbrelGameForm& f = Play(Codes());
  f.G.BombCharge = 100;
  struct Case {
    uint8_t mode;
    int x, y, cursor;
  };
  const int cx = X(At(4, 4)), cy = Y(At(4, 4));
  // Over the board the cursor shows the armed tool: slot 10 with none, 12 to 14 for modes 1 to 3.
  // Over the bar it shows 11 at a usable tool that is not armed, and 10 elsewhere. With the bomb
  // armed, the pointer over the trash (charge not set) keeps slot 13.
  for (const Case& k : {Case{0, cx, cy, 10}, Case{1, cx, cy, 12}, Case{2, cx, cy, 13}, Case{3, cx, cy, 14},
                        Case{3, 100, BarY, 11}, Case{0, 85, 438, 11}, Case{0, 116, 438, 10}, Case{2, 30, BarY, 13}}) {
    f.G.ToolMode = k.mode;
    f.Form.MouseMove(k.x, k.y);
    EXPECT_EQ(f.Form.CursorSlot(), k.cursor) << int(k.mode) << " at " << k.x << "," << k.y;
  }
  // The last case left the pointer on the bar, so no cell is hovered.
  EXPECT_EQ(f.G.HoverCell, NoCell);
  f.Form.MouseMove(cx, cy);
  EXPECT_EQ(f.G.HoverCell, CellIndex(4, 4));
}

TEST_F(Input, OnTheMainMenuThePlayerLinkShowsTheHand) {
  // One player saved, so the main menu opens.
  Put("Players.dat", "ANN\r\n");
  TZumbrelGameForm& f = Start();
  f.Form.MouseMove(100, 370);
  EXPECT_TRUE(f.G.PlayerLinkHot);
  EXPECT_EQ(f.Form.CursorSlot(), 11);
  f.Form.MouseMove(X(f.G.Board[CellIndex(9, 9)]), Y(f.G.Board[CellIndex(9, 9)]));
  EXPECT_FALSE(f.G.PlayerLinkHot);
  EXPECT_EQ(f.Form.CursorSlot(), 10);
  EXPECT_EQ(f.G.HoverCell, CellIndex(9, 9)) << "the hover cell follows the pointer on every screen";
}

// --- the hint -----------------------------------------------------------------------

TEST_F(Input, TheHintMakesTheOnlyMove) {
  std::string codes = Codes();
  // The fixture's board holds exactly one move; the hint finds it whatever
  // order it searches in.
  struct Case {
    int selC, selR;
    bool keepsSelection;
  };
  for (const Case& k : {Case{12, 8, false}, Case{4, 4, true}}) {
    TZumbrelGameForm& f = Play(codes);
    int partner = NoCell;
    // Checks that TryMovesAt finds a move only at (12, 8) in columns 1 to 13 and rows 1 to 8.
    for (int c = 1; c <= 13; ++c)
      for (int r = 1; r <= 8; ++r)
        ASSERT_EQ(TryMovesAt(f.G.Board, CellIndex(c, r), partner), c == 12 && r == 8) << c << "," << r;
    ClickCell(k.selC, k.selR);
    Click(570, 210);  // Hint
    // On an idle board the hint plays the move at once, so its timer stays off.
    EXPECT_FALSE(f.HintTim.Enabled());
    EXPECT_EQ(f.G.FoundMoveFrom, CellIndex(12, 8));
    EXPECT_EQ(f.G.FoundMoveTo, CellIndex(11, 8));
    EXPECT_TRUE(Swapping(12, 8) && Swapping(11, 8));
    // Selecting (12, 8), the start of the move, loses the selection; (4, 4) is not part of the
    // move and keeps it.
    EXPECT_EQ(bool(At(k.selC, k.selR).Selected), k.keepsSelection);
    EXPECT_EQ(f.G.SelectedCell, k.keepsSelection ? CellIndex(k.selC, k.selR) : NoCell);
    RunUntilStill(12, 8, 11, 8);
    EXPECT_EQ(f.G.Score, 1) << "the move stands and costs nothing";
    EXPECT_FALSE(Logged("sound NoMatchSound"));
  }
}

TEST_F(Input, TheHintWaitsForABusyBoard) {
  TZumbrelGameForm& f = Play(Codes());
  // A falling cell makes the board busy, so the hint arms HintTim instead of moving.
  At(0, 0).FallOffset = 30;
  Click(570, 210);
  EXPECT_TRUE(f.HintTim.Enabled());
  EXPECT_EQ(f.G.FoundMoveFrom, NoCell);
  // 1010 ms covers the one second wait plus one tick.
  Run(1010);
  EXPECT_FALSE(f.HintTim.Enabled());
  EXPECT_TRUE(Swapping(12, 8) && Swapping(11, 8)) << "the move is made a second later";
}

TEST_F(Input, AWaitingHintHoldsWhileTheGameIsPaused) {
  TZumbrelGameForm& f = Play(Codes());
  At(0, 0).FallOffset = 30;
  Click(570, 210);
  ASSERT_TRUE(f.HintTim.Enabled());
  // As the in-game menu leaves it: no tick, the dialog on the screen.
  f.GameTim.SetEnabled(false);
  f.G.DialogPos = 5000;
  Run(2010);
  EXPECT_TRUE(f.HintTim.Enabled());
  EXPECT_FALSE(Swapping(12, 8));
  f.G.DialogPos = 0;
  f.GameTim.SetEnabled(true);
  Run(1000);
  EXPECT_TRUE(Swapping(12, 8) && Swapping(11, 8));
}

// --- the end of a level --------------------------------------------------------------

TEST_F(Input, TheClickAfterGoodJobAddsTheSecondsLeft) {
  struct Case {
    double timeLeft;
    double bonusClock;  // extra time flying to the bar (0 none)
    int points;
  };
  // Extra time on its way counts in full: the tool was spent for it. It adds
  // 50 s over the second half of its two seconds, never beyond the limit.
  TZumbrelGameForm& f = Play(std::string(150, '1'));
  // Seconds round to the nearest, with ties to the even number: 12.5 gives 12 and 13.5 gives 14.
  // Extra time at 400 ms is still in its first second, so all 50 s count: 12.6 + 50 gives 63. At
  // 1500 ms, 25 s count: 37.6 gives 38. 280 + 50 is capped at the 300 s limit.
  for (const Case& k : {Case{12.6, 0, 13}, Case{12.5, 0, 12}, Case{13.5, 0, 14}, Case{12.6, 400, 63},
                        Case{12.6, 1500, 38}, Case{280, 400, 300}}) {
    f.GameTim.SetEnabled(true);
    f.HideTim.SetEnabled(false);
    f.G.Outcome = static_cast<LevelOutcome>(7);
    f.G.Score = 100;
    f.G.TimeLeft = k.timeLeft;
    f.G.TimeBonusClock = k.bonusClock;
    // The ending click works with either button.
    ClickCell(4, 4, MouseButton::Right);
    EXPECT_EQ(f.G.Score, 100 + k.points) << k.timeLeft << " s left, extra time at " << k.bonusClock << " ms";
    EXPECT_EQ(f.G.Outcome, LevelOutcome::Won);
    EXPECT_TRUE(f.HideTim.Enabled());
    EXPECT_FALSE(f.GameTim.Enabled());
    EXPECT_EQ(f.G.SelectedCell, NoCell) << "the ending click does nothing more";
  }
}

TEST_F(Input, TheClickAfterTimeOutCostsALifeOrEndsTheGame) {
  struct Case {
    uint8_t lives;
    int32_t shown;
    LevelOutcome outcome;
    uint8_t livesAfter;
  };
  // One life left loses the level and the life. With none left, 4000 points end the game and 23000
  // do not: the outcome is Lost and Lives reads 255.
  for (const Case& k : {Case{1, 4000, LevelOutcome::Lost, 0}, Case{0, 4000, LevelOutcome::GameOver, 3},
                       Case{0, 23000, LevelOutcome::Lost, 255}}) {
    SCOPED_TRACE(testing::Message() << int(k.lives) << " lives, " << k.shown);
    TZumbrelGameForm& f = Play(Codes());
    f.G.Lives = k.lives;
    f.G.ShownScore = f.G.Score = k.shown;
    f.G.TrashCharge = f.G.BombCharge = f.G.TimeCharge = f.G.FireCharge = 70;
    f.G.TimeOutWaiting = true;
    // A waiting hint is armed so that the check can see the end of the level clear it.
    f.HintTim.SetEnabled(true);
    ClickCell(4, 4);
    EXPECT_FALSE(f.G.TimeOutWaiting);
    EXPECT_FALSE(f.HintTim.Enabled()) << "a waiting hint goes with the level";
    EXPECT_EQ(f.G.Outcome, k.outcome);
    EXPECT_EQ(f.G.Lives, k.livesAfter);
    EXPECT_TRUE(f.HideTim.Enabled());
    EXPECT_FALSE(f.GameTim.Enabled());
    EXPECT_EQ(f.G.SelectedCell, NoCell);
    const bool over = k.outcome == LevelOutcome::GameOver;
    EXPECT_EQ(f.G.Score, over ? 0 : k.shown);
    EXPECT_EQ(f.G.ShownScore, over ? 0 : k.shown);
    EXPECT_EQ(f.G.BombCharge, over ? 0 : 70);
  }
}

TEST_F(Input, ClearedAndTimedOutInOneTickTheTimeOutDecides) {
  TZumbrelGameForm& f = Play(std::string(150, '1'));
  f.G.Lives = 2;
  f.G.ShownScore = f.G.Score = 50;
  // The clock ran out a few milliseconds before the board cleared, so the level is lost with
  // nothing added for time.
  f.G.TimeLeft = -0.004;
  f.G.TimeOutWaiting = true;
  ClickCell(4, 4);
  EXPECT_EQ(f.G.Outcome, LevelOutcome::Lost);
  EXPECT_EQ(f.G.Score, 50) << "no second left, no point";
  EXPECT_EQ(f.G.Lives, 1);
}

}  // namespace

// The play screen's side of the rules: the form's wrappers that add sound,
// the tool bar and the hint timer to the free functions of board/Rules.h;
// the swap step the game tick runs for every swapping cell; the hint.
#include <cassert>
#include <climits>
#include <cmath>
#include <numbers>
#include <utility>

#include "app/ZumbrelGameForm.h"
#include "board/Rules.h"

namespace {

bool ValidCell(int cell) { return cell >= 0 && cell < BoardCells; }

}  // namespace

// --- wrappers -----------------------------------------------------------------

bool TZumbrelGameForm::FindMatches() { return ::FindMatches(G.Board); }

void TZumbrelGameForm::ResolveMarked() {
  const Resolution r = ::ResolveMarkedCells(G, G.Score);
  if (r.ChargesChanged) DrawToolBar();
  // One resolution makes at most one sound, and none while a more important
  // one still plays.
  const SoundsPlaying playing{BombSound->IsSounding(), StarSound->IsSounding(), UnLockSound->IsSounding(),
                              CrackSound->IsSounding()};
  switch (QuietSoundLevel(r.SoundLevel, playing)) {
    case 1:
      MatchSound->Play();
      break;
    case 2:
      CrackSound->Play();
      break;
    case 3:
      UnLockSound->Play();
      break;
    case 4:
      ToolSound->Play();
      break;
    default:
      break;
  }
}

bool TZumbrelGameForm::FindMove() { return ::FindMove(G); }

bool TZumbrelGameForm::LevelCleared() {
  const bool cleared = ::LevelCleared(G.Board);
  // A hint still waiting would make a move on a finished level.
  if (cleared) HintTim.SetEnabled(false);
  return cleared;
}

void TZumbrelGameForm::StartSwap(int a, int b) {
  assert(ValidCell(a) && ValidCell(b) && a != b && "StartSwap takes two different cells of the board");
  ::StartSwap(G.Board, a, b);
}

// --- the swap step ---------------------------------------------------------------

TZumbrelGameForm::DrawPos TZumbrelGameForm::AdvanceSwap(int a) {
  TickBusy = true;
  TBoardCell& A = G.Board[a];
  // Half a turn about the pivot: 0 is the cell's own corner, 100 the
  // partner's, 200 back home.
  auto at = [&A](double progress) {
    const double turn = std::numbers::pi * progress / 100 + A.Angle;
    return DrawPos{A.PivotX + A.Radius * std::cos(turn), A.PivotY + A.Radius * std::sin(turn)};
  };
  DrawPos pos = at(A.SwapProgress);

  if (A.SwapPause != 0) {
    A.SwapPause += G.FrameTimeAvg;
    if (A.SwapPause >= 500) A.SwapPause = 0;
  } else {
    A.SwapProgress += G.FrameTimeAvg / 3;
  }

  if (A.SwapProgress >= 100 && !A.Returning) {
    A.SwapProgress = 0;
    // Only the first-chosen cell knows its partner and does the test; the
    // other one just stops. A partner that is no other cell of the board
    // (a damaged saved game) ends the swap without a test.
    const int b = A.SwapPartner - 1;
    if (ValidCell(b) && b != a) {
      TBoardCell& B = G.Board[b];
      std::swap(A.Kind, B.Kind);
      B.SwapProgress = 0;
      const bool found = FindMatches();
      if (!A.Marked && !B.Marked) {
        // Refused: the kinds go back, and after a pause both objects turn on
        // to where they came from.
        std::swap(A.Kind, B.Kind);
        A.Returning = true;
        A.SwapProgress = 100;
        A.SwapPause = 0.01;
        B.SwapPause = 0.01;
        B.Returning = true;
        B.SwapProgress = 100;
        NoMatchSound->Play();
        if (G.Score > INT_MIN) G.Score -= 1;
      }
      // Lines elsewhere are resolved even when the swap itself is refused.
      if (found) ResolveMarked();
      // The kind drawn now is the one the cell holds after the test: a swap
      // that stands shows the arrived object at home, a refused one shows
      // the cell's own object waiting at the far end.
      pos = at(A.SwapProgress);
    }
  }
  if (A.SwapProgress >= 200) A.SwapProgress = 0;
  return pos;
}

// --- the hint ----------------------------------------------------------------------

void TZumbrelGameForm::HintTimTimer() {
  // While the game is paused, shuffled or in a transition the hint waits;
  // once the level has ended it is dropped (LevelCleared stops the timer).
  if (!GameTim.Enabled() || !Idle()) return;
  if (G.TimeOutWaiting || LevelCleared()) {
    HintTim.SetEnabled(false);
    return;
  }
  const bool found = FindMove();
  HintTim.SetEnabled(found);
  // On a busy board FindMove reports true without a move: try again later.
  if (!HintTim.Enabled() || !ValidCell(G.FoundMoveFrom) || !ValidCell(G.FoundMoveTo)) return;
  HintTim.SetEnabled(false);
  for (int cell : {G.FoundMoveFrom, G.FoundMoveTo}) {
    if (G.Board[cell].Selected) {
      G.Board[cell].Selected = false;
      G.SelectedCell = NoCell;
    }
  }
  StartSwap(G.FoundMoveFrom, G.FoundMoveTo);
}

void TZumbrelGameForm::HintBtnClick() {
  if (!Idle() || !GameTim.Enabled()) return;
  HintTim.SetEnabled(true);
  HintTimTimer();
}

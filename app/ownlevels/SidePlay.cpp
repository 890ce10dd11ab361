// Levels outside the packs: started from a level in memory, played as any
// level, and ended by going back where they came from with the player's own
// score, lives and tool charges put back.
#include "app/ZumbrelGameForm.h"

bool TZumbrelGameForm::PlaySideLevel(const LevelData& level, const std::string& title, SideOrigin origin) {
  if (origin == SideOrigin::None) return false;
  if (!Side.Active()) {
    Side.Score = G.Score;
    Side.Lives = G.Lives;
    Side.TrashCharge = G.TrashCharge;
    Side.BombCharge = G.BombCharge;
    Side.TimeCharge = G.TimeCharge;
    Side.FireCharge = G.FireCharge;
  }
  Side.Origin = origin;
  Side.Level = level;
  Side.Title = title;
  Side.LastOutcome.reset();
  // The level starts from nothing: its points are its own, and no tool
  // charged in the packs helps it.
  G.Score = G.ShownScore = 0;
  G.TrashCharge = G.BombCharge = G.TimeCharge = G.FireCharge = 0;
  G.ToolMode = 0;
  return LoadLevel(0);
}

void TZumbrelGameForm::EndSideLevel(bool goBack, bool played) {
  if (!Side.Active()) return;
  Side.LastOutcome.reset();
  if (played) Side.LastOutcome = G.Outcome;
  Side.LastPlayMs = G.LevelPlayMs;
  Side.LastScore = G.Score;
  Side.LastUntimed = G.Untimed;
  G.Score = G.ShownScore = Side.Score;
  G.Lives = Side.Lives;
  G.TrashCharge = Side.TrashCharge;
  G.BombCharge = Side.BombCharge;
  G.TimeCharge = Side.TimeCharge;
  G.FireCharge = Side.FireCharge;
  const SideOrigin origin = Side.Origin;
  Side.Origin = SideOrigin::None;
  // The tool bar shows the player's own charges again.
  DrawToolBar();
  if (!goBack) return;
  switch (origin) {
    case SideOrigin::Editor:
      ShowEditor();
      break;
    case SideOrigin::MyLevels:
      BackToOwnLevels(false);
      break;
    case SideOrigin::Friends:
    case SideOrigin::Shared:
      BackToOwnLevels(true);
      break;
    default:
      ShowPackScreen();
      break;
  }
}

// The Best screen, reached from the main menu: for one pack at a time, each
// level's best time of the player and of this computer (with its holder),
// and the pack's best score, in two tables kept apart: against the clock
// and relaxed.
//
//   left ......... the pack (previous and next, its icon and number, whether
//                  the player finished it), the two tables' buttons
//   right ........ the table on a darkened panel over the menu background
//   keys, pad .... the focus goes round the buttons and Back; Left and Right
//                  step the pack wherever the focus is, the shoulder buttons
//                  switch the table (BestScreenAction)
#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "app/ScreenPieces.h"
#include "app/Screens.h"
#include "app/ZumbrelGameForm.h"
#include "gfx/Compositing.h"
#include "platform/I18n.h"

using platform::Color;
using platform::Picture;
using platform::Rect;
using platform::Rgb;

namespace {

constexpr int PackCount = 10;
constexpr int LevelsPerPack = 10;

// The pack's icon, as the pack screen draws it.
constexpr int IconX = 80, IconY = 24;

// The left column: the pack's number and whether it was finished, under
// its icon, centred over the buttons.
constexpr int ColumnLeft = 24, ColumnWidth = 161;
constexpr int PackLabelY = 80, FinishedY = 100;

// The table's panel, clear of the bee and its bubble below it.
constexpr Rect Panel{200, 10, 428, 272};
constexpr int PanelRadius = 10;
constexpr int TextLeft = 214, TextRight = 614;
constexpr int HeadingY = 16, HeadingSize = 18;
constexpr int ColumnsY = 42, ColumnsSize = 12;
constexpr int RowsY = 60, RowPitch = 19, RowSize = 14;
constexpr int RuleY = 253, ScoreY = 257;
// The columns: the level (or "Pack score"), the player's best (right-aligned
// to YoursRight), this computer's best (right-aligned) and its holder.
constexpr int LabelWidth = 80, YoursWidth = 80, YoursRight = 380, ComputerLeft = 400, ComputerRight = 470,
              HolderLeft = 480;

constexpr Color Honey = Rgb(255, 194, 63), Pale = Rgb(255, 226, 160), White = Rgb(255, 255, 255),
                Faint = Rgb(196, 170, 120), Rim = Rgb(255, 244, 205);
// What an empty entry shows.
constexpr const char* Dash = "\u2013";

int PackIndex(uint16_t pack) { return std::countr_zero(pack); }

bool ValidPack(uint16_t pack) { return std::has_single_bit(pack) && PackIndex(pack) < PackCount; }

// The panel: the background under it darkened, with rounded corners and a
// thin honey edge, made once from the menu background.
Picture MakePanel(const Picture& back) {
  Picture panel = DarkenedPanel(back, Panel, PanelRadius, Honey);
  panel.Name = "BestPanel";
  return panel;
}

}  // namespace

void TZumbrelGameForm::ShowBest() {
  // The pack last played and the mode the player plays in.
  Records.Pack = ValidPack(G.CurrentPack) ? G.CurrentPack : 1;
  Records.Mode = G.Settings.Relaxed ? PlayMode::Relaxed : PlayMode::Timed;
  if (Records.Panel.Empty() && !Pics.MenuBackground.Empty()) Records.Panel = MakePanel(Pics.MenuBackground);
  // TRANSLATORS: the bee on the Best screen, two lines of at most 130 px
  SetCaption(platform::Tr("Can you"), platform::Tr("beat them?"), 2000);
  SwitchScreen(Screen::Best);
}

void TZumbrelGameForm::StepBestPack(int step) {
  if (!BestTim.Enabled()) return;
  const int index = ((PackIndex(Records.Pack) + step) % PackCount + PackCount) % PackCount;
  Records.Pack = static_cast<uint16_t>(1u << index);
}

void TZumbrelGameForm::ShowBestTable(PlayMode mode) {
  if (!BestTim.Enabled()) return;
  Records.Mode = mode;
}

bool TZumbrelGameForm::BestScreenAction(const platform::Action& a) {
  using platform::ActionKind;
  using platform::Direction;
  if (a.Kind == ActionKind::Move && (a.Way() == Direction::Left || a.Way() == Direction::Right)) {
    ClickSound->Play();
    StepBestPack(a.Way() == Direction::Left ? -1 : +1);
    return true;
  }
  if (a.Kind == ActionKind::StepTool) {
    ClickSound->Play();
    ShowBestTable(Records.Mode == PlayMode::Timed ? PlayMode::Relaxed : PlayMode::Timed);
    return true;
  }
  return false;
}

void TZumbrelGameForm::DrawBestTable() {
  const uint16_t pack = Records.Pack;
  const PlayMode mode = Records.Mode;
  const bool relaxed = mode == PlayMode::Relaxed;
  const auto made = std::make_tuple(pack, mode, Records.Book.Version(), G.PlayerName);
  if (made == Records.TableMade && !Records.Table.Empty()) return;
  Records.TableMade = made;
  if (Records.Panel.Empty())
    Records.Table.SetSize(Panel.W, Panel.H);
  else
    Records.Table = Records.Panel;
  Records.Table.Name = "BestTable";
  // Written in the panel's own coordinates: the places below are the frame's.
  constexpr int X = -Panel.X, Y = -Panel.Y;
  const int width = TextRight - TextLeft;
  TextInBox(Records.Table, X + TextLeft, Y + HeadingY, width,
            relaxed ? platform::Tr("Best times, played relaxed") : platform::Tr("Best times against the clock"),
            HeadingSize, Honey, false, 12);
  // TRANSLATORS: a column heading of the Best screen, at most 80 px (size 12)
  TextInBox(Records.Table, X + TextLeft, Y + ColumnsY, LabelWidth, platform::Tr("Level"), ColumnsSize, Pale);
  // TRANSLATORS: a column heading of the Best screen: the player's own best; at most 80 px (size 12)
  TextInBox(Records.Table, X + YoursRight - YoursWidth, Y + ColumnsY, YoursWidth, platform::Tr("Yours"), ColumnsSize,
            Pale, true);
  // TRANSLATORS: a column heading of the Best screen: the best of all players here; at most 214 px (size 12)
  TextInBox(Records.Table, X + ComputerLeft, Y + ColumnsY, TextRight - ComputerLeft,
            platform::Tr("Best on this computer"), ColumnsSize, Pale);

  const std::string* player = G.PlayerName.empty() ? nullptr : &G.PlayerName;
  // One row: the label, the player's best and this computer's with its holder.
  auto row = [&](int y, const std::string& label, const std::optional<std::string>& yours,
                 const std::optional<std::string>& best, const std::string& holder) {
    TextInBox(Records.Table, X + TextLeft, Y + y, LabelWidth, label, RowSize, White);
    TextInBox(Records.Table, X + YoursRight - YoursWidth, Y + y, YoursWidth, yours.value_or(Dash), RowSize,
              yours ? White : Faint, true);
    TextInBox(Records.Table, X + ComputerLeft, Y + y, ComputerRight - ComputerLeft, best.value_or(Dash), RowSize,
              best ? White : Faint, true);
    // The player's own name stands out where the computer's best is theirs.
    // A long name is cut, never shrunk: the names of a column stand alike.
    if (best)
      TextInBox(Records.Table, X + HolderLeft, Y + y, TextRight - HolderLeft, holder, RowSize,
                player && holder == *player ? Honey : Pale, false, RowSize);
  };
  for (int level = 0; level < LevelsPerPack; ++level) {
    const uint8_t index = static_cast<uint8_t>(level);
    const auto mine = player ? Records.Book.BestTime(mode, pack, index, player) : std::nullopt;
    const auto best = Records.Book.BestTime(mode, pack, index);
    row(RowsY + level * RowPitch, std::to_string(level + 1),
        mine ? std::optional<std::string>(FormatPlayTime(mine->Ms)) : std::nullopt,
        best ? std::optional<std::string>(FormatPlayTime(best->Ms)) : std::nullopt, best ? best->Name : "");
  }
  platform::DrawLine(Records.Table, X + TextLeft, Y + RuleY, X + TextRight, Y + RuleY, Faint);
  const auto mine = player ? Records.Book.BestScore(mode, pack, player) : std::nullopt;
  const auto best = Records.Book.BestScore(mode, pack);
  // TRANSLATORS: the last row of the Best screen: the points of a whole pack; at most 80 px (size 14, may shrink)
  row(ScoreY, platform::Tr("Pack score"),
      mine ? std::optional<std::string>(std::to_string(mine->Points)) : std::nullopt,
      best ? std::optional<std::string>(std::to_string(best->Points)) : std::nullopt, best ? best->Name : "");
}

void TZumbrelGameForm::BestTimTimer() {
  Picture& frame = BeginFrame(Pics.MenuBackground);
  platform::Canvas& c = FrameCanvas();
  c.BrushClear = true;
  const platform::Font base = c.font;
  const uint16_t pack = Records.Pack;
  const PlayMode mode = Records.Mode;
  const bool relaxed = mode == PlayMode::Relaxed;

  // The pack: its icon (grey while the player has not opened it), its number.
  DrawPackIcon(frame, pack, IconX, IconY);
  auto centred = [&](int y, const std::string& text, int size, Color color) {
    platform::Font font = base;
    font.Size = size;
    int w = 0;
    font = platform::FitFont(text, font, ColumnWidth, 10, &w);
    TextInBox(frame, ColumnLeft + std::max(0, (ColumnWidth - w) / 2), y, ColumnWidth, text, size, color);
  };
  // TRANSLATORS: under the pack's icon on the Best screen; %d is 1..10; at most 161 px
  centred(PackLabelY, platform::Fill(platform::Tr("Pack %d"), {std::to_string(PackIndex(pack) + 1)}), 16, White);
  const uint16_t done = relaxed ? G.Settings.DoneRelaxed : G.Settings.DoneTimed.value_or(G.CompletedPacks);
  // TRANSLATORS: under the pack's number on the Best screen when the player finished the pack; at most 161 px
  if (done & pack) centred(FinishedY, platform::Tr("Finished"), 12, Honey);

  // The table that is shown has a bright rim round its button.
  const platform::Button& chosen = relaxed ? RelaxedBtn : TimedBtn;
  platform::FillRect(frame, chosen.Left - 3, chosen.Top - 3, chosen.Left + chosen.Width + 3,
                     chosen.Top + chosen.Height + 3, Rim);

  // The table, written afresh only when what it shows changed.
  DrawBestTable();
  platform::PlainCopy(Records.Table, frame, Panel.X, Panel.Y);

  c.font = base;
  DrawCaptionPlate(frame);
  EndFrame();
}

// The own levels screen, reached from the pack screen: the player's own
// levels ("My levels") and the levels friends gave them ("Levels from
// friends"), each a tab.
//
//   left ......... the two tabs, then what can be done with the level chosen
//                  (Play, Edit, New level / Enter a code, Copy code, Delete),
//                  Back under them
//   right ........ the list on a darkened panel: title, a mark for a level
//                  the simulated player proved, the player's best time; a
//                  damaged file as damaged; scrolling when it is longer than
//                  the panel. The code entry takes its place on the friends'
//                  tab.
//   keys, pad .... Up and Down walk the list while it has the focus, Enter
//                  plays; the arrows and Tab go round the buttons; the
//                  shoulders switch the tabs; Back leaves (or ends the code
//                  entry). Ctrl+V and Shift+Insert paste into the code field.
//   idle ......... the panel is a control painted from one picture, made
//                  again only when what it shows changed: a screen left
//                  standing draws the background and the bee, as every menu.
#include <algorithm>
#include <cmath>

#include "app/ScreenPieces.h"
#include "app/ZumbrelGameForm.h"
#include "board/LevelCode.h"
#include "board/PlayerFiles.h"
#include "board/Records.h"
#include "platform/I18n.h"
#include "platform/Text.h"

using platform::Color;
using platform::Picture;
using platform::Rgb;

namespace {

constexpr int HandCursor = 11;

// The panel (OwnLevelsPanel's place) and what is written on it, in the
// frame's coordinates.
constexpr int PanelX = 200, PanelY = 10, PanelRadius = 10;
constexpr int TextLeft = 214, TextRight = 600;
constexpr int HeadingY = 16, HeadingSize = 18;
constexpr int ColumnsY = 42, ColumnsSize = 12;
constexpr int RowsY = 60, RowPitch = 19, RowSize = 14, RowsShown = 9;
// Under the rows, two lines on the level chosen (a damaged file's reason).
constexpr int FooterY = 236, FooterSize = 11, FooterLine = 15;
// The columns: the title, the proven mark, the player's best (right-aligned).
constexpr int TitleWidth = 262, MarkLeft = 482, MarkWidth = 36, BestLeft = 524, BestWidth = TextRight - BestLeft;
// The scroll bar, right of the rows when there are more than fit.
constexpr int BarLeft = 608, BarWidth = 10, BarTop = RowsY, BarHeight = RowsShown * RowPitch;
// The code entry: its prompt, and its message under the field and buttons.
constexpr int PromptY = 64, PromptSize = 13, MessageY = 196, MessageSize = 12, MessageLine = 17;
constexpr int EmptySize = 13;

constexpr Color Honey = Rgb(255, 194, 63), Pale = Rgb(255, 226, 160), White = Rgb(255, 255, 255),
                Faint = Rgb(196, 170, 120), Rim = Rgb(255, 244, 205), Damaged = Rgb(255, 130, 100),
                SelectedRow = Rgb(122, 78, 14), BarTrack = Rgb(70, 50, 20);
constexpr const char* Dash = "\u2013";

// "Delete" waits this long for its second press; a second click on the
// chosen row within DoubleClickMs plays it.
constexpr uint32_t DeleteConfirmMs = 3000, DoubleClickMs = 500;
constexpr double CaptionMs = 2000;

// The panel: the background under it darkened, with rounded corners and a
// thin honey edge.
Picture MakeBack(const Picture& menu, int width, int height) {
  Picture back = DarkenedPanel(menu, platform::Rect{PanelX, PanelY, width, height}, PanelRadius, Honey);
  back.Name = "OwnLevelsBack";
  return back;
}

// Text broken at spaces into lines of at most `width` pixels, `pitch`
// apart, at most `lines` of them (the last cut with "...").
void Paragraph(Picture& pic, int x, int y, int width, const std::string& text, int size, Color color, int lines,
               int pitch) {
  platform::Font font;
  font.Size = size;
  font.TextColor = color;
  std::vector<std::string> wrapped = WrapWords(text, font, width);
  if (static_cast<int>(wrapped.size()) > lines) {
    // What does not fit goes on the last line, cut.
    std::string rest;
    for (size_t k = static_cast<size_t>(lines) - 1; k < wrapped.size(); ++k)
      rest += (rest.empty() ? "" : " ") + wrapped[k];
    wrapped.resize(static_cast<size_t>(lines));
    wrapped.back() = platform::FitText(rest, font, width);
  }
  for (size_t n = 0; n < wrapped.size(); ++n)
    platform::DrawText(pic, x, y + static_cast<int>(n) * pitch, wrapped[n], font);
}

// A check mark in a box of 12 x 10 at (x, y).
void CheckMark(Picture& pic, int x, int y, Color c) {
  for (int t = 0; t < 2; ++t) {
    platform::DrawLine(pic, x, y + 5 + t, x + 4, y + 9 + t, c);
    platform::DrawLine(pic, x + 4, y + 9 + t, x + 11, y + t, c);
  }
}

const OwnLevelEntry* Chosen(const OwnLevelsState& s) {
  return s.Selected >= 0 && s.Selected < static_cast<int>(s.Entries.size())
             ? &s.Entries[static_cast<size_t>(s.Selected)]
             : nullptr;
}

std::string TitleOf(const OwnLevelEntry& e) {
  if (e.Level && !e.Level->Title.empty()) return e.Level->Title;
  // A level without a title, or a damaged file: its file's name.
  return e.FileName.substr(0, e.FileName.size() - std::string(LevelFileExtension).size());
}

int RowCount(const OwnLevelsState& s) { return static_cast<int>(s.Entries.size()); }
bool Scrolls(const OwnLevelsState& s) { return RowCount(s) > RowsShown; }

// The scroll bar's thumb: its top and height in the panel's rows area.
void Thumb(const OwnLevelsState& s, int& top, int& height) {
  const int n = std::max(1, RowCount(s));
  height = std::max(12, BarHeight * RowsShown / n);
  const int range = std::max(1, n - RowsShown);
  top = BarTop + (BarHeight - height) * std::clamp(s.Top, 0, range) / range;
}

class OwnScreen {
 public:
  explicit OwnScreen(TZumbrelGameForm& f) : f_(f), s_(f.Own) {}

  // The list read again, the level that was chosen still chosen (or the
  // one named to be chosen next).
  void Reload() {
    std::string keep = s_.SelectName;
    if (keep.empty())
      if (const OwnLevelEntry* e = Chosen(s_)) keep = e->FileName;
    s_.SelectName.clear();
    s_.Entries = f_.ListOwnLevels(s_.Friends);
    const auto it =
        std::find_if(s_.Entries.begin(), s_.Entries.end(), [&](const OwnLevelEntry& e) { return e.FileName == keep; });
    if (it != s_.Entries.end())
      s_.Selected = static_cast<int>(it - s_.Entries.begin());
    else
      s_.Selected = s_.Entries.empty() ? -1 : std::clamp(s_.Selected, 0, RowCount(s_) - 1);
    Scroll(s_.Top);
    ShowSelected();
    Changed();
  }

  // What stands and what can be pressed, as the tab, the entry and the
  // chosen level have it.
  void Update() {
    if (!f_.OwnTim.Enabled()) return;
    const OwnLevelEntry* e = Chosen(s_);
    const bool ready = e && e->Level, entering = s_.EnteringCode, mine = !s_.Friends;
    s_.PlayBtn.Visible = s_.CodeBtn.Visible = s_.DeleteBtn.Visible = !entering;
    s_.EditBtn.Visible = s_.NewBtn.Visible = mine && !entering;
    s_.EnterBtn.Visible = !mine && !entering;
    s_.PlayBtn.Enabled = s_.EditBtn.Enabled = ready;
    s_.CodeBtn.Enabled = ready && e->Level->Proof.has_value();
    s_.DeleteBtn.Enabled = e != nullptr;
    // The column closes up on the friends' tab, which has two buttons less.
    s_.CodeBtn.Top = mine ? 296 : 242;
    s_.DeleteBtn.Top = mine ? 350 : 296;
    s_.CodeE.Visible = s_.OkBtn.Visible = s_.CancelBtn.Visible = entering;
  }

  void Changed() {
    ++s_.Shown;
    Update();
  }

  void Select(int index) {
    if (RowCount(s_) == 0) return;
    index = std::clamp(index, 0, RowCount(s_) - 1);
    if (index != s_.Selected) s_.DeleteArmed.clear();
    s_.Selected = index;
    ShowSelected();
    Changed();
  }

  void Scroll(int top) { s_.Top = std::clamp(top, 0, std::max(0, RowCount(s_) - RowsShown)); }
  void ShowSelected() {
    if (s_.Selected < s_.Top) Scroll(s_.Selected);
    if (s_.Selected >= s_.Top + RowsShown) Scroll(s_.Selected - RowsShown + 1);
  }

  void SwitchTab(bool friends) {
    if (s_.Friends != friends) {
      s_.Entries.clear();
      s_.Selected = -1;
      s_.Top = 0;
    }
    s_.Friends = friends;
    s_.EnteringCode = false;
    s_.DeleteArmed.clear();
    Reload();
    // TRANSLATORS: the bee on the own levels screen's two tabs ("Your own" "levels", "Levels from" "your
    // friends"); each line at most 130 px
    f_.SetCaption(friends ? platform::Tr("Levels from") : platform::Tr("Your own"),
                  friends ? platform::Tr("your friends") : platform::Tr("levels"), CaptionMs);
  }

  void Play() {
    const OwnLevelEntry* e = Chosen(s_);
    if (!e || !e->Level) {
      f_.NoMatchSound->Play();
      return;
    }
    // Back here, the list is read again and this level chosen.
    s_.SelectName = e->FileName;
    const CustomLevel level = *e->Level;
    f_.PlaySideLevel(level.Level, level.Title, s_.Friends ? SideOrigin::Friends : SideOrigin::MyLevels);
  }

  void Edit() {
    const OwnLevelEntry* e = Chosen(s_);
    if (s_.Friends || !e || !e->Level) return;
    const CustomLevel level = *e->Level;
    const std::string file = e->FileName;
    f_.EditLevel(level, file);
  }

  void CopyCode() {
    const OwnLevelEntry* e = Chosen(s_);
    if (!e || !e->Level || !e->Level->Proof) {
      f_.NoMatchSound->Play();
      return;
    }
    f_.Backend.SetClipboardText(EncodeLevelCode(*e->Level));
    // TRANSLATORS: the bee when a level's code was put on the clipboard; each line at most 130 px
    f_.SetCaption(platform::Tr("Its code is"), platform::Tr("copied!"), CaptionMs);
  }

  void Delete() {
    const OwnLevelEntry* e = Chosen(s_);
    if (!e) return;
    const uint32_t now = f_.Backend.TickCount();
    if (s_.DeleteArmed != e->FileName || now - s_.DeleteArmedAt > DeleteConfirmMs) {
      s_.DeleteArmed = e->FileName;
      s_.DeleteArmedAt = now;
      // TRANSLATORS: the bee after a first press of Delete; each line at most 130 px
      f_.SetCaption(platform::Tr("Press again"), platform::Tr("to delete"), DeleteConfirmMs);
      return;
    }
    s_.DeleteArmed.clear();
    f_.RemoveOwnLevel(s_.Friends, e->FileName);
    Reload();
    // TRANSLATORS: the bee after a level was deleted; each line at most 130 px
    f_.SetCaption(platform::Tr("The level"), platform::Tr("is deleted"), CaptionMs);
  }

  void StartCodeEntry() {
    if (!s_.Friends) return;
    s_.EnteringCode = true;
    s_.CodeError.clear();
    s_.DeleteArmed.clear();
    s_.CodeE.Text.clear();
    Changed();
    f_.Form.SetFocus(&s_.CodeE);
    if (f_.Focus.Current()) f_.Focus.Show(&s_.OkBtn);
    // TRANSLATORS: the bee when the code field opens; each line at most 130 px
    f_.SetCaption(platform::Tr("Type or paste"), platform::Tr("the code"), CaptionMs);
  }

  void EndCodeEntry() {
    s_.EnteringCode = false;
    s_.CodeError.clear();
    if (f_.Form.Focused() == &s_.CodeE) f_.Form.SetFocus(nullptr);
    Changed();
    if (f_.Focus.Current()) f_.Focus.Show(&s_.ListFocus);
  }

  void TryCode() {
    const LevelRead read = DecodeLevelCode(s_.CodeE.Text);
    if (!read.Level) {
      s_.CodeError = read.Error;
      // Typed or pasted again, the new code takes the old one's place.
      s_.CodeE.SelectAll();
      f_.NoMatchSound->Play();
      // TRANSLATORS: the bee when an entered code is refused (the panel says why); each line at most 130 px
      f_.SetCaption(platform::Tr("This code"), platform::Tr("does not work"), CaptionMs);
      Changed();
      return;
    }
    const std::string bytes = LevelFileBytes(read.Level->Level);
    const bool known = std::any_of(s_.Entries.begin(), s_.Entries.end(), [&](const OwnLevelEntry& e) {
      return e.Level && LevelFileBytes(e.Level->Level) == bytes;
    });
    f_.AddFriendLevel(*read.Level);
    Reload();
    EndCodeEntry();
    if (known)
      // TRANSLATORS: the bee when a code gives a level the player has already; each line at most 130 px
      f_.SetCaption(platform::Tr("You have it"), platform::Tr("already"), CaptionMs);
    else
      // TRANSLATORS: the bee when a code added a level; each line at most 130 px
      f_.SetCaption(platform::Tr("A new level"), platform::Tr("to play!"), CaptionMs);
  }

  // --- the panel by the mouse ---
  void MouseDown(int x, int y) {
    if (s_.EnteringCode) return;
    const int fx = x + PanelX, fy = y + PanelY;
    if (Scrolls(s_) && fx >= BarLeft - 2 && fx < BarLeft + BarWidth + 2 && fy >= BarTop && fy < BarTop + BarHeight) {
      int top = 0, height = 0;
      Thumb(s_, top, height);
      if (fy < top)
        Scroll(s_.Top - RowsShown);
      else if (fy >= top + height)
        Scroll(s_.Top + RowsShown);
      else
        s_.ThumbGrab = fy - top;
      Changed();
      return;
    }
    if (fy < RowsY || fy >= RowsY + RowsShown * RowPitch || fx >= BarLeft - 2) return;
    const int row = s_.Top + (fy - RowsY) / RowPitch;
    if (row >= RowCount(s_)) return;
    const uint32_t now = f_.Backend.TickCount();
    const bool again = row == s_.Selected && row == s_.LastClickRow && now - s_.LastClickAt <= DoubleClickMs;
    s_.LastClickRow = row;
    s_.LastClickAt = now;
    Select(row);
    if (again) {
      s_.LastClickRow = -1;
      f_.ClickSound->Play();
      Play();
    }
  }

  void MouseMove(int, int y) {
    if (!s_.ThumbGrab) return;
    int top = 0, height = 0;
    Thumb(s_, top, height);
    const int free = BarHeight - height, range = RowCount(s_) - RowsShown;
    if (free <= 0 || range <= 0) return;
    const int want = y + PanelY - *s_.ThumbGrab - BarTop;
    const int before = s_.Top;
    Scroll((want * range + free / 2) / free);
    if (s_.Top != before) Changed();
  }

  // --- the panel's picture ---
  void Draw() {
    const bool relaxed = f_.G.Settings.Relaxed;
    const std::string made = std::to_string(s_.Shown) + "/" + std::to_string(f_.Records.Book.Version()) + "/" +
                             std::to_string(relaxed) + "/" + std::to_string(s_.Back.Version()) + "/" + f_.G.PlayerName;
    Picture& pic = s_.Panel.Picture;
    if (made == s_.PanelMade && !pic.Empty()) return;
    s_.PanelMade = made;
    if (s_.Back.Empty())
      pic.SetSize(s_.Panel.Width, s_.Panel.Height);
    else
      pic = s_.Back;
    pic.Name = "OwnLevelsPanel";
    // Written in the panel's own coordinates: the places are the frame's.
    constexpr int X = -PanelX, Y = -PanelY;
    const int width = TextRight - TextLeft;
    if (s_.EnteringCode) {
      // TRANSLATORS: the heading of the code entry on the own levels screen; at most 400 px (size 18)
      TextInBox(pic, X + TextLeft, Y + HeadingY, width, platform::Tr("Enter a friend's code"), HeadingSize, Honey,
                false, 12);
      TextInBox(pic, X + TextLeft, Y + PromptY, width,
                // TRANSLATORS: above the code field; at most 400 px (size 13, may shrink)
                platform::Tr("Type or paste the code of a level (Ctrl+V):"), PromptSize, Pale);
      Paragraph(pic, X + TextLeft, Y + MessageY, width, s_.CodeError, MessageSize, Damaged, 4, MessageLine);
      return;
    }
    TextInBox(pic, X + TextLeft, Y + HeadingY, width,
              s_.Friends ? platform::Tr("Levels from friends") : platform::Tr("My levels"), HeadingSize, Honey, false,
              12);
    // TRANSLATORS: a column heading of the own levels screen: the level's title; at most 262 px (size 12)
    TextInBox(pic, X + TextLeft, Y + ColumnsY, TitleWidth, platform::Tr("Level"), ColumnsSize, Pale);
    // TRANSLATORS: a column heading of the own levels screen: the level was won by the game's own player; at most 36 px
    TextInBox(pic, X + MarkLeft, Y + ColumnsY, MarkWidth, platform::Tr("Proven"), ColumnsSize, Pale, false, 8);
    TextInBox(pic, X + BestLeft, Y + ColumnsY, BestWidth,
              // TRANSLATORS: a column heading of the own levels screen: the player's best time; at most 76 px (size 12)
              relaxed ? platform::Tr("Best, relaxed") : platform::Tr("Your best"), ColumnsSize, Pale, true, 9);

    if (s_.Entries.empty()) {
      const std::string empty =
          s_.Friends
              // TRANSLATORS: the own levels screen's list of friends' levels while it is empty; at most 3 lines of 386
              // px
              ? platform::Tr(
                    "No levels from friends yet. A friend copies a level's code for you: \"Enter a code\" adds it "
                    "here.")
              // TRANSLATORS: the own levels screen's list of the player's levels while it is empty; at most 3 lines of
              // 386 px
              : platform::Tr("No levels of your own yet. \"New level\" opens the editor to make one.");
      Paragraph(pic, X + TextLeft, Y + RowsY + 10, width, empty, EmptySize, Faint, 3, MessageLine);
      return;
    }
    const PlayMode mode = relaxed ? PlayMode::Relaxed : PlayMode::Timed;
    const int end = std::min(RowCount(s_), s_.Top + RowsShown);
    for (int i = s_.Top; i < end; ++i) {
      const OwnLevelEntry& e = s_.Entries[static_cast<size_t>(i)];
      const int y = RowsY + (i - s_.Top) * RowPitch;
      if (i == s_.Selected)
        platform::FillRect(pic, X + TextLeft - 6, Y + y, X + (Scrolls(s_) ? BarLeft - 3 : TextRight + 6),
                           Y + y + RowPitch, SelectedRow);
      TextInBox(pic, X + TextLeft, Y + y, TitleWidth, TitleOf(e), RowSize, e.Level ? White : Damaged);
      if (!e.Level) {
        // TRANSLATORS: in the best time's column of a level file that cannot be played; at most 76 px
        TextInBox(pic, X + BestLeft, Y + y + 1, BestWidth, platform::Tr("damaged"), 12, Damaged, true, 9);
        continue;
      }
      if (e.Level->Proof) CheckMark(pic, X + MarkLeft + 10, Y + y + 4, Honey);
      const auto best =
          ValidPlayerName(f_.G.PlayerName) ? f_.Records.Book.OwnBest(mode, e.Key, f_.G.PlayerName) : std::nullopt;
      TextInBox(pic, X + BestLeft, Y + y, BestWidth, best ? FormatPlayTime(best->Ms) : Dash, RowSize,
                best ? White : Faint, true);
    }
    if (Scrolls(s_)) {
      int top = 0, height = 0;
      Thumb(s_, top, height);
      platform::FillRect(pic, X + BarLeft, Y + BarTop, X + BarLeft + BarWidth, Y + BarTop + BarHeight, BarTrack);
      platform::FillRect(pic, X + BarLeft + 1, Y + top, X + BarLeft + BarWidth - 1, Y + top + height, Honey);
    }
    // Under the list: what is wrong with a damaged file, or the proof.
    if (const OwnLevelEntry* e = Chosen(s_)) {
      std::string footer;
      Color color = Faint;
      if (!e->Level) {
        footer = e->Error;
        color = Damaged;
      } else if (e->Level->Proof) {
        const LevelProof& p = *e->Level->Proof;
        // TRANSLATORS: under the own levels' list: how the game's own player did on the chosen level
        footer = platform::Fill(platform::Tr("Proven: won %d of %d test games, median time %s."),
                                {std::to_string(p.Won), std::to_string(p.Games), FormatPlayTime(p.MedianMs)});
      } else if (!s_.Friends) {
        // TRANSLATORS: under the own levels' list for a level not proven yet
        footer = platform::Tr("Not proven yet: \"Check it\" in the editor, then its code can be shared.");
      }
      Paragraph(pic, X + TextLeft, Y + FooterY, width, footer, FooterSize, color, 2, FooterLine);
    }
  }

 private:
  TZumbrelGameForm& f_;
  OwnLevelsState& s_;
};

}  // namespace

void TZumbrelGameForm::ShowOwnLevels(bool friends) {
  if (Own.Back.Empty() && !Pics.MenuBackground.Empty())
    Own.Back = MakeBack(Pics.MenuBackground, Own.Panel.Width, Own.Panel.Height);
  Own.ThumbGrab.reset();
  Own.LastClickRow = -1;
  SwitchScreen(Screen::OwnLevels);
  OwnScreen(*this).SwitchTab(friends);
}

std::vector<platform::Control*> TZumbrelGameForm::OwnLevelsControlList() {
  // The first stands on the screen whatever it shows.
  return {&Own.MineBtn,   &Own.FriendsBtn, &Own.PlayBtn, &Own.EditBtn, &Own.NewBtn, &Own.EnterBtn, &Own.CodeBtn,
          &Own.DeleteBtn, &Own.BackBtn,    &Own.Panel,   &Own.CodeE,   &Own.OkBtn,  &Own.CancelBtn};
}

std::vector<platform::Focusable*> TZumbrelGameForm::OwnLevelsFocusables() {
  // Those hidden or disabled are passed over.
  return {&Own.ListFocus, &Own.MineBtn, &Own.FriendsBtn, &Own.PlayBtn, &Own.EditBtn,   &Own.NewBtn,
          &Own.EnterBtn,  &Own.CodeBtn, &Own.DeleteBtn,  &Own.OkBtn,   &Own.CancelBtn, &Own.BackBtn};
}

platform::Focusable* TZumbrelGameForm::OwnLevelsDefaultFocus() {
  return Own.EnteringCode ? static_cast<platform::Focusable*>(&Own.OkBtn) : &Own.ListFocus;
}

void TZumbrelGameForm::CreateOwnLevelsControls() {
  OwnLevelsState& s = Own;
  // TRANSLATORS: a tab of the own levels screen and a button of the pack screen; at most 160 px (size 14)
  s.MineBtn.Caption = s.PacksMineBtn.Caption = platform::Tr("My levels");
  // TRANSLATORS: a tab of the own levels screen and a button of the pack screen; at most 160 px (size 14)
  s.FriendsBtn.Caption = s.PacksFriendsBtn.Caption = platform::Tr("Levels from friends");
  // TRANSLATORS: a button of the own levels screen, 168 px wide: plays the chosen level
  s.PlayBtn.Caption = platform::Tr("Play");
  // TRANSLATORS: a button of the own levels screen, 168 px wide: opens the chosen level in the editor
  s.EditBtn.Caption = platform::Tr("Edit");
  // TRANSLATORS: a button of the own levels screen, 168 px wide: opens the editor on a new level
  s.NewBtn.Caption = platform::Tr("New level");
  // TRANSLATORS: a button of the own levels screen, 168 px wide: opens the field for a friend's level code
  s.EnterBtn.Caption = platform::Tr("Enter a code");
  // TRANSLATORS: a button of the own levels screen, 168 px wide: puts the level's code on the clipboard
  s.CodeBtn.Caption = platform::Tr("Copy code");
  // TRANSLATORS: a button of the own levels screen, 168 px wide
  s.DeleteBtn.Caption = platform::Tr("Delete");
  s.BackBtn.Caption = platform::Tr("Back");
  // TRANSLATORS: a button of the own levels screen's code entry, 113 px wide
  s.OkBtn.Caption = platform::Tr("OK");
  s.CancelBtn.Caption = platform::Tr("Cancel");

  using platform::MouseButton;
  for (platform::Button* b : {&s.MineBtn, &s.FriendsBtn, &s.PlayBtn, &s.EditBtn, &s.NewBtn, &s.EnterBtn, &s.CodeBtn,
                              &s.DeleteBtn, &s.BackBtn, &s.OkBtn, &s.CancelBtn, &s.PacksMineBtn, &s.PacksFriendsBtn}) {
    b->Cursor = HandCursor;
    b->OnMouseUp = [this](MouseButton, int, int) { SGBtnMouseUp(); };
  }
  // The buttons act only while their screen runs: a click queued behind a
  // change of screen finds them gone.
  auto onScreen = [this](void (OwnScreen::*act)()) {
    return [this, act] {
      if (OwnTim.Enabled()) (OwnScreen(*this).*act)();
    };
  };
  s.MineBtn.OnClick = [this] {
    if (OwnTim.Enabled()) OwnScreen(*this).SwitchTab(false);
  };
  s.FriendsBtn.OnClick = [this] {
    if (OwnTim.Enabled()) OwnScreen(*this).SwitchTab(true);
  };
  s.PlayBtn.OnClick = onScreen(&OwnScreen::Play);
  s.EditBtn.OnClick = onScreen(&OwnScreen::Edit);
  s.NewBtn.OnClick = [this] {
    if (OwnTim.Enabled() && !Own.Friends) NewLevelInEditor();
  };
  s.EnterBtn.OnClick = onScreen(&OwnScreen::StartCodeEntry);
  s.CodeBtn.OnClick = onScreen(&OwnScreen::CopyCode);
  s.DeleteBtn.OnClick = onScreen(&OwnScreen::Delete);
  s.OkBtn.OnClick = onScreen(&OwnScreen::TryCode);
  s.CancelBtn.OnClick = onScreen(&OwnScreen::EndCodeEntry);
  s.BackBtn.OnClick = [this] {
    if (!OwnTim.Enabled()) return;
    G.CaptionTime = 0;
    ShowPackScreen();
  };
  s.PacksMineBtn.OnClick = [this] {
    if (PacksTim.Enabled()) ShowOwnLevels(false);
  };
  s.PacksFriendsBtn.OnClick = [this] {
    if (PacksTim.Enabled()) ShowOwnLevels(true);
  };

  s.Panel.Cursor = HandCursor;
  s.Panel.OnMouseDown = [this](MouseButton b, int x, int y) {
    if (b == MouseButton::Left && OwnTim.Enabled()) OwnScreen(*this).MouseDown(x, y);
  };
  s.Panel.OnMouseMove = [this](MouseButton, int x, int y) {
    if (OwnTim.Enabled()) OwnScreen(*this).MouseMove(x, y);
  };
  s.Panel.OnMouseUp = [this](MouseButton, int, int) { Own.ThumbGrab.reset(); };

  // A code is long: the field takes a pasted one whole, with the blanks
  // and hyphens a chat may put in.
  s.CodeE.MaxLength = 4 * MaxCodeLength;
  s.CodeE.BackColor = Rgb(255, 194, 63);
  // The field takes its own keys (a paste too); every other key goes on
  // to the screen, as the field would pass it.
  s.CodeE.OnKeyDown = [this](int key) { FormAction(platform::KeyAction(key)); };

  s.ListFocus.Area = [] { return platform::Rect{PanelX, PanelY, 428, 272}; };
  s.ListFocus.Shown = [this] { return Own.Panel.Showing() && !Own.EnteringCode && !Own.Entries.empty(); };
  s.ListFocus.OnActivate = [this] { OwnScreen(*this).Play(); };

  // In painting order: the code entry over the panel.
  for (platform::Control* c : OwnLevelsControlList()) Form.AddControl(*c);
  Form.AddControl(s.PacksMineBtn);
  Form.AddControl(s.PacksFriendsBtn);
}

void TZumbrelGameForm::OwnTimTimer() {
  Picture& frame = BeginFrame(Pics.MenuBackground);
  // The tab shown has a bright rim round its button.
  const platform::Button& tab = Own.Friends ? Own.FriendsBtn : Own.MineBtn;
  platform::FillRect(frame, tab.Left - 3, tab.Top - 3, tab.Left + tab.Width + 3, tab.Top + tab.Height + 3, Rim);
  if (!Own.DeleteArmed.empty() && Backend.TickCount() - Own.DeleteArmedAt > DeleteConfirmMs) Own.DeleteArmed.clear();
  OwnScreen(*this).Draw();
  DrawCaptionPlate(frame);
  EndFrame();
}

bool TZumbrelGameForm::OwnLevelsAction(const platform::Action& a) {
  using platform::ActionKind;
  using platform::Direction;
  OwnScreen screen(*this);
  if (a.Kind == ActionKind::Back) {
    ClickSound->Play();
    if (Own.EnteringCode) {
      screen.EndCodeEntry();
    } else {
      G.CaptionTime = 0;
      ShowPackScreen();
    }
    return true;
  }
  if (Own.EnteringCode) return false;  // the field and its buttons
  if (a.Kind == ActionKind::StepTool) {
    ClickSound->Play();
    screen.SwitchTab(!Own.Friends);
    return true;
  }
  const bool vertical = a.Kind == ActionKind::Move && (a.Way() == Direction::Up || a.Way() == Direction::Down);
  if (!vertical) return false;
  SyncFocus();
  // On the buttons the arrows move the focus; on the list they walk it.
  if (Focus.Current() && Focus.Current() != &Own.ListFocus) return false;
  if (Own.Entries.empty()) return false;
  Focus.Show(&Own.ListFocus);
  screen.Select(Own.Selected + (a.Way() == Direction::Down ? 1 : -1));
  return true;
}

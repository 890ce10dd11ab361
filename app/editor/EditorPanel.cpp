// The editor's level panel, over the board: the level's title, its kinds of
// object, time limit, slides and themes, and a designed level of the game
// to start from. Every setting is a change of the level (one step of
// undo); the title is kept when the panel closes.
#include <algorithm>
#include <bit>

#include "app/ScreenPieces.h"
#include "app/ZumbrelGameForm.h"
#include "app/editor/EditorLayout.h"
#include "board/CustomLevel.h"
#include "gfx/Compositing.h"
#include "platform/Errors.h"
#include "platform/I18n.h"

using platform::Color;
using platform::Picture;
using platform::Rgb;
using namespace editorlayout;

namespace {

constexpr Color Honey = Rgb(255, 194, 63), White = Rgb(255, 255, 255), Rim = Rgb(255, 244, 205);
constexpr int PackCount = 10;

// A row's label, or its value centred between its two buttons.
void Label(Picture& frame, int x, int y, int width, const std::string& text, Color color, bool centred = false) {
  platform::Font font;
  int w = 0;
  font = platform::FitFont(text, font, width, 10, &w);
  TextInBox(frame, centred ? x + std::max(0, (width - std::min(w, width)) / 2) : x, y, width, text, 14, color);
}

bool HasTheme(const LevelData& l, uint8_t t) {
  return std::find(l.Themes.begin(), l.Themes.end(), t) != l.Themes.end();
}

}  // namespace

void TZumbrelGameForm::CreateEditorPanelControls() {
  EditorState& e = Editor;
  auto kinds = [this](int step) {
    EditorChange([step](LevelData& l) {
      l.ObjectKindCount = static_cast<uint8_t>(std::clamp(l.ObjectKindCount + step, 1, ObjectKinds));
    });
  };
  e.KindsDownBtn.OnClick = [kinds] { kinds(-1); };
  e.KindsUpBtn.OnClick = [kinds] { kinds(+1); };
  auto time = [this](int step) {
    EditorChange([step](LevelData& l) {
      // To the next whole step that way: a designed level may have any limit.
      // A limit beyond the editor's range (a level from a file) only comes
      // back into it.
      const int t = l.TimeLimit;
      if (step > 0 && t < MaxTimeLimit)
        l.TimeLimit = static_cast<uint16_t>(std::min((t / TimeLimitStep + 1) * TimeLimitStep, MaxTimeLimit));
      else if (step < 0 && t > MinTimeLimit)
        l.TimeLimit = static_cast<uint16_t>(
            std::max(((t + TimeLimitStep - 1) / TimeLimitStep - 1) * TimeLimitStep, MinTimeLimit));
    });
  };
  e.TimeDownBtn.OnClick = [time] { time(-1); };
  e.TimeUpBtn.OnClick = [time] { time(+1); };
  e.SlideLeftBtn.OnClick = [this] { EditorChange([](LevelData& l) { l.SlideFromLeft = l.SlideFromLeft ? 0 : 1; }); };
  e.SlideRightBtn.OnClick = [this] { EditorChange([](LevelData& l) { l.SlideFromRight = l.SlideFromRight ? 0 : 1; }); };
  for (uint8_t t = 1; t <= ThemeCount; ++t)
    e.ThemeBtn[t - 1].OnClick = [this, t] {
      LevelData& now = Editor.Level.Level;
      // The last theme stays: a level is shown in at least one.
      if (HasTheme(now, t) && now.Themes.size() == 1) {
        NoMatchSound->Play();
        return;
      }
      EditorChange([t](LevelData& l) {
        if (HasTheme(l, t))
          l.Themes.erase(std::find(l.Themes.begin(), l.Themes.end(), t));
        else
          l.Themes.insert(std::upper_bound(l.Themes.begin(), l.Themes.end(), t), t);
      });
    };
  auto pack = [this](int step) {
    const int index = (std::countr_zero(Editor.FromPack) + step + PackCount) % PackCount;
    Editor.FromPack = static_cast<uint16_t>(1u << index);
  };
  e.FromPackDownBtn.OnClick = [pack] { pack(-1); };
  e.FromPackUpBtn.OnClick = [pack] { pack(+1); };
  e.FromLevelDownBtn.OnClick = [this] { Editor.FromLevel = static_cast<uint8_t>((Editor.FromLevel + 9) % 10); };
  e.FromLevelUpBtn.OnClick = [this] { Editor.FromLevel = static_cast<uint8_t>((Editor.FromLevel + 1) % 10); };
  e.FromBtn.OnClick = [this] { EditorStartFrom(); };
  e.DoneBtn.OnClick = [this] { OpenEditorPanel(false); };
}

void TZumbrelGameForm::OpenEditorPanel(bool open) {
  EditorState& e = Editor;
  if (e.PanelOpen && !open) EditorTakeTitle();
  if (open && !e.PanelOpen) {
    e.TitleE.Text = e.Level.Title;
    e.TitleE.SelectAll();
  }
  e.PanelOpen = open && EditTim.Enabled();
  // The bee keeps quiet over the panel's buttons.
  if (e.PanelOpen) G.CaptionTime = 0;
  const bool panel = e.PanelOpen;
  for (platform::Button* b : e.ColumnButtons()) b->Visible = EditTim.Enabled();
  for (platform::Button* b : e.PanelButtons()) b->Visible = panel;
  e.TitleE.Visible = panel;
  if (!panel && Form.Focused() == &e.TitleE) Form.SetFocus(nullptr);
  G.KeyCursor = NoCell;
  RemakeFocus();
}

void TZumbrelGameForm::EditorStartFrom() {
  const std::string name = LevelFileName(Editor.FromPack, Editor.FromLevel);
  try {
    const LevelRead read = ReadLevelFile(platform::ReadWholeFile(GameDir + name), name);
    if (!read.Level) throw platform::GameError(read.Error);
    ClickSound->Play();
    EditorChange([&](LevelData& l) { l = read.Level->Level; });
    OpenEditorPanel(false);
  } catch (const platform::GameError& err) {
    Backend.ShowError(err.what());
  }
}

void TZumbrelGameForm::DrawEditorPanel(Picture& frame) {
  const EditorState& e = Editor;
  const LevelData& l = e.Level.Level;
  // The background darkened under the panel, with a honey edge: made once
  // for the level's background, then only copied.
  if (Editor.PanelPicture.Empty() || Editor.PanelMadeFor != Editor.BackgroundTheme) {
    Picture panel(PanelRight - PanelLeft, PanelBottom - PanelTop);
    const Picture& back = Editor.Background;
    for (int y = 0; y < panel.Height(); ++y)
      for (int x = 0; x < panel.Width(); ++x) {
        const int bx = PanelLeft + x, by = PanelTop + y;
        const Color p = bx < back.Width() && by < back.Height() ? back.Pixel(bx, by) : Rgb(0, 0, 0);
        const bool edge = x == 0 || y == 0 || x == panel.Width() - 1 || y == panel.Height() - 1;
        panel.SetPixel(x, y,
                       edge ? Honey
                            : Rgb(static_cast<uint8_t>(p.R * 0.25), static_cast<uint8_t>(p.G * 0.22),
                                  static_cast<uint8_t>(p.B * 0.18)));
      }
    panel.Name = "EditorPanel";
    Editor.PanelPicture = std::move(panel);
    Editor.PanelMadeFor = Editor.BackgroundTheme;
  }
  platform::PlainCopy(Editor.PanelPicture, frame, PanelLeft, PanelTop);
  // What is on stands in a bright rim.
  auto rim = [&](const platform::Button& b, bool on) {
    if (on) platform::FillRect(frame, b.Left - 3, b.Top - 3, b.Left + b.Width + 3, b.Top + b.Height + 3, Rim);
  };
  rim(e.SlideLeftBtn, l.SlideFromLeft != 0);
  rim(e.SlideRightBtn, l.SlideFromRight != 0);
  for (uint8_t t = 1; t <= ThemeCount; ++t) rim(e.ThemeBtn[t - 1], HasTheme(l, t));

  const int w = PanelLabelWidth, vw = ValueRight - ValueLeft;
  // TRANSLATORS: labels of the editor's level panel, at most 236 px (size 14, may shrink)
  Label(frame, PanelLabelX, 46, 160, platform::Tr("Title"), Honey);
  Label(frame, PanelLabelX, 88, w, platform::Tr("Kinds of object"), White);
  Label(frame, ValueLeft, 88, vw, std::to_string(l.ObjectKindCount), White, true);
  Label(frame, PanelLabelX, 126, w, platform::Tr("Time limit"), White);
  // TRANSLATORS: a time limit in seconds in the editor's level panel
  Label(frame, ValueLeft, 126, vw, platform::Fill(platform::Tr("%s s"), {std::to_string(l.TimeLimit)}), White, true);
  Label(frame, PanelLabelX, 164, w, platform::Tr("Objects slide in from"), White);
  Label(frame, PanelLabelX, 202, w, platform::Tr("Themes"), White);
  Label(frame, PanelLabelX, 256, w, platform::Tr("Start from a level of the game"), Honey);
  Label(frame, ValueLeft, 256, vw,
        platform::Fill(platform::Tr("Pack %d"), {std::to_string(std::countr_zero(e.FromPack) + 1)}), White, true);
  Label(frame, ValueLeft, 294, vw, platform::Fill(platform::Tr("Level %d"), {std::to_string(e.FromLevel + 1)}), White,
        true);
}

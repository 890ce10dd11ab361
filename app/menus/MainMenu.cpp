// The main menu: the title with its wave, the greeting, the player link, the
// scrolling credits line and the main buttons (the four of the game, and Best).
#include <cmath>

#include "app/Layout.h"
#include "app/ZumbrelGameForm.h"
#include "platform/I18n.h"

namespace {

// TRANSLATORS: the line that scrolls along the bottom of the main menu; any length
constexpr const char* Credits = platform::TrNoop(
    "Zumbrel - a honeycomb puzzle made with care by the Zumbrel team, 2026.   This game is free. "
    "If you enjoy it, please do not pay us: give what it is worth to you to help the poor people of "
    "your own region instead.   Thank you, and have fun!");

constexpr const char* Title = "Zumbrel";

// The greeting stands left of the bee.
constexpr int GreetingLeft = 24, GreetingRight = 500, GreetingSize = 14;

}  // namespace

const std::string& TZumbrelGameForm::Greeting() {
  // Cut once per name: measuring a very long name every frame would stall
  // the menu.
  if (greeting_.empty() || greetingName_ != G.PlayerName) {
    platform::Font font;
    font.Size = GreetingSize;
    greetingName_ = G.PlayerName;
    // TRANSLATORS: %s is the player's name; the line is cut to 476 px with "..." when too long
    greeting_ = platform::FitText(platform::Fill(platform::Tr("Welcome, %s"), {G.PlayerName}), font,
                                  GreetingRight - GreetingLeft);
  }
  return greeting_;
}

void TZumbrelGameForm::MainMenuTimTimer() {
  platform::Picture& frame = BeginFrame(Pics.MenuBackground);
  DrawCaptionPlate(frame);
  platform::Canvas& c = FrameCanvas();
  c.font.TextColor = platform::Rgb(255, 255, 255);
  c.font.Size = GreetingSize;
  c.TextOut(GreetingLeft, 350, Greeting());
  c.font.Size = 12;
  // TRANSLATORS: a link under the greeting, size 12, at most 470 px
  c.TextOut(24, 370, platform::Tr("If this is not you click here."));
  if (G.ReducedMotion) {
    DrawStillCredits(c);
  } else {
    c.TextOut(RoundEven(G.CreditsX), 455, platform::Tr(Credits));
    G.CreditsX -= G.FrameTimeAvg / 10;
    if (G.CreditsX <= -2000.0) G.CreditsX = 650.0;
  }

  // The title: still while the credits run (and under reduced motion),
  // otherwise a wave of enlarged letters that runs from right to left.
  const std::string title = Title;
  if (G.ReducedMotion || G.CreditsX <= 0) {
    c.font.Size = 60;
    c.TextOut(300, 20, title);
  } else {
    const int k = static_cast<int>(std::trunc(G.CreditsX / 20)) % 7 + 1;
    int x = 300;
    size_t next = 0;
    auto piece = [&](size_t letters, int size, int top) {
      if (next >= title.size() || letters == 0) return;
      const std::string text = title.substr(next, letters);
      next += text.size();
      c.font.Size = size;
      c.TextOut(x, top, text);
      x += c.TextWidth(text);
    };
    if (k > 2) piece(k - 2, 60, 20);
    piece(1, 72, 15);
    piece(1, 80, 10);
    if (k < 7) piece(1, 72, 15);
    if (k < 6) piece(title.size(), 60, 20);
  }
  EndFrame();
}

// Under reduced motion the credits line does not scroll: it is shown in
// pieces that fit the line, each standing still for a while, one after the
// other. The pieces are cut once (the language does not change in a run):
// at the line's sentence gaps, and a sentence too long for the line at its
// spaces.
void TZumbrelGameForm::DrawStillCredits(platform::Canvas& c) {
  constexpr int Width = 600;
  constexpr double BaseMs = 2500, MsPerLetter = 45;
  if (stillCredits_.empty()) {
    const std::string text = platform::Tr(Credits);
    std::string piece;
    auto flush = [&] {
      if (!piece.empty()) stillCredits_.push_back(piece);
      piece.clear();
    };
    size_t at = 0;
    while (at < text.size()) {
      const size_t gap = text.find("   ", at);
      const std::string sentence = text.substr(at, gap == std::string::npos ? std::string::npos : gap - at);
      at = gap == std::string::npos ? text.size() : text.find_first_not_of(' ', gap);
      if (at == std::string::npos) at = text.size();
      size_t w = 0;
      while (w < sentence.size()) {
        size_t end = sentence.find(' ', w);
        if (end == std::string::npos) end = sentence.size();
        const std::string word = sentence.substr(w, end - w);
        w = end + 1;
        if (word.empty()) continue;
        const std::string longer = piece.empty() ? word : piece + " " + word;
        if (!piece.empty() && c.TextWidth(longer) > Width) {
          flush();
          piece = word;
        } else {
          piece = longer;
        }
      }
      flush();
    }
    if (stillCredits_.empty()) stillCredits_.push_back("");
    stillCreditsMs_ = 0;
  }
  double total = 0;
  for (const std::string& p : stillCredits_) total += BaseMs + MsPerLetter * static_cast<double>(p.size());
  if (!(stillCreditsMs_ >= 0 && stillCreditsMs_ < total)) stillCreditsMs_ = 0;
  double t = stillCreditsMs_;
  for (const std::string& p : stillCredits_) {
    const double shown = BaseMs + MsPerLetter * static_cast<double>(p.size());
    if (t < shown) {
      // A word wider than the line alone is cut rather than run off it.
      const std::string line = platform::FitText(p, c.font, Width);
      c.TextOut((640 - c.TextWidth(line)) / 2, 455, line);
      break;
    }
    t -= shown;
  }
  stillCreditsMs_ += G.FrameTimeAvg;
}

namespace {
// The main menu's buttons stay visible under the players and options dialogs
// and act only once no dialog is there. A dialog just opened still stands at
// 0 until its first tick, so its direction counts as well as its place.
bool DialogGone(const GameState& g) { return g.DialogPos == 0 && g.DialogMove == 0; }
}  // namespace

void TZumbrelGameForm::SGBtnClick() {
  if (!DialogGone(G)) return;
  ShowPackScreen();
}

void TZumbrelGameForm::HlpBtnClick() {
  if (!DialogGone(G)) return;
  ShowHelp();
}

void TZumbrelGameForm::BestBtnClick() {
  if (!DialogGone(G)) return;
  ShowBest();
}

void TZumbrelGameForm::MakeBtnClick() {
  if (!DialogGone(G)) return;
  Editor.ReturnTo = EditorReturn::MainMenu;
  ShowEditor();
}

void TZumbrelGameForm::ExtBtnClick() {
  if (!DialogGone(G)) return;
  FormClose();
}

void TZumbrelGameForm::BckBtnClick() {
  G.CaptionTime = 0;  // the bee falls silent
  ShowMainMenu();
}

void TZumbrelGameForm::MainMenuMouseMove(int x, int y) {
  G.PlayerLinkHot = MainMenuTim.Enabled() && x > 24 && x < 220 && y > 350 && y < 390;
}

bool TZumbrelGameForm::MainMenuMouseUp(platform::MouseButton b, int x, int y) {
  // The hot flag is only recomputed by moves over the form, and a button of
  // the menu takes the moves while the pointer is on it: a click that leaves
  // the menu from there keeps the flag set. The release itself must be on
  // the link of a running menu.
  if (b != platform::MouseButton::Left || !G.PlayerLinkHot) return false;
  MainMenuMouseMove(x, y);
  if (!G.PlayerLinkHot) return false;
  OpenPlayersDialog();
  return true;
}

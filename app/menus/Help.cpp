// The how-to-play screen: two short texts beside five looping animations
// that show the game in action, and the keyboard's keys. The animations step together, one frame
// every 100 ms of real time, and keep their place while the screen is not
// shown, so coming back continues where the player left.
#include "app/ZumbrelGameForm.h"
#include "platform/Errors.h"
#include "platform/I18n.h"

namespace {

constexpr uint32_t HelpStepMs = 100;

struct TextLine {
  int X, Y;
  const char* Text;
};

// TRANSLATORS: the rules, one line each at most 325 px (size 14); a
// sentence runs on over two lines, so translate the pairs together.
constexpr TextLine RulesText[] = {
    {20, 40, platform::TrNoop("Make a line with 3 or more")},        {20, 65, platform::TrNoop("same objects.")},
    {20, 90, platform::TrNoop("Break all dark tiles to")},           {20, 115, platform::TrNoop("complete level.")},
    {20, 140, platform::TrNoop("Some tiles are covered")},           {20, 165, platform::TrNoop("with a net.")},
    {20, 190, platform::TrNoop("Tear all nets to complete level.")},
};

// The keys, in the free corner between the Back button and the tool cards.
constexpr int KeysTextSize = 11;
// TRANSLATORS: the keys, one line each at most 244 px (size 11); the key
// names (W E D X Z A S, Enter, Esc, P, H, F11) are the keys themselves.
constexpr TextLine KeysText[] = {
    {132, 404, platform::TrNoop("Keys: arrows move the cursor,")},
    {132, 420, platform::TrNoop("W E D X Z A the six around S.")},
    {132, 436, platform::TrNoop("Enter or S picks, 1-4 tools, H hint,")},
    {132, 452, platform::TrNoop("P pause, Esc back, F11 full screen.")},
};

// TRANSLATORS: beside the tool cards, one line each at most 250 px (size 14).
constexpr TextLine ToolsText[] = {
    {380, 40, platform::TrNoop("There are power tools")},
    {380, 65, platform::TrNoop("helping you play better.")},
};

// Where each animation's frame is copied: the rules under their text, and
// the four tool cards, which overlap; later ones cover earlier ones.
struct AnimPlace {
  int N, X, Y;
};

constexpr AnimPlace RulesAnim = {1, 50, 230};
constexpr AnimPlace ToolAnims[] = {{2, 350, 100}, {4, 480, 100}, {3, 290, 220}, {5, 380, 280}};

// One step of an animation. At its end it starts again and shows its first
// frame at this same step, never the blank picture that opening leaves.
// Damaged data found on the way is reported once; that animation then stands
// still on its last good frame while the others go on.
void StepHelpAnimation(TZumbrelGameForm& f, TBOA& anim) {
  if (anim.State != TBOAState::Reading || !anim.Source) return;
  try {
    if (anim.NextFrame() >= 0) return;
    anim.Close();
    // Reaching the end of the data may have set the stream's flags; a seek
    // on a stream in a failed state does nothing.
    anim.Source->clear();
    anim.Source->seekg(0);
    anim.Open();
    anim.NextFrame();
  } catch (const platform::GameError& e) {
    anim.Close();
    // The reader's own messages do not always say which file was bad.
    std::string message = e.what();
    if (message.find(anim.SourceName) == std::string::npos) message = anim.SourceName + ": " + message;
    f.Backend.ShowError(message);
  }
}

}  // namespace

void TZumbrelGameForm::HelpTimTimer() {
  // However long the screen was held up, one step per tick: the animations
  // catch up smoothly instead of jumping.
  if (G.HelpClock >= HelpStepMs) {
    G.HelpClock -= HelpStepMs;
    for (int n = 1; n <= 5; ++n) StepHelpAnimation(*this, HelpAnim[n]);
  }

  platform::Picture& frame = BeginFrame(Pics.MenuBackground);
  G.CaptionTime = 0;  // the silent bee
  DrawCaptionPlate(frame);
  platform::Canvas& c = FrameCanvas();
  c.font.TextColor = platform::Rgb(255, 255, 255);
  auto copy = [&](const AnimPlace& p) { platform::PlainCopy(HelpAnim[p.N].Frame, frame, p.X, p.Y); };
  for (const TextLine& t : RulesText) c.TextOut(t.X, t.Y, platform::Tr(t.Text));
  copy(RulesAnim);
  for (const TextLine& t : ToolsText) c.TextOut(t.X, t.Y, platform::Tr(t.Text));
  for (const AnimPlace& p : ToolAnims) copy(p);
  c.font.Size = KeysTextSize;
  for (const TextLine& t : KeysText) c.TextOut(t.X, t.Y, platform::Tr(t.Text));
  // The editor, under the rules: where players make levels of their own.
  // TRANSLATORS: a line of the how-to-play screen, at most 250 px at 11 points
  c.TextOut(20, 214, platform::Tr("Make your own levels: \"Make levels\"."));
  EndFrame();
  // The 10 ms that a tick measuring nothing counts for are already part of
  // the next frame's time: counting them here too would run the animations
  // fast.
  if (!LastFrameSlept) G.HelpClock += LastFrameMs;
}

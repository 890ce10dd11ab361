// The monkey: plays the real game with random input on the headless backend.
//
//   work folder ...... a scratch copy of the game folder (links to the data),
//                      so the register, profiles and saved games it writes
//                      survive a restart but never touch the real folder
//   targets .......... where a click goes: the showing controls, the board's
//                      cells, the tool bar, the pack icons, the player link,
//                      anywhere
//   events ........... clicks, drags, moves, keys, names, focus losses, tool
//                      charges, closing and starting again, waits
//   rules ............ what must hold after every event and every few ticks
//   report ........... the first broken rule with the last events, or a summary
#include "tools/headless/Monkey.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "app/Screens.h"
#include "platform/Actions.h"
#include "app/ZumbrelGameForm.h"
#include "board/Rules.h"
#include "board/Shuffle.h"
#include "platform/headless/HeadlessBackend.h"

namespace fs = std::filesystem;
using platform::MouseButton;

namespace {

// --- crash note --------------------------------------------------------------------
// A crash cannot run the report; the handler writes what was last noted here.
char g_crashNote[4096] = "monkey: crashed before the first event\n";

void OnCrash(int sig) {
  const char* head = "monkey: CRASH (signal) while running:\n";
  if (write(2, head, std::strlen(head)) < 0 || write(2, g_crashNote, std::strlen(g_crashNote)) < 0) _exit(3);
  _exit(128 + sig);
}

// --- work folder -------------------------------------------------------------------

// Links every data file of the game folder into a fresh scratch folder; the
// executables and whatever a player left there (.dat files) stay out.
std::string MakeWorkDir(const std::string& dataDir, uint32_t seed) {
  char tmpl[] = "/tmp/zumbrel-monkey-XXXXXX";
  if (!mkdtemp(tmpl)) return {};
  const fs::path work = tmpl;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dataDir, ec)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || name.rfind("zumbrel", 0) == 0 || name.starts_with('.') ||
        (name.size() > 4 && name.ends_with(".dat")))
      continue;
    fs::create_symlink(fs::absolute(e.path()), work / name, ec);
    if (ec) return {};
  }
  if (ec) return {};
  (void)seed;
  return work.string() + "/";
}

// --- the monkey ----------------------------------------------------------------------

class Monkey {
 public:
  explicit Monkey(const MonkeyOptions& o) : opt_(o), rng_(o.Seed) {}
  int Run();

 private:
  struct Target {
    int X, Y;
    const char* What;
    int Weight;
  };

  // Game time, by the virtual clock (which starts at 0 and only moves on).
  uint64_t Now() { return backend_.TickCount(); }
  uint32_t Pick(uint32_t n) { return n == 0 ? 0 : std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }
  bool Chance(int percent) { return static_cast<int>(Pick(100)) < percent; }

  bool StartGame();
  void StopGame();
  void Event();
  void Wait(uint32_t ms);
  uint32_t RandomWait();
  std::vector<Target> Targets();
  Target PickTarget();
  void Note(const std::string& what);
  bool Check();  // false once a rule is broken; the report is printed
  std::string BrokenRule();
  std::string Dump() const;
  void CountKinds(std::array<int, 6>& kinds) const;

  MonkeyOptions opt_;
  std::mt19937 rng_;
  platform::HeadlessBackend backend_;
  int showsBefore_ = 0;  // the backend's pictures before the running game's window
  std::unique_ptr<TZumbrelGameForm> form_;
  std::string work_;
  long events_ = 0, starts_ = 0;
  std::deque<std::string> last_;
  std::string failure_;  // found by a hook inside the game's handlers
  std::map<std::string, long> screens_;
  std::array<int, 6> shuffleKinds_{};
  long shuffles_ = 0, errors_ = 0;
  // Transient states the game mends on its own within a timer interval.
  uint64_t scoreAheadSince_ = 0, deactiveIdleSince_ = 0;
  bool scoreAhead_ = false, deactiveIdle_ = false;
  bool reported_ = false;
};

bool Monkey::StartGame() {
  form_.reset();
  showsBefore_ = backend_.Shows();  // the new window has shown nothing yet
  form_ = std::make_unique<TZumbrelGameForm>(backend_, work_, rng_());
  TZumbrelGameForm& f = *form_;
  f.Loop.OnTimerSwitched = [this](const platform::Timer& t) {
    if (!form_) return;
    TZumbrelGameForm& g = *form_;
    if (t.Enabled()) ++screens_[t.Name()];
    if (&t != &g.ShuffleTim) return;
    // A shuffle only moves objects about: every kind keeps its count.
    if (t.Enabled()) {
      ++shuffles_;
      CountKinds(shuffleKinds_);
    } else {
      std::array<int, 6> now{};
      CountKinds(now);
      if (now != shuffleKinds_ && failure_.empty()) {
        std::ostringstream s;
        s << "the shuffle changed the count of the kinds:";
        for (int k = 1; k <= 5; ++k) s << " kind " << k << " " << shuffleKinds_[k] << "->" << now[k];
        failure_ = s.str();
      }
    }
  };
  ++starts_;
  Note("start the game");
  try {
    f.FormCreate();
  } catch (const std::exception& e) {
    failure_ = std::string("the game did not start: ") + e.what();
    return false;
  }
  return true;
}

void Monkey::StopGame() {
  if (!form_) return;
  if (!form_->Loop.Terminated()) form_->Form.CloseRequested();
  form_->FormDestroy();
  form_.reset();
}

void Monkey::CountKinds(std::array<int, 6>& kinds) const {
  kinds.fill(0);
  for (const TBoardCell& c : form_->G.Board)
    if (c.Code != 0 && c.Kind <= 5) ++kinds[c.Kind];
}

void Monkey::Note(const std::string& what) {
  char head[64];
  std::snprintf(head, sizeof head, "#%ld t=%llu ", events_, static_cast<unsigned long long>(Now()));
  last_.push_back(head + what);
  if (last_.size() > 25) last_.pop_front();
  if (opt_.Verbose) std::cout << last_.back() << "\n";
  std::snprintf(g_crashNote, sizeof g_crashNote, "  seed %u, %s\n", opt_.Seed, last_.back().c_str());
}

// --- targets -------------------------------------------------------------------------

std::vector<Monkey::Target> Monkey::Targets() {
  TZumbrelGameForm& f = *form_;
  std::vector<Target> t;
  auto inside = [&](const platform::Control& c, const char* what, int weight) {
    if (!c.Showing()) return;
    const int x = c.ScreenLeft() + static_cast<int>(Pick(static_cast<uint32_t>(std::max(c.Width, 1))));
    const int y = c.ScreenTop() + static_cast<int>(Pick(static_cast<uint32_t>(std::max(c.Height, 1))));
    t.push_back({x, y, what, weight});
  };
  for (platform::Button* b :
       {&f.SGBtn, &f.OpsBtn, &f.HlpBtn, &f.ExtBtn, &f.BckBtn, &f.MenuBtn, &f.HintBtn, &f.ResumeBtn, &f.SEBtn, &f.EBtn,
        &f.ContBtn, &f.NewBtn, &f.CancelBtn, &f.AddBtn, &f.ClsBtn})
    // Exit ends the run; Start Game and Hint lead on to the game.
    inside(*b, b->Name.c_str(), b == &f.ExtBtn ? 1 : b == &f.HintBtn || b == &f.SGBtn ? 12 : 6);
  inside(f.Players, "Players", 8);
  inside(f.PlayerNameE, "PlayerNameE", 3);
  inside(f.Track1, "Track1", 4);
  inside(f.Tr1, "Tr1", 2);
  inside(f.Fulls1, "Fulls1", 4);
  if (f.PacksTim.Enabled()) {
    static constexpr int Packs[][2] = {{80, 80},   {80, 150},  {80, 220},  {80, 290},  {150, 115},
                                       {150, 185}, {150, 255}, {220, 150}, {220, 220}, {290, 185}};
    for (const auto& p : Packs)
      t.push_back({p[0] + 1 + static_cast<int>(Pick(49)), p[1] + 1 + static_cast<int>(Pick(49)), "pack", 3});
  }
  if (f.MainMenuTim.Enabled())
    t.push_back({25 + static_cast<int>(Pick(195)), 351 + static_cast<int>(Pick(39)), "player link", 4});
  if (f.GameTim.Enabled() || f.ShuffleTim.Enabled() || f.GameMenuTim.Enabled()) {
    for (int i = 0; i < BoardCells; ++i) {
      const TBoardCell& c = f.G.Board[i];
      if (c.Code != 0)
        t.push_back({c.PosX + 8 + static_cast<int>(Pick(24)), c.PosY + 6 + static_cast<int>(Pick(24)), "cell", 1});
    }
    for (int left : {17, 85, 149, 215})
      t.push_back({left + static_cast<int>(Pick(31)), 438 + static_cast<int>(Pick(31)), "tool", 4});
  }
  // Anywhere, now and then a little outside the window as a held button reports it.
  if (Chance(10))
    t.push_back({static_cast<int>(Pick(700)) - 30, static_cast<int>(Pick(540)) - 30, "outside", 2});
  else
    t.push_back({static_cast<int>(Pick(640)), static_cast<int>(Pick(480)), "anywhere", 8});
  return t;
}

Monkey::Target Monkey::PickTarget() {
  const std::vector<Target> t = Targets();
  int total = 0;
  for (const Target& x : t) total += x.Weight;
  int r = static_cast<int>(Pick(static_cast<uint32_t>(total)));
  for (const Target& x : t) {
    if (r < x.Weight) return x;
    r -= x.Weight;
  }
  return t.back();
}

// --- events ----------------------------------------------------------------------------

void Monkey::Event() {
  ++events_;
  TZumbrelGameForm& f = *form_;
  platform::Window& w = f.Form;
  auto at = [](const Target& t) { return std::string(t.What) + " " + std::to_string(t.X) + " " + std::to_string(t.Y); };
  const int kind = static_cast<int>(Pick(1000));
  if (kind < 380) {
    const Target t = PickTarget();
    Note("click " + at(t));
    w.MouseDown(MouseButton::Left, t.X, t.Y);
    w.MouseUp(MouseButton::Left, t.X, t.Y);
  } else if (kind < 430) {
    const Target t = PickTarget();
    const MouseButton b = Chance(80) ? MouseButton::Right : MouseButton::Middle;
    Note(std::string(b == MouseButton::Right ? "right" : "middle") + " click " + at(t));
    w.MouseDown(b, t.X, t.Y);
    w.MouseUp(b, t.X, t.Y);
  } else if (kind < 560) {
    // A drag: pressed on one place, moved a few steps, released at another,
    // mostly a neighbour of a cell pressed on; the game runs while it lasts.
    const Target from = PickTarget();
    Target to = PickTarget();
    const int cell = CellAt(f.G.Board, from.X, from.Y);
    if (cell != NoCell && Chance(70)) {
      static constexpr int D[][2] = {{0, -36}, {0, 36}, {-31, -18}, {-31, 18}, {31, -18}, {31, 18}};
      const auto& d = D[Pick(6)];
      to = {from.X + d[0], from.Y + d[1], "neighbour", 1};
    }
    const MouseButton b = Chance(85) ? MouseButton::Left : MouseButton::Right;
    Note(std::string("drag ") + (b == MouseButton::Left ? "" : "right ") + at(from) + " -> " + at(to));
    w.MouseDown(b, from.X, from.Y);
    const int steps = 1 + static_cast<int>(Pick(4));
    for (int i = 1; i <= steps && form_ && !f.Loop.Terminated(); ++i) {
      w.MouseMove(from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps);
      if (Chance(30)) f.Loop.RunUntil(backend_.TickCount() + Pick(60));
    }
    if (!f.Loop.Terminated()) w.MouseUp(b, to.X, to.Y);
  } else if (kind < 660) {
    const Target t = PickTarget();
    Note("move " + at(t));
    w.MouseMove(t.X, t.Y);
  } else if (kind < 780) {
    // The original pause keys, the keyboard's play (arrows, the six neighbour
    // keys, S, the tools, H, F11) and the pad's shoulders (-1, -2).
    static constexpr int Keys[] = {32, 32, 27, 27, 80, 80, 13, 13, 8, 9,   37,  38,  39,  40,  46,  36,  35,  112,
                                   16, 17, 37, 38, 39, 40, 37, 38, 39, 40, 'W', 'E', 'D', 'X', 'Z', 'A', 'S', 'S',
                                   '1', '2', '3', '4', 'H', 122, -1, -2};
    int key = Chance(75) ? Keys[Pick(std::size(Keys))] : 'A' + static_cast<int>(Pick(26));
    if (Chance(3)) key = static_cast<int>(Pick(256));
    if (key < 0) {
      const platform::PadButton b = key == -1 ? platform::PadButton::RightShoulder : platform::PadButton::LeftShoulder;
      Note(key == -1 ? "pad rb" : "pad lb");
      w.PadButtonDown(b);
      w.PadButtonUp(b);
    } else if (platform::KeyRepeats(key) && Chance(25)) {
      // Held a while: it repeats as the game repeats what is held.
      const uint32_t ms = Pick(1200);
      Note("key " + std::to_string(key) + " held " + std::to_string(ms) + " ms");
      w.KeyDown(key);
      f.Loop.RunUntil(backend_.TickCount() + ms);
      if (form_ && !f.Loop.Terminated()) w.KeyUp(key);
    } else {
      Note("key " + std::to_string(key));
      w.KeyDown(key);
      w.KeyUp(key);
    }
  } else if (kind < 840) {
    static const char* Names[] = {
        "ANNA",   "BOB", "ZED", "Mia", "a",   "",   " ",   "LONGER NAME THAN FITS IN THE LIST BOX",
        "O'Neil", "12",  "Zoë", "Éva", "X Y", "..", "AUX", "con"};
    std::string text = Names[Pick(std::size(Names))];
    if (Chance(30))
      for (int i = static_cast<int>(Pick(6)); i > 0; --i) text += static_cast<char>('A' + Pick(26));
    Note("type \"" + text + "\"" + (f.PlayerNameE.Showing() ? "" : " (no name field)"));
    w.TextInput(text);
    if (Chance(50)) {
      w.KeyDown(platform::vk::Return);
      w.KeyUp(platform::vk::Return);
    }
  } else if (kind < 870) {
    Note("focusloss");
    w.FocusLost();
  } else if (kind < 890) {
    // Random play charges a tool rarely; the monkey fills one now and then,
    // as clearing enough objects of kind 1 would, so that tools get used.
    if (f.GameTim.Enabled()) {
      uint16_t* charges[] = {&f.G.TrashCharge, &f.G.BombCharge, &f.G.TimeCharge, &f.G.FireCharge};
      const uint32_t i = Pick(4);
      *charges[i] = 100;
      f.DrawToolBar();
      Note("charge tool " + std::to_string(i + 1));
    } else {
      Note("nothing");
    }
  } else if (kind < 900) {
    // Random play hardly ever runs out of moves or clears a level: now and
    // then the monkey does to a board at rest what play could. A proper
    // three-colouring of the honeycomb leaves no swap that makes a line, so
    // the game has to shuffle; breaking every layer and net wins the level.
    bool atRest = f.GameTim.Enabled() && f.Idle() && !f.G.TimeOutWaiting;
    for (const TBoardCell& c : f.G.Board)
      if (c.Code != 0 && (!::Idle(c) || c.Marked || c.Kind == 0)) atRest = false;
    if (!atRest) {
      Note("nothing");
    } else if (Chance(50) && f.G.ObjectKindCount >= 3) {
      for (int i = 0; i < BoardCells; ++i) {
        TBoardCell& c = f.G.Board[i];
        const int q = i / BoardRows, r = i % BoardRows - (q - (q & 1)) / 2;  // axial coordinates
        if (c.Code != 0) c.Kind = static_cast<uint8_t>(1 + ((q - r) % 3 + 3) % 3);
      }
      Note("jam the board: no move left");
    } else {
      for (TBoardCell& c : f.G.Board)
        if (c.Code > 1) c.Code = 1;
      Note("break every layer and net");
    }
  } else if (kind < 907) {
    Note("close the window and start again");
    StopGame();
    StartGame();
  } else {
    Note("rest");
  }
}

uint32_t Monkey::RandomWait() {
  const int r = static_cast<int>(Pick(100));
  if (r < 40) return Pick(30);
  if (r < 80) return 30 + Pick(500);
  if (r < 95) return 500 + Pick(2500);
  return 3000 + Pick(6000);
}

void Monkey::Wait(uint32_t ms) {
  const uint64_t end = Now() + ms;
  while (form_ && Now() < end && failure_.empty()) {
    const uint64_t step = std::min<uint64_t>(end - Now(), 10 + Pick(40));
    form_->Loop.RunUntil(static_cast<uint32_t>(Now() + step));
    if (!Check()) return;
    if (form_->Loop.Terminated()) return;
  }
}

// --- rules -------------------------------------------------------------------------------

std::string Monkey::BrokenRule() {
  if (!failure_.empty()) return failure_;
  const TZumbrelGameForm& f = *form_;
  const GameState& g = f.G;
  std::ostringstream s;

  // The screen shows the game's picture: every change was told, in full.
  if (backend_.Shows() > showsBefore_ && !backend_.Shown().SamePixels(f.Form.Image()))
    return "the picture on the screen is not the game's picture";

  // Exactly one screen of the screen table; the side timers only beside the
  // screens they serve.
  const ScreenRow* row = nullptr;
  int on = 0;
  for (const ScreenRow& r : ScreenTable)
    if ((f.*r.Timer).Enabled()) {
      ++on;
      row = &r;
    }
  if (on != 1) return std::to_string(on) + " screen timers run at once (exactly one must)";
  const platform::Timer* screen = &(f.*row->Timer);
  auto is = [&](std::initializer_list<const platform::Timer*> set) {
    for (const platform::Timer* t : set)
      if (t == screen) return true;
    return false;
  };
  const bool inLevel = row->InLevel;
  if (f.GameTim.Enabled() != f.ScoreTim.Enabled() && !f.HideTim.Enabled())
    return "ScoreTim runs " + std::string(f.ScoreTim.Enabled() ? "without" : "is off beside") + " GameTim";
  if (f.ScoreTim.Enabled() && !is({&f.GameTim, &f.HideTim})) return "ScoreTim runs beside " + screen->Name();
  if (f.HintTim.Enabled() && !is({&f.GameTim, &f.ShuffleTim, &f.GameMenuTim, &f.HideTim}))
    return "HintTim runs beside " + screen->Name();
  // A focus lost while a dialog slides out on its way back to play waits
  // for the level to run again.
  if (f.DeactiveTim.Enabled() && f.GameMenuTim.Enabled() && !f.ReturningToPlay())
    return "DeactiveTim runs while the game is paused";
  // Outside a level the focus-loss pause has nothing to wait for: it stops at
  // its next tick.
  const bool deactiveIdle = f.DeactiveTim.Enabled() && !inLevel && !f.ReturningToPlay();
  if (!deactiveIdle) {
    deactiveIdle_ = false;
  } else if (!deactiveIdle_) {
    deactiveIdle_ = true;
    deactiveIdleSince_ = Now();
  } else if (Now() - deactiveIdleSince_ > 2 * f.DeactiveTim.Interval + 20) {
    return "DeactiveTim keeps running beside " + screen->Name() + " since t=" + std::to_string(deactiveIdleSince_);
  }

  // Animation values and the frame clock.
  const double doubles[] = {g.FrameTimeAvg, g.DialogPos,      g.CaptionTime,    g.ShufflePos, g.TransitionPos,
                            g.CreditsX,     g.TimeBlinkClock, g.TimeBonusClock, g.TimeLeft};
  for (double d : doubles)
    if (!std::isfinite(d)) return "a double of the game state is not finite: " + std::to_string(d);
  if (!(g.FrameTimeAvg > 0 && g.FrameTimeAvg <= 250)) return "FrameTimeAvg " + std::to_string(g.FrameTimeAvg);
  if (g.DialogPos < 0 || g.DialogPos > 5000) return "DialogPos " + std::to_string(g.DialogPos) + " out of 0..5000";
  if (g.DialogMove < -1 || g.DialogMove > 1) return "DialogMove " + std::to_string(g.DialogMove);
  const bool dialog = row->WhenOpen != 0;
  if ((g.DialogPos != 0 || g.DialogMove != 0) && !dialog)
    return "the dialog stands at " + std::to_string(g.DialogPos) + " moving " + std::to_string(g.DialogMove) +
           " without a dialog screen (" + screen->Name() + ")";
  if (g.TransitionPos < 0 || g.TransitionPos >= 5000) return "TransitionPos " + std::to_string(g.TransitionPos);
  if (g.TransitionPos != 0 && !is({&f.StartGameTim, &f.HideTim}))
    return "TransitionPos " + std::to_string(g.TransitionPos) + " beside " + screen->Name();
  if (g.ShufflePos < 0 || g.ShufflePos >= ShuffleEnd) return "ShufflePos " + std::to_string(g.ShufflePos);
  if (g.ShufflePos != 0 && !f.ShuffleTim.Enabled())
    return "ShufflePos " + std::to_string(g.ShufflePos) + " beside " + screen->Name();
  if (g.TimeBonusClock < 0 || g.TimeBonusClock > 2000 + 250)
    return "TimeBonusClock " + std::to_string(g.TimeBonusClock);

  // Clock, score, tools.
  if (inLevel) {
    if (g.TimeLeft > g.TimeLimit + 1e-9)
      return "TimeLeft " + std::to_string(g.TimeLeft) + " above TimeLimit " + std::to_string(g.TimeLimit);
    // Below 0 only past the tick that ran out, while "Time out!" waits, or
    // on the way out of the level.
    if (g.TimeLeft < -0.26 && !g.TimeOutWaiting && !f.HideTim.Enabled())
      return "TimeLeft " + std::to_string(g.TimeLeft) + " below 0 without \"Time out!\"";
  }
  if (g.TimeOutWaiting && !is({&f.GameTim, &f.GameMenuTim})) return "\"Time out!\" waits beside " + screen->Name();
  for (uint16_t c : {g.TrashCharge, g.BombCharge, g.TimeCharge, g.FireCharge})
    if (c > 100) return "a tool charge of " + std::to_string(c);
  if (g.ToolMode > 3) return "ToolMode " + std::to_string(g.ToolMode);
  // Leaving through the pause menu carries an armed tool into the level end,
  // which disarms it.
  if (g.ToolMode != 0 && !is({&f.GameTim, &f.GameMenuTim, &f.ShuffleTim, &f.HideTim}))
    return "tool " + std::to_string(g.ToolMode) + " armed beside " + screen->Name();
  if (g.ShownScore < 0) return "ShownScore " + std::to_string(g.ShownScore);
  // The shown score follows a lower true score at the score timer's next tick.
  const bool ahead = g.ShownScore > f.G.Score;
  if (!ahead) {
    scoreAhead_ = false;
  } else if (!scoreAhead_) {
    scoreAhead_ = true;
    scoreAheadSince_ = Now();
  } else if (Now() - scoreAheadSince_ > f.ScoreTim.Interval + 50) {
    return "ShownScore " + std::to_string(g.ShownScore) + " above the true score " + std::to_string(f.G.Score) +
           " since t=" + std::to_string(scoreAheadSince_);
  }

  // The controls belong to their screens, as the screen table has them: a
  // screen's own groups stand on it, its dialog's only while it is open.
  TZumbrelGameForm& form = *form_;
  const bool open = g.DialogPos == 5000 && g.DialogMove == 0;
  for (unsigned group = 1; group & AllControlGroups; group <<= 1) {
    const std::vector<platform::Control*> controls = form.ControlsOf(group);
    const bool allowed = (row->Shown & group) || ((row->WhenOpen & group) && open);
    for (const platform::Control* c : controls)
      if (c->Showing() && !allowed)
        return c->Name + " shows on " + screen->Name() +
               (dialog ? " (DialogPos " + std::to_string(g.DialogPos) + ")" : "");
    if ((row->Shown & group) && !controls.front()->Showing())
      return screen->Name() + " runs without " + controls.front()->Name;
  }

  // The board.
  int selected = 0;
  for (int i = 0; i < BoardCells; ++i) {
    const TBoardCell& c = g.Board[i];
    std::ostringstream cell;
    cell << "cell " << i << " (col " << i / BoardRows << ", row " << i % BoardRows << ", Code " << int(c.Code)
         << ", Kind " << int(c.Kind) << ", SwapProgress " << c.SwapProgress << ", SwapPause " << c.SwapPause
         << ", FallOffset " << c.FallOffset << ", FadeLevel " << c.FadeLevel << ", Selected " << int(c.Selected)
         << ", SwapPartner " << c.SwapPartner << "): ";
    for (double d : {c.Angle, c.Radius, c.SwapProgress, c.SwapPause, c.FallOffset, c.FallSlope, c.FadeLevel})
      if (!std::isfinite(d)) return cell.str() + "a value is not finite";
    if (c.Code > 9) return cell.str() + "Code out of 0..9";
    if (c.Kind > 5) return cell.str() + "Kind out of 0..5";
    if (c.Code == 0 && (c.Kind != 0 || c.Selected || c.SwapProgress != 0 || c.FallOffset != 0 || c.FadeLevel != 0))
      return cell.str() + "a hole holds an object or its motion";
    if (inLevel && g.ObjectKindCount >= 1 && c.Kind > g.ObjectKindCount)
      return cell.str() + "a kind above the level's " + std::to_string(g.ObjectKindCount);
    if (c.SwapProgress < 0 || c.SwapProgress >= 200) return cell.str() + "SwapProgress out of 0..200";
    if (c.SwapPause < 0 || c.SwapPause >= 500) return cell.str() + "SwapPause out of 0..500";
    if (c.FallOffset < -25 || c.FallOffset > 35) return cell.str() + "FallOffset out of -25..35";
    if (c.FadeLevel < 0 || c.FadeLevel >= 255) return cell.str() + "FadeLevel out of 0..255";
    if (c.SwapPartner < 0 || c.SwapPartner > BoardCells) return cell.str() + "SwapPartner out of 0..150";
    if (c.Selected) {
      ++selected;
      if (g.SelectedCell != i) return cell.str() + "selected, but SelectedCell is " + std::to_string(g.SelectedCell);
    }
  }
  if (selected > 1) return std::to_string(selected) + " cells are selected";
  if (g.SelectedCell != NoCell && (g.SelectedCell < 0 || g.SelectedCell >= BoardCells))
    return "SelectedCell " + std::to_string(g.SelectedCell);
  if (g.SelectedCell != NoCell && !g.Board[g.SelectedCell].Selected)
    return "SelectedCell " + std::to_string(g.SelectedCell) + " is not marked selected";
  return {};
}

std::string Monkey::Dump() const {
  const TZumbrelGameForm& f = *form_;
  const GameState& g = f.G;
  std::ostringstream s;
  s << "  timers:";
  for (const platform::Timer* t : f.Loop.Timers())
    if (t->Enabled()) s << " " << t->Name();
  s << "\n  DialogPos " << g.DialogPos << " DialogMove " << int(g.DialogMove) << " TransitionPos " << g.TransitionPos
    << " ShufflePos " << g.ShufflePos << " FrameTimeAvg " << g.FrameTimeAvg << "\n  player " << g.PlayerName << " pack "
    << g.CurrentPack << " level " << int(g.LevelIndex) << " TimeLeft " << g.TimeLeft << "/" << g.TimeLimit
    << " time-out waits " << g.TimeOutWaiting << " score " << f.G.Score << " shown " << g.ShownScore << " lives " << int(g.Lives)
    << "\n  tools " << g.TrashCharge << " " << g.BombCharge << " " << g.TimeCharge << " " << g.FireCharge
    << " ToolMode " << int(g.ToolMode) << " SelectedCell " << g.SelectedCell << " caption \"" << g.CaptionLine1
    << "\" / \"" << g.CaptionLine2 << "\" " << g.CaptionTime << "\n  board (Kind.Code):\n";
  for (int r = 0; r < BoardRows; ++r) {
    s << "   ";
    for (int c = 0; c < BoardCols; ++c) {
      const TBoardCell& cell = g.Board[CellIndex(c, r)];
      s << " " << int(cell.Kind) << "." << int(cell.Code);
    }
    s << "\n";
  }
  return s.str();
}

bool Monkey::Check() {
  if (reported_) return false;
  // A closed window has nothing left to check; the next event starts again.
  const std::string broken = !form_ || form_->Loop.Terminated() ? failure_ : BrokenRule();
  if (broken.empty()) return true;
  reported_ = true;
  std::cout << "monkey: FAILED, seed " << opt_.Seed << ", game time " << Now() << " ms, event " << events_ << "\n"
            << "  what is wrong: " << broken << "\n"
            << "  last events:\n";
  for (const std::string& e : last_) std::cout << "    " << e << "\n";
  if (form_) std::cout << Dump();
  std::cout << "  work folder kept: " << work_ << "\n" << std::flush;
  failure_ = broken;
  return false;
}

int Monkey::Run() {
  work_ = MakeWorkDir(opt_.DataDir, opt_.Seed);
  if (work_.empty()) {
    std::fprintf(stderr, "monkey: cannot make a work folder from %s\n", opt_.DataDir.c_str());
    return 2;
  }
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, OnCrash);
  backend_.Log = [this](const std::string& line) {
    if (opt_.Verbose) std::cout << "  " << line << "\n";
    if (line.rfind("error ", 0) == 0) {
      ++errors_;
      if (failure_.empty()) failure_ = "the game showed an error: " + line.substr(6);
    }
  };
  const auto realStart = std::chrono::steady_clock::now();
  bool ok = StartGame() && Check();
  try {
    while (ok && Now() < opt_.GameMs) {
      if (!form_ || form_->Loop.Terminated()) {
        Note("the window was closed: start again");
        StopGame();
        if (!(ok = StartGame() && Check())) break;
      }
      Event();
      if (!(ok = Check())) break;
      Wait(static_cast<uint32_t>(std::min<uint64_t>(RandomWait(), opt_.GameMs - std::min(opt_.GameMs, Now()))));
      ok = !reported_;
    }
    if (ok) {
      StopGame();
      ok = Check();  // the end writes the profile: an error there counts too
    }
  } catch (const std::exception& e) {
    failure_ = std::string("an exception escaped: ") + e.what();
    ok = Check();
  }
  if (!ok && !reported_) Check();
  const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
  if (!ok) return 1;
  std::error_code ec;
  fs::remove_all(work_, ec);
  auto times = [this](const char* timer) {
    const auto it = screens_.find(timer);
    return it == screens_.end() ? 0L : it->second;
  };
  std::cout << "monkey: ok, seed " << opt_.Seed << ", " << Now() / 1000 << " s of game time in " << real << " s, "
            << events_ << " events, " << starts_ << " starts, " << shuffles_ << " shuffles, "
            << times("StartGameTim") << " levels begun, " << times("GameMenuTim") << " pauses\n  screens:";
  for (const auto& [name, n] : screens_) std::cout << " " << name << " " << n;
  std::cout << "\n" << std::flush;
  return 0;
}

}  // namespace

int RunMonkey(const MonkeyOptions& options) {
  Monkey monkey(options);
  return monkey.Run();
}

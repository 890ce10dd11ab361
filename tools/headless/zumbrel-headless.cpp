// zumbrel-headless [--dir DIR] [--seed N] [--reduced-motion] SCRIPT
// zumbrel-headless --monkey GAME_MS [--seed N] [--dir DIR] [--verbose]
// Runs the real game on the headless backend with the game folder DIR and
// the random generator seeded with N, driven by a script (one command a
// line, '#' starts a comment; '-' reads the script from standard input):
//   wait MS | move X Y | down X Y [left|right] | up X Y [left|right]
//   click X Y [left|right] | key CODE | type TEXT | focusloss
//   shot FILE.png | state | close | pad BUTTON | stick X Y
//   keydown CODE | keyup CODE | paddown BUTTON | padup BUTTON
//   hidden | shown (out of sight and back, as a browser tab in the background)
//   clipboard TEXT (the system's clipboard holds TEXT; the game's own copies
//   print as "clipboard TEXT") | ownlevels (the own levels screen's list,
//   as it shows) | savelevel CODE (the level of a code into the player's
//   "My levels", as the editor saves it)
// "key" and "pad" press and let go at once; the held forms let go only at
// their "keyup" or "padup", repeating as the game repeats what is held.
// It prints what the game does: "sound NAME", "stop NAME", "pause NAME",
// "resume NAME", "error MESSAGE", "timer NAME on|off", and the lines of
// "state".
// With --monkey it plays GAME_MS milliseconds of game time of random input
// instead (tools/headless/Monkey.h), in a scratch copy of DIR.
// --reduced-motion: the desktop asks for reduced motion (GNOME's animations
// off, a browser's prefers-reduced-motion), as a player who has not chosen
// takes it.
// --level CODE, --level-file FILE: a level handed over as the game's own
// "zumbrel --level CODE" and "zumbrel LEVELFILE" hand it over (FILE may be a
// file:// address): a bad one's message comes at once, a good one opens once
// a player is at rest in the menus.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameDir.h"
#include "app/ZumbrelGameForm.h"
#include "app/ownlevels/OpenFromOutside.h"
#include "board/LevelCode.h"
#include "board/Records.h"
#include "platform/Actions.h"
#include "platform/I18n.h"
#include "platform/ImageFiles.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/headless/Monkey.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zumbrel-headless --dir DIR [--players DIR] --seed N [--reduced-motion]\n"
               "                        [--level CODE | --level-file FILE] SCRIPT|-\n"
               "       zumbrel-headless --monkey GAME_MS [--seed N] [--dir DIR] [--verbose]\n");
  return 2;
}

std::string Num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

void PrintState(TZumbrelGameForm& f) {
  const GameState& g = f.G;
  std::string timers;
  for (const platform::Timer* t : f.Loop.Timers())
    if (t->Enabled()) timers += (timers.empty() ? "" : " ") + t->Name();
  std::ostringstream out;
  out << "Timers " << timers << "\n"
      << "DialogPos " << Num(g.DialogPos) << "\n"
      << "DialogMove " << int(g.DialogMove) << "\n"
      << "TransitionPos " << Num(g.TransitionPos) << "\n"
      << "ShufflePos " << Num(g.ShufflePos) << "\n"
      << "CaptionLine1 " << g.CaptionLine1 << "\n"
      << "CaptionLine2 " << g.CaptionLine2 << "\n"
      << "CaptionTime " << Num(g.CaptionTime) << "\n"
      << "Score " << f.G.Score << "\n"
      << "ShownScore " << g.ShownScore << "\n"
      << "Lives " << int(g.Lives) << "\n"
      << "TimeLeft " << Num(g.TimeLeft) << "\n"
      << "TimeLimit " << g.TimeLimit << "\n"
      << "CurrentPack " << g.CurrentPack << "\n"
      << "LevelIndex " << int(g.LevelIndex) << "\n"
      << "PlayerName " << g.PlayerName << "\n"
      << "TrashCharge " << g.TrashCharge << "\n"
      << "BombCharge " << g.BombCharge << "\n"
      << "TimeCharge " << g.TimeCharge << "\n"
      << "FireCharge " << g.FireCharge << "\n"
      << "ToolMode " << int(g.ToolMode) << "\n"
      << "UnlockedPacks " << g.UnlockedPacks << "\n"
      << "CompletedPacks " << g.CompletedPacks << "\n"
      << "FrameTimeAvg " << Num(g.FrameTimeAvg) << "\n"
      << "MusicVolume " << f.MusicVolume() << "\n"
      << "EffectsVolume " << f.EffectsVolume() << "\n"
      << "Relaxed " << int(g.Settings.Relaxed) << "\n"
      << "ReducedMotion " << int(g.ReducedMotion)
      << "\n"
      // Relaxed play: the level in play, its time played, the run through
      // the pack (the player's mode for the next level is Relaxed above).
      << "Untimed " << int(g.Untimed) << "\n"
      << "LevelPlayMs " << g.LevelPlayMs << "\n"
      << "PackPoints " << g.PackPoints << "\n"
      << "Board\n";
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardCols; ++c) {
      const TBoardCell& cell = g.Board[CellIndex(c, r)];
      out << (c ? " " : "") << int(cell.Kind) << "." << int(cell.Code);
    }
    out << "\n";
  }
  // The records: the current player's best times and pack scores, the levels
  // and packs won in each mode, and what the Best screen shows.
  for (const PlayMode mode : {PlayMode::Timed, PlayMode::Relaxed}) {
    const char* name = mode == PlayMode::Relaxed ? "relaxed" : "timed";
    for (uint16_t pack = 1; pack <= 512; pack = static_cast<uint16_t>(pack * 2)) {
      for (uint8_t level = 0; level < 10; ++level)
        if (const auto t = f.Records.Book.BestTime(mode, pack, level, &g.PlayerName))
          out << "BestTime " << name << " " << pack << " " << level + 1 << " " << t->Ms << " " << t->Name << "\n";
      if (const auto s = f.Records.Book.BestScore(mode, pack, &g.PlayerName))
        out << "BestScore " << name << " " << pack << " " << s->Points << " " << s->Name << "\n";
    }
  }
  for (const auto& [pack, won] : g.Settings.Levels)
    out << "Won " << pack << " timed " << won.WonTimed << " relaxed " << won.WonRelaxed << "\n";
  out << "Done timed " << (g.Settings.DoneTimed ? std::to_string(*g.Settings.DoneTimed) : "-") << " relaxed "
      << g.Settings.DoneRelaxed << "\n"
      << "BestScreen " << f.Records.Pack << " " << (f.Records.Mode == PlayMode::Relaxed ? "relaxed" : "timed")
      << "\n"
      // A level outside the packs in play (its origin, 0 none, and title),
      // and one handed over from outside that waits for the menus.
      << "SideLevel " << int(f.Side.Origin) << " " << f.Side.Title << "\n"
      << "LevelWaiting " << int(f.LevelOnStart.has_value()) << "\n";
  // The level editor: the level being made (themes, kinds, time limit,
  // slides, then the 150 cell codes row by row from the top), what is wrong
  // with it, the check and its verdict, and the level's proof.
  const EditorState& e = f.Editor;
  if (e.Open) {
    const LevelData& l = e.Level.Level;
    std::string themes, cells;
    for (uint8_t t : l.Themes) themes += std::to_string(t);
    for (int r = 0; r < BoardRows; ++r)
      for (int c = 0; c < BoardCols; ++c) cells += static_cast<char>('0' + l.Codes[CellIndex(c, r)]);
    out << "EditorLevel " << themes << " " << int(l.ObjectKindCount) << " " << l.TimeLimit << " "
        << int(l.SlideFromLeft) << " " << int(l.SlideFromRight) << " " << cells << "\n"
        << "EditorTitle " << e.Level.Title << "\n"
        << "EditorFile " << e.FileName << "\n"
        << "Editor brush " << int(e.Brush) << " undo " << e.Undo.size() << " redo " << e.Redo.size() << " changed "
        << int(e.Changed) << " panel " << int(e.PanelOpen) << "\n";
    for (const LevelFault& fault : e.Faults) {
      out << "EditorFault " << fault.Text << " cells";
      for (int cell : fault.Cells) out << " " << cell;
      out << "\n";
    }
    if (e.Checker) out << "EditorCheck " << Num(e.Checker->Progress()) << "\n";
    if (e.Verdict)
      out << "EditorVerdict won " << e.Verdict->Won << " of " << e.Verdict->Games << " median "
          << Num(e.Verdict->MedianSeconds) << " limit " << e.Verdict->Limit << " proven " << int(e.Verdict->Proven)
          << " " << e.Verdict->Difficulty << "\n";
    if (e.Level.Proof)
      out << "EditorProof " << int(e.Level.Proof->Won) << " of " << int(e.Level.Proof->Games) << " median "
          << e.Level.Proof->MedianMs << "\n";
  }
  std::cout << out.str() << std::flush;
}

// The own levels screen's list: its tab and the chosen entry, then one line
// a level: file, title, proven or not, the player's best time in the mode
// played (or "damaged" with the reason).
void PrintOwnLevels(const TZumbrelGameForm& f) {
  const OwnLevelsState& s = f.Own;
  std::ostringstream out;
  out << "OwnLevels " << (s.Friends ? "friends" : "mine") << " selected " << s.Selected << " of " << s.Entries.size()
      << (s.EnteringCode ? " entering" : "") << "\n";
  if (!s.CodeError.empty()) out << "OwnLevelsCode " << s.CodeError << "\n";
  const PlayMode mode = f.G.Settings.Relaxed ? PlayMode::Relaxed : PlayMode::Timed;
  for (const OwnLevelEntry& e : s.Entries) {
    out << "OwnLevel " << e.FileName << " | ";
    if (!e.Level) {
      out << "damaged | " << e.Error << "\n";
      continue;
    }
    const auto best = f.Records.Book.OwnBest(mode, e.Key, f.G.PlayerName);
    out << e.Level->Title << " | " << (e.Level->Proof ? "proven" : "-") << " | "
        << (best ? FormatPlayTime(best->Ms) + " " + std::to_string(best->Points) : "-") << "\n";
  }
  std::cout << out.str() << std::flush;
}

// A whole decimal integer within [lo, hi]: "1e3", "12abc", "0x10", " 5" and
// numbers out of range are refused rather than read as something else.
bool ParseInteger(const std::string& word, long long lo, long long hi, long long& out) {
  if (word.empty() || word.size() > 19) return false;
  size_t i = word[0] == '-' ? 1 : 0;
  if (i == word.size()) return false;
  for (size_t k = i; k < word.size(); ++k)
    if (word[k] < '0' || word[k] > '9') return false;
  const long long v = std::stoll(word);
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// A number from -1 to 1, written plainly ("0.75", "-1").
bool ParseUnit(const std::string& word, double& out) {
  if (word.empty() || word.size() > 12 || word.find_first_not_of("+-.0123456789") != std::string::npos) return false;
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || !(v >= -1 && v <= 1)) return false;
  out = v;
  return true;
}

bool ParseButton(const std::string& word, platform::MouseButton& b) {
  if (word == "left")
    b = platform::MouseButton::Left;
  else if (word == "right")
    b = platform::MouseButton::Right;
  else if (word == "middle")
    b = platform::MouseButton::Middle;
  else
    return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, players, scriptPath;
  std::optional<uint32_t> seed;
  std::optional<uint64_t> monkeyMs;
  bool verbose = false;
  bool reducedMotion = false;
  std::optional<std::string> levelCode, levelFile;  // handed over as the game's command line does
  auto badArgument = [](const char* option, const char* value) {
    std::fprintf(stderr, "zumbrel-headless: %s takes a whole number, not \"%s\"\n", option, value);
    return 2;
  };
  for (int i = 1; i < argc; ++i) {
    long long value = 0;
    if (!std::strcmp(argv[i], "--dir") && i + 1 < argc) {
      dir = argv[++i];
      if (dir.empty()) return Usage();
    } else if (!std::strcmp(argv[i], "--players") && i + 1 < argc) {
      // The players' files elsewhere than the data, as an installed game
      // keeps them.
      players = argv[++i];
      if (players.empty()) return Usage();
    } else if (!std::strcmp(argv[i], "--monkey") && i + 1 < argc) {
      if (!ParseInteger(argv[++i], 0, INT64_MAX, value)) return badArgument("--monkey", argv[i]);
      monkeyMs = static_cast<uint64_t>(value);
    } else if (!std::strcmp(argv[i], "--reduced-motion")) {
      // The desktop asks for reduced motion (a player may choose otherwise).
      reducedMotion = true;
    } else if (!std::strcmp(argv[i], "--level") && i + 1 < argc && !levelCode && !levelFile) {
      levelCode = argv[++i];
    } else if (!std::strcmp(argv[i], "--level-file") && i + 1 < argc && !levelCode && !levelFile) {
      levelFile = argv[++i];
    } else if (!std::strcmp(argv[i], "--verbose")) {
      verbose = true;
    } else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
      if (!ParseInteger(argv[++i], 0, UINT32_MAX, value)) return badArgument("--seed", argv[i]);
      seed = static_cast<uint32_t>(value);
    } else if (scriptPath.empty() && (argv[i][0] != '-' || !std::strcmp(argv[i], "-"))) {
      scriptPath = argv[i];
    } else {
      return Usage();
    }
  }
  if (scriptPath.empty() == !monkeyMs) return Usage();
  // Like the game itself, the runner finds its data beside its executable.
  if (dir.empty()) dir = ExecutableDir();
  if (dir.back() != '/') dir += '/';
  if (monkeyMs) return RunMonkey(MonkeyOptions{*monkeyMs, seed.value_or(1), dir, verbose});

  std::ifstream file;
  std::istream* script = &std::cin;
  if (scriptPath != "-") {
    // A folder opens as a stream that reads as empty: it would pass for an
    // empty script.
    struct stat st {};
    if (::stat(scriptPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      std::fprintf(stderr, "zumbrel-headless: the script %s is a folder\n", scriptPath.c_str());
      return 2;
    }
    file.open(scriptPath);
    if (!file) {
      std::fprintf(stderr, "zumbrel-headless: cannot read the script %s\n", scriptPath.c_str());
      return 2;
    }
    script = &file;
  }

  // Scripts run in the player's language like the game (the monkey keeps
  // English: its checks read no texts).
  platform::InitLanguage(dir);
  platform::HeadlessBackend backend;
  backend.ReducedMotionWish = reducedMotion;
  backend.Log = [](const std::string& line) { std::cout << line << "\n" << std::flush; };
  if (players.empty()) players = dir;
  if (players.back() != '/') players += '/';
  TZumbrelGameForm form(backend, GameFolders{dir, players, ""}, seed ? seed : std::optional<uint32_t>(0));
  form.Loop.OnTimerSwitched = [](const platform::Timer& t) {
    std::cout << "timer " << t.Name() << (t.Enabled() ? " on" : " off") << "\n" << std::flush;
  };
  try {
    form.FormCreate();
  } catch (const std::exception& e) {
    backend.ShowError(e.what());
    return 1;
  }
  if (levelCode) form.OpenFromOutside(DecodeLevelCode(*levelCode));
  if (levelFile) form.OpenFromOutside(ReadLevelArgument(*levelFile));

  platform::Window& w = form.Form;
  std::string line;
  int lineNo = 0;
  bool closed = false;
  while (!closed && !form.Loop.Terminated() && std::getline(*script, line)) {
    ++lineNo;
    // A text typed or put on the clipboard may hold '#'.
    if (const size_t hash = line.find('#');
        hash != std::string::npos && line.compare(0, 4, "type") != 0 && line.compare(0, 9, "clipboard") != 0)
      line.erase(hash);
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty()) continue;
    const std::string& cmd = words[0];
    auto bad = [&]() {
      std::fprintf(stderr, "zumbrel-headless: line %d: cannot understand \"%s\"\n", lineNo, line.c_str());
      return 2;
    };
    // The number of words a command takes (with the command): at least
    // `least`, at most `most`; a word more is a mistake, not a comment.
    auto words_ok = [&](size_t least, size_t most) { return words.size() >= least && words.size() <= most; };
    auto integer = [&](size_t at, long long lo, long long hi, long long& out) {
      return ParseInteger(words[at], lo, hi, out);
    };
    // Pointer positions may lie outside the window, as a drag can.
    long long x = 0, y = 0;
    auto point = [&]() { return integer(1, INT32_MIN, INT32_MAX, x) && integer(2, INT32_MIN, INT32_MAX, y); };
    platform::MouseButton button = platform::MouseButton::Left;
    if (cmd == "wait") {
      // The game's clock is 32 bits of milliseconds: a longer wait could not
      // be told from a shorter one.
      long long ms = 0;
      if (!words_ok(2, 2) || !integer(1, 0, INT32_MAX, ms)) return bad();
      form.Loop.RunUntil(backend.TickCount() + static_cast<uint32_t>(ms));
    } else if (cmd == "move") {
      if (!words_ok(3, 3) || !point()) return bad();
      w.MouseMove(static_cast<int>(x), static_cast<int>(y));
    } else if (cmd == "down" || cmd == "up" || cmd == "click") {
      if (!words_ok(3, 4) || !point() || (words.size() == 4 && !ParseButton(words[3], button))) return bad();
      if (cmd != "up") w.MouseDown(button, static_cast<int>(x), static_cast<int>(y));
      if (cmd != "down") w.MouseUp(button, static_cast<int>(x), static_cast<int>(y));
    } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
      long long code = 0;
      if (!words_ok(2, 2) || !integer(1, 0, INT32_MAX, code)) return bad();
      if (cmd != "keyup") w.KeyDown(static_cast<int>(code));
      if (cmd != "keydown") w.KeyUp(static_cast<int>(code));
    } else if (cmd == "pad" || cmd == "paddown" || cmd == "padup") {
      // A gamepad button, as the real window gets it.
      const std::optional<platform::PadButton> b = words_ok(2, 2) ? platform::PadButtonNamed(words[1]) : std::nullopt;
      if (!b) return bad();
      if (cmd != "padup") w.PadButtonDown(*b);
      if (cmd != "paddown") w.PadButtonUp(*b);
    } else if (cmd == "stick") {
      // The left stick held at (X, Y), each -1..1; its moves repeat as the
      // game's time passes ("stick 0 0" lets go).
      double sx = 0, sy = 0;
      if (!words_ok(3, 3) || !ParseUnit(words[1], sx) || !ParseUnit(words[2], sy)) return bad();
      w.PadStick(sx, sy);
    } else if (cmd == "type") {
      std::string text = line.substr(line.find("type") + 4);
      if (!text.empty() && text.front() == ' ') text.erase(0, 1);
      w.TextInput(text);
    } else if (cmd == "clipboard") {
      std::string text = line.substr(line.find("clipboard") + 9);
      if (!text.empty() && text.front() == ' ') text.erase(0, 1);
      backend.Clipboard = text;
    } else if (cmd == "ownlevels") {
      if (!words_ok(1, 1)) return bad();
      PrintOwnLevels(form);
    } else if (cmd == "savelevel") {
      if (!words_ok(2, 2)) return bad();
      const LevelRead read = DecodeLevelCode(words[1]);
      std::string name;
      if (!read.Level)
        std::cout << "savelevel refused: " << read.Error << "\n";
      else if (form.SaveMyLevel(*read.Level, name))
        std::cout << "saved " << name << "\n";
      else
        std::cout << "savelevel failed\n";
      std::cout << std::flush;
    } else if (cmd == "focusloss") {
      if (!words_ok(1, 1)) return bad();
      w.FocusLost();
    } else if (cmd == "hidden" || cmd == "shown") {
      if (!words_ok(1, 1)) return bad();
      w.Hidden(cmd == "hidden");
    } else if (cmd == "shot") {
      if (!words_ok(2, 2)) return bad();
      const std::string& path = words[1];
      platform::Picture image = w.Image();
      if (image.Empty()) image.SetSize(platform::Window::ClientWidth, platform::Window::ClientHeight);
      try {
        platform::SavePng(image, path);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "zumbrel-headless: %s\n", e.what());
        return 2;
      }
    } else if (cmd == "state") {
      if (!words_ok(1, 1)) return bad();
      PrintState(form);
    } else if (cmd == "close") {
      if (!words_ok(1, 1)) return bad();
      w.CloseRequested();
      closed = true;
    } else {
      return bad();
    }
  }
  // The end of the script closes the window like the close box.
  if (!form.Loop.Terminated()) w.CloseRequested();
  form.FormDestroy();
  return 0;
}

// The game in the player's language: every marked text in the template and
// every catalogue complete, every text fitting where the game draws it in
// the game's own typeface, and the
// language found in the environment as any program finds it, also where that
// language's locale was never generated; a damaged catalogue leaves the game
// in English.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Layout.h"
#include "app/ScreenPieces.h"
#include "app/editor/EditorLayout.h"
#include "platform/Controls.h"
#include "platform/I18n.h"
#include "platform/Text.h"
#include "tests/app/GameFixture.h"

namespace {

struct Entry {
  std::string Id, Str;
  bool Fuzzy = false;
};

// Unescapes the C escapes a PO string may hold.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

// The entries of a PO file, the header left out.
std::vector<Entry> ReadPo(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::vector<Entry> entries;
  Entry e;
  std::string* into = nullptr;
  bool fuzzy = false;
  auto flush = [&] {
    if (into && !e.Id.empty()) {
      e.Fuzzy = fuzzy;
      entries.push_back(e);
    }
    e = Entry{};
    into = nullptr;
    fuzzy = false;
  };
  std::string line;
  while (std::getline(in, line)) {
    auto quoted = [&](size_t from) {
      const size_t a = line.find('"', from), b = line.rfind('"');
      return a == std::string::npos || b <= a ? std::string() : Unescape(line.substr(a + 1, b - a - 1));
    };
    if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) {
      if (into && into == &e.Str) flush();
      fuzzy = true;
    } else if (line.rfind("msgid ", 0) == 0) {
      if (into) flush();
      e.Id = quoted(5);
      into = &e.Id;
    } else if (line.rfind("msgstr ", 0) == 0) {
      e.Str = quoted(6);
      into = &e.Str;
    } else if (line.rfind("\"", 0) == 0 && into) {
      *into += quoted(0);
    } else if (line.empty() && into == &e.Str) {
      flush();
    }
  }
  if (into == &e.Str) flush();
  return entries;
}

std::vector<std::string> Languages() {
  std::ifstream in(std::string(ZB_SOURCE_DIR) + "/po/LINGUAS");
  std::vector<std::string> langs;
  std::string word;
  while (in >> word)
    if (word[0] != '#') langs.push_back(word);
  return langs;
}

std::vector<std::string> Placeholders(const std::string& s) {
  std::vector<std::string> found;
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '%' && (s[i + 1] == 's' || s[i + 1] == 'd')) found.push_back(s.substr(i, 2));
  return found;
}

// The texts the bee says in its bubble (each line steps down to
// layout::BubbleSmallest where a language makes it longer than
// layout::BubbleTextMax).
const std::vector<std::string> kBubbleTexts = {
    "Who are", "you?", "Select a", "level pack", "Game", "Paused", "Game not", "saved", "Cannot read", "that player",
    "Not a", "good name", "Watch out", "the time.", "No more moves", "Shuffling...", "Click anywhere", "Good Job!",
    "Time out!", "Hello", "Go", "Level %d", "No clock", "to add time to", "Can you", "beat them?", "New best time!",
    // the level editor
    "Make your", "own level", "Not playable", "yet", "Let me", "try it ...", "Not saved:", "not playable", "Give it",
    "a name", "Not saved", "Saved in", "My levels", "Check it", "first", "Code", "copied", "Not saved!", "Back again?",
    "Proven!", "Share it", "Not proven", "A clean", "board", "You won it", "in %s", "Try again?", "Editor not saved!",
    "Again to drop it", "It changed:", "check again",
    // the own levels and their play
    "Your own", "levels", "Levels from", "your friends", "Its code is", "copied!", "Press again", "to delete",
    "The level", "is deleted", "Type or paste", "the code", "This code", "does not work", "You have it", "already",
    "A new level", "to play!", "Level won in", "Not won", "this time", "Your level"};

// What stands in for a text's "%s" and "%d" where the game shows it: the
// widest level number, unless the text takes something wider.
const std::map<std::string, std::vector<std::string>>& WidestValues() {
  static const std::map<std::string, std::vector<std::string>> values = {
      {"in %s", {"59:59.9"}},  // a time of play
      {"Won %s of %s", {std::to_string(editorlayout::CheckGames), std::to_string(editorlayout::CheckGames)}},
      // a slow median against the longest time limit
      {"Median %s s, limit %s s", {"999", std::to_string(editorlayout::MaxTimeLimit)}},
      {"%s s", {std::to_string(editorlayout::MaxTimeLimit)}},
      {"Proven: won %d of %d test games, median time %s.", {"10", "10", "59:59.9"}},
  };
  return values;
}

// A text written at a fixed place of a screen, not into a control: the game
// font at `Size` (stepped down as far as `Smallest` where the screen steps
// it down; 0: drawn at `Size` only), and the widest it may be there.
struct Box {
  int Size, Width;
  int Smallest = 0;
  bool Bold = true;
};

// Every such text with room of a fixed size (the scrolling credits and the
// greeting that is cut to fit, error boxes and --help have none); a text
// shown at two places has two boxes.
const std::vector<std::pair<std::string, Box>>& PlacedTexts() {
  static const std::vector<std::pair<std::string, Box>> boxes = [] {
    std::vector<std::pair<std::string, Box>> b;
    auto put = [&b](std::initializer_list<const char*> texts, Box box) {
      for (const char* t : texts) b.emplace_back(t, box);
    };
    put({"SCORE"}, {10, 100});             // centred on the score box's label
    put({"Music", "Effects"}, {14, 160});  // centred over their tracks
    put({"Full Screen"}, {14, 190});
    // The other checks' labels step down to fit; they stay readable.
    put({"Relaxed (no clock)", "Reduced motion"}, {12, 180});
    put({"If this is not you click here."}, {12, 470});
    put({"Make a line with 3 or more", "same objects.", "Break all dark tiles to", "complete level.",
         "Some tiles are covered", "with a net.", "Tear all nets to complete level."},
        {14, 325});  // from x 20 to the first animation at x 350
    put({"There are power tools", "helping you play better."}, {14, 250});
    put({"Keys: arrows move the cursor,", "W E D X Z A the six around S.", "Enter or S picks, 1-4 tools, H hint,",
         "P pause, Esc back, F11 full screen."},
        {11, 244});  // from x 132 to the tool card at x 380
    // Under the rules, from x 20 with a margin before the third tool card
    // at x 290.
    put({"Make your own levels: \"Make levels\"."}, {11, 250});

    // The level editor's panel: the labels (the title's beside its field),
    // and a row's value between its "-" and "+".
    using namespace editorlayout;
    put({"Title"}, {14, 160, 10});
    put({"Kinds of object", "Time limit", "Objects slide in from", "Themes", "Start from a level of the game"},
        {14, PanelLabelWidth, 10});
    put({"%s s"}, {14, ValueRight - ValueLeft, 10});
    // The editor's plate under the board: the check going on, its verdict
    // (ending in a word for the difficulty), a level not checked yet.
    put({"Checking ...", "Won %s of %s", "Playable."}, {13, PlateRight - PlateLeft, 10});
    put({"Median %s s, limit %s s", "\"Check it\" to prove it."}, {12, PlateRight - PlateLeft, 10});
    put({"Easy", "Fair", "Hard", "Unproven", "Proven"}, {14, 100, 10});

    // The own levels' list: its heading, the code entry's heading and
    // prompt, the column headings and the mark of a damaged file.
    put({"My levels", "Levels from friends", "Enter a friend's code"}, {18, 386, 12});
    put({"Type or paste the code of a level (Ctrl+V):"}, {13, 386, 10});
    put({"Level"}, {12, 262, 10});
    put({"Proven"}, {12, 36, 8});  // over the column of check marks
    put({"Best, relaxed", "Your best", "damaged"}, {12, 76, 9});
    return b;
  }();
  return boxes;
}

// A text broken into lines at its place: the game font at `Size`, lines of
// at most `Width`, at most `Lines` of them before the last is cut.
struct Block {
  int Size, Width, Lines;
};

const std::vector<std::pair<std::string, Block>>& WrappedTexts() {
  static const std::vector<std::pair<std::string, Block>> blocks = [] {
    std::vector<std::pair<std::string, Block>> b;
    auto put = [&b](std::initializer_list<const char*> texts, Block block) {
      for (const char* t : texts) b.emplace_back(t, block);
    };
    // The own levels' list while it is empty, and the line under it.
    put({"No levels from friends yet. A friend copies a level's code for you: \"Enter a code\" adds it here.",
         "No levels of your own yet. \"New level\" opens the editor to make one."},
        {13, 386, 3});
    put({"Proven: won %d of %d test games, median time %s.",
         "Not proven yet: \"Check it\" in the editor, then its code can be shared."},
        {11, 386, 2});
    // What makes a level unplayable, on the editor's plate down to the
    // picture's bottom edge.
    put({"The board has no cells, so there are no objects to clear.",
         "There is nothing to clear: no cell has a dark layer or a net.",
         "No object can ever reach some cells with a dark layer or a net.",
         "Some cells with a dark layer or a net lie on no line of three cells that objects can reach.",
         "A level has 1 to 5 kinds of objects.", "The time limit is 0 seconds."},
        {12, editorlayout::PlateRight - editorlayout::PlateLeft, 4});
    return b;
  }();
  return blocks;
}

// The text as the screen shows it: "&&" on a button is one "&", and the
// widest values stand in for "%s" and "%d" (the last one for any more).
std::string AsShown(const std::string& id, const std::string& text) {
  const auto it = WidestValues().find(id);
  const std::vector<std::string> values = it == WidestValues().end() ? std::vector<std::string>{"10"} : it->second;
  const std::string caption = platform::ShownCaption(text);
  std::string shown;
  size_t next = 0;
  for (size_t i = 0; i < caption.size(); ++i)
    if (caption[i] == '%' && i + 1 < caption.size() && (caption[i + 1] == 's' || caption[i + 1] == 'd')) {
      shown += values[std::min(next++, values.size() - 1)];
      ++i;
    } else {
      shown += caption[i];
    }
  return shown;
}

// The columns where a control painted with a text differs from the same
// control painted without one: the text's ink, as the player sees it.
// {-1, -1} when the text left no ink.
std::pair<int, int> InkColumns(const platform::Control& control, const std::function<void(const std::string&)>& set,
                               const std::string& text) {
  platform::Picture with, without;
  with.SetSize(control.ScreenLeft() + control.Width, control.ScreenTop() + control.Height, {0, 128, 0});
  without.SetSize(with.Width(), with.Height(), {0, 128, 0});
  set(text);
  control.Paint(with);
  set("");
  control.Paint(without);
  int first = -1, last = -1;
  for (int x = control.ScreenLeft(); x < with.Width(); ++x)
    for (int y = control.ScreenTop(); y < with.Height(); ++y)
      if (!(with.Pixel(x, y) == without.Pixel(x, y))) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

TEST(Languages, EveryCatalogueIsCompleteAndKeepsThePlaceholders) {
  const std::vector<Entry> pot = ReadPo(std::string(ZB_SOURCE_DIR) + "/po/zumbrel.pot");
  ASSERT_GT(pot.size(), 80u);
  const std::vector<std::string> langs = Languages();
  for (const char* wanted : {"de", "fr", "es", "it", "pt_BR", "nl", "pl", "cs"})
    EXPECT_NE(std::find(langs.begin(), langs.end(), wanted), langs.end()) << wanted;
  for (const std::string& lang : langs) {
    SCOPED_TRACE(lang);
    std::map<std::string, Entry> po;
    for (const Entry& e : ReadPo(std::string(ZB_SOURCE_DIR) + "/po/" + lang + ".po")) po[e.Id] = e;
    for (const Entry& source : pot) {
      auto it = po.find(source.Id);
      if (it == po.end()) {
        ADD_FAILURE() << "missing: " << source.Id;
        continue;
      }
      EXPECT_FALSE(it->second.Str.empty()) << "untranslated: " << source.Id;
      EXPECT_FALSE(it->second.Fuzzy) << "fuzzy: " << source.Id;
      EXPECT_EQ(Placeholders(it->second.Str), Placeholders(source.Id)) << source.Id;
    }
    // And the catalogue the build compiled from it, beside the program.
    EXPECT_TRUE(std::ifstream(std::string(ZB_GAME_DIR) + "/locale/" + lang + "/LC_MESSAGES/zumbrel.mo").good());
  }
}

// The texts marked in the code (and in the desktop files), extracted again as
// the pot target extracts them, are the texts of the committed template: a
// new text cannot reach a player untranslated, since every catalogue must
// translate every text of the template.
TEST(Languages, TheTemplateHoldsEveryMarkedText) {
  const std::string fresh =
      (fs::temp_directory_path() / ("zumbrel-texts-" + std::to_string(::getpid()) + ".pot")).string();
  const std::string command =
      std::string(ZB_SOURCE_DIR) + "/po/extract-texts '" + ZB_SOURCE_DIR + "' '" + fresh + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command << " (xgettext and msgcat: scripts/setup.sh installs gettext)";
  std::set<std::string> marked, committed;
  for (const Entry& e : ReadPo(fresh)) marked.insert(e.Id);
  for (const Entry& e : ReadPo(std::string(ZB_SOURCE_DIR) + "/po/zumbrel.pot")) committed.insert(e.Id);
  fs::remove(fresh);
  ASSERT_GT(marked.size(), 80u);
  for (const std::string& id : marked)
    EXPECT_TRUE(committed.count(id)) << "marked for translation but not in po/zumbrel.pot: \"" << id
                                     << "\" (cmake --build build --target pot, then translate it in every po/*.po)";
  for (const std::string& id : committed)
    EXPECT_TRUE(marked.count(id)) << "in po/zumbrel.pot but no longer in the code: \"" << id
                                  << "\" (cmake --build build --target pot)";
}

// Every text in every language, English too, measured in the game's own font
// where the game draws it: on the real controls of a started game as their
// painters draw them, in the bee's bubble by the layout's limits, and at the
// fixed places of the screens.
class Fitting : public GameFixture {};

TEST_F(Fitting, EveryTextFitsWhereTheGameDrawsIt) {
  TZumbrelGameForm& f = Start();
  std::vector<std::string> langs = {"en"};
  std::map<std::string, std::map<std::string, std::string>> catalogues;  // language -> English -> translation
  for (const std::string& lang : Languages()) {
    langs.push_back(lang);
    for (const Entry& e : ReadPo(std::string(ZB_SOURCE_DIR) + "/po/" + lang + ".po")) catalogues[lang][e.Id] = e.Str;
  }
  // `id` in `lang`; a failure (and no text) where the catalogue lacks it, so
  // that a text renamed in the code cannot leave its box unchecked.
  auto in = [&](const std::string& lang, const std::string& id) -> std::string {
    if (lang == "en") return id;
    const auto it = catalogues[lang].find(id);
    if (it != catalogues[lang].end() && !it->second.empty()) return it->second;
    ADD_FAILURE() << lang << ": no translation of \"" << id << "\"";
    return "";
  };

  // The buttons: the caption's ink stays clear of the border and the bevel,
  // where the painter would cut it, by a column of the face on each side.
  platform::Button* const buttons[] = {
      &f.SGBtn, &f.OpsBtn, &f.HlpBtn, &f.ExtBtn, &f.BckBtn, &f.MenuBtn, &f.HintBtn, &f.ResumeBtn, &f.SEBtn, &f.EBtn,
      &f.ContBtn, &f.NewBtn, &f.CancelBtn, &f.AddBtn, &f.ClsBtn, &f.BestBtn, &f.TimedBtn, &f.RelaxedBtn, &f.MakeBtn,
      // the level editor and its panel
      &f.Editor.TryBtn, &f.Editor.CheckBtn, &f.Editor.SaveBtn, &f.Editor.CodeBtn, &f.Editor.LevelBtn, &f.Editor.UndoBtn,
      &f.Editor.RedoBtn, &f.Editor.ClearBtn, &f.Editor.BackBtn, &f.Editor.SlideLeftBtn, &f.Editor.SlideRightBtn,
      &f.Editor.FromBtn, &f.Editor.DoneBtn,
      // the own levels, and the pack screen's two ways there
      &f.Own.MineBtn, &f.Own.FriendsBtn, &f.Own.PlayBtn, &f.Own.EditBtn, &f.Own.NewBtn, &f.Own.EnterBtn, &f.Own.CodeBtn,
      &f.Own.DeleteBtn, &f.Own.BackBtn, &f.Own.OkBtn, &f.Own.CancelBtn, &f.Own.PacksMineBtn, &f.Own.PacksFriendsBtn};
  for (platform::Button* b : buttons) {
    const std::string id = b->Caption;
    auto caption = [b](const std::string& text) { b->Caption = text; };
    for (const std::string& lang : langs) {
      const std::string text = in(lang, id);
      const auto [first, last] = InkColumns(*b, caption, text);
      EXPECT_TRUE(first >= b->ScreenLeft() + 3 && last <= b->ScreenLeft() + b->Width - 4)
          << lang << ": \"" << platform::ShownCaption(text) << "\" on " << b->Name << " (\"" << id << "\") inks x "
          << first << ".." << last << ", the button spans " << b->ScreenLeft() << ".."
          << b->ScreenLeft() + b->Width - 1;
      EXPECT_EQ(platform::MissingGlyphs(platform::ShownCaption(text), platform::Font{}), "") << lang << ": " << text;
    }
    b->Caption = id;
  }

  // The name field's first text stays inside the field's frame.
  {
    platform::Edit& e = f.PlayerNameE;
    const std::string id = e.Text;  // "NEW PLAYER" until a name is typed
    auto field = [&e](const std::string& text) { e.Text = text; };
    for (const std::string& lang : langs) {
      const std::string text = in(lang, id);
      const auto [first, last] = InkColumns(e, field, text);
      EXPECT_TRUE(first > e.ScreenLeft() + 1 && last < e.ScreenLeft() + e.Width - 2)
          << lang << ": \"" << text << "\" inks x " << first << ".." << last << ", the field spans " << e.ScreenLeft()
          << ".." << e.ScreenLeft() + e.Width - 1;
      EXPECT_EQ(platform::MissingGlyphs(text, platform::Font{}), "") << lang << ": " << text;
    }
    e.Text = id;
  }

  // The bee's bubble, a line at a time, as the caption plate fits it.
  for (const std::string& id : kBubbleTexts)
    for (const std::string& lang : langs) {
      const std::string shown = AsShown(id, in(lang, id));
      int width = 0;
      const platform::Font fitted =
          platform::FitFont(shown, platform::Font{}, layout::BubbleTextMax, layout::BubbleSmallest, &width);
      EXPECT_LE(width, layout::BubbleTextMax)
          << lang << ": \"" << shown << "\" (for \"" << id << "\") is " << width << " px at size " << fitted.Size
          << ", the bubble's line " << layout::BubbleTextMax;
      EXPECT_EQ(platform::MissingGlyphs(shown, fitted), "") << lang << ": " << shown;
    }

  // The texts at fixed places, each in its size or stepped down to fit.
  for (const auto& [id, box] : PlacedTexts())
    for (const std::string& lang : langs) {
      const std::string shown = AsShown(id, in(lang, id));
      platform::Font font;
      font.Size = box.Size;
      font.Bold = box.Bold;
      int width = platform::TextWidth(shown, font);
      if (box.Smallest > 0) font = platform::FitFont(shown, font, box.Width, box.Smallest, &width);
      EXPECT_LE(width, box.Width) << lang << ": \"" << shown << "\" (for \"" << id << "\") is " << width
                                  << " px at size " << font.Size << ", its room " << box.Width;
      EXPECT_EQ(platform::MissingGlyphs(shown, font), "") << lang << ": " << shown;
    }

  // The texts broken into lines: every word shown whole, in the lines there
  // are.
  for (const auto& [id, block] : WrappedTexts())
    for (const std::string& lang : langs) {
      const std::string shown = AsShown(id, in(lang, id));
      platform::Font font;
      font.Size = block.Size;
      const std::vector<std::string> lines = WrapWords(shown, font, block.Width);
      std::string joined;
      for (const std::string& line : lines) joined += (joined.empty() ? "" : " ") + line;
      EXPECT_TRUE(static_cast<int>(lines.size()) <= block.Lines && joined == shown)
          << lang << ": \"" << shown << "\" (for \"" << id << "\") takes " << lines.size() << " lines of "
          << block.Width << " px at size " << block.Size << ", it has " << block.Lines;
      EXPECT_EQ(platform::MissingGlyphs(shown, font), "") << lang << ": " << shown;
    }
}

TEST(Languages, TheScrollingLineHasEveryGlyph) {
  for (const std::string& lang : Languages())
    for (const Entry& e : ReadPo(std::string(ZB_SOURCE_DIR) + "/po/" + lang + ".po"))
      if (e.Id.rfind("Zumbrel - a honeycomb puzzle", 0) == 0 || e.Id == "Welcome, %s") {
        EXPECT_EQ(platform::MissingGlyphs(e.Str, platform::Font{}), "") << lang << ": " << e.Str;
      }
}

// The first translation of `english` in a language's file.
std::string Translation(const std::string& lang, const std::string& english) {
  for (const Entry& e : ReadPo(std::string(ZB_SOURCE_DIR) + "/po/" + lang + ".po"))
    if (e.Id == english) return e.Str;
  return "";
}

struct EnvCase {
  const char* What;
  std::vector<std::pair<const char*, const char*>> Env;  // nullptr value: unset
  const char* Language;                                  // whose words the game speaks
};

// Each case in a child process: the language is chosen once per process.
TEST(Languages, TheLanguageComesFromTheEnvironmentWithoutItsLocale) {
  const std::vector<EnvCase> cases = {
      {"LANG alone", {{"LANG", "de_DE.UTF-8"}}, "de"},
      {"LANG with a region the game has", {{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
      {"LANG with only the language known", {{"LANG", "fr_CA.UTF-8"}}, "fr"},
      {"LC_MESSAGES over LANG", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "cs_CZ.UTF-8"}}, "cs"},
      {"LC_ALL over both", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "cs_CZ.UTF-8"}, {"LC_ALL", "pl_PL.UTF-8"}}, "pl"},
      {"LANGUAGE first", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "nl:de"}}, "nl"},
      {"the LANGUAGE list read on to a language the game has",
       {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "pt_PT:xx:fr"}},
       "fr"},
      {"LANGUAGE also in C.UTF-8", {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "pl"}}, "pl"},
      {"LANGUAGE not in the C locale", {{"LC_MESSAGES", "C"}, {"LANGUAGE", "de"}}, "en"},
      {"LANGUAGE not without a locale", {{"LANGUAGE", "de"}}, "en"},
      {"POSIX is the C locale", {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "POSIX"}}, "en"},
      {"codeset and modifier", {{"LANG", "nl_BE.ISO-8859-15@euro"}}, "nl"},
      {"the C locale is English", {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "C"}}, "en"},
      {"an unknown language falls back to English", {{"LANG", "xx_YY.UTF-8"}}, "en"},
      {"nothing set", {}, "en"},
  };
  for (const EnvCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string want = std::string(c.Language) == "en" ? "Start Game" : Translation(c.Language, "Start Game");
    ASSERT_FALSE(want.empty());
    EXPECT_EXIT(
        {
          for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
          for (const auto& [name, value] : c.Env) setenv(name, value, 1);
          platform::InitLanguage(ZB_GAME_DIR);
          const std::string got = platform::Tr("Start Game");
          // Numbers keep the C format whatever the language.
          char number[32];
          std::snprintf(number, sizeof number, "%.1f", 1.5);
          if (got != want) {
            std::fprintf(stderr, "said \"%s\"", got.c_str());
            std::exit(1);
          }
          std::exit(std::string(number) == "1.5" ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// A catalogue is a file of the game's folder like any other: a damaged one
// is reported once and the game, started in German, speaks English; the
// intact one in the same place speaks German, so the damaged cases do test
// a catalogue that the game finds.
class DamagedCatalogue : public GameFixture {};

TEST_F(DamagedCatalogue, IsReportedOnceAndTheGameSpeaksEnglish) {
  const std::string intact = [] {
    std::ifstream in(std::string(ZB_GAME_DIR) + "/locale/de/LC_MESSAGES/zumbrel.mo", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  ASSERT_GT(intact.size(), 1000u);
  // The offset of the originals' table, in the file's own byte order.
  auto originalsAt = [](std::string& mo, uint32_t v) {
    const bool little = static_cast<uint8_t>(mo[0]) == 0xde;
    for (int i = 0; i < 4; ++i) mo[12 + i] = static_cast<char>(v >> (little ? 8 * i : 24 - 8 * i));
  };
  const struct {
    const char* What;
    std::function<void(std::string&)> Damage;
    bool English;
  } cases[] = {
      {"intact", [](std::string&) {}, false},
      {"header offset past the end", [&](std::string& mo) { originalsAt(mo, static_cast<uint32_t>(mo.size())); }, true},
      {"cut in half", [](std::string& mo) { mo.resize(mo.size() / 2); }, true},
      {"tables overwritten", [](std::string& mo) { mo.replace(28, 64, 64, '\xff'); }, true},
  };
  const fs::path folder = dir_ / "locale" / "de" / "LC_MESSAGES";
  fs::create_directories(folder);
  const std::string log = (dir_ / "stderr.txt").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::string mo = intact;
    c.Damage(mo);
    Put("locale/de/LC_MESSAGES/zumbrel.mo", mo);
    const std::string want = c.English ? "Who are" : Translation("de", "Who are");
    // In a child process: the language is chosen once per process.
    auto child = [&] {
      for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
      setenv("LANG", "de_DE.UTF-8", 1);
      // What the game says on stderr goes to a file to be counted.
      const int saved = ::dup(2), to = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(to, 2);
      platform::InitLanguage(Dir());
      Start();
      Run(1200);
      const std::string caption = form_->G.CaptionLine1, language = platform::CurrentLanguage();
      std::fflush(stderr);
      ::dup2(saved, 2);
      const std::string said = Get("stderr.txt");
      size_t reports = 0;
      for (size_t at = said.find("The game speaks English."); at != std::string::npos;
           at = said.find("The game speaks English.", at + 1))
        ++reports;
      const bool named = said.find("locale/de/LC_MESSAGES/zumbrel.mo\" is damaged (") != std::string::npos;
      if (caption == want && language == (c.English ? "en" : "de") && reports == (c.English ? 1u : 0u) &&
          named == c.English)
        return 0;
      std::fprintf(stderr, "caption \"%s\", language %s, stderr: %s", caption.c_str(), language.c_str(), said.c_str());
      return 1;
    };
    EXPECT_EXIT(std::exit(child()), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace

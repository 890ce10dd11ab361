// The game in the player's language: every catalogue complete, every text
// fitting the box it is drawn into with the game's own typeface, and the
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
#include <sstream>
#include <string>
#include <vector>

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

// Where a text is drawn: the game font at `Size` (steps down to `Smallest`
// where the screen allows it), and the widest it may be there.
struct Box {
  int Size, Width, Smallest;
  bool Bold = true;
};

// Every text drawn into a box of fixed size (the scrolling credits, the
// greeting that is cut to fit, error boxes and --help have no such box).
const std::map<std::string, Box>& Boxes() {
  static const std::map<std::string, Box> boxes = [] {
    std::map<std::string, Box> b;
    for (const char* t : {"Start Game", "Options", "How to play"}) b[t] = {14, 161 - 8, 12};
    for (const char* t : {"Exit", "Back", "Resume", "Save && Exit", "Continue", "New Game", "Cancel", "Add Player",
                          "Close"})
      b[t] = {14, 113 - 8, 12};
    for (const char* t : {"Menu", "Hint"}) b[t] = {14, 105 - 8, 12};
    for (const char* t : {"Who are", "you?", "Select a", "level pack", "Game", "Paused", "Game not", "saved",
                          "Cannot read", "that player", "Not a", "good name", "Watch out", "the time.", "No more moves",
                          "Shuffling...", "Click anywhere", "Good Job!", "Time out!", "Hello", "Go", "Level %d"})
      b[t] = {14, 130, 12};
    b["NEW PLAYER"] = {10, 140, 10};
    b["SCORE"] = {10, 100, 10};
    b["Volume"] = {14, 160, 14};
    b["Full Screen"] = {14, 190, 14};
    b["If this is not you click here."] = {12, 470, 12};
    for (const char* t : {"Make a line with 3 or more", "same objects.", "Break all dark tiles to", "complete level.",
                          "Some tiles are covered", "with a net.", "Tear all nets to complete level."})
      b[t] = {14, 325, 14};  // from x 20 to the first animation at x 350
    for (const char* t : {"There are power tools", "helping you play better."}) b[t] = {14, 250, 14};
    for (const char* t : {"Keys: arrows move the cursor,", "W E D X Z A the six around S.",
                          "Enter or S picks, 1-4 tools, H hint,", "P pause, Esc back, F11 full screen."})
      b[t] = {11, 244, 11};  // from x 132 to the tool card at x 380
    return b;
  }();
  return boxes;
}

// The text as the screen shows it: "&&" on a button is one "&", and the
// widest level number stands in for "%d".
std::string AsShown(const std::string& text) {
  return platform::Fill(platform::ShownCaption(text), {"10"});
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

TEST(Languages, EveryTextFitsItsBoxInTheGameFont) {
  // English too: the boxes are the ones the screens draw into.
  std::map<std::string, std::map<std::string, std::string>> texts;  // language -> English -> shown
  for (const auto& [id, box] : Boxes()) texts["en"][id] = id;
  for (const std::string& lang : Languages())
    for (const Entry& e : ReadPo(std::string(ZB_SOURCE_DIR) + "/po/" + lang + ".po"))
      if (Boxes().count(e.Id)) texts[lang][e.Id] = e.Str;
  for (const auto& [lang, byId] : texts) {
    EXPECT_EQ(byId.size(), Boxes().size()) << lang << ": a boxed text is missing";
    for (const auto& [id, text] : byId) {
      const Box& box = Boxes().at(id);
      const std::string shown = AsShown(text);
      platform::Font font;
      font.Size = box.Size;
      font.Bold = box.Bold;
      const platform::Font fitted = platform::FitFont(shown, font, box.Width, box.Smallest);
      const int width = platform::TextWidth(shown, fitted);
      EXPECT_LE(width, box.Width) << lang << ": \"" << shown << "\" (for \"" << id << "\") is " << width
                                  << " px at size " << fitted.Size << ", its box " << box.Width;
      EXPECT_EQ(platform::MissingGlyphs(shown, fitted), "") << lang << ": " << shown;
    }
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
    const std::string want =
        std::string(c.Language) == "en" ? "Start Game" : Translation(c.Language, "Start Game");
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

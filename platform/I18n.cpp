// The language is chosen from the environment by gettext's own rules and its
// catalogue read by the game's checked reader (MoCatalogue): a catalogue is
// a file of the game's folder like any other, and a damaged one must leave
// the game in English, never crash it.
#include "platform/I18n.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "platform/MoCatalogue.h"

#ifndef ZB_LOCALE_FROM_DATA
#define ZB_LOCALE_FROM_DATA "../locale"
#endif

namespace platform {
namespace {

// The language in use; none: English.
std::unique_ptr<MoCatalogue> catalogue;
std::string catalogueLanguage;

const char* FirstSet(std::initializer_list<const char*> names) {
  for (const char* n : names) {
    const char* v = std::getenv(n);
    if (v && *v) return v;
  }
  return nullptr;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsCLocale(std::string_view name) { return name == "C" || name == "POSIX"; }

// The catalogue folders a locale name stands for, the closest first, as
// gettext tries them: with the modifier before without, the territory
// before without, the codeset as written, in its normalised spelling and
// without. "de_DE.UTF-8@euro" gives de_DE.UTF-8@euro, de_DE.utf8@euro,
// de_DE@euro, de.UTF-8@euro ... de_DE.UTF-8, de_DE.utf8, de_DE, de.UTF-8,
// de.utf8 and de.
void AddVariants(std::string_view name, std::vector<std::string>& out) {
  const size_t atMod = std::min(name.find('@'), name.size());
  const std::string_view modifier = name.substr(atMod);
  name = name.substr(0, atMod);
  const size_t atCodeset = std::min(name.find('.'), name.size());
  const std::string_view codeset = name.substr(atCodeset);
  name = name.substr(0, atCodeset);
  const size_t atTerritory = std::min(name.find('_'), name.size());
  const std::string_view territory = name.substr(atTerritory), language = name.substr(0, atTerritory);
  if (language.empty()) return;
  std::string normalised = ".";
  for (char c : codeset)
    if (std::isalnum(static_cast<unsigned char>(c))) normalised += static_cast<char>(std::tolower(c));
  for (std::string_view mod : {modifier, std::string_view()}) {
    for (std::string_view terr : {territory, std::string_view()}) {
      for (std::string_view cs : {codeset, std::string_view(normalised), std::string_view()}) {
        if (cs == "." && !codeset.empty()) continue;
        std::string v = std::string(language).append(terr).append(cs).append(mod);
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(std::move(v));
        if (codeset.empty()) break;
      }
      if (territory.empty()) break;
    }
    if (modifier.empty()) break;
  }
}

// The catalogue folders to try, in order, as gettext chooses them: the
// messages' locale is the first set of LC_ALL, LC_MESSAGES and LANG; when
// it is C (or POSIX, or nothing is set) the messages are English whatever
// LANGUAGE says, as POSIX wants of that locale; otherwise the LANGUAGE list
// ("pt_BR:pt") comes first, else the locale itself. A C entry in the list
// ends it. This needs no generated locale: LANG=de_DE.UTF-8 is German on a
// machine that has only C.UTF-8.
std::vector<std::string> WantedLanguages() {
  std::vector<std::string> out;
  const char* messages = FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
  if (!messages || IsCLocale(messages)) return out;
  const char* list = FirstSet({"LANGUAGE"});
  std::string_view rest = list ? list : messages;
  while (!rest.empty()) {
    const size_t colon = std::min(rest.find(':'), rest.size());
    const std::string_view entry = rest.substr(0, colon);
    rest = rest.substr(std::min(colon + 1, rest.size()));
    if (IsCLocale(entry)) break;
    // A name is a folder below the locale folder, never a way out of it.
    if (entry.find('/') != std::string_view::npos || entry.starts_with(".")) continue;
    AddVariants(entry, out);
  }
  return out;
}

}  // namespace

void InitLanguage(const std::string& dataDir) {
  // Numbers stay in the C format: level and saved-game files, the runner's
  // output and everything printed for programs must not change with it.
  // The system's own messages (a reason in an error box) follow the locale
  // where it is generated; the game's texts do not need it.
  std::setlocale(LC_MESSAGES, "");
  if (!std::setlocale(LC_CTYPE, "")) std::setlocale(LC_CTYPE, "C.UTF-8");
  catalogue.reset();
  catalogueLanguage.clear();

  std::string dir = dataDir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  const std::string beside = dir + "locale", installed = dir + ZB_LOCALE_FROM_DATA;
  const std::string base = IsFolder(beside) ? beside : installed;
  for (const std::string& lang : WantedLanguages()) {
    const std::string path = base + "/" + lang + "/LC_MESSAGES/zumbrel.mo";
    if (!FileExists(path)) continue;
    try {
      catalogue = std::make_unique<MoCatalogue>(MoCatalogue::Load(path));
      catalogueLanguage = catalogue->Language();
      // A header without its language still says which one it is by its folder.
      if (catalogueLanguage.empty()) catalogueLanguage = lang;
    } catch (const GameError& e) {
      // Said once, where a player starting the game from a terminal sees it;
      // the game itself goes on in English.
      std::fprintf(stderr, "Zumbrel: %s The game speaks English.\n", e.what());
    }
    break;
  }
}

const char* Tr(const char* english) {
  if (!catalogue || !english || !*english) return english;
  const char* translated = catalogue->Find(english);
  return translated ? translated : english;
}

std::string Fill(const std::string& text, std::initializer_list<std::string> args) {
  std::string out;
  auto next = args.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd') && next != args.end()) {
      out += *next++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string CurrentLanguage() { return catalogue ? catalogueLanguage : "en"; }

}  // namespace platform

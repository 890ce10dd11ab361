#include "platform/I18n.h"

#include <libintl.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#ifndef ZB_LOCALE_FROM_DATA
#define ZB_LOCALE_FROM_DATA "../locale"
#endif

namespace platform {
namespace {

constexpr const char* Domain = "zumbrel";
bool initialised = false;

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

}  // namespace

void InitLanguage(const std::string& dataDir) {
  // Numbers stay in the C format: level and saved-game files, the runner's
  // output and everything printed for programs must not change with it.
  const bool haveLocale = std::setlocale(LC_MESSAGES, "") != nullptr;
  if (!std::setlocale(LC_CTYPE, "")) std::setlocale(LC_CTYPE, "C.UTF-8");
  if (!haveLocale) {
    // The asked locale is not generated here. gettext still finds the
    // language through LANGUAGE as long as the locale is not plain "C", so
    // the messages run in C.UTF-8 with LANGUAGE taken from what was asked.
    const char* asked = FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
    if (asked && std::strcmp(asked, "C") != 0 && std::strcmp(asked, "POSIX") != 0 &&
        std::strncmp(asked, "C.", 2) != 0 && !FirstSet({"LANGUAGE"})) {
      std::string lang = asked;  // de_DE.UTF-8@euro -> de_DE, then de
      lang = lang.substr(0, lang.find_first_of(".@"));
      std::string list = lang;
      const size_t underscore = lang.find('_');
      if (underscore != std::string::npos) {
        list.push_back(':');
        list.append(lang, 0, underscore);
      }
      setenv("LANGUAGE", list.c_str(), 1);
    }
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  std::string dir = dataDir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  const std::string beside = dir + "locale", installed = dir + ZB_LOCALE_FROM_DATA;
  bindtextdomain(Domain, (IsFolder(beside) ? beside : installed).c_str());
  bind_textdomain_codeset(Domain, "UTF-8");
  initialised = true;
}

const char* Tr(const char* english) {
  if (!initialised || !english || !*english) return english;
  return dgettext(Domain, english);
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

std::string CurrentLanguage() {
  // The catalogue's own header names its language.
  const char* info = initialised ? dgettext(Domain, "") : "";
  const char* at = info ? std::strstr(info, "Language: ") : nullptr;
  if (!at) return "en";
  at += std::strlen("Language: ");
  const char* end = std::strchr(at, '\n');
  std::string lang(at, end ? static_cast<size_t>(end - at) : std::strlen(at));
  return lang.empty() ? "en" : lang;
}

}  // namespace platform

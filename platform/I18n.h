// The player's language: every text a player reads goes through Tr, which
// looks it up in the game's message catalogue (a GNU gettext .mo file,
// locale/<lang>/LC_MESSAGES/zumbrel.mo, read by MoCatalogue) for the
// language the environment asks for. The English text is the key and also
// what shows when there is no translation.
#pragma once

#include <initializer_list>
#include <string>

namespace platform {

// Chooses the language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG as any
// program does, also on a machine that has not generated that language's
// locale (a fresh system has C.UTF-8 alone), and finds the catalogues in
// `dataDir`/locale (beside the program) or in the locale folder next to the
// installed data (`dataDir`/../locale). Only the messages and the character
// type follow the language: numbers keep the C format that files and the
// runner's output are read in. A damaged catalogue is reported once on
// stderr and the game speaks English. Calling it again drops the texts Tr
// returned before.
void InitLanguage(const std::string& dataDir);

// The translation of `english`, or `english` itself.
const char* Tr(const char* english);
inline std::string Tr(const std::string& english) { return Tr(english.c_str()); }

// Marks a text for translation where it is defined; Tr translates it where
// it is shown.
constexpr const char* TrNoop(const char* english) { return english; }

// The text with its "%s" and "%d" filled in order by `args` (nothing else
// in the text or the arguments is read as a format).
std::string Fill(const std::string& text, std::initializer_list<std::string> args);

// The catalogue language in use ("de", "pt_BR"...; "en" without one).
std::string CurrentLanguage();

}  // namespace platform

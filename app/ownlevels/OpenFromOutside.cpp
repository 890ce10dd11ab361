// A level from outside the game: reading the file or code a player handed
// over (app/ownlevels/OpenFromOutside.h), and the form's side, which keeps
// it until a player is current and at rest in the menus and then plays it
// as a friend's level. The level never cuts into a level in play, a dialog
// or the editor: it waits for them to end.
#include "app/ownlevels/OpenFromOutside.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "app/ZumbrelGameForm.h"
#include "platform/Errors.h"
#include "platform/I18n.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%41" as "A"; nullopt for a '%' without two hex digits after it, and for
// an escaped NUL, which no path or code may hold.
std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

}  // namespace

std::optional<std::string> PathOfFileArgument(std::string_view argument) {
  constexpr std::string_view scheme = "file://";
  if (argument.size() < scheme.size() || argument.substr(0, scheme.size()) != scheme) return std::string(argument);
  // The address's host: none (file:///x) or this computer itself.
  std::string_view rest = argument.substr(scheme.size());
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, slash);
  char self[256] = {};
  const bool here = host.empty() || host == "localhost" ||
                    (::gethostname(self, sizeof self - 1) == 0 && host == std::string_view(self));
  if (!here) return std::nullopt;
  rest = rest.substr(slash);
  // A query or fragment is no part of a file's name (a '?' or '#' in the
  // name comes escaped).
  rest = rest.substr(0, rest.find_first_of("?#"));
  return PercentDecoded(rest);
}

LevelRead ReadLevelArgument(std::string_view argument) {
  LevelRead read;
  const std::optional<std::string> path = PathOfFileArgument(argument);
  const std::string name(argument);
  if (!path || path->empty()) {
    // TRANSLATORS: %s is what the command line gave in place of a level file
    read.Error = platform::Fill(platform::Tr("\"%s\" names no level file on this computer."), {name});
    return read;
  }
  try {
    uint64_t size = 0;
    // Never a wait: a pipe, a device or a folder is refused at once.
    const int fd = platform::OpenRegularFile(*path, &size);
    if (size > MaxLevelFileBytes) {
      ::close(fd);
      // The same words as the level reader's, without reading the file.
      // TRANSLATORS: %s are the file's name and its size in bytes
      read.Error = platform::Fill(platform::Tr("The file \"%s\" is no level: it is too large (%s bytes)."),
                                  {*path, std::to_string(size)});
      return read;
    }
    // A file that grows while it is read stops one byte past the limit,
    // enough for the reader to refuse it.
    std::string bytes;
    char buf[4096];
    while (bytes.size() <= MaxLevelFileBytes) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        platform::ThrowCannotOpen(*path);
      }
      if (n == 0) break;
      bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (bytes.size() > MaxLevelFileBytes + 1) bytes.resize(MaxLevelFileBytes + 1);
    return ReadLevelFile(bytes, *path);
  } catch (const platform::GameError& e) {
    read.Error = e.what();
  }
  return read;
}

std::optional<std::string> LevelCodeOfAddress(std::string_view hash) {
  if (!hash.empty() && hash.front() == '#') hash.remove_prefix(1);
  constexpr std::string_view key = "level=";
  while (true) {
    const size_t amp = hash.find('&');
    const std::string_view part = hash.substr(0, amp);
    if (part.substr(0, key.size()) == key) {
      const std::string_view value = part.substr(key.size());
      return PercentDecoded(value).value_or(std::string(value));
    }
    if (amp == std::string_view::npos) return std::nullopt;
    hash.remove_prefix(amp + 1);
  }
}

void TZumbrelGameForm::OpenFromOutside(const LevelRead& read) {
  if (!read.Level) {
    Backend.ShowError(read.Error);
    return;
  }
  LevelOnStart = *read.Level;
}

void TZumbrelGameForm::OpenLevelOnStart() {
  if (!LevelOnStart || G.PlayerName.empty() || G.DialogPos != 0 || G.DialogMove != 0) return;
  const ScreenRow* screen = CurrentScreen();
  if (!screen) return;
  switch (screen->Id) {
    case Screen::MainMenu:
    case Screen::Packs:
    case Screen::Help:
    case Screen::Best:
    case Screen::OwnLevels:
      break;
    default:
      return;
  }
  const CustomLevel level = std::move(*LevelOnStart);
  LevelOnStart.reset();
  OpenSharedLevel(level);
}

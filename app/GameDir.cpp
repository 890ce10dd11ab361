#include "app/GameDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "board/PlayerFiles.h"
#include "board/Records.h"
#include "board/SavedGameFile.h"
#include "platform/Errors.h"
#include "platform/FolderFiles.h"
#include "platform/I18n.h"

#ifndef ZB_INSTALLED_DATA_RELATIVE
#define ZB_INSTALLED_DATA_RELATIVE "../share/zumbrel/"
#endif
#ifndef ZB_INSTALLED_DATA_ABSOLUTE
#define ZB_INSTALLED_DATA_ABSOLUTE "/usr/local/share/zumbrel/"
#endif

namespace {

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// "/usr/bin/../share/zumbrel/" becomes "/usr/share/zumbrel/", so messages
// name the folder plainly. The executable's path has no links left to
// resolve, so a lexical cleanup is exact.
std::string Normal(const std::string& dir) { return WithSlash(std::filesystem::path(dir).lexically_normal().string()); }

bool Absolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

std::string ExecutableDir() {
  char buf[PATH_MAX + 1];
  const ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return "./";
  std::string path(buf, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string InstalledDataRelative() { return WithSlash(ZB_INSTALLED_DATA_RELATIVE); }
std::string InstalledDataAbsolute() { return WithSlash(ZB_INSTALLED_DATA_ABSOLUTE); }

std::vector<std::string> DataDirCandidates(const std::string& exeDir) {
  const std::string exe = WithSlash(exeDir);
  std::vector<std::string> dirs{exe};
  const std::string relative = InstalledDataRelative();
  for (const std::string& d : {relative[0] == '/' ? relative : Normal(exe + relative), InstalledDataAbsolute()})
    if (std::find(dirs.begin(), dirs.end(), d) == dirs.end()) dirs.push_back(d);
  return dirs;
}

std::string FindDataDir(const std::vector<std::string>& candidates) {
  for (const std::string& dir : candidates)
    if (platform::FileExists(WithSlash(dir) + DataMarkerFile)) return WithSlash(dir);
  return candidates.empty() ? "./" : WithSlash(candidates.front());
}

int FolderWriteError(const std::string& dir) {
  std::string probe = WithSlash(dir) + ".zumbrel-probe-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return errno != 0 ? errno : EIO;
  ::close(fd);
  ::unlink(probe.c_str());
  return 0;
}

bool FolderWritable(const std::string& dir) { return FolderWriteError(dir) == 0; }

std::string XdgUserDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (Absolute(xdg)) return WithSlash(xdg) + "zumbrel/";
  std::string home;
  if (const char* h = std::getenv("HOME"); Absolute(h)) {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && Absolute(pw->pw_dir)) {
    home = pw->pw_dir;
  } else {
    return "";
  }
  return WithSlash(home) + ".local/share/zumbrel/";
}

bool MakeUserFolder(const std::string& dir) {
  if (dir.empty() || dir[0] != '/') return false;
  // One level at a time, so that every folder made here is private to the
  // user; folders that exist keep their modes.
  for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Whether MakeUserFolder(dir) would give a folder the game can write, found
// without making anything: the folder itself if it exists, else the nearest
// folder above it that does, which must take new folders.
bool CouldMakeUserFolder(const std::string& dir) {
  if (dir.empty() || dir[0] != '/') return false;
  std::string at = dir;
  for (;;) {
    struct stat st {};
    if (::stat(at.c_str(), &st) == 0) return S_ISDIR(st.st_mode) && FolderWritable(at);
    if (errno != ENOENT) return false;
    while (at.size() > 1 && at.back() == '/') at.pop_back();
    const size_t slash = at.rfind('/');
    if (slash == std::string::npos) return false;
    at = slash == 0 ? "/" : at.substr(0, slash);
  }
}

}  // namespace

namespace {

// A write refused for good, not for want of room: another owner, a folder
// without write permission, a read-only mount.
bool Refused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

std::string CopyPlayers(const std::string& from, const std::string& to) {
  // Under the rules of a players' folder on both sides: only plain files of
  // `from` are read (a link out of it is not followed), and each is written
  // whole into `to`.
  platform::DiskFolder source(from), target(to);
  std::string failed;
  auto copy = [&](const std::string& name) {
    try {
      if (const std::optional<std::string> data = platform::ReadChecked(source, name))
        platform::WriteChecked(target, name, *data);
    } catch (const platform::GameError& e) {
      failed += std::string(e.what()) + "\n";
    }
  };
  std::vector<std::string> names;
  try {
    if (const std::optional<std::string> text = platform::ReadChecked(source, RegisterFile))
      names = ParseRegister(*text);
  } catch (const platform::GameError& e) {
    return std::string(e.what()) + "\n";
  }
  for (const std::string& name : names) {
    copy(ProfileFile(name));
    copy(SettingsFile(name));
    for (int bit = 0; bit < 10; ++bit) copy(SavedGameName(name, static_cast<uint16_t>(1u << bit)));
  }
  copy(RecordsFile);
  if (failed.empty()) copy(RegisterFile);
  return failed;
}

GameFolders LocateGameFolders(const std::string& exeDir, bool create) {
  const std::string exe = WithSlash(exeDir);
  GameFolders f;
  f.Data = FindDataDir(DataDirCandidates(exe));
  // Data beside the executable: a build folder or a game unpacked into a
  // folder of its own, which keeps its players with it when it may.
  int exeError = 0;
  bool exeHoldsPlayers = false;
  if (f.Data == exe) {
    exeError = FolderWriteError(exe);
    if (exeError == 0) {
      f.User = exe;
      return f;
    }
    exeHoldsPlayers = platform::FileExists(exe + RegisterFile);
    if (exeHoldsPlayers && !Refused(exeError)) {
      f.User = exe;
      f.Notice = platform::Fill(
          // TRANSLATORS: at the start; %s are the folder and the system's reason
          platform::Tr("The players' folder \"%s\" cannot take new files now (%s). The game goes on and keeps "
                       "trying to save the players' progress there; please make room on that disk."),
          {exe, std::strerror(exeError)});
      return f;
    }
  }
  const std::string xdg = XdgUserDir();
  if (!xdg.empty() && (create ? MakeUserFolder(xdg) && FolderWritable(xdg) : CouldMakeUserFolder(xdg))) {
    f.User = xdg;
    if (exeHoldsPlayers && create && !platform::FileExists(xdg + RegisterFile)) {
      const std::string failed = CopyPlayers(exe, xdg);
      f.Notice = platform::Fill(
          // TRANSLATORS: at the start; %s are the game folder, the system's reason and the user's folder
          platform::Tr("The game's folder \"%s\" cannot be written by you (%s), so its players are kept in "
                       "\"%s\" from now on. Their files were copied there."),
          {exe, std::strerror(exeError), xdg});
      if (!failed.empty()) {
        f.Notice += '\n';
        f.Notice += platform::Tr("These could not be copied:");
        f.Notice += '\n';
        f.Notice.append(failed, 0, failed.size() - 1);
      }
    }
    return f;
  }
  f.User = f.Data;
  return f;
}

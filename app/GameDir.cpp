#include "app/GameDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Errors.h"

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

bool FolderWritable(const std::string& dir) {
  std::string probe = WithSlash(dir) + ".zumbrel-probe-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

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

GameFolders LocateGameFolders(const std::string& exeDir, bool create) {
  const std::string exe = WithSlash(exeDir);
  GameFolders f;
  f.Data = FindDataDir(DataDirCandidates(exe));
  // Data beside the executable: a build folder or a game unpacked into a
  // folder of its own, which keeps its players with it when it may.
  if (f.Data == exe && FolderWritable(exe)) {
    f.User = exe;
    return f;
  }
  const std::string xdg = XdgUserDir();
  if (!xdg.empty() && (create ? MakeUserFolder(xdg) && FolderWritable(xdg) : CouldMakeUserFolder(xdg))) {
    f.User = xdg;
    return f;
  }
  f.User = f.Data;
  return f;
}

#include "platform/FolderFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <set>

#include "platform/Errors.h"
#include "platform/I18n.h"

namespace platform {

namespace {

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Runs a system call again when a signal cut it short: the game's end
// signals are handled without SA_RESTART (so the frame loop wakes), and one
// landing on the game's thread during a read must not fail that read.
template <class Call>
auto Retrying(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// Opens a folder to work in. One the user may enter but not list (mode
// 0311) still takes files by name, so it is opened for paths only.
int OpenFolderAt(int at, const char* path, int flags) {
  int fd = Retrying([&] { return ::openat(at, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags); });
  if (fd < 0 && errno == EACCES)
    fd = Retrying([&] { return ::openat(at, path, O_PATH | O_DIRECTORY | O_CLOEXEC | flags); });
  return fd;
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = Retrying([&] { return ::write(fd, data.data() + done, data.size() - done); });
    if (n == 0) errno = ENOSPC;  // a regular file takes no bytes only when it cannot grow
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A device or a pipe has no folder entry to replace: it gets the data as they
// come.
void WriteInPlace(const std::string& path, const std::string& data) {
  // A pipe without a reader fails the open (ENXIO) instead of waiting for
  // one; once open, the data go as a reader takes them.
  const int fd = Retrying([&] { return ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC); });
  if (fd < 0) ThrowCannotOpen(path);
  (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!WriteAll(fd, data)) {
    const int err = errno;
    ::close(fd);
    errno = err;
    ThrowCannotOpen(path);
  }
  if (::close(fd) != 0) ThrowCannotOpen(path);
}

std::deque<std::string> Parts(const std::string& path) {
  std::deque<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    std::string part = path.substr(start, slash - start);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = slash + 1;
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string path;
  for (const std::string& part : parts) path += (path.empty() ? "" : "/") + part;
  return path;
}

[[noreturn]] void Fail(const std::string& shown, int err) {
  if (err == FolderFiles::NotRegular) throw GameError(CannotOpenMessage(shown, Tr("It is not a regular file.")));
  errno = err;
  ThrowCannotOpen(shown);
}

}  // namespace

// --- FolderFiles -------------------------------------------------------------------

FolderFiles::FolderFiles(std::string path) : path_(WithSlash(std::move(path))) {}

int FolderFiles::ReadAtMost(const std::string& name, size_t max, std::string& data) {
  std::string read;
  if (const int err = Read(name, read)) return err;
  if (read.size() > max) return EFBIG;
  data = std::move(read);
  return 0;
}

int FolderFiles::List(const std::string&, std::vector<std::string>& names) {
  names.clear();
  return ENOTSUP;
}

// --- DiskFolder --------------------------------------------------------------------

DiskFolder::DiskFolder(const std::string& path) : FolderFiles(path) {
  fd_ = OpenFolderAt(AT_FDCWD, Path().c_str(), 0);
  if (fd_ < 0) openError_ = errno ? errno : EIO;
  if (char* real = ::realpath(Path().c_str(), nullptr)) {
    real_ = WithSlash(real);
    std::free(real);
  }
}

DiskFolder::~DiskFolder() {
  if (fd_ >= 0) ::close(fd_);
}

std::vector<std::string> DiskFolder::Roots() const {
  std::vector<std::string> roots{Path()};
  if (!real_.empty() && real_ != Path()) roots.push_back(real_);
  return roots;
}

int DiskFolder::OpenParent(const std::string& name, std::string& leaf, bool make) const {
  if (fd_ < 0) {
    errno = openError_;
    return -1;
  }
  const size_t slash = name.rfind('/');
  leaf = slash == std::string::npos ? name : name.substr(slash + 1);
  if (slash == std::string::npos) return fd_;
  int dir = fd_;
  for (const std::string& part : Parts(name.substr(0, slash))) {
    int next = OpenFolderAt(dir, part.c_str(), O_NOFOLLOW);
    // A folder made here is the player's alone, as the players' folder is;
    // mkdirat never follows a link, and one standing there fails the open.
    if (next < 0 && errno == ENOENT && make && part != ".." &&
        (::mkdirat(dir, part.c_str(), 0700) == 0 || errno == EEXIST))
      next = OpenFolderAt(dir, part.c_str(), O_NOFOLLOW);
    const int err = errno;
    CloseParent(dir);
    if (next < 0) {
      errno = err;
      return -1;
    }
    dir = next;
  }
  return dir;
}

void DiskFolder::CloseParent(int dir) const {
  if (dir != fd_) ::close(dir);
}

int DiskFolder::Stat(const std::string& name, Kind& kind) {
  std::string leaf;
  const int dir = OpenParent(name, leaf);
  if (dir < 0) return errno;
  struct stat st {};
  const int result = ::fstatat(dir, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW);
  const int err = errno;
  CloseParent(dir);
  if (result != 0) {
    if (err != ENOENT) return err;
    kind = Kind::Missing;
    return 0;
  }
  kind = S_ISREG(st.st_mode)   ? Kind::Regular
         : S_ISDIR(st.st_mode) ? Kind::Folder
         : S_ISLNK(st.st_mode) ? Kind::Link
                               : Kind::Other;
  return 0;
}

int DiskFolder::ReadLink(const std::string& name, std::string& target) {
  std::string leaf;
  const int dir = OpenParent(name, leaf);
  if (dir < 0) return errno;
  std::string buf(PATH_MAX, '\0');
  const ssize_t n = ::readlinkat(dir, leaf.c_str(), buf.data(), buf.size());
  const int err = errno;
  CloseParent(dir);
  if (n < 0) return err;
  if (static_cast<size_t>(n) >= buf.size()) return ENAMETOOLONG;
  target.assign(buf.data(), static_cast<size_t>(n));
  return 0;
}

int DiskFolder::Read(const std::string& name, std::string& data) { return ReadAtMost(name, SIZE_MAX, data); }

int DiskFolder::ReadAtMost(const std::string& name, size_t max, std::string& data) {
  std::string leaf;
  const int dir = OpenParent(name, leaf);
  if (dir < 0) return errno;
  const int fd = Retrying([&] { return ::openat(dir, leaf.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC); });
  const int openErr = errno;
  CloseParent(dir);
  if (fd < 0) return openErr;
  auto done = [fd](int err) {
    ::close(fd);
    return err;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return done(errno);
  if (S_ISDIR(st.st_mode)) return done(EISDIR);
  if (!S_ISREG(st.st_mode)) return done(NotRegular);
  if (static_cast<uint64_t>(st.st_size) > max) return done(EFBIG);
  std::string result;
  result.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = Retrying([&] { return ::read(fd, buf, sizeof buf); });
    if (n < 0) return done(errno);
    if (n == 0) break;
    result.append(buf, static_cast<size_t>(n));
    // It grew while it was read.
    if (result.size() > max) return done(EFBIG);
  }
  data = std::move(result);
  return done(0);
}

int DiskFolder::Write(const std::string& name, const std::string& data) {
  std::string leaf;
  const int dir = OpenParent(name, leaf, true);
  if (dir < 0) return errno;
  const int err = WriteWholeFileAt(dir, leaf, data);
  CloseParent(dir);
  return err;
}

int DiskFolder::Remove(const std::string& name) {
  std::string leaf;
  const int dir = OpenParent(name, leaf);
  if (dir < 0) return errno;
  const int result = ::unlinkat(dir, leaf.c_str(), 0);
  const int err = errno;
  // The deletion outlives a crash only once the folder is flushed (a saved
  // game continued must not come back); as after a safe write, a folder
  // that refuses to be flushed is no failure.
  if (result == 0) (void)Retrying([&] { return ::fsync(dir); });
  CloseParent(dir);
  return result == 0 || err == ENOENT ? 0 : err;
}

int DiskFolder::List(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  if (fd_ < 0) return openError_;
  const std::deque<std::string> parts = Parts(folder);
  if (std::find(parts.begin(), parts.end(), "..") != parts.end()) return EINVAL;
  // Every folder on the way and the folder itself opened without following
  // a link; the last one for reading its entries.
  int dir = Retrying([&] { return ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  for (size_t i = 0; i < parts.size() && dir >= 0; ++i) {
    const char* part = parts[i].c_str();
    const int next = i + 1 < parts.size() ? OpenFolderAt(dir, part, O_NOFOLLOW) : Retrying([&] {
      return ::openat(dir, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    });
    const int err = errno;
    ::close(dir);
    errno = err;
    dir = next;
  }
  if (dir < 0) return errno == ENOENT ? 0 : errno;
  DIR* d = ::fdopendir(dir);
  if (!d) {
    const int err = errno;
    ::close(dir);
    return err;
  }
  // The first ListMax by name, however many there are; a folder of very
  // many entries is read only so far.
  constexpr size_t ScanMax = 100000;
  std::set<std::string> kept;
  size_t scanned = 0;
  // errno tells the end of the folder from a failure of readdir, so it is
  // cleared before every call (fstatat below may have set it).
  for (errno = 0; const dirent* e = ::readdir(d); errno = 0) {
    if (++scanned > ScanMax) break;
    const std::string name = e->d_name;
    if (name.empty() || name.front() == '.') continue;
    bool regular = e->d_type == DT_REG;
    if (e->d_type == DT_UNKNOWN) {
      struct stat st {};
      regular = ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    }
    if (!regular) continue;
    kept.insert(name);
    if (kept.size() > ListMax) kept.erase(std::prev(kept.end()));
  }
  const int err = scanned > ScanMax ? 0 : errno;
  ::closedir(d);
  if (err) return err;
  names.assign(kept.begin(), kept.end());
  return 0;
}

// --- the safe write ------------------------------------------------------------------

int WriteWholeFileAt(int dir, const std::string& leaf, const std::string& data) {
  struct stat old {};
  const bool exists = ::fstatat(dir, leaf.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);

  // A name of this writer's own: a temporary file that a killed writer left
  // behind is skipped, never truncated while its writer might still run.
  static std::atomic<unsigned> serial{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = leaf + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++serial);
    fd = Retrying(
        [&] { return ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); });
    if (fd < 0 && (errno != EEXIST || attempt == 100)) return errno;
  }
  // Gives up: the temporary file goes, the old file stays.
  auto abandon = [&](int fdToClose) {
    const int err = errno ? errno : EIO;
    if (fdToClose >= 0) ::close(fdToClose);
    ::unlinkat(dir, temp.c_str(), 0);
    return err;
  };
  if (exists) (void)::fchmod(fd, old.st_mode & 07777);
  if (!WriteAll(fd, data) || Retrying([&] { return ::fsync(fd); }) != 0) return abandon(fd);
  if (::close(fd) != 0) return abandon(-1);
  if (::renameat(dir, temp.c_str(), dir, leaf.c_str()) != 0) return abandon(-1);
  // The rename is done and cannot be taken back, so a folder that refuses to
  // be flushed (some file systems do) is no failure of the write.
  (void)Retrying([&] { return ::fsync(dir); });
  return 0;
}

void WriteWholeFile(const std::string& path, const std::string& data) {
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    errno = EISDIR;
    ThrowCannotOpen(path);
  }
  if (exists && !S_ISREG(old.st_mode)) return WriteInPlace(path, data);
  const std::string target = FinalTarget(path);
  const int dir = OpenFolderAt(AT_FDCWD, FolderOf(target).c_str(), 0);
  if (dir < 0) ThrowCannotOpen(path);
  const int err = WriteWholeFileAt(dir, target.substr(target.rfind('/') + 1), data);
  ::close(dir);
  if (err) Fail(path, err);
}

// --- the rules for a player's file ---------------------------------------------------

Resolved ResolveInFolder(FolderFiles& files, const std::string& name) {
  const std::string shown = files.Path() + name;
  auto outside = [&]() {
    throw GameError(CannotOpenMessage(shown, Tr("It is a link that leads out of the players' folder.")));
  };
  std::vector<std::string> done;  // the parts found so far, none of them a link
  std::deque<std::string> todo = Parts(name);
  int links = 0;
  while (!todo.empty()) {
    const std::string part = std::move(todo.front());
    todo.pop_front();
    if (part == "..") {
      if (done.empty()) outside();
      done.pop_back();
      continue;
    }
    done.push_back(part);
    const std::string at = Joined(done);
    FolderFiles::Kind kind = FolderFiles::Kind::Missing;
    if (const int err = files.Stat(at, kind)) Fail(shown, err);
    if (kind == FolderFiles::Kind::Link) {
      if (++links > 40) Fail(shown, ELOOP);
      std::string target;
      if (const int err = files.ReadLink(at, target)) Fail(shown, err);
      done.pop_back();
      if (target.starts_with('/')) {
        // Absolute: it must name the folder itself on its way.
        bool inside = false;
        for (const std::string& root : files.Roots()) {
          if (target.starts_with(root) || target + '/' == root) {
            target = target.size() > root.size() ? target.substr(root.size()) : "";
            inside = true;
            break;
          }
        }
        if (!inside) outside();
        done.clear();
      }
      const std::deque<std::string> more = Parts(target);
      todo.insert(todo.begin(), more.begin(), more.end());
      continue;
    }
    if (todo.empty()) return Resolved{at, kind};
    // A folder on the way that is not made yet: nothing stands below it
    // either (a write makes it).
    if (kind == FolderFiles::Kind::Missing && std::find(todo.begin(), todo.end(), "..") == todo.end()) {
      done.insert(done.end(), todo.begin(), todo.end());
      return Resolved{Joined(done), FolderFiles::Kind::Missing};
    }
    // A folder on the way: anything else there ends the path.
    if (kind == FolderFiles::Kind::Missing) Fail(shown, ENOENT);
    if (kind != FolderFiles::Kind::Folder) Fail(shown, ENOTDIR);
  }
  return Resolved{Joined(done), FolderFiles::Kind::Folder};
}

std::optional<std::string> ReadChecked(FolderFiles& files, const std::string& name, size_t max) {
  const Resolved r = ResolveInFolder(files, name);
  const std::string shown = files.Path() + name;
  switch (r.Kind) {
    case FolderFiles::Kind::Missing:
      return std::nullopt;
    case FolderFiles::Kind::Folder:
      Fail(shown, EISDIR);
    case FolderFiles::Kind::Regular:
      break;
    default:
      Fail(shown, FolderFiles::NotRegular);
  }
  std::string data;
  if (const int err = max == SIZE_MAX ? files.Read(r.Name, data) : files.ReadAtMost(r.Name, max, data))
    Fail(shown, err);
  return data;
}

void WriteChecked(FolderFiles& files, const std::string& name, const std::string& data) {
  const Resolved r = ResolveInFolder(files, name);
  const std::string shown = files.Path() + name;
  if (r.Kind == FolderFiles::Kind::Folder) Fail(shown, EISDIR);
  if (r.Kind != FolderFiles::Kind::Regular && r.Kind != FolderFiles::Kind::Missing)
    Fail(shown, FolderFiles::NotRegular);
  if (const int err = files.Write(r.Name, data)) Fail(shown, err);
}

void RemoveChecked(FolderFiles& files, const std::string& name) {
  if (const int err = files.Remove(name)) {
    errno = err;
    ThrowCannotDelete(files.Path() + name);
  }
}

std::vector<std::string> ListChecked(FolderFiles& files, const std::string& folder) {
  // Found by the rules of a player's file: a link inside the folder is
  // followed, one out of it refused.
  const Resolved r = ResolveInFolder(files, folder);
  const std::string shown = files.Path() + folder + (folder.empty() ? "" : "/");
  std::vector<std::string> names;
  if (r.Kind == FolderFiles::Kind::Missing) return names;
  if (r.Kind != FolderFiles::Kind::Folder) Fail(shown, ENOTDIR);
  if (const int err = files.List(r.Name, names)) Fail(shown, err);
  return names;
}

size_t NameMax(const std::string& folder) {
  errno = 0;
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  // No limit, or the folder cannot tell (it will fail at the write and say so).
  if (max <= 0) return SIZE_MAX;
  return static_cast<size_t>(max);
}

}  // namespace platform

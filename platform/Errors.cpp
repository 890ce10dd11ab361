#include "platform/Errors.h"
#include "platform/I18n.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

std::string WrapLines(const std::string& text, size_t width) {
  // Characters, not bytes: a UTF-8 continuation byte adds nothing.
  auto length = [](const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  std::string out, line;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find_first_of(" \n", start), text.size());
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && length(line) + 1 + length(word) > width) {
      out += line + '\n';
      line.clear();
    } else if (!line.empty()) {
      line += ' ';
    }
    line += word;
    if (end == text.size()) break;
    if (text[end] == '\n') {
      out += line + '\n';
      line.clear();
    }
    start = end + 1;
  }
  return out + line;
}

namespace {

// The text after the file name: the system's reason as a sentence.
std::string Reason(int err) {
  std::string reason = err ? std::strerror(err) : Tr("The file could not be read.");
  if (!reason.empty() && reason.back() != '.') reason += '.';
  return reason;
}

}  // namespace

std::string CannotOpenMessage(const std::string& path, const std::string& reason) {
  // TRANSLATORS: %s are the file's path and the reason, a sentence
  return Fill(Tr("Cannot open file \"%s\". %s"), {path, reason});
}

void ThrowCannotOpen(const std::string& path) { throw GameError(CannotOpenMessage(path, Reason(errno))); }

namespace {
[[noreturn]] void CloseAndThrow(int fd, int err, const std::string& path) {
  ::close(fd);
  errno = err;
  ThrowCannotOpen(path);
}
}  // namespace

int OpenRegularFile(const std::string& path, uint64_t* size) {
  errno = 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) ThrowCannotOpen(path);
  auto fail = [&](int err) { CloseAndThrow(fd, err, path); };
  struct stat st {};
  if (::fstat(fd, &st) != 0) fail(errno);
  if (S_ISDIR(st.st_mode)) fail(EISDIR);
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw GameError(CannotOpenMessage(path, Tr("It is not a regular file.")));
  }
  if (size) *size = static_cast<uint64_t>(st.st_size);
  return fd;
}

std::string ReadWholeFile(const std::string& path) {
  uint64_t size = 0;
  const int fd = OpenRegularFile(path, &size);
  return ReadOpenFile(fd, size, path);
}

std::string ReadOpenFile(int fd, uint64_t size, const std::string& path) {
  auto fail = [&](int err) { CloseAndThrow(fd, err, path); };
  std::string data;
  data.reserve(static_cast<size_t>(size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {


bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;  // a regular file takes no bytes only when it cannot grow
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Gives up a write: the temporary file goes, the old file stays, and the
// error names the file the caller asked for with the reason of the failure.
[[noreturn]] void Abandon(int fd, const std::string& temp, const std::string& path) {
  const int err = errno;
  if (fd >= 0) ::close(fd);
  ::unlink(temp.c_str());
  errno = err;
  ThrowCannotOpen(path);
}


// A device or a pipe has no folder entry to replace: it gets the data as they
// come.
void WriteInPlace(const std::string& path, const std::string& data) {
  // A pipe without a reader fails the open (ENXIO) instead of waiting for
  // one; once open, the data go as a reader takes them.
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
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

}  // namespace

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FinalTarget(const std::string& path) {
  std::string target = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0) ThrowCannotOpen(path);
    link.resize(static_cast<size_t>(n));
    target = link.starts_with('/') ? link : FolderOf(target) + "/" + link;
  }
  errno = ELOOP;
  ThrowCannotOpen(path);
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

  // A name of this writer's own: a temporary file that a killed writer left
  // behind is skipped, never truncated while its writer might still run.
  static unsigned serial = 0;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++serial);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 100)) ThrowCannotOpen(path);
  }
  // The new file keeps the old one's permissions.
  if (exists) (void)::fchmod(fd, old.st_mode & 07777);
  if (!WriteAll(fd, data) || ::fsync(fd) != 0) Abandon(fd, temp, path);
  if (::close(fd) != 0) Abandon(-1, temp, path);
  if (::rename(temp.c_str(), target.c_str()) != 0) Abandon(-1, temp, path);

  // The rename is done and cannot be taken back, so a folder that refuses to
  // be flushed (some file systems do) is no failure of the write.
  const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

void RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return;
  throw GameError(Fill(Tr("Cannot delete file \"%s\". %s"), {path, Reason(errno)}));
}

}  // namespace platform

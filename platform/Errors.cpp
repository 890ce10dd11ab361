/*
 * Turns file failures into the player's "Cannot open file" and "Cannot delete file" messages,
 * thrown as GameError with errno's text as the reason. OpenRegularFile refuses anything but a
 * regular file before ReadOpenFile reads it whole and closes it. FinalTarget follows symbolic
 * links, and WrapLines breaks long messages into lines.
 */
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
  // The test is <= so that a text ending in a space or newline still runs once more, on the empty
  // word after it. For "aa bb cc" at width 5, "aa bb" fits in 5 characters, while adding "cc"
  // would make 8, so the result is "aa bb\ncc".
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
  // An errno of 0 gives no system reason, so a general sentence stands in.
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
  // close may change errno, so the reason is put back before the message is built.
  errno = err;
  ThrowCannotOpen(path);
}
}  // namespace

int OpenRegularFile(const std::string& path, uint64_t* size) {
  errno = 0;
  // O_NONBLOCK keeps the open of a named pipe from waiting for a writer; the type check below then
  // refuses the pipe.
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
  // The size is only a hint: reading runs to the end of the file, so a file that grew or shrank
  // since fstat is still read whole.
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

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For example, "f" gives ".", "/f" gives "/" and "d/e/f" gives "d/e".
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FinalTarget(const std::string& path) {
  std::string target = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    // The buffer is one byte longer than the reported length, or 4096 bytes when no length is
    // reported. A relative target is taken from the link's own folder.
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0) ThrowCannotOpen(path);
    link.resize(static_cast<size_t>(n));
    target = link.starts_with('/') ? link : FolderOf(target) + "/" + link;
  }
  // Reached after 40 links in a row, which is treated as a loop.
  errno = ELOOP;
  ThrowCannotOpen(path);
}

void ThrowCannotDelete(const std::string& path) {
  throw GameError(Fill(Tr("Cannot delete file \"%s\". %s"), {path, Reason(errno)}));
}

void RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return;
  ThrowCannotDelete(path);
}

}  // namespace platform

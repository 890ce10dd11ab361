#include "platform/Errors.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string CannotOpenMessage(const std::string& path, const std::string& reason) {
  return "Cannot open file \"" + path + "\". " + reason;
}

void ThrowCannotOpen(const std::string& path) {
  const int err = errno;
  std::string reason = err ? std::strerror(err) : "The file could not be read.";
  if (!reason.empty() && reason.back() != '.') reason += '.';
  throw GameError(CannotOpenMessage(path, reason));
}

std::string ReadWholeFile(const std::string& path) {
  errno = 0;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    ThrowCannotOpen(path);
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) ThrowCannotOpen(path);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) ThrowCannotOpen(path);
  return std::move(ss).str();
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void WriteWholeFile(const std::string& path, const std::string& data) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) ThrowCannotOpen(path);
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      errno = err;
      ThrowCannotOpen(path);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    errno = err;
    ThrowCannotOpen(path);
  }
}

}  // namespace platform

#include "platform/DesktopPrefs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

extern char** environ;

namespace platform {

namespace {

// Closes a descriptor once, when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Runs the program with its output into `out`; false when it could not be
// started, did not end within the limit, or failed.
bool RunFor(std::string& out, std::chrono::milliseconds limit) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  Fd readEnd(ends[0]), writeEnd(ends[1]);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char program[] = "gsettings", verb[] = "get", schema[] = "org.gnome.desktop.interface", key[] = "enable-animations";
  char* argv[] = {program, verb, schema, key, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  writeEnd.Close();
  if (spawned != 0) return false;

  // Read until the program closes its output or the time is up; a program
  // that hangs (a desktop bus that never answers) is killed.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool closed = false;
  while (!closed) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{readEnd.get(), POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[256];
    const ssize_t n = ::read(readEnd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      closed = true;
    } else if (out.size() < 4096) {
      out.append(buf, static_cast<size_t>(n));
    }
  }
  // Its output closed: it ends now, but waits no longer than the limit.
  int status = 0;
  pid_t done = 0;
  while (closed) {
    done = ::waitpid(pid, &status, WNOHANG);
    if (done != 0 || std::chrono::steady_clock::now() >= deadline) break;
    ::usleep(2000);
  }
  if (done <= 0) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool GnomeAnimationsOff(std::chrono::milliseconds limit) {
  std::string out;
  if (!RunFor(out, limit)) return false;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
  return out == "false";
}

}  // namespace platform

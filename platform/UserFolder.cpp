/*
 * Guards the players' folder. FolderLock holds an exclusive, non-blocking flock on an open
 * descriptor of the folder itself. CheckUserFile inspects a path with lstat and lets a symbolic
 * link through only when its resolved end lies inside the folder. FileWriter sends every read and
 * write through that check when Folder is set. It remembers paths whose read failed in unreadable_
 * so that Write leaves them alone. Failed writes sit in failing_, with their messages in report_
 * until TakeReport, and a success erases the entry so that a later failure is reported afresh.
 */
#include "platform/UserFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Errors.h"
#include "platform/I18n.h"

namespace platform {

// --- FolderLock -------------------------------------------------------------------

FolderLock::Result FolderLock::Acquire(const std::string& folder) {
  // Dropping any earlier lock first means a repeated Acquire never leaks a descriptor.
  Release();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Result::NoFolder;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close, which may change it.
    const bool elsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    // A file system without locks (some network folders) cannot tell;
    // the game then runs as it did before there was a lock.
    return elsewhere ? Result::HeldElsewhere : Result::NoFolder;
  }
  // The lock lasts exactly as long as this descriptor stays open.
  fd_ = fd;
  return Result::Held;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // drops the lock
  fd_ = -1;
}

// --- CheckUserFile ----------------------------------------------------------------

namespace {

std::string RealPath(const std::string& path) {
  // With a null buffer, realpath allocates the result with malloc, hence the free; it yields ""
  // when any part of the path is missing.
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return "";
  std::string result = real;
  std::free(real);
  return result;
}

// Where a chain of symbolic links really ends: the real folder of its end
// with the end's name (which need not exist yet). Empty when that folder
// does not exist.
std::string LinkTarget(const std::string& path) {
  const std::string end = FinalTarget(path);
  const std::string folder = RealPath(FolderOf(end));
  if (folder.empty()) return "";
  // For example, an end "/home/p/save.dat" in real folder "/home/p" gives "/home/p/save.dat"; in
  // "/" it gives "/save.dat", not "//save.dat".
  return (folder == "/" ? "" : folder) + "/" + end.substr(end.rfind('/') + 1);
}

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw GameError(CannotOpenMessage(path, why));
}

}  // namespace

bool CheckUserFile(const std::string& folder, const std::string& path) {
  struct stat st {};
  // lstat examines a link itself rather than following it.
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    ThrowCannotOpen(path);
  }
  if (S_ISLNK(st.st_mode)) {
    const std::string target = LinkTarget(path);
    std::string inside = RealPath(folder);
    // With the trailing slash, folder "/g/p" does not accept "/g/pother/x" by prefix.
    if (!inside.empty() && inside.back() != '/') inside += '/';
    if (target.empty() || inside.empty() || !target.starts_with(inside))
      Refuse(path, Tr("It is a link that leads out of the players' folder."));
    // This refills st with the target's type for the folder and regular-file checks below.
    if (::stat(target.c_str(), &st) != 0) {
      if (errno == ENOENT) return false;  // a link to a file not made yet
      ThrowCannotOpen(path);
    }
  }
  if (S_ISDIR(st.st_mode)) {
    // lstat succeeded, so errno is set here to give the error a cause.
    errno = EISDIR;
    ThrowCannotOpen(path);
  }
  if (!S_ISREG(st.st_mode)) Refuse(path, Tr("It is not a regular file."));
  return true;
}

size_t NameMax(const std::string& folder) {
  // pathconf returns -1 both for no limit and on error.
  errno = 0;
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  // No limit, or the folder cannot tell (it will fail at the write and say so).
  if (max <= 0) return SIZE_MAX;
  return static_cast<size_t>(max);
}

// --- FileWriter -------------------------------------------------------------------

std::optional<std::string> FileWriter::Read(const std::string& path) {
  try {
    // Without Folder, any access error other than ENOENT counts as existing, so ReadWholeFile
    // raises the real error.
    const bool exists =
        Folder.empty() ? ::access(path.c_str(), F_OK) == 0 || errno != ENOENT : CheckUserFile(Folder, path);
    if (!exists) {
      unreadable_.erase(path);
      return std::nullopt;
    }
    std::string data = ReadWholeFile(path);
    unreadable_.erase(path);
    return data;
  } catch (const GameError&) {
    // A failure of the check or of the read marks the path, and only a later absent or successful
    // read clears it.
    unreadable_.insert(path);
    throw;
  }
}

void FileWriter::WriteChecked(const std::string& path, const std::string& data) {
  if (!Folder.empty()) CheckUserFile(Folder, path);
  WriteWholeFile(path, data);
}

bool FileWriter::Write(const std::string& path, const std::string& data, Failure keep) {
  // This returns false without calling Failed, so nothing is reported.
  if (unreadable_.count(path)) return false;
  try {
    WriteChecked(path, data);
  } catch (const GameError& e) {
    Failed(path, Failing{data, keep}, e.what());
    return false;
  }
  Succeeded(path);
  return true;
}

bool FileWriter::Remove(const std::string& path) {
  try {
    RemoveFile(path);
  } catch (const GameError& e) {
    Failed(path, Failing{}, e.what());
    return false;
  }
  Succeeded(path);
  return true;
}

void FileWriter::RetryPending(bool last) {
  for (const std::string& path : Pending()) {
    // A copy is taken because Succeeded and Failed change failing_. Pending lists only entries
    // that have Data.
    const Failing failing = failing_[path];
    try {
      WriteChecked(path, *failing.Data);
      Succeeded(path);
    } catch (const GameError& e) {
      // Still failing: the player knows, unless this was the last chance.
      Failed(path, failing, e.what(), last);
    }
  }
}

const std::string* FileWriter::Unwritten(const std::string& path) const {
  const auto it = failing_.find(path);
  // A failed deletion stores a Failing with no Data, so it yields nullptr.
  return it != failing_.end() && it->second.Data ? &*it->second.Data : nullptr;
}

std::vector<std::string> FileWriter::Pending() const {
  std::vector<std::string> paths;
  for (const auto& [path, failing] : failing_)
    if (failing.Keep == Failure::Retry && failing.Data) paths.push_back(path);
  return paths;
}

std::string FileWriter::TakeReport() {
  std::string report;
  for (const std::string& message : report_) report += (report.empty() ? "" : "\n") + message;
  report_.clear();
  return report;
}

void FileWriter::Failed(const std::string& path, Failing failing, const std::string& message, bool reportAgain) {
  // A path's first failure is always queued. A repeat is queued only with reportAgain, and only
  // when the same message is not already waiting.
  const bool known = failing_.count(path) != 0;
  failing_[path] = std::move(failing);
  if (!known || (reportAgain && std::find(report_.begin(), report_.end(), message) == report_.end()))
    report_.push_back(message);
}

}  // namespace platform

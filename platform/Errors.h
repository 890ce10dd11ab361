// Runtime failures (a missing file, damaged data) are thrown as GameError
// carrying the message the player sees. The message loop catches them where
// it dispatches an event or a timer tick and shows the error box: the
// handler stops there, what it already changed stays changed.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class GameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "Cannot open file "<path>". <reason>" — the message for a file that cannot
// be opened, read, created or written.
std::string CannotOpenMessage(const std::string& path, const std::string& reason);

// Throws GameError(CannotOpenMessage(path, strerror(errno))).
[[noreturn]] void ThrowCannotOpen(const std::string& path);

// Reads a whole file; throws the "Cannot open file" error when it cannot.
std::string ReadWholeFile(const std::string& path);
bool FileExists(const std::string& path);

// Writes a whole file so that a crash, a kill or a full disk at any moment
// leaves either the old file or the new one whole: the data go to a
// temporary file of its own in the same folder ("<path>.tmp.<pid>.<n>", a
// name the game never reads), are flushed to disk, renamed over the old file,
// and the folder is flushed so that the rename itself survives a crash. A
// temporary file left by a killed writer is never reused, so it cannot block
// the next write. Throws the "Cannot open file" error when that fails; the old
// file then stays as it was and the temporary file is removed.
//
// A symbolic link is written through (its target is replaced, the link
// stays); a device or a pipe is written in place, as there is nothing to
// rename over.
void WriteWholeFile(const std::string& path, const std::string& data);

// Deletes a file; one that is already gone is no failure. Throws
// "Cannot delete file "<path>". <reason>" when it cannot.
void RemoveFile(const std::string& path);

// The game's own files (the register, the profiles, the saved games) written
// into a folder that may refuse them, such as an installed game's folder the
// player cannot write. A failed write throws nothing: the game goes on with
// everything in memory, keeps the data that did not reach the file so that
// reading the file back in this run gives what was meant to be in it, and
// collects the error for the caller to show once its change is complete.
//
// Reporting rule: a file is reported the first time a write or a deletion of
// it fails. While it goes on failing it is not reported again (the player
// already knows; a box at every player switch and at the end would only
// nag). Once a write or deletion of it succeeds, a later failure is news and
// is reported afresh.
class FileWriter {
 public:
  // WriteWholeFile; false when it failed.
  bool Write(const std::string& path, const std::string& data);
  // RemoveFile; false when it failed.
  bool Remove(const std::string& path);
  // The data of the last write of `path` that failed, or nullptr when its last
  // write or deletion succeeded or was a deletion.
  const std::string* Unwritten(const std::string& path) const;
  // The failures not reported yet, one message a line, or "" when there are
  // none; taking them clears them.
  std::string TakeReport();

 private:
  void Failed(const std::string& path, std::optional<std::string> data, const std::string& message);
  void Succeeded(const std::string& path) { failing_.erase(path); }

  // Files whose last write or deletion failed (and was reported), with the
  // data a failed write meant to put there.
  std::map<std::string, std::optional<std::string>> failing_;
  std::vector<std::string> report_;
};

}  // namespace platform

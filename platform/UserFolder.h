// The players' folder: the one place where the game writes (the register,
// the profiles and the saved games). Everything here exists so that nothing
// a player earned is ever lost or overwritten:
//
//   FolderLock ...... one game per players' folder
//   CheckUserFile ... only plain files of the folder are read or written
//   NameMax ......... how long a file name the folder's file system takes
//   FileWriter ...... reads and writes that report once, keep what failed,
//                     try it again, and never write over what could not be read
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

// An advisory lock on the folder itself, held while the game runs. The
// kernel drops it with the process, so a crashed or killed game never
// blocks the next start. Nothing is created in the folder, so a folder that
// cannot be written can still be locked.
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  enum class Result { Held, HeldElsewhere, NoFolder };
  // HeldElsewhere: another game (another process, or another lock in this
  // one) holds the folder. NoFolder: the folder cannot be opened, so no game
  // can lock it either (its writes will fail and say why).
  Result Acquire(const std::string& folder);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Checks a file of `folder` before it is read or written, without opening
// it: returns false when there is no such file, true for a regular file
// whose real place (after any symbolic links) lies inside the folder. A
// pipe, a device, a socket or a folder in its place, and a link that leads
// out of the folder, throw GameError "Cannot open file "<path>". <why>":
// opening a pipe could block the game for ever, and a link out of the folder
// would let a file of the player's name reach any file the player may write.
bool CheckUserFile(const std::string& folder, const std::string& path);

// The longest file name (in bytes) the folder's file system takes, or a
// very large number when it sets no limit.
size_t NameMax(const std::string& folder);

// The game's own files, written into a folder that may refuse them (full,
// read-only, an installed game's folder). A failed write throws nothing: the
// game goes on with everything in memory and the caller shows the failures
// once its change is complete.
//
// Reporting rule: a file is reported the first time a write or a deletion of
// it fails. While it goes on failing it is not reported again (the player
// already knows; a box at every level end would only nag), unless the last
// try at the end of the game fails too: then its data are lost, and the
// player is told so. Once a write or deletion of it succeeds, a later
// failure is news and is reported afresh.
class FileWriter {
 public:
  // When set, every file is checked with CheckUserFile against this folder
  // before it is read or written.
  std::string Folder;

  // What to do with the data of a failed write.
  enum class Failure {
    Keep,   // kept for Unwritten only (a saved game: the player saves again)
    Retry,  // also written again at every later write point (profiles, register)
  };

  // Reads a file: nullopt when it does not exist. One that exists but cannot
  // be read (or is no plain file of the folder) throws GameError, and from
  // then on is never written over in this run, until it has been read.
  std::optional<std::string> Read(const std::string& path);

  // WriteWholeFile; false when it failed. A file that could not be read is
  // left alone: false, with nothing written and nothing reported (its read
  // error has been shown).
  bool Write(const std::string& path, const std::string& data, Failure keep = Failure::Keep);
  // RemoveFile; false when it failed.
  bool Remove(const std::string& path);
  // Writes again every file whose data are waiting to be retried. With
  // `last` (the end of the game) a file that still fails is reported again.
  void RetryPending(bool last = false);
  // The data of the last write of `path` that failed, or nullptr when its last
  // write or deletion succeeded or was a deletion.
  const std::string* Unwritten(const std::string& path) const;
  // Files whose data are waiting to be retried.
  std::vector<std::string> Pending() const;
  // The failures not reported yet, one message a line, or "" when there are
  // none; taking them clears them.
  std::string TakeReport();

 private:
  struct Failing {
    std::optional<std::string> Data;
    Failure Keep = Failure::Keep;
  };
  // Writes without the bookkeeping; throws GameError.
  void WriteChecked(const std::string& path, const std::string& data);
  void Failed(const std::string& path, Failing failing, const std::string& message, bool reportAgain = false);
  void Succeeded(const std::string& path) { failing_.erase(path); }

  // Files whose last write or deletion failed (and was reported).
  std::map<std::string, Failing> failing_;
  // Files that exist but could not be read: never written over.
  std::set<std::string> unreadable_;
  std::vector<std::string> report_;
};

}  // namespace platform

// The players' folder: the one place where the game writes (the register,
// the profiles, the saved games, the records and the players' own levels in
// folders of their own), and the one owner of it. Everything
// here exists so that nothing a player earned is ever lost or written over,
// and so that a slow disk never stalls a frame:
//
//   the lock ........ one game per players' folder (an advisory lock on the
//                     folder's descriptor, dropped by the kernel with the
//                     process, so a killed game never blocks the next start)
//   reads ........... at once, on the caller's thread; the newest data the
//                     game handed over wins over the disk
//   writes .......... handed to a thread of their own and done in order; a
//                     later write of a file replaces one of it still waiting
//                     (or, where no thread can start, done at once: Writer)
//   settings ........ handed over once they have stood still a while
//   failures ........ kept, tried again, reported once (see below)
//   the end ......... FlushAtEnd waits for every write, tries the failed
//                     ones a last time and says what is lost
//
// Files are named relative to the folder ("Players.dat"); messages name
// them with the folder's path in front. Which files may be read or written
// at all (no pipe, no link out of the folder) is FolderFiles.h's rule.
//
// Reporting rule: a file is reported the first time a write or a deletion of
// it fails. While it goes on failing it is not reported again (the player
// already knows; a box at every level end would only nag), unless its data
// are still unwritten at the end of the game (after the last try): then
// they are lost, and the player is told so. Once a write or deletion of it
// succeeds, a later failure is news and is reported afresh.
//
// Threads: every call but the writer's own work comes from one thread (the
// game's); the failures come back to it through TakeReport. The writer
// blocks the end signals, which are the game thread's (EndSignals.h).
// Writer::Inline does the very same work on the game's thread instead,
// before each call returns: every rule above holds alike, only the game
// waits for the disk.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/FolderFiles.h"

namespace platform {

class PlayersFolder {
 public:
  PlayersFolder() = default;
  // Close.
  ~PlayersFolder();
  PlayersFolder(const PlayersFolder&) = delete;
  PlayersFolder& operator=(const PlayersFolder&) = delete;

  // How long settings stand still before they are written.
  static constexpr uint32_t QuietMs = 1000;

  enum class Lock {
    Held,           // this game owns the folder
    HeldElsewhere,  // another game (or another PlayersFolder here) does: nothing is opened
    None,           // the folder cannot be opened (its writes fail and say why) or
                    // its file system has no locks: the game runs without one
  };
  // Who does the writes.
  enum class Writer {
    Thread,  // a thread of their own: a slow disk never stalls a frame
    Inline,  // the caller, before Write, Remove, Tick... return; no thread is
             // ever started (a build without threads, where one cannot start)
  };
  // Opens the folder on disk and locks it.
  Lock Open(const std::string& folder, Writer writer = Writer::Thread);
  // Works on any folder, unlocked (a MemoryFolder in tests and benchmarks,
  // which keep a hand on it to look inside).
  void Open(std::shared_ptr<FolderFiles> files, Writer writer = Writer::Thread);
  bool IsOpen() const { return files_ != nullptr; }
  // Hands over waiting settings, waits for every write, stops the writer and
  // releases the lock. Failures found here are not reported: FlushAtEnd first.
  void Close();

  // What to do with the data of a failed write.
  enum class Failure {
    Keep,   // kept, never read back (a saved game: the player saves again)
    Retry,  // read back instead of the file, written again at every RetryFailed (profiles, register)
  };

  // Reads a file: nullopt when it does not exist. The data of a write still
  // waiting or being written, or of a failed Retry write, come first. One
  // that exists but cannot be read (or is no plain file of the folder)
  // throws GameError, and from then on is never written over in this run,
  // until it has been read or the game deletes it. A file on the disk
  // larger than `max` bytes is refused so (its data are never read in).
  std::optional<std::string> Read(const std::string& name, size_t max = SIZE_MAX);
  // The files of a folder of the folder (FolderFiles::List, ListChecked),
  // as the game sees them: a write handed over and not done yet (or a
  // failed Retry write) adds its file, a deletion not done yet takes it
  // away. None when the folder does not exist; throws GameError when it
  // cannot be listed.
  std::vector<std::string> List(const std::string& folder);
  // Whether Read finds something: data, or an error to show (a link out of
  // the folder); a pipe or a folder in its place is nothing.
  bool Exists(const std::string& name);

  // Hands a write over; the game goes on at once. A file that could not be
  // read is left alone: nothing is written and nothing reported (its read
  // error has been shown).
  void Write(const std::string& name, std::string data, Failure keep = Failure::Keep);
  // The same, waiting for that write: false when it failed or was left alone.
  bool WriteAndWait(const std::string& name, std::string data, Failure keep = Failure::Keep);
  // Hands a deletion over. A file that could not be read is the game's
  // again: the player chose to give it up ("New Game" over a damaged saved
  // game), and the file that takes its place must be written.
  void Remove(const std::string& name);
  // Settings: handed over once `now` (milliseconds) has moved QuietMs past
  // the last call, with their data; settings of several files wait and go
  // together. Any other write of the same file hands over newer data and
  // so takes their place; one of another file first hands these over.
  void WriteWhenQuiet(const std::string& name, std::string data, uint32_t now);
  // Hands waiting settings over when their quiet time is up; true when it did.
  bool Tick(uint32_t now);
  // Hands over again every failed Retry write.
  void RetryFailed();

  // Nothing handed over is waiting or being written (always so with
  // Writer::Inline between calls).
  bool Idle() const;
  // Waits until Idle.
  void Settle();
  // The failures not reported yet, one message a line, or "" when there are
  // none; taking them clears them.
  std::string TakeReport();
  // A file written beside another (a player's settings beside the profile):
  // its failure goes unsaid in a report that already says the other's,
  // which has the same cause; alone, it is said as any other.
  void ReportAlongWith(const std::string& name, const std::string& lead);
  // The end of the game: hands waiting settings over, waits for every
  // write, tries each failed Retry one a last time and waits for that too.
  // Then every file whose data are still unwritten (Keep or Retry) is
  // reported as lost, once, unless a report of it is still waiting to be
  // taken. Once per game; later calls do nothing.
  void FlushAtEnd();

 private:
  struct Job {
    std::string Name;
    std::optional<std::string> Data;  // nullopt: a deletion
    Failure Keep = Failure::Keep;
    uint64_t Serial = 0;
  };
  struct Failing {
    std::optional<std::string> Data;
    Failure Keep = Failure::Keep;
    std::string Message;  // said again at the end when Data are lost
  };
  struct Report {
    std::string Name, Message;
  };
  struct Quiet {
    std::string Name, Data;
    uint32_t Due = 0;
  };

  void Start(std::shared_ptr<FolderFiles> files, Writer writer);
  // Queues a job (the mutex held); returns its serial. Nothing is done
  // until Kick.
  uint64_t Enqueue(Job job);
  // After jobs were queued (the mutex held): wakes the writer thread, or,
  // inline, does them all now.
  void Kick(std::unique_lock<std::mutex>& lock);
  void HandOverQuiet();
  const Quiet* QuietOf(const std::string& name) const;
  // Before a write or deletion of `name`: settings of that file are
  // replaced by it, those of another file go first, so that the disk sees
  // the changes in the order the game made them.
  void BeforeHandOver(const std::string& name);
  // The writer thread: DoNext while there are jobs, until stopped.
  void Run();
  // Does the first job waiting and records how it went (the mutex held,
  // released while the disk works). The one place a job is done, whoever
  // does it.
  void DoNext(std::unique_lock<std::mutex>& lock);
  void Failed(const std::string& name, Failing failing);
  void ReportLost();
  // The newest data handed over for `name` (the mutex held): nullopt when
  // none, an empty optional inside for a deletion.
  std::optional<std::optional<std::string>> Newest(const std::string& name) const;

  std::shared_ptr<FolderFiles> files_;
  Writer writer_ = Writer::Thread;
  std::thread thread_;  // never started with Writer::Inline

  // Shared with the writer.
  mutable std::mutex mutex_;
  std::condition_variable work_, done_;
  std::deque<Job> queue_;
  std::optional<Job> current_;  // being written
  uint64_t serial_ = 0;
  uint64_t waitFor_ = 0;
  bool waitedOk_ = false, waitedDone_ = false;
  bool stop_ = false;
  // Files whose last write or deletion failed (and was reported).
  std::map<std::string, Failing> failing_;
  std::vector<Report> report_;
  std::map<std::string, std::string> companions_;  // a file and the file it is reported along with

  // The game's thread only.
  std::set<std::string> unreadable_;  // exist but could not be read: never written over
  std::vector<Quiet> quiet_;          // in the order they were first handed over
  bool flushed_ = false;
};

}  // namespace platform

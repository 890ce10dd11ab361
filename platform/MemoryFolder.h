// A folder in memory that fails on demand, for the tests and benchmarks of
// the players' folder: an unreadable file, a full or read-only disk, a pipe
// in place of a file, a link swapped in between the check and the write, a
// slow disk, a write held until the test lets it go. It answers like a disk
// (the same errno for the same case), and every call may come from any
// thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/FolderFiles.h"

namespace platform {

class MemoryFolder final : public FolderFiles {
 public:
  explicit MemoryFolder(std::string path = "/players/") : FolderFiles(std::move(path)) {}

  // What stands in the folder (names may hold '/' below a PutFolder).
  void Put(const std::string& name, const std::string& data) { Set(name, Kind::Regular, data); }
  void PutLink(const std::string& name, const std::string& target) { Set(name, Kind::Link, target); }
  void PutFolder(const std::string& name) { Set(name, Kind::Folder, ""); }
  // A pipe, a device or a socket.
  void PutOther(const std::string& name) { Set(name, Kind::Other, ""); }
  void Erase(const std::string& name);
  // A regular file's data; nullopt for anything else.
  std::optional<std::string> Get(const std::string& name) const;
  Kind KindAt(const std::string& name) const;

  // Failures: an errno for every read of `name` (EACCES: unreadable; for a
  // folder, every listing of it), for every write (ENOSPC: full, EROFS:
  // read-only, EACCES) and every deletion; 0 ends it.
  void FailReads(const std::string& name, int err);
  void FailWrites(int err);
  void FailRemoves(int err);
  // Runs on the writing thread after the checks, just before the file is
  // replaced: where a link is swapped in.
  std::function<void(const std::string& name)> BeforeWrite;
  // Every write takes this long: a slow or network disk.
  uint32_t WriteDelayMs = 0;
  // While held, every write waits at its start until Release.
  void Hold();
  void Release();
  // Writes that have started waiting on a hold.
  int Waiting() const;

  // The names written, in order (only the writes that went through).
  std::vector<std::string> Written() const;

  int Stat(const std::string& name, Kind& kind) override;
  int ReadLink(const std::string& name, std::string& target) override;
  int Read(const std::string& name, std::string& data) override;
  int Write(const std::string& name, const std::string& data) override;
  int Remove(const std::string& name) override;
  int List(const std::string& folder, std::vector<std::string>& names) override;

 private:
  struct Entry {
    Kind What = Kind::Regular;
    std::string Data;  // a file's bytes, a link's target
  };
  void Set(const std::string& name, Kind kind, const std::string& data);
  // 0 when every folder on the way to `name` is a folder; with `missingOk`
  // a folder not made yet is no failure (a write makes it).
  int Parents(const std::string& name, bool missingOk = false) const;

  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::map<std::string, Entry> entries_;
  std::map<std::string, int> readErrors_;
  int writeError_ = 0, removeError_ = 0;
  bool held_ = false;
  int waiting_ = 0;
  std::vector<std::string> written_;
};

}  // namespace platform

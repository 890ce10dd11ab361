/*
 * Keeps the folder as one map from slash-separated names to a kind and data, guarded by a single
 * mutex that every method takes. The setup calls change the map or the failure settings directly,
 * without checking parents, while the FolderFiles overrides first walk the path through Parents
 * and answer with an errno or 0. Write alone runs in two steps: it waits while held, sleeps and
 * runs BeforeWrite with the lock released, then locks again and does its checks. Written lists
 * only the writes that got past every check.
 */
#include "platform/MemoryFolder.h"

#include <cerrno>
#include <chrono>
#include <thread>

namespace platform {

// Replaces whatever entry has this name, whatever its kind; folders above it are neither made nor
// checked.
void MemoryFolder::Set(const std::string& name, Kind kind, const std::string& data) {
  const std::lock_guard lock(mutex_);
  entries_[name] = Entry{kind, data};
}

void MemoryFolder::Erase(const std::string& name) {
  const std::lock_guard lock(mutex_);
  entries_.erase(name);
}

std::optional<std::string> MemoryFolder::Get(const std::string& name) const {
  const std::lock_guard lock(mutex_);
  const auto it = entries_.find(name);
  // A link's target or other stored data is never handed out here; only regular files give a
  // value.
  if (it == entries_.end() || it->second.What != Kind::Regular) return std::nullopt;
  return it->second.Data;
}

FolderFiles::Kind MemoryFolder::KindAt(const std::string& name) const {
  const std::lock_guard lock(mutex_);
  const auto it = entries_.find(name);
  return it == entries_.end() ? Kind::Missing : it->second.What;
}

void MemoryFolder::FailReads(const std::string& name, int err) {
  const std::lock_guard lock(mutex_);
  readErrors_[name] = err;
}

void MemoryFolder::FailWrites(int err) {
  const std::lock_guard lock(mutex_);
  writeError_ = err;
}

void MemoryFolder::FailRemoves(int err) {
  const std::lock_guard lock(mutex_);
  removeError_ = err;
}

void MemoryFolder::Hold() {
  const std::lock_guard lock(mutex_);
  held_ = true;
}

void MemoryFolder::Release() {
  {
    const std::lock_guard lock(mutex_);
    held_ = false;
  }
  released_.notify_all();
}

int MemoryFolder::Waiting() const {
  const std::lock_guard lock(mutex_);
  return waiting_;
}

std::vector<std::string> MemoryFolder::Written() const {
  const std::lock_guard lock(mutex_);
  return written_;
}

// Expects mutex_ already held by the caller. For "a/b/c" it checks "a", then "a/b"; the leaf
// itself is left to the caller. With missingOk, the first missing folder ends the walk with 0,
// since nothing below it can exist.
int MemoryFolder::Parents(const std::string& name, bool missingOk) const {
  for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
    const auto it = entries_.find(name.substr(0, slash));
    if (it == entries_.end()) {
      if (missingOk) return 0;  // nothing below it either
      return ENOENT;
    }
    // A folder on the way is opened without following a link.
    if (it->second.What == Kind::Link) return ELOOP;
    if (it->second.What != Kind::Folder) return ENOTDIR;
  }
  return 0;
}

int MemoryFolder::Stat(const std::string& name, Kind& kind) {
  const std::lock_guard lock(mutex_);
  if (const int err = Parents(name)) return err;
  const auto it = entries_.find(name);
  kind = it == entries_.end() ? Kind::Missing : it->second.What;
  return 0;
}

int MemoryFolder::ReadLink(const std::string& name, std::string& target) {
  const std::lock_guard lock(mutex_);
  if (const int err = Parents(name)) return err;
  const auto it = entries_.find(name);
  if (it == entries_.end()) return ENOENT;
  if (it->second.What != Kind::Link) return EINVAL;
  target = it->second.Data;
  return 0;
}

int MemoryFolder::Read(const std::string& name, std::string& data) {
  const std::lock_guard lock(mutex_);
  if (const int err = Parents(name)) return err;
  const auto it = entries_.find(name);
  if (it == entries_.end()) return ENOENT;
  switch (it->second.What) {
    case Kind::Link:
      return ELOOP;
    case Kind::Folder:
      return EISDIR;
    case Kind::Regular:
      break;
    default:
      return NotRegular;
  }
  // Checked only after the kind, so a folder still gives EISDIR; an error set to 0 counts as none.
  if (const auto e = readErrors_.find(name); e != readErrors_.end() && e->second) return e->second;
  data = it->second.Data;
  return 0;
}

int MemoryFolder::Write(const std::string& name, const std::string& data) {
  {
    // The lock is dropped before the delay and BeforeWrite, so a hook can call Put or PutLink
    // without deadlocking, and tests can watch waiting_ rise.
    std::unique_lock lock(mutex_);
    ++waiting_;
    released_.wait(lock, [this] { return !held_; });
    --waiting_;
  }
  if (WriteDelayMs) std::this_thread::sleep_for(std::chrono::milliseconds(WriteDelayMs));
  if (BeforeWrite) BeforeWrite(name);
  const std::lock_guard lock(mutex_);
  // These checks run after BeforeWrite, so a link it swaps onto the path gives ELOOP here.
  if (const int err = Parents(name, true)) return err;
  if (writeError_) return writeError_;
  // The folders on the way that are not there yet are made, as a disk's are.
  for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
    entries_.try_emplace(name.substr(0, slash), Entry{Kind::Folder, ""});
  const auto it = entries_.find(name);
  // The rename of a safe write replaces whatever stands there but a folder.
  if (it != entries_.end() && it->second.What == Kind::Folder) return EISDIR;
  // An existing link or other entry becomes a regular file; only writes that reach this point are
  // recorded.
  entries_[name] = Entry{Kind::Regular, data};
  written_.push_back(name);
  return 0;
}

int MemoryFolder::Remove(const std::string& name) {
  const std::lock_guard lock(mutex_);
  if (const int err = Parents(name)) return err;
  const auto it = entries_.find(name);
  // Removing a missing name succeeds, and removeError_ applies only to entries that exist and are
  // not folders.
  if (it == entries_.end()) return 0;
  if (it->second.What == Kind::Folder) return EISDIR;
  if (removeError_) return removeError_;
  entries_.erase(it);
  return 0;
}

int MemoryFolder::List(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  const std::lock_guard lock(mutex_);
  // Parents gets the name with its trailing slash, so the folder itself is checked as well as its
  // parents.
  const std::string prefix = folder.empty() ? "" : folder + "/";
  if (!folder.empty()) {
    if (const int err = Parents(prefix, true)) return err;
    const auto it = entries_.find(folder);
    if (it == entries_.end()) return 0;
    if (it->second.What == Kind::Link) return ELOOP;
    if (it->second.What != Kind::Folder) return ENOTDIR;
    if (const auto e = readErrors_.find(folder); e != readErrors_.end() && e->second) return e->second;
  }
  // The map keeps its names in byte order.
  for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.starts_with(prefix); ++it) {
    const std::string leaf = it->first.substr(prefix.size());
    // Because the map is ordered, everything under the prefix sits together; deeper names, dot
    // names and non-regular entries are skipped, and the loop stops once ListMax names are
    // collected.
    if (leaf.empty() || leaf.front() == '.' || leaf.find('/') != std::string::npos) continue;
    if (it->second.What != Kind::Regular) continue;
    names.push_back(leaf);
    if (names.size() == ListMax) break;
  }
  return 0;
}

}  // namespace platform

#include "platform/PlayersFolder.h"

#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <exception>

#include "platform/EndSignals.h"
#include "platform/Errors.h"

namespace platform {

PlayersFolder::~PlayersFolder() { Close(); }

PlayersFolder::Lock PlayersFolder::Open(const std::string& folder, Writer writer) {
  Close();
  auto disk = std::make_unique<DiskFolder>(folder);
  Lock lock = Lock::None;
  if (disk->Descriptor() >= 0) {
    if (::flock(disk->Descriptor(), LOCK_EX | LOCK_NB) == 0) {
      lock = Lock::Held;
    } else if (errno == EWOULDBLOCK) {
      // Another game keeps these players: this one leaves every file alone.
      return Lock::HeldElsewhere;
    }
    // Otherwise a file system without locks (some network folders) cannot
    // tell; the game then runs as it did before there was a lock.
  }
  Start(std::move(disk), writer);
  return lock;
}

void PlayersFolder::Open(std::shared_ptr<FolderFiles> files, Writer writer) {
  Close();
  Start(std::move(files), writer);
}

void PlayersFolder::Start(std::shared_ptr<FolderFiles> files, Writer writer) {
  files_ = std::move(files);
  writer_ = writer;
  stop_ = false;
  flushed_ = false;
  if (writer_ == Writer::Thread) thread_ = std::thread([this] { Run(); });
}

void PlayersFolder::Close() {
  if (!files_) return;
  // Nothing handed over is lost: the writer ends once it has done it all.
  HandOverQuiet();
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  // Inline, everything is done already.
  if (thread_.joinable()) thread_.join();
  files_.reset();  // closes the folder, which drops the lock
  unreadable_.clear();
  const std::lock_guard lock(mutex_);
  failing_.clear();
  report_.clear();
}

// --- reads -----------------------------------------------------------------------

std::optional<std::optional<std::string>> PlayersFolder::Newest(const std::string& name) const {
  for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
    if (it->Name == name) return it->Data;
  if (current_ && current_->Name == name) return current_->Data;
  const auto failing = failing_.find(name);
  if (failing != failing_.end() && failing->second.Keep == Failure::Retry && failing->second.Data)
    return failing->second.Data;
  return std::nullopt;
}

std::optional<std::string> PlayersFolder::Read(const std::string& name, size_t max) {
  if (!files_) return std::nullopt;
  if (const Quiet* q = QuietOf(name)) return q->Data;
  {
    const std::lock_guard lock(mutex_);
    if (auto newest = Newest(name)) return *newest;
  }
  try {
    std::optional<std::string> data = ReadChecked(*files_, name, max);
    unreadable_.erase(name);
    return data;
  } catch (const GameError&) {
    unreadable_.insert(name);
    throw;
  }
}

std::vector<std::string> PlayersFolder::List(const std::string& folder) {
  if (!files_) return {};
  std::set<std::string> names;
  for (std::string& name : ListChecked(*files_, folder)) names.insert(std::move(name));
  // What the game handed over stands above the disk, as for a read.
  const std::string prefix = folder.empty() ? "" : folder + "/";
  auto below = [&prefix](const std::string& name) {
    return name.starts_with(prefix) && name.size() > prefix.size() &&
           name.find('/', prefix.size()) == std::string::npos && name[prefix.size()] != '.';
  };
  std::set<std::string> handed;
  for (const Quiet& q : quiet_)
    if (below(q.Name)) handed.insert(q.Name);
  const std::lock_guard lock(mutex_);
  for (const Job& job : queue_)
    if (below(job.Name)) handed.insert(job.Name);
  if (current_ && below(current_->Name)) handed.insert(current_->Name);
  for (const auto& [name, failing] : failing_)
    if (below(name)) handed.insert(name);
  for (const std::string& name : handed) {
    const std::string leaf = name.substr(prefix.size());
    if (QuietOf(name)) {
      names.insert(leaf);
      continue;
    }
    const std::optional<std::optional<std::string>> newest = Newest(name);
    // A failed Keep write or deletion: the disk has the file as it is.
    if (!newest) continue;
    if (newest->has_value())
      names.insert(leaf);
    else
      names.erase(leaf);
  }
  std::vector<std::string> list(names.begin(), names.end());
  if (list.size() > FolderFiles::ListMax) list.resize(FolderFiles::ListMax);
  return list;
}

bool PlayersFolder::Exists(const std::string& name) {
  if (!files_) return false;
  if (QuietOf(name)) return true;
  {
    const std::lock_guard lock(mutex_);
    if (auto newest = Newest(name)) return newest->has_value();
  }
  try {
    return ResolveInFolder(*files_, name).Kind == FolderFiles::Kind::Regular;
  } catch (const GameError&) {
    return true;  // something stands there that Read will refuse, and say why
  }
}

// --- writes ----------------------------------------------------------------------

uint64_t PlayersFolder::Enqueue(Job job) {
  // A write still waiting is replaced: only the newest data matter, and they
  // go in the order they were handed over.
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.Name == job.Name; }),
               queue_.end());
  job.Serial = ++serial_;
  queue_.push_back(std::move(job));
  return serial_;
}

void PlayersFolder::Kick(std::unique_lock<std::mutex>& lock) {
  if (writer_ == Writer::Thread) {
    work_.notify_one();
    return;
  }
  // The same jobs, in the same order, as the thread would do them; the
  // queue is empty again before the game's call returns, so Settle and
  // WriteAndWait find their wait over at once.
  while (!queue_.empty()) DoNext(lock);
}

void PlayersFolder::BeforeHandOver(const std::string& name) {
  // The newer data carry the settings of this file; the others' go first,
  // so that files reach the disk in the order they were handed over.
  quiet_.erase(std::remove_if(quiet_.begin(), quiet_.end(), [&](const Quiet& q) { return q.Name == name; }),
               quiet_.end());
  HandOverQuiet();
}

const PlayersFolder::Quiet* PlayersFolder::QuietOf(const std::string& name) const {
  for (const Quiet& q : quiet_)
    if (q.Name == name) return &q;
  return nullptr;
}

void PlayersFolder::Write(const std::string& name, std::string data, Failure keep) {
  if (!files_ || unreadable_.count(name)) return;
  BeforeHandOver(name);
  std::unique_lock lock(mutex_);
  Enqueue(Job{name, std::move(data), keep});
  Kick(lock);
}

bool PlayersFolder::WriteAndWait(const std::string& name, std::string data, Failure keep) {
  if (!files_ || unreadable_.count(name)) return false;
  BeforeHandOver(name);
  std::unique_lock lock(mutex_);
  waitedDone_ = false;
  waitFor_ = Enqueue(Job{name, std::move(data), keep});
  Kick(lock);
  done_.wait(lock, [this] { return waitedDone_; });
  return waitedOk_;
}

void PlayersFolder::Remove(const std::string& name) {
  if (!files_) return;
  // What the game could not read is given up: what it writes there next is
  // the player's new data and goes to the disk.
  unreadable_.erase(name);
  BeforeHandOver(name);
  std::unique_lock lock(mutex_);
  Enqueue(Job{name, std::nullopt, Failure::Keep});
  Kick(lock);
}

void PlayersFolder::WriteWhenQuiet(const std::string& name, std::string data, uint32_t now) {
  if (!files_ || unreadable_.count(name)) return;
  // Settings kept in more than one file wait together: each new change
  // moves every waiting file's time on.
  for (Quiet& q : quiet_) q.Due = now + QuietMs;
  for (Quiet& q : quiet_)
    if (q.Name == name) {
      q.Data = std::move(data);
      return;
    }
  quiet_.push_back(Quiet{name, std::move(data), now + QuietMs});
}

bool PlayersFolder::Tick(uint32_t now) {
  // Signed distance: the tick count wraps.
  if (quiet_.empty() || static_cast<int32_t>(now - quiet_.front().Due) < 0) return false;
  HandOverQuiet();
  return true;
}

void PlayersFolder::HandOverQuiet() {
  if (quiet_.empty()) return;
  std::vector<Quiet> quiet = std::move(quiet_);
  quiet_.clear();
  // A write point like any other: what failed before is tried again first.
  RetryFailed();
  std::unique_lock lock(mutex_);
  for (Quiet& q : quiet) Enqueue(Job{q.Name, std::move(q.Data), Failure::Retry});
  Kick(lock);
}

void PlayersFolder::RetryFailed() {
  if (!files_) return;
  std::unique_lock lock(mutex_);
  for (const auto& [name, failing] : failing_) {
    if (failing.Keep != Failure::Retry || !failing.Data || unreadable_.count(name)) continue;
    // A newer write of it is on its way already. (`n`: the browser's
    // compiler cannot capture a structured binding.)
    const bool handed = (current_ && current_->Name == name) ||
                        std::any_of(queue_.begin(), queue_.end(), [&n = name](const Job& j) { return j.Name == n; });
    if (!handed) Enqueue(Job{name, failing.Data, failing.Keep});
  }
  // Only now: a job done changes failing_, which is still being walked above.
  Kick(lock);
}

// --- the writer ------------------------------------------------------------------

void PlayersFolder::Run() {
  // An end signal landing here would cut a write short (EINTR) and report a
  // failure that never was; the game's thread takes them.
  BlockEndSignals();
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopped, and everything is done
    DoNext(lock);
  }
}

void PlayersFolder::DoNext(std::unique_lock<std::mutex>& lock) {
  current_ = std::move(queue_.front());
  queue_.pop_front();
  const Job& job = *current_;  // changed by nobody until it is reset below
  lock.unlock();
  std::string error;
  try {
    if (job.Data)
      WriteChecked(*files_, job.Name, *job.Data);
    else
      RemoveChecked(*files_, job.Name);
  } catch (const std::exception& e) {
    error = e.what();
    if (error.empty()) error = files_->Path() + job.Name;
  }
  lock.lock();
  if (error.empty())
    failing_.erase(job.Name);
  else
    Failed(job.Name, Failing{job.Data, job.Keep, error});
  if (job.Serial == waitFor_) {
    waitedOk_ = error.empty();
    waitedDone_ = true;
  }
  current_.reset();
  done_.notify_all();
}

void PlayersFolder::Failed(const std::string& name, Failing failing) {
  const bool known = failing_.count(name) != 0;
  if (!known) report_.push_back(Report{name, failing.Message});
  failing_[name] = std::move(failing);
}

void PlayersFolder::ReportLost() {
  const std::lock_guard lock(mutex_);
  for (const auto& [name, failing] : failing_) {
    // A failed deletion leaves old data, not lost ones.
    if (!failing.Data) continue;
    // Said already in what the game has yet to show.
    if (std::any_of(report_.begin(), report_.end(), [&n = name](const Report& r) { return r.Name == n; })) continue;
    report_.push_back(Report{name, failing.Message});
  }
}

// --- waiting and reporting -------------------------------------------------------

bool PlayersFolder::Idle() const {
  const std::lock_guard lock(mutex_);
  return queue_.empty() && !current_;
}

void PlayersFolder::Settle() {
  if (!files_) return;
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return queue_.empty() && !current_; });
}

std::string PlayersFolder::TakeReport() {
  const std::lock_guard lock(mutex_);
  auto reported = [this](const std::string& name) {
    return std::any_of(report_.begin(), report_.end(), [&](const Report& r) { return r.Name == name; });
  };
  std::string report;
  for (const Report& r : report_) {
    const auto lead = companions_.find(r.Name);
    if (lead != companions_.end() && reported(lead->second)) continue;
    report += (report.empty() ? "" : "\n") + r.Message;
  }
  report_.clear();
  return report;
}

void PlayersFolder::ReportAlongWith(const std::string& name, const std::string& lead) {
  const std::lock_guard lock(mutex_);
  companions_[name] = lead;
}

void PlayersFolder::FlushAtEnd() {
  if (!files_ || flushed_) return;
  flushed_ = true;
  HandOverQuiet();
  Settle();
  RetryFailed();
  Settle();
  // Nothing comes after this: what did not reach the disk is lost, even a
  // file that was reported earlier in the run (a saved game that failed at
  // "Save && Exit" and again at the close).
  ReportLost();
}

}  // namespace platform

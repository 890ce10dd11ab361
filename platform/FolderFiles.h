// The files of one folder, named relative to it: the small file system the
// players' folder is kept on.
//
//   FolderFiles ...... what the game asks of a folder (stat, read a link,
//                      read, write or remove a whole file, list a folder)
//   DiskFolder ....... the real one, every call relative to the folder's
//                      open descriptor (the openat family)
//   ResolveInFolder .. where a name really leads, links followed, never out
//   ReadChecked /
//   WriteChecked ..... the rules for a player's file over any FolderFiles
//   NameMax .......... how long a file name the folder's file system takes
//
// Every call answers with 0 or the errno of its failure, so that a fake
// folder in memory can fail exactly like a disk does (tests, benchmarks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class FolderFiles {
 public:
  enum class Kind { Missing, Regular, Folder, Link, Other };
  // The answer of Read for something that is no regular file (a pipe, a
  // device, a socket): no errno says that.
  static constexpr int NotRegular = -1;

  // `path` names the folder in messages; it ends with '/'.
  explicit FolderFiles(std::string path);
  virtual ~FolderFiles() = default;
  FolderFiles(const FolderFiles&) = delete;
  FolderFiles& operator=(const FolderFiles&) = delete;

  const std::string& Path() const { return path_; }
  // The absolute spellings of the folder (each ending with '/'), by which a
  // link may name a file inside it.
  virtual std::vector<std::string> Roots() const { return {path_}; }

  // Names may hold '/' for a file in a folder of the folder; none of the
  // calls follows a link at the name itself.
  // What stands at `name` (Missing when nothing does: that is no error).
  virtual int Stat(const std::string& name, Kind& kind) = 0;
  virtual int ReadLink(const std::string& name, std::string& target) = 0;
  // A regular file whole: a link in its place fails (ELOOP), so does a
  // folder (EISDIR); anything else that is no regular file is NotRegular.
  // Never waits for a writer of a pipe.
  virtual int Read(const std::string& name, std::string& data) = 0;
  // The same, for a file that may be at most `max` bytes: a larger one
  // fails with EFBIG, and a folder that can tell the size first never
  // reads it in (a huge file where a small one belongs costs nothing).
  virtual int ReadAtMost(const std::string& name, size_t max, std::string& data);
  // Replaces `name` whole, so that a crash or a kill at any moment leaves
  // the old file or the new one: a temporary file beside it, flushed,
  // renamed over it, the folder flushed. Whatever stands at `name` is
  // replaced, a link too (its target is left alone). The new file keeps the
  // old one's permissions. Folders on the way that do not exist yet are
  // made (only for the folder's own user, as the players' folder is), never
  // through a link.
  virtual int Write(const std::string& name, const std::string& data) = 0;
  // One that is already gone is no failure.
  virtual int Remove(const std::string& name) = 0;

  // The most names List gives: a folder of thousands of files is shown in
  // part, never read for ever.
  static constexpr size_t ListMax = 500;
  // The regular files of the folder `folder` of the folder (no link is
  // followed on the way, nor at the folder itself), by name in byte order,
  // the first ListMax of them. Names starting with '.' are left out (hidden
  // and temporary files), and so is anything that is no regular file. A
  // folder that does not exist holds nothing (that is no error). A folder
  // that cannot list (ENOTSUP) keeps none.
  virtual int List(const std::string& folder, std::vector<std::string>& names);

 private:
  std::string path_;
};

// The real folder. It holds the folder open from construction to
// destruction, so a folder renamed or replaced meanwhile changes nothing:
// every file is found from the descriptor, and no link on the way to it is
// followed unless the rules asked for it.
class DiskFolder final : public FolderFiles {
 public:
  // Opens `path` (ending with '/'); a folder that cannot be opened makes
  // every call fail with the reason (OpenError).
  explicit DiskFolder(const std::string& path);
  ~DiskFolder() override;

  int OpenError() const { return openError_; }
  // The descriptor (-1 without one): the players' folder is locked on it.
  int Descriptor() const { return fd_; }

  std::vector<std::string> Roots() const override;
  int Stat(const std::string& name, Kind& kind) override;
  int ReadLink(const std::string& name, std::string& target) override;
  int Read(const std::string& name, std::string& data) override;
  int ReadAtMost(const std::string& name, size_t max, std::string& data) override;
  int Write(const std::string& name, const std::string& data) override;
  int Remove(const std::string& name) override;
  int List(const std::string& folder, std::vector<std::string>& names) override;

 private:
  // The folder that holds `name` (the folder itself, or one below it opened
  // without following links; the caller closes it when it is not fd_) and
  // the name's last part; -1 with errno set when a folder on the way fails.
  // With `make`, a folder on the way that does not exist is made first.
  int OpenParent(const std::string& name, std::string& leaf, bool make = false) const;
  void CloseParent(int dir) const;

  int fd_ = -1;
  int openError_ = 0;
  std::string real_;  // the folder's real absolute path, or ""
};

// The safe whole-file write into the folder open at `dir`: 0 or the errno.
int WriteWholeFileAt(int dir, const std::string& leaf, const std::string& data);

// Where `name` of the folder really leads: links are followed (each one
// must stay inside the folder), and what stands at the end. Throws GameError
// "Cannot open file "<folder><name>". <why>" for a link that leads out of
// the folder or that cannot be read, or a path that cannot be looked at.
struct Resolved {
  std::string Name;
  FolderFiles::Kind Kind = FolderFiles::Kind::Missing;
};
Resolved ResolveInFolder(FolderFiles& files, const std::string& name);

// A player's file (the register, a profile, a saved game): nullopt when it
// does not exist (also a link inside the folder to a file not made yet, or
// a file in a folder of the folder that is not made yet).
// Only a regular file whose place, after any links, lies inside the folder
// is read or written: a pipe, a device, a socket or a folder in its place,
// and a link that leads out of the folder, are refused with the "Cannot
// open file" error, as they are when they are swapped in between that
// check and the read or write. Opening a pipe could block the game for
// ever, and a link out of the folder would let a file of the player's name
// reach any file the player may write. A link inside the folder is written
// through: its target is replaced, the link stays.
// A file larger than `max` bytes is refused with the "Cannot open file"
// error (EFBIG).
std::optional<std::string> ReadChecked(FolderFiles& files, const std::string& name, size_t max = SIZE_MAX);
void WriteChecked(FolderFiles& files, const std::string& name, const std::string& data);
// Deletes `name` itself (a link, not its target); throws "Cannot delete
// file ...".
void RemoveChecked(FolderFiles& files, const std::string& name);
// The names of FolderFiles::List for a folder of the players' folder, found
// as a player's file is (a link inside the folder followed, one out of it
// refused): none when it does not exist; throws "Cannot open file
// "<path>/". <why>" when something else stands there or it cannot be
// listed.
std::vector<std::string> ListChecked(FolderFiles& files, const std::string& folder);

// The longest file name (in bytes) the folder's file system takes, or a
// very large number when it sets no limit.
size_t NameMax(const std::string& folder);

}  // namespace platform

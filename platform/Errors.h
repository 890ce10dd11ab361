// Runtime failures (a missing file, damaged data) are thrown as GameError
// carrying the message the player sees. The message loop catches them where
// it dispatches an event or a timer tick and shows the error box: the
// handler stops there, what it already changed stays changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

class GameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "Cannot open file "<path>". <reason>" — the message for a file that cannot
// be opened, read, created or written.
std::string CannotOpenMessage(const std::string& path, const std::string& reason);

// The text with its lines broken at spaces so that none is longer than
// `width` characters (a word longer than that stands alone on its line):
// the system's message box does not wrap, and a long message would run off
// the screen. Line breaks already in the text stay.
std::string WrapLines(const std::string& text, size_t width);

// Throws GameError(CannotOpenMessage(path, strerror(errno))).
[[noreturn]] void ThrowCannotOpen(const std::string& path);

// Reads a whole file; throws the "Cannot open file" error when it cannot.
// Only a regular file is read: a pipe or a device in its place is refused
// at once instead of blocking the game until something writes to it.
std::string ReadWholeFile(const std::string& path);
// Opens a file for reading under the same rules (a regular file only, never
// a wait) and returns its descriptor, which the caller closes.
// Its size goes to `size` when it is given.
int OpenRegularFile(const std::string& path, uint64_t* size = nullptr);
// Reads what is left of a descriptor from OpenRegularFile (`size` its size,
// a hint) and closes it; throws the "Cannot open file" error naming `path`.
std::string ReadOpenFile(int fd, uint64_t size, const std::string& path);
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
// rename over, and only when something reads it (no reader is a failure,
// never a wait). The players' folder is written the same way through
// platform/FolderFiles.h, where this is defined.
void WriteWholeFile(const std::string& path, const std::string& data);

// The most that WriteWholeFile adds to a file's name for its temporary file.
inline constexpr size_t TempSuffixMax = 4 + 1 + 10 + 1 + 10;  // ".tmp.<pid>.<serial>"

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);

// Where a chain of symbolic links ends, lexically and also when its last
// target does not exist yet (a write creates it there); a path that is no
// link is its own end. Throws the "Cannot open file" error for a link that
// cannot be read or a chain that loops.
std::string FinalTarget(const std::string& path);

// Deletes a file; one that is already gone is no failure. Throws
// "Cannot delete file "<path>". <reason>" when it cannot.
void RemoveFile(const std::string& path);
// Throws that error with the reason errno gives.
[[noreturn]] void ThrowCannotDelete(const std::string& path);

}  // namespace platform

// Runtime failures (a missing file, damaged data) are thrown as GameError
// carrying the message the player sees. The message loop catches them where
// it dispatches an event or a timer tick and shows the error box: the
// handler stops there, what it already changed stays changed.
#pragma once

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

// Throws GameError(CannotOpenMessage(path, strerror(errno))).
[[noreturn]] void ThrowCannotOpen(const std::string& path);

// Reads a whole file; throws the "Cannot open file" error when it cannot.
std::string ReadWholeFile(const std::string& path);
bool FileExists(const std::string& path);

// Writes a whole file so that a crash or a full disk at any moment leaves
// either the old file or the new one whole: a temporary file in the same
// folder, flushed to disk, then renamed over the old one. Throws the "Cannot
// open file" error (the old file stays) when that fails.
void WriteWholeFile(const std::string& path, const std::string& data);

}  // namespace platform

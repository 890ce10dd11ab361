// A ring of bytes from one writing thread to one reading thread, without a
// lock: each side moves only its own counter and reads the other's. The
// counters count every byte ever written and read, so they never wrap in
// practice (2^64 bytes) and a place in the ring stays a plain number.
//
// What was written but is no longer wanted is dropped by a place `from`
// (a write count): both sides treat everything before it as read, so the
// writer may fill the ring anew at once and the reader skips the rest.
// Both sides keep to whole sample frames, and the capacity is a whole
// number of them, so no frame is ever split at the end of the buffer.
// Private to platform/sdl.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class MusicRing {
 public:
  explicit MusicRing(size_t capacity) : bytes_(capacity) {}
  MusicRing(const MusicRing&) = delete;
  MusicRing& operator=(const MusicRing&) = delete;

  size_t Capacity() const { return bytes_.size(); }

  // --- the writer ---
  uint64_t Written() const { return written_.load(std::memory_order_relaxed); }
  // Bytes the writer may add, everything before `from` counting as read.
  size_t Space(uint64_t from) const {
    const uint64_t read = std::max(read_.load(std::memory_order_acquire), from);
    return Capacity() - static_cast<size_t>(Written() - read);
  }
  // Where the next `n` bytes go, as far as they lie in one piece: `n` is cut
  // at the end of the buffer.
  uint8_t* WriteSpan(size_t& n) {
    const size_t at = static_cast<size_t>(Written() % Capacity());
    n = std::min(n, Capacity() - at);
    return bytes_.data() + at;
  }
  // The bytes given by WriteSpan are ready for the reader.
  void Commit(size_t n) { written_.store(Written() + n, std::memory_order_release); }

  // --- the reader ---
  uint64_t Read() const { return read_.load(std::memory_order_relaxed); }
  // Hands up to `n` bytes, from `from` on at the earliest, to `use(data,
  // bytes)` in at most two pieces, and counts them read. Returns how many.
  template <class Use>
  size_t Take(size_t n, uint64_t from, Use&& use) {
    uint64_t read = std::max(Read(), from);
    const size_t ready = static_cast<size_t>(written_.load(std::memory_order_acquire) - read);
    size_t left = std::min(n, ready);
    const size_t taken = left;
    while (left > 0) {
      const size_t at = static_cast<size_t>(read % Capacity());
      const size_t piece = std::min(left, Capacity() - at);
      use(bytes_.data() + at, piece);
      read += piece;
      left -= piece;
    }
    read_.store(read, std::memory_order_release);
    return taken;
  }

 private:
  std::vector<uint8_t> bytes_;
  std::atomic<uint64_t> written_{0}, read_{0};
};

}  // namespace platform

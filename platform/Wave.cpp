// The length of a RIFF/WAVE sound. The sound players check every wave file
// with this before handing it to the mixer, so a damaged file is reported
// with its name at load time, and the silent backend knows how long a sound
// would have played.
//
// Accepted: uncompressed PCM (format tag 1, or the extensible header whose
// sub-format is PCM), 1 to 8 channels of 8, 16, 24 or 32 bits. The RIFF size
// field is not trusted (many editors write it wrong); the chunk list is read
// up to the end of the file, and a data chunk cut short by the end of the file
// counts with the bytes that are there.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/Errors.h"
#include "platform/Sound.h"
#include "platform/I18n.h"

namespace platform {
namespace {

[[noreturn]] void Damaged(const std::string& name, const std::string& why) {
  // TRANSLATORS: %s are the path and what is wrong (the details stay in English)
  throw GameError(Fill(Tr("The sound file \"%s\" is not a usable wave file: %s."), {name, why}));
}

uint16_t U16(const std::string& d, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8);
}

uint32_t U32(const std::string& d, size_t at) {
  return static_cast<uint32_t>(U16(d, at)) | static_cast<uint32_t>(U16(d, at + 2)) << 16;
}

bool TagIs(const std::string& d, size_t at, const char (&tag)[5]) { return std::memcmp(d.data() + at, tag, 4) == 0; }

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatExtensible = 0xFFFE;
// The tail of KSDATAFORMAT_SUBTYPE_PCM after its first two bytes (which
// repeat the plain format tag): 00000001-0000-0010-8000-00aa00389b71.
constexpr uint8_t PcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                     0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct Format {
  uint32_t channels = 0, rate = 0, bits = 0;
};

Format ReadFormat(const std::string& d, size_t at, uint32_t size, const std::string& name) {
  if (size < 16) Damaged(name, "the format chunk is too short");
  Format f;
  uint16_t tag = U16(d, at);
  f.channels = U16(d, at + 2);
  f.rate = U32(d, at + 4);
  f.bits = U16(d, at + 14);
  if (tag == FormatExtensible) {
    // cbSize (2), valid bits (2), channel mask (4), sub-format GUID (16).
    if (size < 40) Damaged(name, "the extensible format chunk is too short");
    uint16_t subTag = U16(d, at + 24);
    if (subTag != FormatPcm || std::memcmp(d.data() + at + 26, PcmGuidTail, sizeof PcmGuidTail) != 0)
      Damaged(name, "the sound is compressed (only PCM is supported)");
  } else if (tag != FormatPcm) {
    Damaged(name, "the sound is compressed (format " + std::to_string(tag) + "; only PCM is supported)");
  }
  if (f.channels < 1 || f.channels > 8) Damaged(name, "it has " + std::to_string(f.channels) + " channels");
  if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
    Damaged(name, "it has " + std::to_string(f.bits) + " bits per sample");
  if (f.rate == 0) Damaged(name, "its sample rate is 0");
  return f;
}

// The chunk walk, over any source of the file's bytes: `fetch(at, n)` gives
// up to n bytes from offset `at` of a file of `total` bytes.
template <typename Fetch>
WaveLayout LayoutOf(uint64_t total, Fetch&& fetch, const std::string& name) {
  {
    const std::string head = fetch(0, 12);
    if (head.size() < 12 || !TagIs(head, 0, "RIFF") || !TagIs(head, 8, "WAVE"))
      Damaged(name, "it does not start with a RIFF/WAVE header");
  }
  bool haveFormat = false, haveData = false;
  Format format;
  uint64_t dataBytes = 0, dataOffset = 0;
  uint64_t at = 12;
  // A chunk header needs 8 bytes; trailing bytes shorter than that are junk
  // some writers leave behind, not an error.
  while (total - at >= 8) {
    const std::string header = fetch(at, 8);
    if (header.size() < 8) break;
    const uint32_t size = U32(header, 4);
    const uint64_t body = at + 8;
    const uint64_t available = total - body;
    if (TagIs(header, 0, "fmt ")) {
      if (haveFormat) Damaged(name, "it has two format chunks");
      if (size > available) Damaged(name, "the format chunk is cut short");
      // Only the first 40 bytes of the format matter.
      const std::string fmt = fetch(body, size < 64 ? size : 64);
      if (fmt.size() < (size < 64 ? size : 64)) Damaged(name, "the format chunk is cut short");
      format = ReadFormat(fmt, 0, size, name);
      haveFormat = true;
    } else if (TagIs(header, 0, "data")) {
      if (haveData) Damaged(name, "it has two data chunks");
      dataBytes = size < available ? size : available;
      dataOffset = body;
      haveData = true;
    }
    if (size >= available) break;  // the last chunk, possibly cut short
    // Chunks are padded to an even length.
    at = body + size + (size & 1);
    if (at > total) break;
  }
  if (!haveFormat) Damaged(name, "the format chunk is missing");
  if (!haveData) Damaged(name, "the data chunk is missing");

  // The byte rate is computed, not read: the header's own field is often 0
  // or wrong and would divide by zero.
  const uint64_t frameBytes = static_cast<uint64_t>(format.channels) * (format.bits / 8);
  const uint64_t byteRate = frameBytes * format.rate;
  const uint64_t ms = dataBytes * 1000 / byteRate;
  constexpr uint64_t Max = std::numeric_limits<uint32_t>::max();
  WaveLayout layout;
  layout.Channels = format.channels;
  layout.Rate = format.rate;
  layout.Bits = format.bits;
  layout.DataOffset = dataOffset;
  // Whole sample frames only: a cut-off last frame is not played.
  layout.DataBytes = dataBytes - dataBytes % frameBytes;
  layout.DurationMs = static_cast<uint32_t>(ms < Max ? ms : Max);
  return layout;
}

}  // namespace

uint32_t WaveDurationMs(const std::string& data, const std::string& name) {
  return LayoutOf(
      data.size(),
      [&](uint64_t at, size_t n) { return at >= data.size() ? std::string() : data.substr(static_cast<size_t>(at), n); },
      name)
      .DurationMs;
}

WaveLayout ReadWaveLayout(int fd, const std::string& name) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) ThrowCannotOpen(name);
  // The chunk headers are read through a window of the file, so a file of
  // many tiny chunks costs one read per window, not one per chunk.
  constexpr uint64_t Window = 65536;
  std::string window;
  uint64_t windowAt = 0;
  auto fetch = [&](uint64_t at, size_t n) -> std::string {
    if (at < windowAt || at + n > windowAt + window.size()) {
      window.assign(Window, '\0');
      size_t got = 0;
      while (got < Window) {
        const ssize_t r = ::pread(fd, window.data() + got, Window - got, static_cast<off_t>(at + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) ThrowCannotOpen(name);
        if (r == 0) break;
        got += static_cast<size_t>(r);
      }
      window.resize(got);
      windowAt = at;
    }
    const uint64_t from = at - windowAt;
    return from >= window.size() ? std::string() : window.substr(static_cast<size_t>(from), n);
  };
  return LayoutOf(static_cast<uint64_t>(st.st_size), fetch, name);
}

}  // namespace platform

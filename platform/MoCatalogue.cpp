// The .mo layout: a header of 32-bit words (magic, revision, number of
// strings N, offset of the originals' table, offset of the translations'
// table, size and offset of a hash table), then two tables of N (length,
// offset) pairs pointing at NUL-terminated strings. The hash table only
// speeds up gettext's own lookup; it is checked to lie inside the file and
// otherwise left alone.
#include "platform/MoCatalogue.h"

#include <unistd.h>

#include <algorithm>

#include "platform/Errors.h"
#include "platform/Text.h"

namespace platform {
namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint64_t kHeaderBytes = 28;

[[noreturn]] void Damaged(const std::string& name, const std::string& why) {
  throw GameError("The translation \"" + name + "\" is damaged (" + why + ").");
}

// The 32-bit words of the file in its own byte order.
class Words {
 public:
  Words(std::string_view bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}
  // The word at `at`; the caller has checked that it lies inside the file.
  uint32_t At(uint64_t at) const {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const auto b = static_cast<uint8_t>(bytes_[at + (big_ ? i : 3 - i)]);
      v = (v << 8) | b;
    }
    return v;
  }

 private:
  std::string_view bytes_;
  bool big_;
};

bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    const size_t n = DecodeUtf8(s, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace

MoCatalogue MoCatalogue::Load(const std::string& path) {
  // The size is asked first so that a huge file is never read in.
  uint64_t size = 0;
  const int fd = OpenRegularFile(path, &size);
  if (size > kMaxCatalogueBytes) {
    ::close(fd);
    Damaged(path, std::to_string(size) + " bytes, more than a catalogue can be");
  }
  return MoCatalogue(ReadOpenFile(fd, size, path), path);
}

MoCatalogue::MoCatalogue(std::string_view bytes, const std::string& name) {
  const uint64_t size = bytes.size();
  if (size > kMaxCatalogueBytes) Damaged(name, "more than " + std::to_string(kMaxCatalogueBytes) + " bytes");
  if (size < kHeaderBytes) Damaged(name, "only " + std::to_string(size) + " bytes, too short for the header");
  const bool big = Words(bytes, false).At(0) != kMagic;
  const Words w(bytes, big);
  if (w.At(0) != kMagic) Damaged(name, "not a GNU message catalogue: no magic number");
  const uint32_t revision = w.At(4);
  if (revision >> 16 != 0)
    Damaged(name, "format revision " + std::to_string(revision >> 16) + "." + std::to_string(revision & 0xFFFF) +
                      ", only 0.x can be read");
  const uint64_t count = w.At(8), originals = w.At(12), translations = w.At(16);
  const uint64_t hashSize = w.At(20), hashAt = w.At(24);
  auto tableFits = [&](const char* what, uint64_t at, uint64_t bytesPerEntry, uint64_t entries) {
    if (at + bytesPerEntry * entries > size)
      Damaged(name, std::string("the ") + what + ", " + std::to_string(entries) + " entries at byte " +
                        std::to_string(at) + ", reaches past the end of the file at byte " + std::to_string(size));
  };
  tableFits("table of originals", originals, 8, count);
  tableFits("table of translations", translations, 8, count);
  if (hashSize != 0) tableFits("hash table", hashAt, 4, hashSize);

  // The string of entry `i` of the table at `table`, whole (plural forms
  // included), checked to lie inside the file and to end in a NUL there.
  auto stringAt = [&](const char* what, uint64_t table, uint64_t i) {
    const uint64_t length = w.At(table + 8 * i), at = w.At(table + 8 * i + 4);
    const std::string which = std::string(what) + " " + std::to_string(i);
    if (at + length >= size)
      Damaged(name, which + ", " + std::to_string(length) + " bytes at byte " + std::to_string(at) +
                        ", reaches past the end of the file at byte " + std::to_string(size));
    if (bytes[at + length] != '\0') Damaged(name, which + " does not end in a NUL byte");
    return bytes.substr(at, length);
  };
  // The first form of a text with plural forms (they are separated by NULs).
  auto firstForm = [](std::string_view s) { return s.substr(0, s.find('\0')); };

  bool haveHeader = false;
  for (uint64_t i = 0; i < count; ++i) {
    const std::string_view original = stringAt("original", originals, i);
    const std::string_view translation = firstForm(stringAt("translation", translations, i));
    if (!IsUtf8(translation)) Damaged(name, "translation " + std::to_string(i) + " is not UTF-8 text");
    if (original.empty()) {
      if (!haveHeader) header_ = translation;
      haveHeader = true;
      continue;
    }
    if (translation.empty()) continue;  // untranslated: the English text shows
    const std::string_view key = firstForm(original);
    if (!key.empty()) translations_.emplace(key, translation);
  }
  if (!haveHeader) Damaged(name, "no header entry");
}

const char* MoCatalogue::Find(std::string_view english) const {
  const auto it = translations_.find(english);
  return it == translations_.end() ? nullptr : it->second.c_str();
}

std::string MoCatalogue::Language() const {
  constexpr std::string_view key = "Language:";
  for (size_t at = 0; at < header_.size();) {
    const size_t end = std::min(header_.find('\n', at), header_.size());
    const std::string_view line = std::string_view(header_).substr(at, end - at);
    if (line.starts_with(key)) {
      std::string_view value = line.substr(key.size());
      const size_t first = value.find_first_not_of(" \t\r");
      if (first == std::string_view::npos) return "";
      value = value.substr(first);
      return std::string(value.substr(0, value.find_last_not_of(" \t\r") + 1));
    }
    at = end + 1;
  }
  return "";
}

}  // namespace platform

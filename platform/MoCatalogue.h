// A message catalogue in GNU gettext's binary .mo format, read by the game
// itself: a catalogue is a file from the game's folder like any other, and a
// damaged one must give a clear error, never a read outside the file.
//
// Both byte orders are read (the magic number tells which), format revision
// 0.x. Every offset and length is checked against the file; every string
// must end in a NUL inside it; the header entry (the empty original) must be
// there; translations must be UTF-8. An original with plural forms keeps its
// first form, and so does its translation; an empty translation counts as
// none, as in gettext.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

// No catalogue of the game comes near this; a larger file is refused before
// it is read.
inline constexpr uint64_t kMaxCatalogueBytes = uint64_t{16} << 20;

class MoCatalogue {
 public:
  // Reads the catalogue at `path`. Throws GameError naming the file and
  // what is wrong with it.
  static MoCatalogue Load(const std::string& path);
  // The catalogue in `bytes`; `name` names the file in the error.
  MoCatalogue(std::string_view bytes, const std::string& name);

  // The translation of `english`, or nullptr when there is none. The text
  // lives as long as the catalogue.
  const char* Find(std::string_view english) const;
  // The header's "Language:" value ("de", "pt_BR"), or "" without one.
  std::string Language() const;
  // How many texts have a translation.
  size_t Size() const { return translations_.size(); }

 private:
  std::string header_;
  std::map<std::string, std::string, std::less<>> translations_;
};

}  // namespace platform

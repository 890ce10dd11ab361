// The values of the game's small text files (the players' settings, the
// records, the trailer of a shared level file), read alike: blanks
// trimmed, whole numbers only within their range, and notes of
// "key:value" items.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

// Spaces, tabs and a carriage return (a file written on Windows) at both ends.
inline std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A whole number in [lo, hi] and nothing else, or none (a damaged value).
template <class T>
std::optional<T> WholeNumber(std::string_view s, long long lo, long long hi, int base = 10) {
  long long v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
  return static_cast<T>(v);
}

// Calls take(key, value) for each "key:value" item of a line of items
// apart by blanks; false when an item has no ':' or take refuses one.
template <class Take>
bool ForEachItem(std::string_view s, Take take) {
  while (!s.empty()) {
    const size_t space = s.find(' ');
    const std::string_view item = s.substr(0, space);
    s = space == std::string_view::npos ? std::string_view{} : TrimBlanks(s.substr(space + 1));
    const size_t colon = item.find(':');
    if (colon == std::string_view::npos || !take(item.substr(0, colon), item.substr(colon + 1))) return false;
  }
  return true;
}

/*
 * Turns the player register and the fixed 19-byte profile into bytes and back, without touching
 * any file. ParseRegister filters its lines through ValidPlayerName, but EncodeRegister writes the
 * names it is given as they are. DecodeProfile and EncodeProfile share one little-endian layout,
 * so their offsets must change together.
 */
#include "board/PlayerFiles.h"

#include <algorithm>
#include <cstring>

bool ValidPlayerName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A NUL byte is caught by ch < 32 before strchr sees it, since strchr would otherwise match the
  // string's own terminator.
  for (unsigned char ch : name)
    if (ch < 32 || ch == 127 || std::strchr("/\\:*?\"<>|", ch)) return false;
  return true;
}

std::vector<std::string> ParseRegister(std::string_view text) {
  std::vector<std::string> names;
  size_t start = 0;
  // The <= lets the piece after the final line end be looked at; it is empty and so rejected, as
  // blank lines are. E.g. "A\r\nB" yields A, treats CR LF as one break, then yields B.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (ValidPlayerName(line)) names.push_back(std::move(line));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return names;
}

std::string EncodeRegister(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\r\n";
  return text;
}

namespace {

template <class T>
void Put(std::string& out, T v) {
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
}

}  // namespace

void DecodeProfile(std::string_view d, ProfileData& p) {
  // Each reader leaves its field untouched unless every byte of it is present, which is how a
  // short profile keeps the caller's values.
  auto u8 = [&](size_t at, uint8_t& field) {
    if (at < d.size()) field = static_cast<uint8_t>(d[at]);
  };
  auto u16 = [&](size_t at, uint16_t& field) {
    if (at + 2 <= d.size()) field = static_cast<uint16_t>(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
  };
  // Offsets: charges 0..7, score 8..11, lives 12, packs 13..16, full screen 17, volume 18.
  u16(0, p.TrashCharge);
  u16(2, p.BombCharge);
  u16(4, p.TimeCharge);
  u16(6, p.FireCharge);
  if (12 <= d.size())
    p.Score = static_cast<int32_t>(uint32_t(uint8_t(d[8])) | uint32_t(uint8_t(d[9])) << 8 |
                                   uint32_t(uint8_t(d[10])) << 16 | uint32_t(uint8_t(d[11])) << 24);
  u8(12, p.Lives);
  u16(13, p.UnlockedPacks);
  u16(15, p.CompletedPacks);
  uint8_t full = p.FullScreen ? 1 : 0;
  u8(17, full);
  p.FullScreen = full != 0;
  p.Volume = 0;
  u8(18, p.Volume);
  // The charges are gauges of 0..100; anything above is a damaged file.
  for (uint16_t* c : {&p.TrashCharge, &p.BombCharge, &p.TimeCharge, &p.FireCharge}) *c = std::min<uint16_t>(*c, 100);
  p.Volume = std::min<uint8_t>(p.Volume, 100);
}

// Writes the same offsets DecodeProfile reads, 19 bytes in all.
std::string EncodeProfile(const ProfileData& p) {
  std::string d;
  Put<uint16_t>(d, p.TrashCharge);
  Put<uint16_t>(d, p.BombCharge);
  Put<uint16_t>(d, p.TimeCharge);
  Put<uint16_t>(d, p.FireCharge);
  Put<uint32_t>(d, static_cast<uint32_t>(p.Score));
  Put<uint8_t>(d, p.Lives);
  Put<uint16_t>(d, p.UnlockedPacks);
  Put<uint16_t>(d, p.CompletedPacks);
  Put<uint8_t>(d, p.FullScreen ? 1 : 0);
  Put<uint8_t>(d, p.Volume);
  return d;
}

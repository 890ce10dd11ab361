#include "board/PlayerSettings.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>

#include "board/TextValues.h"

namespace {

constexpr uint16_t AllLevels = (1u << 10) - 1;
constexpr uint16_t AllPacks = (1u << 10) - 1;

std::optional<bool> Flag(std::string_view s) {
  if (s == "1") return true;
  if (s == "0") return false;
  return std::nullopt;
}

// A pack identifier: one of 1, 2, 4 ... 512.
std::optional<uint16_t> Pack(std::string_view s) {
  const auto v = WholeNumber<uint16_t>(s, 1, 512);
  if (!v || !std::has_single_bit(*v)) return std::nullopt;
  return v;
}

// "check:1a2b3c4d mode:relaxed play-ms:53000 ...": a damaged note is none
// at all (its saved game then plays as one of unknown origin).
std::optional<SavedGameNote> Note(std::string_view s) {
  SavedGameNote n;
  bool haveCheck = false;
  const bool read = ForEachItem(s, [&](std::string_view k, std::string_view v) {
    bool ok = true;
    auto take = [&](auto& field, auto parsed) {
      if (parsed)
        field = *parsed;
      else
        ok = false;
    };
    if (k == "check") {
      take(n.Check, WholeNumber<uint32_t>(v, 0, 0xFFFFFFFFll, 16));
      haveCheck = ok;
    } else if (k == "mode") {
      if (v == "timed")
        n.Mode = PlayMode::Timed;
      else if (v == "relaxed")
        n.Mode = PlayMode::Relaxed;
      else
        ok = false;
    } else if (k == "play-ms") {
      take(n.PlayMs, WholeNumber<uint32_t>(v, 0, 0xFFFFFFFFll));
    } else if (k == "level-points") {
      take(n.LevelPoints, WholeNumber<int32_t>(v, INT32_MIN, INT32_MAX));
    } else if (k == "pack-points") {
      take(n.PackPoints, WholeNumber<int32_t>(v, INT32_MIN, INT32_MAX));
    } else if (k == "pack-relaxed") {
      take(n.PackRelaxed, Flag(v));
    } else if (k == "pack-whole") {
      take(n.PackWhole, Flag(v));
    } else if (k == "time-known") {
      take(n.TimeKnown, Flag(v));
    }  // an item a newer game added is passed over
    return ok;
  });
  if (!read || !haveCheck) return std::nullopt;
  return n;
}

// A line of a key this game does not know is kept for the game that wrote
// it, as long as it looks like a setting: a key of letters, digits, '.',
// '-' and '_', a value without control characters, of sensible size and
// number (a file of another kind must not grow into every later write).
constexpr size_t UnknownLinesMax = 256, UnknownLineMax = 1024;

bool KeptAsUnknown(std::string_view key, std::string_view value, size_t kept) {
  if (kept >= UnknownLinesMax || key.empty() || key.size() + value.size() + 1 > UnknownLineMax) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
          c == '_'))
      return false;
  for (unsigned char c : value)
    if (c < 32 || c == 127) return false;
  return true;
}

std::string Hex8(uint32_t v) {
  char buf[9];
  for (int i = 7; i >= 0; --i, v >>= 4) buf[i] = "0123456789abcdef"[v & 15];
  buf[8] = 0;
  return buf;
}

}  // namespace

int PlayerSettings::LevelsWon(uint16_t pack) const {
  const auto it = Levels.find(pack);
  return it == Levels.end() ? 0 : std::popcount(static_cast<unsigned>(it->second.Won() & AllLevels));
}

int PlayerSettings::NextLevel(uint16_t pack) const {
  const auto it = Levels.find(pack);
  const unsigned won = it == Levels.end() ? 0u : it->second.Won() & AllLevels;
  return std::min(std::countr_one(won), 10);
}

bool PlayerSettings::DoneOnlyRelaxed(uint16_t pack) const {
  return (DoneRelaxed & pack) && !(DoneTimed.value_or(0) & pack);
}

PlayerSettings DecodeSettings(std::string_view text) {
  PlayerSettings s;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    const std::string_view line = TrimBlanks(raw);
    if (line.empty() || line.front() == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;  // no setting
    const std::string_view key = TrimBlanks(line.substr(0, eq == std::string_view::npos ? line.size() : eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : TrimBlanks(line.substr(eq + 1));
    const size_t dot = key.find('.');
    const std::string_view stem = key.substr(0, dot);
    const std::string_view arg = dot == std::string_view::npos ? std::string_view{} : key.substr(dot + 1);
    const bool plain = dot == std::string_view::npos;
    if (plain && key == "music-volume") {
      s.MusicVolume = WholeNumber<uint8_t>(value, 0, 100);
    } else if (plain && key == "effects-volume") {
      s.EffectsVolume = WholeNumber<uint8_t>(value, 0, 100);
    } else if (plain && key == "music-apart") {
      s.MusicApart = Flag(value).value_or(false);
    } else if (plain && key == "relaxed") {
      s.Relaxed = Flag(value).value_or(false);
    } else if (plain && key == "reduced-motion") {
      s.ReducedMotion = Flag(value);
    } else if (plain && key == "done-timed") {
      // A damaged set counts as missing: the profile's completed packs then
      // stand for it, which loses nothing the player had.
      s.DoneTimed = WholeNumber<uint16_t>(value, 0, AllPacks);
    } else if (plain && key == "done-relaxed") {
      s.DoneRelaxed = WholeNumber<uint16_t>(value, 0, AllPacks).value_or(0);
    } else if (!plain && (stem == "won-timed" || stem == "won-relaxed") && Pack(arg)) {
      const uint16_t levels = WholeNumber<uint16_t>(value, 0, AllLevels).value_or(0);
      PackLevels& p = s.Levels[*Pack(arg)];
      (stem == "won-timed" ? p.WonTimed : p.WonRelaxed) = levels;
    } else if (!plain && stem == "saved" && Pack(arg)) {
      if (const auto note = Note(value))
        s.SavedGames[*Pack(arg)] = *note;
      else
        s.SavedGames.erase(*Pack(arg));
    } else if (!plain && (stem == "won-timed" || stem == "won-relaxed" || stem == "saved")) {
      // A known key for a pack that does not exist: damaged, dropped.
    } else if (KeptAsUnknown(key, value, s.Unknown.size())) {
      s.Unknown.emplace_back(TrimBlanks(raw));
    }  // anything else is no setting at all (a damaged or foreign file): dropped
  }
  return s;
}

std::string EncodeSettings(const PlayerSettings& s) {
  std::string out = "# Zumbrel: a player's settings and progress (key=value)\n";
  auto put = [&](const std::string& key, const std::string& value) { out += key + "=" + value + "\n"; };
  if (s.MusicVolume) put("music-volume", std::to_string(*s.MusicVolume));
  if (s.EffectsVolume) put("effects-volume", std::to_string(*s.EffectsVolume));
  if (s.MusicApart) put("music-apart", "1");
  put("relaxed", s.Relaxed ? "1" : "0");
  if (s.ReducedMotion) put("reduced-motion", *s.ReducedMotion ? "1" : "0");
  if (s.DoneTimed) put("done-timed", std::to_string(*s.DoneTimed));
  put("done-relaxed", std::to_string(s.DoneRelaxed));
  for (const auto& [pack, levels] : s.Levels) {
    if (levels.WonTimed) put("won-timed." + std::to_string(pack), std::to_string(levels.WonTimed));
    if (levels.WonRelaxed) put("won-relaxed." + std::to_string(pack), std::to_string(levels.WonRelaxed));
  }
  for (const auto& [pack, n] : s.SavedGames)
    put("saved." + std::to_string(pack),
        "check:" + Hex8(n.Check) + " mode:" + (n.Mode == PlayMode::Relaxed ? "relaxed" : "timed") +
            " play-ms:" + std::to_string(n.PlayMs) + " level-points:" + std::to_string(n.LevelPoints) +
            " pack-points:" + std::to_string(n.PackPoints) + " pack-relaxed:" + (n.PackRelaxed ? "1" : "0") +
            " pack-whole:" + (n.PackWhole ? "1" : "0") + (n.TimeKnown ? "" : " time-known:0"));
  for (const std::string& line : s.Unknown) out += line + "\n";
  return out;
}

void CompleteFromProfile(PlayerSettings& s, uint8_t profileVolume, uint16_t completedPacks) {
  const uint8_t volume = std::min<uint8_t>(profileVolume, 100);
  if (!s.MusicVolume) s.MusicVolume = volume;
  if (!s.EffectsVolume) s.EffectsVolume = volume;
  // A pack the profile counts as completed that neither set holds was
  // finished before there were two modes, or by a game that knows only the
  // clock: each of its levels was won timed.
  const uint16_t done = static_cast<uint16_t>(s.DoneTimed.value_or(0) | s.DoneRelaxed);
  const uint16_t older = static_cast<uint16_t>(completedPacks & AllPacks & ~done);
  s.DoneTimed = static_cast<uint16_t>(s.DoneTimed.value_or(0) | older);
  for (unsigned pack = 1; pack <= 512; pack <<= 1)
    if (older & pack) s.Levels[static_cast<uint16_t>(pack)].WonTimed = AllLevels;
}

uint32_t SavedGameCheck(std::string_view bytes) {
  uLong crc = crc32(0, nullptr, 0);
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t part = std::min<size_t>(bytes.size() - done, std::numeric_limits<uInt>::max());
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + done), static_cast<uInt>(part));
    done += part;
  }
  return static_cast<uint32_t>(crc);
}

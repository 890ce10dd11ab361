/*
 * Reads and writes the records file and keeps its best times and scores searchable. Decode checks
 * each tab-split line against its kind's shape and feeds it through the same Offer calls the game
 * uses, so duplicate lines merge into the better record. Each record lives once in a vector, and
 * maps keyed by player and by slot hold its index.
 */
#include "board/Records.h"

#include <zlib.h>

#include <bit>
#include <charconv>
#include <cstdio>

#include "board/PlayerFiles.h"
#include "board/TextValues.h"

namespace {

// Bounds on kept lines of unknown kinds: at most 256 of them, each at most 1024 bytes.
constexpr size_t UnknownLinesMax = 256, UnknownLineMax = 1024;

// Always returns at least one field (an empty one for an empty line), so f[0] is safe to read;
// neighbouring tabs give empty fields.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

std::optional<PlayMode> Mode(std::string_view s) {
  if (s == "timed") return PlayMode::Timed;
  if (s == "relaxed") return PlayMode::Relaxed;
  return std::nullopt;
}

const char* ModeName(PlayMode m) { return m == PlayMode::Relaxed ? "relaxed" : "timed"; }

bool IsPack(uint16_t pack) { return pack <= 512 && std::has_single_bit(pack); }

std::optional<uint16_t> Pack(std::string_view s) {
  const auto v = WholeNumber<uint16_t>(s, 1, 512);
  if (!v || !std::has_single_bit(*v)) return std::nullopt;
  return v;
}

// Exactly the shape LevelRecordKey produces: eight characters, each a digit or a lower-case a to
// f.
bool IsLevelKey(std::string_view s) {
  if (s.size() != 8) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

RecordBook RecordBook::Decode(std::string_view text) {
  // Records enter through OfferTime, OfferScore and OfferOwnWin, which raise version_, so a
  // freshly read book's Version is not zero; a worse duplicate line is passed over without
  // counting in dropped_.
  RecordBook book;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> f = Fields(line);
    const bool time = f[0] == "time", score = f[0] == "score", own = f[0] == "own";
    if (own) {
      const bool shaped = f.size() == 6;
      const std::string name = shaped ? std::string(f[5]) : std::string();
      const auto mode = shaped ? Mode(f[1]) : std::nullopt;
      const auto ms = shaped ? WholeNumber<uint32_t>(f[3], 1, 0xFFFFFFFFll) : std::nullopt;
      const auto points = shaped ? WholeNumber<int32_t>(f[4], 0, INT32_MAX) : std::nullopt;
      // Unless the line has exactly six fields every value stays empty, so the mode test already
      // rejects it; an empty level key fails IsLevelKey's length test.
      if (!mode || !IsLevelKey(shaped ? f[2] : "") || !ms || !points || !ValidPlayerName(name)) {
        ++book.dropped_;
        continue;
      }
      // A second line for the same player, mode and level merges: the lower time and the higher
      // points are kept separately.
      book.OfferOwnWin(*mode, std::string(f[2]), *ms, *points, name);
      continue;
    }
    if (!time && !score) {
      // A kind of record a newer game keeps: passed on as it is, as long as
      // it looks like one (a word, a tab, text) and the file does not grow
      // without end from a file of another kind.
      bool kept =
          f.size() > 1 && !f[0].empty() && line.size() <= UnknownLineMax && book.unknown_.size() < UnknownLinesMax;
      // The kind must be all lower-case letters and the line free of control characters other than
      // tab; the limits count the lines already kept.
      for (char c : f[0])
        if (c < 'a' || c > 'z') kept = false;
      for (unsigned char c : line)
        if ((c < 32 && c != '\t') || c == 127) kept = false;
      if (kept)
        book.unknown_.emplace_back(line);
      else
        ++book.dropped_;
      continue;
    }
    const size_t want = time ? 6 : 5;
    // The name is the last field; a wrong field count leaves it empty, so ValidPlayerName rejects
    // the line.
    const std::string name = f.size() == want ? std::string(f.back()) : std::string();
    const auto mode = f.size() == want ? Mode(f[1]) : std::nullopt;
    const auto pack = f.size() == want ? Pack(f[2]) : std::nullopt;
    if (!mode || !pack || !ValidPlayerName(name)) {
      ++book.dropped_;
      continue;
    }
    if (time) {
      const auto level = WholeNumber<uint8_t>(f[3], 1, 10);
      const auto ms = WholeNumber<uint32_t>(f[4], 1, 0xFFFFFFFFll);
      if (!level || !ms) {
        ++book.dropped_;
        continue;
      }
      // The file counts levels from 1, the book from 0: a level field of 3 is stored as index 2.
      book.OfferTime(*mode, *pack, static_cast<uint8_t>(*level - 1), *ms, name);
    } else {
      const auto points = WholeNumber<int32_t>(f[3], 0, INT32_MAX);
      if (!points) {
        ++book.dropped_;
        continue;
      }
      book.OfferScore(*mode, *pack, *points, name);
    }
  }
  return book;
}

std::string RecordBook::Encode() const {
  // Kinds come out grouped (times, scores, own, then unknown lines), each in the order it arrived,
  // so interleaved lines of a read file are regrouped.
  std::string out = "# Zumbrel records: time mode pack level ms name / score mode pack points name\n";
  for (const TimeRecord& r : times_)
    out += std::string("time\t") + ModeName(r.Mode) + "\t" + std::to_string(r.Pack) + "\t" +
           std::to_string(r.Level + 1) + "\t" + std::to_string(r.Ms) + "\t" + r.Name + "\n";
  for (const ScoreRecord& r : scores_)
    out += std::string("score\t") + ModeName(r.Mode) + "\t" + std::to_string(r.Pack) + "\t" + std::to_string(r.Points) +
           "\t" + r.Name + "\n";
  for (const OwnLevelRecord& r : own_)
    out += std::string("own\t") + ModeName(r.Mode) + "\t" + r.Level + "\t" + std::to_string(r.Ms) + "\t" +
           std::to_string(r.Points) + "\t" + r.Name + "\n";
  for (const std::string& line : unknown_) out += line + "\n";
  return out;
}

std::optional<TimeRecord> RecordBook::BestTime(PlayMode mode, uint16_t pack, uint8_t level,
                                               const std::string* name) const {
  // With a name, the player's own record through timeAt_; without, the slot's best through
  // bestTimeAt_. Either way a copy is returned.
  if (name) {
    const auto it = timeAt_.find(TimeKey{mode, pack, level, *name});
    if (it == timeAt_.end()) return std::nullopt;
    return times_[it->second];
  }
  const auto it = bestTimeAt_.find(TimeSlot{mode, pack, level});
  if (it == bestTimeAt_.end()) return std::nullopt;
  return times_[it->second];
}

std::optional<ScoreRecord> RecordBook::BestScore(PlayMode mode, uint16_t pack, const std::string* name) const {
  if (name) {
    const auto it = scoreAt_.find(ScoreKey{mode, pack, *name});
    if (it == scoreAt_.end()) return std::nullopt;
    return scores_[it->second];
  }
  const auto it = bestScoreAt_.find(ScoreSlot{mode, pack});
  if (it == bestScoreAt_.end()) return std::nullopt;
  return scores_[it->second];
}

// Every record is found through an index (a file of many records reads in
// n log n, and a look-up costs no scan); the best of each slot is kept as
// records come, since a record only ever gets better.
RecordOffer RecordBook::OfferTime(PlayMode mode, uint16_t pack, uint8_t level, uint32_t ms, const std::string& name) {
  RecordOffer offer;
  if (!ValidPlayerName(name) || !IsPack(pack) || level > 9 || ms == 0) return offer;
  // Copied before the player's record changes: if the player already holds the slot's best and
  // improves it, a look afterwards would compare ms with itself and miss ComputerBest.
  const std::optional<TimeRecord> computer = BestTime(mode, pack, level);
  // The index given is times_.size(), the position the push_back below gives the new record, so
  // the map and the vector stay in step.
  const auto [at, added] = timeAt_.try_emplace(TimeKey{mode, pack, level, name}, times_.size());
  if (added) {
    times_.push_back(TimeRecord{mode, pack, level, ms, name});
  } else {
    TimeRecord& r = times_[at->second];
    // An equal or slower time is no record: the offer stays all false and version_ is not raised.
    if (ms >= r.Ms) return offer;
    r.Ms = ms;
    offer.Improved = true;
  }
  offer.PlayerBest = true;
  ++version_;
  // Strictly faster only, so on a tie the earlier holder keeps the slot. E.g. A holds 50000 ms and
  // B offers 50000: B's PlayerBest is true, ComputerBest false.
  if (!computer || ms < computer->Ms) {
    bestTimeAt_[TimeSlot{mode, pack, level}] = at->second;
    offer.ComputerBest = true;
  }
  return offer;
}

RecordOffer RecordBook::OfferScore(PlayMode mode, uint16_t pack, int32_t points, const std::string& name) {
  RecordOffer offer;
  if (!ValidPlayerName(name) || !IsPack(pack) || points < 0) return offer;
  const std::optional<ScoreRecord> computer = BestScore(mode, pack);
  const auto [at, added] = scoreAt_.try_emplace(ScoreKey{mode, pack, name}, scores_.size());
  if (added) {
    scores_.push_back(ScoreRecord{mode, pack, points, name});
  } else {
    ScoreRecord& r = scores_[at->second];
    if (points <= r.Points) return offer;
    r.Points = points;
    offer.Improved = true;
  }
  offer.PlayerBest = true;
  ++version_;
  if (!computer || points > computer->Points) {
    bestScoreAt_[ScoreSlot{mode, pack}] = at->second;
    offer.ComputerBest = true;
  }
  return offer;
}

std::optional<OwnLevelRecord> RecordBook::OwnBest(PlayMode mode, const std::string& level,
                                                  const std::string& name) const {
  const auto it = ownAt_.find(OwnKey{mode, level, name});
  if (it == ownAt_.end()) return std::nullopt;
  return own_[it->second];
}

RecordBook::OwnOffer RecordBook::OfferOwnWin(PlayMode mode, const std::string& level, uint32_t ms, int32_t points,
                                             const std::string& name) {
  OwnOffer offer;
  // No computer-wide best is kept for own levels, so ComputerBest is never set here.
  if (!ValidPlayerName(name) || !IsLevelKey(level) || ms == 0 || points < 0) return offer;
  const auto [at, added] = ownAt_.try_emplace(OwnKey{mode, level, name}, own_.size());
  if (added) {
    own_.push_back(OwnLevelRecord{mode, level, ms, points, name});
    offer.Time.PlayerBest = offer.Points.PlayerBest = true;
  } else {
    OwnLevelRecord& r = own_[at->second];
    if (ms < r.Ms) {
      r.Ms = ms;
      offer.Time.PlayerBest = offer.Time.Improved = true;
    }
    if (points > r.Points) {
      r.Points = points;
      offer.Points.PlayerBest = offer.Points.Improved = true;
    }
  }
  if (offer.Time.PlayerBest || offer.Points.PlayerBest) ++version_;
  return offer;
}

std::string LevelRecordKey(std::string_view levelBytes) {
  // The inner crc32(0, Z_NULL, 0) gives the starting value the outer call continues from.
  const uLong crc = ::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(levelBytes.data()),
                            static_cast<uInt>(levelBytes.size()));
  char hex[9];
  // %08lx pads to eight lower-case digits, matching IsLevelKey; the mask keeps 32 bits where uLong
  // is wider.
  std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc & 0xFFFFFFFFul));
  return hex;
}

std::string FormatPlayTime(uint32_t ms) {
  // E.g. 83456 ms: 834 tenths, 834 / 600 = 1 minute, 834 / 10 = 83 and 83 % 60 = 23 seconds,
  // giving "1:23.4"; minutes have no upper bound.
  const uint32_t tenths = ms / 100;
  const uint32_t minutes = tenths / 600, seconds = tenths / 10 % 60;
  return std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds) + "." +
         std::to_string(tenths % 10);
}

// The generated wave files as a listener meets them: the right lengths, no
// clipping or DC offset, effects at one loudness that start and end in
// silence, and music loops that join themselves without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/Sound.h"

namespace fs = std::filesystem;

namespace {

// The folder is fixed at build time through ZB_GAME_DIR, so these tests read the waves the game
// itself loads.
const fs::path kGameDir = ZB_GAME_DIR;
// The folder must hold exactly these twelve waves. The two music loops are checked for length and
// for their seam, and the ten effects for length, loudness and silent ends.
const char* const kMusic[] = {"mainmenu.wav", "ingame.wav"};
const char* const kEffects[] = {"click.wav", "match.wav", "nomatch.wav", "crack.wav", "unlock.wav",
                                "bomb.wav",  "star.wav",  "tool.wav",    "alarm.wav", "time.wav"};

// Samples stays empty when the file is not 16-bit or has no "fmt " chunk, and the tests assert on
// that. Seconds counts only the first channel's frames.
struct Wave {
  uint32_t Rate = 0, Channels = 0, Bits = 0, DurationMs = 0;
  std::vector<std::vector<double>> Samples;  // per channel, -1..1
  double Seconds() const { return Samples.empty() ? 0 : static_cast<double>(Samples[0].size()) / Rate; }
};

// Reads the bytes from the highest offset down, so the byte at `at` ends up lowest
// (little-endian). For example, the bytes 0x10 0x27 read as 0x2710, which is 10000.
uint32_t Le(const std::string& d, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(d[at + i]);
  return v;
}

// Reads a 16-bit PCM wave; the game's own check validates it first.
Wave Parse(const std::string& data, const std::string& name) {
  Wave w;
  w.DurationMs = platform::WaveDurationMs(data, name);
  // Chunks start at offset 12, past "RIFF", its size and "WAVE". Each chunk is an 8-byte tag and
  // size followed by its body.
  size_t at = 12, dataAt = 0, dataSize = 0;
  while (at + 8 <= data.size()) {
    const uint32_t size = Le(data, at + 4, 4);
    if (data.compare(at, 4, "fmt ") == 0) {
      // These offsets within the "fmt " chunk (channels at +10, rate at +12, bits at +22) follow
      // the standard WAVE format layout.
      w.Channels = Le(data, at + 10, 2);
      w.Rate = Le(data, at + 12, 4);
      w.Bits = Le(data, at + 22, 2);
    } else if (data.compare(at, 4, "data") == 0) {
      dataAt = at + 8;
      // Clamped so that a size larger than the bytes actually present cannot reach past the end of
      // the file.
      dataSize = std::min<size_t>(size, data.size() - dataAt);
    }
    // Chunk bodies are padded to an even length: a 5-byte chunk moves `at` forward by 14, not 13.
    at += 8 + size + (size & 1);
  }
  if (w.Bits != 16 || w.Channels == 0) return w;
  // Each frame holds one 2-byte sample per channel, so 4000 bytes of stereo give 1000 frames. Any
  // trailing partial frame is dropped.
  const size_t frames = dataSize / (2 * w.Channels);
  w.Samples.assign(w.Channels, std::vector<double>(frames));
  for (size_t f = 0; f < frames; ++f)
    for (uint32_t c = 0; c < w.Channels; ++c)
      w.Samples[c][f] = static_cast<int16_t>(Le(data, dataAt + 2 * (f * w.Channels + c), 2)) / 32768.0;
  return w;
}

// Every wave in the game folder, read once for all the tests.
const std::map<std::string, Wave>& Waves() {
  // A function-local static, so the folder is read and parsed only once for the whole test run.
  static const std::map<std::string, Wave> waves = [] {
    std::map<std::string, Wave> m;
    for (const auto& entry : fs::directory_iterator(kGameDir)) {
      if (entry.path().extension() != ".wav") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string data{std::istreambuf_iterator<char>(in), {}};
      m[entry.path().filename().string()] = Parse(data, entry.path().string());
    }
    return m;
  }();
  return waves;
}

const Wave& Get(const std::string& name) {
  // An unknown name yields an empty wave, so the callers fail on their assertions instead of
  // dereferencing end().
  static const Wave none;
  auto it = Waves().find(name);
  return it == Waves().end() ? none : it->second;
}

// The RMS of the loudest 100 ms, in dBFS: how loud a short sound is heard.
double LoudestRmsDb(const Wave& w) {
  // The window is a tenth of a second in samples; at 22050 Hz that is 2205. Power is averaged over
  // the channels.
  const size_t window = w.Rate / 10, n = w.Samples[0].size();
  std::vector<double> power(n, 0.0);
  for (const auto& ch : w.Samples)
    for (size_t i = 0; i < n; ++i) power[i] += ch[i] * ch[i] / static_cast<double>(w.Channels);
  double sum = 0, loudest = 0;
  for (size_t i = 0; i < n; ++i) {
    sum += power[i];
    if (i >= window) sum -= power[i - window];
    // The running sum is always divided by the full window, so the first 100 ms read quieter than
    // they are. The 1e-20 floor turns silence into -200 dB rather than log10(0).
    loudest = std::max(loudest, sum / static_cast<double>(window));
  }
  return 10 * std::log10(std::max(loudest, 1e-20));
}

TEST(SoundFiles, EveryWaveIsSixteenBitPcmOfTheRightLength) {
  EXPECT_EQ(Waves().size(), std::size(kMusic) + std::size(kEffects)) << "an unexpected or missing wave file";
  for (const auto& [name, w] : Waves()) {
    SCOPED_TRACE(name);
    ASSERT_EQ(w.Bits, 16u);
    ASSERT_FALSE(w.Samples.empty());
    // The game's WaveDurationMs and the parsed frame count must agree to within 1 ms.
    EXPECT_NEAR(w.DurationMs, w.Seconds() * 1000, 1.0) << "the game's own measure disagrees";
  }
  for (const char* name : kMusic) EXPECT_GE(Get(name).Seconds(), 45.0) << name;
  for (const char* name : kEffects) {
    EXPECT_GE(Get(name).Seconds(), 0.05) << name;
    EXPECT_LE(Get(name).Seconds(), 1.5) << name;
  }
}

TEST(SoundFiles, NoneClipsOrCarriesDcOffset) {
  for (const auto& [name, w] : Waves())
    for (const auto& ch : w.Samples) {
      double peak = 0, sum = 0;
      for (double v : ch) peak = std::max(peak, std::abs(v)), sum += v;
      EXPECT_LT(peak, 0.95) << name << " reaches full scale";
      EXPECT_LT(std::abs(sum / static_cast<double>(ch.size())), 0.002) << name << " has a DC offset";
    }
}

TEST(SoundFiles, EffectsShareOneLoudness) {
  std::vector<std::pair<double, std::string>> levels;
  for (const char* name : kEffects)
    if (!Get(name).Samples.empty()) levels.push_back({LoudestRmsDb(Get(name)), name});
  ASSERT_EQ(levels.size(), std::size(kEffects));
  std::vector<std::pair<double, std::string>> sorted = levels;
  std::sort(sorted.begin(), sorted.end());
  // With exactly ten effects (asserted just above), sorted[4] and sorted[5] are the middle two,
  // and their mean is the median.
  const double median = (sorted[4].first + sorted[5].first) / 2;
  EXPECT_GT(median, -24.0) << "the effects are all too quiet";
  for (const auto& [db, name] : levels) EXPECT_NEAR(db, median, 4.0) << name << " stands out";
}

TEST(SoundFiles, EffectsStartAndEndInSilence) {
  for (const char* name : kEffects) {
    const Wave& w = Get(name);
    ASSERT_FALSE(w.Samples.empty()) << name;
    for (const auto& ch : w.Samples) {
      EXPECT_LT(std::abs(ch.front()), 0.002) << name << " starts with a click";
      EXPECT_LT(std::abs(ch.back()), 0.002) << name << " ends with a click";
    }
  }
}

// Played again from its start the moment it ends, a loop must not jump: the
// step from its last sample to its first is no bigger than the steps the
// music takes anyway.
TEST(SoundFiles, MusicJoinsItselfWithoutAJump) {
  for (const char* name : kMusic) {
    const Wave& w = Get(name);
    ASSERT_FALSE(w.Samples.empty()) << name;
    for (const auto& ch : w.Samples) {
      // Each step is the absolute difference between neighbouring samples. nth_element places the
      // median step at the middle without a full sort.
      std::vector<double> steps(ch.size() - 1);
      for (size_t i = 1; i < ch.size(); ++i) steps[i - 1] = std::abs(ch[i] - ch[i - 1]);
      std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
      const double typical = steps[steps.size() / 2];
      EXPECT_GT(typical, 0.0) << name << " is silent";
      // The seam from the last sample back to the first may be at most four times the median step.
      EXPECT_LT(std::abs(ch.back() - ch.front()), 4 * typical) << name;
    }
  }
}

}  // namespace

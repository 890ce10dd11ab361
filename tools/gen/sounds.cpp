// The twelve wave files: ten short effects (16-bit mono, 44100 Hz) and two
// music loops (16-bit mono, 22050 Hz).
//
// Every sound starts and ends at zero through its envelope, so nothing
// clicks. Each music loop is an exact number of beats long and every note is
// released before the loop's end, so the loop joins itself without a click
// when the game plays it again from the start.
//
// Sections: the wave writer; synthesis helpers; the effects; the music.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "tools/gen/Gen.h"

namespace gen {
namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr int kEffectRate = 44100, kMusicRate = 22050;

// --- the wave writer ------------------------------------------------------------

void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutU16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

// Writes mono 16-bit PCM; samples are in -1..1 and are clipped there.
void WriteWave(const std::filesystem::path& path, const std::vector<double>& samples, int rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  PutU32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, static_cast<uint32_t>(rate));
  PutU32(out, static_cast<uint32_t>(rate * 2));
  PutU16(out, 2);
  PutU16(out, 16);
  out += "data";
  PutU32(out, dataBytes);
  for (double s : samples) {
    const double c = std::clamp(s, -1.0, 1.0);
    PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0))));
  }
  std::ofstream f(path, std::ios::binary);
  if (!f) platform::ThrowCannotOpen(path.string());
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!f) platform::ThrowCannotOpen(path.string());
}

// --- synthesis helpers ------------------------------------------------------------

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Attack, exponential decay, and a short cosine release that reaches zero at
// the end of the given length.
double Envelope(double t, double length, double attack, double decay, double release = 0.01) {
  if (t < 0 || t >= length) return 0;
  double e = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack) : 1.0;
  e *= std::exp(-(t > attack ? t - attack : 0) / decay);
  const double left = length - t;
  if (left < release) e *= 0.5 - 0.5 * std::cos(std::numbers::pi * left / release);
  return e;
}

// Peak to `level`, and a 2 ms fade at both ends in case a sound does not
// start or end at exactly zero.
void Finish(std::vector<double>& s, double level, int rate) {
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::abs(v));
  if (peak > 0)
    for (double& v : s) v *= level / peak;
  const int fade = std::min<int>(rate / 500, static_cast<int>(s.size() / 2));
  for (int i = 0; i < fade; ++i) {
    const double g = static_cast<double>(i) / fade;
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

std::vector<double> Silence(double seconds, int rate) {
  return std::vector<double>(static_cast<size_t>(seconds * rate), 0.0);
}

// A bell-like tone: a few partials, the higher ones dying faster.
void AddBell(std::vector<double>& s, int rate, double start, double hz, double length, double amp,
             double decay, double inharmonic = 0.0) {
  const double partials[][2] = {{1, 1.0}, {2 + inharmonic, 0.45}, {3 + 2 * inharmonic, 0.22}, {4.2, 0.1}};
  const size_t i0 = static_cast<size_t>(start * rate);
  for (size_t i = i0; i < s.size(); ++i) {
    const double t = static_cast<double>(i - i0) / rate;
    if (t >= length) break;
    double v = 0;
    for (const auto& p : partials)
      v += p[1] * std::sin(kTau * hz * p[0] * t) * Envelope(t, length, 0.003, decay / p[0]);
    s[i] += amp * v;
  }
}

// One-pole low-pass over white noise, shaped by an envelope function.
template <typename Env>
void AddNoise(std::vector<double>& s, int rate, double start, double length, double amp, double cutoffHz,
              Env env, uint64_t seed) {
  Rng rng(seed);
  const double a = 1 - std::exp(-kTau * cutoffHz / rate);
  double lp = 0;
  const size_t i0 = static_cast<size_t>(start * rate);
  for (size_t i = i0; i < s.size(); ++i) {
    const double t = static_cast<double>(i - i0) / rate;
    if (t >= length) break;
    lp += a * (rng.Range(-1, 1) - lp);
    s[i] += amp * lp * env(t);
  }
}

// A sine whose pitch glides from hz0 to hz1 over the length.
void AddGlide(std::vector<double>& s, int rate, double start, double hz0, double hz1, double length, double amp,
              double decay, int harmonics = 1) {
  double phase = 0;
  const size_t i0 = static_cast<size_t>(start * rate);
  for (size_t i = i0; i < s.size(); ++i) {
    const double t = static_cast<double>(i - i0) / rate;
    if (t >= length) break;
    const double hz = hz0 * std::pow(hz1 / hz0, t / length);
    phase += kTau * hz / rate;
    double v = 0;
    for (int h = 1; h <= harmonics; h += 2) v += std::sin(h * phase) / h;
    s[i] += amp * v * Envelope(t, length, 0.004, decay);
  }
}

// --- the effects -----------------------------------------------------------------

std::vector<double> Click() {
  auto s = Silence(0.06, kEffectRate);
  AddBell(s, kEffectRate, 0, 2200, 0.06, 0.6, 0.012);
  AddNoise(s, kEffectRate, 0, 0.02, 0.5, 6000, [](double t) { return Envelope(t, 0.02, 0.001, 0.004); }, 11);
  Finish(s, 0.6, kEffectRate);
  return s;
}

// Objects cleared: a bright two-note chime.
std::vector<double> Match() {
  auto s = Silence(0.45, kEffectRate);
  AddBell(s, kEffectRate, 0.0, MidiHz(84), 0.4, 0.7, 0.16);
  AddBell(s, kEffectRate, 0.07, MidiHz(91), 0.38, 0.6, 0.16);
  Finish(s, 0.7, kEffectRate);
  return s;
}

// A refused action: a low falling buzz.
std::vector<double> NoMatch() {
  auto s = Silence(0.32, kEffectRate);
  AddGlide(s, kEffectRate, 0, 260, 150, 0.32, 0.6, 0.15, 5);
  Finish(s, 0.6, kEffectRate);
  return s;
}

// A dark floor cracking: a quick series of dry snaps over a crumbling noise.
std::vector<double> Crack() {
  auto s = Silence(0.45, kEffectRate);
  AddNoise(s, kEffectRate, 0, 0.45, 0.5, 2500, [](double t) { return Envelope(t, 0.45, 0.002, 0.09); }, 21);
  Rng rng(22);
  double t = 0;
  for (int i = 0; i < 7; ++i) {
    AddNoise(s, kEffectRate, t, 0.03, 1.0 - i * 0.11, 9000, [](double u) { return Envelope(u, 0.03, 0.0005, 0.006); },
             30 + i);
    AddBell(s, kEffectRate, t, rng.Range(700, 1400), 0.05, 0.25, 0.012, 0.3);
    t += rng.Range(0.02, 0.06);
  }
  Finish(s, 0.75, kEffectRate);
  return s;
}

// A net torn: a metallic twang and a snap.
std::vector<double> Unlock() {
  auto s = Silence(0.5, kEffectRate);
  AddNoise(s, kEffectRate, 0, 0.05, 0.8, 7000, [](double t) { return Envelope(t, 0.05, 0.001, 0.01); }, 41);
  AddBell(s, kEffectRate, 0.01, 660, 0.48, 0.5, 0.12, 0.37);
  AddBell(s, kEffectRate, 0.09, 990, 0.4, 0.45, 0.1, 0.41);
  Finish(s, 0.7, kEffectRate);
  return s;
}

// The bomb: a deep thump under a long rumble.
std::vector<double> BombSound() {
  auto s = Silence(1.3, kEffectRate);
  AddGlide(s, kEffectRate, 0, 90, 28, 0.9, 1.0, 0.25);
  AddNoise(s, kEffectRate, 0, 1.3, 0.9, 900, [](double t) { return Envelope(t, 1.3, 0.005, 0.35); }, 51);
  AddNoise(s, kEffectRate, 0, 0.15, 0.6, 5000, [](double t) { return Envelope(t, 0.15, 0.001, 0.03); }, 52);
  Finish(s, 0.85, kEffectRate);
  return s;
}

// The fire tool: a rising whoosh with sparkles.
std::vector<double> Star() {
  auto s = Silence(1.0, kEffectRate);
  Rng rng(61);
  AddNoise(s, kEffectRate, 0, 1.0, 0.6, 3000,
           [](double t) { return std::sin(std::numbers::pi * t) * (0.4 + 0.6 * t); }, 62);
  for (int i = 0; i < 14; ++i)
    AddBell(s, kEffectRate, 0.05 + i * 0.06, MidiHz(84 + rng.Below(4) * 3), 0.25, 0.22, 0.06);
  Finish(s, 0.7, kEffectRate);
  return s;
}

// A tool fully charged: a rising arpeggio.
std::vector<double> Tool() {
  auto s = Silence(0.75, kEffectRate);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) AddBell(s, kEffectRate, i * 0.09, MidiHz(notes[i]), 0.45, 0.5, 0.15);
  AddGlide(s, kEffectRate, 0, 300, 1200, 0.4, 0.15, 0.3, 3);
  Finish(s, 0.7, kEffectRate);
  return s;
}

// Low time: two soft beeps in one second; the game plays it again and again.
std::vector<double> Alarm() {
  auto s = Silence(1.0, kEffectRate);
  for (double start : {0.0, 0.35})
    AddGlide(s, kEffectRate, start, 880, 880, 0.2, 0.5, 0.5, 3);
  Finish(s, 0.55, kEffectRate);
  return s;
}

// Extra time: tick-tock, then a chime.
std::vector<double> Time() {
  auto s = Silence(0.9, kEffectRate);
  AddBell(s, kEffectRate, 0.0, 1900, 0.05, 0.5, 0.01, 0.5);
  AddBell(s, kEffectRate, 0.16, 1400, 0.05, 0.5, 0.01, 0.5);
  AddBell(s, kEffectRate, 0.32, MidiHz(88), 0.55, 0.6, 0.22);
  AddBell(s, kEffectRate, 0.32, MidiHz(81), 0.55, 0.4, 0.22);
  Finish(s, 0.7, kEffectRate);
  return s;
}

// --- the music -----------------------------------------------------------------

struct Note {
  double Beat, Beats;  // start and length in beats
  int Midi;
};

class Song {
 public:
  Song(int bpm, int beats) : beat_(60.0 / bpm), samples_(static_cast<size_t>(beats * 60.0 / bpm * kMusicRate)) {}

  // A plucked, marimba-like voice.
  void Pluck(const Note& n, double amp) {
    Voice(n, amp, 0.005, 0.35, [](double ph) { return std::sin(ph) + 0.25 * std::sin(3 * ph) + 0.1 * std::sin(4 * ph); });
  }
  // The lead: soft, with a little vibrato.
  void Lead(const Note& n, double amp) {
    Voice(n, amp, 0.02, 0.9, [](double ph) { return std::sin(ph) + 0.3 * std::sin(2 * ph) + 0.12 * std::sin(3 * ph); },
          true);
  }
  void Bass(const Note& n, double amp) {
    Voice(n, amp, 0.01, 0.5, [](double ph) { return std::sin(ph) + 0.35 * std::sin(2 * ph); });
  }
  void Pad(const Note& n, double amp) {
    Voice(n, amp, 0.25, 4.0, [](double ph) { return std::sin(ph) + 0.15 * std::sin(2 * ph); });
  }
  void Kick(double beat, double amp) {
    const size_t i0 = Index(beat);
    double phase = 0;
    for (size_t i = i0; i < std::min(samples_.size(), i0 + kMusicRate / 5); ++i) {
      const double t = static_cast<double>(i - i0) / kMusicRate;
      phase += kTau * (50 + 90 * std::exp(-t / 0.03)) / kMusicRate;
      samples_[i] += amp * std::sin(phase) * Envelope(t, 0.2, 0.002, 0.07);
    }
  }
  void Hat(double beat, double amp, uint64_t seed) {
    Rng rng(seed);
    double prev = 0;
    const size_t i0 = Index(beat);
    for (size_t i = i0; i < std::min(samples_.size(), i0 + kMusicRate / 20); ++i) {
      const double t = static_cast<double>(i - i0) / kMusicRate;
      const double n = rng.Range(-1, 1);
      samples_[i] += amp * (n - prev) * Envelope(t, 0.05, 0.001, 0.012);  // high-passed
      prev = n;
    }
  }
  std::vector<double> Take(double level) {
    Finish(samples_, level, kMusicRate);
    return std::move(samples_);
  }

 private:
  size_t Index(double beat) const { return static_cast<size_t>(std::lround(beat * beat_ * kMusicRate)); }

  template <typename Wave>
  void Voice(const Note& n, double amp, double attack, double decay, Wave wave, bool vibrato = false) {
    const size_t i0 = Index(n.Beat);
    // Every note ends, released, before the loop's end.
    const size_t i1 = std::min(samples_.size(), Index(n.Beat + n.Beats));
    const double length = static_cast<double>(i1 - i0) / kMusicRate, hz = MidiHz(n.Midi);
    double phase = 0;
    for (size_t i = i0; i < i1; ++i) {
      const double t = static_cast<double>(i - i0) / kMusicRate;
      const double f = vibrato ? hz * (1 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, t * 3)) : hz;
      phase += kTau * f / kMusicRate;
      samples_[i] += amp * wave(phase) * Envelope(t, length, attack, decay, 0.03);
    }
  }

  double beat_;
  std::vector<double> samples_;
};

// Chords as MIDI roots with their quality (0 major, 1 minor).
struct Chord {
  int Root;
  bool Minor;
};

// The menu: a calm, warm tune at 120 beats a minute, 8 bars of 4 (16 s).
std::vector<double> MenuMusic() {
  Song song(120, 32);
  const Chord chords[8] = {{60, false}, {57, true}, {53, false}, {55, false},
                           {60, false}, {57, true}, {53, false}, {55, false}};
  for (int bar = 0; bar < 8; ++bar) {
    const Chord c = chords[bar];
    const int third = c.Minor ? 3 : 4;
    const double b0 = bar * 4.0;
    song.Pad({b0, 4, c.Root}, 0.10);
    song.Pad({b0, 4, c.Root + third}, 0.08);
    song.Pad({b0, 4, c.Root + 7}, 0.08);
    song.Bass({b0, 1.9, c.Root - 24}, 0.5);
    song.Bass({b0 + 2, 1.9, c.Root - 17}, 0.4);
    const int arp[8] = {0, 7, 12, third + 12, 12, 7, third, 7};
    for (int i = 0; i < 8; ++i) song.Pluck({b0 + i * 0.5, 0.5, c.Root + arp[i]}, 0.16);
    for (int i = 0; i < 4; ++i) song.Hat(b0 + i + 0.5, 0.05, 100 + bar * 4 + i);
  }
  const Note melody[] = {
      {0, 1.5, 76},  {1.5, 0.5, 74}, {2, 2, 72},    {4, 1, 72},    {5, 1, 74},  {6, 2, 76},
      {8, 1.5, 77},  {9.5, 0.5, 76}, {10, 1, 74},   {11, 1, 72},   {12, 3, 74}, {16, 1.5, 76},
      {17.5, 0.5, 79}, {18, 2, 81},  {20, 1, 79},   {21, 1, 76},   {22, 2, 72}, {24, 1.5, 77},
      {25.5, 0.5, 76}, {26, 1, 74},  {27, 1, 71},   {28, 3.5, 72},
  };
  for (const Note& n : melody) song.Lead(n, 0.32);
  return song.Take(0.7);
}

// In the game: livelier, 140 beats a minute, 8 bars of 4 (about 13.7 s).
std::vector<double> GameMusic() {
  Song song(140, 32);
  const Chord chords[8] = {{57, true}, {53, false}, {60, false}, {55, false},
                           {57, true}, {53, false}, {62, true},  {64, false}};
  for (int bar = 0; bar < 8; ++bar) {
    const Chord c = chords[bar];
    const int third = c.Minor ? 3 : 4;
    const double b0 = bar * 4.0;
    song.Pad({b0, 4, c.Root + third}, 0.06);
    song.Pad({b0, 4, c.Root + 7}, 0.06);
    const int bass[8] = {0, 0, 12, 0, 7, 0, 12, 7};
    for (int i = 0; i < 8; ++i) song.Bass({b0 + i * 0.5, 0.45, c.Root - 24 + bass[i]}, 0.42);
    for (int i = 0; i < 4; ++i) {
      if (i % 2 == 0) song.Kick(b0 + i, 0.55);
      song.Hat(b0 + i + 0.5, 0.07, 300 + bar * 8 + i);
      song.Hat(b0 + i, 0.035, 600 + bar * 8 + i);
    }
    const int arp[4] = {12, third + 12, 19, third + 12};
    for (int i = 0; i < 4; ++i) song.Pluck({b0 + i + 0.5, 0.5, c.Root + arp[i]}, 0.12);
  }
  const Note melody[] = {
      {0, 0.5, 81},  {0.5, 0.5, 84}, {1, 1, 83},     {2, 0.5, 81},  {2.5, 0.5, 79}, {3, 1, 76},
      {4, 0.5, 77},  {4.5, 0.5, 81}, {5, 1, 79},     {6, 2, 77},    {8, 0.5, 79},   {8.5, 0.5, 76},
      {9, 1, 72},    {10, 0.5, 74},  {10.5, 0.5, 76}, {11, 1, 79},  {12, 1.5, 78},  {13.5, 0.5, 79},
      {14, 2, 74},   {16, 0.5, 81},  {16.5, 0.5, 84}, {17, 1, 83},  {18, 0.5, 81},  {18.5, 0.5, 79},
      {19, 1, 76},   {20, 0.5, 77},  {20.5, 0.5, 81}, {21, 1, 84},  {22, 2, 81},    {24, 1, 77},
      {25, 1, 74},   {26, 1, 77},    {27, 1, 81},    {28, 1, 80},   {29, 1, 76},    {30, 1.5, 71},
  };
  for (const Note& n : melody) song.Lead(n, 0.26);
  return song.Take(0.7);
}

}  // namespace

void WriteSounds(const std::filesystem::path& dir) {
  auto effect = [&](const char* name, const std::vector<double>& s) {
    WriteWave(dir / name, s, kEffectRate);
  };
  effect("click.wav", Click());
  effect("match.wav", Match());
  effect("nomatch.wav", NoMatch());
  effect("crack.wav", Crack());
  effect("unlock.wav", Unlock());
  effect("bomb.wav", BombSound());
  effect("star.wav", Star());
  effect("tool.wav", Tool());
  effect("alarm.wav", Alarm());
  effect("time.wav", Time());
  WriteWave(dir / "mainmenu.wav", MenuMusic(), kMusicRate);
  WriteWave(dir / "ingame.wav", GameMusic(), kMusicRate);
}

}  // namespace gen

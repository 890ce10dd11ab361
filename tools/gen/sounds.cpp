// The twelve wave files: ten short effects (16-bit mono, 44100 Hz) written
// here, and the two music loops (music.cpp).
//
// The effects are brought to one loudness so that none jumps out over the
// others: the same loudness as heard, taken as the power of the loudest
// 100 ms after the ear weighting of loudness meters (so a hiss does not
// outshout a thump of the same power, nor a long ring a short knock), give
// or take a small trim where a sound should sit back: a click stays
// discreet, a refusal should not scold, the bomb must not hurt, and a beep
// that repeats for half a minute must not tire. Peaks stay below -1 dBFS.
// Every effect is rid of any DC offset and faded at both ends, so nothing
// clicks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "tools/gen/Gen.h"
#include "tools/gen/synth.h"

namespace gen {
namespace synth {

void WriteWave(const std::filesystem::path& path, const Sound& sound) {
  auto u16 = [](std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  auto u32 = [&](std::string& s, uint32_t v) {
    u16(s, v & 0xFFFF);
    u16(s, v >> 16);
  };
  const uint32_t channels = static_cast<uint32_t>(sound.Channels.size());
  const uint32_t dataBytes = static_cast<uint32_t>(sound.Frames() * channels * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  u32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  u32(out, 16);
  u16(out, 1);  // PCM
  u16(out, channels);
  u32(out, static_cast<uint32_t>(sound.Rate));
  u32(out, static_cast<uint32_t>(sound.Rate) * channels * 2);
  u16(out, channels * 2);
  u16(out, 16);
  out += "data";
  u32(out, dataBytes);
  for (size_t i = 0; i < sound.Frames(); ++i)
    for (const auto& ch : sound.Channels) {
      const long v = std::lround(std::clamp(ch[i], -1.0, 1.0) * 32767.0);
      u16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
  std::ofstream f(path, std::ios::binary);
  if (!f) platform::ThrowCannotOpen(path.string());
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!f) platform::ThrowCannotOpen(path.string());
}

}  // namespace synth

namespace {

using namespace synth;

constexpr int kRate = 44100;
// The common loudness of the effects, and their peak ceiling.
constexpr double kEffectLoudnessDb = -15.0, kCeilingDb = -1.0;

using Samples = std::vector<double>;

Samples Blank(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0); }

size_t At(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

// A partial of a struck tone: its frequency as a multiple of the note's, its
// level, and how long it takes to fall to 1/e.
struct Partial {
  double Ratio, Amp, Decay;
};

// A struck or plucked tone: every partial rings and dies at its own rate
// after a raised-cosine attack. The pitch may slide by `glide` (a frequency
// ratio) with time constant `glideTime`, as a drum skin or a bar settles.
void Strike(Samples& s, double start, double hz, std::initializer_list<Partial> partials, double amp,
            double attack = 0.002, double glide = 1.0, double glideTime = 0.1) {
  const size_t i0 = At(start);
  for (const Partial& p : partials) {
    if (hz * p.Ratio * std::max(1.0, glide) > kRate * 0.45) continue;  // would alias
    Phase phase;
    double level = amp * p.Amp, slide = 1.0;
    const double fall = std::exp(-1.0 / (p.Decay * kRate)), settle = std::exp(-1.0 / (glideTime * kRate));
    for (size_t i = i0; i < s.size() && level > 1e-5; ++i) {
      const double t = static_cast<double>(i - i0) / kRate;
      const double f = hz * p.Ratio * (glide == 1.0 ? 1.0 : std::pow(glide, 1 - slide));
      s[i] += level * Ramp(t, attack) * Sine(phase, f / kRate);
      level *= fall;
      slide *= settle;
    }
  }
}

// A burst of noise through a filter, shaped by an envelope of time.
template <typename Shape>
void Burst(Samples& s, double start, double length, double amp, Biquad filter, Shape shape, uint64_t seed) {
  Noise noise(seed);
  const size_t i0 = At(start);
  for (size_t i = i0; i < std::min(s.size(), i0 + At(length)); ++i)
    s[i] += amp * shape(static_cast<double>(i - i0) / kRate) * filter.Run(noise.Next());
}

Biquad LowPass(double hz, double q = 0.707) { return Biquad(Biquad::Kind::LowPass, kRate, hz, q); }
Biquad HighPass(double hz, double q = 0.707) { return Biquad(Biquad::Kind::HighPass, kRate, hz, q); }
Biquad BandPass(double hz, double q) { return Biquad(Biquad::Kind::BandPass, kRate, hz, q); }

// Attack, then an exponential fall with time constant `decay`.
auto Hit(double attack, double decay) {
  return [=](double t) { return Ramp(t, attack) * std::exp(-std::max(0.0, t - attack) / decay); };
}

// A raised-cosine fade to silence from `start` over `length` seconds, for
// tails that would otherwise still ring at the end of the buffer.
void FadeOut(Samples& s, double start, double length) {
  for (size_t i = At(start); i < s.size(); ++i) s[i] *= 1 - Ramp(static_cast<double>(i) / kRate - start, length);
}

// Finishes an effect: no DC (a gentle high-pass well below anything heard),
// the common loudness give or take `trimDb`, and faded ends.
Sound Master(Samples s, double trimDb) {
  Biquad dc = HighPass(25);
  for (double& v : s) v = dc.Run(v);
  Sound out{kRate, {}};
  out.Channels.push_back(std::move(s));
  FadeEnds(out, 0.004);
  Normalise(out, kEffectLoudnessDb + trimDb, kCeilingDb, true);
  return out;
}

// --- the effects -------------------------------------------------------------

// A soft wooden tick: a short high knock over a rounder body, the very first
// instant softened so it does not snap.
Sound Click() {
  Samples s = Blank(0.06);
  Strike(s, 0, 1750, {{1, 1.0, 0.009}, {2.32, 0.35, 0.005}}, 0.5, 0.0006);
  Strike(s, 0, 540, {{1, 1.0, 0.013}, {2.0, 0.2, 0.007}}, 0.6, 0.0008);
  Burst(s, 0, 0.012, 0.25, BandPass(3200, 0.9), Hit(0.0004, 0.0018), 11);
  Biquad soften = LowPass(6500);
  for (double& v : s) v = soften.Run(v);
  return Master(std::move(s), -4.0);
}

// Objects cleared: a bright glassy chime, two quick notes a fifth apart over
// a soft lower octave, with a slow shimmer from a slightly detuned twin.
Sound Match() {
  // Short, so that the next clearing in a cascade is heard too: a sounding
  // effect is never restarted.
  Samples s = Blank(0.45);
  const double e6 = MidiHz(88), b6 = MidiHz(95);
  Strike(s, 0.0, e6, {{1, 1.0, 0.16}, {1.004, 0.4, 0.16}, {2, 0.3, 0.07}, {3, 0.1, 0.04}, {0.5, 0.25, 0.12}}, 0.6);
  Strike(s, 0.055, b6, {{1, 1.0, 0.19}, {1.003, 0.4, 0.19}, {2, 0.25, 0.07}, {3, 0.06, 0.035}, {0.5, 0.2, 0.12}}, 0.55);
  FadeOut(s, 0.33, 0.12);
  return Master(std::move(s), 0.0);
}

// A refused action: a soft, low, slightly sagging "bonk", like a knuckle on
// a hollow wooden box.
Sound NoMatch() {
  Samples s = Blank(0.32);
  Strike(s, 0, 196, {{1, 1.0, 0.085}, {2, 0.42, 0.045}, {3.01, 0.16, 0.03}, {4.1, 0.05, 0.015}}, 0.8, 0.004, 0.78,
         0.07);
  Burst(s, 0, 0.03, 0.12, BandPass(700, 1.2), Hit(0.001, 0.006), 31);
  Biquad warm = LowPass(2200);
  for (double& v : s) v = warm.Run(v);
  return Master(std::move(s), -1.0);
}

// A dark floor cracking: a sharp split through a stony body (a few damped
// resonances), a couple of smaller splits after it, and grit trickling down.
Sound Crack() {
  Samples excite = Blank(0.5);
  Noise rng(21);
  // The main split and its aftershocks, each a little weaker and duller.
  Burst(excite, 0, 0.06, 1.0, BandPass(2600, 0.5), Hit(0.0003, 0.007), 22);
  double t = 0.03;
  for (int i = 0; i < 4; ++i) {
    Burst(excite, t, 0.04, 0.65 * std::pow(0.7, i), BandPass(2000 - 250 * i, 0.6), Hit(0.0003, 0.004), 23 + i);
    t += rng.Range(0.025, 0.06);
  }
  Samples s(excite.size());
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.6 * excite[i];
  // Stone rings briefly and low; three modes give it a body.
  const double modes[][3] = {{310, 7, 1.0}, {840, 9, 0.7}, {1870, 11, 0.45}};
  for (const auto& m : modes) {
    Biquad body = BandPass(m[0], m[1]);
    for (size_t i = 0; i < s.size(); ++i) s[i] += 2.4 * m[2] * body.Run(excite[i]);
  }
  // Grit: tiny, sparse, fading grains.
  for (int i = 0; i < 26; ++i) {
    const double when = 0.06 + 0.38 * std::pow(rng.Uniform(), 1.6);
    Burst(s, when, 0.006, 0.16 * (1 - when / 0.5), BandPass(rng.Range(2200, 4500), 1.5), Hit(0.0002, 0.0012), 40 + i);
  }
  // A short low rumble of the slab settling.
  Burst(s, 0, 0.4, 0.35, LowPass(260), Hit(0.004, 0.09), 29);
  // Stone dust, not hiss: nothing much above 8 kHz.
  Biquad dull = LowPass(8000);
  for (double& v : s) v = dull.Run(v);
  return Master(std::move(s), 0.0);
}

// A net torn: the snap of a cord and its twang as it springs loose, bending
// down as it slackens, then a light metallic unlatch.
Sound Unlock() {
  Samples s = Blank(0.6);
  Burst(s, 0, 0.02, 0.6, BandPass(2400, 0.9), Hit(0.0004, 0.004), 41);
  // Two strands: each a plucked string fed a short noise pluck.
  const double strands[][3] = {{0.0, 220, 1.0}, {0.035, 329.6, 0.6}};
  for (const auto& st : strands) {
    PluckedString cord(kRate, st[1] * 0.8, 0.35, 0.994);
    Noise pluck(42 + static_cast<uint64_t>(st[1]));
    Biquad pick = LowPass(4500);
    const size_t i0 = At(st[0]);
    const size_t pluckLen = static_cast<size_t>(kRate / st[1]);
    for (size_t i = i0; i < s.size(); ++i) {
      const double t = static_cast<double>(i - i0) / kRate;
      const double in = pick.Run(i - i0 < pluckLen ? pluck.Next() : 0.0);
      const double hz = st[1] * (0.94 + 0.06 * std::exp(-t / 0.05));  // slackening
      s[i] += 0.55 * st[2] * cord.Run(in, hz) * Ramp(t, 0.002);
    }
  }
  Strike(s, 0.09, 2480, {{1, 1.0, 0.03}, {2.71, 0.5, 0.015}}, 0.22, 0.0008);
  Strike(s, 0.115, 1860, {{1, 1.0, 0.04}, {2.63, 0.4, 0.02}}, 0.16, 0.0008);
  // The string decays naturally; this fade only guarantees silence at the end.
  FadeOut(s, 0.42, 0.18);
  return Master(std::move(s), 0.0);
}

// The bomb: a deep, soft-edged thump, the blast's roar closing down, and a
// rumble that rolls away. Loud enough to be felt, never painful.
Sound Bomb() {
  Samples s = Blank(1.4);
  Strike(s, 0, 105, {{1, 1.0, 0.25}, {2, 0.35, 0.08}, {3, 0.12, 0.04}}, 0.7, 0.004, 0.4, 0.09);
  // The roar: noise through a low-pass that closes over half a second.
  Noise noise(51);
  Biquad roar = LowPass(3500, 0.9);
  const auto shape = Hit(0.005, 0.3);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (i % 32 == 0) roar.Set(Biquad::Kind::LowPass, kRate, 300 + 3200 * std::exp(-t / 0.2), 0.9);
    s[i] += 0.9 * shape(t) * roar.Run(noise.Next());
  }
  // A boomy body that small speakers can still carry, and the rumble under it.
  Burst(s, 0, 1.4, 0.9, BandPass(190, 1.8), Hit(0.006, 0.32), 55);
  Burst(
      s, 0, 1.4, 0.45, LowPass(160), [](double t) { return Ramp(t, 0.03) * std::exp(-t / 0.45); }, 52);
  Noise rng(53);
  for (int i = 0; i < 12; ++i) {
    const double when = rng.Range(0.12, 0.8);
    Burst(s, when, 0.01, 0.12 * (1 - when), BandPass(rng.Range(1200, 3200), 1.2), Hit(0.0003, 0.002), 60 + i);
  }
  FadeOut(s, 1.1, 0.3);
  return Master(std::move(s), -1.0);
}

// The fire tool: a rushing whoosh that flares up and dies down, with the
// crackle of burning under it.
Sound Star() {
  Samples s = Blank(1.0);
  Noise noise(61);
  Biquad flame = BandPass(500, 1.1), body = LowPass(420);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The flare: the band sweeps up fast and settles back down.
    if (i % 32 == 0) flame.Set(Biquad::Kind::BandPass, kRate, 450 + 2600 * std::sin(kPi * std::min(1.0, t / 0.7)), 1.1);
    const double swell = Ramp(t, 0.22) * (1 - Ramp(t - 0.22, 0.76));
    const double n = noise.Next();
    s[i] += swell * (0.9 * flame.Run(n) + 0.5 * body.Run(n));
  }
  Noise rng(62);
  for (int i = 0; i < 28; ++i) {
    const double when = rng.Range(0.05, 0.85);
    const double swell = Ramp(when, 0.2) * (1 - Ramp(when - 0.3, 0.6));
    Burst(s, when, 0.006, rng.Range(0.15, 0.5) * swell, BandPass(rng.Range(1500, 4500), 1.4), Hit(0.0002, 0.0009),
          63 + i);
  }
  Biquad soften = LowPass(7000);
  for (double& v : s) v = soften.Run(v);
  return Master(std::move(s), 0.0);
}

// A tool fully charged: a quick rising arpeggio that sparkles off at the
// top, over a soft upward swish.
Sound Tool() {
  Samples s = Blank(0.95);
  const int notes[] = {79, 84, 88, 91, 96};
  for (int i = 0; i < 5; ++i)
    Strike(s, i * 0.055, MidiHz(notes[i]), {{1, 1.0, 0.22}, {2, 0.3, 0.1}, {3, 0.08, 0.05}}, 0.32 + 0.05 * i);
  Noise noise(71);
  Biquad swish = BandPass(1200, 1.4);
  for (size_t i = 0; i < At(0.4); ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (i % 32 == 0) swish.Set(Biquad::Kind::BandPass, kRate, 1200 * std::pow(5.0, t / 0.4), 1.4);
    s[i] += 0.12 * Ramp(t, 0.25) * (1 - Ramp(t - 0.25, 0.15)) * swish.Run(noise.Next());
  }
  Noise rng(72);
  for (int i = 0; i < 7; ++i)
    Strike(s, 0.26 + i * 0.06 + rng.Range(0, 0.03), MidiHz(96 + 3 * rng.Below(4) + (i % 2) * 4),
           {{1, 1.0, 0.07}, {2, 0.2, 0.03}}, 0.1 * (1 - i / 8.0), 0.001);
  return Master(std::move(s), 0.0);
}

// Time running out: a soft, round high-low beep. The game plays it again as
// soon as it ends, for up to half a minute, so it is short, gentle and its
// rests keep the repeats from running together.
Sound Alarm() {
  Samples s = Blank(0.8);
  const double tones[][2] = {{0.0, 880.0}, {0.2, 659.26}};
  for (const auto& tone : tones) {
    Adsr env(kRate, 0.012, 0.35, 0.0, 0.14, 0.05);
    Phase ph;
    const size_t i0 = At(tone[0]);
    for (size_t k = 0, n = env.Length(); k < n && i0 + k < s.size(); ++k) {
      const double p = ph.Step(tone[1] / kRate);
      s[i0 + k] += env.Next() * (SineTable().At(p) + 0.1 * std::sin(2 * kTau * p) + 0.02 * std::sin(3 * kTau * p));
    }
  }
  return Master(std::move(s), -2.0);
}

// Extra time: a bright, rising "ding-ding" of two bells a fourth apart, the
// second left to ring.
Sound Time() {
  Samples s = Blank(1.0);
  const Partial bell[] = {{1, 1.0, 0.3}, {2.0, 0.4, 0.14}, {3.0, 0.15, 0.08}, {4.2, 0.08, 0.04}, {1.002, 0.3, 0.3}};
  auto ding = [&](double start, double hz, double amp, double ring) {
    for (Partial p : bell) {
      p.Decay *= ring;
      Strike(s, start, hz, {p}, amp, 0.0015);
    }
  };
  ding(0.0, MidiHz(84), 0.5, 0.6);
  ding(0.16, MidiHz(89), 0.55, 1.4);
  ding(0.16, MidiHz(96), 0.12, 0.8);
  FadeOut(s, 0.8, 0.2);
  return Master(std::move(s), 0.0);
}

}  // namespace

void WriteSounds(const std::filesystem::path& dir) {
  WriteWave(dir / "click.wav", Click());
  WriteWave(dir / "match.wav", Match());
  WriteWave(dir / "nomatch.wav", NoMatch());
  WriteWave(dir / "crack.wav", Crack());
  WriteWave(dir / "unlock.wav", Unlock());
  WriteWave(dir / "bomb.wav", Bomb());
  WriteWave(dir / "star.wav", Star());
  WriteWave(dir / "tool.wav", Tool());
  WriteWave(dir / "alarm.wav", Alarm());
  WriteWave(dir / "time.wav", Time());
  WriteMusic(dir);
}

}  // namespace gen

// A small synthesis kit shared by the sound effects and the music loops:
// wavetable oscillators, envelopes, filters, a plucked string, a reverb and
// an echo, loudness measurement, a peak limiter and the wave writer.
//
// Everything is plain arithmetic on doubles with seeded noise, so the
// generator writes the same bytes on every run.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "tools/gen/Gen.h"

namespace gen::synth {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }
inline double DbGain(double db) { return std::pow(10.0, db / 20.0); }
inline double GainDb(double gain) { return 20.0 * std::log10(std::max(gain, 1e-12)); }

// Constant-power panning; pan runs from -1 (left) to 1 (right).
inline double PanLeft(double pan) { return std::cos((std::clamp(pan, -1.0, 1.0) + 1) * kPi / 4); }
inline double PanRight(double pan) { return std::sin((std::clamp(pan, -1.0, 1.0) + 1) * kPi / 4); }

// --- oscillators -------------------------------------------------------------

// One cycle of a waveform made of harmonics (the amplitude of the first,
// second, ... harmonic), read with linear interpolation. A table lookup costs
// far less than a sine per partial per sample, and 2048 points keep the
// interpolation error below -90 dB for the dozen harmonics used here.
class Table {
 public:
  static constexpr int kSize = 2048;

  explicit Table(std::initializer_list<double> harmonics) {
    for (int i = 0; i <= kSize; ++i) {
      double v = 0;
      int h = 1;
      for (double a : harmonics) v += a * std::sin(kTau * h++ * i / kSize);
      v_[i] = v;
    }
    double peak = 0;
    for (double v : v_) peak = std::max(peak, std::abs(v));
    for (double& v : v_) v /= peak;
  }

  // phase in cycles, 0 <= phase < 1.
  double At(double phase) const {
    const double x = phase * kSize;
    const int i = static_cast<int>(x);
    return v_[i] + (x - i) * (v_[i + 1] - v_[i]);
  }

 private:
  std::array<double, kSize + 1> v_{};
};

inline const Table& SineTable() {
  static const Table sine{1.0};
  return sine;
}

// A running phase in cycles, kept in [0, 1).
struct Phase {
  double Value = 0;
  double Step(double increment) {
    const double v = Value;
    Value += increment;
    if (Value >= 1) Value -= std::floor(Value);
    return v;
  }
};

inline double Sine(Phase& p, double increment) { return SineTable().At(p.Step(increment)); }

// --- envelopes ---------------------------------------------------------------

// A raised-cosine ramp from 0 to 1 over `length` (0 or less: already 1).
inline double Ramp(double t, double length) {
  if (length <= 0 || t >= length) return 1;
  if (t <= 0) return 0;
  // 0.5 - 0.5 cos(pi t / length), with the cosine read from the sine table.
  return 0.5 - 0.5 * SineTable().At(0.25 + 0.5 * t / length);
}

// A raised-cosine attack, an exponential decay towards the sustain level
// while the note is held, and a release shaped to land exactly on zero, so a
// note never ends in a click however it is cut.
class Adsr {
 public:
  Adsr(double rate, double attack, double decay, double sustain, double gate, double release)
      : attack_(std::max(1.0, attack * rate)),
        gate_(std::max(1.0, gate * rate)),
        release_(std::max(1.0, release * rate)),
        sustain_(sustain),
        decayStep_(std::exp(-1.0 / std::max(1.0, decay * rate))),
        releaseStep_(std::exp(-kDepth / release_)) {}

  size_t Length() const { return static_cast<size_t>(gate_ + release_) + 1; }

  double Next() {
    double v = 0;
    if (n_ < gate_) {
      if (n_ < attack_) {
        v = Ramp(n_, attack_);
      } else {
        v = sustain_ + (1 - sustain_) * decay_;
        decay_ *= decayStep_;
      }
      held_ = v;
    } else {
      v = held_ * std::max(0.0, (release_x_ - kFloor) / (1 - kFloor));
      release_x_ *= releaseStep_;
    }
    ++n_;
    return v;
  }

 private:
  // The release falls like exp(-6 t / release), pulled down to end at zero.
  static constexpr double kDepth = 6.0;
  static inline const double kFloor = std::exp(-kDepth);
  double attack_, gate_, release_, sustain_, decayStep_, releaseStep_;
  double n_ = 0, decay_ = 1, held_ = 0, release_x_ = 1;
};

// --- noise and filters -------------------------------------------------------

class Noise {
 public:
  explicit Noise(uint64_t seed) : rng_(seed) {}
  double Next() { return rng_.Range(-1, 1); }
  double Uniform() { return rng_.Uniform(); }
  double Range(double lo, double hi) { return rng_.Range(lo, hi); }
  int Below(int n) { return rng_.Below(n); }

 private:
  Rng rng_;
};

// The usual second-order sections (low-pass, high-pass, a band-pass whose
// peak gain is 1, and a high shelf raising the highs by `gainDb`); Set may be
// called while running to sweep it.
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass, HighShelf };

  Biquad(Kind kind, double rate, double hz, double q, double gainDb = 0) { Set(kind, rate, hz, q, gainDb); }

  void Set(Kind kind, double rate, double hz, double q, double gainDb = 0) {
    const double w = kTau * std::clamp(hz, 5.0, rate * 0.45) / rate;
    const double c = std::cos(w), alpha = std::sin(w) / (2 * q);
    double b0 = 0, b1 = 0, b2 = 0, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
    switch (kind) {
      case Kind::LowPass:
        b0 = b2 = (1 - c) / 2, b1 = 1 - c;
        break;
      case Kind::HighPass:
        b0 = b2 = (1 + c) / 2, b1 = -(1 + c);
        break;
      case Kind::BandPass:
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
      case Kind::HighShelf: {
        const double A = std::pow(10.0, gainDb / 40), r = 2 * std::sqrt(A) * alpha;
        b0 = A * ((A + 1) + (A - 1) * c + r);
        b1 = -2 * A * ((A - 1) + (A + 1) * c);
        b2 = A * ((A + 1) + (A - 1) * c - r);
        a0 = (A + 1) - (A - 1) * c + r;
        a1 = 2 * ((A - 1) - (A + 1) * c);
        a2 = (A + 1) - (A - 1) * c - r;
        break;
      }
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
  }

  double Run(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// A plucked string (Karplus-Strong) whose length may change while it rings,
// for twangs that bend. `damping` 0..1 dulls it; `sustain` < 1 sets how fast
// it dies.
class PluckedString {
 public:
  PluckedString(double rate, double lowestHz, double damping, double sustain)
      : rate_(rate), line_(static_cast<size_t>(rate / lowestHz) + 4, 0.0), damping_(damping), sustain_(sustain) {}

  double Run(double excitation, double hz) {
    const double delay = std::clamp(rate_ / hz, 2.0, static_cast<double>(line_.size() - 2));
    const size_t n = line_.size();
    const double back = static_cast<double>(at_) + n - delay;
    const size_t i = static_cast<size_t>(back);
    const double f = back - std::floor(back);
    const double d = line_[i % n] * (1 - f) + line_[(i + 1) % n] * f;
    lowpass_ += (1 - damping_) * (d - lowpass_);
    const double y = excitation + sustain_ * lowpass_;
    line_[at_] = y;
    at_ = (at_ + 1) % n;
    return y;
  }

 private:
  double rate_;
  std::vector<double> line_;
  size_t at_ = 0;
  double damping_, sustain_, lowpass_ = 0;
};

// --- spaces: a reverb and an echo ----------------------------------------------

// A Schroeder-Moorer reverb in the well-known "Freeverb" layout: eight damped
// feedback combs in parallel, then four allpasses, per channel, with the right
// channel's delays a little longer for width.
class Reverb {
 public:
  Reverb(double rate, double size, double damping) {
    static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllpasses[] = {556, 441, 341, 225};
    const double scale = rate / 44100.0;
    for (int side = 0; side < 2; ++side) {
      for (int d : kCombs) combs_[side].push_back(Comb{Line(d + side * 23, scale), size, damping});
      for (int d : kAllpasses) allpasses_[side].push_back(Allpass{Line(d + side * 23, scale)});
    }
  }

  // The input is mono: the room is fed one signal and makes two of it.
  void Run(double in, double& outL, double& outR) {
    outL = Side(0, in * kInputGain);
    outR = Side(1, in * kInputGain);
  }

 private:
  static constexpr double kInputGain = 0.015;
  static std::vector<double> Line(int samples44k, double scale) {
    return std::vector<double>(static_cast<size_t>(std::max(1.0, std::round(samples44k * scale))), 0.0);
  }
  struct Comb {
    std::vector<double> Buffer;
    double Feedback, Damping, Store = 0;
    size_t At = 0;
    double Run(double x) {
      const double out = Buffer[At];
      Store = out * (1 - Damping) + Store * Damping;
      Buffer[At] = x + Store * Feedback;
      if (++At == Buffer.size()) At = 0;
      return out;
    }
  };
  struct Allpass {
    std::vector<double> Buffer;
    size_t At = 0;
    double Run(double x) {
      const double held = Buffer[At];
      Buffer[At] = x + held * 0.5;
      if (++At == Buffer.size()) At = 0;
      return held - x;
    }
  };
  double Side(int side, double in) {
    double sum = 0;
    for (Comb& c : combs_[side]) sum += c.Run(in);
    for (Allpass& a : allpasses_[side]) sum = a.Run(sum);
    return sum;
  }
  std::vector<Comb> combs_[2];
  std::vector<Allpass> allpasses_[2];
};

// A ping-pong echo: each repeat crosses to the other side and is a little
// duller than the one before.
class Echo {
 public:
  Echo(size_t delay, double feedback, double dullHz, double rate)
      : left_(delay, 0.0), right_(delay, 0.0), feedback_(feedback), dull_(1 - std::exp(-kTau * dullHz / rate)) {}

  // The input is mono and enters on the left.
  void Run(double in, double& outL, double& outR) {
    outL = left_[at_];
    outR = right_[at_];
    lowL_ += dull_ * (outL - lowL_);
    lowR_ += dull_ * (outR - lowR_);
    left_[at_] = in + feedback_ * lowR_;
    right_[at_] = feedback_ * lowL_;
    if (++at_ == left_.size()) at_ = 0;
  }

 private:
  std::vector<double> left_, right_;
  size_t at_ = 0;
  double feedback_, dull_, lowL_ = 0, lowR_ = 0;
};

// --- finished sounds -------------------------------------------------------------

struct Sound {
  int Rate = 44100;
  std::vector<std::vector<double>> Channels;  // one (mono) or two (left, right)
  size_t Frames() const { return Channels.empty() ? 0 : Channels[0].size(); }
};

// Loudness as the RMS of the sound's body: the mean power of its 10 ms blocks,
// leaving out blocks more than 30 dB below the loudest, so neither leading
// silence, the pause in a two-tone beep nor a long faint tail lowers it.
inline double ActiveRmsDb(const Sound& s) {
  const size_t block = static_cast<size_t>(s.Rate / 100);
  std::vector<double> power;
  for (size_t start = 0; start < s.Frames(); start += block) {
    const size_t end = std::min(s.Frames(), start + block);
    double sum = 0;
    for (const auto& ch : s.Channels)
      for (size_t i = start; i < end; ++i) sum += ch[i] * ch[i];
    power.push_back(sum / static_cast<double>((end - start) * s.Channels.size()));
  }
  const double loudest = *std::max_element(power.begin(), power.end());
  double sum = 0;
  int count = 0;
  for (double p : power)
    if (p >= loudest * 1e-3) sum += p, ++count;
  return 10 * std::log10(std::max(sum / count, 1e-24));
}

// The sound as the ear weighs it (the K-weighting of loudness meters): the
// lowest bass counts less and everything above about 2 kHz a little more.
inline Sound EarWeighted(const Sound& s) {
  Sound w = s;
  for (auto& ch : w.Channels) {
    Biquad shelf(Biquad::Kind::HighShelf, s.Rate, 1681.97, 0.7071752, 3.99984);
    Biquad low(Biquad::Kind::HighPass, s.Rate, 38.1355, 0.5003270);
    for (double& v : ch) v = low.Run(shelf.Run(v));
  }
  return w;
}

// Loudness as heard, for short sounds: the mean power of the loudest 100 ms
// after ear weighting. The ear sums a sound's energy over about that long,
// so a 50 ms click counts for less than a 200 ms chime of the same power;
// deep sounds measure lower than their power, bright ones higher.
inline double LoudnessDb(const Sound& s) {
  const Sound w = EarWeighted(s);
  const size_t block = static_cast<size_t>(s.Rate / 100), window = 10;
  std::vector<double> power;
  for (size_t start = 0; start < w.Frames(); start += block) {
    const size_t end = std::min(w.Frames(), start + block);
    double sum = 0;
    for (const auto& ch : w.Channels)
      for (size_t i = start; i < end; ++i) sum += ch[i] * ch[i];
    power.push_back(sum / static_cast<double>(block * w.Channels.size()));
  }
  power.resize(power.size() + window - 1, 0.0);  // windows may reach past the end
  double loudest = 0, sum = 0;
  for (size_t i = 0; i < power.size(); ++i) {
    sum += power[i];
    if (i >= window) sum -= power[i - window];
    loudest = std::max(loudest, sum / window);
  }
  return 10 * std::log10(std::max(loudest, 1e-24));
}

inline double PeakOf(const Sound& s) {
  double peak = 0;
  for (const auto& ch : s.Channels)
    for (double v : ch) peak = std::max(peak, std::abs(v));
  return peak;
}

// Keeps every peak at or below `ceiling` by lowering the gain smoothly around
// it: the gain each sample needs is spread over 1.5 ms either side (a running
// minimum) and then averaged over the same span, which never lets the average
// exceed what any sample in reach needs. Loud transients are tamed without the
// harshness of clipping.
inline void LimitPeaks(Sound& s, double ceiling) {
  if (PeakOf(s) <= ceiling) return;
  const size_t n = s.Frames(), reach = static_cast<size_t>(s.Rate * 0.0015);
  std::vector<double> need(n, 1.0);
  for (size_t i = 0; i < n; ++i) {
    double peak = 0;
    for (const auto& ch : s.Channels) peak = std::max(peak, std::abs(ch[i]));
    if (peak > ceiling) need[i] = ceiling / peak;
  }
  std::vector<double> low(n);
  std::deque<size_t> window;  // indices of increasing need
  for (size_t i = 0; i < n + reach; ++i) {
    if (i < n) {
      while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
      window.push_back(i);
    }
    if (i < reach) continue;
    const size_t centre = i - reach;
    while (window.front() + reach < centre) window.pop_front();
    low[centre] = need[window.front()];
  }
  std::vector<double> sum(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i) sum[i + 1] = sum[i] + low[i];
  for (size_t i = 0; i < n; ++i) {
    const size_t a = i >= reach ? i - reach : 0, b = std::min(n, i + reach + 1);
    const double gain = std::min(low[i], (sum[b] - sum[a]) / static_cast<double>(b - a) + 1e-12);
    for (auto& ch : s.Channels) ch[i] *= std::min(gain, need[i]);
  }
}

// Brings the sound to `levelDb` (its body's RMS, or its short-term loudness
// as heard when `asHeard`) with its peaks at or below `ceilingDb`. Limiting lowers
// the level a little, so the two steps are repeated until they agree.
inline void Normalise(Sound& s, double levelDb, double ceilingDb, bool asHeard = false) {
  for (int round = 0; round < 4; ++round) {
    const double gain = DbGain(levelDb - (asHeard ? LoudnessDb(s) : ActiveRmsDb(s)));
    for (auto& ch : s.Channels)
      for (double& v : ch) v *= gain;
    LimitPeaks(s, DbGain(ceilingDb));
  }
}

// Raised-cosine fades over the first and last `seconds`.
inline void FadeEnds(Sound& s, double seconds) {
  const size_t n = std::min(s.Frames() / 2, static_cast<size_t>(seconds * s.Rate));
  for (auto& ch : s.Channels)
    for (size_t i = 0; i < n; ++i) {
      const double g = Ramp(static_cast<double>(i), static_cast<double>(n));
      ch[i] *= g;
      ch[ch.size() - 1 - i] *= g;
    }
}

// 16-bit PCM RIFF/WAVE, channels interleaved. Values are rounded, never
// clipped in practice: Normalise keeps them below full scale.
void WriteWave(const std::filesystem::path& path, const Sound& sound);

// The two music loops: mainmenu.wav and ingame.wav.
void WriteMusic(const std::filesystem::path& dir);

}  // namespace gen::synth

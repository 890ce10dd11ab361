// The two music loops, 16-bit stereo at 22050 Hz: a calm, warm piece for the
// menus and a lively, bright one for play. Each is a small arrangement: a
// chord progression on a pad and an arpeggio, a bass line, a melody whose
// phrases come back varied, and (in the game's piece) a soft drum kit, all in
// a little reverb and echo.
//
// The game replays a loop the moment it ends, so each loop must join itself:
// its length is an exact number of bars, and everything that rings on past
// the last bar (note releases, reverb and echo tails) is folded back onto the
// first bars, where it would have sounded had the piece been playing before.
// The reverb and the echo run over the loop twice and the second pass is
// kept, so their tails at the start are the ones the end leaves. The very
// first and last milliseconds are faded, so the small pause the mixer takes
// between the end and the restart cannot click either.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/gen/synth.h"

namespace gen::synth {
namespace {

constexpr int kRate = 22050;
// Music sits a little below the effects, which must be heard over it.
constexpr double kMusicRmsDb = -20.0, kCeilingDb = -1.0;
// The longest release or tail that may run past the loop's end.
constexpr double kOverhangSeconds = 3.0;

// An extra partial of a struck instrument: its frequency as a multiple of
// the note's, its level, and the time constant it dies with on top of the
// note's own envelope.
struct Partial {
  double Ratio, Amp, Decay;
};

// One instrument: a timbre (a harmonic table that may soften from `Bright`
// to `Settled` after the attack, plus optional inharmonic partials), an
// envelope, vibrato, an optional detuned twin spread across the stereo field,
// and how much it sends to the reverb and the echo.
struct Instrument {
  const Table* Bright = &SineTable();
  const Table* Settled = &SineTable();
  double BrightTime = 0.1;
  std::vector<Partial> Bell = {};
  double Attack = 0.005, Decay = 1.0, Sustain = 0.0, Release = 0.2;
  double Vibrato = 0, VibratoHz = 5.0, VibratoDelay = 0.3;  // depth as a frequency ratio
  double Detune = 0;                                        // cents; not 0: two copies
  double Pan = 0, Width = 0;
  double Gain = 1, Reverb = 0, Echo = 0;
};

// A chord: where it starts and how long it lasts (in beats), its root (a
// pitch class, C = 0) and its tones above the root in semitones.
struct Chord {
  double Beat, Beats;
  int Root;
  std::vector<int> Tones;
};

// A melody note: start and length in beats, MIDI pitch.
struct Note {
  double Beat, Beats;
  int Midi;
};

bool InChord(const Chord& c, int midi) {
  const int pc = ((midi - c.Root) % 12 + 12) % 12;
  for (int t : c.Tones)
    if (t % 12 == pc) return true;
  return false;
}

// The chord's tones upwards from `low`: for arpeggios.
std::vector<int> Ladder(const Chord& c, int low, int count) {
  std::vector<int> v;
  for (int m = low; static_cast<int>(v.size()) < count; ++m)
    if (InChord(c, m)) v.push_back(m);
  return v;
}

// The chord's root in the octave from `low`.
int RootFrom(const Chord& c, int low) { return low + ((c.Root - low) % 12 + 12) % 12; }

class Song {
 public:
  Song(int bpm, int bars, uint64_t seed)
      : perBeat_(60 * kRate / bpm),
        loop_(static_cast<size_t>(bars) * 4 * perBeat_),
        total_(loop_ + static_cast<size_t>(kOverhangSeconds * kRate)),
        noise_(seed) {
    // A whole number of samples per beat keeps every bar, and so the loop,
    // exactly as long as the music says.
    if (60 * kRate % bpm != 0) throw std::logic_error("the tempo must divide the sample rate evenly");
    for (auto& ch : dry_) ch.assign(total_, 0.0);
    reverb_.assign(total_, 0.0f);
    echo_.assign(total_, 0.0f);
  }

  double BeatSeconds() const { return static_cast<double>(perBeat_) / kRate; }

  void Play(const Instrument& ins, double beat, double beats, int midi, double velocity, double pan = 0) {
    const double hz = MidiHz(midi);
    Adsr env(kRate, ins.Attack, ins.Decay, ins.Sustain, beats * BeatSeconds(), ins.Release);
    const size_t i0 = At(beat), n = std::min(env.Length(), total_ - i0);
    envelope_.resize(n);
    for (double& e : envelope_) e = env.Next();

    const int copies = ins.Detune > 0 ? 2 : 1;
    for (int c = 0; c < copies; ++c) {
      const double side = copies == 1 ? 0.0 : (c == 0 ? -1.0 : 1.0);
      const double inc = hz * std::pow(2.0, side * ins.Detune / 1200) / kRate;
      const double gain = ins.Gain * velocity / std::sqrt(static_cast<double>(copies));
      const double p = ins.Pan + pan + side * ins.Width;
      const double gl = gain * PanLeft(p), gr = gain * PanRight(p);
      // The twins start out of phase so they do not begin as one louder tone.
      Phase phase{0.31 * c}, lfo{0.27 * c};
      // Partials that would fold back above the Nyquist frequency are left out.
      std::vector<Phase> bellPhase;
      std::vector<double> bellRatio, bellLevel, bellFall;
      for (const Partial& b : ins.Bell)
        if (inc * b.Ratio < 0.45) {
          bellPhase.emplace_back();
          bellRatio.push_back(b.Ratio);
          bellLevel.push_back(b.Amp);
          bellFall.push_back(std::exp(-1.0 / (b.Decay * kRate)));
        }
      const bool fades = ins.Bright != ins.Settled;
      const Table& sine = SineTable();
      const double brightStep = std::exp(-1.0 / (ins.BrightTime * kRate));
      double bright = 1;
      for (size_t k = 0; k < n; ++k) {
        double f = inc;
        if (ins.Vibrato > 0) {
          const double t = static_cast<double>(k) / kRate;
          f *= 1 + ins.Vibrato * Ramp(t, ins.VibratoDelay) * sine.At(lfo.Step(ins.VibratoHz / kRate));
        }
        const double ph = phase.Value;
        double v = ins.Settled->At(ph);
        if (fades) {
          v += bright * (ins.Bright->At(ph) - v);
          bright *= brightStep;
        }
        for (size_t b = 0; b < bellPhase.size(); ++b) {
          v += bellLevel[b] * sine.At(bellPhase[b].Step(f * bellRatio[b]));
          bellLevel[b] *= bellFall[b];
        }
        phase.Step(f);
        const double x = v * envelope_[k];
        dry_[0][i0 + k] += gl * x;
        dry_[1][i0 + k] += gr * x;
        reverb_[i0 + k] += static_cast<float>(ins.Reverb * gain * x);
        echo_[i0 + k] += static_cast<float>(ins.Echo * gain * x);
      }
    }
  }

  // A soft kick: a sine that drops from a knock to a low thud.
  void Kick(double beat, double velocity) {
    const size_t i0 = At(beat), n = static_cast<size_t>(0.32 * kRate);
    Phase phase;
    Biquad click(Biquad::Kind::LowPass, kRate, 2500, 0.7);
    for (size_t k = 0; k < n && i0 + k < total_; ++k) {
      const double t = static_cast<double>(k) / kRate;
      const double hz = 47 + 95 * std::exp(-t / 0.03);
      const double body = Sine(phase, hz / kRate) * std::exp(-t / 0.13);
      const double knock = click.Run(noise_.Next()) * std::exp(-t / 0.004);
      const double v = 0.31 * velocity * Ramp(t, 0.002) * (1 - Ramp(t - 0.26, 0.06)) * (body + 0.25 * knock);
      Put(i0 + k, v, v, 0.03);
    }
  }

  // A hi-hat: high-passed noise, closed (short) or open (ringing).
  void Hat(double beat, double velocity, bool open = false) {
    const double decay = open ? 0.08 : 0.016, length = open ? 0.3 : 0.08;
    Biquad high(Biquad::Kind::HighPass, kRate, 6800, 0.8);
    const size_t i0 = At(beat), n = static_cast<size_t>(length * kRate);
    for (size_t k = 0; k < n && i0 + k < total_; ++k) {
      const double t = static_cast<double>(k) / kRate;
      const double v = 0.6 * velocity * Ramp(t, 0.0006) * std::exp(-t / decay) * (1 - Ramp(t - length + 0.02, 0.02)) *
                       high.Run(noise_.Next());
      Put(i0 + k, v * PanLeft(0.25), v * PanRight(0.25), 0.08);
    }
  }

  // A soft snare: a short tone for the shell and a band of noise for the
  // wires, generous to the reverb.
  void Snare(double beat, double velocity) {
    Biquad wires(Biquad::Kind::BandPass, kRate, 2000, 0.7), sizzle(Biquad::Kind::HighPass, kRate, 5000, 0.7);
    Phase shell;
    const size_t i0 = At(beat), n = static_cast<size_t>(0.25 * kRate);
    for (size_t k = 0; k < n && i0 + k < total_; ++k) {
      const double t = static_cast<double>(k) / kRate;
      const double x = noise_.Next();
      const double v = 0.8 * velocity * Ramp(t, 0.0008) * (1 - Ramp(t - 0.2, 0.05)) *
                       (std::exp(-t / 0.06) * (wires.Run(x) + 0.35 * sizzle.Run(x)) +
                        0.55 * std::exp(-t / 0.035) * Sine(shell, 190.0 / kRate));
      Put(i0 + k, v * PanLeft(-0.1), v * PanRight(-0.1), 0.3);
    }
  }

  // A shaker: a soft hiss that swells and falls.
  void Shaker(double beat, double velocity) {
    Biquad band(Biquad::Kind::BandPass, kRate, 5500, 1.2);
    const size_t i0 = At(beat), n = static_cast<size_t>(0.12 * kRate);
    for (size_t k = 0; k < n && i0 + k < total_; ++k) {
      const double t = static_cast<double>(k) / kRate;
      const double v = velocity * Ramp(t, 0.018) * std::exp(-std::max(0.0, t - 0.018) / 0.03) *
                       (1 - Ramp(t - 0.1, 0.02)) * band.Run(noise_.Next());
      Put(i0 + k, v * PanLeft(-0.35), v * PanRight(-0.35), 0.15);
    }
  }

  double Random(double lo, double hi) { return noise_.Range(lo, hi); }

  // The finished loop. `room` and `damping` shape the reverb, `wet` is its
  // level; the echo repeats every `echoBeats` with `echoFeedback`.
  Sound Mixdown(double room, double damping, double wet, double echoBeats, double echoFeedback) {
    auto fold = [&](auto& bus) {
      for (size_t i = loop_; i < total_; ++i) bus[i - loop_] += bus[i];
      bus.resize(loop_);
    };
    fold(dry_[0]), fold(dry_[1]), fold(reverb_), fold(echo_);
    Sound out{kRate, {}};
    out.Channels.push_back(std::move(dry_[0]));
    out.Channels.push_back(std::move(dry_[1]));
    Reverb reverb(kRate, room, damping);
    Echo echo(At(echoBeats), echoFeedback, 3500, kRate);
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = 0; i < loop_; ++i) {
        double el, er, rl, rr;
        echo.Run(echo_[i], el, er);
        // The repeats sit in the same room as everything else.
        reverb.Run(reverb_[i] + 0.4 * (el + er), rl, rr);
        if (pass == 0) continue;
        out.Channels[0][i] += el + wet * rl;
        out.Channels[1][i] += er + wet * rr;
      }
    Normalise(out, kMusicRmsDb, kCeilingDb);
    FadeEnds(out, 0.004);
    return out;
  }

 private:
  size_t At(double beat) const { return static_cast<size_t>(std::lround(beat * static_cast<double>(perBeat_))); }

  // Drums: a stereo sample and its reverb send.
  void Put(size_t i, double l, double r, double reverb) {
    if (i >= total_) return;
    dry_[0][i] += l;
    dry_[1][i] += r;
    reverb_[i] += static_cast<float>(reverb * (l + r) * 0.5);
  }

  size_t perBeat_, loop_, total_;
  Noise noise_;
  // The sends are mono; the reverb and the echo spread them.
  std::vector<double> dry_[2];
  std::vector<float> reverb_, echo_;
  std::vector<double> envelope_;
};

// --- the menus: calm and warm ----------------------------------------------------
//
// F major at 72 beats a minute, 16 bars in four phrases: the tune (A), the
// tune again with a new ending (A'), a contrasting phrase over a
// falling-thirds sequence that a celesta answers in canon (B), and the tune
// once more, doubled by the celesta, closing on the dominant that leads back
// to the start.

Sound MenuMusic() {
  Song song(72, 16, 0x6d656e75);
  // The instruments and the score, laid out as a score rather than by the formatter.
  // clang-format off
  const Table warm{1, 0.45, 0.25, 0.14, 0.08, 0.05};
  const Table tineBright{1, 0.5, 0.1, 0.05, 0.02, 0, 0.08}, tineSettled{1, 0.12, 0.02};
  const Table flute{1, 0.3, 0.12, 0.05, 0.02};
  const Table round{1, 0.35, 0.08, 0.03};
  const Table celestaBright{1, 0.2, 0.05};

  Instrument pad{.Bright = &warm, .Settled = &warm, .Attack = 0.9, .Decay = 3.0, .Sustain = 0.8, .Release = 1.6,
                 .Detune = 7, .Width = 0.6, .Gain = 0.11, .Reverb = 0.5};
  Instrument piano{.Bright = &tineBright, .Settled = &tineSettled, .BrightTime = 0.12, .Attack = 0.004, .Decay = 1.4,
                   .Release = 0.5, .Gain = 0.2, .Reverb = 0.35};
  Instrument lead{.Bright = &flute, .Settled = &flute, .Attack = 0.07, .Decay = 0.6, .Sustain = 0.8, .Release = 0.22,
                  .Vibrato = 0.0045, .VibratoHz = 5.2, .VibratoDelay = 0.35, .Pan = 0.05, .Gain = 0.3,
                  .Reverb = 0.45, .Echo = 0.18};
  Instrument bass{.Bright = &round, .Settled = &round, .Attack = 0.012, .Decay = 1.5, .Sustain = 0.6,
                  .Release = 0.25, .Gain = 0.28, .Reverb = 0.05};
  Instrument celesta{.Bright = &celestaBright, .Settled = &SineTable(), .BrightTime = 0.08,
                     .Bell = {{4.0, 0.25, 0.08}}, .Attack = 0.003, .Decay = 1.0, .Release = 0.4, .Pan = 0.35,
                     .Gain = 0.19, .Reverb = 0.5, .Echo = 0.25};

  const std::vector<int> major{0, 4, 7}, minor7{0, 3, 7, 10}, major7{0, 4, 7, 11}, dom7{0, 4, 7, 10},
      sus4{0, 5, 7};
  const int F = 5, A = 9, Bb = 10, C = 0, D = 2, G = 7;
  const std::vector<Chord> chords = {
      {0, 4, F, major},    {4, 4, A, minor7},   {8, 4, Bb, major7},  {12, 2, C, sus4},  {14, 2, C, major},
      {16, 4, F, major},   {20, 4, A, minor7},  {24, 4, D, minor7},  {28, 2, Bb, major}, {30, 2, C, major},
      {32, 4, D, minor7},  {36, 4, Bb, major7}, {40, 4, G, minor7},  {44, 4, C, dom7},
      {48, 4, F, major},   {52, 4, A, minor7},  {56, 4, Bb, major7}, {60, 2, C, sus4},  {62, 2, C, major},
  };
  const std::vector<Note> melody = {
      // A
      {0, 1.5, 69}, {1.5, 0.5, 72}, {2, 1.5, 77}, {3.5, 0.5, 76},
      {4, 2, 76}, {6, 1, 74}, {7, 1, 72},
      {8, 1.5, 74}, {9.5, 0.5, 72}, {10, 1, 70}, {11, 1, 69},
      {12, 3, 67},
      // A': the same opening, reaching higher, and a new close
      {16, 1.5, 69}, {17.5, 0.5, 72}, {18, 1.5, 77}, {19.5, 0.5, 79},
      {20, 1.5, 81}, {21.5, 0.5, 79}, {22, 2, 76},
      {24, 1, 77}, {25, 0.5, 76}, {25.5, 0.5, 74}, {26, 1, 72}, {27, 1, 69},
      {28, 1, 70}, {29, 1, 74}, {30, 2, 72},
      // B: a falling-thirds figure, stepped down, then climbing back
      {32, 2, 81}, {34, 1, 77}, {35, 1, 74},
      {36, 2, 77}, {38, 1, 74}, {39, 1, 70},
      {40, 1.5, 74}, {41.5, 0.5, 76}, {42, 1, 77}, {43, 1, 79},
      {44, 1.5, 79}, {45.5, 0.5, 77}, {46, 1.5, 76},
      // A'': the tune comes home, with a gentler ending
      {48, 1.5, 69}, {49.5, 0.5, 72}, {50, 1.5, 77}, {51.5, 0.5, 76},
      {52, 1.5, 76}, {53.5, 0.5, 74}, {54, 1, 72}, {55, 1, 76},
      {56, 1.5, 74}, {57.5, 0.5, 72}, {58, 2, 69},
      {60, 2, 67},
  };

  // clang-format on
  for (const Chord& c : chords) {
    const int section = static_cast<int>(c.Beat) / 16;
    // The pad: the chord in close position around middle C.
    for (int m : Ladder(c, 53, static_cast<int>(c.Tones.size())))
      song.Play(pad, c.Beat, c.Beats, m, section == 2 ? 1.0 : 0.85);
    // The bass: the root, then a step towards the next chord.
    const int root = RootFrom(c, 41);
    if (c.Beats < 4) {
      song.Play(bass, c.Beat, c.Beats - 0.1, root, 0.9);
    } else if (section == 2) {
      song.Play(bass, c.Beat, 1.4, root, 0.95);
      song.Play(bass, c.Beat + 1.5, 0.9, root, 0.7);
      song.Play(bass, c.Beat + 2.5, 1.4, root + 7, 0.8);
    } else {
      song.Play(bass, c.Beat, 2.9, root, 0.95);
      song.Play(bass, c.Beat + 3, 0.9, root + 7 <= 52 ? root + 7 : root - 5, 0.75);
    }
    // The arpeggio: quarters in the first phrase, flowing eighths after.
    const std::vector<int> ladder = Ladder(c, 60, 5);
    static constexpr int kQuarters[] = {0, 2, 1, 3}, kFlow[] = {0, 1, 2, 3, 4, 3, 2, 1},
                         kTurn[] = {0, 2, 4, 2, 1, 3, 4, 3};
    if (section == 0) {
      for (int k = 0; k < static_cast<int>(c.Beats); ++k)
        song.Play(piano, c.Beat + k, 1.5, ladder[kQuarters[k % 4]], k % 2 ? 0.7 : 0.85, k % 2 ? 0.25 : -0.25);
    } else {
      const int* pattern = section == 2 ? kTurn : kFlow;
      for (int k = 0; k < static_cast<int>(c.Beats * 2); ++k)
        song.Play(piano, c.Beat + 0.5 * k, 1.0, ladder[pattern[k % 8]], (k % 2 ? 0.62 : 0.8) * song.Random(0.92, 1.0),
                  (ladder[pattern[k % 8]] - 69) * 0.04);
    }
    // From the third phrase on, a soft shaker in eighths, leaning on the off-beats.
    if (section >= 2)
      for (int k = 0; k < static_cast<int>(c.Beats * 2); ++k)
        song.Shaker(c.Beat + 0.5 * k, (k % 2 ? 0.55 : 0.3) * song.Random(0.8, 1.0));
  }
  for (const Note& n : melody) {
    song.Play(lead, n.Beat, n.Beats, n.Midi, n.Beats >= 1.5 ? 1.0 : 0.9);
    // The celesta answers the contrasting phrase a beat later, an octave up,
    // and doubles the closing one.
    if (n.Beat >= 32 && n.Beat < 48) song.Play(celesta, n.Beat + 1, n.Beats, n.Midi + 12, 0.9);
    if (n.Beat >= 48) song.Play(celesta, n.Beat, n.Beats, n.Midi + 12, 0.55);
  }
  return song.Mixdown(0.86, 0.35, 1.0, 0.75, 0.32);
}

// --- play: lively and bright ---------------------------------------------------
//
// C major at 140 beats a minute, 32 bars in four eight-bar sections over a
// soft drum kit: the tune over kick and hats (A); the tune again with a
// snare, varied and climbing higher (A'); a contrasting half-time section in
// the relative minor with a pad (B); and the tune in full, doubled by a
// glockenspiel over four-on-the-floor, ending in a fill on the dominant that
// throws back to the start.

Sound GameMusic() {
  Song song(140, 32, 0x67616d65);
  // The instruments and the score, laid out as a score rather than by the formatter.
  // clang-format off
  const Table squareBright{1, 0.18, 0.33, 0.1, 0.2, 0.07, 0.14, 0.05, 0.1};  // below Nyquist up to D6
  const Table squareSettled{1, 0.12, 0.18, 0.05, 0.06, 0.02};
  const Table sawBright{1, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14}, sawSettled{1, 0.3, 0.08, 0.02};
  const Table soft{1, 0.35, 0.15, 0.07, 0.03};

  Instrument lead{.Bright = &squareBright, .Settled = &squareSettled, .BrightTime = 0.15, .Attack = 0.006,
                  .Decay = 0.5, .Sustain = 0.55, .Release = 0.12, .Vibrato = 0.003, .VibratoHz = 5.5,
                  .VibratoDelay = 0.18, .Detune = 6, .Width = 0.35, .Gain = 0.27, .Reverb = 0.25, .Echo = 0.22};
  Instrument marimba{.Bell = {{4.0, 0.35, 0.05}, {9.9, 0.08, 0.02}}, .Attack = 0.002, .Decay = 0.45,
                     .Release = 0.15, .Gain = 0.21, .Reverb = 0.25};
  Instrument bass{.Bright = &sawBright, .Settled = &sawSettled, .BrightTime = 0.07, .Attack = 0.004, .Decay = 0.4,
                  .Sustain = 0.6, .Release = 0.06, .Gain = 0.3, .Reverb = 0.02};
  Instrument pad{.Bright = &soft, .Settled = &soft, .Attack = 0.25, .Decay = 2.0, .Sustain = 0.8, .Release = 0.6,
                 .Detune = 8, .Width = 0.7, .Gain = 0.075, .Reverb = 0.5};
  Instrument glock{.Bell = {{2.76, 0.3, 0.12}, {5.4, 0.12, 0.05}}, .Attack = 0.001, .Decay = 0.7, .Release = 0.3,
                   .Pan = -0.3, .Gain = 0.17, .Reverb = 0.35, .Echo = 0.2};

  const std::vector<int> major{0, 4, 7}, minor{0, 3, 7}, minor7{0, 3, 7, 10}, dom7{0, 4, 7, 10};
  const int C = 0, D = 2, F = 5, G = 7, A = 9;
  const Chord a[8] = {{0, 4, C, major}, {0, 4, G, major}, {0, 4, A, minor}, {0, 4, F, major},
                      {0, 4, C, major}, {0, 4, G, major}, {0, 4, F, major}, {0, 4, G, major}};
  const Chord b[8] = {{0, 4, A, minor}, {0, 4, F, major}, {0, 4, C, major}, {0, 4, G, major},
                      {0, 4, A, minor}, {0, 4, F, major}, {0, 4, D, minor7}, {0, 4, G, major}};

  // The tune's bars, each in beats from the bar's start. The first, third
  // and fifth bars return in every statement; the others vary.
  using Bar = std::vector<Note>;
  const Bar hook = {{0, 0.5, 79}, {0.5, 0.5, 76}, {1, 1, 79}, {2, 0.5, 81}, {2.5, 0.5, 79}, {3, 1, 76}};
  const Bar answer = {{0, 1, 74}, {1, 0.5, 71}, {1.5, 0.5, 74}, {2, 1.5, 79}};
  const Bar answerUp = {{0, 1, 74}, {1, 0.5, 71}, {1.5, 0.5, 74}, {2, 0.5, 79}, {2.5, 0.5, 81}, {3, 1, 83}};
  const Bar minorTurn = {{0, 0.5, 81}, {0.5, 0.5, 79}, {1, 1, 76}, {2, 0.5, 72}, {2.5, 0.5, 76}, {3, 1, 81}};
  const Bar rise = {{0, 1, 81}, {1, 0.5, 77}, {1.5, 0.5, 81}, {2, 1.5, 84}};
  const Bar fall = {{0, 1, 81}, {1, 0.5, 84}, {1.5, 0.5, 81}, {2, 1.5, 77}};
  const Bar walk = {{0, 0.5, 74}, {0.5, 0.5, 76}, {1, 0.5, 77}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 71}};
  const Bar climb = {{0, 0.5, 74}, {0.5, 0.5, 76}, {1, 0.5, 77}, {1.5, 0.5, 79}, {2, 1, 83}, {3, 1, 86}};
  const Bar scale = {{0, 0.5, 72}, {0.5, 0.5, 74}, {1, 0.5, 76}, {1.5, 0.5, 77}, {2, 1, 81}, {3, 1, 79}};
  const Bar sweep = {{0, 1.5, 84}, {1.5, 0.5, 81}, {2, 0.5, 79}, {2.5, 0.5, 77}, {3, 1, 81}};
  const Bar settle = {{0, 1.5, 79}, {1.5, 0.5, 77}, {2, 1, 74}, {3, 1, 71}};
  const Bar home = {{0, 1, 71}, {1, 1, 74}, {2, 1.5, 79}};
  const Bar turnaround = {{0, 1, 83}, {1, 0.5, 79}, {1.5, 0.5, 77}, {2, 1, 74}};
  const Bar bTune[8] = {
      {{0, 0.5, 76}, {0.5, 1, 81}, {1.5, 0.5, 83}, {2, 1.5, 84}, {3.5, 0.5, 83}},
      {{0, 2, 81}, {2, 1, 77}, {3, 1, 72}},
      {{0, 0.5, 76}, {0.5, 1, 79}, {1.5, 0.5, 81}, {2, 1.5, 79}, {3.5, 0.5, 76}},
      {{0, 2, 74}, {2, 1, 71}, {3, 1, 74}},
      {{0, 0.5, 76}, {0.5, 1, 81}, {1.5, 0.5, 83}, {2, 1.5, 84}, {3.5, 0.5, 86}},
      {{0, 2, 84}, {2, 1, 81}, {3, 1, 77}},
      {{0, 0.5, 77}, {0.5, 0.5, 76}, {1, 1, 74}, {2, 0.5, 77}, {2.5, 0.5, 81}, {3, 1, 84}},
      {{0, 1.5, 83}, {1.5, 0.5, 81}, {2, 2, 79}},
  };
  const Bar* tune[32] = {
      &hook, &answer,   &minorTurn, &rise, &hook, &walk,  &scale, &settle,      // A
      &hook, &answerUp, &minorTurn, &fall, &hook, &climb, &sweep, &home,        // A'
      &bTune[0], &bTune[1], &bTune[2], &bTune[3], &bTune[4], &bTune[5], &bTune[6], &bTune[7],  // B
      &hook, &answerUp, &minorTurn, &fall, &hook, &climb, &sweep, &turnaround,  // A''
  };

  // clang-format on
  static constexpr int kBassDrive[8] = {0, 12, 0, 12, 0, 12, 7, 12};
  static constexpr int kArp[8] = {0, 2, 1, 3, 2, 4, 3, 1};
  for (int bar = 0; bar < 32; ++bar) {
    const int section = bar / 8;
    const double b0 = bar * 4.0;
    Chord c = section == 2 ? b[bar % 8] : a[bar % 8];
    if (bar == 31) c.Tones = dom7;
    c.Beat = b0;
    const int root = RootFrom(c, 36);

    // Bass: driving octaves, or a syncopated figure in the half-time section.
    if (section == 2) {
      const double figure[][3] = {{0, 0.7, 0}, {0.75, 0.7, 0}, {1.5, 0.45, 12},
                                  {2, 0.7, 0}, {2.75, 0.7, 7}, {3.5, 0.45, 12}};
      for (const auto& f : figure) song.Play(bass, b0 + f[0], f[1], root + static_cast<int>(f[2]), 0.9);
    } else {
      for (int k = 0; k < 8; ++k)
        song.Play(bass, b0 + 0.5 * k, 0.42, root + kBassDrive[k], (k % 2 ? 0.75 : 0.95) * song.Random(0.93, 1.0));
    }

    // The marimba: eighths, off-beats only in the half-time section.
    const std::vector<int> ladder = Ladder(c, 67, 5);
    for (int k = 0; k < 8; ++k) {
      if (section == 2 && k % 2 == 0) continue;
      const int m = ladder[kArp[k]];
      song.Play(marimba, b0 + 0.5 * k, 0.5, m, (k % 2 ? 0.7 : 0.85) * song.Random(0.9, 1.0), k % 2 ? 0.4 : -0.4);
    }

    // The pad joins for the second half.
    if (section >= 2)
      for (int m : Ladder(c, 55, static_cast<int>(c.Tones.size())))
        song.Play(pad, b0, 3.9, m, section == 2 ? 1.0 : 0.7);

    // Drums.
    for (int k = 0; k < 8; ++k) {
      const double beat = b0 + 0.5 * k;
      const bool onBeat = k % 2 == 0;
      if (bar == 31 && k >= 4) break;  // the fill takes over
      if (section == 2 && k == 7)
        song.Hat(beat, 0.8, true);
      else
        song.Hat(beat, (onBeat ? 0.55 : 0.85) * song.Random(0.85, 1.0));
      if (section == 1 && !onBeat) song.Hat(beat + 0.25, 0.3 * song.Random(0.7, 1.0));
    }
    if (section == 3) {
      for (int k = 0; k < 4; ++k) song.Kick(b0 + k, k % 2 ? 0.8 : 1.0);
    } else if (section == 2) {
      song.Kick(b0, 1.0);
      song.Kick(b0 + 2.5, 0.8);
    } else {
      song.Kick(b0, 1.0);
      song.Kick(b0 + 2, 0.9);
      if (bar % 2 == 1) song.Kick(b0 + 3.5, 0.6);
    }
    if (section == 2) song.Snare(b0 + 2, 0.9);
    if (section == 1 || section == 3) {
      song.Snare(b0 + 1, 0.85);
      if (bar != 31) song.Snare(b0 + 3, 0.85);
    }
    if (bar == 31)
      for (int k = 0; k < 8; ++k) song.Snare(b0 + 2 + 0.25 * k, 0.35 + 0.08 * k);

    // The tune, and its glockenspiel double in the last section.
    for (const Note& n : *tune[bar]) {
      song.Play(lead, b0 + n.Beat, n.Beats, n.Midi, n.Beat == 0 ? 1.0 : 0.88);
      if (section == 3) song.Play(glock, b0 + n.Beat, n.Beats, n.Midi + 12, 0.8);
    }
  }
  return song.Mixdown(0.8, 0.4, 0.8, 0.75, 0.28);
}

}  // namespace

void WriteMusic(const std::filesystem::path& dir) {
  WriteWave(dir / "mainmenu.wav", MenuMusic());
  WriteWave(dir / "ingame.wav", GameMusic());
}

}  // namespace gen::synth

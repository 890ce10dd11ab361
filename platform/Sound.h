// A sound player holding one whole wave file in memory.
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <string>

namespace platform {

class SoundPlayer {
 public:
  explicit SoundPlayer(std::string name) : name_(std::move(name)) {}
  virtual ~SoundPlayer() = default;
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Takes the whole wave file into memory; throws GameError naming the file.
  virtual void Load(const std::string& path) = 0;
  // Starts from the beginning; does nothing while the player sounds, and
  // nothing for a sound shorter than a millisecond (it has no end to report).
  virtual void Play() = 0;
  virtual void Stop() = 0;
  // Holds the sound; Resume goes on from the same place.
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // Started and not yet ended or stopped (a paused sound still sounds).
  virtual bool IsSounding() const = 0;
  // 0..100, applied at once, also while sounding.
  virtual void SetVolume(int percent) = 0;
  virtual int Volume() const = 0;

  const std::string& Name() const { return name_; }
  // Raised on the game thread when a started sound has played to its end.
  std::function<void()> OnDeactivate;

 private:
  std::string name_;
};

// The length in milliseconds of a RIFF/WAVE file's sound; throws GameError
// when the data is not a PCM wave.
uint32_t WaveDurationMs(const std::string& data, const std::string& name);
// Where a checked wave's sound lies in its file, and in what format.
struct WaveLayout {
  uint32_t Channels = 0, Rate = 0, Bits = 0;
  uint64_t DataOffset = 0, DataBytes = 0;  // whole sample frames
  uint32_t DurationMs = 0;
};
// The same check for an open file, reading only its chunk headers (a long
// music file is not read whole to be checked, it is streamed).
WaveLayout ReadWaveLayout(int fd, const std::string& name);

}  // namespace platform

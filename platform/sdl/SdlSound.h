// The sound players of the SDL backend, on SDL_mixer. Private to platform/sdl.
//
// Effects: every effect player owns one mixer channel, so any number of
// sounds can sound at once and a player never cuts off another. An effect's
// file is read and checked when it is loaded (a damaged file is reported
// then, with its name); its conversion to the device's format runs on a
// worker thread, so the start does not wait for it. A sound played before
// its conversion is done waits for it, so it is never late by more than
// that one conversion, and never skipped.
//
// Music: a music player streams its file as it plays instead of holding
// minutes of converted sound in memory. The audio thread reads the sound
// from the file a little ahead, converts it to the device's format through
// the music's own SDL_AudioStream and mixes it under the effects (through
// SDL_mixer's music hook), and at the end of the sound goes on at its start
// without a gap. One music sounds at a time: the game pauses one music
// before it resumes the other, and each keeps its own place and its own
// converted samples, so a music resumes exactly where it stopped.
//
// When no audio device can be opened the game runs silent: players still
// load and check their files and keep their state, timed by the wall clock
// over each wave's length, so the game behaves the same with or without
// sound.
//
// End notifications: SDL_mixer reports a finished channel or music on its
// audio thread. That callback only pushes an SDL event to wake the game
// thread; the game thread then asks the mixer which channels have stopped
// and raises OnDeactivate there. A player that was stopped is no longer
// sounding, so the end that Mix_HaltChannel reports for it raises nothing.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Backend.h"
#include "platform/Sound.h"

namespace platform {

class SdlPlayer;
class SdlMusicPlayer;

// A music's stream: its file, its place and its conversion. Shared with the
// audio thread under SdlAudio::musicMutex_.
struct MusicFeed {
  ~MusicFeed();
  std::string name;
  int fd = -1;
  WaveLayout layout;
  uint32_t frameBytes = 0;  // of the file's sound
  uint64_t pos = 0;         // bytes of the sound read into the stream
  SDL_AudioStream* stream = nullptr;
  int volume = MIX_MAX_VOLUME;
  bool failed = false;  // the file could not be read on
};

// An effect's conversion to the device's format, done on the worker.
struct ChunkJob {
  std::string wave;  // the file's bytes, released once converted
  std::string name;
  std::mutex m;
  std::condition_variable done;
  bool finished = false;
  Mix_Chunk* chunk = nullptr;
  std::string error;
};

// The mixer device, opened on first need. Shared by the backend and every
// player, so players may outlive the backend that made them.
class SdlAudio final : public std::enable_shared_from_this<SdlAudio> {
 public:
  SdlAudio();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  std::unique_ptr<SoundPlayer> CreatePlayer(const std::string& name);
  std::unique_ptr<SoundPlayer> CreateMusicPlayer(const std::string& name);

  // Opens the device on the first call; false when the game runs silent.
  bool Open();
  bool IsOpen() const { return open_; }

  // The SDL event type that wakes the game thread when a channel finishes.
  uint32_t EndEventType() const;

  // On the game thread: raises OnDeactivate for every player whose sound has
  // played to its end (mixer channels and silent sounds alike).
  void DeliverEnds(Backend& backend);
  // Milliseconds until the next silent sound ends (UINT32_MAX for none), so
  // the event wait wakes up in time for it.
  uint32_t MsToNextSilentEnd() const;

  // Queues an effect's conversion on the worker thread.
  std::shared_ptr<ChunkJob> Convert(std::string wave, const std::string& name);

  // The music stream's conversion target, the device's format.
  bool DeviceFormat(int& frequency, uint16_t& format, int& channels) const;

 private:
  friend class SdlPlayer;
  friend class SdlEffectPlayer;
  friend class SdlMusicPlayer;
  int NewId(SdlPlayer* player);
  void Forget(int id);
  void AllocateChannels();
  void Work();
  static void SDLCALL MixMusic(void* self, uint8_t* stream, int len);
  void Mix(uint8_t* out, int len);
  // Fills `out` from the feed's stream, reading the file on as needed.
  int Pull(MusicFeed& feed, uint8_t* out, int len);

  bool tried_ = false, open_ = false;
  int nextId_ = 0, allocated_ = 0;
  std::map<int, SdlPlayer*> players_;  // by id (an effect's id is its channel)
  // The music that sounds (nullptr: none), read by the audio thread.
  std::mutex musicMutex_;
  MusicFeed* sounding_ = nullptr;
  std::vector<uint8_t> mixBuffer_, readBuffer_;  // the audio thread's
  uint16_t deviceFormat_ = 0;

  std::mutex jobsMutex_;
  std::condition_variable jobsReady_;
  std::deque<std::shared_ptr<ChunkJob>> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

// What effects and music share: the player's state and the silent clock.
class SdlPlayer : public SoundPlayer {
 public:
  SdlPlayer(std::string name, std::shared_ptr<SdlAudio> audio);
  ~SdlPlayer() override;

  bool IsSounding() const override { return sounding_; }
  int Volume() const override { return volume_; }
  void SetVolume(int percent) override;
  // Hold the sound and go on from the same place; the clock of a silent
  // sound holds with it.
  void Pause() override;
  void Resume() override;

  // Game thread: true once when the current sound has played to its end
  // (the player is then no longer sounding).
  bool TakeEnd(uint32_t now);
  // Milliseconds until a silent sound ends; UINT32_MAX when none runs.
  uint32_t SilentRemaining(uint32_t now) const;

 protected:
  virtual void ApplyVolume() = 0;
  // Whether the mixer has finished the sound it was given.
  virtual bool MixerEnded() const = 0;
  // Holds (or lets go on) the sound in the mixer.
  virtual void Hold(bool held) = 0;
  void StartClock();

  std::shared_ptr<SdlAudio> audio_;
  int id_;
  bool loaded_ = false;
  uint32_t durationMs_ = 0;
  int volume_ = 75;
  bool sounding_ = false, paused_ = false;
  // The current sound has no mixer voice (no device, or the mixer refused
  // it) and runs on the clock alone.
  bool silent_ = false;
  uint32_t startedAt_ = 0, pausedAt_ = 0;
};

class SdlEffectPlayer final : public SdlPlayer {
 public:
  using SdlPlayer::SdlPlayer;
  ~SdlEffectPlayer() override;

  void Load(const std::string& path) override;
  void Play() override;
  void Stop() override;

  // Waits for the conversion of the loaded sound (tests and Play).
  void Ready();

 private:
  void ApplyVolume() override;
  bool MixerEnded() const override;
  void Hold(bool held) override;
  void Halt();
  void FreeChunk();

  Mix_Chunk* chunk_ = nullptr;
  std::shared_ptr<ChunkJob> job_;  // the conversion not yet taken
};

class SdlMusicPlayer final : public SdlPlayer {
 public:
  using SdlPlayer::SdlPlayer;
  ~SdlMusicPlayer() override;

  void Load(const std::string& path) override;
  void Play() override;
  void Stop() override;

  // Seconds into the sound where the player is heard or would go on; -1
  // without a stream (no device). For tests.
  double PositionSeconds() const;

 private:
  void ApplyVolume() override;
  bool MixerEnded() const override;
  void Hold(bool held) override;
  // Makes this music the one the audio thread plays, or none.
  void Sound(bool on);

  std::unique_ptr<MusicFeed> feed_;
};

}  // namespace platform

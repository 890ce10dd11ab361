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
// minutes of converted sound in memory. A feeder thread reads each loaded
// music ahead of time, converts it to the device's format through the
// music's own SDL_AudioStream and keeps about a second of it in the music's
// own ring (MusicRing), and at the end of the sound goes on at its start
// without a gap. The audio thread only takes from the ring of the music
// that sounds and mixes it under the effects (through SDL_mixer's music
// hook): it reads no file, takes no lock and never waits. When the feeder
// falls behind, the audio thread plays silence for what is missing and the
// music goes on from there, nothing skipped. One music sounds at a time:
// the game pauses one music before it resumes the other, and each keeps its
// own ring, so a music resumes exactly where it stopped. A music at volume
// 0 holds its place, as a paused one does, and costs the audio thread
// nothing; raised again, it goes on from where it went quiet.
//
// The game thread reaches the audio thread only through atomics: which
// music sounds, each music's volume and a count of its starts from the
// beginning. While nothing can be heard (no effect playing, the music
// paused or at volume 0) the device is paused, so the mixer does no work;
// the next sound resumes it before it starts.
//
// When no audio device can be opened the game runs silent: players still
// load and check their files and keep their state, timed by the clock
// over each wave's length, so the game behaves the same with or without
// sound.
//
// End notifications: SDL_mixer reports a finished channel on its audio
// thread, and a music whose file could no longer be read ends there too.
// Those callbacks only push an SDL event to wake the game thread; the game
// thread then asks which channels and musics have stopped and raises
// OnDeactivate there. A player that was stopped is no longer sounding, so
// the end that Mix_HaltChannel reports for it raises nothing.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "platform/Backend.h"
#include "platform/Sound.h"
#include "platform/sdl/MusicRing.h"

namespace platform {

class SdlPlayer;
class SdlMusicPlayer;

// A music's stream: its file and conversion (the feeder's), the converted
// sound ahead of the audio thread, and what the game thread tells the audio
// thread. Each atomic says who writes it.
struct MusicFeed {
  explicit MusicFeed(size_t ringBytes) : ring(ringBytes) {}
  ~MusicFeed();
  MusicFeed(const MusicFeed&) = delete;
  MusicFeed& operator=(const MusicFeed&) = delete;

  // Set at load, then read-only.
  std::string name;
  int fd = -1;
  WaveLayout layout;
  uint32_t frameBytes = 0;   // of the file's sound
  uint32_t deviceFrame = 0;  // bytes of a sample frame in the device's format
  int deviceRate = 0;
  SDL_AudioStream* stream = nullptr;  // the feeder's

  // The feeder's own place.
  uint64_t pos = 0;         // bytes of the file's sound put into the stream
  bool failed = false;      // the file could not be read on
  uint32_t fedStart = ~0u;  // the start the ring is being filled for

  MusicRing ring;
  // Game thread: how many times the music was started from its beginning,
  // and its volume (0..MIX_MAX_VOLUME).
  std::atomic<uint32_t> starts{0};
  std::atomic<int> volume{MIX_MAX_VOLUME};
  // Feeder: the start whose sound the ring holds from `from` on (set before
  // `ready`), and where that sound ends when the file failed (NoEnd while
  // it goes on: all ones).
  std::atomic<uint32_t> ready{~0u};
  std::atomic<uint64_t> from{0}, endAt{~uint64_t{0}};
  // Audio thread: the start that has played to its end; and its wish for
  // more sound, cleared by the feeder when it fills.
  std::atomic<uint32_t> ended{~0u};
  std::atomic<bool> hungry{false};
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
  // What a test changes: the clock the silent sounds run on, and mixing by
  // hand (the device is opened for its format but kept paused, no feeder
  // runs: the test calls FeedByHand and MixByHand as the feeder and the
  // device would).
  struct Options {
    std::function<uint32_t()> clock;  // milliseconds; SDL_GetTicks when empty
    bool byHand = false;
    uint32_t aheadMs = 1000;  // how much converted music each ring holds
  };
  SdlAudio();
  explicit SdlAudio(Options options);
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

  // Whether the device runs (false while it is paused because nothing can
  // be heard, and without a device).
  bool DeviceRunning() const;

  // Tests (Options::byHand): one round of the feeder on the calling thread,
  // and the music mixed into `out` as the device's callback would.
  void FeedByHand() { FeedAll(); }
  void MixByHand(uint8_t* out, int len) { Mix(out, len); }

 private:
  friend class SdlPlayer;
  friend class SdlEffectPlayer;
  friend class SdlMusicPlayer;
  uint32_t Now() const { return options_.clock ? options_.clock() : SDL_GetTicks(); }
  int NewId(SdlPlayer* player);
  void Forget(int id);
  void AllocateChannels();
  void Work();
  // Pauses the device while nothing can be heard, resumes it for a sound.
  void UpdateDevice();

  // Game thread: the music the audio thread plays (nullptr: none), and the
  // feeds the feeder keeps filled.
  void SoundMusic(MusicFeed* feed);
  void HushMusic(MusicFeed* feed);
  void AddFeed(std::shared_ptr<MusicFeed> feed);
  // Takes a feed away from the audio thread and the feeder.
  void DropFeed(const std::shared_ptr<MusicFeed>& feed);
  // Returns once no mixing that began before the call is still going on.
  void WaitForMix() const;
  void WakeFeeder();

  // The audio thread.
  static void SDLCALL MixMusic(void* self, uint8_t* stream, int len);
  void Mix(uint8_t* out, int len);
  void MixFeed(MusicFeed& feed, uint8_t* out, int len);
  void Hungry(MusicFeed& feed);

  // The feeder.
  void Feed();
  void FeedAll();
  void Fill(MusicFeed& feed);
  // Reads the next piece of the file into the stream; false once it fails.
  bool ReadOn(MusicFeed& feed);

  Options options_;
  bool tried_ = false, open_ = false;
  int nextId_ = 0, allocated_ = 0;
  std::map<int, SdlPlayer*> players_;  // by id (an effect's id is its channel)
  uint16_t deviceFormat_ = 0;
  SDL_AudioDeviceID device_ = 0;  // the mixer's device; 0 when unknown
  bool deviceRunning_ = false;

  std::atomic<MusicFeed*> sounding_{nullptr};
  std::atomic<bool> mixing_{false};  // the audio thread is in Mix

  std::mutex feedsMutex_;  // the game thread's and the feeder's, never the audio thread's
  std::vector<std::shared_ptr<MusicFeed>> feeds_;
  std::vector<uint8_t> readBuffer_;  // the feeder's
  // Posted by the game thread and the audio thread (a post never waits).
  std::counting_semaphore<> feederWake_{0};
  std::atomic<bool> feederStopping_{false};
  std::thread feeder_;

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
  // Whether the player needs the device running now.
  virtual bool Audible() const { return false; }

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
  bool Audible() const override { return sounding_ && !paused_ && !silent_; }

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
  // Sample frames of the device's format played since the music started
  // from its beginning, over every lap. For tests.
  uint64_t FramesPlayed() const;

 private:
  void ApplyVolume() override;
  bool MixerEnded() const override;
  void Hold(bool held) override;
  // Makes this music the one the audio thread plays, or none.
  void Sound(bool on);

  std::shared_ptr<MusicFeed> feed_;
  // Loaded and not yet played: the feeder has filled the ring from the
  // start already, so the first Play uses what it holds.
  bool fresh_ = false;
};

}  // namespace platform

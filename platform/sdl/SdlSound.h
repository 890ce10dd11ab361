// The sound players of the SDL backend, on SDL_mixer. Private to platform/sdl.
//
// Every player owns one mixer channel, so any number of sounds can sound at
// once and a player never cuts off another. When no audio device can be
// opened the game runs silent: players still load and check their files and
// keep their state, timed by the wall clock over each wave's length, so the
// game behaves the same with or without sound.
//
// End notifications: SDL_mixer reports a finished channel on its audio thread.
// That callback only pushes an SDL event to wake the game thread; the game
// thread then asks the mixer which channels have stopped and raises
// OnDeactivate there. A player that was stopped is no longer sounding, so the
// end that Mix_HaltChannel reports for it raises nothing.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/Sound.h"

namespace platform {

class SdlSoundPlayer;

// The mixer device, opened on first need. Shared by the backend and every
// player, so players may outlive the backend that made them.
class SdlAudio final : public std::enable_shared_from_this<SdlAudio> {
 public:
  SdlAudio();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  std::unique_ptr<SoundPlayer> CreatePlayer(const std::string& name);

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

 private:
  friend class SdlSoundPlayer;
  int NewChannel(SdlSoundPlayer* player);
  void Forget(int channel);
  void AllocateChannels();

  bool tried_ = false, open_ = false;
  int nextChannel_ = 0, allocated_ = 0;
  std::map<int, SdlSoundPlayer*> players_;  // by channel
};

class SdlSoundPlayer final : public SoundPlayer {
 public:
  SdlSoundPlayer(std::string name, std::shared_ptr<SdlAudio> audio);
  ~SdlSoundPlayer() override;

  void Load(const std::string& path) override;
  void Play() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  bool IsSounding() const override { return sounding_; }
  void SetVolume(int percent) override;
  int Volume() const override { return volume_; }

  // Game thread: true once when the current sound has played to its end
  // (the player is then no longer sounding).
  bool TakeEnd(uint32_t now);
  // Milliseconds until a silent sound ends; UINT32_MAX when none runs.
  uint32_t SilentRemaining(uint32_t now) const;

 private:
  void ApplyVolume();
  void Halt();

  std::shared_ptr<SdlAudio> audio_;
  int channel_;
  Mix_Chunk* chunk_ = nullptr;
  bool loaded_ = false;
  uint32_t durationMs_ = 0;
  int volume_ = 75;
  bool sounding_ = false, paused_ = false;
  // The current sound has no mixer voice (no device, or the mixer refused
  // it) and runs on the clock alone.
  bool silent_ = false;
  uint32_t startedAt_ = 0, pausedAt_ = 0;
};

}  // namespace platform

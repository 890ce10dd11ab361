// SDL_mixer sound players; see SdlSound.h for the threading and the silent
// mode.
#include "platform/sdl/SdlSound.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/Errors.h"

namespace platform {
namespace {

constexpr int Frequency = 44100, Channels = 2, ChunkSamples = 1024;
constexpr int MinMixerChannels = 16;
constexpr uint32_t NoEnd = std::numeric_limits<uint32_t>::max();

// Registered once per process; read by the mixer's callback on the audio
// thread.
std::atomic<uint32_t> endEventType{0};

uint32_t RegisterEndEvent() {
  static const uint32_t type = [] {
    const uint32_t t = SDL_RegisterEvents(1);
    return t == static_cast<uint32_t>(-1) ? 0u : t;
  }();
  endEventType.store(type);
  return type;
}

// Runs on the audio thread (or inside Mix_HaltChannel): only wakes the game
// thread, which then looks at the channels itself.
void SDLCALL ChannelFinished(int channel) {
  const uint32_t type = endEventType.load();
  if (type == 0) return;
  SDL_Event e{};
  e.type = type;
  e.user.code = channel;
  SDL_PushEvent(&e);
}

}  // namespace

// --- the device ------------------------------------------------------------

SdlAudio::SdlAudio() { RegisterEndEvent(); }

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::unique_ptr<SoundPlayer> SdlAudio::CreatePlayer(const std::string& name) {
  return std::make_unique<SdlSoundPlayer>(name, shared_from_this());
}

bool SdlAudio::Open() {
  if (tried_) return open_;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "Zumbrel: no sound (%s)\n", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(Frequency, MIX_DEFAULT_FORMAT, Channels, ChunkSamples) != 0) {
    std::fprintf(stderr, "Zumbrel: no sound (%s)\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open_ = true;
  AllocateChannels();
  Mix_ChannelFinished(ChannelFinished);
  return true;
}

void SdlAudio::AllocateChannels() {
  const int want = std::max(MinMixerChannels, nextChannel_);
  if (!open_ || want <= allocated_) return;
  allocated_ = Mix_AllocateChannels(want);
}

uint32_t SdlAudio::EndEventType() const { return endEventType.load(); }

int SdlAudio::NewChannel(SdlSoundPlayer* player) {
  const int channel = nextChannel_++;
  players_[channel] = player;
  AllocateChannels();
  return channel;
}

void SdlAudio::Forget(int channel) { players_.erase(channel); }

void SdlAudio::DeliverEnds(Backend& backend) {
  const uint32_t now = SDL_GetTicks();
  std::vector<int> ended;
  for (auto& [channel, player] : players_)
    if (player->TakeEnd(now)) ended.push_back(channel);
  // A handler may create or destroy players, so each is looked up afresh.
  for (int channel : ended) {
    auto it = players_.find(channel);
    if (it == players_.end()) continue;
    auto handler = it->second->OnDeactivate;
    if (handler) Guarded(backend, handler);
  }
}

uint32_t SdlAudio::MsToNextSilentEnd() const {
  const uint32_t now = SDL_GetTicks();
  uint32_t next = NoEnd;
  for (const auto& [channel, player] : players_) next = std::min(next, player->SilentRemaining(now));
  return next;
}

// --- a player --------------------------------------------------------------

SdlSoundPlayer::SdlSoundPlayer(std::string name, std::shared_ptr<SdlAudio> audio)
    : SoundPlayer(std::move(name)), audio_(std::move(audio)) {
  channel_ = audio_->NewChannel(this);
  ApplyVolume();
}

SdlSoundPlayer::~SdlSoundPlayer() {
  audio_->Forget(channel_);
  sounding_ = false;
  Halt();
  if (chunk_) Mix_FreeChunk(chunk_);
}

void SdlSoundPlayer::Load(const std::string& path) {
  std::string data = ReadWholeFile(path);
  const uint32_t duration = WaveDurationMs(data, path);

  Mix_Chunk* chunk = nullptr;
  if (audio_->Open()) {
    if (data.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
      throw GameError("The sound file \"" + path + "\" is too large.");
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) throw GameError("The sound file \"" + path + "\" cannot be played: " + Mix_GetError());
  }
  // The new sound replaces the old one quietly: no end notification.
  sounding_ = paused_ = false;
  Halt();
  if (chunk_) Mix_FreeChunk(chunk_);
  chunk_ = chunk;
  durationMs_ = duration;
  loaded_ = true;
  ApplyVolume();
}

void SdlSoundPlayer::Play() {
  if (sounding_ || !loaded_) return;
  silent_ = true;
  if (chunk_ && Mix_PlayChannel(channel_, chunk_, 0) == channel_) {
    silent_ = false;
    if (Mix_Paused(channel_)) Mix_Resume(channel_);
  }
  sounding_ = true;
  paused_ = false;
  startedAt_ = SDL_GetTicks();
}

void SdlSoundPlayer::Stop() {
  // Not sounding before the halt: the end the mixer reports for it is
  // then no end of the sound.
  sounding_ = paused_ = false;
  Halt();
}

void SdlSoundPlayer::Halt() {
  if (chunk_ && audio_->IsOpen()) Mix_HaltChannel(channel_);
}

void SdlSoundPlayer::Pause() {
  if (!sounding_ || paused_) return;
  paused_ = true;
  pausedAt_ = SDL_GetTicks();
  if (!silent_) Mix_Pause(channel_);
}

void SdlSoundPlayer::Resume() {
  if (!sounding_ || !paused_) return;
  paused_ = false;
  startedAt_ += SDL_GetTicks() - pausedAt_;
  if (!silent_) Mix_Resume(channel_);
}

void SdlSoundPlayer::SetVolume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
  ApplyVolume();
}

void SdlSoundPlayer::ApplyVolume() {
  if (audio_->IsOpen()) Mix_Volume(channel_, volume_ * MIX_MAX_VOLUME / 100);
}

bool SdlSoundPlayer::TakeEnd(uint32_t now) {
  if (!sounding_ || paused_) return false;
  const bool ended = silent_ ? now - startedAt_ >= durationMs_ : !Mix_Playing(channel_);
  if (ended) sounding_ = false;
  return ended;
}

uint32_t SdlSoundPlayer::SilentRemaining(uint32_t now) const {
  if (!sounding_ || paused_ || !silent_) return NoEnd;
  const uint32_t elapsed = now - startedAt_;
  return elapsed >= durationMs_ ? 0 : durationMs_ - elapsed;
}

}  // namespace platform

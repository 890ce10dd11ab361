// SDL_mixer sound players; see SdlSound.h for the threading, the music
// stream and the silent mode.
#include "platform/sdl/SdlSound.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/Errors.h"
#include "platform/I18n.h"

namespace platform {
namespace {

constexpr int Frequency = 44100, Channels = 2, ChunkSamples = 1024;
constexpr int MinMixerChannels = 16;
constexpr uint32_t NoEnd = std::numeric_limits<uint32_t>::max();

// Registered once per process; read by the mixer's callbacks on the audio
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

// Run on the audio thread (or inside a halt): only wake the game thread,
// which then looks at the channels and the music itself.
void WakeGameThread(int code) {
  const uint32_t type = endEventType.load();
  if (type == 0) return;
  SDL_Event e{};
  e.type = type;
  e.user.code = code;
  SDL_PushEvent(&e);
}
void SDLCALL ChannelFinished(int channel) { WakeGameThread(channel); }

// The SDL sample format of a wave's samples as the stream is given them
// (24-bit samples are widened to 32 bits on reading).
SDL_AudioFormat SourceFormat(uint32_t bits) {
  switch (bits) {
    case 8: return AUDIO_U8;
    case 16: return AUDIO_S16LSB;
    default: return AUDIO_S32LSB;
  }
}

std::string CannotPlay(const std::string& path, const std::string& why) {
  return Fill(Tr("The sound file \"%s\" cannot be played: %s"), {path, why});
}

}  // namespace

// --- the device ------------------------------------------------------------

SdlAudio::SdlAudio() { RegisterEndEvent(); }

SdlAudio::~SdlAudio() {
  if (worker_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(jobsMutex_);
      stopping_ = true;
    }
    jobsReady_.notify_all();
    worker_.join();
  }
  // The worker ends only with the queue empty, and every player has taken
  // (or freed) its own conversion before it went.
  if (!open_) return;
  Mix_ChannelFinished(nullptr);
  Mix_HookMusic(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::unique_ptr<SoundPlayer> SdlAudio::CreatePlayer(const std::string& name) {
  return std::make_unique<SdlEffectPlayer>(name, shared_from_this());
}

std::unique_ptr<SoundPlayer> SdlAudio::CreateMusicPlayer(const std::string& name) {
  return std::make_unique<SdlMusicPlayer>(name, shared_from_this());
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
  int frequency = 0, channels = 0;
  Mix_QuerySpec(&frequency, &deviceFormat_, &channels);
  AllocateChannels();
  Mix_ChannelFinished(ChannelFinished);
  Mix_HookMusic(&SdlAudio::MixMusic, this);
  return true;
}

bool SdlAudio::DeviceFormat(int& frequency, uint16_t& format, int& channels) const {
  return open_ && Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

// --- the music stream (audio thread) -------------------------------------------

void SDLCALL SdlAudio::MixMusic(void* self, uint8_t* stream, int len) {
  static_cast<SdlAudio*>(self)->Mix(stream, len);
}

void SdlAudio::Mix(uint8_t* out, int len) {
  std::lock_guard<std::mutex> lock(musicMutex_);
  MusicFeed* feed = sounding_;
  if (!feed || len <= 0) return;
  if (mixBuffer_.size() < static_cast<size_t>(len)) mixBuffer_.resize(static_cast<size_t>(len));
  const int got = Pull(*feed, mixBuffer_.data(), len);
  // The mixer has laid silence into `out`; the effects are mixed on top.
  if (got > 0) SDL_MixAudioFormat(out, mixBuffer_.data(), deviceFormat_, static_cast<Uint32>(got), feed->volume);
  if (feed->failed && got < len) {
    // The file cannot be read on (it was cut or went away): the music ends
    // here, and the game thread hears of it.
    sounding_ = nullptr;
    WakeGameThread(-1);
  }
}

int SdlAudio::Pull(MusicFeed& feed, uint8_t* out, int len) {
  constexpr uint64_t ReadBytes = 16384;
  int got = 0;
  while (got < len) {
    const int n = SDL_AudioStreamGet(feed.stream, out + got, len - got);
    if (n < 0) {
      feed.failed = true;
      break;
    }
    if (n > 0) {
      got += n;
      continue;
    }
    if (feed.failed) break;
    const WaveLayout& w = feed.layout;
    if (w.DataBytes == 0) {
      feed.failed = true;
      break;
    }
    if (feed.pos >= w.DataBytes) feed.pos = 0;  // the loop: on at the start
    uint64_t want = std::min<uint64_t>(w.DataBytes - feed.pos, ReadBytes);
    want -= want % feed.frameBytes;
    if (want == 0) want = feed.frameBytes;
    if (readBuffer_.size() < want * 2) readBuffer_.resize(static_cast<size_t>(want * 2));
    ssize_t r;
    do {
      r = ::pread(feed.fd, readBuffer_.data(), static_cast<size_t>(want), static_cast<off_t>(w.DataOffset + feed.pos));
    } while (r < 0 && errno == EINTR);
    size_t bytes = r > 0 ? static_cast<size_t>(r) - static_cast<size_t>(r) % feed.frameBytes : 0;
    if (bytes == 0) {
      feed.failed = true;
      continue;  // what the stream still holds is played out
    }
    feed.pos += bytes;
    const uint8_t* data = readBuffer_.data();
    if (w.Bits == 24) {
      // Widened in place from the end: 3 bytes become 4, the low byte 0.
      const size_t samples = bytes / 3;
      uint8_t* b = readBuffer_.data();
      for (size_t i = samples; i-- > 0;) {
        b[i * 4 + 3] = b[i * 3 + 2];
        b[i * 4 + 2] = b[i * 3 + 1];
        b[i * 4 + 1] = b[i * 3];
        b[i * 4] = 0;
      }
      bytes = samples * 4;
    }
    if (SDL_AudioStreamPut(feed.stream, data, static_cast<int>(bytes)) != 0) feed.failed = true;
  }
  return got;
}

void SdlAudio::AllocateChannels() {
  const int want = std::max(MinMixerChannels, nextId_);
  if (!open_ || want <= allocated_) return;
  allocated_ = Mix_AllocateChannels(want);
}

uint32_t SdlAudio::EndEventType() const { return endEventType.load(); }

int SdlAudio::NewId(SdlPlayer* player) {
  const int id = nextId_++;
  players_[id] = player;
  AllocateChannels();
  return id;
}

void SdlAudio::Forget(int id) { players_.erase(id); }

void SdlAudio::DeliverEnds(Backend& backend) {
  const uint32_t now = SDL_GetTicks();
  std::vector<int> ended;
  for (auto& [id, player] : players_)
    if (player->TakeEnd(now)) ended.push_back(id);
  // A handler may create or destroy players, so each is looked up afresh.
  for (int id : ended) {
    auto it = players_.find(id);
    if (it == players_.end()) continue;
    auto handler = it->second->OnDeactivate;
    if (handler) Guarded(backend, handler);
  }
}

uint32_t SdlAudio::MsToNextSilentEnd() const {
  const uint32_t now = SDL_GetTicks();
  uint32_t next = NoEnd;
  for (const auto& [id, player] : players_) next = std::min(next, player->SilentRemaining(now));
  return next;
}

std::shared_ptr<ChunkJob> SdlAudio::Convert(std::string wave, const std::string& name) {
  auto job = std::make_shared<ChunkJob>();
  job->wave = std::move(wave);
  job->name = name;
  {
    std::lock_guard<std::mutex> lock(jobsMutex_);
    jobs_.push_back(job);
  }
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  jobsReady_.notify_one();
  return job;
}

// The worker: converts queued effects one after the other. The mixer's wave
// loader only reads the device's format, which stays fixed while it is open.
void SdlAudio::Work() {
  for (;;) {
    std::shared_ptr<ChunkJob> job;
    {
      std::unique_lock<std::mutex> lock(jobsMutex_);
      jobsReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = jobs_.front();
      jobs_.pop_front();
    }
    Mix_Chunk* chunk = nullptr;
    std::string error;
    SDL_RWops* rw = SDL_RWFromConstMem(job->wave.data(), static_cast<int>(job->wave.size()));
    chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) error = Mix_GetError();
    {
      std::lock_guard<std::mutex> lock(job->m);
      std::string().swap(job->wave);
      job->chunk = chunk;
      job->error = error;
      job->finished = true;
    }
    job->done.notify_all();
  }
}

// --- what every player shares ------------------------------------------------

SdlPlayer::SdlPlayer(std::string name, std::shared_ptr<SdlAudio> audio)
    : SoundPlayer(std::move(name)), audio_(std::move(audio)) {
  id_ = audio_->NewId(this);
}

SdlPlayer::~SdlPlayer() { audio_->Forget(id_); }

void SdlPlayer::SetVolume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
  ApplyVolume();
}

void SdlPlayer::Pause() {
  if (!sounding_ || paused_) return;
  paused_ = true;
  pausedAt_ = SDL_GetTicks();
  if (!silent_) Hold(true);
}

void SdlPlayer::Resume() {
  if (!sounding_ || !paused_) return;
  paused_ = false;
  startedAt_ += SDL_GetTicks() - pausedAt_;
  if (!silent_) Hold(false);
}

void SdlPlayer::StartClock() {
  sounding_ = true;
  paused_ = false;
  startedAt_ = SDL_GetTicks();
}

bool SdlPlayer::TakeEnd(uint32_t now) {
  if (!sounding_ || paused_) return false;
  const bool ended = silent_ ? now - startedAt_ >= durationMs_ : MixerEnded();
  if (ended) sounding_ = false;
  return ended;
}

uint32_t SdlPlayer::SilentRemaining(uint32_t now) const {
  if (!sounding_ || paused_ || !silent_) return NoEnd;
  const uint32_t elapsed = now - startedAt_;
  return elapsed >= durationMs_ ? 0 : durationMs_ - elapsed;
}

// --- an effect ---------------------------------------------------------------

SdlEffectPlayer::~SdlEffectPlayer() {
  sounding_ = false;
  Halt();
  FreeChunk();
}

void SdlEffectPlayer::Load(const std::string& path) {
  std::string data = ReadWholeFile(path);
  const uint32_t duration = WaveDurationMs(data, path);
  if (data.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    throw GameError(Fill(Tr("The sound file \"%s\" is too large."), {path}));
  std::shared_ptr<ChunkJob> job;
  if (audio_->Open()) job = audio_->Convert(std::move(data), path);
  // The new sound replaces the old one quietly: no end notification.
  sounding_ = paused_ = false;
  Halt();
  FreeChunk();
  job_ = std::move(job);
  durationMs_ = duration;
  loaded_ = true;
  ApplyVolume();
}

void SdlEffectPlayer::Ready() {
  if (!job_) return;
  {
    std::unique_lock<std::mutex> lock(job_->m);
    job_->done.wait(lock, [this] { return job_->finished; });
  }
  chunk_ = job_->chunk;
  if (!chunk_)
    std::fprintf(stderr, "Zumbrel: %s; it stays silent.\n", CannotPlay(job_->name, job_->error).c_str());
  job_.reset();
}

void SdlEffectPlayer::FreeChunk() {
  Ready();
  if (chunk_) Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
}

void SdlEffectPlayer::Play() {
  // A sound without length has nothing to play and no end to report.
  if (sounding_ || !loaded_ || durationMs_ == 0) return;
  Ready();
  silent_ = true;
  if (chunk_ && Mix_PlayChannel(id_, chunk_, 0) == id_) {
    silent_ = false;
    if (Mix_Paused(id_)) Mix_Resume(id_);
  }
  StartClock();
}

void SdlEffectPlayer::Stop() {
  // Not sounding before the halt: the end the mixer reports for it is
  // then no end of the sound.
  sounding_ = paused_ = false;
  Halt();
}

void SdlEffectPlayer::Halt() {
  if (chunk_ && audio_->IsOpen()) Mix_HaltChannel(id_);
}

void SdlEffectPlayer::Hold(bool held) {
  if (held)
    Mix_Pause(id_);
  else
    Mix_Resume(id_);
}

void SdlEffectPlayer::ApplyVolume() {
  if (audio_->IsOpen()) Mix_Volume(id_, volume_ * MIX_MAX_VOLUME / 100);
}

bool SdlEffectPlayer::MixerEnded() const { return !Mix_Playing(id_); }

// --- a music -----------------------------------------------------------------

MusicFeed::~MusicFeed() {
  if (stream) SDL_FreeAudioStream(stream);
  if (fd >= 0) ::close(fd);
}

SdlMusicPlayer::~SdlMusicPlayer() {
  sounding_ = false;
  Sound(false);
}

void SdlMusicPlayer::Load(const std::string& path) {
  auto feed = std::make_unique<MusicFeed>();
  feed->name = path;
  feed->fd = OpenRegularFile(path);  // closed with the feed, also on a throw
  feed->layout = ReadWaveLayout(feed->fd, path);
  const WaveLayout w = feed->layout;  // a copy: a silent player drops the feed
  feed->frameBytes = w.Channels * (w.Bits / 8);
  int frequency = 0, channels = 0;
  uint16_t format = 0;
  if (audio_->Open() && audio_->DeviceFormat(frequency, format, channels)) {
    const uint8_t sourceChannels = static_cast<uint8_t>(w.Channels);
    feed->stream = SDL_NewAudioStream(SourceFormat(w.Bits), sourceChannels, static_cast<int>(w.Rate), format,
                                      static_cast<uint8_t>(channels), frequency);
    if (!feed->stream) throw GameError(CannotPlay(path, SDL_GetError()));
  } else {
    feed.reset();  // silent: the clock plays its length
  }
  // The new music replaces the old one quietly: no end notification.
  sounding_ = paused_ = false;
  Sound(false);
  feed_ = std::move(feed);
  durationMs_ = w.DurationMs;
  loaded_ = true;
  ApplyVolume();
}

void SdlMusicPlayer::Sound(bool on) {
  if (!feed_ && on) return;
  std::lock_guard<std::mutex> lock(audio_->musicMutex_);
  if (on)
    audio_->sounding_ = feed_.get();
  else if (audio_->sounding_ && audio_->sounding_ == feed_.get())
    audio_->sounding_ = nullptr;
}

void SdlMusicPlayer::Play() {
  // Nothing to play, and no end that would start it again at once.
  if (sounding_ || !loaded_ || durationMs_ == 0) return;
  silent_ = !feed_;
  if (feed_) {
    {
      std::lock_guard<std::mutex> lock(audio_->musicMutex_);
      feed_->pos = 0;
      feed_->failed = false;
      SDL_AudioStreamClear(feed_->stream);
    }
    Sound(true);
  }
  StartClock();
}

void SdlMusicPlayer::Stop() {
  sounding_ = paused_ = false;
  Sound(false);
}

void SdlMusicPlayer::Hold(bool held) { Sound(!held); }

double SdlMusicPlayer::PositionSeconds() const {
  if (!feed_) return -1;
  int frequency = 0, channels = 0;
  uint16_t format = 0;
  if (!audio_->DeviceFormat(frequency, format, channels)) return -1;
  std::lock_guard<std::mutex> lock(audio_->musicMutex_);
  const WaveLayout& w = feed_->layout;
  // What was read, less what waits converted in the stream.
  const double bytesPerSecond = static_cast<double>(feed_->frameBytes) * w.Rate;
  const double deviceFrame = static_cast<double>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  const double waiting = SDL_AudioStreamAvailable(feed_->stream) / deviceFrame / frequency;
  double at = static_cast<double>(feed_->pos) / bytesPerSecond - waiting;
  if (at < 0) at += static_cast<double>(w.DataBytes) / bytesPerSecond;
  return at;
}

void SdlMusicPlayer::ApplyVolume() {
  if (!feed_) return;
  std::lock_guard<std::mutex> lock(audio_->musicMutex_);
  feed_->volume = volume_ * MIX_MAX_VOLUME / 100;
}

bool SdlMusicPlayer::MixerEnded() const {
  std::lock_guard<std::mutex> lock(audio_->musicMutex_);
  return feed_ && feed_->failed && audio_->sounding_ != feed_.get();
}

}  // namespace platform

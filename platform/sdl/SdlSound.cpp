// SDL_mixer sound players; see SdlSound.h for the threading, the music
// stream and the silent mode.
#include "platform/sdl/SdlSound.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/EndSignals.h"
#include "platform/Errors.h"
#include "platform/I18n.h"

namespace platform {
namespace {

constexpr int Frequency = 44100, Channels = 2, ChunkSamples = 1024;
constexpr int MinMixerChannels = 16;
constexpr uint32_t NoEnd = std::numeric_limits<uint32_t>::max();
constexpr uint64_t NoEndAt = std::numeric_limits<uint64_t>::max();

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

SdlAudio::SdlAudio() : SdlAudio(Options{}) {}

SdlAudio::SdlAudio(Options options) : options_(std::move(options)) { RegisterEndEvent(); }

SdlAudio::~SdlAudio() {
  if (worker_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(jobsMutex_);
      stopping_ = true;
    }
    jobsReady_.notify_all();
    worker_.join();
  }
  if (feeder_.joinable()) {
    feederStopping_.store(true);
    feederWake_.release();
    feeder_.join();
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

namespace {

// The playback devices open in this process (SDL numbers them from 1).
std::vector<SDL_AudioDeviceID> OpenDevices() {
  std::vector<SDL_AudioDeviceID> ids;
  for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) ids.push_back(id);
  return ids;
}

}  // namespace

bool SdlAudio::Open() {
  if (tried_) return open_;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "Zumbrel: no sound (%s)\n", SDL_GetError());
    return false;
  }
  const std::vector<SDL_AudioDeviceID> before = OpenDevices();
  if (Mix_OpenAudio(Frequency, MIX_DEFAULT_FORMAT, Channels, ChunkSamples) != 0) {
    std::fprintf(stderr, "Zumbrel: no sound (%s)\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open_ = true;
  // This SDL_mixer does not say which device it opened: the one that is
  // new. Without it the device simply runs all the time.
  for (SDL_AudioDeviceID id : OpenDevices())
    if (std::find(before.begin(), before.end(), id) == before.end()) device_ = id;
  deviceRunning_ = true;  // the mixer starts it
  int frequency = 0, channels = 0;
  Mix_QuerySpec(&frequency, &deviceFormat_, &channels);
  AllocateChannels();
  Mix_ChannelFinished(ChannelFinished);
  Mix_HookMusic(&SdlAudio::MixMusic, this);
  if (options_.byHand && device_ != 0) {
    SDL_PauseAudioDevice(device_, 1);
    deviceRunning_ = false;
  }
  UpdateDevice();
  return true;
}

bool SdlAudio::DeviceFormat(int& frequency, uint16_t& format, int& channels) const {
  return open_ && Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

bool SdlAudio::DeviceRunning() const {
  if (!open_) return false;
  if (device_ == 0) return true;
  return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING;
}

void SdlAudio::UpdateDevice() {
  if (!open_ || device_ == 0 || options_.byHand) return;
  const MusicFeed* music = sounding_.load();
  bool needed = music && music->volume.load(std::memory_order_relaxed) > 0;
  for (auto it = players_.begin(); !needed && it != players_.end(); ++it) needed = it->second->Audible();
  if (needed == deviceRunning_) return;
  // Paused only once every sound has ended or is held, so what the device
  // last played was silence already: no click either way. A paused device
  // goes on at its pace (SDL fills its buffers with silence), so the next
  // sound is not late.
  SDL_PauseAudioDevice(device_, needed ? 0 : 1);
  deviceRunning_ = needed;
}

// --- the music (game thread) --------------------------------------------------

void SdlAudio::SoundMusic(MusicFeed* feed) {
  sounding_.store(feed);
  UpdateDevice();
}

void SdlAudio::HushMusic(MusicFeed* feed) {
  MusicFeed* expected = feed;
  sounding_.compare_exchange_strong(expected, nullptr);
  UpdateDevice();
}

void SdlAudio::WaitForMix() const {
  // The audio thread marks its mixing before it looks which music sounds:
  // once the mark is seen down, any later mixing sees what was changed
  // before this call. A mix lasts microseconds.
  while (mixing_.load()) std::this_thread::yield();
}

void SdlAudio::AddFeed(std::shared_ptr<MusicFeed> feed) {
  {
    std::lock_guard<std::mutex> lock(feedsMutex_);
    feeds_.push_back(std::move(feed));
  }
  if (!options_.byHand && !feeder_.joinable())
    feeder_ = std::thread([this] {
      BlockEndSignals();
      Feed();
    });
  WakeFeeder();
}

void SdlAudio::DropFeed(const std::shared_ptr<MusicFeed>& feed) {
  if (!feed) return;
  HushMusic(feed.get());
  WaitForMix();
  // The feeder may be filling it: it keeps its own reference until done.
  std::lock_guard<std::mutex> lock(feedsMutex_);
  feeds_.erase(std::remove(feeds_.begin(), feeds_.end(), feed), feeds_.end());
}

void SdlAudio::WakeFeeder() { feederWake_.release(); }

// --- the music (audio thread) ---------------------------------------------------

void SDLCALL SdlAudio::MixMusic(void* self, uint8_t* stream, int len) {
  static_cast<SdlAudio*>(self)->Mix(stream, len);
}

void SdlAudio::Mix(uint8_t* out, int len) {
  mixing_.store(true);
  if (MusicFeed* feed = sounding_.load(); feed && len > 0) MixFeed(*feed, out, len);
  mixing_.store(false, std::memory_order_release);
}

void SdlAudio::MixFeed(MusicFeed& feed, uint8_t* out, int len) {
  const uint32_t start = feed.starts.load(std::memory_order_acquire);
  if (feed.ready.load(std::memory_order_acquire) != start) {
    // Started again from the beginning, and the feeder has not begun: what
    // the ring holds is of the last start. Silence until it has.
    Hungry(feed);
    return;
  }
  // A music at volume 0 holds its place and costs nothing.
  const int volume = feed.volume.load(std::memory_order_relaxed);
  if (volume <= 0) return;
  const uint64_t from = feed.from.load(std::memory_order_relaxed);
  // The mixer has laid silence into `out`; the effects are mixed on top.
  // What the feeder has not delivered yet stays silent.
  feed.ring.Take(static_cast<size_t>(len), from, [&](const uint8_t* data, size_t n) {
    SDL_MixAudioFormat(out, data, deviceFormat_, static_cast<Uint32>(n), volume);
    out += n;
  });
  const uint64_t endAt = feed.endAt.load(std::memory_order_acquire);
  if (endAt != NoEndAt && std::max(feed.ring.Read(), from) >= endAt) {
    // The file could not be read on (it was cut or went away): the music
    // ends here, and the game thread hears of it.
    feed.ended.store(start, std::memory_order_release);
    MusicFeed* expected = &feed;
    sounding_.compare_exchange_strong(expected, nullptr);
    WakeGameThread(-1);
    return;
  }
  if (feed.ring.Space(from) >= feed.ring.Capacity() / 4) Hungry(feed);
}

void SdlAudio::Hungry(MusicFeed& feed) {
  // A semaphore's post never waits; once per fill is enough.
  if (!feed.hungry.exchange(true)) WakeFeeder();
}

// --- the music (feeder) -------------------------------------------------------

// The feeder sleeps until the audio thread has taken a quarter of a ring or
// the game thread has loaded or started a music, then fills every ring.
void SdlAudio::Feed() {
  for (;;) {
    feederWake_.acquire();
    while (feederWake_.try_acquire()) {
    }
    if (feederStopping_.load()) return;
    FeedAll();
  }
}

void SdlAudio::FeedAll() {
  std::vector<std::shared_ptr<MusicFeed>> feeds;
  {
    std::lock_guard<std::mutex> lock(feedsMutex_);
    feeds = feeds_;
  }
  for (const auto& feed : feeds) Fill(*feed);
}

void SdlAudio::Fill(MusicFeed& feed) {
  feed.hungry.store(false);
  const uint32_t start = feed.starts.load(std::memory_order_acquire);
  if (start != feed.fedStart) {
    // Started from the beginning: what the ring holds is dropped (the audio
    // thread skips to `from`), the file and its conversion start over.
    feed.fedStart = start;
    feed.pos = 0;
    feed.failed = false;
    SDL_AudioStreamClear(feed.stream);
    feed.endAt.store(NoEndAt, std::memory_order_relaxed);
    feed.from.store(feed.ring.Written(), std::memory_order_relaxed);
    feed.ready.store(start, std::memory_order_release);
  }
  if (feed.endAt.load(std::memory_order_relaxed) != NoEndAt) return;
  const uint64_t from = feed.from.load(std::memory_order_relaxed);
  for (;;) {
    size_t n = feed.ring.Space(from);
    n -= n % feed.deviceFrame;
    if (n == 0) return;
    uint8_t* to = feed.ring.WriteSpan(n);
    const int got = SDL_AudioStreamGet(feed.stream, to, static_cast<int>(n));
    if (got > 0) {
      feed.ring.Commit(static_cast<size_t>(got));
      continue;
    }
    if (got == 0 && !feed.failed && ReadOn(feed)) continue;
    if (got == 0 && !feed.failed) {
      // What the stream still holds is played out first.
      feed.failed = true;
      SDL_AudioStreamFlush(feed.stream);
      continue;
    }
    // The sound ends where the ring ends now.
    feed.endAt.store(feed.ring.Written(), std::memory_order_release);
    return;
  }
}

bool SdlAudio::ReadOn(MusicFeed& feed) {
  constexpr uint64_t ReadBytes = 16384;
  const WaveLayout& w = feed.layout;
  if (w.DataBytes < feed.frameBytes) return false;
  if (feed.pos >= w.DataBytes) feed.pos = 0;  // the loop: on at the start
  uint64_t want = std::min<uint64_t>(w.DataBytes - feed.pos, ReadBytes);
  want -= want % feed.frameBytes;
  if (readBuffer_.size() < want * 2) readBuffer_.resize(static_cast<size_t>(want * 2));
  ssize_t r;
  do {
    r = ::pread(feed.fd, readBuffer_.data(), static_cast<size_t>(want), static_cast<off_t>(w.DataOffset + feed.pos));
  } while (r < 0 && errno == EINTR);
  size_t bytes = r > 0 ? static_cast<size_t>(r) - static_cast<size_t>(r) % feed.frameBytes : 0;
  if (bytes == 0) return false;
  feed.pos += bytes;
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
  return SDL_AudioStreamPut(feed.stream, readBuffer_.data(), static_cast<int>(bytes)) == 0;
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

void SdlAudio::Forget(int id) {
  players_.erase(id);
  UpdateDevice();
}

void SdlAudio::DeliverEnds(Backend& backend) {
  const uint32_t now = Now();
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
  UpdateDevice();
}

uint32_t SdlAudio::MsToNextSilentEnd() const {
  const uint32_t now = Now();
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
  if (!worker_.joinable())
    worker_ = std::thread([this] {
      BlockEndSignals();
      Work();
    });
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
  audio_->UpdateDevice();
}

void SdlPlayer::Pause() {
  if (!sounding_ || paused_) return;
  paused_ = true;
  pausedAt_ = audio_->Now();
  if (!silent_) Hold(true);
  audio_->UpdateDevice();
}

void SdlPlayer::Resume() {
  if (!sounding_ || !paused_) return;
  paused_ = false;
  startedAt_ += audio_->Now() - pausedAt_;
  if (!silent_) Hold(false);
  audio_->UpdateDevice();
}

void SdlPlayer::StartClock() {
  sounding_ = true;
  paused_ = false;
  startedAt_ = audio_->Now();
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
  audio_->UpdateDevice();
}

void SdlEffectPlayer::Stop() {
  // Not sounding before the halt: the end the mixer reports for it is
  // then no end of the sound.
  sounding_ = paused_ = false;
  Halt();
  audio_->UpdateDevice();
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
  audio_->DropFeed(feed_);
}

void SdlMusicPlayer::Load(const std::string& path) {
  const int fd = OpenRegularFile(path);
  WaveLayout w;
  try {
    w = ReadWaveLayout(fd, path);
  } catch (...) {
    ::close(fd);
    throw;
  }
  std::shared_ptr<MusicFeed> feed;
  int frequency = 0, channels = 0;
  uint16_t format = 0;
  if (audio_->Open() && audio_->DeviceFormat(frequency, format, channels)) {
    const uint32_t deviceFrame = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<uint32_t>(channels);
    const uint64_t aheadFrames =
        std::max<uint64_t>(static_cast<uint64_t>(frequency) * audio_->options_.aheadMs / 1000, 1);
    feed = std::make_shared<MusicFeed>(static_cast<size_t>(aheadFrames * deviceFrame));
    feed->fd = fd;  // closed with the feed, also on a throw
    feed->deviceFrame = deviceFrame;
    feed->deviceRate = frequency;
    feed->stream = SDL_NewAudioStream(SourceFormat(w.Bits), static_cast<uint8_t>(w.Channels), static_cast<int>(w.Rate),
                                      format, static_cast<uint8_t>(channels), frequency);
    if (!feed->stream) throw GameError(CannotPlay(path, SDL_GetError()));
  } else {
    ::close(fd);  // silent: the clock plays its length
  }
  if (feed) {
    feed->name = path;
    feed->layout = w;
    feed->frameBytes = w.Channels * (w.Bits / 8);
  }
  // The new music replaces the old one quietly: no end notification.
  sounding_ = paused_ = false;
  audio_->DropFeed(feed_);
  feed_ = std::move(feed);
  durationMs_ = w.DurationMs;
  loaded_ = true;
  fresh_ = true;
  ApplyVolume();
  // The feeder fills the ring from the start at once, so the first Play
  // is heard without delay.
  if (feed_) audio_->AddFeed(feed_);
}

void SdlMusicPlayer::Sound(bool on) {
  if (!feed_) return;
  if (on)
    audio_->SoundMusic(feed_.get());
  else
    audio_->HushMusic(feed_.get());
}

void SdlMusicPlayer::Play() {
  // Nothing to play, and no end that would start it again at once.
  if (sounding_ || !loaded_ || durationMs_ == 0) return;
  silent_ = !feed_;
  if (feed_ && !fresh_) {
    // Not sounding, so the audio thread does not take it up any more once
    // a mix that began before has ended; then it starts over.
    audio_->WaitForMix();
    feed_->starts.fetch_add(1, std::memory_order_release);
    audio_->WakeFeeder();
  }
  fresh_ = false;
  StartClock();
  Sound(true);
}

void SdlMusicPlayer::Stop() {
  sounding_ = paused_ = false;
  Sound(false);
}

void SdlMusicPlayer::Hold(bool held) { Sound(!held); }

uint64_t SdlMusicPlayer::FramesPlayed() const {
  if (!feed_) return 0;
  const uint32_t start = feed_->starts.load(std::memory_order_relaxed);
  if (feed_->ready.load(std::memory_order_acquire) != start) return 0;
  const uint64_t from = feed_->from.load(std::memory_order_relaxed);
  return (std::max(feed_->ring.Read(), from) - from) / feed_->deviceFrame;
}

double SdlMusicPlayer::PositionSeconds() const {
  if (!feed_) return -1;
  const WaveLayout& w = feed_->layout;
  const double played = static_cast<double>(FramesPlayed()) / feed_->deviceRate;
  const double length = static_cast<double>(w.DataBytes) / (static_cast<double>(feed_->frameBytes) * w.Rate);
  return length > 0 ? std::fmod(played, length) : 0;
}

void SdlMusicPlayer::ApplyVolume() {
  if (feed_) feed_->volume.store(volume_ * MIX_MAX_VOLUME / 100, std::memory_order_relaxed);
}

bool SdlMusicPlayer::MixerEnded() const {
  return feed_ && feed_->ended.load(std::memory_order_acquire) == feed_->starts.load(std::memory_order_relaxed);
}

}  // namespace platform

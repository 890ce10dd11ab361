#include "platform/headless/HeadlessBackend.h"

#include <algorithm>

#include "platform/Errors.h"

namespace platform {

namespace {
int32_t Until(uint32_t from, uint32_t to) { return static_cast<int32_t>(to - from); }
}  // namespace

// Plays nothing; is-sounding follows the virtual clock by the wave's length,
// paused time not counting.
class HeadlessSound final : public SoundPlayer {
 public:
  HeadlessSound(HeadlessBackend& backend, std::string name) : SoundPlayer(std::move(name)), b_(backend) {
    b_.sounds_.push_back(this);
  }
  ~HeadlessSound() override { std::erase(b_.sounds_, this); }

  void Load(const std::string& path) override {
    if (!b_.SilentSounds) lengthMs_ = WaveDurationMs(ReadWholeFile(path), path);
  }
  void Play() override {
    // A sound without length has nothing to play and no end to report (a
    // music that starts again at its end would otherwise never stop).
    if (sounding_ || lengthMs_ == 0) return;
    sounding_ = true;
    paused_ = false;
    endsAt_ = b_.now_ + lengthMs_;
    b_.Say("sound " + Name());
    SayIfSilent();
  }
  void Stop() override {
    if (!sounding_) return;
    sounding_ = paused_ = false;
    b_.Say("stop " + Name());
  }
  void Pause() override {
    if (!sounding_ || paused_) return;
    paused_ = true;
    leftMs_ = static_cast<uint32_t>(std::max<int32_t>(0, Until(b_.now_, endsAt_)));
    b_.Say("pause " + Name());
  }
  void Resume() override {
    if (!sounding_ || !paused_) return;
    paused_ = false;
    endsAt_ = b_.now_ + leftMs_;
    b_.Say("resume " + Name());
    SayIfSilent();
  }
  bool IsSounding() const override { return sounding_; }
  void SetVolume(int percent) override { volume_ = std::clamp(percent, 0, 100); }
  int Volume() const override { return volume_; }

  // Playing and not paused: when it will end.
  bool Running() const { return sounding_ && !paused_; }
  uint32_t EndsAt() const { return endsAt_; }
  void Ended() { sounding_ = false; }

 private:
  // A sound that starts at volume 0 is heard by nobody: said on a line of
  // its own after the start, which stays as it always was.
  void SayIfSilent() {
    if (volume_ == 0) b_.Say("silent " + Name());
  }

  HeadlessBackend& b_;
  uint32_t lengthMs_ = 0, endsAt_ = 0, leftMs_ = 0;
  bool sounding_ = false, paused_ = false;
  int volume_ = 75;
};

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::OpenWindow(const std::string& title, int, int) { title_ = title; }

void HeadlessBackend::Show(const Picture& image, std::span<const Rect> changed) {
  ++shows_;
  if (shown_.Width() != image.Width() || shown_.Height() != image.Height()) shown_.SetSize(image.Width(), image.Height());
  for (const Rect& r : changed) {
    // Only the parts told of reach the screen; anything else stays as it was.
    CopyArea(image, shown_, r);
    shownPixels_ += static_cast<uint64_t>(std::max(0, r.W)) * static_cast<uint64_t>(std::max(0, r.H));
  }
}

bool HeadlessBackend::SetFullScreen(bool on) {
  fullScreen_ = on;
  return on;
}

void HeadlessBackend::LoadCursor(int slot, const CursorImage&) {
  if (slot < 0) return;
  if (cursors_.size() <= static_cast<size_t>(slot)) cursors_.resize(slot + 1);
  cursors_[slot] = true;
}

bool HeadlessBackend::CursorLoaded(int slot) const {
  return slot >= 0 && static_cast<size_t>(slot) < cursors_.size() && cursors_[slot];
}

void HeadlessBackend::ShowError(const std::string& message) {
  errors_.push_back(message);
  Say("error " + message);
}

std::unique_ptr<SoundPlayer> HeadlessBackend::CreateSoundPlayer(const std::string& name) {
  return std::make_unique<HeadlessSound>(*this, name);
}

void HeadlessBackend::WaitEvents(uint32_t until, InputSink&) {
  // Injected input is delivered by the caller directly (and its repeats by
  // the message loop); here time passes, up to the first sound that ends on
  // the way, whose end is then reported.
  HeadlessSound* first = nullptr;
  for (HeadlessSound* s : sounds_)
    if (s->Running() && Until(s->EndsAt(), until) >= 0 && (!first || Until(s->EndsAt(), first->EndsAt()) > 0))
      first = s;
  if (!first) {
    if (Until(now_, until) > 0) now_ = until;
    return;
  }
  if (Until(now_, first->EndsAt()) > 0) now_ = first->EndsAt();
  first->Ended();
  if (first->OnDeactivate) Guarded(*this, first->OnDeactivate);
}

}  // namespace platform

// The browser backend (see WebBackend.h). Sections: the calls into the
// page (zumbrel-lib.js), the sound players, the backend, the rounds of the
// loop, and the functions the page calls (input, the test clock).
#include "platform/web/WebBackend.h"

#include <emscripten.h>
#include <fcntl.h>
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Errors.h"
#include "platform/I18n.h"
#include "platform/Sound.h"

// The page's side, in zumbrel-lib.js.
extern "C" {
void zbjs_open_window(const char* title, int width, int height);
void zbjs_show(const uint8_t* rgba, int width, int height, int x, int y, int w, int h);
int zbjs_set_full_screen(int on);
void zbjs_load_cursor(int slot, const uint8_t* rgba, int width, int height, int hotX, int hotY);
void zbjs_set_cursor(int slot);
void zbjs_set_text_input(int on);
int zbjs_prefers_reduced_motion();
void zbjs_show_error(const char* message);
void zbjs_schedule(int ms);
void zbjs_started();
void zbjs_ended();
void zbjs_sound_load(int id, const float* samples, int frames, int channels, int rate);
int zbjs_music_load(int id, const char* name, const uint8_t* data, int size);
void zbjs_sound_play(int id, double fromSeconds);
void zbjs_sound_pause(int id);
void zbjs_sound_stop(int id);
void zbjs_sound_volume(int id, double gain);
// The page's address from its '#' on, in a buffer for free(), its size in *size.
uint8_t* zbjs_address_hash(int* size);
void zbjs_clipboard_set(const char* text);
// The game's clipboard in a buffer for free(), its size in *size.
uint8_t* zbjs_clipboard_get(int* size);
}

namespace platform::web {
namespace {

int32_t Until(uint32_t from, uint32_t to) { return static_cast<int32_t>(to - from); }

class WebBackend;

// A sound player: the sound itself plays in the page (Web Audio); here its
// time is kept on the game's clock, so that its end reaches the game on
// time whatever the page does (a page that may not play sound yet still
// ends its sounds, and none of them plays late in a burst once it may).
class WebSound final : public SoundPlayer {
 public:
  WebSound(WebBackend& backend, std::string name, bool music);
  ~WebSound() override;

  void Load(const std::string& path) override;
  void Play() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  bool IsSounding() const override { return sounding_; }
  void SetVolume(int percent) override {
    volume_ = std::clamp(percent, 0, 100);
    zbjs_sound_volume(id_, volume_ / 100.0);
  }
  int Volume() const override { return volume_; }

  // Playing, not paused, and not a loop: when it ends.
  bool Ends() const { return sounding_ && !paused_ && !music_; }
  uint32_t EndsAt() const { return endsAt_; }
  void Ended() { sounding_ = false; }

 private:
  WebBackend& b_;
  int id_;
  bool music_;
  uint32_t lengthMs_ = 0, endsAt_ = 0, playedMs_ = 0, startedAt_ = 0;
  bool sounding_ = false, paused_ = false;
  int volume_ = 75;
};

class WebBackend final : public Backend {
 public:
  explicit WebBackend(bool manualClock) : manual_(manualClock), start_(emscripten_get_now()) {}

  uint32_t TickCount() override {
    if (manual_) return now_;
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now() - start_));
  }
  bool Repeatable() const override { return manual_; }
  // The page cannot wait; only the test clock moves.
  void Sleep(uint32_t ms) override {
    if (manual_) now_ += ms;
  }
  void OpenWindow(const std::string& title, int width, int height) override {
    zbjs_open_window(title.c_str(), width, height);
  }
  void Show(const Picture& image, std::span<const Rect> changed) override;
  bool SetFullScreen(bool on) override { return zbjs_set_full_screen(on ? 1 : 0) != 0; }
  void LoadCursor(int slot, const CursorImage& cursor) override {
    if (cursor.Width <= 0 || cursor.Height <= 0 ||
        cursor.Rgba.size() != static_cast<size_t>(cursor.Width) * cursor.Height * 4)
      return;
    zbjs_load_cursor(slot, cursor.Rgba.data(), cursor.Width, cursor.Height, cursor.HotX, cursor.HotY);
  }
  void SetCursor(int slot) override { zbjs_set_cursor(slot); }
  // The browser's prefers-reduced-motion, as the page says it now.
  bool PrefersReducedMotion() override { return zbjs_prefers_reduced_motion() != 0; }
  void SetClipboardText(const std::string& text) override { zbjs_clipboard_set(text.c_str()); }
  std::string GetClipboardText() override {
    int size = 0;
    uint8_t* bytes = zbjs_clipboard_get(&size);
    if (!bytes) return "";
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(std::max(size, 0)));
    std::free(bytes);
    return text;
  }
  void SetTextInput(bool on) override {
    textInput_ = on;
    zbjs_set_text_input(on ? 1 : 0);
  }
  void ShowError(const std::string& message) override {
    std::fprintf(stderr, "Zumbrel: %s\n", message.c_str());
    // The box stops the game as the desktop's modal box does; the test
    // clock's game goes on, as the headless backend's does.
    if (!manual_) ++openBoxes_;
    zbjs_show_error(message.c_str());
  }
  std::unique_ptr<SoundPlayer> CreateSoundPlayer(const std::string& name) override {
    return std::make_unique<WebSound>(*this, name, false);
  }
  std::unique_ptr<SoundPlayer> CreateMusicPlayer(const std::string& name) override {
    return std::make_unique<WebSound>(*this, name, true);
  }
  // Only the test clock's RunUntil waits: the clock moves to `until`.
  void WaitEvents(uint32_t until, InputSink&) override {
    if (manual_ && Until(now_, until) > 0) now_ = until;
    DeliverSoundEnds();
  }

  // Sounds whose end has come: reported, the earliest first.
  void DeliverSoundEnds();
  // The tick of the next sound end, if one runs.
  std::optional<uint32_t> NextSoundEnd();

  bool manual_;
  double start_;
  uint32_t now_ = 0;
  bool textInput_ = false;
  int openBoxes_ = 0;
  int nextSoundId_ = 1;
  std::vector<WebSound*> sounds_;
  std::vector<uint8_t> rgba_;
};

WebSound::WebSound(WebBackend& backend, std::string name, bool music)
    : SoundPlayer(std::move(name)), b_(backend), id_(backend.nextSoundId_++), music_(music) {
  b_.sounds_.push_back(this);
}

WebSound::~WebSound() {
  zbjs_sound_stop(id_);
  std::erase(b_.sounds_, this);
}

void WebSound::Load(const std::string& path) {
  if (music_) {
    // A music reaches the page compressed, beside where its wave would be
    // ("mainmenu.wav" as "mainmenu.ogg"); the page decodes it and loops it
    // without a gap, so it never ends.
    std::string packed = path;
    if (packed.size() > 4 && packed.compare(packed.size() - 4, 4, ".wav") == 0)
      packed.replace(packed.size() - 4, 4, ".ogg");
    const std::string data = ReadWholeFile(packed);
    const size_t slash = packed.rfind('/');
    const std::string leaf = slash == std::string::npos ? packed : packed.substr(slash + 1);
    if (!zbjs_music_load(id_, leaf.c_str(), reinterpret_cast<const uint8_t*>(data.data()),
                         static_cast<int>(data.size())))
      throw GameError(Fill(Tr("The sound file \"%s\" is not a usable wave file: %s."), {packed, "not a known music"}));
    lengthMs_ = 1;
    return;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowCannotOpen(path);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  const WaveLayout w = ReadWaveLayout(fd, path);
  std::string pcm(static_cast<size_t>(w.DataBytes), '\0');
  size_t got = 0;
  while (got < pcm.size()) {
    const ssize_t r = ::pread(fd, pcm.data() + got, pcm.size() - got, static_cast<off_t>(w.DataOffset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) ThrowCannotOpen(path);
    got += static_cast<size_t>(r);
  }
  // Web Audio takes floats, one channel after the other.
  const size_t bytes = w.Bits / 8, frames = pcm.size() / (bytes * w.Channels);
  std::vector<float> planar(frames * w.Channels);
  const auto* p = reinterpret_cast<const uint8_t*>(pcm.data());
  for (size_t f = 0; f < frames; ++f)
    for (uint32_t c = 0; c < w.Channels; ++c, p += bytes) {
      float v = 0;
      switch (w.Bits) {
        case 8:
          v = (p[0] - 128) / 128.0f;
          break;
        case 16:
          v = static_cast<int16_t>(p[0] | p[1] << 8) / 32768.0f;
          break;
        case 24:
          v = static_cast<float>(
              static_cast<int32_t>(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) / 2147483648.0);
          break;
        default:
          v = static_cast<float>(
              static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24) /
              2147483648.0);
          break;
      }
      planar[c * frames + f] = v;
    }
  lengthMs_ = w.DurationMs;
  if (frames > 0)
    zbjs_sound_load(id_, planar.data(), static_cast<int>(frames), static_cast<int>(w.Channels),
                    static_cast<int>(w.Rate));
}

void WebSound::Play() {
  // A sound without length has no end to report (see Sound.h).
  if (sounding_ || lengthMs_ == 0) return;
  sounding_ = true;
  paused_ = false;
  playedMs_ = 0;
  startedAt_ = b_.TickCount();
  endsAt_ = startedAt_ + lengthMs_;
  zbjs_sound_play(id_, 0);
}

void WebSound::Stop() {
  if (!sounding_) return;
  sounding_ = paused_ = false;
  zbjs_sound_stop(id_);
}

void WebSound::Pause() {
  if (!sounding_ || paused_) return;
  paused_ = true;
  playedMs_ += b_.TickCount() - startedAt_;
  zbjs_sound_pause(id_);
}

void WebSound::Resume() {
  if (!sounding_ || !paused_) return;
  paused_ = false;
  startedAt_ = b_.TickCount();
  endsAt_ = startedAt_ + (lengthMs_ > playedMs_ ? lengthMs_ - playedMs_ : 0);
  // A music goes on where it stopped, in its loop; the page keeps its place.
  zbjs_sound_play(id_, music_ ? -1.0 : playedMs_ / 1000.0);
}

void WebBackend::Show(const Picture& image, std::span<const Rect> changed) {
  const int w = image.Width(), h = image.Height();
  rgba_.resize(static_cast<size_t>(w) * h * 4);
  for (const Rect& r : changed) {
    const Rect c = Intersection(r, Rect{0, 0, w, h});
    if (c.Empty()) continue;
    for (int y = c.Y; y < c.Bottom(); ++y) {
      const uint8_t* src = image.Row(y) + static_cast<size_t>(c.X) * 3;
      uint8_t* dst = rgba_.data() + (static_cast<size_t>(y) * w + c.X) * 4;
      int x = 0;
#ifdef __wasm_simd128__
      // Four pixels a step: twelve bytes reordered into sixteen with an
      // opaque alpha (the sixteen-byte load stays inside the row while at
      // least two more pixels follow).
      const v128_t order = wasm_i8x16_make(2, 1, 0, 16, 5, 4, 3, 16, 8, 7, 6, 16, 11, 10, 9, 16);
      const v128_t opaque = wasm_i32x4_splat(static_cast<int32_t>(0xFF000000u));
      for (; x + 6 <= c.W; x += 4, src += 12, dst += 16)
        wasm_v128_store(dst, wasm_v128_or(wasm_i8x16_swizzle(wasm_v128_load(src), order), opaque));
#endif
      for (; x < c.W; ++x, src += 3, dst += 4) {
        dst[0] = src[2];  // the picture's pixels are blue, green, red
        dst[1] = src[1];
        dst[2] = src[0];
        dst[3] = 255;
      }
    }
    zbjs_show(rgba_.data(), w, h, c.X, c.Y, c.W, c.H);
  }
}

void WebBackend::DeliverSoundEnds() {
  for (;;) {
    WebSound* first = nullptr;
    const uint32_t now = TickCount();
    for (WebSound* s : sounds_)
      if (s->Ends() && Until(now, s->EndsAt()) <= 0 && (!first || Until(first->EndsAt(), s->EndsAt()) < 0)) first = s;
    if (!first) return;
    first->Ended();
    if (first->OnDeactivate) Guarded(*this, first->OnDeactivate);
  }
}

std::optional<uint32_t> WebBackend::NextSoundEnd() {
  std::optional<uint32_t> best;
  for (WebSound* s : sounds_)
    if (s->Ends() && (!best || Until(*best, s->EndsAt()) < 0)) best = s->EndsAt();
  return best;
}

// --- the rounds of the loop ------------------------------------------------

struct Game {
  WebBackend* Backend = nullptr;
  MessageLoop* Loop = nullptr;
  InputSink* Sink = nullptr;
  std::function<void()> AtEnd;
  std::function<void()> AddressChanged;
  bool Ended = false;
};
Game game;

// After every round and every input: the end, or the next round's time.
void AfterRound() {
  if (game.Ended || !game.Loop) return;
  if (game.Loop->Terminated()) {
    game.Ended = true;
    zbjs_schedule(-1);
    if (game.AtEnd) Guarded(*game.Backend, game.AtEnd);
    zbjs_ended();
    return;
  }
  if (game.Backend->manual_) return;
  const uint32_t now = game.Backend->TickCount();
  uint32_t next = game.Loop->NextDue();
  if (const auto end = game.Backend->NextSoundEnd(); end && Until(*end, next) > 0) next = *end;
  zbjs_schedule(std::max<int32_t>(0, Until(now, next)));
}

// Input may reach the game: it has started, has not ended, and no box is open.
bool Listening() { return game.Loop && !game.Ended && game.Backend->openBoxes_ == 0; }

template <class F>
void Deliver(F&& f) {
  if (!Listening()) return;
  // The window's handlers report their own failures; nothing may escape
  // into the page, where it would stop the game for good.
  Guarded(*game.Backend, [&] { f(*game.Sink); });
  AfterRound();
}

}  // namespace

std::unique_ptr<Backend> CreateWebBackend(bool manualClock) { return std::make_unique<WebBackend>(manualClock); }

void RunInBrowser(Backend& backend, MessageLoop& loop, InputSink& sink, std::function<void()> atEnd) {
  game.Backend = static_cast<WebBackend*>(&backend);
  game.Loop = &loop;
  game.Sink = &sink;
  game.AtEnd = std::move(atEnd);
  zbjs_started();
  AfterRound();
}

std::string AddressHash() {
  int size = 0;
  uint8_t* bytes = zbjs_address_hash(&size);
  if (!bytes) return "";
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(std::max(size, 0)));
  std::free(bytes);
  return text;
}

void OnAddressHashChanged(std::function<void()> changed) { game.AddressChanged = std::move(changed); }

}  // namespace platform::web

using platform::web::game;

// --- what the page calls ---------------------------------------------------
extern "C" {

// A round of the loop, when the page's timer for it has come.
EMSCRIPTEN_KEEPALIVE void zb_step() {
  if (!game.Loop || game.Ended || game.Backend->openBoxes_ > 0) return;
  game.Backend->DeliverSoundEnds();
  game.Loop->RunDue();
  platform::web::AfterRound();
}

// The test clock: runs the game `ms` milliseconds of its time on, as the
// headless runner's "wait" does.
EMSCRIPTEN_KEEPALIVE void zb_advance(int ms) {
  if (!game.Loop || game.Ended || !game.Backend->manual_ || ms < 0) return;
  game.Loop->RunUntil(game.Backend->TickCount() + static_cast<uint32_t>(ms));
  platform::web::AfterRound();
}

// The page's address changed its part after '#'. Not input: it reaches the
// game also while a box is open (the game's answer may be a box of its own).
EMSCRIPTEN_KEEPALIVE void zb_address_changed() {
  if (!game.Loop || game.Ended || !game.AddressChanged) return;
  platform::Guarded(*game.Backend, game.AddressChanged);
  platform::web::AfterRound();
}

// The page closed a message box.
EMSCRIPTEN_KEEPALIVE void zb_box_closed() {
  if (!game.Backend || game.Backend->openBoxes_ == 0) return;
  if (--game.Backend->openBoxes_ > 0) return;
  // What was held when the box came was let go unseen: as on the desktop,
  // where the box takes the focus, the game hears a focus loss.
  platform::web::Deliver([](platform::InputSink& s) { s.FocusLost(); });
}

// kind: 0 press, 1 move, 2 release; button: 0 left, 1 middle, 2 right.
EMSCRIPTEN_KEEPALIVE void zb_mouse(int kind, int button, int x, int y) {
  const platform::MouseButton b = button == 2   ? platform::MouseButton::Right
                                  : button == 1 ? platform::MouseButton::Middle
                                                : platform::MouseButton::Left;
  platform::web::Deliver([&](platform::InputSink& s) {
    if (kind == 0) s.MouseDown(b, x, y);
    if (kind == 1) s.MouseMove(x, y);
    if (kind == 2) s.MouseUp(b, x, y);
  });
}

// Whether the game uses a key (the game's virtual key code), so that only
// then the page keeps it from the browser (which keeps F5, F12 and its
// other keys).
EMSCRIPTEN_KEEPALIVE int zb_uses_key(int key) {
  namespace vk = platform::vk;
  const bool editing = game.Backend && game.Backend->textInput_ &&
                       (key == vk::Back || key == vk::Delete || key == vk::Left || key == vk::Right ||
                        key == vk::Home || key == vk::End || key == vk::Space);
  return editing || platform::KeyAction(key).Kind != platform::ActionKind::Other ? 1 : 0;
}

// A key pressed or let go; returns zb_uses_key.
EMSCRIPTEN_KEEPALIVE int zb_key(int down, int key) {
  const int used = zb_uses_key(key);
  platform::web::Deliver([&](platform::InputSink& s) {
    if (down)
      s.KeyDown(key);
    else
      s.KeyUp(key);
  });
  return used;
}

// Typed text, while the game takes text. Returns whether it took it.
EMSCRIPTEN_KEEPALIVE int zb_text(const char* utf8) {
  if (!game.Backend || !game.Backend->textInput_) return 0;
  platform::web::Deliver([&](platform::InputSink& s) { s.TextInput(utf8); });
  return 1;
}

EMSCRIPTEN_KEEPALIVE void zb_pad_button(int down, int button) {
  if (button < 0 || button > static_cast<int>(platform::PadButton::Right)) return;
  const auto b = static_cast<platform::PadButton>(button);
  platform::web::Deliver([&](platform::InputSink& s) {
    if (down)
      s.PadButtonDown(b);
    else
      s.PadButtonUp(b);
  });
}

EMSCRIPTEN_KEEPALIVE void zb_pad_stick(double x, double y) {
  platform::web::Deliver([&](platform::InputSink& s) { s.PadStick(x, y); });
}

// The tab went to the background or the page lost the focus.
EMSCRIPTEN_KEEPALIVE void zb_focus_lost() {
  platform::web::Deliver([](platform::InputSink& s) { s.FocusLost(); });
}

// The tab went to the background (1) or came back (0): a tab in the
// background may be discarded without a close.
EMSCRIPTEN_KEEPALIVE void zb_hidden(int hidden) {
  platform::web::Deliver([&](platform::InputSink& s) { s.Hidden(hidden != 0); });
}

// The tab closes or reloads (also while a box is open): the game ends as
// when its window closes, keeping what is in play.
EMSCRIPTEN_KEEPALIVE void zb_close() {
  if (!game.Loop || game.Ended) return;
  game.Backend->openBoxes_ = 0;
  game.Sink->CloseRequested();
  platform::web::AfterRound();
}

// A text of the page in the player's language.
EMSCRIPTEN_KEEPALIVE const char* zb_tr(const char* english) { return platform::Tr(english); }

}  // extern "C"

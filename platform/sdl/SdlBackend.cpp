// The SDL2 backend: one fixed 640 x 480 window drawn through an SDL_Renderer.
//
// Sections: start and end; window and full screen; cursors, text input and
// the error box; input events.
//
// The game composes every frame itself, so the window only uploads the
// finished picture into one streaming texture and presents it. The texture
// is BGR24, the byte order of Picture, so the upload is a plain copy. Full
// screen is a borderless desktop-size window with the picture scaled to fit:
// the desktop's resolution is never changed, and the renderer's logical size
// keeps the mouse in picture coordinates. Vsync is off because the game
// paces its own frames.
//
// Limitations: one window; only the keys the game knows are reported.
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/sdl/SdlSound.h"

namespace platform {
namespace {

constexpr int CursorSlots = 32;

[[noreturn]] void Fail(const std::string& what) {
  throw GameError("Cannot open the game window: " + what + " (" + SDL_GetError() + ").");
}

// The Windows virtual key of a key, as the game's key handler knows them;
// -1 for keys the game ignores.
int VirtualKey(const SDL_Keysym& key) {
  const SDL_Keycode k = key.sym;
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
  switch (k) {
    case SDLK_BACKSPACE:
      return vk::Back;
    case SDLK_TAB:
      return vk::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return vk::Return;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return vk::Control;
    case SDLK_ESCAPE:
      return vk::Escape;
    case SDLK_SPACE:
      return vk::Space;
    case SDLK_END:
      return vk::End;
    case SDLK_HOME:
      return vk::Home;
    case SDLK_LEFT:
      return vk::Left;
    case SDLK_UP:
      return vk::Up;
    case SDLK_RIGHT:
      return vk::Right;
    case SDLK_DOWN:
      return vk::Down;
    case SDLK_DELETE:
      return vk::Delete;
    default:
      break;
  }
  // On a non-Latin layout the letter keys carry other characters; like
  // Windows, name them by their place on the keyboard so P still pauses.
  const SDL_Scancode s = key.scancode;
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'A' + (s - SDL_SCANCODE_A);
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
  if (s == SDL_SCANCODE_0) return '0';
  return -1;
}

// Held keys repeat only where repeating is useful (editing and moving);
// a held Esc or Space must not toggle the pause over and over.
bool Repeats(int key) { return key == vk::Back || key == vk::Delete || (key >= vk::Left && key <= vk::Down); }

class SdlBackend final : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  uint32_t TickCount() override { return SDL_GetTicks(); }
  void Sleep(uint32_t ms) override { SDL_Delay(ms); }

  void OpenWindow(const std::string& title, int width, int height) override;
  void Show(const Picture& image) override;
  bool SetFullScreen(bool on) override;

  void LoadCursor(int slot, const CursorImage& cursor) override;
  void SetCursor(int slot) override;
  void SetTextInput(bool on) override;
  void ShowError(const std::string& message) override;

  std::unique_ptr<SoundPlayer> CreateSoundPlayer(const std::string& name) override {
    return audio_->CreatePlayer(name);
  }

  void WaitEvents(uint32_t until, InputSink& sink) override;

 private:
  void CreateTexture(int width, int height);
  void UpdateScaleMode();
  void Present();
  SDL_Cursor* CursorOf(int slot);
  void ApplyCursor();
  void Dispatch(const SDL_Event& e, InputSink& sink);
  void Close(InputSink& sink);
  int ClampX(int x) const { return std::clamp(x, 0, width_ - 1); }
  int ClampY(int y) const { return std::clamp(y, 0, height_ - 1); }

  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 640, height_ = 480;            // the client area
  int textureWidth_ = 0, textureHeight_ = 0;  // the last picture's size
  bool fullScreen_ = false, wantFullScreen_ = false;
  bool textInput_ = false;
  bool closeDelivered_ = false;

  struct CursorSlot {
    CursorImage image;
    SDL_Cursor* cursor = nullptr;
    bool tried = false;  // creation was attempted (it may have failed)
  };
  std::array<CursorSlot, CursorSlots> cursors_;
  int cursorSlot_ = 0;
  SDL_Cursor* shownCursor_ = nullptr;

  std::shared_ptr<SdlAudio> audio_;
};

// --- start and end -----------------------------------------------------------

SdlBackend::SdlBackend() {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // A borderless full-screen window should stay put when the player switches
  // to another program; the game pauses itself on focus loss.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) Fail("SDL does not start");
  audio_ = std::make_shared<SdlAudio>();
}

SdlBackend::~SdlBackend() {
  for (CursorSlot& slot : cursors_)
    if (slot.cursor) SDL_FreeCursor(slot.cursor);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // Sound players still alive keep the mixer open until they go.
  audio_.reset();
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// --- window and full screen --------------------------------------------------

void SdlBackend::OpenWindow(const std::string& title, int width, int height) {
  if (window_) {
    SDL_SetWindowTitle(window_, title.c_str());
    return;
  }
  if (!video_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("no display");
    // With no desktop to show on, SDL falls back to drawing nowhere: the
    // game would run unseen. Only take that when it was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      SDL_SetError("no desktop found");
      Fail("no display");
    }
    video_ = true;
  }
  width_ = width;
  height_ = height;
  // Hidden until the first black frame is up, so no garbage flashes.
  window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
  if (!window_) Fail("no window");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  try {
    if (!renderer_) Fail("no renderer");
    SDL_RenderSetLogicalSize(renderer_, width, height);
    CreateTexture(width, height);
  } catch (...) {
    // Leave no half-made window behind: a later OpenWindow starts afresh.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    throw;
  }
  Present();
  SDL_ShowWindow(window_);

  // SDL starts with text input on; the game asks for it only while its
  // name field has the focus.
  if (textInput_)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
  ApplyCursor();
  if (wantFullScreen_) SetFullScreen(true);
}

void SdlBackend::CreateTexture(int width, int height) {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!texture_) Fail("no texture");
  textureWidth_ = width;
  textureHeight_ = height;
  // Start black, not with whatever the driver left in the memory.
  std::vector<uint8_t> black(static_cast<size_t>(width) * height * 3, 0);
  SDL_UpdateTexture(texture_, nullptr, black.data(), width * 3);
  UpdateScaleMode();
}

// Whole-number scales stay pixel-sharp with nearest sampling; any other
// scale would make nearest sampling uneven (some rows doubled, some not),
// so it is smoothed instead.
void SdlBackend::UpdateScaleMode() {
  if (!renderer_ || !texture_) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  const double scale = std::min(static_cast<double>(w) / width_, static_cast<double>(h) / height_);
  const bool whole = scale >= 1 && std::floor(scale) == scale;
  SDL_SetTextureScaleMode(texture_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void SdlBackend::Present() {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);  // also the bars beside a scaled picture
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void SdlBackend::Show(const Picture& image) {
  if (!renderer_ || image.Empty()) return;
  if (image.Width() != textureWidth_ || image.Height() != textureHeight_) CreateTexture(image.Width(), image.Height());
  SDL_UpdateTexture(texture_, nullptr, image.Data(), image.Stride());
  Present();
}

bool SdlBackend::SetFullScreen(bool on) {
  wantFullScreen_ = on;
  if (!window_) return false;
  if (on) {
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      std::fprintf(stderr, "Zumbrel: full screen is not available (%s)\n", SDL_GetError());
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    // The window comes back at its size, centred on the display it is on,
    // even if the window manager remembered something else.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_SetWindowSize(window_, width_, height_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
  fullScreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  UpdateScaleMode();
  Present();
  return fullScreen_;
}

// --- cursors, text input and the error box ------------------------------------

void SdlBackend::LoadCursor(int slot, const CursorImage& cursor) {
  if (slot <= 0 || slot >= CursorSlots) return;  // slot 0 is the system arrow
  CursorSlot& s = cursors_[slot];
  SDL_Cursor* old = s.cursor;
  s = CursorSlot{};
  const bool usable = cursor.Width > 0 && cursor.Height > 0 &&
                      cursor.Rgba.size() == static_cast<size_t>(cursor.Width) * cursor.Height * 4;
  if (usable) s.image = cursor;  // an unusable image leaves the slot empty
  if (slot == cursorSlot_) ApplyCursor();
  if (old) SDL_FreeCursor(old);  // after ApplyCursor, so it is no longer shown
}

// Cursors are made on first use: the game may load them before the window
// (and with it SDL's video) exists.
SDL_Cursor* SdlBackend::CursorOf(int slot) {
  if (slot <= 0 || slot >= CursorSlots || !video_) return nullptr;
  CursorSlot& s = cursors_[slot];
  if (!s.tried && !s.image.Rgba.empty()) {
    s.tried = true;
    CursorImage& img = s.image;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(img.Rgba.data(), img.Width, img.Height, 32, img.Width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface) {
      s.cursor = SDL_CreateColorCursor(surface, std::clamp(img.HotX, 0, img.Width - 1),
                                       std::clamp(img.HotY, 0, img.Height - 1));
      SDL_FreeSurface(surface);
    }
  }
  return s.cursor;
}

void SdlBackend::ApplyCursor() {
  if (!video_) return;
  SDL_Cursor* c = CursorOf(cursorSlot_);
  if (!c) c = SDL_GetDefaultCursor();
  if (c && c != shownCursor_) {
    SDL_SetCursor(c);
    shownCursor_ = c;
  }
}

void SdlBackend::SetCursor(int slot) {
  cursorSlot_ = slot;
  ApplyCursor();
}

void SdlBackend::SetTextInput(bool on) {
  textInput_ = on;
  if (!video_) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void SdlBackend::ShowError(const std::string& message) {
  std::fprintf(stderr, "Zumbrel: %s\n", message.c_str());
  std::fflush(stderr);
  // An error raised while a mouse button is held would leave the pointer
  // captured by the game window, and the box could not be clicked.
  if (video_) SDL_CaptureMouse(SDL_FALSE);
  // Without a display the box cannot be shown; stderr has the message.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zumbrel", message.c_str(), window_);
}

// --- input events ------------------------------------------------------------

void SdlBackend::WaitEvents(uint32_t until, InputSink& sink) {
  closeDelivered_ = false;
  const uint32_t now = SDL_GetTicks();
  const int32_t left = static_cast<int32_t>(until - now);
  // Also wake for the end of a sound that plays without a device.
  const uint32_t wait = std::min<uint32_t>(left > 0 ? static_cast<uint32_t>(left) : 0u, audio_->MsToNextSilentEnd());
  SDL_Event e;
  const int got =
      wait > 0 ? SDL_WaitEventTimeout(&e, static_cast<int>(std::min<uint32_t>(wait, 1u << 30))) : SDL_PollEvent(&e);
  if (got) {
    Dispatch(e, sink);
    while (SDL_PollEvent(&e)) Dispatch(e, sink);
  }
  audio_->DeliverEnds(*this);
}

void SdlBackend::Close(InputSink& sink) {
  // Closing the window sends both a window close and a quit event.
  if (closeDelivered_) return;
  closeDelivered_ = true;
  sink.CloseRequested();
}

void SdlBackend::Dispatch(const SDL_Event& e, InputSink& sink) {
  // Mouse positions arrive already mapped to the picture by the renderer's
  // logical size; outside the picture (the bars beside it in full screen, or
  // a drag that left the window) they are held at its edge.
  switch (e.type) {
    case SDL_MOUSEMOTION:
      sink.MouseMove(ClampX(e.motion.x), ClampY(e.motion.y));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MouseButton button;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT:
          button = MouseButton::Left;
          break;
        case SDL_BUTTON_RIGHT:
          button = MouseButton::Right;
          break;
        case SDL_BUTTON_MIDDLE:
          button = MouseButton::Middle;
          break;
        default:
          return;
      }
      const int x = ClampX(e.button.x), y = ClampY(e.button.y);
      if (e.type == SDL_MOUSEBUTTONDOWN)
        sink.MouseDown(button, x, y);
      else
        sink.MouseUp(button, x, y);
      return;
    }
    case SDL_KEYDOWN: {
      const int key = VirtualKey(e.key.keysym);
      if (key >= 0 && (!e.key.repeat || Repeats(key))) sink.KeyDown(key);
      return;
    }
    case SDL_TEXTINPUT:
      if (textInput_) sink.TextInput(e.text.text);
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          sink.FocusLost();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          Present();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateScaleMode();
          Present();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          Close(sink);
          break;
        default:
          break;
      }
      return;
    case SDL_QUIT:  // also Ctrl+C in the terminal: the game ends properly
      Close(sink);
      return;
    case SDL_RENDER_DEVICE_RESET:
      // The texture's contents went with the device: make it anew (black);
      // the next frame refills it.
      if (renderer_)
        Guarded(*this, [&] {
          CreateTexture(textureWidth_, textureHeight_);
          Present();
        });
      return;
    default:
      // Sound ends are picked up by DeliverEnds after the events.
      return;
  }
}

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace platform

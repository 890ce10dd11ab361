// The SDL2 backend: one fixed 640 x 480 window, drawn through an SDL_Renderer
// with a graphics card and straight into the window's surface without one.
//
// Sections: start and end; window and full screen; drawing; cursors, text
// input and the error box; input events.
//
// The game composes every frame itself and says which parts of it changed,
// so the window keeps a copy of the shown picture (32-bit XRGB), converts
// only the changed parts into it and sends only those on. Presents are paced
// to the display's refresh: parts that change sooner wait, joined, and
// WaitEvents presents them when their turn comes, so the newest picture is
// always shown. An idle screen costs next to nothing.
//
// With a graphics card the changed parts go into one streaming texture
// (32-bit XRGB, which every renderer takes as it is: a 24-bit texture would
// make SDL convert through a scratch copy) and the renderer draws the whole
// frame, scaled on the card. Without one, an SDL_Renderer would copy and
// send the whole window on every present (at 1920 x 1080 that is most of
// the game's cost while it sits still): the picture is instead blown up by
// a whole number into the window surface here, part by part, and only those
// parts are sent to the display. Full screen is a borderless desktop-size
// window with the picture scaled to fit (PictureFit.h): the desktop's
// resolution is never changed, and mouse positions are mapped back to
// picture pixels here. Vsync is off because the game paces its own frames.
//
// ZUMBREL_TRACE_STARTUP=1 prints to stderr how long after the process started
// the first game frame was presented. SDL_RENDER_DRIVER picks a renderer
// (SDL reads it) and always draws through one, even without a graphics card.
//
// The game ends as if its window were closed when the process is asked to
// end (SIGTERM, SIGINT, SIGHUP at a hang-up or logout; a second one ends it
// at once), also while an error box waits for its OK, and when the X server
// goes away under it or another program destroys its window. Each of these
// is only noted where it happens (a signal handler, Xlib's error handlers)
// and delivered by WaitEvents between handlers, so the game always ends
// through the same path, once, and nothing the player earned is lost.
//
// No wait for input is longer than the message loop asked for, nor than
// kLongestWaitMs, and none relies on the clock running forwards: an end
// signal is seen within a frame even when the clock steps back.
//
// Limitations: one window; only the keys the game knows are reported.
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/DesktopPrefs.h"
#include "platform/EndSignals.h"
#include "platform/Errors.h"
#include "platform/I18n.h"
#include "platform/MessageLoop.h"
#include "platform/sdl/GraphicsCard.h"
#include "platform/sdl/PictureFit.h"
#include "platform/sdl/SdlSound.h"

namespace platform {
namespace {

constexpr int CursorSlots = 32;

[[noreturn]] void Fail(const std::string& what) {
  throw GameError(Fill(Tr("Cannot open the game window: %s (%s)."), {what, SDL_GetError()}));
}

// The Windows virtual key of a key, as the game's key handler knows them;
// -1 for keys the game ignores.
// The editing shortcuts, which the game takes as keys of their own.
int WithModifiers(int key, uint16_t mod) {
  const bool ctrl = (mod & KMOD_CTRL) != 0, shift = (mod & KMOD_SHIFT) != 0;
  if (ctrl && key == 'Z') return shift ? vk::Redo : vk::Undo;
  if (ctrl && key == 'Y') return vk::Redo;
  if (ctrl && key == 'V') return vk::Paste;
  if (shift && key == vk::Insert) return vk::Paste;
  return key;
}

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
    case SDLK_INSERT:
      return vk::Insert;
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

// The system repeats a held key only for editing (the arrows repeat by the
// game's own rule, as the D-pad and the stick do); a held Esc or Space must
// not toggle the pause over and over.
bool SystemRepeats(int key) { return key == vk::Back || key == vk::Delete; }

// The pad's buttons the game knows.
std::optional<PadButton> PadButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
  }
}

// Whether the current OpenGL context draws on the processor (Mesa's
// llvmpipe, softpipe or swrast), asked right after the renderer made it.
bool SoftwareGl() {
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  SDL_GLContext current = SDL_GL_GetCurrentContext();
  if (!current) return false;
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string n(reinterpret_cast<const char*>(name));
  return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
         n.find("Software Rasterizer") != std::string::npos || n.find("swrast") != std::string::npos;
}

// Whether OpenGL here can only be emulated on the processor, known without
// making a context (GraphicsCard.h): no device of Mesa's or NVIDIA's driver,
// or LIBGL_ALWAYS_SOFTWARE asking for the emulation.
bool NoGraphicsCard() {
  GraphicsDevices machine;
  machine.SoftwareSwitch = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  machine.Dri = FolderNames("/dev/dri");
  machine.Dev = FolderNames("/dev");
  return !TryGraphicsCard(machine);
}

// Set by the end signals, read by WaitEvents and the error box.
// Lock-free, so safe in a handler, and read by the game's thread whichever
// thread the signal lands on.
std::atomic<int> closeSignalled{0};
static_assert(std::atomic<int>::is_always_lock_free);
void OnCloseSignal(int) { closeSignalled = 1; }

// How often the game looks for an end signal while an error box is up.
constexpr int kBoxPollMs = 20;

// SDL's error box on a thread of its own, so the game's thread can see an
// end signal while the box waits for its OK. On X, SDL shows the box from a
// child process that the thread waits for; Close ends that child, so no box
// outlives the game. The box gets a copy of everything it shows; the
// parent window is only read when the box starts.
class ErrorBox {
 public:
  ErrorBox(std::string text, SDL_Window* parent) : state_(std::make_shared<State>()) {
    state_->text = std::move(text);
    thread_ = std::thread([state = state_, parent] {
      BlockEndSignals();  // the game's thread must see them while the box waits
      {
        std::lock_guard<std::mutex> lock(state->m);
        state->tid = static_cast<pid_t>(syscall(SYS_gettid));
      }
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zumbrel", state->text.c_str(), parent);
      std::lock_guard<std::mutex> lock(state->m);
      state->done = true;
      state->cv.notify_all();
    });
  }
  ~ErrorBox() {
    if (thread_.joinable()) thread_.detach();
  }
  ErrorBox(const ErrorBox&) = delete;
  ErrorBox& operator=(const ErrorBox&) = delete;

  // True once the box was answered; waits at most `ms`.
  bool Wait(int ms) {
    std::unique_lock<std::mutex> lock(state_->m);
    if (!state_->cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return state_->done; })) return false;
    lock.unlock();
    thread_.join();
    return true;
  }

  // Takes the box away: its process is ended, and the thread, back from
  // SDL, is joined. A box SDL could not put in a process of its own stays
  // until the game's process ends, its thread left to it.
  void Close() {
    // Again until the thread is done: a box that was only starting may
    // not have its process yet.
    for (int waited = 0; waited < kCloseWaitMs; waited += kBoxPollMs) {
      pid_t tid = 0;
      {
        std::lock_guard<std::mutex> lock(state_->m);
        tid = state_->tid;
      }
      if (tid > 0)
        for (pid_t child : ChildrenOf(tid)) kill(child, SIGKILL);
      if (Wait(kBoxPollMs)) return;
    }
  }

 private:
  static constexpr int kCloseWaitMs = 3000;
  struct State {
    std::mutex m;
    std::condition_variable cv;
    std::string text;
    pid_t tid = 0;
    bool done = false;
  };

  // The processes the thread `tid` of this process started.
  static std::vector<pid_t> ChildrenOf(pid_t tid) {
    std::vector<pid_t> children;
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/children";
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
      long pid = 0;
      while (std::fscanf(f, "%ld", &pid) == 1)
        if (pid > 0) children.push_back(static_cast<pid_t>(pid));
      std::fclose(f);
    }
    return children;
  }

  std::shared_ptr<State> state_;
  std::thread thread_;
};

// --- Xlib, reached through the copy SDL has loaded ------------------------------
// Xlib ends the process on a broken connection and, through its default
// handler, on any protocol error. Its handlers are set through the library
// SDL loaded (the game neither links it nor includes its headers, whose
// macros clash with ordinary names): what the handlers read of Xlib's
// structures is declared here as Xlib lays it out.

// The start of Xlib's XErrorEvent.
struct XErrorHead {
  int type;
  void* display;
  unsigned long resourceid;
  unsigned long serial;
  unsigned char error_code;
  unsigned char request_code;
  unsigned char minor_code;
};
using XErrorHandler = int (*)(void* display, XErrorHead* error);
using XIOErrorHandler = int (*)(void* display);
using XIOErrorExitHandler = void (*)(void* display, void* data);
constexpr unsigned char kBadWindow = 3, kBadDrawable = 9;

// An X error as people look it up: the core protocol's name, else the
// extension's error number.
std::string XErrorName(unsigned char code) {
  static constexpr const char* names[] = {"Success",   "BadRequest", "BadValue",         "BadWindow", "BadPixmap",
                                          "BadAtom",   "BadCursor",  "BadFont",          "BadMatch",  "BadDrawable",
                                          "BadAccess", "BadAlloc",   "BadColor",         "BadGC",     "BadIDChoice",
                                          "BadName",   "BadLength",  "BadImplementation"};
  return code < std::size(names) ? names[code] : std::to_string(code);
}

template <class F>
F XlibFunction(const char* name) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  return x11 ? reinterpret_cast<F>(dlsym(x11, name)) : nullptr;
}

}  // namespace
}  // namespace platform

// The X window behind an SDL window. SDL_syswm.h would bring Xlib's headers
// in; its one function is declared here, and the structure it fills is
// read as SDL 2 lays it out for X11 (version, window system, then the
// display and the window).
struct SDL_SysWMinfo;
extern "C" SDL_bool SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);

namespace platform {
namespace {

// The X connection and window behind an SDL window; {nullptr, 0} when it
// is not on X.
struct XIds {
  void* display = nullptr;
  unsigned long window = 0;
};
XIds XIdsOf(SDL_Window* window) {
  struct {
    SDL_version version;
    int subsystem;
    union {
      struct {
        void* display;
        unsigned long window;
      } x11;
      Uint8 dummy[64];
    } info;
  } wm{};
  constexpr int kSysWmX11 = 2;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, reinterpret_cast<SDL_SysWMinfo*>(&wm)) || wm.subsystem != kSysWmX11) return {};
  return {wm.info.x11.display, wm.info.x11.window};
}

class SdlBackend;
SdlBackend* displayOwner = nullptr;  // the backend whose window is on X
// The game's process: SDL shows its error box from a child process, which
// inherits the handlers but none of the game's threads; in there, an X
// error or a lost connection is the box's own, and ends only the box.
pid_t displayOwnerPid = 0;
bool InGameProcess() { return getpid() == displayOwnerPid; }
// The connection of the game's window, whose loss the process outlives.
void* watchedDisplay = nullptr;
int OnDisplayConnectionLost(void*);
// Returning keeps the process: Xlib marks the connection dead, and every
// later call on it fails at once instead of ending the process.
void OnDisplayExit(void*, void*) {}
int OnXError(void* display, XErrorHead* error);
XErrorHandler previousXErrorHandler = nullptr;

class SdlBackend final : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  uint32_t TickCount() override { return SDL_GetTicks(); }
  void Sleep(uint32_t ms) override { SDL_Delay(ms); }

  void OpenWindow(const std::string& title, int width, int height) override;
  void Show(const Picture& image, std::span<const Rect> changed) override;
  bool SetFullScreen(bool on) override;

  void LoadCursor(int slot, const CursorImage& cursor) override;
  void SetCursor(int slot) override;
  void SetTextInput(bool on) override;
  void SetClipboardText(const std::string& text) override;
  std::string GetClipboardText() override;
  // GNOME's animations switch, asked once: a desktop setting changed while
  // the game runs is followed at its next start.
  bool PrefersReducedMotion() override {
    if (!reducedMotion_) reducedMotion_ = GnomeAnimationsOff();
    return *reducedMotion_;
  }
  std::optional<bool> reducedMotion_;
  void ShowError(const std::string& message) override;

  std::unique_ptr<SoundPlayer> CreateSoundPlayer(const std::string& name) override {
    return audio_->CreatePlayer(name);
  }
  std::unique_ptr<SoundPlayer> CreateMusicPlayer(const std::string& name) override {
    return audio_->CreateMusicPlayer(name);
  }

  void WaitEvents(uint32_t until, InputSink& sink) override;

  // The X server is gone, or the window: nothing may touch the display any
  // more (every call would end in the same error again), and the game gets
  // its last word before the process ends. `why` is said on stderr.
  void DisplayLost(const char* why);
  // The same, where the process ends on return: on the game's thread the
  // game ends in the call; another thread waits a while for it to end.
  void EndWithoutDisplay(const char* why);
  // Whether the display is gone; on the game's thread the first call after
  // a loss met elsewhere forgets it.
  bool Lost();
  // An X protocol error reached the game's handler; returns only for one
  // that is no harm to the game.
  int XError(const XErrorHead& error);

 private:
  void CreatePicture(int width, int height);
  void CreateTexture(int width, int height);
  void UpdateScaleMode();
  void UpdatePresentRate();
  void Present();
  void PresentRenderer();
  void PresentSurface();
  void FitSurface(const SDL_Surface& surface);
  void ScaleIntoSurface(SDL_Surface& surface, const Rect& r, int scale);
  void TraceFirstFrame();
  SDL_Cursor* CursorOf(int slot);
  void ApplyCursor();
  void Dispatch(const SDL_Event& e, InputSink& sink);
  void Close(InputSink& sink);
  void ToPicture(int& x, int& y) const;
  int NextEvent(SDL_Event& e, uint32_t wait);
  void WatchXErrors();

  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* prescaled_ = nullptr;  // the blown-up picture of sharp bilinear scaling
  int prescale_ = 0;                  // its whole-number factor
  // Without a renderer: the picture is drawn into the window's surface. The
  // surface last drawn into is only compared with, never used: SDL makes a
  // new one when the window's size changes.
  bool onSurface_ = false;
  const SDL_Surface* surface_ = nullptr;
  bool redrawAll_ = false;        // the surface needs all of it again (layout, new surface)
  bool resendAll_ = false;        // the display lost the window's contents (an expose)
  std::vector<uint8_t> scratch_;  // one row in a surface format without a fast path
  // The shown picture as 32-bit XRGB words, pictureW_ x pictureH_, and its
  // parts not yet presented.
  std::vector<uint32_t> picture_;
  int pictureW_ = 0, pictureH_ = 0;
  PendingRects pending_;
  // At most one present per refresh of the display; a frame that came
  // sooner waits (pendingPresent_) for WaitEvents.
  uint32_t presentMs_ = 17;
  // The longest wait for input the message loop asks for.
  static constexpr uint32_t kLongestWaitMs = MessageLoop::IdleWaitMs;
  uint32_t lastPresent_ = 0;
  bool pendingPresent_ = false;
  PictureFit fit_;
  int outputW_ = 0, outputH_ = 0;  // the renderer's output or the surface, in pixels
  bool traced_ = false;
  int width_ = 640, height_ = 480;            // the client area
  int windowScale_ = 1;                       // the window's size in pictures, when not full screen
  // What the window's frame and a panel take from the work area.
  static constexpr int kFrameRoomW = 32, kFrameRoomH = 64;
  bool fullScreen_ = false, wantFullScreen_ = false;
  bool textInput_ = false;
  bool closeDelivered_ = false;
  // Set from Xlib's error handlers, which may run on a thread of SDL's.
  std::atomic<bool> displayLost_{false};
  bool forgotten_ = false;  // ForgetDisplay has run
  bool displayLostDelivered_ = false;
  const std::thread::id gameThread_ = std::this_thread::get_id();
  static constexpr int kEndWaitS = 5;
  void ForgetDisplay();
  unsigned long xWindow_ = 0;  // the game's window on X, once its errors are watched
  InputSink* sink_ = nullptr;  // the game's window, once events flow

  // Game controllers, opened as they come (also those there at the start).
  std::vector<SDL_GameController*> pads_;
  double stickX_ = 0, stickY_ = 0;

  struct CursorSlot {
    CursorImage image;
    SDL_Cursor* cursor = nullptr;
    bool tried = false;  // creation was attempted (it may have failed)
  };
  std::array<CursorSlot, CursorSlots> cursors_;
  int cursorSlot_ = 0;
  SDL_Cursor* shownCursor_ = nullptr;

  std::shared_ptr<SdlAudio> audio_;
  bool shown_ = false;  // the window is shown, from the first picture on
};

// --- start and end -----------------------------------------------------------

SdlBackend::SdlBackend() {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // A borderless full-screen window should stay put when the player switches
  // to another program; the game pauses itself on focus loss.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SDL turns SIGINT and SIGTERM into a quit but leaves the hang-up of a
  // logout (SIGHUP) deadly: all three are handled here alike instead.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction end {};
  end.sa_handler = OnCloseSignal;
  end.sa_flags = SA_RESETHAND;  // a second signal ends the game at once
  sigemptyset(&end.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &end, nullptr);
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) Fail("SDL does not start");
  // Game controllers with SDL's own mapping database (SDL_GAMECONTROLLERCONFIG
  // is read by SDL itself); without the subsystem the game plays on.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "Zumbrel: no game controllers (%s)\n", SDL_GetError());
  audio_ = std::make_shared<SdlAudio>();
}

SdlBackend::~SdlBackend() {
  if (displayOwner == this) displayOwner = nullptr;
  if (xWindow_) {
    // Handed back, so that whatever SDL does at its end meets the handler
    // that was there before the game's.
    if (auto set = XlibFunction<XErrorHandler (*)(XErrorHandler)>("XSetErrorHandler")) set(previousXErrorHandler);
    xWindow_ = 0;
  }
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // After a lost display every X call may wait for ever on the dead
  // connection: what lives on the server is left to the process's end.
  if (!displayLost_)
    for (CursorSlot& slot : cursors_)
      if (slot.cursor) SDL_FreeCursor(slot.cursor);
  if (prescaled_) SDL_DestroyTexture(prescaled_);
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
    if (driver && SDL_strcmp(driver, "x11") == 0) {
      // Xlib ends the process when its connection breaks.
      if (auto set = XlibFunction<XIOErrorHandler (*)(XIOErrorHandler)>("XSetIOErrorHandler")) {
        displayOwner = this;
        displayOwnerPid = getpid();
        set(&OnDisplayConnectionLost);
      }
    }
  }
  width_ = width;
  height_ = height;
  // The window opens at the largest whole multiple of the picture that fits
  // the desktop's work area with room for the window's frame (a 640 x 480
  // window would be a stamp on a large screen), and can be resized and
  // maximised: every size shows the picture whole, sharp and in its aspect,
  // as full screen does. On a high-density screen the picture is drawn in
  // the screen's own pixels.
  windowScale_ = 1;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && width > 0 && height > 0)
    windowScale_ = std::max(1, std::min((usable.w - kFrameRoomW) / width, (usable.h - kFrameRoomH) / height));
  // Hidden until the first black frame is up, so no garbage flashes.
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * windowScale_,
                             height * windowScale_, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) Fail("no window");
  SDL_SetWindowMinimumSize(window_, width, height);
  const bool chosen = SDL_getenv("SDL_RENDER_DRIVER") != nullptr;
  if (chosen || !NoGraphicsCard()) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ && !chosen && SoftwareGl()) {
    // OpenGL emulated on the processor (no graphics card, a virtual X
    // server) costs far more for the same picture than drawing into the
    // window surface: measured on the idle main menu, about twice as much
    // both in the 1:1 window and scaled to a 1920 x 1080 screen.
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  // The window's surface is sent to X as it is, never through an emulated
  // OpenGL texture (which SDL would otherwise pick for it).
  if (!renderer_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!renderer_ && chosen) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  try {
    if (renderer_) {
      CreatePicture(width, height);
    } else if (chosen) {
      Fail("no renderer");
    } else {
      onSurface_ = true;
      if (!SDL_GetWindowSurface(window_)) Fail("no window surface");
      CreatePicture(width, height);
    }
  } catch (...) {
    // Leave no half-made window behind: a later OpenWindow starts afresh.
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    texture_ = prescaled_ = nullptr;
    prescale_ = 0;
    renderer_ = nullptr;
    window_ = nullptr;
    onSurface_ = false;
    surface_ = nullptr;
    throw;
  }
  UpdatePresentRate();
  // The window shows with the first picture (Show): a full screen asked
  // for before then is set up before the window is mapped, so the window
  // manager maps it at its final size once, and no empty frame flashes.

  // SDL starts with text input on; the game asks for it only while its
  // name field has the focus.
  if (textInput_)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
  ApplyCursor();
  WatchXErrors();
  if (wantFullScreen_) SetFullScreen(true);
}

// The game's error handler comes after SDL's (set when its video started,
// to put back a changed display mode before Xlib's default handler ends the
// process) and after everything SDL probes while it makes the window: SDL
// sets a handler of its own around each probe that may fail (shared memory,
// input extensions) and sets back the one it found, so those errors never
// reach the game's.
void SdlBackend::WatchXErrors() {
  if (xWindow_ || displayOwner != this) return;  // not on X, or already watched
  const XIds x = XIdsOf(window_);
  auto set = XlibFunction<XErrorHandler (*)(XErrorHandler)>("XSetErrorHandler");
  if (!x.window || !set) return;
  xWindow_ = x.window;
  previousXErrorHandler = set(&OnXError);
  // Xlib's own end of a broken connection (exit) is replaced, so the loss
  // is only noted in the X call that meets it and the game ends from its
  // message loop like at any other close (libX11 1.7 and later).
  if (auto exitHandler = XlibFunction<void (*)(void*, XIOErrorExitHandler, void*)>("XSetIOErrorExitHandler")) {
    exitHandler(x.display, &OnDisplayExit, nullptr);
    watchedDisplay = x.display;
  }
}

void SdlBackend::ToPicture(int& x, int& y) const {
  int ww = 0, wh = 0;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  WindowToPicture(fit_, pictureW_, pictureH_, ww, wh, outputW_, outputH_, x, y);
}

bool SdlBackend::SetFullScreen(bool on) {
  wantFullScreen_ = on;
  Lost();
  if (!window_) return false;
  if (on) {
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      std::fprintf(stderr, "Zumbrel: full screen is not available (%s)\n", SDL_GetError());
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    // The window comes back at its size, centred on the display it is on,
    // even if the window manager remembered something else.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_SetWindowSize(window_, width_ * windowScale_, height_ * windowScale_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
  fullScreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  UpdatePresentRate();
  UpdateScaleMode();
  Present();
  return fullScreen_;
}

// --- drawing -------------------------------------------------------------------

// A black picture of the new size, shown whole at the next present.
void SdlBackend::CreatePicture(int width, int height) {
  picture_.assign(static_cast<size_t>(width) * height, 0xFF000000u);
  pictureW_ = width;
  pictureH_ = height;
  pending_.Clear();
  if (renderer_) CreateTexture(width, height);
  UpdateScaleMode();
}

// The texture, filled from the kept picture (also after the device and the
// texture's contents with it were lost).
void SdlBackend::CreateTexture(int width, int height) {
  if (texture_) SDL_DestroyTexture(texture_);
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  prescaled_ = nullptr;
  prescale_ = 0;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!texture_) Fail("no texture");
  if (width == pictureW_ && height == pictureH_) SDL_UpdateTexture(texture_, nullptr, picture_.data(), width * 4);
  UpdateScaleMode();
}

// At most one present per refresh of the display the window is on (the
// interval rounded up to whole milliseconds); 60 Hz when SDL does not know
// its rate (as on a virtual X server).
void SdlBackend::UpdatePresentRate() {
  if (!window_) return;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const int hz =
      display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  presentMs_ = static_cast<uint32_t>((1000 + hz - 1) / hz);
}

// Works out where the picture goes for the current output size. With a
// renderer it also makes the blown-up target that sharp bilinear scaling
// draws through (without render targets, or memory for one, the picture is
// smoothed directly); on the window surface everything is drawn again.
void SdlBackend::UpdateScaleMode() {
  if (onSurface_) {
    if (!window_) return;
    if (const SDL_Surface* surface = SDL_GetWindowSurface(window_)) FitSurface(*surface);
    return;
  }
  if (!renderer_ || !texture_) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  outputW_ = w;
  outputH_ = h;
  SDL_RendererInfo info{};
  const bool onProcessor = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  fit_ = FitPicture(pictureW_, pictureH_, w, h, onProcessor);
  if (fit_.Scaling == FitScaling::SharpBilinear && prescale_ != fit_.Prescale) {
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    prescaled_ = nullptr;
    prescale_ = 0;
    if (SDL_RenderTargetSupported(renderer_)) {
      prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                     pictureW_ * fit_.Prescale, pictureH_ * fit_.Prescale);
      if (prescaled_) {
        prescale_ = fit_.Prescale;
        SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
      }
    }
  }
  const bool sharp = fit_.Scaling == FitScaling::SharpBilinear && prescaled_;
  SDL_SetTextureScaleMode(texture_,
                          fit_.Scaling == FitScaling::Nearest || sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

// On the processor the picture takes the largest whole-number scale: every
// changed part is then an exact block of the window, and cheap to make.
void SdlBackend::FitSurface(const SDL_Surface& surface) {
  surface_ = &surface;
  outputW_ = surface.w;
  outputH_ = surface.h;
  fit_ = FitPicture(pictureW_, pictureH_, outputW_, outputH_, true);
  redrawAll_ = true;
}

void SdlBackend::Present() {
  if (!window_ || !shown_ || (!renderer_ && !onSurface_)) return;
  lastPresent_ = SDL_GetTicks();
  pendingPresent_ = false;
  if (onSurface_)
    PresentSurface();
  else
    PresentRenderer();
}

void SdlBackend::PresentRenderer() {
  if (!texture_) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(picture_.data());
  for (const Rect& r : pending_.Rects()) {
    const SDL_Rect area{r.X, r.Y, r.W, r.H};
    SDL_UpdateTexture(texture_, &area, bytes + (static_cast<size_t>(r.Y) * pictureW_ + r.X) * 4, pictureW_ * 4);
  }
  pending_.Clear();
  const SDL_Rect dst{fit_.X, fit_.Y, fit_.W, fit_.H};
  // The bars only: a clear of the whole output costs as much as the picture
  // again on a renderer without a graphics card.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (fit_.W <= 0 || fit_.H <= 0) {
    SDL_RenderClear(renderer_);
  } else if (fit_.W < outputW_ || fit_.H < outputH_) {
    const SDL_Rect bars[4] = {{0, 0, outputW_, fit_.Y},
                              {0, fit_.Y + fit_.H, outputW_, outputH_ - fit_.Y - fit_.H},
                              {0, fit_.Y, fit_.X, fit_.H},
                              {fit_.X + fit_.W, fit_.Y, outputW_ - fit_.X - fit_.W, fit_.H}};
    SDL_RenderFillRects(renderer_, bars, 4);
  }
  if (fit_.W > 0 && fit_.H > 0) {
    if (fit_.Scaling == FitScaling::SharpBilinear && prescaled_ && SDL_SetRenderTarget(renderer_, prescaled_) == 0) {
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, prescaled_, nullptr, &dst);
    } else {
      SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
  }
  SDL_RenderPresent(renderer_);
}

// Only the changed parts are blown up into the surface and sent to the
// display; after a change of layout or surface, all of it with the bars.
void SdlBackend::PresentSurface() {
  // SDL makes the surface anew after a resize; asking for it is cheap.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;  // kept pending: a later present draws it all
  if (surface != surface_ || surface->w != outputW_ || surface->h != outputH_) FitSurface(*surface);
  const bool whole =
      fit_.W > 0 && fit_.H > 0 && fit_.Scaling == FitScaling::Nearest && pictureW_ > 0 && fit_.W % pictureW_ == 0;
  const int scale = whole ? fit_.W / pictureW_ : 0;
  if (redrawAll_) {
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    if (fit_.W <= 0 || fit_.H <= 0) {
      SDL_FillRect(surface, nullptr, black);
    } else {
      const SDL_Rect bars[4] = {{0, 0, outputW_, fit_.Y},
                                {0, fit_.Y + fit_.H, outputW_, outputH_ - fit_.Y - fit_.H},
                                {0, fit_.Y, fit_.X, fit_.H},
                                {fit_.X + fit_.W, fit_.Y, outputW_ - fit_.X - fit_.W, fit_.H}};
      SDL_FillRects(surface, bars, 4, black);
    }
    pending_.Clear();
    pending_.Add(Rect{0, 0, pictureW_, pictureH_});
  }
  if (pending_.Empty() && !resendAll_) return;
  std::array<SDL_Rect, PendingRects::kMax> sent;
  int sending = 0;
  if (whole) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    for (const Rect& r : pending_.Rects()) {
      ScaleIntoSurface(*surface, r, scale);
      const Rect o = OutputRect(fit_, scale, r);
      if (sending < static_cast<int>(sent.size())) sent[sending++] = SDL_Rect{o.X, o.Y, o.W, o.H};
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else if (!pending_.Empty() && fit_.W > 0 && fit_.H > 0) {
    // Smaller than the picture (a tiny screen): rare enough to draw whole
    // with SDL's own scaling.
    if (SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(picture_.data(), pictureW_, pictureH_, 32, pictureW_ * 4,
                                                              SDL_PIXELFORMAT_RGB888)) {
      SDL_Rect dst{fit_.X, fit_.Y, fit_.W, fit_.H};
      SDL_BlitScaled(src, nullptr, surface, &dst);
      SDL_FreeSurface(src);
    }
    resendAll_ = true;
  }
  pending_.Clear();
  if (redrawAll_ || resendAll_)
    SDL_UpdateWindowSurface(window_);
  else if (sending > 0)
    SDL_UpdateWindowSurfaceRects(window_, sent.data(), sending);
  redrawAll_ = resendAll_ = false;
}

// A part of the kept picture into the surface, at the fit's place, each
// pixel a scale x scale square. 32-bit XRGB surfaces (what X gives) take
// the picture's words as they are; any other format is converted a row at
// a time.
void SdlBackend::ScaleIntoSurface(SDL_Surface& surface, const Rect& r, int scale) {
  const SDL_PixelFormat& format = *surface.format;
  const int bytes = format.BytesPerPixel;
  const Rect o = OutputRect(fit_, scale, r);
  if (o.X < 0 || o.Y < 0 || o.Right() > surface.w || o.Bottom() > surface.h) return;
  auto* dst = static_cast<uint8_t*>(surface.pixels) + static_cast<size_t>(o.Y) * surface.pitch +
              static_cast<size_t>(o.X) * bytes;
  const auto* src = reinterpret_cast<const uint8_t*>(picture_.data() + static_cast<size_t>(r.Y) * pictureW_ + r.X);
  const size_t srcPitch = static_cast<size_t>(pictureW_) * 4;
  if (format.format == SDL_PIXELFORMAT_RGB888 || format.format == SDL_PIXELFORMAT_ARGB8888) {
    ScaleNearest(src, srcPitch, 4, r.W, r.H, scale, dst, surface.pitch);
    return;
  }
  if (bytes < 1 || bytes > 4) return;
  scratch_.resize(static_cast<size_t>(r.W) * bytes);
  for (int y = 0; y < r.H; ++y, src += srcPitch) {
    uint32_t last = 0;
    Uint32 mapped = 0;
    for (int x = 0; x < r.W; ++x) {
      uint32_t v;
      std::memcpy(&v, src + 4 * static_cast<size_t>(x), 4);
      v &= 0xFFFFFFu;
      if (x == 0 || v != last) mapped = SDL_MapRGB(&format, Uint8(v >> 16), Uint8(v >> 8), Uint8(v));
      last = v;
      // The pixel's bytes as SDL keeps them: the value's low bytes, in the
      // machine's order.
      const auto* p = reinterpret_cast<const uint8_t*>(&mapped);
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
      p += 4 - bytes;
#endif
      std::memcpy(scratch_.data() + static_cast<size_t>(x) * bytes, p, bytes);
    }
    ScaleNearest(scratch_.data(), 0, bytes, r.W, 1, scale, dst + static_cast<size_t>(y) * scale * surface.pitch,
                 surface.pitch);
  }
}

void SdlBackend::Show(const Picture& image, std::span<const Rect> changed) {
  Lost();  // forgets a display lost on another thread
  if (!window_ || (!renderer_ && !onSurface_) || image.Empty()) return;
  const bool first = !shown_;
  bool all = first;
  if (image.Width() != pictureW_ || image.Height() != pictureH_) {
    CreatePicture(image.Width(), image.Height());
    all = true;
  }
  // BGR rows into the kept XRGB picture; the parts wait for the present.
  auto take = [&](Rect r) {
    r = Intersection(r, Rect{0, 0, pictureW_, pictureH_});
    if (r.Empty()) return;
    BgrToXrgb(image, r, reinterpret_cast<uint8_t*>(picture_.data() + static_cast<size_t>(r.Y) * pictureW_ + r.X),
              static_cast<size_t>(pictureW_) * 4);
    pending_.Add(r);
  };
  if (all) {
    take(Rect{0, 0, pictureW_, pictureH_});
  } else {
    for (const Rect& r : changed) take(r);
  }
  // The game's screens tick every 10 ms, faster than a screen refreshes:
  // presenting every frame only burns processor time. A frame that comes
  // too soon waits, and WaitEvents presents it when its turn comes, so the
  // newest picture is always shown.
  if (first) {
    shown_ = true;
    SDL_ShowWindow(window_);
    UpdateScaleMode();
  } else if (SDL_GetTicks() - lastPresent_ < presentMs_) {
    pendingPresent_ = true;
    return;
  }
  Present();
  TraceFirstFrame();
}

void SdlBackend::TraceFirstFrame() {
  if (traced_) return;
  traced_ = true;
  const char* on = SDL_getenv("ZUMBREL_TRACE_STARTUP");
  if (!on || !*on || SDL_strcmp(on, "0") == 0) return;
  // The process's start, in clock ticks since boot (field 22 of its stat),
  // against the boot-time clock now: the whole start-up, exec included.
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return;
  char buf[1024];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  const char* p = std::strrchr(buf, ')');
  unsigned long long start = 0;
  // After ") " come state (field 3) ... starttime (field 22): skip 19 fields.
  if (p && std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                       &start) == 1) {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    const double startMs = static_cast<double>(start) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    SDL_RendererInfo info{};
    const char* how = "window surface";
    if (renderer_) how = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "?";
    std::fprintf(stderr, "Zumbrel: first frame %.0f ms after start (renderer %s)\n", nowMs - startMs, how);
  }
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
  if (old && !Lost()) SDL_FreeCursor(old);  // after ApplyCursor, so it is no longer shown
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
  if (Lost() || !video_) return;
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
  if (Lost() || !video_) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// The clipboard needs the video subsystem (the X selection); without the
// display it is empty and takes nothing.
void SdlBackend::SetClipboardText(const std::string& text) {
  if (Lost() || !video_) return;
  SDL_SetClipboardText(text.c_str());
}

std::string SdlBackend::GetClipboardText() {
  if (Lost() || !video_) return "";
  char* text = SDL_GetClipboardText();
  if (!text) return "";
  std::string result = text;
  SDL_free(text);
  return result;
}

void SdlBackend::ShowError(const std::string& message) {
  std::fprintf(stderr, "Zumbrel: %s\n", message.c_str());
  std::fflush(stderr);
  if (Lost()) return;
  // An error raised while a mouse button is held would leave the pointer
  // captured by the game window, and the box could not be clicked.
  if (video_) SDL_CaptureMouse(SDL_FALSE);
  // The box does not wrap: a long message (a path, a reason) would run off
  // the screen.
  ErrorBox box(WrapLines(message, 72), window_);
  // Modal for the game, but not deaf: an end signal or a lost display ends
  // the game through its close path, and the box goes with it.
  while (!box.Wait(kBoxPollMs))
    if (closeSignalled || displayLost_) {
      box.Close();
      return;
    }
}

// --- input events ------------------------------------------------------------

// SDL waits on its own clock while a joystick is plugged in (it then polls
// until the clock passes the end of the wait), and a clock that steps back
// would hold it there for as long as the step: the same polling is done
// here, in naps that end the wait also once they add up to it. A nap of a
// few milliseconds sees input as soon as a frame would, without waking the
// processor every millisecond.
int SdlBackend::NextEvent(SDL_Event& e, uint32_t wait) {
  if (wait == 0) return SDL_PollEvent(&e);
  if (SDL_NumJoysticks() == 0) return SDL_WaitEventTimeout(&e, static_cast<int>(wait));
  constexpr uint32_t LongestNapMs = 4;
  const uint32_t start = SDL_GetTicks();
  for (uint32_t napped = 0;;) {
    if (SDL_PollEvent(&e)) return 1;
    const int32_t passed = static_cast<int32_t>(SDL_GetTicks() - start);
    if (closeSignalled || napped >= wait || passed < 0 || static_cast<uint32_t>(passed) >= wait) return 0;
    const uint32_t nap = std::min(wait - std::max(napped, static_cast<uint32_t>(passed)), LongestNapMs);
    SDL_Delay(nap);
    napped += nap;
  }
}

void SdlBackend::WaitEvents(uint32_t until, InputSink& sink) {
  closeDelivered_ = false;
  sink_ = &sink;
  if (Lost()) {
    // SDL's event wait would only meet the dead connection again.
    if (!displayLostDelivered_) {
      displayLostDelivered_ = true;
      sink.DisplayLost(false);
    } else {
      SDL_Delay(std::min<uint32_t>(
          static_cast<uint32_t>(std::max<int32_t>(static_cast<int32_t>(until - SDL_GetTicks()), 0)), kLongestWaitMs));
    }
    return;
  }
  const uint32_t now = SDL_GetTicks();
  const int32_t left = static_cast<int32_t>(until - now);
  // Also wake for the end of a sound that plays without a device. The loop
  // asks for a frame at most, or kLongestWaitMs with no timer running: a
  // longer wait means the clock stepped back since it asked, and the loop
  // must look again at once.
  uint32_t wait = std::min({left > 0 ? static_cast<uint32_t>(left) : 0u, audio_->MsToNextSilentEnd(), kLongestWaitMs});
  SDL_Event e;
  if (pendingPresent_) {
    const uint32_t since = now - lastPresent_;
    if (since >= presentMs_) {
      Present();
    } else {
      // Wake in time to present the waiting frame.
      wait = std::min<uint32_t>(wait, presentMs_ - since);
    }
  }
  if (NextEvent(e, wait)) {
    Dispatch(e, sink);
    while (SDL_PollEvent(&e)) Dispatch(e, sink);
  }
  if (pendingPresent_ && SDL_GetTicks() - lastPresent_ >= presentMs_) Present();
  audio_->DeliverEnds(*this);
  if (Lost() && !displayLostDelivered_) {
    displayLostDelivered_ = true;
    sink.DisplayLost(false);
  }
  if (closeSignalled) {
    closeSignalled = 0;
    Close(sink);
  }
}

void SdlBackend::DisplayLost(const char* why) {
  if (displayLost_.exchange(true)) return;
  std::fprintf(stderr, "Zumbrel: %s; the game is kept and ends.\n", why);
  std::fflush(stderr);
  // Another thread (the error box's, one of SDL's) leaves the forgetting to
  // the game's thread, whose next call here does it.
  if (std::this_thread::get_id() == gameThread_) ForgetDisplay();
}

bool SdlBackend::Lost() {
  if (displayLost_ && !forgotten_) ForgetDisplay();
  return displayLost_;
}

void SdlBackend::ForgetDisplay() {
  forgotten_ = true;
  // Left as they are (the process ends): only forgotten, so that nothing
  // draws, sets a cursor or switches the window any more. Any X call on the
  // dead connection may wait for ever.
  video_ = false;
  renderer_ = nullptr;
  window_ = nullptr;
  texture_ = prescaled_ = nullptr;
  onSurface_ = false;
  surface_ = nullptr;
  pending_.Clear();
  pendingPresent_ = false;
}

void SdlBackend::EndWithoutDisplay(const char* why) {
  DisplayLost(why);
  if (std::this_thread::get_id() != gameThread_) {
    // The game's thread meets the loss on its own connection at once and
    // ends the game; the process ends with it. This thread holds Xlib back
    // meanwhile, but not for ever: it may hold a lock the end needs (the
    // sound device's, when it is SDL's audio thread).
    std::this_thread::sleep_for(std::chrono::seconds(kEndWaitS));
    return;
  }
  if (sink_ && !displayLostDelivered_) {
    displayLostDelivered_ = true;
    sink_->DisplayLost(true);
  }
}

int OnDisplayConnectionLost(void* display) {
  if (!InGameProcess()) _exit(1);  // the box's own connection: only the box ends
  if (!displayOwner) return 0;     // Xlib ends the process
  if (display && display == watchedDisplay) {
    // Xlib goes on to OnDisplayExit, which returns: the X call that met the
    // loss fails, and WaitEvents ends the game.
    displayOwner->DisplayLost("the connection to the display was lost");
  } else {
    // Another connection of SDL's, or a libX11 without exit handlers: the
    // process ends when this returns, so the game ends in here.
    displayOwner->EndWithoutDisplay("the connection to the display was lost");
  }
  return 0;
}

int SdlBackend::XError(const XErrorHead& error) {
  // The game is ending already: later requests fail alike and change nothing.
  if (displayLost_) return 0;
  const bool gone = error.error_code == kBadWindow || error.error_code == kBadDrawable;
  if (gone && error.resourceid != xWindow_) {
    // A window that is not the game's went away between a request and its
    // answer: the window manager's frame around the game's window, torn
    // down when the window manager restarts or frames it anew. SDL asks
    // through that frame (where the window is); the game plays on.
    std::fprintf(stderr, "Zumbrel: X error %s on request %u about window 0x%lx, not the game's; ignored.\n",
                 XErrorName(error.error_code).c_str(), error.request_code, error.resourceid);
    return 0;
  }
  // Anything else would have ended the process in Xlib's default handler,
  // and the game cannot go on without knowing what failed: it is kept, as
  // on a lost connection, and ends the same way. SDL's handler is not
  // called: it only puts back a display mode the game never changes.
  char why[200];
  if (gone)
    std::snprintf(why, sizeof why, "the game's window was destroyed by another program (X error %s on request %u)",
                  XErrorName(error.error_code).c_str(), error.request_code);
  else
    std::snprintf(why, sizeof why, "the display refused a request of the game (X error %s on request %u.%u)",
                  XErrorName(error.error_code).c_str(), error.request_code, error.minor_code);
  // Noted only: the request that failed returns its failure to SDL, which
  // checks it, and the game ends from its message loop; nothing touches the
  // display any more.
  DisplayLost(why);
  return 0;
}

int OnXError(void* display, XErrorHead* error) {
  if (!InGameProcess()) _exit(1);  // as Xlib would for the box, without exit's cleanups in a fork
  if (displayOwner && error) return displayOwner->XError(*error);
  return previousXErrorHandler ? previousXErrorHandler(display, error) : 0;
}

void SdlBackend::Close(InputSink& sink) {
  // Closing the window sends both a window close and a quit event.
  if (closeDelivered_) return;
  closeDelivered_ = true;
  sink.CloseRequested();
}

void SdlBackend::Dispatch(const SDL_Event& e, InputSink& sink) {
  // Mouse positions are mapped to the picture; outside it (the bars beside
  // it in full screen, or a drag that left the window) they are held at its
  // edge.
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      int x = e.motion.x, y = e.motion.y;
      ToPicture(x, y);
      sink.MouseMove(x, y);
      return;
    }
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
      int x = e.button.x, y = e.button.y;
      ToPicture(x, y);
      if (e.type == SDL_MOUSEBUTTONDOWN)
        sink.MouseDown(button, x, y);
      else
        sink.MouseUp(button, x, y);
      return;
    }
    case SDL_KEYDOWN: {
      int key = VirtualKey(e.key.keysym);
      // Alt+Enter toggles full screen, as F11 does.
      if (key == vk::Return && (e.key.keysym.mod & KMOD_ALT)) key = vk::F11;
      if (key == vk::Tab && (e.key.keysym.mod & KMOD_SHIFT)) key = vk::BackTab;
      key = WithModifiers(key, e.key.keysym.mod);
      if (key >= 0 && (!e.key.repeat || SystemRepeats(key))) sink.KeyDown(key);
      return;
    }
    case SDL_KEYUP:
      // A held arrow repeats until it is let go.
      if (const int key = VirtualKey(e.key.keysym); key >= 0) sink.KeyUp(key);
      return;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads_.begin(); it != pads_.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          pads_.erase(it);
          stickX_ = stickY_ = 0;
          sink.PadStick(0, 0);
          // A pad pulled out in play pauses the game, as a focus loss does.
          sink.FocusLost();
          break;
        }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const std::optional<PadButton> b = PadButtonOf(e.cbutton.button)) {
        if (e.type == SDL_CONTROLLERBUTTONDOWN)
          sink.PadButtonDown(*b);
        else
          sink.PadButtonUp(*b);
      }
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = e.caxis.value / 32767.0;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = e.caxis.value / 32767.0;
      sink.PadStick(stickX_, stickY_);
      return;
    case SDL_TEXTINPUT:
      if (textInput_) sink.TextInput(e.text.text);
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          sink.FocusLost();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // The display forgot the window's contents; the surface still
          // holds them.
          resendAll_ = true;
          Present();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateScaleMode();
          Present();
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          UpdatePresentRate();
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
    case SDL_RENDER_TARGETS_RESET:
      // The blown-up copy is redrawn on every present; only the picture must
      // be up again.
      Present();
      return;
    case SDL_RENDER_DEVICE_RESET:
      // The texture's contents went with the device: make it anew from the
      // kept picture.
      if (renderer_)
        Guarded(*this, [&] {
          CreateTexture(pictureW_, pictureH_);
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

// What differs between the real window (SDL2) and the headless backend. The
// shared code above it (Window, controls, message loop) sees only this.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/Actions.h"
#include "platform/ImageFiles.h"
#include "platform/Picture.h"
#include "platform/Sound.h"

namespace platform {

enum class MouseButton { Left, Right, Middle };

// Virtual key codes, as the game's key handler knows them.
namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Escape = 27, Space = 32, End = 35, Home = 36,
              Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46, P = 80, F11 = 122;
// Shift+Tab, sent as one key (the game has no other use for Shift).
constexpr int BackTab = 0x202;
// Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z; Ctrl+V or Shift+Insert: each sent as one
// key, as the game has no other use for Ctrl.
constexpr int Undo = 0x203, Redo = 0x204, Paste = 0x205;
}  // namespace vk

// Receives the input of the window, already mapped to client coordinates of
// the 640 x 480 picture.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void MouseDown(MouseButton button, int x, int y) = 0;
  virtual void MouseMove(int x, int y) = 0;
  virtual void MouseUp(MouseButton button, int x, int y) = 0;
  // A key pressed and let go (virtual key codes). A backend reports the
  // system's own repeats of a held key only for the editing keys (Back,
  // Delete); the arrows repeat by the game's rule (HeldRepeat), which the
  // sink runs, so a release must be reported.
  virtual void KeyDown(int key) = 0;
  virtual void KeyUp(int key) = 0;
  // The gamepad: buttons pressed and let go, and the left stick's position
  // (each axis -1 .. 1) whenever it changes.
  virtual void PadButtonDown(PadButton button) = 0;
  virtual void PadButtonUp(PadButton button) = 0;
  virtual void PadStick(double x, double y) = 0;
  // The repeats of what is held: milliseconds until the next is due (none
  // while nothing repeats), and the delivery of those due at `now`; the
  // message loop waits for them as for its timers.
  virtual std::optional<uint32_t> MsToNextRepeat(uint32_t /*now*/) const { return std::nullopt; }
  virtual void DeliverRepeats(uint32_t /*now*/) {}
  virtual void TextInput(const std::string& utf8) = 0;
  virtual void FocusLost() = 0;
  // The game went out of sight and may be ended without a word (a browser
  // tab in the background, which the browser may discard), or came back.
  // Only the browser's backend says so; it comes after FocusLost.
  virtual void Hidden(bool /*hidden*/) {}
  virtual void CloseRequested() = 0;
  // The display went away (the X server ended, or another program destroyed
  // the window): nothing is drawn any more and the game ends as on
  // CloseRequested, through the same path. Delivered between handlers like
  // any input, except when `endsOnReturn`: the backend could not get back to
  // the message loop and the process ends when this returns, so the whole
  // end must be done inside the call.
  virtual void DisplayLost(bool endsOnReturn) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Milliseconds since some start; wraps as an unsigned 32-bit number.
  virtual uint32_t TickCount() = 0;
  // Whether every run of the same input must come out the same (a clock
  // that moves only when told): the game then waits for its own threads'
  // results where it would otherwise take them as they come.
  virtual bool Repeatable() const { return false; }
  virtual void Sleep(uint32_t ms) = 0;

  // Creates the window: client area of width x height, fixed size, centred.
  virtual void OpenWindow(const std::string& title, int width, int height) = 0;
  // Shows the composed window image (frame plus controls). `changed` lists
  // the parts that differ from the image of the previous call, inside the
  // image and not overlapping; the first call after OpenWindow lists the
  // whole image. Nothing outside them changed, so a backend may send only
  // those parts to the screen. Called only when something changed.
  virtual void Show(const Picture& image, std::span<const Rect> changed) = 0;
  // A borderless desktop-size window with the picture scaled to fit, or the
  // normal window back, centred. Returns whether the window is full screen.
  virtual bool SetFullScreen(bool on) = 0;

  // Cursor slots: a missing cursor leaves its slot empty and the system
  // arrow shows. Slot 0 is the system arrow.
  virtual void LoadCursor(int slot, const CursorImage& cursor) = 0;
  virtual void SetCursor(int slot) = 0;

  // Text typed into the focused edit arrives through InputSink::TextInput
  // while text input is on.
  virtual void SetTextInput(bool on) = 0;

  // The system's clipboard: a text put there for the player to paste
  // elsewhere (a level's code), and the text there now ("" when it holds
  // none). A paste (vk::Paste) takes it.
  virtual void SetClipboardText(const std::string& /*text*/) {}
  virtual std::string GetClipboardText() { return ""; }

  // The desktop asks programs for less motion (GNOME's animations turned
  // off, the browser's prefers-reduced-motion): the default of a player who
  // has not chosen. Asked once a player becomes current.
  virtual bool PrefersReducedMotion() { return false; }

  // The error message box: modal with an OK button in the real window.
  virtual void ShowError(const std::string& message) = 0;

  virtual std::unique_ptr<SoundPlayer> CreateSoundPlayer(const std::string& name) = 0;
  // A player for a long music that loops: a backend may stream it from its
  // file and loop it without a gap, in which case it never ends (the end
  // handler that starts it again is then not needed).
  virtual std::unique_ptr<SoundPlayer> CreateMusicPlayer(const std::string& name) { return CreateSoundPlayer(name); }

  // Waits for input until the tick count reaches `until` (or returns earlier
  // once some input has been delivered), delivering everything pending to
  // `sink`; also delivers the sound players' end notifications.
  virtual void WaitEvents(uint32_t until, InputSink& sink) = 0;
};

// Runs an event or timer handler; a failure is shown in the error box and the
// game goes on (what the handler had already changed stays changed).
template <class F>
void Guarded(Backend& backend, F&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    backend.ShowError(e.what());
  }
}

}  // namespace platform

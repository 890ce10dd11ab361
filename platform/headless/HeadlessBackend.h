// The headless backend: a virtual clock that moves only by Sleep and by the
// message loop waiting, no window (the window image stays readable through
// Window::Image), and sound players that play nothing but follow the virtual
// clock by their wave's length. Every observable call is reported through
// Log, so tests and the scenario runner can watch what the game did.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace platform {

class HeadlessSound;

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  uint32_t TickCount() override { return now_; }
  bool Repeatable() const override { return true; }
  void Sleep(uint32_t ms) override { now_ += ms; }
  void OpenWindow(const std::string& title, int width, int height) override;
  void Show(const Picture& image, std::span<const Rect> changed) override;
  bool SetFullScreen(bool on) override;
  void LoadCursor(int slot, const CursorImage& cursor) override;
  void SetCursor(int slot) override { cursor_ = slot; }
  void SetTextInput(bool on) override { textInput_ = on; }
  void ShowError(const std::string& message) override;
  std::unique_ptr<SoundPlayer> CreateSoundPlayer(const std::string& name) override;
  void WaitEvents(uint32_t until, InputSink& sink) override;
  // The desktop's wish for reduced motion, as a test or the runner sets it.
  bool PrefersReducedMotion() override { return ReducedMotionWish; }
  bool ReducedMotionWish = false;
  // Sound files are not read and every sound is silent (no length): for
  // games that nobody hears, where the sounds may not be at hand (the
  // browser keeps its music elsewhere) and change nothing of the play.
  bool SilentSounds = false;
  // The clipboard is Clipboard, which a test or the runner may set; the
  // game's copy is logged ("clipboard TEXT").
  void SetClipboardText(const std::string& text) override {
    Clipboard = text;
    Say("clipboard " + text);
  }
  std::string GetClipboardText() override { return Clipboard; }
  std::string Clipboard;

  // One line per observable call: "sound NAME", "stop NAME", "pause NAME",
  // "resume NAME", "error MESSAGE", "clipboard TEXT"; a sound started or
  // resumed at volume 0 adds "silent NAME" after its line.
  std::function<void(const std::string&)> Log;

  const std::vector<std::string>& Errors() const { return errors_; }
  int Cursor() const { return cursor_; }
  bool CursorLoaded(int slot) const;
  bool FullScreen() const { return fullScreen_; }
  bool TextInput() const { return textInput_; }
  const std::string& Title() const { return title_; }
  // Calls of Show: each one a picture that differed from the one before.
  int Shows() const { return shows_; }
  // What a screen would show: the image as told by Show, part by part.
  const Picture& Shown() const { return shown_; }
  // The pixels Show was told of, over all calls.
  uint64_t ShownPixels() const { return shownPixels_; }

 private:
  friend class HeadlessSound;
  void Say(const std::string& line) {
    if (Log) Log(line);
  }

  uint32_t now_ = 0;
  std::string title_;
  bool fullScreen_ = false, textInput_ = false;
  int cursor_ = 0, shows_ = 0;
  uint64_t shownPixels_ = 0;
  Picture shown_;
  std::vector<bool> cursors_;
  std::vector<std::string> errors_;
  std::vector<HeadlessSound*> sounds_;
};

}  // namespace platform

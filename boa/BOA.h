// TBOA reads the game's BOA animations: one zlib stream holding a short
// header, a text and a sequence of frames, each frame a list of pixel runs
// drawn over the frame before it. The reader decodes one frame at a time into
// `Frame`, which the caller copies onto the screen.
//
// Usage: set `Source` (a binary stream the caller owns), `Open`, then
// `NextFrame` until it returns -1. To loop: `Close`, seek `Source` to 0,
// `Open`, `NextFrame`. Reading never changes the stream's state flags, so the
// rewind works after the end of the data has been reached.
//
// Errors are platform::GameError. "No stream", "Data is not BOA" and
// "Data created with newer version of BOA." are shown as they are; every
// other message is about damaged data and starts with "<SourceName>: " when
// `SourceName` is set. A damaged frame ends the animation: after the error,
// `NextFrame` returns -1 until the reader is opened again.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#include "platform/Picture.h"

enum class TBOAState : uint8_t { Closed, Reading };

class TBOA {
 public:
  using TBOAState = ::TBOAState;

  TBOA();
  ~TBOA();
  TBOA(const TBOA&) = delete;
  TBOA& operator=(const TBOA&) = delete;

  // Reads the header and the text from `Source`'s current position and makes
  // `Frame` a white Width x Height picture. Opening a reader that is already
  // Reading starts it again from `Source`'s current position.
  void Open();
  // Applies the next frame to `Frame` and returns its index (0 for the first
  // frame after `Open`); -1 when there is no further frame, no `Source`, or
  // the reader is not Reading, leaving `Frame` and `FrameIndex` unchanged.
  int32_t NextFrame();
  // Frees the decoder. `Frame`, `Width`, `Height`, `Param` and `Text` stay.
  void Close();

  uint16_t Width = 100, Height = 100;
  int32_t Param = 1000;  // kept from the header, unused by the game
  std::string Text;      // the header's text, up to its first zero byte
  platform::Picture Frame;
  std::istream* Source = nullptr;  // not owned
  std::string SourceName;          // put in front of damaged-data messages
  TBOAState State = TBOAState::Closed;
  uint8_t Version = 0;  // the header's version while Reading, 0 when Closed
  int32_t FrameIndex = -1;

 private:
  struct TDecoder;
  // The zlib decompressor over `Source`; exists only while Reading.
  std::unique_ptr<TDecoder> Decoder;
  // Set when a frame turned out damaged; the rest of the data is unusable.
  bool Broken = false;

  [[noreturn]] void ThrowDamaged(const std::string& detail) const;
  int32_t ReadFrame();
};

#include "boa/BOA.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/Errors.h"

namespace {

// Compressed bytes are read from the source, and decompressed bytes handed
// out, in blocks of this size.
constexpr size_t kChunk = 64 * 1024;
// The animations are small; a header asking for more pixels than this is
// damaged, and refusing it keeps a bad file from claiming gigabytes.
constexpr uint64_t kMaxPixels = uint64_t{1} << 24;
constexpr size_t kHeaderSize = 14;
constexpr size_t kRunHeadSize = 8;
constexpr uint16_t kMaxTextLength = 999;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The two-byte zlib header (RFC 1950): deflate, a window of at most 32 KiB,
// a valid check value and no preset dictionary.
bool IsZlibHeader(uint8_t cmf, uint8_t flg) {
  return (cmf & 0x0f) == 8 && (cmf >> 4) <= 7 && (cmf << 8 | flg) % 31 == 0 && (flg & 0x20) == 0;
}

std::string SizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

std::string PointText(unsigned x, unsigned y) {
  std::string text = "(";
  text += std::to_string(x);
  text += ", ";
  text += std::to_string(y);
  text += ")";
  return text;
}

}  // namespace

// Decompressed bytes are served from Out[Pos, End); Refill inflates the next
// block, pulling compressed input from the source as inflate needs it.
struct TBOA::TDecoder {
  const TBOA& Owner;
  std::istream& Source;
  z_stream Z{};
  std::vector<uint8_t> In, Out;
  const uint8_t* Pos = nullptr;
  const uint8_t* End = nullptr;
  bool Started = false;    // the first compressed block has been read
  bool StreamEnd = false;  // inflate reached the end of the zlib stream
  bool CutShort = false;   // the source ended before the zlib stream did

  TDecoder(const TBOA& owner, std::istream& source)
      : Owner(owner), Source(source), In(kChunk), Out(kChunk) {
    // 15: a 32 KiB window with the zlib header and check value expected.
    const int rc = inflateInit2(&Z, 15);
    if (rc == Z_MEM_ERROR) throw std::bad_alloc();
    if (rc != Z_OK) throw platform::GameError("The zlib decompressor cannot be started.");
  }
  ~TDecoder() { inflateEnd(&Z); }
  TDecoder(const TDecoder&) = delete;
  TDecoder& operator=(const TDecoder&) = delete;

  // Decompresses the next block into Out; false at the end of the data.
  bool Refill() {
    if (StreamEnd || CutShort) return false;
    Z.next_out = Out.data();
    Z.avail_out = static_cast<uInt>(Out.size());
    while (Z.avail_out == Out.size()) {
      if (Z.avail_in == 0) {
        // The stream buffer is read directly so that reaching the end of the
        // file sets no fail bit, which would make the caller's rewind fail.
        std::streamsize n =
            Source.rdbuf()->sgetn(reinterpret_cast<char*>(In.data()), static_cast<std::streamsize>(In.size()));
        n = std::max<std::streamsize>(n, 0);
        if (!Started) {
          Started = true;
          if (n < 2 || !IsZlibHeader(In[0], In[1])) throw platform::GameError("Data is not BOA");
        }
        if (n == 0) {
          CutShort = true;
          return false;
        }
        Z.next_in = In.data();
        Z.avail_in = static_cast<uInt>(n);
      }
      const int rc = inflate(&Z, Z_NO_FLUSH);
      if (rc == Z_STREAM_END) {
        StreamEnd = true;
        break;
      }
      if (rc == Z_OK || (rc == Z_BUF_ERROR && Z.avail_in == 0)) continue;
      if (rc == Z_MEM_ERROR) throw std::bad_alloc();
      Owner.ThrowDamaged(std::string("the compressed data is damaged (") +
                         (Z.msg ? Z.msg : "inflate error " + std::to_string(rc)) + ")");
    }
    Pos = Out.data();
    End = Pos + (Out.size() - Z.avail_out);
    return Pos != End;
  }

  bool ReadByte(uint8_t& b) {
    if (Pos == End && !Refill()) return false;
    b = *Pos++;
    return true;
  }

  // Copies up to n bytes to dst; returns how many there were.
  size_t Read(uint8_t* dst, size_t n) {
    size_t done = 0;
    while (done < n) {
      if (Pos == End && !Refill()) break;
      const size_t k = std::min(n - done, static_cast<size_t>(End - Pos));
      std::memcpy(dst + done, Pos, k);
      Pos += k;
      done += k;
    }
    return done;
  }
};

TBOA::TBOA() = default;

TBOA::~TBOA() {
  if (State == TBOAState::Reading) Close();
}

void TBOA::ThrowDamaged(const std::string& detail) const {
  std::string message = SourceName.empty() ? std::string() : SourceName + ": ";
  throw platform::GameError(message + "Damaged animation data: " + detail + ".");
}

void TBOA::Open() {
  if (!Source) throw platform::GameError("No stream");
  if (State == TBOAState::Reading) Close();
  if (!Source->rdbuf() || Source->fail()) ThrowDamaged("the stream cannot be read");

  auto decoder = std::make_unique<TDecoder>(*this, *Source);
  uint8_t head[kHeaderSize];
  if (decoder->Read(head, kHeaderSize) != kHeaderSize) ThrowDamaged("the data ends inside the header");
  if (std::memcmp(head, "BOA", 3) != 0) throw platform::GameError("Data is not BOA");
  const uint8_t version = head[3];
  if (version > 1) throw platform::GameError("Data created with newer version of BOA.");

  const uint16_t width = Le16(head + 4), height = Le16(head + 6);
  if (uint64_t{width} * height > kMaxPixels)
    ThrowDamaged("the frame size " + SizeText(width, height) + " is too large");
  Width = width;
  Height = height;
  Param = static_cast<int32_t>(Le32(head + 8));

  const uint16_t length = Le16(head + 12);
  if (length > kMaxTextLength)
    ThrowDamaged("the text is " + std::to_string(length) + " bytes long, more than " +
                 std::to_string(kMaxTextLength));
  std::string text(length, '\0');
  if (decoder->Read(reinterpret_cast<uint8_t*>(text.data()), length) != length)
    ThrowDamaged("the data ends inside the text");
  Text = text.substr(0, text.find('\0'));
  uint8_t skipped;
  if (!decoder->ReadByte(skipped)) ThrowDamaged("the data ends right after the text");

  Frame.SetSize(Width, Height, platform::Rgb(255, 255, 255));
  Decoder = std::move(decoder);
  Broken = false;
  FrameIndex = -1;
  Version = version;
  State = TBOAState::Reading;
}

int32_t TBOA::NextFrame() {
  if (!Source || State != TBOAState::Reading || Broken) return -1;
  try {
    return ReadFrame();
  } catch (...) {
    // The decoder is somewhere inside a damaged record; nothing after it can
    // be trusted.
    Broken = true;
    throw;
  }
}

int32_t TBOA::ReadFrame() {
  TDecoder& d = *Decoder;
  const std::string frameName = "frame " + std::to_string(FrameIndex + 1);
  uint8_t marker;
  if (!d.ReadByte(marker)) {
    if (d.CutShort) ThrowDamaged("the compressed data ends early, before " + frameName);
    return -1;
  }
  // The picture's own size bounds every write, so nothing outside it is
  // touched even if a caller has replaced Frame since Open.
  const int width = Frame.Width(), height = Frame.Height();
  const uint64_t pixels = static_cast<uint64_t>(width) * height;
  while (marker == 0) {
    uint8_t head[kRunHeadSize];
    if (d.Read(head, kRunHeadSize) != kRunHeadSize)
      ThrowDamaged("the data ends inside a run head in " + frameName);
    const uint16_t x = Le16(head), y = Le16(head + 2);
    const int32_t count = static_cast<int32_t>(Le32(head + 4));
    if (x >= width || y >= height)
      ThrowDamaged("a run in " + frameName + " starts at " + PointText(x, y) + ", outside the " +
                   SizeText(width, height) + " picture");
    if (count > 0) {
      // Rows are packed, so a run that wraps from row to row is one block.
      const uint64_t start = uint64_t{y} * width + x;
      if (static_cast<uint64_t>(count) > pixels - start)
        ThrowDamaged("a run of " + std::to_string(count) + " pixels from " + PointText(x, y) + " in " +
                     frameName + " goes past the end of the " + SizeText(width, height) + " picture");
      const size_t bytes = static_cast<size_t>(count) * 3;
      if (d.Read(Frame.Data() + start * 3, bytes) != bytes)
        ThrowDamaged("the data ends inside the pixels of a run in " + frameName);
    }
    if (!d.ReadByte(marker)) {
      if (d.CutShort) ThrowDamaged("the compressed data ends early, inside " + frameName);
      marker = 1;  // the end of the data completes the frame
    }
  }
  return ++FrameIndex;
}

void TBOA::Close() {
  Decoder.reset();
  Broken = false;
  Version = 0;
  State = TBOAState::Closed;
}

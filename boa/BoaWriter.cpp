/*
 * Turns pictures into compressed BOA data. DiffFrames compares each picture with the one before
 * it, the first against a white picture, and gathers runs of changed pixels. EncodeBoaRaw checks
 * that every run fits the picture, then uses BoaBytes to lay out the header, the text and each
 * frame's runs, ending every frame with marker 1. EncodeBoa passes that raw data through
 * CompressZlib. BoaBytes appends little-endian integers to one string, and each call returns the
 * builder so that records can be chained.
 */
#include "boa/BoaWriter.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

constexpr size_t kMaxTextLength = 999;
constexpr uint64_t kMaxPixels = uint64_t{1} << 24;
// A new run costs a marker and an 8-byte head: as much as three unchanged
// pixels, so changes with up to three unchanged pixels between them share a run.
constexpr size_t kBridgePixels = 3;

}  // namespace

BoaBytes& BoaBytes::U8(uint8_t v) {
  data_.push_back(static_cast<char>(v));
  return *this;
}

// Low byte first: 0x1234 is written as 0x34 then 0x12.
BoaBytes& BoaBytes::U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }

BoaBytes& BoaBytes::I32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  // Going through uint32_t keeps the two's-complement bits, so -1 is written as four 0xff bytes.
  return U16(static_cast<uint16_t>(u)).U16(static_cast<uint16_t>(u >> 16));
}

BoaBytes& BoaBytes::Raw(std::string_view bytes) {
  data_.append(bytes);
  return *this;
}

BoaBytes& BoaBytes::Raw(const std::vector<uint8_t>& bytes) {
  data_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return *this;
}

BoaBytes& BoaBytes::Header(uint8_t version, uint16_t width, uint16_t height, int32_t param,
                           std::string_view text) {
  Raw("BOA").U8(version).U16(width).U16(height).I32(param);
  // The zero byte after the text is the one byte the reader reads and discards before the first
  // frame.
  return U16(static_cast<uint16_t>(text.size())).Raw(text).U8(0);
}

BoaBytes& BoaBytes::Run(const BoaRun& run) {
  // The pixel count is the byte size divided by three, rounded down.
  return RunHead(run.X, run.Y, static_cast<int32_t>(run.Bgr.size() / 3)).Raw(run.Bgr);
}

BoaBytes& BoaBytes::RunHead(uint16_t x, uint16_t y, int32_t count) { return U8(0).U16(x).U16(y).I32(count); }

std::string CompressZlib(std::string_view raw) {
  // compressBound is zlib's worst-case output size, so compress2 has room for any input; `size`
  // then holds the real length, and the resize trims the string to it.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                           reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                           Z_BEST_COMPRESSION);
  if (rc == Z_MEM_ERROR) throw std::bad_alloc();
  if (rc != Z_OK) throw std::runtime_error("zlib compression failed (" + std::to_string(rc) + ")");
  out.resize(size);
  return out;
}

std::string EncodeBoaRaw(uint8_t version, uint16_t width, uint16_t height, int32_t param,
                         const std::string& text, const std::vector<BoaFrame>& frames) {
  if (text.size() > kMaxTextLength)
    throw std::invalid_argument("BOA text of " + std::to_string(text.size()) + " bytes; at most 999 fit");
  // Computed in 64 bits, so 65535 x 65535 cannot overflow.
  const uint64_t pixels = uint64_t{width} * height;
  BoaBytes out;
  out.Header(version, width, height, param, text);
  for (size_t f = 0; f < frames.size(); ++f) {
    for (const BoaRun& run : frames[f]) {
      const uint64_t count = run.Bgr.size() / 3;
      const std::string where = "frame " + std::to_string(f) + ": run at (" + std::to_string(run.X) + ", " +
                                std::to_string(run.Y) + ")";
      if (run.Bgr.size() % 3 != 0) throw std::invalid_argument(where + " holds a partial pixel");
      if (run.X >= width || run.Y >= height) throw std::invalid_argument(where + " starts outside the picture");
      // Rows are packed. For a 10 x 2 picture, a run at (8, 1) starts at pixel 18 of 20, so it may
      // hold at most 2 pixels.
      if (count > pixels - (uint64_t{run.Y} * width + run.X))
        throw std::invalid_argument(where + " runs past the end of the picture");
      out.Run(run);
    }
    // A frame with no runs is just this marker, and it leaves the picture unchanged.
    out.U8(1);
  }
  return out.Data();
}

std::string EncodeBoa(uint8_t version, uint16_t width, uint16_t height, int32_t param, const std::string& text,
                      const std::vector<BoaFrame>& frames) {
  return CompressZlib(EncodeBoaRaw(version, width, height, param, text, frames));
}

std::vector<BoaFrame> DiffFrames(const std::vector<platform::Picture>& frames) {
  std::vector<BoaFrame> result;
  if (frames.empty()) return result;
  const int width = frames[0].Width(), height = frames[0].Height();
  if (width > std::numeric_limits<uint16_t>::max() || height > std::numeric_limits<uint16_t>::max() ||
      uint64_t(width) * height > kMaxPixels)
    throw std::invalid_argument("animation frames of " + std::to_string(width) + " x " + std::to_string(height) +
                                " pixels are too large for BOA");
  for (const platform::Picture& p : frames)
    if (p.Width() != width || p.Height() != height)
      throw std::invalid_argument("animation frames differ in size");

  platform::Picture blank;
  blank.SetSize(width, height, platform::Rgb(255, 255, 255));
  const size_t n = static_cast<size_t>(width) * height;
  // Starts from the white picture, which is the same picture the reader's Open makes before the
  // first frame.
  const uint8_t* before = blank.Data();
  for (const platform::Picture& pic : frames) {
    const uint8_t* now = pic.Data();
    auto changed = [&](size_t i) { return std::memcmp(before + 3 * i, now + 3 * i, 3) != 0; };
    BoaFrame runs;
    size_t i = 0;
    while (i < n) {
      if (!changed(i)) {
        ++i;
        continue;
      }
      const size_t first = i;
      size_t last = i;
      // Extends the run while the last change is at most four pixels back. With changes at 10 and
      // 14 (three unchanged pixels between them), one run covers 10..14. With changes at 10 and
      // 15, the loop stops at 15, and the outer loop begins a new run there.
      for (i = first + 1; i < n && i - last <= kBridgePixels + 1; ++i)
        if (changed(i)) last = i;
      BoaRun run;
      run.X = static_cast<uint16_t>(first % width);
      run.Y = static_cast<uint16_t>(first / width);
      // Takes the pixels from the new picture, bridged unchanged pixels included, so the bytes
      // written match the target.
      run.Bgr.assign(now + 3 * first, now + 3 * (last + 1));
      runs.push_back(std::move(run));
    }
    result.push_back(std::move(runs));
    before = now;
  }
  return result;
}

// PNG writing for screenshots and contact sheets: 8-bit RGB or RGBA, every
// row with the "sub" filter (each byte minus the one a pixel to its left),
// which halves the size of the game's smooth gradients for almost no work.
#include <algorithm>
#include <array>
#include <string>

#include <zlib.h>

#include "platform/Errors.h"
#include "platform/ImageFiles.h"

namespace platform {

namespace {

// Large images are split into several IDAT chunks, as encoders usually do.
constexpr size_t kMaxChunkData = size_t{1} << 20;

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], const uint8_t* data, size_t size) {
  PutBe32(out, static_cast<uint32_t>(size));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  // The checksum covers the type and the data.
  uLong crc = crc32(0, nullptr, 0);
  for (size_t done = typeAt; done < out.size();) {
    const uInt part = static_cast<uInt>(std::min<size_t>(out.size() - done, 1u << 30));
    crc = crc32(crc, out.data() + done, part);
    done += part;
  }
  PutBe32(out, static_cast<uint32_t>(crc));
}

// `rows` holds height rows of width x channels bytes, already in PNG's
// channel order.
void WritePng(int width, int height, int channels, const uint8_t* rows, const std::string& path) {
  const size_t rowBytes = size_t(width) * channels;
  std::vector<uint8_t> filtered((rowBytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = rows + y * rowBytes;
    uint8_t* dst = filtered.data() + y * (rowBytes + 1);
    dst[0] = 1;  // sub
    for (size_t i = 0; i < rowBytes; ++i)
      dst[1 + i] = static_cast<uint8_t>(src[i] - (i >= size_t(channels) ? src[i - channels] : 0));
  }
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 6) != Z_OK)
    throw GameError(CannotOpenMessage(path, "The PNG image could not be compressed."));

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.reserve(out.size() + packedSize + 64 + 12 * (packedSize / kMaxChunkData));
  std::vector<uint8_t> header;
  PutBe32(header, static_cast<uint32_t>(width));
  PutBe32(header, static_cast<uint32_t>(height));
  header.push_back(8);                          // bits per channel
  header.push_back(channels == 4 ? 6 : 2);      // RGBA or RGB
  header.insert(header.end(), {0, 0, 0});       // deflate, adaptive filters, no interlace
  PutChunk(out, "IHDR", header.data(), header.size());
  for (size_t at = 0; at < packedSize; at += kMaxChunkData)
    PutChunk(out, "IDAT", packed.data() + at, std::min<size_t>(kMaxChunkData, packedSize - at));
  PutChunk(out, "IEND", nullptr, 0);
  SaveFileBytes(path, out);
}

}  // namespace

void SavePng(const Picture& pic, const std::string& path) {
  if (pic.Empty()) throw GameError(CannotOpenMessage(path, "The picture to be saved is empty."));
  std::vector<uint8_t> rgb(pic.ByteSize());
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = pic.Data()[i + 2];
    rgb[i + 1] = pic.Data()[i + 1];
    rgb[i + 2] = pic.Data()[i];
  }
  WritePng(pic.Width(), pic.Height(), 3, rgb.data(), path);
}

void SavePngRgba(int width, int height, const std::vector<uint8_t>& rgba, const std::string& path) {
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
      rgba.size() != size_t(width) * height * 4)
    throw GameError(CannotOpenMessage(path, "The picture to be saved has no valid size or its pixels do not fit it."));
  WritePng(width, height, 4, rgba.data(), path);
}

}  // namespace platform

// The Windows bitmap family: .bmp pictures and .cur cursors, which share the
// device-independent bitmap layout (a header, a palette, bottom-up rows
// padded to four bytes).
//
//   1. Bounded reading: every offset and length is checked before use.
//   2. Pixel formats: palettes, bit-field masks and the row converter.
//   3. BMP reader and writer (RLE8 / RLE4 included).
//   4. Cursor reader and writer.
//   5. Writing a whole file.
#include "platform/ImageFiles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "platform/Errors.h"

namespace platform {

namespace {

// Cursors are small; the system's largest pointers are 256 pixels.
constexpr int64_t kMaxCursorSide = 1024;

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5,
                   kAlphaBitFields = 6;
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kCursorEntrySize = 16;
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// ---------------------------------------------------------------------------
// 1. Bounded reading

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The untrusted bytes of one file with the file's name for the error
// messages. Offsets are 64-bit so that adding a length cannot wrap.
class Input {
 public:
  Input(std::span<const uint8_t> data, const std::string& name, const char* kind)
      : data_(data), name_(name), kind_(kind) {}

  uint64_t Size() const { return data_.size(); }
  bool Has(uint64_t offset, uint64_t length) const {
    return offset <= data_.size() && length <= data_.size() - offset;
  }
  // The bytes [offset, offset + length), or the error `why`.
  const uint8_t* Need(uint64_t offset, uint64_t length, const std::string& why) const {
    if (!Has(offset, length)) Fail(why);
    return data_.data() + offset;
  }
  uint16_t U16(uint64_t offset) const { return Le16(Need(offset, 2, "the file is cut off")); }
  uint32_t U32(uint64_t offset) const { return Le32(Need(offset, 4, "the file is cut off")); }
  int32_t I32(uint64_t offset) const { return static_cast<int32_t>(U32(offset)); }

  [[noreturn]] void Fail(const std::string& why) const {
    throw GameError(CannotOpenMessage(name_, std::string("Not a valid ") + kind_ + ": " + why + "."));
  }

 private:
  std::span<const uint8_t> data_;
  const std::string& name_;
  const char* kind_;
};

std::string SizeText(int64_t w, int64_t h) { return std::to_string(w) + " x " + std::to_string(h); }

// ---------------------------------------------------------------------------
// 2. Pixel formats

// One colour channel of a 16- or 32-bit pixel, given by its bit mask.
struct Channel {
  uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;
  std::vector<uint8_t> Scale;  // value -> 0..255, for channels under 8 bits

  uint8_t Get(uint32_t pixel) const {
    if (Bits == 0) return 0;
    const uint32_t v = (pixel & Mask) >> Shift;
    if (Bits < 8) return Scale[v];
    return static_cast<uint8_t>(v >> (Bits - 8));
  }
};

Channel MakeChannel(uint32_t mask, int bpp, const Input& in) {
  Channel c;
  if (mask == 0) return c;
  if (bpp < 32 && (mask >> bpp) != 0) in.Fail("a colour mask does not fit in " + std::to_string(bpp) + " bits");
  c.Mask = mask;
  c.Shift = std::countr_zero(mask);
  const uint32_t m = mask >> c.Shift;
  if ((m & (m + 1)) != 0) in.Fail("a colour mask has gaps between its bits");
  c.Bits = std::popcount(m);
  if (c.Bits < 8) {
    c.Scale.resize(size_t{1} << c.Bits);
    for (uint32_t v = 0; v <= m; ++v) c.Scale[v] = static_cast<uint8_t>((v * 255 + m / 2) / m);
  }
  return c;
}

// How the stored rows of a DIB are to be read.
struct PixelFormat {
  int Bpp = 0;
  std::vector<uint8_t> Palette;  // four bytes per colour: blue, green, red, 255
  bool Masked = false;           // 16 or 32 bits through R, G, B (and A) masks
  Channel R, G, B, A;

  size_t Colors() const { return Palette.size() / 4; }
};

// Reads `count` palette entries of `entrySize` bytes (3 in the old core
// format, 4 otherwise) at `offset`.
void ReadPalette(const Input& in, uint64_t offset, uint64_t count, int entrySize, PixelFormat& f) {
  const uint8_t* p = in.Need(offset, count * entrySize, "the colour palette is cut off");
  f.Palette.resize(count * 4);
  for (uint64_t i = 0; i < count; ++i, p += entrySize) {
    f.Palette[4 * i] = p[0];
    f.Palette[4 * i + 1] = p[1];
    f.Palette[4 * i + 2] = p[2];
    f.Palette[4 * i + 3] = 255;
  }
}

[[noreturn]] void FailIndex(const Input& in, unsigned index, size_t colors) {
  in.Fail("palette index " + std::to_string(index) + " is outside the palette of " + std::to_string(colors) +
          " colours");
}

// Converts one stored row of `width` pixels to blue, green, red (step 3) or
// blue, green, red, alpha (step 4). Alpha is the stored alpha of 32-bit rows
// without masks or with an alpha mask, and 255 for every other format.
void ConvertRow(const uint8_t* src, int width, const PixelFormat& f, uint8_t* dst, int step, const Input& in) {
  const size_t colors = f.Colors();
  auto putIndex = [&](unsigned index, uint8_t* d) {
    if (index >= colors) FailIndex(in, index, colors);
    std::copy_n(&f.Palette[4 * index], step, d);
  };
  switch (f.Bpp) {
    case 1:
      for (int x = 0; x < width; ++x, dst += step) putIndex((src[x >> 3] >> (7 - (x & 7))) & 1, dst);
      return;
    case 4:
      for (int x = 0; x < width; ++x, dst += step) putIndex((x & 1) ? src[x >> 1] & 15 : src[x >> 1] >> 4, dst);
      return;
    case 8:
      for (int x = 0; x < width; ++x, dst += step) putIndex(src[x], dst);
      return;
    case 24:
      for (int x = 0; x < width; ++x, src += 3, dst += step) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        if (step == 4) dst[3] = 255;
      }
      return;
    default:
      break;
  }
  if (f.Bpp == 32 && !f.Masked) {
    for (int x = 0; x < width; ++x, src += 4, dst += step) std::copy_n(src, step, dst);
    return;
  }
  for (int x = 0; x < width; ++x, dst += step) {
    const uint32_t v = f.Bpp == 16 ? Le16(src + 2 * x) : Le32(src + 4 * x);
    dst[0] = f.B.Get(v);
    dst[1] = f.G.Get(v);
    dst[2] = f.R.Get(v);
    if (step == 4) dst[3] = f.A.Bits ? f.A.Get(v) : 255;
  }
}

uint64_t RowStride(int64_t width, int bpp) { return (static_cast<uint64_t>(width) * bpp + 31) / 32 * 4; }

// ---------------------------------------------------------------------------
// 3. BMP

// Run-length data: pairs of (count, index) runs and escapes for end of line,
// end of picture, a jump and literal runs. Rows count from the bottom; pixels
// the data never reaches stay black, runs that overshoot the row are clipped.
void DecodeRle(const Input& in, uint64_t pos, const PixelFormat& f, bool rle4, Picture& pic) {
  const int64_t w = pic.Width(), h = pic.Height();
  const size_t colors = f.Colors();
  int64_t x = 0, y = 0;  // x may run past the row: such pixels are dropped
  auto put = [&](unsigned index) {
    if (index >= colors) FailIndex(in, index, colors);
    if (x < w) std::copy_n(&f.Palette[4 * index], 3, pic.Row(static_cast<int>(h - 1 - y)) + 3 * x);
    ++x;
  };
  const std::string cutOff = "the compressed pixel data ends before its end marker";
  while (y < h) {
    const uint8_t* cmd = in.Need(pos, 2, cutOff);
    pos += 2;
    const unsigned n = cmd[0], v = cmd[1];
    if (n > 0) {
      for (unsigned i = 0; i < n; ++i) put(rle4 ? ((i & 1) ? v & 15 : v >> 4) : v);
      continue;
    }
    switch (v) {
      case 0:  // end of line
        x = 0;
        ++y;
        break;
      case 1:  // end of picture
        return;
      case 2: {  // jump right and up
        const uint8_t* d = in.Need(pos, 2, cutOff);
        pos += 2;
        x += d[0];
        y += d[1];
        break;
      }
      default: {  // v literal pixels, padded to an even number of bytes
        const uint64_t bytes = rle4 ? (v + 1) / 2 : v;
        const uint8_t* lit = in.Need(pos, (bytes + 1) & ~uint64_t{1}, cutOff);
        pos += (bytes + 1) & ~uint64_t{1};
        for (unsigned i = 0; i < v; ++i) put(rle4 ? ((i & 1) ? lit[i / 2] & 15 : lit[i / 2] >> 4) : lit[i]);
        break;
      }
    }
  }
}

}  // namespace

Picture DecodeBmp(std::span<const uint8_t> data, const std::string& name) {
  const Input in(data, name, "bitmap");
  const uint8_t* fileHeader = in.Need(0, kFileHeaderSize + 4, "the file is too short for a bitmap header");
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') in.Fail("the file does not start with \"BM\"");
  const uint64_t pixelOffset = in.U32(10);
  const uint64_t headerSize = in.U32(kFileHeaderSize);
  const uint64_t h0 = kFileHeaderSize;

  PixelFormat f;
  int64_t width = 0, height = 0;
  uint32_t compression = kRgb, colorsUsed = 0;
  int paletteEntrySize = 4;
  uint64_t afterHeader = h0 + headerSize;
  if (headerSize == 12) {  // the old core header: 16-bit sizes, 3-byte palette entries
    in.Need(h0, headerSize, "the bitmap header is cut off");
    width = in.U16(h0 + 4);
    height = in.U16(h0 + 6);
    f.Bpp = in.U16(h0 + 10);
    paletteEntrySize = 3;
    if (f.Bpp != 1 && f.Bpp != 4 && f.Bpp != 8 && f.Bpp != 24)
      in.Fail(std::to_string(f.Bpp) + " bits per pixel are not possible with this header");
  } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
    in.Need(h0, headerSize, "the bitmap header is cut off");
    width = in.I32(h0 + 4);
    height = in.I32(h0 + 8);
    f.Bpp = in.U16(h0 + 14);
    compression = in.U32(h0 + 16);
    colorsUsed = in.U32(h0 + 32);
  } else {
    in.Fail("unknown header size " + std::to_string(headerSize));
  }

  const bool topDown = height < 0;
  height = std::abs(height);  // int64: the most negative int32 is no trap
  if (width <= 0 || height == 0) in.Fail("the image has no pixels (" + SizeText(width, height) + ")");
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
    in.Fail("the image is too large (" + SizeText(width, height) + " pixels)");

  switch (compression) {
    case kRgb:
      if (f.Bpp != 1 && f.Bpp != 4 && f.Bpp != 8 && f.Bpp != 16 && f.Bpp != 24 && f.Bpp != 32)
        in.Fail(std::to_string(f.Bpp) + " bits per pixel are not supported");
      break;
    case kRle8:
    case kRle4:
      if (f.Bpp != (compression == kRle8 ? 8 : 4))
        in.Fail("run-length compression does not fit " + std::to_string(f.Bpp) + " bits per pixel");
      if (topDown) in.Fail("a run-length compressed image cannot be stored top-down");
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (f.Bpp != 16 && f.Bpp != 32)
        in.Fail("colour masks do not fit " + std::to_string(f.Bpp) + " bits per pixel");
      break;
    case kJpeg:
    case kPng:
      in.Fail(std::string("embedded ") + (compression == kJpeg ? "JPEG" : "PNG") + " data is not supported");
    default:
      in.Fail("unknown compression " + std::to_string(compression));
  }

  if (compression == kBitFields || compression == kAlphaBitFields) {
    // Masks live in the header from version 2 on; after a plain 40-byte
    // header they follow it, before the palette.
    const bool withAlpha = compression == kAlphaBitFields || headerSize >= 56;
    const uint64_t maskAt = h0 + kInfoHeaderSize;
    const uint8_t* m = in.Need(maskAt, withAlpha ? 16 : 12, "the colour masks are cut off");
    if (headerSize == 40) afterHeader += compression == kAlphaBitFields ? 16 : 12;
    f.Masked = true;
    f.R = MakeChannel(Le32(m), f.Bpp, in);
    f.G = MakeChannel(Le32(m + 4), f.Bpp, in);
    f.B = MakeChannel(Le32(m + 8), f.Bpp, in);
    // Alpha is not part of a 24-bit picture; it is still checked.
    if (withAlpha) MakeChannel(Le32(m + 12), f.Bpp, in);
  } else if (f.Bpp == 16) {  // 5-5-5 unless masks say otherwise
    f.Masked = true;
    f.R = MakeChannel(0x7C00, 16, in);
    f.G = MakeChannel(0x03E0, 16, in);
    f.B = MakeChannel(0x001F, 16, in);
  }

  if (f.Bpp <= 8) {
    const uint64_t maxColors = uint64_t{1} << f.Bpp;
    if (colorsUsed > maxColors)
      in.Fail("the palette has " + std::to_string(colorsUsed) + " colours, more than " + std::to_string(f.Bpp) +
              " bits can index");
    ReadPalette(in, afterHeader, colorsUsed ? colorsUsed : maxColors, paletteEntrySize, f);
  }

  if (pixelOffset < h0 + headerSize) in.Fail("the pixel data offset " + std::to_string(pixelOffset) + " lies inside the header");
  if (pixelOffset >= in.Size())
    in.Fail("the pixel data offset " + std::to_string(pixelOffset) + " lies beyond the end of the file");

  Picture pic;
  if (compression == kRle8 || compression == kRle4) {
    pic.SetSize(static_cast<int>(width), static_cast<int>(height));
    DecodeRle(in, pixelOffset, f, compression == kRle4, pic);
  } else {
    // Some writers leave out the padding of the last row; that is harmless.
    const uint64_t stride = RowStride(width, f.Bpp);
    const uint64_t needed = stride * (height - 1) + (static_cast<uint64_t>(width) * f.Bpp + 7) / 8;
    const uint8_t* rows = in.Need(pixelOffset, needed,
                                  "the pixel data is cut off (" + std::to_string(in.Size() - pixelOffset) + " of " +
                                      std::to_string(needed) + " bytes)");
    pic.SetSize(static_cast<int>(width), static_cast<int>(height));
    for (int64_t r = 0; r < height; ++r) {
      const int y = static_cast<int>(topDown ? r : height - 1 - r);
      ConvertRow(rows + r * stride, static_cast<int>(width), f, pic.Row(y), 3, in);
    }
  }
  pic.Name = name;
  return pic;
}

Picture LoadBmp(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  return DecodeBmp({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, path);
}

void SaveBmp(const Picture& pic, const std::string& path) {
  if (pic.Empty()) throw GameError(CannotOpenMessage(path, "The picture to be saved is empty."));
  // Larger pictures would make a file no reader here accepts.
  if (pic.Width() > kMaxPictureSide || pic.Height() > kMaxPictureSide ||
      int64_t{pic.Width()} * pic.Height() > kMaxPicturePixels)
    throw GameError(CannotOpenMessage(path, "The picture to be saved is too large for a bitmap."));
  const uint32_t stride = static_cast<uint32_t>(RowStride(pic.Width(), 24));
  const uint32_t imageSize = stride * pic.Height();
  const uint32_t offset = kFileHeaderSize + kInfoHeaderSize;
  std::vector<uint8_t> out;
  out.reserve(offset + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + imageSize);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, kInfoHeaderSize);
  Put32(out, pic.Width());
  Put32(out, pic.Height());  // positive: bottom-up
  Put16(out, 1);             // planes
  Put16(out, 24);
  Put32(out, kRgb);
  Put32(out, imageSize);
  Put32(out, 2835);  // 72 dots per inch, in dots per metre
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = pic.Height() - 1; y >= 0; --y) {
    out.insert(out.end(), pic.Row(y), pic.Row(y) + pic.Stride());
    out.resize(out.size() + (stride - pic.Stride()), 0);
  }
  SaveFileBytes(path, out);
}

// ---------------------------------------------------------------------------
// 4. Cursors

namespace {

// One image of a cursor file, its header read and its extent checked.
struct CursorEntry {
  int Index = 0;  // from 1, for the messages
  uint64_t Offset = 0, Size = 0;
  bool IsPng = false;
  int64_t Width = 0, Height = 0;  // of the picture, without the mask
  int HotX = 0, HotY = 0;
  PixelFormat Format;
  uint64_t XorAt = 0, AndAt = 0;
};

void ReadCursorEntry(const Input& in, uint64_t dirEntry, uint64_t dirEnd, bool isCursor, CursorEntry& e) {
  const std::string image = "image " + std::to_string(e.Index);
  e.Size = in.U32(dirEntry + 8);
  e.Offset = in.U32(dirEntry + 12);
  if (!in.Has(e.Offset, e.Size)) in.Fail(image + " lies outside the file");
  if (e.Offset < dirEnd) in.Fail(image + " overlaps the cursor directory");
  if (e.Size >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), in.Need(e.Offset, 8, ""))) {
    e.IsPng = true;
    return;
  }
  // Everything of the image is read inside [Offset, end), not beyond.
  const uint64_t end = e.Offset + e.Size;
  auto need = [&](uint64_t at, uint64_t length) {
    if (at > end || length > end - at) in.Fail(image + " is cut off");
  };
  need(e.Offset, kInfoHeaderSize);
  const uint64_t headerSize = in.U32(e.Offset);
  if (headerSize < kInfoHeaderSize) in.Fail(image + " has an unknown header size " + std::to_string(headerSize));
  need(e.Offset, headerSize);
  const int64_t width = in.I32(e.Offset + 4), doubleHeight = in.I32(e.Offset + 8);
  e.Format.Bpp = in.U16(e.Offset + 14);
  const uint32_t compression = in.U32(e.Offset + 16);
  const uint32_t colorsUsed = in.U32(e.Offset + 32);
  // The stored height counts the picture and its mask.
  if (width <= 0 || doubleHeight <= 0 || doubleHeight % 2 != 0)
    in.Fail(image + " has an impossible size (" + SizeText(width, doubleHeight) + ")");
  e.Width = width;
  e.Height = doubleHeight / 2;
  if (e.Width > kMaxCursorSide || e.Height > kMaxCursorSide)
    in.Fail(image + " is too large (" + SizeText(e.Width, e.Height) + " pixels)");
  if (compression != kRgb) in.Fail(image + " is compressed");
  const int bpp = e.Format.Bpp;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
    in.Fail(image + " has " + std::to_string(bpp) + " bits per pixel");

  uint64_t at = e.Offset + headerSize;
  if (bpp <= 8) {
    const uint64_t maxColors = uint64_t{1} << bpp;
    if (colorsUsed > maxColors) in.Fail(image + " has more colours than " + std::to_string(bpp) + " bits can index");
    const uint64_t colors = colorsUsed ? colorsUsed : maxColors;
    need(at, colors * 4);
    ReadPalette(in, at, colors, 4, e.Format);
    at += colors * 4;
  }
  e.XorAt = at;
  e.AndAt = e.XorAt + RowStride(e.Width, bpp) * e.Height;
  need(e.XorAt, RowStride(e.Width, bpp) * e.Height + RowStride(e.Width, 1) * e.Height);

  if (isCursor) {
    e.HotX = std::min<int>(in.U16(dirEntry + 4), static_cast<int>(e.Width - 1));
    e.HotY = std::min<int>(in.U16(dirEntry + 6), static_cast<int>(e.Height - 1));
  } else {  // an icon used as a pointer points with its centre
    e.HotX = static_cast<int>(e.Width / 2);
    e.HotY = static_cast<int>(e.Height / 2);
  }
}

}  // namespace

CursorImage DecodeCursor(std::span<const uint8_t> data, const std::string& name) {
  const Input in(data, name, "cursor file");
  in.Need(0, 6, "the file is too short for a cursor directory");
  const uint16_t reserved = in.U16(0), type = in.U16(2), count = in.U16(4);
  if (reserved != 0 || (type != 1 && type != 2)) in.Fail("the file does not start with a cursor directory");
  if (count == 0) in.Fail("the file holds no image");
  const uint64_t dirEnd = 6 + uint64_t{count} * kCursorEntrySize;
  in.Need(6, dirEnd - 6, "the cursor directory is cut off");

  std::vector<CursorEntry> entries(count);
  const CursorEntry* best = nullptr;
  for (int i = 0; i < count; ++i) {
    CursorEntry& e = entries[i];
    e.Index = i + 1;
    ReadCursorEntry(in, 6 + uint64_t(i) * kCursorEntrySize, dirEnd, type == 2, e);
    if (e.IsPng) continue;
    if (!best || e.Width * e.Height > best->Width * best->Height ||
        (e.Width * e.Height == best->Width * best->Height && e.Format.Bpp > best->Format.Bpp))
      best = &e;
  }
  if (!best) in.Fail("its images are PNG-compressed, which is not supported");

  const CursorEntry& e = *best;
  const int w = static_cast<int>(e.Width), h = static_cast<int>(e.Height);
  CursorImage cur;
  cur.Width = w;
  cur.Height = h;
  cur.HotX = e.HotX;
  cur.HotY = e.HotY;
  cur.Rgba.assign(size_t(w) * h * 4, 0);
  std::vector<uint8_t> bgra(size_t(w) * 4);
  const uint64_t xorStride = RowStride(w, e.Format.Bpp), andStride = RowStride(w, 1);
  bool anyAlpha = false;
  for (int r = 0; r < h; ++r) {
    const int y = h - 1 - r;
    ConvertRow(in.Need(e.XorAt + r * xorStride, xorStride, ""), w, e.Format, bgra.data(), 4, in);
    uint8_t* dst = cur.Rgba.data() + size_t(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      dst[4 * x] = bgra[4 * x + 2];
      dst[4 * x + 1] = bgra[4 * x + 1];
      dst[4 * x + 2] = bgra[4 * x];
      dst[4 * x + 3] = bgra[4 * x + 3];
      if (e.Format.Bpp == 32 && bgra[4 * x + 3] != 0) anyAlpha = true;
    }
  }
  // A 32-bit image whose alpha is all zero is an old-style one: its
  // transparency is in the AND mask like that of the other depths.
  if (e.Format.Bpp != 32 || !anyAlpha) {
    for (int r = 0; r < h; ++r) {
      const uint8_t* mask = in.Need(e.AndAt + r * andStride, andStride, "");
      uint8_t* dst = cur.Rgba.data() + size_t(h - 1 - r) * w * 4;
      for (int x = 0; x < w; ++x, dst += 4) {
        if (((mask[x >> 3] >> (7 - (x & 7))) & 1) == 0) {
          dst[3] = 255;
        } else if (dst[0] == 0 && dst[1] == 0 && dst[2] == 0) {
          dst[3] = 0;  // transparent
        } else {
          // The screen would be inverted here, which straight RGBA cannot
          // say; opaque black keeps such strokes (the text beam) visible.
          dst[0] = dst[1] = dst[2] = 0;
          dst[3] = 255;
        }
      }
    }
  }
  return cur;
}

CursorImage LoadCursorFile(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  return DecodeCursor({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, path);
}

void SaveCursorFile(const CursorImage& cursor, const std::string& path) {
  const int w = cursor.Width, h = cursor.Height;
  if (w <= 0 || h <= 0 || w > kMaxCursorSide || h > kMaxCursorSide ||
      cursor.Rgba.size() != size_t(w) * h * 4)
    throw GameError(CannotOpenMessage(path, "The cursor to be saved has no valid size or its pixels do not fit it."));
  if (cursor.HotX < 0 || cursor.HotX >= w || cursor.HotY < 0 || cursor.HotY >= h)
    throw GameError(CannotOpenMessage(path, "The hot spot of the cursor to be saved lies outside it."));
  const uint32_t andStride = static_cast<uint32_t>(RowStride(w, 1));
  const uint32_t imageSize = uint32_t(w) * h * 4 + andStride * h;
  const uint32_t dataOffset = 6 + kCursorEntrySize;
  std::vector<uint8_t> out;
  out.reserve(dataOffset + kInfoHeaderSize + imageSize);
  Put16(out, 0);  // reserved
  Put16(out, 2);  // cursor
  Put16(out, 1);  // one image
  out.push_back(static_cast<uint8_t>(w >= 256 ? 0 : w));  // 0 stands for 256
  out.push_back(static_cast<uint8_t>(h >= 256 ? 0 : h));
  out.push_back(0);  // no palette
  out.push_back(0);
  Put16(out, cursor.HotX);
  Put16(out, cursor.HotY);
  Put32(out, kInfoHeaderSize + imageSize);
  Put32(out, dataOffset);
  Put32(out, kInfoHeaderSize);
  Put32(out, w);
  Put32(out, 2 * h);
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, kRgb);
  Put32(out, imageSize);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = h - 1; y >= 0; --y) {
    const uint8_t* p = cursor.Rgba.data() + size_t(y) * w * 4;
    for (int x = 0; x < w; ++x, p += 4) {
      // Under a set mask bit a colour means "invert the screen" to readers
      // that ignore alpha, so fully transparent pixels are stored black.
      const bool clear = p[3] == 0;
      out.push_back(clear ? 0 : p[2]);
      out.push_back(clear ? 0 : p[1]);
      out.push_back(clear ? 0 : p[0]);
      out.push_back(p[3]);
    }
  }
  // The mask marks fully transparent pixels, for programs that ignore alpha.
  for (int y = h - 1; y >= 0; --y) {
    const uint8_t* p = cursor.Rgba.data() + size_t(y) * w * 4;
    std::vector<uint8_t> row(andStride, 0);
    for (int x = 0; x < w; ++x)
      if (p[4 * x + 3] == 0) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    out.insert(out.end(), row.begin(), row.end());
  }
  SaveFileBytes(path, out);
}

// ---------------------------------------------------------------------------
// 5. Writing a whole file

void SaveFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) ThrowCannotOpen(path);
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = ok && std::fflush(file) == 0;
  int err = errno;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    errno = err ? err : EIO;
    ThrowCannotOpen(path);
  }
}

}  // namespace platform

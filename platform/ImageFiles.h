// Reading and writing the picture files of the installation. Every reader
// takes untrusted bytes: damaged, short or hostile data gives a GameError
// naming the file, never a crash or a read outside the data.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Picture.h"

namespace platform {

// The largest pictures the readers accept, refused before anything is
// allocated: no picture of the game comes close, and a hostile header must
// not make the reader reserve gigabytes.
constexpr int kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t{64} << 20;

// BMP: 1, 4, 8, 16, 24 and 32 bits per pixel, BI_RGB and BI_BITFIELDS,
// bottom-up and top-down; converted to 24-bit.
Picture LoadBmp(const std::string& path);
Picture DecodeBmp(std::span<const uint8_t> data, const std::string& name);
void SaveBmp(const Picture& pic, const std::string& path);  // 24-bit BI_RGB

// JPEG through libjpeg, converted to 24-bit.
Picture LoadJpeg(const std::string& path);
Picture DecodeJpeg(std::span<const uint8_t> data, const std::string& name);
void SaveJpeg(const Picture& pic, const std::string& path, int quality);

// A cursor: straight (not premultiplied) RGBA pixels, rows from the top.
struct CursorImage {
  int Width = 0, Height = 0;
  int HotX = 0, HotY = 0;
  std::vector<uint8_t> Rgba = {};
};
// .cur files (the icon-directory format with type 2), bitmap entries of 1, 4,
// 8, 24 or 32 bits with their AND mask; the largest entry is taken.
CursorImage LoadCursorFile(const std::string& path);
CursorImage DecodeCursor(std::span<const uint8_t> data, const std::string& name);
void SaveCursorFile(const CursorImage& cursor, const std::string& path);  // one 32-bit entry

// PNG writer for screenshots and contact sheets (zlib, the sub filter on every row).
void SavePng(const Picture& pic, const std::string& path);
// PNG with an alpha channel (straight RGBA rows).
void SavePngRgba(int width, int height, const std::vector<uint8_t>& rgba, const std::string& path);

// Writes bytes to path, replacing the file; a file that cannot be created or
// written raises the "Cannot open file" error with the system's reason.
void SaveFileBytes(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace platform

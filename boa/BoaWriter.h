// Writing BOA animations, for the data generator and the tests; the game
// itself only reads them (boa/BOA.h).
//
//   DiffFrames   pictures -> runs of the pixels that change from frame to frame
//   EncodeBoa    header, text and runs -> a whole compressed BOA file
//   BoaBytes     byte-level building of raw data, for deliberately bad files
//   CompressZlib raw data -> one zlib stream
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Picture.h"

// A run of pixels from (X, Y) to the right, going on at column 0 of the next
// row after the last column; Bgr holds blue, green, red per pixel.
struct BoaRun {
  uint16_t X = 0, Y = 0;
  std::vector<uint8_t> Bgr;
};
using BoaFrame = std::vector<BoaRun>;

// Little-endian building of raw (uncompressed) BOA data.
class BoaBytes {
 public:
  BoaBytes& U8(uint8_t v);
  BoaBytes& U16(uint16_t v);
  BoaBytes& I32(int32_t v);
  BoaBytes& Raw(std::string_view bytes);
  BoaBytes& Raw(const std::vector<uint8_t>& bytes);
  // The header and the text with the byte after it: everything before the
  // first frame. Writes the text length as given, even past the limit.
  BoaBytes& Header(uint8_t version, uint16_t width, uint16_t height, int32_t param, std::string_view text);
  // A run record: marker 0, head and pixels.
  BoaBytes& Run(const BoaRun& run);
  // A run head that claims `count` pixels, without the pixels.
  BoaBytes& RunHead(uint16_t x, uint16_t y, int32_t count);
  const std::string& Data() const { return data_; }

 private:
  std::string data_;
};

// Compresses raw data into one zlib stream (zlib header, deflate, Adler-32).
std::string CompressZlib(std::string_view raw);

// The uncompressed data of a BOA file, every frame ended by marker 1. Throws
// std::invalid_argument for a text over 999 bytes or a run that does not fit
// the picture, so what it writes always reads back.
std::string EncodeBoaRaw(uint8_t version, uint16_t width, uint16_t height, int32_t param,
                         const std::string& text, const std::vector<BoaFrame>& frames);

// A whole BOA file: CompressZlib(EncodeBoaRaw(...)).
std::string EncodeBoa(uint8_t version, uint16_t width, uint16_t height, int32_t param, const std::string& text,
                      const std::vector<BoaFrame>& frames);

// The runs that turn each picture into the next: the first against a white
// picture, each later one against the one before. Only changed pixels are
// stored; changes a few pixels apart share one run, since a new run head
// costs as much as the unchanged pixels between them. All pictures must have
// the same size, at most 65535 x 65535 and 16 M pixels (std::invalid_argument).
std::vector<BoaFrame> DiffFrames(const std::vector<platform::Picture>& frames);

// JPEG reading and writing through libjpeg.
//
// libjpeg reports a fatal error by calling a handler that must not return;
// ours longjmps back to the setjmp in RunDecode / RunEncode. Those two keep
// no object with a destructor in their own frames and libjpeg's frames are
// plain C, so the jump skips no cleanup. The libjpeg state lives in a struct
// of the calling frame, whose destructor releases it on every path, and the
// caller turns the failure into a GameError.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/Errors.h"
#include "platform/ImageFiles.h"

namespace platform {

namespace {

// A progressive file can hold thousands of tiny scans that each cost a pass
// over the whole image; real encoders write about ten.
constexpr int kMaxScans = 500;

// Below this size a picture is cheap whatever its header claims.
constexpr uint64_t kSmallPicturePixels = uint64_t{1} << 20;
// What decoding one picture may take: its pixels and, for files of several
// scans, libjpeg's coefficient buffer.
constexpr uint64_t kMaxDecodeBytes = uint64_t{384} << 20;

struct ErrorManager {
  jpeg_error_mgr Base;  // first: libjpeg sees only this part
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX + 64];
};

extern "C" void OnJpegError(j_common_ptr info) {
  auto* err = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, err->Message);
  std::longjmp(err->Jump, 1);
}

// Warnings mean damaged data, most often a file cut short, which libjpeg
// would quietly fill with grey: they are errors here. Trace output is
// dropped instead of going to stderr.
extern "C" void OnJpegMessage(j_common_ptr info, int level) {
  if (level < 0) OnJpegError(info);
}

extern "C" void OnJpegProgress(j_common_ptr info) {
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (info->is_decompressor && d->input_scan_number > kMaxScans) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(err->Message, sizeof err->Message, "more than %d scans", kMaxScans);
    std::longjmp(err->Jump, 1);
  }
}

void InitErrors(ErrorManager& err, jpeg_common_struct& info) {
  info.err = jpeg_std_error(&err.Base);
  err.Base.error_exit = OnJpegError;
  err.Base.emit_message = OnJpegMessage;
  err.Message[0] = '\0';
}

// The message without libjpeg's own closing full stop (ours follows).
std::string Reason(const char* message) {
  std::string s = message;
  while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
  return s;
}

// ---------------------------------------------------------------------------
// Reading

struct Decoder {
  jpeg_decompress_struct Info{};
  ErrorManager Error{};
  jpeg_progress_mgr Progress{};
  bool Created = false;

  Decoder() = default;
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() {
    if (Created) jpeg_destroy_decompress(&Info);
  }
};

// Adobe CMYK is stored inverted (255 is no ink), plain CMYK is not.
void CmykToBgr(const uint8_t* src, int width, bool inverted, uint8_t* dst) {
  for (int x = 0; x < width; ++x, src += 4, dst += 3) {
    int c = src[0], m = src[1], y = src[2], k = src[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    dst[0] = static_cast<uint8_t>((y * k + 127) / 255);
    dst[1] = static_cast<uint8_t>((m * k + 127) / 255);
    dst[2] = static_cast<uint8_t>((c * k + 127) / 255);
  }
}

// False with d.Error.Message set when the data cannot be decoded.
bool RunDecode(Decoder& d, const uint8_t* data, size_t size, Picture& pic) {
  InitErrors(d.Error, *reinterpret_cast<jpeg_common_struct*>(&d.Info));
  if (setjmp(d.Error.Jump)) return false;
  jpeg_create_decompress(&d.Info);
  d.Created = true;
  d.Progress.progress_monitor = OnJpegProgress;
  d.Info.progress = &d.Progress;
  jpeg_mem_src(&d.Info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&d.Info, TRUE);

  const uint64_t w = d.Info.image_width, h = d.Info.image_height;
  if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > uint64_t(kMaxPicturePixels)) {
    std::snprintf(d.Error.Message, sizeof d.Error.Message, "the image is too large (%llu x %llu pixels)",
                  static_cast<unsigned long long>(w), static_cast<unsigned long long>(h));
    return false;
  }
  // A hostile header can announce a huge picture in a few bytes. Every block
  // of every component costs at least one bit of Huffman-coded data (its DC
  // code), and a file cut short is refused anyway, so a file too short for
  // its blocks is refused before anything is allocated. Arithmetic coding can
  // go below a bit a block, so only pictures above a megapixel are held to it.
  uint64_t blocks = 0;
  for (int i = 0; i < d.Info.num_components; ++i)
    blocks += uint64_t{d.Info.comp_info[i].width_in_blocks} * d.Info.comp_info[i].height_in_blocks;
  if (w * h > kSmallPicturePixels && blocks > 8 * uint64_t{size}) {
    std::snprintf(d.Error.Message, sizeof d.Error.Message, "the data is too short for a %llu x %llu picture",
                  static_cast<unsigned long long>(w), static_cast<unsigned long long>(h));
    return false;
  }
  // Files with several scans are decoded through a buffer of every block's
  // coefficients, beside the picture itself.
  const uint64_t need = 3 * w * h + (jpeg_has_multiple_scans(&d.Info) ? blocks * DCTSIZE2 * sizeof(JCOEF) : 0);
  if (need > kMaxDecodeBytes) {
    std::snprintf(d.Error.Message, sizeof d.Error.Message, "the image is too large (%llu x %llu pixels)",
                  static_cast<unsigned long long>(w), static_cast<unsigned long long>(h));
    return false;
  }
  const bool cmyk = d.Info.jpeg_color_space == JCS_CMYK || d.Info.jpeg_color_space == JCS_YCCK;
  d.Info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;  // grey is widened by libjpeg
  jpeg_start_decompress(&d.Info);

  const int width = static_cast<int>(d.Info.output_width), height = static_cast<int>(d.Info.output_height);
  pic.SetSize(width, height);
  JSAMPARRAY cmykRow = nullptr;
  if (cmyk)
    cmykRow = (*d.Info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.Info), JPOOL_IMAGE,
                                          static_cast<JDIMENSION>(width) * 4, 1);
  while (d.Info.output_scanline < d.Info.output_height) {
    const int y = static_cast<int>(d.Info.output_scanline);
    JSAMPROW row = cmyk ? cmykRow[0] : pic.Row(y);
    if (jpeg_read_scanlines(&d.Info, &row, 1) != 1) {
      std::snprintf(d.Error.Message, sizeof d.Error.Message, "the image data ends early");
      return false;
    }
    if (cmyk) CmykToBgr(cmykRow[0], width, d.Info.saw_Adobe_marker, pic.Row(y));
  }
  jpeg_finish_decompress(&d.Info);
  return true;
}

// ---------------------------------------------------------------------------
// Writing

// A growing malloc'ed buffer as libjpeg's destination. (libjpeg's own memory
// destination loses track of its buffer when an error stops it half-way.)
struct MemorySink {
  jpeg_destination_mgr Base{};  // first: libjpeg sees only this part
  unsigned char* Data = nullptr;
  size_t Capacity = 0;
  size_t Used = 0;
};

// Grows the buffer, keeping the `used` bytes written so far.
void GrowSink(j_compress_ptr info, size_t used) {
  auto* sink = reinterpret_cast<MemorySink*>(info->dest);
  const size_t capacity = sink->Capacity ? sink->Capacity * 2 : 65536;
  auto* data = static_cast<unsigned char*>(std::realloc(sink->Data, capacity));
  if (!data) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
  sink->Data = data;
  sink->Capacity = capacity;
  sink->Base.next_output_byte = data + used;
  sink->Base.free_in_buffer = capacity - used;
}

extern "C" void SinkInit(j_compress_ptr info) { GrowSink(info, 0); }
extern "C" boolean SinkFull(j_compress_ptr info) {
  GrowSink(info, reinterpret_cast<MemorySink*>(info->dest)->Capacity);
  return TRUE;
}
extern "C" void SinkDone(j_compress_ptr info) {
  auto* sink = reinterpret_cast<MemorySink*>(info->dest);
  sink->Used = sink->Capacity - sink->Base.free_in_buffer;
}

struct Encoder {
  jpeg_compress_struct Info{};
  ErrorManager Error{};
  MemorySink Sink;
  bool Created = false;

  Encoder() = default;
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
  ~Encoder() {
    if (Created) jpeg_destroy_compress(&Info);
    std::free(Sink.Data);
  }
};

bool RunEncode(Encoder& e, const Picture& pic, int quality) {
  InitErrors(e.Error, *reinterpret_cast<jpeg_common_struct*>(&e.Info));
  if (setjmp(e.Error.Jump)) return false;
  jpeg_create_compress(&e.Info);
  e.Created = true;
  e.Sink.Base.init_destination = SinkInit;
  e.Sink.Base.empty_output_buffer = SinkFull;
  e.Sink.Base.term_destination = SinkDone;
  e.Info.dest = &e.Sink.Base;
  e.Info.image_width = static_cast<JDIMENSION>(pic.Width());
  e.Info.image_height = static_cast<JDIMENSION>(pic.Height());
  e.Info.input_components = 3;
  e.Info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&e.Info);
  jpeg_set_quality(&e.Info, quality, TRUE);
  jpeg_start_compress(&e.Info, TRUE);
  while (e.Info.next_scanline < e.Info.image_height) {
    // libjpeg's row type is not const, but it only reads the rows it is given.
    JSAMPROW row = const_cast<uint8_t*>(pic.Row(static_cast<int>(e.Info.next_scanline)));
    jpeg_write_scanlines(&e.Info, &row, 1);
  }
  jpeg_finish_compress(&e.Info);
  return true;
}

}  // namespace

Picture DecodeJpeg(std::span<const uint8_t> data, const std::string& name) {
  auto fail = [&](const std::string& why) {
    throw GameError(CannotOpenMessage(name, "Not a valid JPEG image: " + why + "."));
  };
  if (data.empty()) fail("the file is empty");
  Decoder d;
  Picture pic;
  if (!RunDecode(d, data.data(), data.size(), pic)) fail(Reason(d.Error.Message));
  pic.Name = name;
  return pic;
}

Picture LoadJpeg(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  return DecodeJpeg({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, path);
}

void SaveJpeg(const Picture& pic, const std::string& path, int quality) {
  if (pic.Empty()) throw GameError(CannotOpenMessage(path, "The picture to be saved is empty."));
  if (pic.Width() > JPEG_MAX_DIMENSION || pic.Height() > JPEG_MAX_DIMENSION)
    throw GameError(CannotOpenMessage(path, "The picture is too large for a JPEG image."));
  Encoder e;
  if (!RunEncode(e, pic, std::clamp(quality, 1, 100)))
    throw GameError(CannotOpenMessage(path, "The JPEG image could not be made: " + Reason(e.Error.Message) + "."));
  SaveFileBytes(path, {e.Sink.Data, e.Sink.Used});
}

}  // namespace platform

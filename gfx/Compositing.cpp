// Sections: clipping to a block of rows; the plain, SSE2 and AVX2 blends;
// choosing a path; the grey copy.
#include "gfx/Compositing.h"
#include "platform/DrawList.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

// SSE2 is part of every x86-64 processor; AVX2 is asked for at run time.
// WebAssembly's 128-bit SIMD runs the same SSE2 blend through the
// compiler's translation of its intrinsics (the browser build).
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#include <immintrin.h>
#define ZB_X86 1
#define ZB_SSE2 1
#elif defined(__wasm_simd128__) && defined(__SSE2__)
#include <emmintrin.h>
#define ZB_X86 0
#define ZB_SSE2 1
#else
#define ZB_X86 0
#define ZB_SSE2 0
#endif

namespace {

// The clipped part of a draw: `Rows` rows of `Bytes` bytes each, the three
// pictures addressed through their own strides.
struct BlendBlock {
  const uint8_t* S;
  const uint8_t* M;
  uint8_t* D;
  ptrdiff_t SStride, MStride, DStride;
  size_t Bytes;
  int Rows;
  uint8_t Fade;
};

// Clips the sprite at (X, Y) against Dest and against the part the mask
// covers. False when nothing is left to draw. The arithmetic is 64-bit so
// that positions near the ends of the int range cannot overflow.
bool ClipBlock(const platform::Picture& Sprite, const platform::Picture& Mask, int X, int Y,
               uint8_t Fade, platform::Picture& Dest, BlendBlock& Out) {
  const int64_t w = std::min(Sprite.Width(), Mask.Width());
  const int64_t h = std::min(Sprite.Height(), Mask.Height());
  const int64_t c0 = X < 0 ? -int64_t{X} : 0;
  const int64_t r0 = Y < 0 ? -int64_t{Y} : 0;
  const int64_t c1 = std::min<int64_t>(w, int64_t{Dest.Width()} - X);
  const int64_t r1 = std::min<int64_t>(h, int64_t{Dest.Height()} - Y);
  if (c0 >= c1 || r0 >= r1) return false;

  const int col = static_cast<int>(c0), row = static_cast<int>(r0);
  Out.S = Sprite.Row(row) + 3 * col;
  Out.M = Mask.Row(row) + 3 * col;
  Out.D = Dest.Row(static_cast<int>(Y + r0)) + 3 * static_cast<int>(X + c0);
  Out.SStride = Sprite.Stride();
  Out.MStride = Mask.Stride();
  Out.DStride = Dest.Stride();
  Out.Bytes = static_cast<size_t>(3 * (c1 - c0));
  Out.Rows = static_cast<int>(r1 - r0);
  Out.Fade = Fade;
  return true;
}

// ---------------------------------------------------------------- plain bytes
// The reference: the formula exactly as stated, one byte after the other.
// It is also the path for a Dest that is the Sprite or the Mask, where the
// order of reads and writes decides the result.
void BlendRowScalar(const uint8_t* s, const uint8_t* m, uint8_t* d, size_t n, int fade) {
  for (size_t i = 0; i < n; ++i) {
    const int f = ClampByte(255 - m[i] + fade);
    const int g = ClampByte(m[i] - fade);
    d[i] = static_cast<uint8_t>((d[i] * f + s[i] * g) / 255);
  }
}

void BlendScalar(BlendBlock b) {
  const uint8_t* s = b.S;
  const uint8_t* m = b.M;
  uint8_t* d = b.D;
  for (int r = 0; r < b.Rows; ++r, s += b.SStride, m += b.MStride, d += b.DStride)
    BlendRowScalar(s, m, d, b.Bytes, b.Fade);
}

#if ZB_SSE2
// ---------------------------------------------------------------- SSE2
// Each 16-bit lane holds an even byte (its low half) and an odd byte (its
// high half). Both halves are blended on their own, without unpacking:
//   x = d (255 - alpha) + s alpha,  alpha = m -sat Fade
// lies in 0..65025, so it fits the lane, and DivideBy255 is one high
// multiply and a shift; the even result goes back to the low byte and the
// odd one to the high byte.
//
// Blocks whose alpha is 0 throughout keep the destination, blocks whose alpha
// is 255 throughout take the sprite: the formula gives exactly these, and
// most blocks of a sprite lie wholly inside or outside its outline.
inline __m128i Blend16(__m128i s, __m128i a, __m128i d) {
  const __m128i low = _mm_set1_epi16(0x00FF);
  const __m128i div = _mm_set1_epi16(static_cast<short>(0x8081));
  const __m128i aE = _mm_and_si128(a, low), aO = _mm_srli_epi16(a, 8);
  const __m128i xE = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(d, low), _mm_xor_si128(aE, low)),
                                   _mm_mullo_epi16(_mm_and_si128(s, low), aE));
  const __m128i xO = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(d, 8), _mm_xor_si128(aO, low)),
                                   _mm_mullo_epi16(_mm_srli_epi16(s, 8), aO));
#ifdef __wasm_simd128__
  // WebAssembly has no high multiply; for x in 0..65025 the same quotient
  // is (x + 1 + (x >> 8)) >> 8, all in the lane.
  (void)div;
  const __m128i one = _mm_set1_epi16(1);
  const __m128i qE = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(xE, one), _mm_srli_epi16(xE, 8)), 8);
  const __m128i qO = _mm_slli_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(xO, one), _mm_srli_epi16(xO, 8)), 8), 8);
#else
  const __m128i qE = _mm_srli_epi16(_mm_mulhi_epu16(xE, div), 7);
  const __m128i qO = _mm_andnot_si128(low, _mm_slli_epi16(_mm_mulhi_epu16(xO, div), 1));
#endif
  return _mm_or_si128(qE, qO);
}

// The new bytes of one block in `out`; false when the block is wholly
// transparent and the destination stays as it is.
inline bool Block16(const uint8_t* s, const uint8_t* m, const uint8_t* d, __m128i fade, __m128i& out) {
  const __m128i mv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
  const __m128i a = _mm_subs_epu8(mv, fade);
  const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_setzero_si128())) == 0xFFFF) return false;
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_set1_epi8(-1))) == 0xFFFF) {
    out = sv;
    return true;
  }
  out = Blend16(sv, a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(d)));
  return true;
}

inline void Store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Rows of 16 bytes or more end with one block aligned to the row's end. It
// overlaps the block before it, so it is computed from the bytes as they were
// before that block was written: overlapping bytes get the same value twice
// and nothing outside the row is touched. Narrower rows go byte by byte.
inline void BlendRowSse2(const uint8_t* s, const uint8_t* m, uint8_t* d, size_t n, __m128i fade,
                         int fadeByte) {
  if (n < 16) {
    BlendRowScalar(s, m, d, n, fadeByte);
    return;
  }
  const size_t t = n - 16;
  __m128i tail, v;
  const bool tailChanges = Block16(s + t, m + t, d + t, fade, tail);
  for (size_t i = 0; i < t; i += 16)
    if (Block16(s + i, m + i, d + i, fade, v)) Store16(d + i, v);
  if (tailChanges) Store16(d + t, tail);
}

void BlendSse2(BlendBlock b) {
  const __m128i fade = _mm_set1_epi8(static_cast<char>(b.Fade));
  const uint8_t* s = b.S;
  const uint8_t* m = b.M;
  uint8_t* d = b.D;
  for (int r = 0; r < b.Rows; ++r, s += b.SStride, m += b.MStride, d += b.DStride)
    BlendRowSse2(s, m, d, b.Bytes, fade, b.Fade);
}
#endif  // ZB_SSE2

#if ZB_X86

// ---------------------------------------------------------------- AVX2
// The same blend 32 bytes at a time, compiled for AVX2 whatever the build's
// baseline and only called after the processor has said it has it.
#define ZB_AVX2 __attribute__((target("avx2")))

// Here the sum of both products comes from one multiply-add over interleaved
// bytes. That instruction takes its second operand as signed bytes, so the
// pixels go there shifted down by 128 (a flip of the top bit) and the weights
// 255 - alpha and alpha, which add up to 255, go first as unsigned bytes:
//   (255 - alpha) (d - 128) + alpha (s - 128) = x - 255 * 128
// lies in -32640..32385, so neither product nor sum saturates, and adding
// 255 * 128 back gives x modulo 2^16, which is x as it is below 65026.
ZB_AVX2 inline __m256i Blend32(__m256i s, __m256i a, __m256i d) {
  const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i back = _mm256_set1_epi16(255 * 128);
  const __m256i div = _mm256_set1_epi16(static_cast<short>(0x8081));
  const __m256i ds = _mm256_xor_si256(d, bias), ss = _mm256_xor_si256(s, bias);
  const __m256i keep = _mm256_xor_si256(a, _mm256_set1_epi8(-1));
  // Unpacking and packing both work within each 128-bit half, so the pack
  // puts every byte back where the unpacks took it from.
  const __m256i xLo = _mm256_add_epi16(
      _mm256_maddubs_epi16(_mm256_unpacklo_epi8(keep, a), _mm256_unpacklo_epi8(ds, ss)), back);
  const __m256i xHi = _mm256_add_epi16(
      _mm256_maddubs_epi16(_mm256_unpackhi_epi8(keep, a), _mm256_unpackhi_epi8(ds, ss)), back);
  return _mm256_packus_epi16(_mm256_srli_epi16(_mm256_mulhi_epu16(xLo, div), 7),
                             _mm256_srli_epi16(_mm256_mulhi_epu16(xHi, div), 7));
}

ZB_AVX2 inline bool Block32(const uint8_t* s, const uint8_t* m, const uint8_t* d, __m256i fade, __m256i& out) {
  const __m256i all = _mm256_set1_epi8(-1);
  const __m256i a = _mm256_subs_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(m)), fade);
  const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
  if (_mm256_testz_si256(a, all)) return false;
  if (_mm256_testc_si256(a, all)) {
    out = sv;
    return true;
  }
  out = Blend32(sv, a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d)));
  return true;
}

ZB_AVX2 inline void Store32(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The same end-aligned last block as the SSE2 rows, 32 bytes wide; rows of
// 16 to 31 bytes take the 16-byte form.
ZB_AVX2 void BlendAvx2(BlendBlock b) {
  const __m256i fade = _mm256_set1_epi8(static_cast<char>(b.Fade));
  const size_t n = b.Bytes;
  const uint8_t* s = b.S;
  const uint8_t* m = b.M;
  uint8_t* d = b.D;
  if (n < 32) {
    const __m128i fade16 = _mm256_castsi256_si128(fade);
    for (int r = 0; r < b.Rows; ++r, s += b.SStride, m += b.MStride, d += b.DStride)
      BlendRowSse2(s, m, d, n, fade16, b.Fade);
    return;
  }
  const size_t t = n - 32;
  const __m256i all = _mm256_set1_epi8(-1);
  for (const uint8_t* end = m + b.Rows * b.MStride; m != end; s += b.SStride, m += b.MStride, d += b.DStride) {
    __m256i tail, v;
    const bool tailChanges = Block32(s + t, m + t, d + t, fade, tail);
    size_t i = 0;
    // Two blocks at a time: a pair wholly opaque or wholly transparent, as
    // most of a sprite is, costs one test instead of four.
    for (; i + 64 <= t; i += 64) {
      const __m256i a0 = _mm256_subs_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + i)), fade);
      const __m256i a1 = _mm256_subs_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + i + 32)), fade);
      if (_mm256_testc_si256(_mm256_and_si256(a0, a1), all)) {
        Store32(d + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
        Store32(d + i + 32, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 32)));
        continue;
      }
      if (_mm256_testz_si256(_mm256_or_si256(a0, a1), all)) continue;
      if (Block32(s + i, m + i, d + i, fade, v)) Store32(d + i, v);
      if (Block32(s + i + 32, m + i + 32, d + i + 32, fade, v)) Store32(d + i + 32, v);
    }
    for (; i < t; i += 32)
      if (Block32(s + i, m + i, d + i, fade, v)) Store32(d + i, v);
    if (tailChanges) Store32(d + t, tail);
  }
}
#endif  // ZB_X86

// ---------------------------------------------------------------- choosing a path
using BlendFn = void (*)(BlendBlock);

BlendFn FunctionFor(BlendPath path) {
  switch (path) {
#if ZB_X86
    case BlendPath::Avx2:
      return BlendAvx2;
#endif
#if ZB_SSE2
    case BlendPath::Sse2:
      return BlendSse2;
#endif
    default:
      return BlendScalar;
  }
}

BlendPath ChooseBlendPath() {
  if (BlendPathSupported(BlendPath::Avx2)) return BlendPath::Avx2;
  if (BlendPathSupported(BlendPath::Sse2)) return BlendPath::Sse2;
  return BlendPath::Scalar;
}

// Chosen on first use rather than at static initialisation, so that a
// picture composed by another file's initialiser still gets a valid path.
BlendPath ActivePath() {
  static const BlendPath path = ChooseBlendPath();
  return path;
}

BlendFn ActiveFunction() {
  static const BlendFn fn = FunctionFor(ActivePath());
  return fn;
}

void Draw(BlendFn fn, const platform::Picture& Sprite, const platform::Picture& Mask, int X, int Y,
          uint8_t Fade, platform::Picture& Dest) {
  BlendBlock block;
  if (!ClipBlock(Sprite, Mask, X, Y, Fade, Dest, block)) return;
  // Blocks of bytes would read sprite or mask bytes this very draw has
  // already overwritten in a different order than byte by byte.
  if (&Dest == &Sprite || &Dest == &Mask) fn = BlendScalar;
  fn(block);
}

}  // namespace

bool BlendPathSupported(BlendPath Path) {
  switch (Path) {
    case BlendPath::Scalar:
      return true;
#if ZB_SSE2
    case BlendPath::Sse2:
      return true;
#endif
#if ZB_X86
    case BlendPath::Avx2: {
      // The feature table is filled by a constructor of the runtime; asking
      // for it again makes the answer right even before that has run. The
      // answer is kept, as every DrawMaskedWith asks and a draw is short.
      static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
      }();
      return avx2;
    }
#endif
    default:
      return false;
  }
}

BlendPath ActiveBlendPath() { return ActivePath(); }

const char* BlendPathName(BlendPath Path) {
  switch (Path) {
    case BlendPath::Scalar:
      return "scalar";
    case BlendPath::Sse2:
      return "sse2";
    case BlendPath::Avx2:
      return "avx2";
  }
  return "?";
}

namespace {
void DrawMaskedCommand(const platform::DrawCommand& c, platform::Picture& target, int dx, int dy) {
  DrawMasked(c.SourcePicture(), c.MaskPicture(), c.X - dx, c.Y - dy, static_cast<uint8_t>(c.Value), target);
}
}  // namespace

void DrawMasked(const platform::Picture& Sprite, const platform::Picture& Mask, int X, int Y,
                uint8_t Fade, platform::Picture& Dest) {
  if (platform::DrawList* list = Dest.Recorder()) {
    platform::DrawCommand c;
    c.Draw = DrawMaskedCommand;
    c.Source = &Sprite;
    c.Mask = &Mask;
    c.SourceVersion = Sprite.Version();
    c.MaskVersion = Mask.Version();
    c.X = X, c.Y = Y, c.Value = Fade;
    c.Bounds = platform::Rect{X, Y, Sprite.Width(), Sprite.Height()};
    list->Add(std::move(c));
    return;
  }
  Draw(ActiveFunction(), Sprite, Mask, X, Y, Fade, Dest);
}

void DrawMaskedWith(BlendPath Path, const platform::Picture& Sprite, const platform::Picture& Mask,
                    int X, int Y, uint8_t Fade, platform::Picture& Dest) {
  const bool supported = BlendPathSupported(Path);
  assert(supported && "check BlendPathSupported before asking for a blend path");
  Draw(supported ? FunctionFor(Path) : BlendScalar, Sprite, Mask, X, Y, Fade, Dest);
}

// ---------------------------------------------------------------- grey copy
namespace {

// To nearest, halves to the even neighbour, whatever rounding mode the
// floating-point unit has been left in (floorl and the comparisons are exact).
int RoundHalfEven(long double v) {
  const long double below = std::floor(v);
  const long double rest = v - below;
  int r = static_cast<int>(below);
  if (rest > 0.5L || (rest == 0.5L && (r & 1) != 0)) ++r;
  return r;
}

}  // namespace

// long double is the x87 80-bit extended type with GCC on x86; the literals
// are the extended values nearest to the three weights.
#if ZB_X86
static_assert(std::numeric_limits<long double>::digits == 64,
              "the grey weights need the 80-bit extended long double (no -mlong-double-64)");
#endif
void MakeGreyCopy(const platform::Picture& Source, platform::Picture& Dest) {
  if (&Dest != &Source) Dest = Source;
  for (int y = 0; y < Dest.Height(); ++y) {
    uint8_t* p = Dest.Row(y);
    for (int x = 0; x < Dest.Width(); ++x, p += 3) {
      const long double v = (p[0] * 0.11L + p[1] * 0.59L) + p[2] * 0.30L;
      p[0] = p[1] = p[2] = static_cast<uint8_t>(ClampByte(RoundHalfEven(v)));
    }
  }
}

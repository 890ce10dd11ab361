// Sections: clipping to a block of rows; the plain, SSE2 and AVX2 blends;
// choosing a path; the grey copy.
#include "gfx/Compositing.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZB_X86 1
#else
#define ZB_X86 0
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

void BlendScalar(const BlendBlock& b) {
  const uint8_t* s = b.S;
  const uint8_t* m = b.M;
  uint8_t* d = b.D;
  for (int r = 0; r < b.Rows; ++r, s += b.SStride, m += b.MStride, d += b.DStride)
    BlendRowScalar(s, m, d, b.Bytes, b.Fade);
}

#if ZB_X86
// ---------------------------------------------------------------- SSE2
// alpha = m -sat Fade, and 255 - alpha is the weight of the old byte; both
// weights add up to 255, so d*(255-alpha) + s*alpha <= 65025 fits a 16-bit
// lane and DivideBy255 is exact on it.
inline __m128i Blend16(__m128i s, __m128i m, __m128i d, __m128i fade) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ones = _mm_set1_epi16(1);
  const __m128i a = _mm_subs_epu8(m, fade);
  const __m128i inv = _mm_xor_si128(a, _mm_set1_epi8(-1));
  auto half = [&](__m128i dd, __m128i ss, __m128i ii, __m128i aa) {
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(dd, ii), _mm_mullo_epi16(ss, aa));
    x = _mm_add_epi16(_mm_add_epi16(x, ones), _mm_srli_epi16(x, 8));
    return _mm_srli_epi16(x, 8);
  };
  const __m128i lo = half(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero),
                          _mm_unpacklo_epi8(inv, zero), _mm_unpacklo_epi8(a, zero));
  const __m128i hi = half(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero),
                          _mm_unpackhi_epi8(inv, zero), _mm_unpackhi_epi8(a, zero));
  return _mm_packus_epi16(lo, hi);
}

inline __m128i Load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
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
  const __m128i tail = Blend16(Load16(s + t), Load16(m + t), Load16(d + t), fade);
  for (size_t i = 0; i < t; i += 16)
    Store16(d + i, Blend16(Load16(s + i), Load16(m + i), Load16(d + i), fade));
  Store16(d + t, tail);
}

void BlendSse2(const BlendBlock& b) {
  const __m128i fade = _mm_set1_epi8(static_cast<char>(b.Fade));
  const uint8_t* s = b.S;
  const uint8_t* m = b.M;
  uint8_t* d = b.D;
  for (int r = 0; r < b.Rows; ++r, s += b.SStride, m += b.MStride, d += b.DStride)
    BlendRowSse2(s, m, d, b.Bytes, fade, b.Fade);
}

// ---------------------------------------------------------------- AVX2
// Compiled for AVX2 whatever the build's baseline, and only called after the
// processor has said it has it. The unpacks and the pack work within each
// 128-bit lane, so the bytes come back in their order.
#define ZB_AVX2 __attribute__((target("avx2")))

ZB_AVX2 inline __m256i Blend32(__m256i s, __m256i m, __m256i d, __m256i fade) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi16(1);
  const __m256i a = _mm256_subs_epu8(m, fade);
  const __m256i inv = _mm256_xor_si256(a, _mm256_set1_epi8(-1));
  __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(inv, zero)),
                                _mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(a, zero)));
  __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(inv, zero)),
                                _mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(a, zero)));
  lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(lo, ones), _mm256_srli_epi16(lo, 8)), 8);
  hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(hi, ones), _mm256_srli_epi16(hi, 8)), 8);
  return _mm256_packus_epi16(lo, hi);
}

ZB_AVX2 inline __m256i Load32(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
ZB_AVX2 inline void Store32(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The same end-aligned last block as the SSE2 rows, 32 bytes wide; rows of
// 16 to 31 bytes take the 16-byte form.
ZB_AVX2 void BlendAvx2(const BlendBlock& b) {
  const __m256i fade = _mm256_set1_epi8(static_cast<char>(b.Fade));
  const __m128i fade16 = _mm256_castsi256_si128(fade);
  const size_t n = b.Bytes;
  const uint8_t* s = b.S;
  const uint8_t* m = b.M;
  uint8_t* d = b.D;
  for (int r = 0; r < b.Rows; ++r, s += b.SStride, m += b.MStride, d += b.DStride) {
    if (n < 32) {
      BlendRowSse2(s, m, d, n, fade16, b.Fade);
      continue;
    }
    const size_t t = n - 32;
    const __m256i tail = Blend32(Load32(s + t), Load32(m + t), Load32(d + t), fade);
    for (size_t i = 0; i < t; i += 32)
      Store32(d + i, Blend32(Load32(s + i), Load32(m + i), Load32(d + i), fade));
    Store32(d + t, tail);
  }
}
#endif  // ZB_X86

// ---------------------------------------------------------------- choosing a path
using BlendFn = void (*)(const BlendBlock&);

BlendFn FunctionFor(BlendPath path) {
  switch (path) {
#if ZB_X86
    case BlendPath::Avx2:
      return BlendAvx2;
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
#if ZB_X86
    case BlendPath::Sse2:
#if defined(__SSE2__)
      return true;
#else
      __builtin_cpu_init();
      return __builtin_cpu_supports("sse2");
#endif
    case BlendPath::Avx2:
      // The feature table is filled by a constructor of the runtime; asking
      // for it again makes the answer right even before that has run.
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2");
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

void DrawMasked(const platform::Picture& Sprite, const platform::Picture& Mask, int X, int Y,
                uint8_t Fade, platform::Picture& Dest) {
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

// Sprite compositing: the one primitive that blends a masked sprite onto a
// picture, its clamp helper and the grey copy of a picture.
//
// DrawMasked is called a few hundred times per frame, so it has three
// interchangeable implementations (plain bytes, SSE2, AVX2) that give
// bit-identical results; the fastest one the processor supports is chosen
// once, on first use.
#pragma once

#include <cstdint>

#include "platform/Picture.h"

// Blends Sprite through Mask onto Dest with the sprite's top-left corner at
// (X, Y) of Dest. Every byte is blended on its own with its own mask byte m:
//   alpha = max(0, m - Fade)
//   D := (D * (255 - alpha) + S * alpha) div 255
// so mask 0 leaves Dest alone, mask 255 with Fade 0 copies the sprite, and
// Fade 255 makes any sprite invisible. The sprite is clipped on all four
// sides of Dest; Sprite and Mask are only read.
//
// A mask must be at least as large as its sprite (the asset loader refuses
// anything else). Should a smaller one get here anyway, only the part of the
// sprite the mask covers is drawn: the mask is never read outside its rows.
//
// Dest may be the Sprite or Mask picture itself; the blend then runs byte by
// byte from the top-left, so bytes already blended are read back in order.
void DrawMasked(const platform::Picture& Sprite, const platform::Picture& Mask, int X, int Y,
                uint8_t Fade, platform::Picture& Dest);

// 255 when V > 255, 0 when V < 0, V otherwise.
constexpr int ClampByte(int V) { return V > 255 ? 255 : (V < 0 ? 0 : V); }

// Makes Dest an exact copy of Source (size, name and pixels), then turns
// every pixel grey: v = (B * 0.11 + G * 0.59) + R * 0.30 in 80-bit extended
// arithmetic, rounded to the nearest integer with halves to even, stored in
// all three bytes. Source is not changed (unless it is Dest itself).
void MakeGreyCopy(const platform::Picture& Source, platform::Picture& Dest);

// x div 255 for every x in 0..65535 without a division, so for every
// blend sum d (255 - alpha) + s alpha <= 65025. The vector blends take the
// same form on 16-bit lanes: a high multiply by 0x8081, then a shift by 7.
constexpr unsigned DivideBy255(unsigned x) { return (x * 0x8081u) >> 23; }

// The implementations of DrawMasked.
enum class BlendPath { Scalar, Sse2, Avx2 };

// The path DrawMasked uses: the fastest one this processor supports.
BlendPath ActiveBlendPath();
bool BlendPathSupported(BlendPath Path);
const char* BlendPathName(BlendPath Path);

// DrawMasked through one given path, for tests and benchmarks. Asking for a
// path the processor lacks is a programmer error (asserted); without asserts
// the plain path is used instead, never an unsupported instruction.
void DrawMaskedWith(BlendPath Path, const platform::Picture& Sprite, const platform::Picture& Mask,
                    int X, int Y, uint8_t Fade, platform::Picture& Dest);

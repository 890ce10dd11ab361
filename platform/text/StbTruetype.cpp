// stb_truetype's implementation, compiled once for every build (the real
// window, the headless backend and the browser), so that a text has the same
// pixels everywhere.
//
// stb's assertions check the font data it reads. Every font is checked
// before stb sees it (FontFile.cpp); should a damaged file still get one
// past that, stb's own bounded reads go on with zeros, which is better than
// ending the game over a letter.
#define STBTT_assert(x) ((void)0)
#define STB_TRUETYPE_IMPLEMENTATION

// Not our code: its warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wtype-limits"
#pragma GCC diagnostic ignored "-Wcast-function-type"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

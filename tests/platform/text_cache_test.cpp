// Texts stay rendered between draws. Whatever the cache holds, a draw must
// give the pixels a fresh rendering gives, and TextBounds must be the cell
// that rendering fills.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/Text.h"

namespace {

using platform::Color;
using platform::Font;
using platform::Picture;
using platform::Rect;
using platform::Rgb;

struct Fresh {
  Picture Pic;
  Rect Cell;
  int Width = 0;
};

// `text` rendered afresh by SDL_ttf in the font's own colour and its alpha
// blended onto a copy of `background`, the way text was drawn before any
// rendering was kept.
Fresh FreshDraw(const Picture& background, int x, int y, const std::string& text, const Font& font) {
  Fresh out{background, {}, 0};
  platform::TextHeight(font);  // starts SDL_ttf
  const std::string file = platform::FontFileFor(font);
  TTF_Font* f = TTF_OpenFontDPI(file.c_str(), font.Size, 96, 96);
  if (!f) ADD_FAILURE() << file << ": " << TTF_GetError();
  if (!f) return out;
  // As the game does for a face it has only in a plain file.
  std::string name = file.substr(file.find_last_of('/') + 1);
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (font.Bold && name.find("bold") == std::string::npos) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  int h = 0;
  TTF_SizeUTF8(f, text.c_str(), &out.Width, &h);
  if (out.Width > 0) {
    const Color c = font.TextColor;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{c.R, c.G, c.B, 255});
    out.Cell = Rect{x, y, s->w, s->h};
    for (int py = std::max(0, y); py < std::min(out.Pic.Height(), y + s->h); ++py)
      for (int px = std::max(0, x); px < std::min(out.Pic.Width(), x + s->w); ++px) {
        const uint32_t pixel =
            static_cast<const uint32_t*>(s->pixels)[static_cast<size_t>(py - y) * s->pitch / 4 + (px - x)];
        const int a = static_cast<int>((pixel & s->format->Amask) >> s->format->Ashift);
        uint8_t* d = out.Pic.Row(py) + 3 * px;
        d[0] = static_cast<uint8_t>((c.B * a + d[0] * (255 - a) + 127) / 255);
        d[1] = static_cast<uint8_t>((c.G * a + d[1] * (255 - a) + 127) / 255);
        d[2] = static_cast<uint8_t>((c.R * a + d[2] * (255 - a) + 127) / 255);
      }
    SDL_FreeSurface(s);
  }
  TTF_CloseFont(f);
  return out;
}

// Every blend weight meets a different background byte.
Picture Stripes(int w, int h) {
  Picture p(w, h);
  for (size_t i = 0; i < p.ByteSize(); ++i) p.Data()[i] = static_cast<uint8_t>(i * 37 + i / 7);
  return p;
}

Font FontOf(int size, bool bold, Color colour) {
  Font f;
  f.Size = size;
  f.Bold = bold;
  f.TextColor = colour;
  return f;
}

// The pixels of `after` that differ from `before`, as the smallest rectangle.
Rect Changed(const Picture& before, const Picture& after) {
  int x0 = after.Width(), y0 = after.Height(), x1 = 0, y1 = 0;
  for (int y = 0; y < after.Height(); ++y)
    for (int x = 0; x < after.Width(); ++x)
      if (!(after.Pixel(x, y) == before.Pixel(x, y)))
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
  return x1 > x0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.Empty() || (inner.X >= outer.X && inner.Y >= outer.Y && inner.Right() <= outer.Right() &&
                           inner.Bottom() <= outer.Bottom());
}

TEST(TextCache, DrawsWhatAFreshRenderingDraws) {
  const Color black = Rgb(0, 0, 0), white = Rgb(255, 255, 255), orange = Rgb(250, 140, 20);
  const std::string accents = "\xC3\x81gj \xC3\xA9t\xC3\xA9";  // "Ágj été": above and below the line
  const std::string huge = "Zumbrel Zumbrel Zumbrel";           // at 500 points, over the byte bound
  const struct {
    const char* what;
    std::string text;
    Font font;
    int x, y;
  } cases[] = {
      {"inside", "Zumbrel", FontOf(14, true, black), 4, 4},
      {"kept, another colour", "Zumbrel", FontOf(14, true, white), 4, 4},
      {"kept, a third colour", "Zumbrel", FontOf(14, true, orange), 4, 4},
      {"another size is another text", "Zumbrel", FontOf(12, true, black), 4, 4},
      {"regular weight", accents, FontOf(14, false, orange), 2, 1},
      {"out at the left", accents, FontOf(14, true, black), -17, 5},
      {"out at the right", accents, FontOf(14, true, black), 50, 5},
      {"out at the top", accents, FontOf(14, true, black), 3, -9},
      {"out at the bottom", accents, FontOf(14, true, black), 3, 20},
      {"out on every side", accents, FontOf(40, true, white), -25, -20},
      {"wholly left and above", "Zumbrel", FontOf(14, true, black), -500, -100},
      {"wholly right and below", "Zumbrel", FontOf(14, true, black), 64, 32},
      {"a lone accent", "\xCC\x81", FontOf(30, true, black), 6, 5},
      {"too large to keep", huge, FontOf(500, true, orange), -3000, -300},
      {"empty", "", FontOf(14, true, black), 4, 4},
      {"only zero-width characters", "\xE2\x80\x8B\xE2\x80\x8D", FontOf(14, true, black), 4, 4},
  };
  const Picture background = Stripes(64, 32);
  Picture plain;
  plain.SetSize(64, 32, Rgb(255, 255, 255));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Fresh fresh = FreshDraw(background, c.x, c.y, c.text, c.font);
    for (int draw = 1; draw <= 2; ++draw) {  // rendered, then kept (unless over the bound)
      Picture pic = background;
      platform::DrawText(pic, c.x, c.y, c.text, c.font);
      EXPECT_TRUE(pic.SamePixels(fresh.Pic)) << "draw " << draw;
    }
    const Rect bounds = platform::TextBounds(c.x, c.y, c.text, c.font);
    EXPECT_EQ(bounds, fresh.Cell);
    EXPECT_EQ(platform::TextWidth(c.text, c.font), fresh.Width);
    Picture onPlain = plain;
    platform::DrawText(onPlain, c.x, c.y, c.text, c.font);
    EXPECT_TRUE(Inside(Changed(plain, onPlain), bounds));
  }
  const Rect hugeCell = platform::TextBounds(0, 0, huge, FontOf(500, true, orange));
  EXPECT_GT(static_cast<size_t>(hugeCell.W) * hugeCell.H, size_t{4} << 20) << "the large row must not fit";
}

TEST(TextCache, ATextPushedOutIsRenderedAgainTheSame) {
  const Font font = FontOf(14, true, Rgb(30, 60, 200));
  const Picture background = Stripes(64, 32);
  const std::string text = "pushed out";
  Picture pic = background;
  platform::DrawText(pic, 3, 2, text, font);
  Picture tiny(1, 1);
  for (int i = 0; i < 300; ++i) platform::DrawText(tiny, 0, 0, "other text " + std::to_string(i), font);
  pic = background;
  platform::DrawText(pic, 3, 2, text, font);
  const Fresh fresh = FreshDraw(background, 3, 2, text, font);
  EXPECT_TRUE(pic.SamePixels(fresh.Pic));
  EXPECT_EQ(platform::TextBounds(3, 2, text, font), fresh.Cell);
}

}  // namespace

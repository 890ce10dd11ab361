// Texts stay rendered between draws, and glyphs between texts. Whatever the
// caches hold, a draw must give the pixels a fresh rendering gives, clipped
// as a draw into a larger picture would be, and TextBounds must be the cell
// that rendering fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Text.h"

namespace {

using platform::Color;
using platform::Font;
using platform::Picture;
using platform::Rect;
using platform::Rgb;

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

// Pushes every kept text out of the cache (it keeps 256).
void ForgetTexts() {
  Picture tiny(1, 1);
  const Font font = FontOf(9, false, Rgb(0, 0, 0));
  for (int i = 0; i < 300; ++i) platform::DrawText(tiny, 0, 0, "forget " + std::to_string(i), font);
}

struct Fresh {
  Picture Pic;
  Rect Cell;
  int Width = 0;
};

// `text` drawn with nothing kept, into `background` surrounded by a margin
// wide enough that nothing is clipped, then cut back to the background's
// size: what a draw at (x, y) onto `background` must give.
Fresh FreshDraw(const Picture& background, int x, int y, const std::string& text, const Font& font) {
  ForgetTexts();
  Fresh out;
  out.Width = platform::TextWidth(text, font);
  const Rect cell = platform::TextBounds(x, y, text, font);
  out.Cell = cell;
  const int left = std::max(0, -cell.X) + 1, top = std::max(0, -cell.Y) + 1;
  Picture big;
  big.SetSize(left + std::max(background.Width(), cell.Right()) + 1,
              top + std::max(background.Height(), cell.Bottom()) + 1, Rgb(1, 2, 3));
  for (int py = 0; py < background.Height(); ++py)
    for (int px = 0; px < background.Width(); ++px) big.SetPixel(left + px, top + py, background.Pixel(px, py));
  ForgetTexts();
  platform::DrawText(big, left + x, top + y, text, font);
  out.Pic = background;
  for (int py = 0; py < background.Height(); ++py)
    for (int px = 0; px < background.Width(); ++px) out.Pic.SetPixel(px, py, big.Pixel(left + px, top + py));
  return out;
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
  const std::string huge = "Zumbrel Zumbrel Zumbrel";          // at 500 points, over the byte bound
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
      {"a broken sequence", "a\xC3(b", FontOf(14, true, black), 4, 4},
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
    EXPECT_EQ(bounds.W, fresh.Width) << "the cell is as wide as the text";
    Picture onPlain = plain;
    platform::DrawText(onPlain, c.x, c.y, c.text, c.font);
    EXPECT_TRUE(Inside(Changed(plain, onPlain), bounds));
  }
  const Rect hugeCell = platform::TextBounds(0, 0, huge, FontOf(500, true, orange));
  EXPECT_GT(static_cast<size_t>(hugeCell.W) * hugeCell.H, size_t{4} << 20) << "the large row must not fit";
  EXPECT_TRUE(platform::TextBounds(4, 4, "\xE2\x80\x8B", FontOf(14, true, black)).Empty());
}

TEST(TextCache, ATextPushedOutIsRenderedAgainTheSame) {
  const Font font = FontOf(14, true, Rgb(30, 60, 200));
  const Picture background = Stripes(64, 32);
  const std::string text = "pushed out";
  Picture pic = background;
  platform::DrawText(pic, 3, 2, text, font);
  const Picture first = pic;
  const Rect cell = platform::TextBounds(3, 2, text, font);
  ForgetTexts();
  pic = background;
  platform::DrawText(pic, 3, 2, text, font);
  EXPECT_TRUE(pic.SamePixels(first));
  EXPECT_EQ(platform::TextBounds(3, 2, text, font), cell);
}

// Glyph images are dropped when they grow past their bound; the glyphs
// rasterised again must be the same.
TEST(TextCache, GlyphsDroppedAreRasterisedAgainTheSame) {
  const Font font = FontOf(14, true, Rgb(0, 0, 0));
  const Picture background = Stripes(80, 32);
  const std::string text = "Glyphs AVWa";
  Picture first = background;
  platform::DrawText(first, 2, 3, text, font);
  Picture huge(1, 1);
  for (const char* letters : {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm", "nopqrstuvwxyz"})
    platform::DrawText(huge, 0, 0, letters, FontOf(500, true, Rgb(0, 0, 0)));  // some 7 MB of glyphs
  ForgetTexts();
  Picture again = background;
  platform::DrawText(again, 2, 3, text, font);
  EXPECT_TRUE(again.SamePixels(first));
}

// The text sits where layouts expect it: its cell starts at (x, y), the
// capitals' tops a few pixels below and the baseline within the font's
// height, and the height does not depend on the text.
TEST(TextCache, TheCellStartsWhereTheTextIsDrawn) {
  const Font font = FontOf(14, true, Rgb(0, 0, 0));
  const int height = platform::TextHeight(font);
  EXPECT_GE(height, 19);
  EXPECT_LE(height, 24);
  for (const std::string text : {"Zumbrel", "New game", "12345", "Help"}) {
    SCOPED_TRACE(text);
    Picture blank;
    blank.SetSize(200, 60, Rgb(255, 255, 255));
    Picture pic = blank;
    platform::DrawText(pic, 10, 20, text, font);
    const Rect ink = Changed(blank, pic);
    EXPECT_EQ(platform::TextBounds(10, 20, text, font), (Rect{10, 20, platform::TextWidth(text, font), height}));
    EXPECT_GE(ink.Y, 22);
    EXPECT_LE(ink.Y, 26);
    EXPECT_LE(ink.X, 12);
  }
}

}  // namespace

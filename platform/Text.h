// Text in the game's typeface. The typeface is looked up by name among the
// installed fonts; when it is missing a substitute from the distribution is
// used. One rasteriser (stb_truetype) draws it in the real window, the
// headless backend and the browser, so that with the same font file
// screenshots, frames and text widths agree everywhere.
#pragma once

#include <string>
#include <string_view>

#include "platform/Picture.h"

namespace platform {

struct Font {
  std::string Face = "ReneLouis";
  int Size = 14;  // points at 96 dpi
  bool Bold = true;
  Color TextColor{0, 0, 0};
};

// Looks the fonts up only in `dir` from now on, by their file names: the
// typeface's own file (its name contains the face name), then
// ComicNeue-Bold.otf / ComicNeue-Regular.otf and DejaVuSans-Bold.ttf /
// DejaVuSans.ttf. For a build that brings its fonts along (the browser has
// no installed fonts); called before any text is drawn. A font file that is
// damaged is passed over for the next one; with none usable, drawing or
// measuring text throws GameError.
void UseFontFolder(const std::string& dir);

// Draws UTF-8 text antialiased, without background, with the top-left corner
// of its cell at (x, y); clipped to the picture.
void DrawText(Picture& pic, int x, int y, std::string_view text, const Font& font);
// The pixels DrawText(pic, x, y, text, font) may change, before clipping to
// the picture: the rendered text's whole cell at (x, y). Empty for a text
// without width (empty, or only zero-width characters).
Rect TextBounds(int x, int y, std::string_view text, const Font& font);
int TextWidth(std::string_view text, const Font& font);
int TextHeight(const Font& font);
// The longest start of `text` (whole UTF-8 characters) that, with "..."
// after it when it had to be cut, is at most maxWidth pixels wide. Costs
// the same for a text of a million letters as for one that fits.
std::string FitText(std::string_view text, const Font& font, int maxWidth);
// `font` at the largest size from its own down to `minSize` at which `text`
// is at most maxWidth pixels wide (at minSize when even that is wider): the
// defined smaller sizes of a caption that a language makes longer. The
// text's width at that size goes to `width` when it is given.
Font FitFont(std::string_view text, Font font, int maxWidth, int minSize, int* width = nullptr);
// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when it is not
// a well-formed, shortest-form sequence of a scalar value.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp);
// The characters of `text` that the typeface of `font` has no glyph for (a
// byte of a broken sequence counts as one).
std::string MissingGlyphs(std::string_view text, const Font& font);
// The font file that renders `font` (for diagnostics and tests).
std::string FontFileFor(const Font& font);

// A picture's canvas, as the screens use it: a font, a brush (clear or a
// colour) and a pen.
class Canvas {
 public:
  explicit Canvas(Picture& pic) : pic_(pic) {}
  Font font;
  bool BrushClear = true;
  Color BrushColor{255, 255, 255};
  Color PenColor{0, 0, 0};

  void TextOut(int x, int y, std::string_view text);
  int TextWidth(std::string_view text) const { return platform::TextWidth(text, font); }
  void FillRect(int left, int top, int right, int bottom) {
    platform::FillRect(pic_, left, top, right, bottom, BrushColor);
  }
  void MoveTo(int x, int y) { penX_ = x, penY_ = y; }
  void LineTo(int x, int y) {
    DrawLine(pic_, penX_, penY_, x, y, PenColor);
    penX_ = x, penY_ = y;
  }
  Picture& Target() { return pic_; }

 private:
  Picture& pic_;
  int penX_ = 0, penY_ = 0;
};

}  // namespace platform

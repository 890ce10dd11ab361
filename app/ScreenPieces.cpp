// The screens' shared panel and text boxes (app/ScreenPieces.h).
#include "app/ScreenPieces.h"

#include <algorithm>
#include <cmath>

using platform::Color;
using platform::Picture;
using platform::Rgb;

// Each pixel is the one under it darkened by channel (red to 32%, green 28%, blue 24%); pixels
// past `under`'s right or bottom count as black.
Picture DarkenedPanel(const Picture& under, platform::Rect area, int radius, Color edge) {
  Picture panel(area.W, area.H);
  const double hw = area.W / 2.0, hh = area.H / 2.0;
  auto mix = [](Color a, Color b, double t) {
    auto m = [t](uint8_t p, uint8_t q) { return static_cast<uint8_t>(std::lround(p + (q - p) * t)); };
    return Rgb(m(a.R, b.R), m(a.G, b.G), m(a.B, b.B));
  };
  for (int y = 0; y < area.H; ++y)
    for (int x = 0; x < area.W; ++x) {
      const int bx = area.X + x, by = area.Y + y;
      const Color below = bx < under.Width() && by < under.Height() ? under.Pixel(bx, by) : Rgb(0, 0, 0);
      // The distance from the rounded edge, negative inside.
      const double qx = std::abs(x + 0.5 - hw) - (hw - radius), qy = std::abs(y + 0.5 - hh) - (hh - radius);
      // Signed distance to the rounded box. For a 100 x 60 area with radius 10, pixel (50, 30)
      // gives qx = -39.5 and qy = -19.5, so d = -19.5 - 10 = -29.5: deep inside, plain dark.
      const double d = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
      const Color dark = Rgb(static_cast<uint8_t>(below.R * 0.32), static_cast<uint8_t>(below.G * 0.28),
                             static_cast<uint8_t>(below.B * 0.24));
      Color c = dark;
      // From d = -1.5 the colour moves towards `edge`, reaching it fully at -0.75; past 0 it fades
      // to the undarkened pixel, reaching it at d = 1.
      if (d > -1.5) c = mix(dark, edge, std::min(1.0, (d + 1.5) / 0.75));  // the edge
      if (d > 0) c = mix(c, below, std::min(1.0, d));                      // smooth outside it
      panel.SetPixel(x, y, c);
    }
  return panel;
}

void TextInBox(Picture& pic, int x, int y, int width, const std::string& text, int size, Color color, bool right,
               int smallest) {
  platform::Font font;
  font.Size = size;
  font.TextColor = color;
  int w = 0;
  // The size steps down first; only a text still too wide at `smallest` is cut, and it is measured
  // again so right alignment uses the cut width.
  font = platform::FitFont(text, font, width, smallest, &w);
  std::string shown = text;
  if (w > width) {
    shown = platform::FitText(text, font, width);
    w = platform::TextWidth(shown, font);
  }
  platform::DrawText(pic, right ? x + width - w : x, y, shown, font);
}

std::vector<std::string> WrapWords(const std::string& text, const platform::Font& font, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    // With no space left, find gives npos and min clamps it, so the last word runs to the end;
    // repeated spaces yield empty words, which are skipped.
    const size_t end = std::min(text.find(' ', i), text.size());
    const std::string word = text.substr(i, end - i);
    i = end + 1;
    if (word.empty()) continue;
    const std::string joined = line.empty() ? word : line + " " + word;
    // A line's first word is always taken even when too wide; FitText cuts it when the line is
    // pushed.
    if (line.empty() || platform::TextWidth(joined, font) <= width) {
      line = joined;
    } else {
      lines.push_back(platform::FitText(line, font, width));
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(platform::FitText(line, font, width));
  return lines;
}

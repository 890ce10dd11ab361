// Pieces that the screens of text beyond the design's share: a panel of the
// background darkened under a table or a list, and text kept inside its box
// in every language (stepped down, then cut, or broken into lines).
#pragma once

#include <string>
#include <vector>

#include "platform/Picture.h"
#include "platform/Text.h"

// The piece of `under` at `area`, darkened, with rounded corners of
// `radius` and a thin edge of `edge`; outside the corners it is `under`.
platform::Picture DarkenedPanel(const platform::Picture& under, platform::Rect area, int radius, platform::Color edge);

// Text in a box of `width` from x (right-aligned: ending at x + width), in
// the game font at `size` points stepped down to `smallest`, then cut with
// "...", so that a long language or a long name never leaves its box.
void TextInBox(platform::Picture& pic, int x, int y, int width, const std::string& text, int size,
               platform::Color color, bool right = false, int smallest = 10);

// The words of `text` in lines at most `width` pixels wide in `font` (a
// word longer than a line is cut).
std::vector<std::string> WrapWords(const std::string& text, const platform::Font& font, int width);

// The window's controls: painting and their own handling of the mouse and
// keys. Which control gets an event is the window's business (Window.cpp).
//
// Sections: helpers (outline, clipped text, UTF-8 steps), Control, the push
// button with PaintButton, ListBox, Edit, Panel, Shape.
#include "platform/Controls.h"

#include <type_traits>
#include <typeinfo>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/Window.h"

namespace platform {
namespace {

// The outline of the list box and the edit: the dark olive of the buttons'
// border, so every control of a dialog wears the same frame.
constexpr Color kOutline{100, 100, 0};
// A selected entry or selected text: white on dark amber.
constexpr Color kSelectionBand{150, 95, 0};
constexpr Color kSelectionText{255, 255, 255};
constexpr Color kText{0, 0, 0};
constexpr Color kDisabledText{128, 128, 128};
// The scroll bar takes this many pixels from the right of the list box's inner width, both when
// painting and when a press decides between the bar and the entries.
constexpr int kScrollBarWidth = 10;
// A button's caption keeps this much room from its edges, and may step down
// to this size (from the game font's 14) where a language needs more room.
constexpr int kCaptionMargin = 8, kSmallestCaption = 12;
// Pixels between the edit's outline and its text. PositionAt and ScrollToCaret take it off
// together with the one-pixel outline, so hit-testing matches painting.
constexpr int kEditPadding = 3;

// Blends a toward b by num/den on each channel, rounding to nearest through den/2. For example,
// channels 0 and 100 with num 1 and den 4 give (0*3 + 100*1 + 2)/4 = 25.
Color Mix(Color a, Color b, int num, int den) {
  auto ch = [&](int x, int y) { return static_cast<uint8_t>((x * (den - num) + y * num + den / 2) / den); };
  return Color{ch(a.R, b.R), ch(a.G, b.G), ch(a.B, b.B)};
}

// Draws the one-pixel frame as four fills: full-width top and bottom rows, then side columns
// between them, so no corner pixel is filled twice.
void Outline(Picture& image, int left, int top, int width, int height, Color c) {
  FillRect(image, left, top, left + width, top + 1, c);
  FillRect(image, left, top + height - 1, left + width, top + height, c);
  FillRect(image, left, top + 1, left + 1, top + height - 1, c);
  FillRect(image, left + width - 1, top + 1, left + width, top + height - 1, c);
}

// Draws text clipped to [left, right) x [top, bottom) of the image (DrawText
// itself clips only to the picture).
void DrawTextClipped(Picture& image, int left, int top, int right, int bottom, int x, int y, std::string_view text,
                     const Font& font) {
  // Clamping to the picture first keeps the row copy below inside the image.
  left = std::max(0, left);
  top = std::max(0, top);
  right = std::min(image.Width(), right);
  bottom = std::min(image.Height(), bottom);
  if (left >= right || top >= bottom || text.empty()) return;
  // The clip starts as a copy of the pixels already there, so the text lands over the existing
  // background and copying back changes only this rectangle.
  Picture clip(right - left, bottom - top);
  for (int row = top; row < bottom; ++row) std::copy_n(image.Row(row) + 3 * left, clip.Stride(), clip.Row(row - top));
  // Text coordinates shift by the clip's origin, so the text lands where it would in the full
  // image.
  DrawText(clip, x - left, y - top, text, font);
  PlainCopy(clip, image, left, top);
}

// Values appended to a control's look, each as its bytes, strings with
// their length first so that no two different looks run together alike.
template <class T>
void Put(std::string& look, const T& value) {
  // Only trivially copyable values may go in as raw bytes.
  static_assert(std::is_trivially_copyable_v<T>);
  look.append(reinterpret_cast<const char*>(&value), sizeof value);
}
void Put(std::string& look, const std::string& text) {
  // The length prefix keeps the items "ab","c" distinct from "a","bc" in a list box's look.
  Put(look, text.size());
  look += text;
}

// UTF-8 continuation bytes have 10 as their top two bits; every other byte starts a character.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps past the current byte and any continuation bytes. At or past the end it returns size(), so
// forward walks stop there.
size_t NextChar(const std::string& s, size_t pos) {
  if (pos >= s.size()) return s.size();
  ++pos;
  while (pos < s.size() && IsContinuation(s[pos])) ++pos;
  return pos;
}

// From 0 it stays at 0, so Backspace at the start of the text erases nothing.
size_t PrevChar(const std::string& s, size_t pos) {
  if (pos == 0) return 0;
  --pos;
  while (pos > 0 && IsContinuation(s[pos])) --pos;
  return pos;
}

// A byte offset moved into the text and back onto a character boundary.
size_t OnBoundary(const std::string& s, size_t pos) {
  // Clamps to size() and then backs up over continuation bytes. Text is public and can change
  // under a stored caret, which could leave the caret past the end or inside a character.
  pos = std::min(pos, s.size());
  while (pos > 0 && pos < s.size() && IsContinuation(s[pos])) --pos;
  return pos;
}

// Counts bytes that are not continuation bytes, so MaxLength is measured in characters rather than
// bytes.
size_t CharCount(const std::string& s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}

}  // namespace

// Stores the code point at byte i in cp and returns its byte length. It returns 0 for a bad lead
// byte, a sequence cut off by the end, a bad continuation byte, an overlong form, a value above
// 0x10FFFF or a surrogate. The caller must pass i < s.size().
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  size_t len;
  char32_t min;
  if (c < 0x80) return cp = c, 1;
  if ((c & 0xE0) == 0xC0)
    len = 2, min = 0x80, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0)
    len = 3, min = 0x800, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0)
    len = 4, min = 0x10000, cp = c & 0x07;
  else
    return 0;
  // Checked before any continuation byte is read, so b(k) never reads past the end.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  // min rejects overlong forms: a two-byte sequence that decodes below 0x80 returns 0.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

namespace {

// Picks one to four bytes by range. The code points it gets here come from DecodeUtf8 or ToUpper,
// which stay within valid values.
void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Upper case for the letters a name is likely to hold: ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic. Written out rather than taken from
// towupper, which depends on the process locale (plain ASCII in the "C"
// locale), so that a name is upper-cased the same everywhere.
char32_t ToUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0xB5) return c;
  if (c == 0xB5) return 0x39C;  // micro sign: Greek capital mu
  // Each lower-case letter in this block lies 0x20 above its capital; 0xF7 is left as it is.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c == 0x131) return 'I';
  // In these ranges the capitals are even and the lower case odd, so clearing the low bit gives
  // the capital; 0x101 becomes 0x100.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t{1};
  // Here the pairing is shifted by one: capitals are odd, so an even code point steps down one.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
  // Final sigma is excluded here because subtracting 0x20 from it would give 0x3A2 rather than
  // 0x3A3.
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 0x20;
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c >= 0x3AC && c <= 0x3AF) return c == 0x3AC ? 0x386 : c - 0x25;
  // Cyrillic: the basic lower case lies 0x20 above its capitals, and the 0x450 block lies 0x50
  // above its own.
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

// Typed text as the edit takes it: well-formed characters only, no control
// characters, upper case when asked.
std::string CleanTyped(std::string_view typed, bool upper) {
  std::string out;
  for (size_t i = 0; i < typed.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8(typed, i, cp);
    // Malformed bytes are skipped one at a time, so a broken sequence never reaches Text.
    if (len == 0) {
      ++i;
      continue;
    }
    i += len;
    // C0 and C1 control codes are dropped, which also strips line ends from pasted text.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
    if (upper) cp = ToUpper(cp);
    Encode(cp, out);
  }
  return out;
}

// The list and edit write in the game's face, at a size that fits their rows.
Font SmallFont(int pointSize) {
  Font f;
  // Only the size is set, never below 6 points, so a very short row still gets a usable font.
  f.Size = std::max(6, pointSize);
  return f;
}

}  // namespace

// --- Control -----------------------------------------------------------------

void Control::AddChild(Control& child) {
  assert(child.parent_ == nullptr && &child != this && "a control has one parent; add it only once");
  // The parent holds a plain pointer and does not own the child.
  child.parent_ = this;
  children_.push_back(&child);
}

bool Control::Showing() const {
  // Any hidden ancestor hides the control. Visible starts false, so a new control shows only once
  // it and every parent have been made visible.
  for (const Control* c = this; c; c = c->parent_)
    if (!c->Visible) return false;
  return true;
}

// Recomputed on each call by summing Left up the parent chain: a child at Left 5 in a panel at
// Left 20 is at 25.
int Control::ScreenLeft() const { return parent_ ? parent_->ScreenLeft() + Left : Left; }
int Control::ScreenTop() const { return parent_ ? parent_->ScreenTop() + Top : Top; }

bool Control::Contains(int screenX, int screenY) const {
  const int l = ScreenLeft(), t = ScreenTop();
  // Half-open: the right and bottom edge pixels lie outside the control.
  return screenX >= l && screenX < l + Width && screenY >= t && screenY < t + Height;
}

void Control::HandleMouseDown(Window&, MouseButton b, int x, int y) {
  // The base handlers only forward to the callbacks; subclasses call them after their own work.
  if (OnMouseDown) OnMouseDown(b, x, y);
}
void Control::HandleMouseMove(Window&, int x, int y) {
  if (OnMouseMove) OnMouseMove(MouseButton::Left, x, y);
}
void Control::HandleMouseUp(Window&, MouseButton b, int x, int y) {
  if (OnMouseUp) OnMouseUp(b, x, y);
}
bool Control::HandleKeyDown(Window&, int key) {
  // A key counts as taken whenever an OnKeyDown exists, whatever that handler does with it.
  if (!OnKeyDown) return false;
  OnKeyDown(key);
  return true;
}
// Only Edit takes typed text.
void Control::HandleTextInput(Window&, const std::string&) {}

// --- Button ------------------------------------------------------------------

namespace {

struct ButtonColors {
  // Face and Gradient are the ends of the vertical fill, Light and Dark the bevel, and Border the
  // outer frame.
  Color Face, Gradient, Dark, Light, Border;
};

// Indexed by ButtonState.
constexpr ButtonColors kButtonColors[] = {
    {{255, 255, 240}, {249, 216, 32}, {187, 187, 0}, {255, 255, 242}, {100, 100, 0}},       // normal
    {{255, 252, 213}, {220, 188, 5}, {166, 166, 0}, {255, 255, 204}, {100, 100, 0}},        // mouse over
    {{245, 209, 5}, {251, 240, 102}, {255, 243, 102}, {132, 132, 0}, {100, 100, 0}},        // pressed
    {{238, 238, 238}, {255, 255, 255}, {210, 210, 210}, {255, 255, 255}, {128, 128, 128}},  // disabled
};

}  // namespace

std::string UpperCased(std::string_view text) {
  // Unlike CleanTyped, it keeps malformed bytes and control characters and changes only what
  // decodes, so stored text loses no bytes.
  std::string out;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) {  // not UTF-8: the byte stays as it is
      out += text[i++];
      continue;
    }
    i += len;
    Encode(ToUpper(cp), out);
  }
  return out;
}

std::string ShownCaption(const std::string& caption) {
  // A lone "&" is dropped and "&&" becomes "&": "Save && &Quit" shows as "Save & Quit", and a
  // trailing "&" vanishes.
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      out += '&';
      ++i;
    }
  }
  return out;
}

void PaintButton(Picture& image, int left, int top, int width, int height, const std::string& caption,
                 ButtonState state) {
  if (width <= 0 || height <= 0) return;
  const ButtonColors& c = kButtonColors[static_cast<int>(state)];
  // Below 4 pixels either way there is no room for border, bevel and fill, so only a flat face is
  // drawn.
  if (width < 4 || height < 4) {
    FillRect(image, left, top, left + width, top + height, c.Face);
    return;
  }
  // The gradient runs from Face on the first row under the bevel to Gradient
  // on the last row above it.
  const int g0 = 2, g1 = height - 3, span = std::max(1, g1 - g0);
  for (int y = 1; y < height - 1; ++y) {
    const int k = std::clamp(y - g0, 0, span);
    FillRect(image, left + 1, top + y, left + width - 1, top + y + 1, Mix(c.Face, c.Gradient, k, span));
  }
  // Bevel: light above and left, dark below and right. The pressed colours
  // are already the other way round, so the same drawing sinks the button.
  FillRect(image, left + 1, top + 1, left + width - 2, top + 2, c.Light);
  FillRect(image, left + 1, top + 2, left + 2, top + height - 2, c.Light);
  FillRect(image, left + 1, top + height - 2, left + width - 1, top + height - 1, c.Dark);
  FillRect(image, left + width - 2, top + 1, left + width - 1, top + height - 2, c.Dark);
  // Border without its four corner pixels: they keep what lies under the
  // button, which rounds the corners.
  FillRect(image, left + 1, top, left + width - 1, top + 1, c.Border);
  FillRect(image, left + 1, top + height - 1, left + width - 1, top + height, c.Border);
  FillRect(image, left, top + 1, left + 1, top + height - 1, c.Border);
  FillRect(image, left + width - 1, top + 1, left + width, top + height - 1, c.Border);

  const std::string shown = ShownCaption(caption);
  // A caption made only of single "&" shows nothing, so no font is fitted.
  if (shown.empty()) return;
  // A caption that a language makes longer than the button steps down to
  // a defined smaller size rather than being clipped.
  int textWidth = 0;
  // textWidth receives the caption's width in the chosen font and is used for the centring below.
  Font font = FitFont(shown, Font{}, width - kCaptionMargin, kSmallestCaption, &textWidth);
  font.TextColor = state == ButtonState::Disabled ? kDisabledText : kText;
  // A pressed caption moves one pixel right and down, in step with the sunk bevel.
  const int shift = state == ButtonState::Pressed ? 1 : 0;
  const int x = left + (width - textWidth) / 2 + shift;
  const int y = top + (height - TextHeight(font)) / 2 + shift;
  // Clipped to two pixels inside each edge, so a caption too wide even at the smallest size is cut
  // rather than drawn over the border.
  DrawTextClipped(image, left + 2, top + 2, left + width - 2, top + height - 2, x, y, shown, font);
}

void Control::AppendLook(std::string& look) const {
  // The kind, so that different kinds never share a look.
  Put(look, typeid(*this).hash_code());
  // Screen position, not Left and Top, so moving a parent changes its children's looks too.
  Put(look, ScreenLeft());
  Put(look, ScreenTop());
  Put(look, Width);
  Put(look, Height);
  Put(look, Enabled);
}

void Button::AppendLook(std::string& look) const {
  Control::AppendLook(look);
  Put(look, Caption);
  // tracking_ stays out of the look because only pressed_ and hot_ change what is drawn.
  Put(look, hot_);
  Put(look, pressed_);
  Put(look, Focused);
}

void Button::Paint(Picture& image) const {
  ButtonState state = ButtonState::Normal;
  // Precedence: disabled over pressed, pressed over hover, and keyboard focus alone looks like
  // hover.
  if (!Enabled)
    state = ButtonState::Disabled;
  else if (pressed_)
    state = ButtonState::Pressed;
  else if (hot_ || Focused)
    state = ButtonState::Hover;
  PaintButton(image, ScreenLeft(), ScreenTop(), Width, Height, Caption, state);
  if (Focused && Enabled) {
    // The focus rectangle, two pixels wide, four inside the edge.
    const Color focus = Rgb(187, 187, 0);
    // DrawLine corners are inclusive: Width-5 puts the outer line four pixels in on every side,
    // and the second pass (i 1) draws one pixel further in.
    const int l = ScreenLeft() + 4, t = ScreenTop() + 4, r = ScreenLeft() + Width - 5, b = ScreenTop() + Height - 5;
    for (int i = 0; i < 2; ++i) {
      DrawLine(image, l + i, t + i, r - i, t + i, focus);
      DrawLine(image, r - i, t + i, r - i, b - i, focus);
      DrawLine(image, r - i, b - i, l + i, b - i, focus);
      DrawLine(image, l + i, b - i, l + i, t + i, focus);
    }
  }
}

void Button::HandleMouseDown(Window& w, MouseButton b, int x, int y) {
  // A disabled button ignores presses, so no later move or release can make a click.
  if (!Enabled) return;
  if (b == MouseButton::Left) tracking_ = pressed_ = true;
  Control::HandleMouseDown(w, b, x, y);
}

void Button::HandleMouseMove(Window& w, int x, int y) {
  // Outside the rectangle, hot_ and pressed_ clear; while tracking_, moving back inside shows the
  // button pressed again.
  const bool inside = x >= 0 && x < Width && y >= 0 && y < Height;
  hot_ = inside && Enabled;
  pressed_ = tracking_ && inside;
  if (Enabled) Control::HandleMouseMove(w, x, y);
}

void Button::HandleMouseUp(Window& w, MouseButton b, int x, int y) {
  bool click = false;
  if (b == MouseButton::Left && tracking_) {
    // A click needs a left press on the button and a release inside it. Releasing outside cancels
    // the click, and both flags clear either way.
    click = Enabled && x >= 0 && x < Width && y >= 0 && y < Height;
    tracking_ = pressed_ = false;
  }
  if (!Enabled) return;
  if (click && OnClick) OnClick();
  Control::HandleMouseUp(w, b, x, y);
}

// --- ListBox -----------------------------------------------------------------

namespace {

// The smallest scroll that shows index in a window of rows: top 0, rows 5 and index 7 give 3, so
// entries 3 to 7 show. With no selection (-1), top stays where it is.
int KeepInView(int top, int index, int rows) {
  if (index < 0) return top;
  if (index < top) return index;
  if (index >= top + rows) return index - rows + 1;
  return top;
}

// About 70% of the row, rounded: a 13-pixel row gives (91+5)/10 = 9 points.
Font ListFont(int itemHeight) { return SmallFont((itemHeight * 7 + 5) / 10); }

}  // namespace

// Height minus the outline: Height 100 with ItemHeight 13 gives 7 rows.
int ListBox::VisibleRows() const { return std::max(1, (Height - 2) / std::max(1, ItemHeight)); }

bool ListBox::HasScrollBar() const { return static_cast<int>(Items.size()) > VisibleRows(); }

int ListBox::TopIndex() const {
  const int n = static_cast<int>(Items.size()), rows = VisibleRows();
  int top = topIndex_;
  // If ItemIndex was set from outside since the last scroll, the view moves to show it without
  // storing anything (this is const). The clamp also covers Items shrinking.
  if (ItemIndex != seenIndex_ && ItemIndex < n) top = KeepInView(top, ItemIndex, rows);
  return std::clamp(top, 0, std::max(0, n - rows));
}

void ListBox::ScrollTo(int top) {
  topIndex_ = std::clamp(top, 0, std::max(0, static_cast<int>(Items.size()) - VisibleRows()));
  // Records the selection as seen, so a scroll by the bar is not undone by TopIndex pulling the
  // selection back into view.
  seenIndex_ = ItemIndex;
}

void ListBox::Select(int index) {
  // TopIndex is read before ItemIndex changes, so the view moves only as far as needed from where
  // it stood.
  const int top = KeepInView(TopIndex(), index, VisibleRows());
  ItemIndex = index;
  ScrollTo(top);
}

int ListBox::ItemAt(int y) const {
  const int h = std::max(1, ItemHeight);
  const int rel = y - 1;
  // rel counts from the first row under the outline, and negative values round toward minus
  // infinity: y 0 gives TopIndex()-1, so a drag above the list reaches the entry before.
  return TopIndex() + (rel >= 0 ? rel / h : -((-rel + h - 1) / h));
}

void ListBox::ThumbGeometry(int& top, int& height) const {
  const int track = Height - 2, n = static_cast<int>(Items.size()), rows = VisibleRows();
  // Track 98, 7 rows and 28 items give height 24 (at least 8, or the whole track if shorter). At
  // TopIndex 21, with range 21, the thumb top is 74.
  height = std::clamp(track * rows / std::max(1, n), std::min(track, 8), track);
  const int range = n - rows;
  top = range > 0 ? (track - height) * TopIndex() / range : 0;
}

void ListBox::AppendLook(std::string& look) const {
  Control::AppendLook(look);
  Put(look, Items.size());
  for (const std::string& item : Items) Put(look, item);
  Put(look, ItemIndex);
  Put(look, ItemHeight);
  Put(look, BackColor);
  // TopIndex(), not topIndex_, because that is what Paint draws from.
  Put(look, TopIndex());
}

void ListBox::Paint(Picture& image) const {
  if (Width <= 0 || Height <= 0) return;
  const int l = ScreenLeft(), t = ScreenTop();
  FillRect(image, l, t, l + Width, t + Height, BackColor);
  Outline(image, l, t, Width, Height, kOutline);

  const bool bar = HasScrollBar();
  const int innerL = l + 1, innerT = t + 1, innerB = t + Height - 1;
  const int innerR = l + Width - 1 - (bar ? kScrollBarWidth : 0);
  const int rowH = std::max(1, ItemHeight), n = static_cast<int>(Items.size());
  Font font = ListFont(rowH);
  const int textY = (rowH - TextHeight(font)) / 2;
  // Rows run from TopIndex until the items or the inner height end; the last row is cut at innerB.
  for (int i = TopIndex(), y = innerT; i < n && y < innerB; ++i, y += rowH) {
    const int rowB = std::min(y + rowH, innerB);
    const bool selected = i == ItemIndex;
    if (selected) FillRect(image, innerL, y, innerR, rowB, kSelectionBand);
    font.TextColor = selected ? kSelectionText : kText;
    DrawTextClipped(image, innerL, y, innerR, rowB, innerL + 2, y + textY, Items[i], font);
  }

  if (bar) {
    // The track is the back colour a quarter of the way to the outline, and a one-pixel outline
    // column separates it from the entries.
    FillRect(image, innerR, innerT, l + Width - 1, innerB, Mix(BackColor, kOutline, 1, 4));
    FillRect(image, innerR, innerT, innerR + 1, innerB, kOutline);
    int thumbTop = 0, thumbH = 0;
    ThumbGeometry(thumbTop, thumbH);
    // The thumb is inset one pixel at top and bottom, so a thumb of 2 pixels or less draws
    // nothing.
    FillRect(image, innerR + 2, innerT + thumbTop + 1, l + Width - 2, innerT + thumbTop + thumbH - 1, kSelectionBand);
  }
}

void ListBox::HandleMouseDown(Window& w, MouseButton b, int x, int y) {
  if (b == MouseButton::Left) {
    // Any left press takes the keyboard focus, so the arrow keys then act on the list.
    w.SetFocus(this);
    // The bar zone begins at the separator column. Presses above or below the thumb page by
    // VisibleRows; a press on the thumb keeps its grab offset for dragging.
    if (HasScrollBar() && x >= Width - 1 - kScrollBarWidth) {
      int thumbTop = 0, thumbH = 0;
      ThumbGeometry(thumbTop, thumbH);
      const int ty = y - 1;
      if (ty < thumbTop)
        ScrollTo(TopIndex() - VisibleRows());
      else if (ty >= thumbTop + thumbH)
        ScrollTo(TopIndex() + VisibleRows());
      else
        thumbGrab_ = ty - thumbTop;
    } else {
      const int index = ItemAt(y);
      // Presses on the outline or below the last entry select nothing and start no tracking.
      if (index >= 0 && index < static_cast<int>(Items.size()) && y >= 1 && y < Height - 1) {
        Select(index);
        tracking_ = true;
      }
    }
  }
  Control::HandleMouseDown(w, b, x, y);
}

void ListBox::HandleMouseMove(Window& w, int x, int y) {
  const int n = static_cast<int>(Items.size());
  if (thumbGrab_ >= 0) {
    int thumbTop = 0, thumbH = 0;
    ThumbGeometry(thumbTop, thumbH);
    const int free = Height - 2 - thumbH, range = n - VisibleRows();
    if (free > 0 && range > 0) {
      const int want = std::clamp(y - 1 - thumbGrab_, 0, free);
      // free is the track the thumb leaves over. The rounded map back to an index gives, for free
      // 74, range 21 and want 37, (777+37)/74 = 11.
      ScrollTo((want * range + free / 2) / free);
    }
  } else if (tracking_ && n > 0) {
    // Dragging with the button held moves the selection, past the edges too.
    Select(std::clamp(ItemAt(y), 0, n - 1));
  }
  Control::HandleMouseMove(w, x, y);
}

void ListBox::HandleMouseUp(Window& w, MouseButton b, int x, int y) {
  bool click = false;
  if (b == MouseButton::Left) {
    // Only a drag that began on an entry clicks; thumb drags and paging never do.
    click = tracking_ && ItemIndex >= 0 && ItemIndex < static_cast<int>(Items.size());
    tracking_ = false;
    thumbGrab_ = -1;
  }
  if (click && OnClick) OnClick();
  Control::HandleMouseUp(w, b, x, y);
}

bool ListBox::HandleKeyDown(Window& w, int key) {
  const int n = static_cast<int>(Items.size());
  // On an empty list these keys fall through to the base handler, so OnKeyDown sees them.
  if (n > 0 && (key == vk::Up || key == vk::Down || key == vk::Home || key == vk::End)) {
    // An out-of-range ItemIndex counts as none; Up and Down then both go to entry 0.
    const int cur = ItemIndex >= 0 && ItemIndex < n ? ItemIndex : -1;
    int next = cur;
    if (key == vk::Up) next = cur < 0 ? 0 : std::max(0, cur - 1);
    if (key == vk::Down) next = std::min(n - 1, cur + 1);
    if (key == vk::Home) next = 0;
    if (key == vk::End) next = n - 1;
    Select(next);
    return true;
  }
  return Control::HandleKeyDown(w, key);
}

// --- Edit --------------------------------------------------------------------

namespace {
// 60% of the height without its outline: a 22-pixel edit gives 20*6/10 = 12 points.
Font EditFont(int height) { return SmallFont((height - 2) * 6 / 10); }
}  // namespace

// Read through OnBoundary, so a Text changed from outside never yields offsets past its end or
// inside a character.
size_t Edit::SelStart() const { return OnBoundary(Text, std::min(anchor_, caret_)); }
size_t Edit::SelEnd() const { return OnBoundary(Text, std::max(anchor_, caret_)); }
size_t Edit::CaretPos() const { return OnBoundary(Text, caret_); }

void Edit::Clamp() {
  // Stores the corrected offsets back; every input handler calls this first.
  caret_ = OnBoundary(Text, caret_);
  anchor_ = OnBoundary(Text, anchor_);
}

void Edit::SelectAll() {
  anchor_ = 0;
  caret_ = Text.size();
  ScrollToCaret();
}

bool Edit::AllSelected() const { return SelStart() == 0 && SelEnd() == Text.size(); }

// Measures each boundary's prefix and keeps the one nearest x, after the outline and padding are
// removed and the scroll is added back. It starts from 0, and ties keep the earlier boundary.
size_t Edit::PositionAt(int x) const {
  const Font font = EditFont(Height);
  const int target = x - 1 - kEditPadding + scroll_;
  size_t best = 0;
  int bestDist = std::abs(target);
  // On an empty text NextChar gives 0, so pos > 0 ends the loop at once.
  for (size_t pos = NextChar(Text, 0); pos <= Text.size() && pos > 0; pos = NextChar(Text, pos)) {
    const int dist = std::abs(TextWidth(std::string_view(Text).substr(0, pos), font) - target);
    if (dist < bestDist) bestDist = dist, best = pos;
    if (pos == Text.size()) break;
  }
  return best;
}

void Edit::ScrollToCaret() {
  const Font font = EditFont(Height);
  const int room = std::max(1, Width - 2 - 2 * kEditPadding);
  const int caretX = TextWidth(std::string_view(Text).substr(0, CaretPos()), font);
  const int total = TextWidth(Text, font);
  // Moves the view only as much as needed: room 100, scroll 0 and the caret at 130 give scroll 30.
  if (caretX - scroll_ > room) scroll_ = caretX - room;
  if (caretX < scroll_) scroll_ = caretX;
  // No empty room on the right while text is scrolled out on the left.
  scroll_ = std::clamp(scroll_, 0, std::max(0, total - room));
}

void Edit::ReplaceSelection(const std::string& utf8) {
  const size_t s0 = SelStart(), s1 = SelEnd();
  Text.erase(s0, s1 - s0);
  std::string insert = utf8;
  // The limit is checked after the selection is erased, so typing over a selection may use the
  // room it freed. With MaxLength 5 and 4 characters left, typing "xyz" inserts only "x".
  if (MaxLength > 0) {
    const size_t have = CharCount(Text);
    // Text set longer than MaxLength from outside gives no room at all, rather than a wrapped
    // subtraction.
    const size_t room = have >= MaxLength ? 0 : MaxLength - have;
    size_t end = 0;
    for (size_t k = 0; k < room && end < insert.size(); ++k) end = NextChar(insert, end);
    insert.resize(end);
  }
  Text.insert(s0, insert);
  // The caret ends after the inserted text, with nothing selected.
  caret_ = anchor_ = s0 + insert.size();
}

void Edit::HandleFocusChange(bool focused) {
  focused_ = focused;
  tracking_ = false;
  // Gaining the focus selects everything, so typing replaces the text; losing it ends any drag
  // selection.
  if (focused) SelectAll();
}

void Edit::HandleMouseDown(Window& w, MouseButton b, int x, int y) {
  if (b == MouseButton::Left) {
    w.SetFocus(this);
    // Set after SetFocus, so the click position is what stands after the press.
    caret_ = anchor_ = PositionAt(x);
    tracking_ = true;
    ScrollToCaret();
  }
  Control::HandleMouseDown(w, b, x, y);
}

void Edit::HandleMouseMove(Window& w, int x, int y) {
  if (tracking_) {
    Clamp();
    // The anchor stays at the press while the caret follows the pointer, which extends the
    // selection.
    caret_ = PositionAt(x);
    ScrollToCaret();
  }
  Control::HandleMouseMove(w, x, y);
}

void Edit::HandleMouseUp(Window& w, MouseButton b, int x, int y) {
  if (b == MouseButton::Left) tracking_ = false;
  Control::HandleMouseUp(w, b, x, y);
}

bool Edit::HandleKeyDown(Window& w, int key) {
  Clamp();
  const bool selection = anchor_ != caret_;
  switch (key) {
    case vk::Back:
      // Without a selection, Backspace first selects the character before the caret, so one erase
      // serves both cases; Delete below does the same forward.
      if (!selection) anchor_ = PrevChar(Text, caret_);
      ReplaceSelection("");
      break;
    case vk::Delete:
      if (!selection) anchor_ = NextChar(Text, caret_);
      ReplaceSelection("");
      break;
    case vk::Left:
      // With a selection, Left and Right collapse it to its start or end instead of moving one
      // character.
      caret_ = anchor_ = selection ? SelStart() : PrevChar(Text, caret_);
      break;
    case vk::Right:
      caret_ = anchor_ = selection ? SelEnd() : NextChar(Text, caret_);
      break;
    case vk::Home:
      caret_ = anchor_ = 0;
      break;
    case vk::End:
      caret_ = anchor_ = Text.size();
      break;
    case vk::Paste:
      // The clipboard's text as if typed (line ends and the like are
      // cleaned as typed text is).
      HandleTextInput(w, w.GetBackend().GetClipboardText());
      return true;
    default:
      // Return, Escape and the rest are the owner's.
      return Control::HandleKeyDown(w, key);
  }
  ScrollToCaret();
  return true;
}

void Edit::HandleTextInput(Window&, const std::string& utf8) {
  Clamp();
  const std::string typed = CleanTyped(utf8, UpperCase);
  // If nothing survives cleaning (only control characters, say), the selection stays as it is.
  if (typed.empty()) return;
  ReplaceSelection(typed);
  ScrollToCaret();
}

void Edit::AppendLook(std::string& look) const {
  Control::AppendLook(look);
  Put(look, Text);
  Put(look, BackColor);
  Put(look, focused_);
  // The corrected offsets, the same ones Paint reads.
  Put(look, SelStart());
  Put(look, SelEnd());
  Put(look, CaretPos());
  Put(look, scroll_);
}

void Edit::Paint(Picture& image) const {
  if (Width <= 2 || Height <= 2) return;
  const int l = ScreenLeft(), t = ScreenTop();
  Outline(image, l, t, Width, Height, kOutline);

  // The inside is drawn apart and copied in, which clips the text to it.
  Picture inner;
  inner.SetSize(Width - 2, Height - 2, BackColor);
  const Font font = EditFont(Height);
  const int th = TextHeight(font);
  // The scroll shifts the text left inside the inner picture, which cuts off the part scrolled
  // out.
  const int textX = kEditPadding - scroll_, textY = (inner.Height() - th) / 2;
  const size_t s0 = SelStart(), s1 = SelEnd();
  const std::string_view text(Text);
  DrawText(inner, textX, textY, text, font);
  // Neither the selection band nor the caret is drawn without the focus.
  if (focused_ && s0 != s1) {
    // Selected text: the same line drawn white on the band, cut to the selection.
    const int x0 = std::max(0, textX + TextWidth(text.substr(0, s0), font));
    const int x1 = std::min(inner.Width(), textX + TextWidth(text.substr(0, s1), font));
    if (x0 < x1) {
      Picture band;
      band.SetSize(inner.Width(), inner.Height(), kSelectionBand);
      Font white = font;
      white.TextColor = kSelectionText;
      DrawText(band, textX, textY, text, white);
      // The band skips the top and bottom rows, leaving one pixel of back colour above and below.
      for (int y = 1; y < inner.Height() - 1; ++y)
        std::copy_n(band.Row(y) + 3 * x0, 3 * (x1 - x0), inner.Row(y) + 3 * x0);
    }
  } else if (focused_) {
    const int cx = textX + TextWidth(text.substr(0, CaretPos()), font);
    // Drawn only inside the visible width, spanning the text's height less a pixel at each end.
    if (cx >= 0 && cx < inner.Width())
      FillRect(inner, cx, std::max(1, textY + 1), cx + 1, std::min(inner.Height() - 1, textY + th - 1), kText);
  }
  PlainCopy(inner, image, l + 1, t + 1);
}

// --- Panel and Shape -----------------------------------------------------------

void Panel::AppendLook(std::string& look) const {
  Control::AppendLook(look);
  // The back colour is all that Panel::Paint adds to the base look.
  Put(look, BackColor);
}

void Panel::Paint(Picture& image) const {
  const int l = ScreenLeft(), t = ScreenTop();
  FillRect(image, l, t, l + Width, t + Height, BackColor);
}

void Shape::AppendLook(std::string& look) const {
  Control::AppendLook(look);
  // The kind goes in, so a rectangle and a circle of the same place and colours differ.
  Put(look, ShapeKind);
  Put(look, BrushColor);
  Put(look, PenColor);
}

void Shape::Paint(Picture& image) const {
  if (Width <= 0 || Height <= 0) return;
  const int l = ScreenLeft(), t = ScreenTop();
  // Rectangles are filled, then outlined in PenColor; every other kind goes to DrawEllipse with
  // both colours.
  if (ShapeKind == Kind::Rectangle) {
    FillRect(image, l, t, l + Width, t + Height, BrushColor);
    Outline(image, l, t, Width, Height, PenColor);
    return;
  }
  DrawEllipse(image, l, t, Width, Height, BrushColor, PenColor);
}

}  // namespace platform

// Text through SDL2_ttf, shared by the real window and the headless backend.
//
// Sections: typeface lookup (one scan of the font folders per process), the
// font cache, the cache of rendered texts, DrawText / TextBounds / TextWidth /
// TextHeight, Canvas::TextOut.
//
// The game's typeface is looked up by file name among the installed fonts;
// when it is missing, Comic Neue and then DejaVu Sans stand in. Sizes are
// points at 96 dpi, as on the desktop the game was laid out for. Fonts stay
// open for the whole process: every screen draws text every frame, and
// reopening a face each time would cost more than the frame itself.
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Errors.h"
#include "platform/Text.h"
#include "platform/I18n.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kComicNeueBold = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
constexpr const char* kComicNeueRegular = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kDejaVuRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxPointSize = 500;

// One lock for everything here: FreeType's library object is not
// thread-safe, and the caches are shared.
std::mutex& TextMutex() {
  static std::mutex m;
  return m;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool IsFontFile(const fs::path& p) {
  const std::string ext = Lower(p.extension().string());
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// Every font file under the usual font folders, found once per process.
const std::vector<fs::path>& InstalledFonts() {
  static const std::vector<fs::path> fonts = [] {
    std::vector<fs::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home && *home) {
      roots.emplace_back(fs::path(home) / ".local/share/fonts");
      roots.emplace_back(fs::path(home) / ".fonts");
    }
    std::vector<fs::path> found;
    for (const fs::path& root : roots) {
      std::error_code ec;
      if (!fs::is_directory(root, ec)) continue;
      fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
      for (; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->is_regular_file(fileEc) && IsFontFile(it->path())) found.push_back(it->path());
      }
    }
    // Directory order is arbitrary; sorting makes the choice the same on every run.
    std::sort(found.begin(), found.end());
    return found;
  }();
  return fonts;
}

// The installed file for a face: its name contains the face name (spaces
// ignored, any case). Among several, the bold one when bold is asked for,
// the plain one otherwise, and upright before italic.
std::string FindInstalledFace(const std::string& face, bool bold) {
  std::string key;
  for (char c : Lower(face))
    if (c != ' ') key += c;
  if (key.empty()) return {};
  std::string best;
  int bestScore = -1;
  for (const fs::path& p : InstalledFonts()) {
    const std::string name = Lower(p.filename().string());
    if (name.find(key) == std::string::npos) continue;
    const bool isBold = name.find("bold") != std::string::npos;
    const bool isSlanted = name.find("italic") != std::string::npos || name.find("oblique") != std::string::npos;
    const int score = (isBold == bold ? 2 : 0) + (isSlanted ? 0 : 1);
    if (score > bestScore) bestScore = score, best = p.string();
  }
  return best;
}

struct FaceChoice {
  std::string file;
  bool synthesizeBold = false;  // a bold face asked for, only a plain file found
};

FaceChoice ChooseFace(const Font& font) {
  static std::map<std::pair<std::string, bool>, FaceChoice> chosen;
  const auto key = std::make_pair(font.Face, font.Bold);
  if (auto it = chosen.find(key); it != chosen.end()) return it->second;

  FaceChoice choice;
  if (std::string file = FindInstalledFace(font.Face, font.Bold); !file.empty()) {
    choice.file = file;
    choice.synthesizeBold = font.Bold && Lower(fs::path(file).filename().string()).find("bold") == std::string::npos;
  } else {
    const char* candidates[] = {font.Bold ? kComicNeueBold : kComicNeueRegular, kComicNeueBold,
                                font.Bold ? kDejaVuBold : kDejaVuRegular, kDejaVuBold};
    for (const char* c : candidates)
      if (FileExists(c)) {
        choice.file = c;
        break;
      }
    if (choice.file.empty()) throw GameError(Tr("No usable font found (install fonts-comic-neue or fonts-dejavu-core)"));
  }
  chosen.emplace(key, choice);
  return choice;
}

void EnsureTtf() {
  static bool ready = false;
  if (ready) return;
  if (TTF_Init() != 0) throw GameError(std::string("Cannot start the font renderer. ") + TTF_GetError());
  ready = true;
}

// The open font for `font`; callers hold the text lock.
TTF_Font* OpenFont(const Font& font) {
  if (font.Size <= 0 || font.Size > kMaxPointSize)
    throw GameError("Font size " + std::to_string(font.Size) + " is out of range (1 to " +
                    std::to_string(kMaxPointSize) + " points).");
  EnsureTtf();
  const FaceChoice face = ChooseFace(font);
  // Never destroyed: text may still be drawn while other statics are torn
  // down, and the fonts stay reachable for leak checkers.
  static auto& open = *new std::map<std::tuple<std::string, int, bool>, TTF_Font*>;
  const auto key = std::make_tuple(face.file, font.Size, face.synthesizeBold);
  if (auto it = open.find(key); it != open.end()) return it->second;
  TTF_Font* f = TTF_OpenFontDPI(face.file.c_str(), font.Size, 96, 96);
  if (!f) throw GameError(CannotOpenMessage(face.file, TTF_GetError()));
  if (face.synthesizeBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  open.emplace(key, f);
  return f;
}

int WidthLocked(TTF_Font* f, const std::string& text) {
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0)
    throw GameError(std::string("Cannot measure text. ") + TTF_GetError());
  return w;
}

// A rendered text as DrawText needs it. Blended output carries the text
// colour in every pixel and the coverage in alpha, and the coverage does not
// depend on the colour, so one rendering serves the text in every colour.
struct Coverage {
  int Width = 0;               // as TTF_SizeUTF8 measures it, for TextWidth
  int W = 0, H = 0;            // the rendered surface; 0 x 0 when Width is 0
  std::vector<uint8_t> Alpha;  // W x H, rows from the top
};

Coverage Render(TTF_Font* f, std::string_view text) {
  const std::string s(text);  // SDL_ttf wants it terminated
  Coverage c;
  c.Width = WidthLocked(f, s);
  if (c.Width == 0) return c;  // only zero-width characters: nothing to render
  SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) throw GameError(std::string("Cannot draw text. ") + TTF_GetError());
  c.W = surface->w;
  c.H = surface->h;
  c.Alpha.assign(static_cast<size_t>(c.W) * c.H, 0);
  const SDL_PixelFormat* fmt = surface->format;
  if (fmt->BytesPerPixel == 4 && fmt->Amask != 0) {  // anything else would draw nothing, as it always did
    SDL_LockSurface(surface);
    uint8_t* dst = c.Alpha.data();
    for (int y = 0; y < c.H; ++y) {
      const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                          static_cast<size_t>(y) * surface->pitch);
      for (int x = 0; x < c.W; ++x) *dst++ = static_cast<uint8_t>((src[x] & fmt->Amask) >> fmt->Ashift);
    }
    SDL_UnlockSurface(surface);
  }
  SDL_FreeSurface(surface);
  return c;
}

// The coverage of recently drawn texts, least recently used dropped first.
// Every screen draws the same texts every frame, and measuring and rendering
// a line costs far more than blending it: the main menu's credits line,
// 2000 px wide and a pixel further each frame, cost a tenth of the idle
// game. Bounded in entries and in bytes, so that a screen of ever-changing
// numbers cannot make it grow.
class CoverageCache {
 public:
  static constexpr size_t kMaxEntries = 256;  // the help screen alone draws some forty lines
  static constexpr size_t kMaxBytes = 4 << 20;

  // The kept rendering of `text` in `f`, now the most recent; null when
  // it is not kept.
  const Coverage* Find(TTF_Font* f, std::string_view text) {
    const auto it = index_.find(KeyView{f, text});
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->Cov;
  }

  // Keeps `c` as the most recent unless it alone is over the byte bound;
  // returns where it is kept, or null with `c` left as it was.
  const Coverage* Keep(TTF_Font* f, std::string_view text, Coverage&& c) {
    const size_t bytes = BytesOf(text, c);
    if (bytes > kMaxBytes) return nullptr;
    entries_.push_front(Entry{f, std::string(text), std::move(c)});
    index_.emplace(KeyView{f, entries_.front().Text}, entries_.begin());
    bytes_ += bytes;
    while (entries_.size() > kMaxEntries || bytes_ > kMaxBytes) {
      const Entry& last = entries_.back();
      bytes_ -= BytesOf(last.Text, last.Cov);
      index_.erase(KeyView{last.Font, last.Text});
      entries_.pop_back();
    }
    return &entries_.front().Cov;
  }

 private:
  struct Entry {
    TTF_Font* Font;
    std::string Text;
    Coverage Cov;
  };
  // The index refers to the entries' own text: list nodes never move.
  struct KeyView {
    TTF_Font* Font;
    std::string_view Text;
    bool operator==(const KeyView&) const = default;
  };
  struct KeyHash {
    size_t operator()(const KeyView& k) const {
      return std::hash<std::string_view>()(k.Text) ^ (std::hash<const void*>()(k.Font) * 31);
    }
  };
  static size_t BytesOf(std::string_view text, const Coverage& c) { return c.Alpha.size() + text.size(); }

  std::list<Entry> entries_;  // most recent first
  std::unordered_map<KeyView, std::list<Entry>::iterator, KeyHash> index_;
  size_t bytes_ = 0;
};

CoverageCache& Cache() {
  static auto& cache = *new CoverageCache;  // never destroyed, like the fonts
  return cache;
}

// The coverage of `text` in `f`, from the cache or rendered and kept; a
// text too large to keep is rendered into `spare`. Callers hold the text lock.
const Coverage& CoverageOf(TTF_Font* f, std::string_view text, Coverage& spare) {
  if (const Coverage* c = Cache().Find(f, text)) return *c;
  spare = Render(f, text);
  if (const Coverage* c = Cache().Keep(f, text, std::move(spare))) return *c;
  return spare;
}

}  // namespace

void DrawText(Picture& pic, int x, int y, std::string_view text, const Font& font) {
  // Nothing could show: spare the lock and the renderer (a game that composes
  // no frames draws its text into an empty picture).
  if (text.empty() || pic.Empty()) return;
  if (DrawList* list = pic.Recorder()) return list->AddText(x, y, text, font);
  std::lock_guard lock(TextMutex());
  Coverage spare;
  const Coverage& c = CoverageOf(OpenFont(font), text, spare);

  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(pic.Width(), x + c.W), y1 = std::min(pic.Height(), y + c.H);
  const int r = font.TextColor.R, g = font.TextColor.G, b = font.TextColor.B;
  for (int py = y0; py < y1; ++py) {
    const uint8_t* src = c.Alpha.data() + static_cast<size_t>(py - y) * c.W + (x0 - x);
    uint8_t* dst = pic.Row(py) + 3 * x0;
    for (int px = x0; px < x1; ++px, dst += 3) {
      const int a = *src++;
      if (a == 0) continue;
      if (a == 255) {  // what the formula gives at full coverage, without the divisions
        dst[0] = static_cast<uint8_t>(b), dst[1] = static_cast<uint8_t>(g), dst[2] = static_cast<uint8_t>(r);
        continue;
      }
      dst[0] = static_cast<uint8_t>((b * a + dst[0] * (255 - a) + 127) / 255);
      dst[1] = static_cast<uint8_t>((g * a + dst[1] * (255 - a) + 127) / 255);
      dst[2] = static_cast<uint8_t>((r * a + dst[2] * (255 - a) + 127) / 255);
    }
  }
}

Rect TextBounds(int x, int y, std::string_view text, const Font& font) {
  if (text.empty()) return {};
  std::lock_guard lock(TextMutex());
  Coverage spare;
  const Coverage& c = CoverageOf(OpenFont(font), text, spare);
  if (c.W == 0 || c.H == 0) return {};
  return Rect{x, y, c.W, c.H};
}

int TextWidth(std::string_view text, const Font& font) {
  if (text.empty()) return 0;
  std::lock_guard lock(TextMutex());
  TTF_Font* f = OpenFont(font);
  // A text on screen is usually measured every frame as well (centring,
  // brushes): its kept width is the one TTF_SizeUTF8 gave.
  if (const Coverage* c = Cache().Find(f, text)) return c->Width;
  return WidthLocked(f, std::string(text));
}

std::string FitText(std::string_view text, const Font& font, int maxWidth) {
  auto cutAfter = [&](size_t letters) {  // the byte length of the first `letters` characters
    size_t at = 0;
    for (size_t n = 0; at < text.size() && n < letters; ++n)
      do ++at;
      while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
    return at;
  };
  // No letter is narrower than a pixel, so what fits is within this many.
  const size_t most = static_cast<size_t>(std::max(maxWidth, 0)) + 1;
  if (cutAfter(most) == text.size() && TextWidth(text, font) <= maxWidth) return std::string(text);
  const std::string_view dots = "...";
  size_t lo = 0, hi = most;  // lo letters fit, hi do not
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    std::string trial(text.substr(0, cutAfter(mid)));
    trial += dots;
    (TextWidth(trial, font) <= maxWidth ? lo : hi) = mid;
  }
  std::string fitted(text.substr(0, cutAfter(lo)));
  return fitted + std::string(dots);
}

Font FitFont(std::string_view text, Font font, int maxWidth, int minSize, int* width) {
  int w = TextWidth(text, font);
  while (font.Size > minSize && w > maxWidth) {
    --font.Size;
    w = TextWidth(text, font);
  }
  if (width) *width = w;
  return font;
}

std::string MissingGlyphs(std::string_view text, const Font& font) {
  std::lock_guard lock(TextMutex());
  TTF_Font* f = OpenFont(font);
  std::string missing;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) {
      missing.push_back(text[i++]);
      continue;
    }
    if (cp >= 0x20 && !TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) missing.append(text.substr(i, len));
    i += len;
  }
  return missing;
}

int TextHeight(const Font& font) {
  std::lock_guard lock(TextMutex());
  return TTF_FontHeight(OpenFont(font));
}

std::string FontFileFor(const Font& font) {
  std::lock_guard lock(TextMutex());
  return ChooseFace(font).file;
}

void Canvas::TextOut(int x, int y, std::string_view text) {
  if (!BrushClear && !text.empty())
    platform::FillRect(pic_, x, y, x + platform::TextWidth(text, font), y + TextHeight(font), BrushColor);
  DrawText(pic_, x, y, text, font);
}

}  // namespace platform

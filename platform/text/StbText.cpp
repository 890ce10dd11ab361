// Text through stb_truetype, the same in the real window, the headless
// backend and the browser: one rasteriser and the same font files give the
// same pixels everywhere.
//
// Sections: typeface lookup (one scan of the font folders per process), the
// faces at their sizes and their glyphs, laying out a line, the cache of
// rendered texts, DrawText / TextBounds / TextWidth / TextHeight,
// Canvas::TextOut.
//
// The game's typeface is looked up by file name among the installed fonts
// (or only in the folder given to UseFontFolder); when it is missing, Comic
// Neue and then DejaVu Sans stand in. Sizes are points at 96 dpi, as on the
// desktop the game was laid out for. Font files stay open for the whole
// process and every glyph is rasterised once per size: every screen draws
// text every frame, and rasterising it each time would cost more than the
// frame itself.
//
// Advances are rounded to whole pixels, as a hinting rasteriser rounds
// them; kerning moves the pen by fractions of a pixel, and each glyph stands
// at the whole pixel the pen has reached, so that one rendering of a glyph
// serves wherever it stands. The text's cell is the line's advance by the
// font's height, grown by any ink outside that; the baseline lies the
// font's ascent below the cell's top, further down when ink rises above the
// ascent. (Widths and places come out as SDL_ttf gave them on FreeType, to a
// pixel in long lines, so that layouts made with it still hold.)
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Errors.h"
#include "platform/I18n.h"
#include "platform/Text.h"
#include "platform/text/FontFile.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using fonts::FontFile;
using fonts::GlyphBox;
using fonts::GlyphImage;

constexpr const char* kComicNeueDir = "/usr/share/fonts/opentype/comic-neue";
constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kComicNeueBold = "ComicNeue-Bold.otf";
constexpr const char* kComicNeueRegular = "ComicNeue-Regular.otf";
constexpr const char* kDejaVuBold = "DejaVuSans-Bold.ttf";
constexpr const char* kDejaVuRegular = "DejaVuSans.ttf";
constexpr int kMaxPointSize = 500;
// A rendered line is cut at this width: a text of a million letters must
// not ask for gigabytes (TextWidth still gives its whole width).
constexpr int kMaxCellWidth = 1 << 15;

// One lock for everything here: the glyph and text caches are shared, and
// fonts are opened on first use.
std::mutex& TextMutex() {
  static std::mutex m;
  return m;
}

// --- typeface lookup -------------------------------------------------------------------------

// The folder given to UseFontFolder; empty: the installed fonts.
std::string& FontFolder() {
  static std::string dir;
  return dir;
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

// The font files in one folder, not below it.
std::vector<fs::path> FolderFonts(const std::string& dir) {
  std::vector<fs::path> found;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (it->is_regular_file(fileEc) && IsFontFile(it->path())) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The file for a face among `files`: its name contains the face name
// (spaces ignored, any case). Among several, the bold one when bold is asked
// for, the plain one otherwise, and upright before italic.
std::string FindFace(const std::vector<fs::path>& files, const std::string& face, bool bold) {
  std::string key;
  for (char c : Lower(face))
    if (c != ' ') key += c;
  if (key.empty()) return {};
  std::string best;
  int bestScore = -1;
  for (const fs::path& p : files) {
    const std::string name = Lower(p.filename().string());
    if (name.find(key) == std::string::npos) continue;
    const bool isBold = name.find("bold") != std::string::npos;
    const bool isSlanted = name.find("italic") != std::string::npos || name.find("oblique") != std::string::npos;
    const int score = (isBold == bold ? 2 : 0) + (isSlanted ? 0 : 1);
    if (score > bestScore) bestScore = score, best = p.string();
  }
  return best;
}

// A font file opened once for the process, or null with the reason it
// cannot be used (remembered too: a damaged file is read once).
FontFile* OpenFontFile(const std::string& path, std::string& why) {
  // Never destroyed: text may still be drawn while other statics are torn down.
  static auto& open = *new std::map<std::string, std::unique_ptr<FontFile>>;
  static auto& refused = *new std::map<std::string, std::string>;
  if (const auto it = open.find(path); it != open.end()) return it->second.get();
  if (const auto it = refused.find(path); it != refused.end()) {
    why = it->second;
    return nullptr;
  }
  try {
    return open.emplace(path, FontFile::Open(path)).first->second.get();
  } catch (const GameError& e) {
    why = refused.emplace(path, e.what()).first->second;
    return nullptr;
  }
}

struct FaceChoice {
  FontFile* File = nullptr;
  std::string Path;
  bool SynthesizeBold = false;  // a bold face asked for, only a plain file found
};

std::map<std::pair<std::string, bool>, FaceChoice>& Chosen() {
  static auto& chosen = *new std::map<std::pair<std::string, bool>, FaceChoice>;
  return chosen;
}

// The face that renders `font`: the design face when it is there and can be
// read, else the first usable stand-in. Callers hold the text lock.
const FaceChoice& ChooseFace(const Font& font) {
  const auto key = std::make_pair(font.Face, font.Bold);
  if (auto it = Chosen().find(key); it != Chosen().end()) return it->second;

  const std::string& dir = FontFolder();
  const std::string design = FindFace(dir.empty() ? InstalledFonts() : FolderFonts(dir), font.Face, font.Bold);
  auto standIn = [&](const char* installedDir, const char* name) {
    return (fs::path(dir.empty() ? installedDir : dir) / name).string();
  };
  const std::string candidates[] = {design, standIn(kComicNeueDir, font.Bold ? kComicNeueBold : kComicNeueRegular),
                                    standIn(kComicNeueDir, kComicNeueBold),
                                    standIn(kDejaVuDir, font.Bold ? kDejaVuBold : kDejaVuRegular),
                                    standIn(kDejaVuDir, kDejaVuBold)};
  std::string reasons;
  for (const std::string& c : candidates) {
    if (c.empty() || !FileExists(c)) continue;
    std::string why;
    if (FontFile* file = OpenFontFile(c, why)) {
      FaceChoice choice{file, c, false};
      choice.SynthesizeBold =
          font.Bold && c == design && Lower(fs::path(c).filename().string()).find("bold") == std::string::npos;
      return Chosen().emplace(key, choice).first->second;
    }
    if (reasons.find(why) == std::string::npos) reasons += "\n" + why;
  }
  throw GameError(Tr("No usable font found (install fonts-comic-neue or fonts-dejavu-core)") + reasons);
}

// --- the faces at their sizes and their glyphs -------------------------------------------------

// Glyph images of every face and size together stay under this; past it
// they are all dropped and rasterised again as they are drawn.
constexpr size_t kMaxGlyphBytes = 4 << 20;
size_t glyphBytes = 0;

// A face at one size: its metrics in pixels and its glyphs as drawn.
class SizedFace {
 public:
  SizedFace(FontFile& file, int points, bool synthesizeBold) : file_(file) {
    // As FreeType sizes a face: the em in 1/64 pixels at 96 dpi, rounded,
    // and the ascent and the height rounded up to whole pixels.
    const double em = std::lround(points * 64 * 96 / 72.0) / 64.0;
    scale_ = static_cast<float>(em / file.UnitsPerEm());
    auto up = [&](int units) {
      return static_cast<int>((std::llround(units * em * 64 / file.UnitsPerEm()) + 63) >> 6);
    };
    ascent_ = up(file.Ascender());
    height_ = up(file.Ascender() - file.Descender());
    // Emboldening: each glyph smeared to the right by a pixel per 16 of the em.
    if (synthesizeBold) smear_ = std::max(1, static_cast<int>(em / 16));
  }

  int Ascent() const { return ascent_; }
  int Height() const { return height_; }
  FontFile& File() { return file_; }

  struct Metrics {
    int64_t Advance64 = 0;  // 1/64 pixels
    GlyphBox Box;
  };
  const Metrics& MetricsOf(int glyph) {
    auto [it, added] = metrics_.try_emplace(glyph);
    if (added) {
      it->second.Advance64 = std::lround(file_.Advance(glyph) * scale_) * 64 + int64_t{smear_} * 64;
      it->second.Box = file_.Box(glyph, scale_);
      if (smear_ && !it->second.Box.Empty()) it->second.Box.X1 += smear_;
    }
    return it->second;
  }

  int Kerning64(int left, int right) {
    const uint32_t pair = uint32_t(left) << 16 | uint32_t(right);
    auto [it, added] = kerning_.try_emplace(pair, 0);
    if (added) it->second = static_cast<int>(std::lround(file_.Kerning(left, right) * scale_ * 64));
    return it->second;
  }

  // The glyph's coverage; stays valid until DropImages.
  const GlyphImage& ImageOf(int glyph) {
    auto [it, added] = images_.try_emplace(glyph);
    if (added) {
      it->second = file_.Render(glyph, scale_);
      if (smear_) Smear(it->second);
      glyphBytes += it->second.Alpha.size();
    }
    return it->second;
  }
  void DropImages() { images_.clear(); }

 private:
  void Smear(GlyphImage& g) const {
    const int w = g.Box.X1 - g.Box.X0, h = g.Box.Y1 - g.Box.Y0;
    if (w <= 0 || h <= 0) return;
    const int wide = w + smear_;
    std::vector<uint8_t> out(static_cast<size_t>(wide) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < wide; ++x) {
        uint8_t a = 0;
        for (int d = 0; d <= smear_; ++d)
          if (x - d >= 0 && x - d < w) a = std::max(a, g.Alpha[static_cast<size_t>(y) * w + (x - d)]);
        out[static_cast<size_t>(y) * wide + x] = a;
      }
    g.Alpha = std::move(out);
    g.Box.X1 += smear_;
  }

  FontFile& file_;
  float scale_ = 1;
  int ascent_ = 0, height_ = 0, smear_ = 0;
  std::unordered_map<int, Metrics> metrics_;
  std::unordered_map<uint32_t, int> kerning_;
  std::unordered_map<int, GlyphImage> images_;
};

std::map<std::tuple<FontFile*, int, bool>, std::unique_ptr<SizedFace>>& SizedFaces() {
  static auto& faces = *new std::map<std::tuple<FontFile*, int, bool>, std::unique_ptr<SizedFace>>;
  return faces;
}

// The face for `font` at its size; callers hold the text lock.
SizedFace& FaceFor(const Font& font) {
  if (font.Size <= 0 || font.Size > kMaxPointSize)
    throw GameError("Font size " + std::to_string(font.Size) + " is out of range (1 to " +
                    std::to_string(kMaxPointSize) + " points).");
  const FaceChoice& face = ChooseFace(font);
  auto& slot = SizedFaces()[std::make_tuple(face.File, font.Size, face.SynthesizeBold)];
  if (!slot) slot = std::make_unique<SizedFace>(*face.File, font.Size, face.SynthesizeBold);
  return *slot;
}

// --- laying out a line -------------------------------------------------------------------------

// Characters that take no room and show nothing (format and control
// characters, variation selectors), as text shapers hide them.
bool Invisible(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xAD || cp == 0x34F || cp == 0x61C ||
         (cp >= 0x180B && cp <= 0x180F) || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x206F) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF ||
         (cp >= 0xE0000 && cp <= 0xE0FFF);
}

struct Placed {
  int Glyph;
  int Pen;  // from the line's start, pixels
};

struct Line {
  int Width = 0, Height = 0;     // the cell
  int StartX = 0, Baseline = 0;  // the pen's start and the baseline in the cell
  std::vector<Placed> Glyphs;
};

Line LayOut(SizedFace& face, std::string_view text, bool placeGlyphs) {
  Line line;
  // The pen in 1/64 pixels: kerning moves it by fractions, and each glyph
  // stands at the whole pixel the pen has reached.
  int64_t pen = 0;
  int minX = 0, maxX = 0, minY = 0, maxY = face.Height(), previous = -1;
  bool any = false;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) cp = 0xFFFD, len = 1;  // a broken sequence shows as the replacement character
    i += len;
    if (Invisible(cp)) continue;
    const int glyph = face.File().GlyphFor(cp);
    if (previous >= 0) pen += face.Kerning64(previous, glyph);
    const SizedFace::Metrics& m = face.MetricsOf(glyph);
    const int x = static_cast<int>(pen >> 6);
    if (!m.Box.Empty()) {
      minX = std::min(minX, x + m.Box.X0), maxX = std::max(maxX, x + m.Box.X1);
      minY = std::min(minY, face.Ascent() + m.Box.Y0), maxY = std::max(maxY, face.Ascent() + m.Box.Y1);
    }
    if (placeGlyphs) line.Glyphs.push_back(Placed{glyph, x});
    pen += m.Advance64;
    previous = glyph;
    any = true;
  }
  maxX = std::max(maxX, static_cast<int>(pen >> 6));
  if (!any || maxX <= minX) return Line{};
  line.Width = maxX - minX;
  line.Height = maxY - minY;
  line.StartX = -minX;
  line.Baseline = face.Ascent() - minY;
  return line;
}

// --- the cache of rendered texts ---------------------------------------------------------------

// A rendered text as DrawText needs it: the coverage does not depend on the
// colour, so one rendering serves the text in every colour.
struct Coverage {
  int Width = 0;               // the laid-out width, for TextWidth
  int W = 0, H = 0;            // the cell; 0 x 0 when Width is 0
  std::vector<uint8_t> Alpha;  // W x H, rows from the top
};

Coverage Render(SizedFace& face, std::string_view text) {
  if (glyphBytes > kMaxGlyphBytes) {
    for (auto& [key, f] : SizedFaces()) f->DropImages();
    glyphBytes = 0;
  }
  const Line line = LayOut(face, text, true);
  Coverage c;
  c.Width = line.Width;
  if (c.Width == 0) return c;  // only invisible characters: nothing to render
  c.W = std::min(line.Width, kMaxCellWidth);
  c.H = line.Height;
  c.Alpha.assign(static_cast<size_t>(c.W) * c.H, 0);
  for (const Placed& p : line.Glyphs) {
    const GlyphImage& g = face.ImageOf(p.Glyph);
    const int gw = g.Box.X1 - g.Box.X0, gh = g.Box.Y1 - g.Box.Y0;
    if (g.Alpha.empty()) continue;
    const int left = line.StartX + p.Pen + g.Box.X0, top = line.Baseline + g.Box.Y0;
    const int x0 = std::max(0, left), x1 = std::min(c.W, left + gw);
    const int y0 = std::max(0, top), y1 = std::min(c.H, top + gh);
    for (int y = y0; y < y1; ++y) {
      const uint8_t* src = g.Alpha.data() + static_cast<size_t>(y - top) * gw + (x0 - left);
      uint8_t* dst = c.Alpha.data() + static_cast<size_t>(y) * c.W + x0;
      // Glyphs that touch add up, as the coverage of one shape would.
      for (int x = x0; x < x1; ++x, ++src, ++dst) *dst = static_cast<uint8_t>(std::min(255, *dst + *src));
    }
  }
  return c;
}

// The coverage of recently drawn texts, least recently used dropped first.
// Every screen draws the same texts every frame, and laying out and
// rendering a line costs far more than blending it: the main menu's credits
// line, 2000 px wide and a pixel further each frame, cost a tenth of the
// idle game. Bounded in entries and in bytes, so that a screen of
// ever-changing numbers cannot make it grow.
class CoverageCache {
 public:
  static constexpr size_t kMaxEntries = 256;  // the help screen alone draws some forty lines
  static constexpr size_t kMaxBytes = 4 << 20;

  // The kept rendering of `text` in `face`, now the most recent; null when
  // it is not kept.
  const Coverage* Find(const SizedFace* face, std::string_view text) {
    const auto it = index_.find(KeyView{face, text});
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->Cov;
  }

  // Keeps `c` as the most recent unless it alone is over the byte bound;
  // returns where it is kept, or null with `c` left as it was.
  const Coverage* Keep(const SizedFace* face, std::string_view text, Coverage&& c) {
    const size_t bytes = BytesOf(text, c);
    if (bytes > kMaxBytes) return nullptr;
    entries_.push_front(Entry{face, std::string(text), std::move(c)});
    index_.emplace(KeyView{face, entries_.front().Text}, entries_.begin());
    bytes_ += bytes;
    while (entries_.size() > kMaxEntries || bytes_ > kMaxBytes) {
      const Entry& last = entries_.back();
      bytes_ -= BytesOf(last.Text, last.Cov);
      index_.erase(KeyView{last.Face, last.Text});
      entries_.pop_back();
    }
    return &entries_.front().Cov;
  }

 private:
  struct Entry {
    const SizedFace* Face;
    std::string Text;
    Coverage Cov;
  };
  // The index refers to the entries' own text: list nodes never move.
  struct KeyView {
    const SizedFace* Face;
    std::string_view Text;
    bool operator==(const KeyView&) const = default;
  };
  struct KeyHash {
    size_t operator()(const KeyView& k) const {
      return std::hash<std::string_view>()(k.Text) ^ (std::hash<const void*>()(k.Face) * 31);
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

// The coverage of `text` in `face`, from the cache or rendered and kept; a
// text too large to keep is rendered into `spare`. Callers hold the text lock.
const Coverage& CoverageOf(SizedFace& face, std::string_view text, Coverage& spare) {
  if (const Coverage* c = Cache().Find(&face, text)) return *c;
  spare = Render(face, text);
  if (const Coverage* c = Cache().Keep(&face, text, std::move(spare))) return *c;
  return spare;
}

}  // namespace

void UseFontFolder(const std::string& dir) {
  std::lock_guard lock(TextMutex());
  FontFolder() = dir;
  Chosen().clear();
}

void DrawText(Picture& pic, int x, int y, std::string_view text, const Font& font) {
  // Nothing could show: spare the lock and the renderer (a game that composes
  // no frames draws its text into an empty picture).
  if (text.empty() || pic.Empty()) return;
  if (DrawList* list = pic.Recorder()) return list->AddText(x, y, text, font);
  std::lock_guard lock(TextMutex());
  Coverage spare;
  const Coverage& c = CoverageOf(FaceFor(font), text, spare);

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
  const Coverage& c = CoverageOf(FaceFor(font), text, spare);
  if (c.W == 0 || c.H == 0) return {};
  return Rect{x, y, c.W, c.H};
}

int TextWidth(std::string_view text, const Font& font) {
  if (text.empty()) return 0;
  std::lock_guard lock(TextMutex());
  SizedFace& face = FaceFor(font);
  // A text on screen is usually measured every frame as well (centring,
  // brushes): its kept width is the one the layout gave.
  if (const Coverage* c = Cache().Find(&face, text)) return c->Width;
  return LayOut(face, text, false).Width;
}

std::string FitText(std::string_view text, const Font& font, int maxWidth) {
  auto cutAfter = [&](size_t letters) {  // the byte length of the first `letters` characters
    size_t at = 0;
    for (size_t n = 0; at < text.size() && n < letters; ++n) do
        ++at;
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
  FontFile& file = FaceFor(font).File();
  std::string missing;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) {
      missing.push_back(text[i++]);
      continue;
    }
    if (cp >= 0x20) {
      const int glyph = file.GlyphFor(cp);
      if (glyph == 0 || !file.Drawable(glyph)) missing.append(text.substr(i, len));
    }
    i += len;
  }
  return missing;
}

int TextHeight(const Font& font) {
  std::lock_guard lock(TextMutex());
  return FaceFor(font).Height();
}

std::string FontFileFor(const Font& font) {
  std::lock_guard lock(TextMutex());
  return ChooseFace(font).Path;
}

void Canvas::TextOut(int x, int y, std::string_view text) {
  if (!BrushClear && !text.empty())
    platform::FillRect(pic_, x, y, x + platform::TextWidth(text, font), y + TextHeight(font), BrushColor);
  DrawText(pic_, x, y, text, font);
}

}  // namespace platform

// The contact sheet: every picture of the installation on one PNG, read back
// from the written files with the game's own readers and blended through its
// own DrawMasked, so the sheet shows exactly what the game will load.
//
// Sections of this file:
//   1. Items: one picture each, composited over a checkerboard
//   2. The catalogue: which files go into which section
//   3. Layout and drawing
#include <algorithm>
#include <cstdio>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "gfx/Compositing.h"
#include "platform/ImageFiles.h"
#include "tools/gen/Gen.h"
#include "tools/gen/contact.h"

namespace gen {
namespace {

namespace fs = std::filesystem;

// --- 1. Items ------------------------------------------------------------------

struct Item {
  std::string Name;  // the file name shown under the picture
  std::string Size;  // "w x h" and how it is shown
  platform::Picture Pic;
  bool Fault = false;  // drawn as a placeholder with a red label
  platform::Picture Zoom = {};  // small sprites again at kZoom times, beside Pic
  bool Derived = false;         // made by the game from another file, not a file itself

  int ContentW() const { return Pic.Width() + (Zoom.Empty() ? 0 : kZoomGap + Zoom.Width()); }
  int ContentH() const { return std::max(Pic.Height(), Zoom.Height()); }
  static constexpr int kZoomGap = 6;
};

// Light and dark squares, so both pale and dark edges of a sprite show.
constexpr int kChecker = 8;
constexpr platform::Color kCheckLight{226, 226, 226}, kCheckDark{150, 150, 150};

platform::Picture Checkerboard(int w, int h) {
  platform::Picture pic(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pic.SetPixel(x, y, ((x / kChecker + y / kChecker) % 2) ? kCheckDark : kCheckLight);
  return pic;
}

// Sprites this small are hard to judge at their own size; they are shown a
// second time, blown up by whole pixels.
constexpr int kSmall = 50, kZoom = 3;

platform::Picture Enlarged(const platform::Picture& pic, int k) {
  platform::Picture big(pic.Width() * k, pic.Height() * k);
  for (int y = 0; y < big.Height(); ++y)
    for (int x = 0; x < big.Width(); ++x) big.SetPixel(x, y, pic.Pixel(x / k, y / k));
  return big;
}

// The sprite through its mask over a fresh checkerboard, at 1:1 and, when
// small, enlarged.
void Composite(Item& it, const platform::Picture& pic, const platform::Picture& mask) {
  it.Pic = Checkerboard(pic.Width(), pic.Height());
  DrawMasked(pic, mask, 0, 0, 0, it.Pic);
  if (pic.Width() <= kSmall && pic.Height() <= kSmall) {
    it.Zoom = Checkerboard(kZoom * pic.Width(), kZoom * pic.Height());
    DrawMasked(Enlarged(pic, kZoom), Enlarged(mask, kZoom), 0, 0, 0, it.Zoom);
    it.Size += ", and at " + std::to_string(kZoom) + "x";
  }
}

std::string SizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

Item Placeholder(const std::string& name, const std::string& why) {
  std::fprintf(stderr, "zumbrel-gen: contact sheet: %s: %s\n", name.c_str(), why.c_str());
  // Under the picture only the reason: the file name is already there.
  const size_t afterPath = why.find("\". ");
  Item it{name, afterPath == std::string::npos ? why : why.substr(afterPath + 3), {}, true};
  it.Pic.SetSize(48, 48, platform::Color{200, 40, 40});
  return it;
}

// A sprite through its mask, the way the game draws it (DrawMasked, fade 0).
Item Masked(const fs::path& dir, const std::string& name, const std::string& mask) {
  const std::string file = name + ".bmp", maskFile = mask + ".bmp";
  if (!fs::exists(dir / file)) return Placeholder(file, "missing");
  if (!fs::exists(dir / maskFile)) return Placeholder(file, maskFile + " missing");
  try {
    const platform::Picture pic = platform::LoadBmp((dir / file).string());
    const platform::Picture m = platform::LoadBmp((dir / maskFile).string());
    if (m.Width() < pic.Width() || m.Height() < pic.Height())
      return Placeholder(file, maskFile + " smaller than the picture");
    Item it{file, SizeText(pic.Width(), pic.Height()), {}};
    Composite(it, pic, m);
    return it;
  } catch (const std::exception& e) {
    return Placeholder(file, e.what());
  }
}

// A picture the game copies without a mask (the dialogs' control pictures).
Item Plain(const fs::path& dir, const std::string& name) {
  const std::string file = name + ".bmp";
  if (!fs::exists(dir / file)) return Placeholder(file, "missing");
  try {
    platform::Picture pic = platform::LoadBmp((dir / file).string());
    return Item{file, SizeText(pic.Width(), pic.Height()), std::move(pic)};
  } catch (const std::exception& e) {
    return Placeholder(file, e.what());
  }
}

// The grey copy the pack screen makes of a badge for a closed pack.
Item GreyBadge(const fs::path& dir, int n) {
  Item colour = Masked(dir, "Pack" + std::to_string(n), "Pack" + std::to_string(n) + "M");
  if (colour.Fault) return colour;
  const std::string name = "Pack" + std::to_string(n);
  const platform::Picture pic = platform::LoadBmp((dir / (name + ".bmp")).string());
  const platform::Picture m = platform::LoadBmp((dir / (name + "M.bmp")).string());
  platform::Picture grey;
  MakeGreyCopy(pic, grey);
  Item it{name + ".bmp", "grey copy", {}};
  Composite(it, grey, m);
  it.Derived = true;
  return it;
}

// Backgrounds at half size: the 2 x 2 average of the decoded JPEG.
Item Background(const fs::path& dir, const std::string& file) {
  if (!fs::exists(dir / file)) return Placeholder(file, "missing");
  try {
    const platform::Picture full = platform::LoadJpeg((dir / file).string());
    const int w = full.Width() / 2, h = full.Height() / 2;
    if (w == 0 || h == 0) return Placeholder(file, "too small to show");
    platform::Picture half(w, h);
    for (int y = 0; y < h; ++y) {
      const uint8_t* a = full.Row(2 * y);
      const uint8_t* b = full.Row(2 * y + 1);
      uint8_t* d = half.Row(y);
      for (int i = 0; i < 3 * w; ++i) {
        const int x = i / 3, c = i % 3;
        const int sum = a[6 * x + c] + a[6 * x + 3 + c] + b[6 * x + c] + b[6 * x + 3 + c];
        d[i] = static_cast<uint8_t>((sum + 2) / 4);
      }
    }
    return Item{file, SizeText(full.Width(), full.Height()) + ", shown at 1/2", std::move(half)};
  } catch (const std::exception& e) {
    return Placeholder(file, e.what());
  }
}

// Cursors at twice their size, so their outline can be judged; the hot spot
// is marked by a small red cross.
Item Cursor(const fs::path& dir, const std::string& file) {
  if (!fs::exists(dir / file)) return Placeholder(file, "missing");
  try {
    const platform::CursorImage cur = platform::LoadCursorFile((dir / file).string());
    const int w = 2 * cur.Width, h = 2 * cur.Height;
    Item it{file, SizeText(cur.Width, cur.Height) + ", hot " + std::to_string(cur.HotX) + "," +
                      std::to_string(cur.HotY) + ", shown 2x",
            Checkerboard(w, h)};
    platform::Picture colour(w, h), mask(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = &cur.Rgba[4 * (static_cast<size_t>(y / 2) * cur.Width + x / 2)];
        colour.SetPixel(x, y, platform::Color{p[0], p[1], p[2]});
        mask.SetPixel(x, y, platform::Color{p[3], p[3], p[3]});
      }
    DrawMasked(colour, mask, 0, 0, 0, it.Pic);
    const int hx = 2 * cur.HotX + 1, hy = 2 * cur.HotY + 1;
    for (int d = -3; d <= 3; ++d) {
      if (hx + d >= 0 && hx + d < w && hy >= 0 && hy < h) it.Pic.SetPixel(hx + d, hy, {230, 0, 0});
      if (hy + d >= 0 && hy + d < h && hx >= 0 && hx < w) it.Pic.SetPixel(hx, hy + d, {230, 0, 0});
    }
    return it;
  } catch (const std::exception& e) {
    return Placeholder(file, e.what());
  }
}

// --- 2. The catalogue ------------------------------------------------------------

struct Group {
  std::string Title;  // may be empty
  std::vector<Item> Items;
};
struct Section {
  std::string Title;
  std::vector<Group> Groups;
};

std::vector<Section> Catalogue(const fs::path& dir) {
  std::set<std::string> used;  // every file shown or used as a mask
  auto masked = [&](const std::string& name, const std::string& mask) {
    used.insert(name + ".bmp");
    used.insert(mask + ".bmp");
    return Masked(dir, name, mask);
  };
  auto plain = [&](const std::string& name) {
    used.insert(name + ".bmp");
    return Plain(dir, name);
  };
  std::vector<Section> sheet;

  sheet.push_back({"Board", {{"", {masked("CellD", "CellM"), masked("Cell1", "CellM"),
                                   masked("Cell2", "CellM"), masked("Sel", "SelM"),
                                   masked("Over", "SelM"), masked("Lock0", "LockM"),
                                   masked("Lock1", "LockM")}}}});

  Section objects{"Objects by theme", {}};
  for (int t = 1; t <= 4; ++t) {
    Group g{"Theme " + std::to_string(t), {}};
    for (int s = 1; s <= 5; ++s) {
      const std::string name = "Obj" + std::to_string(t) + std::to_string(s);
      g.Items.push_back(masked(name, name + "M"));
    }
    objects.Groups.push_back(std::move(g));
  }
  sheet.push_back(std::move(objects));

  Section hud{"Interface", {{"Tools and time bar", {}}, {"Tool bar and score box", {}}}};
  for (int i = 1; i <= 4; ++i)
    hud.Groups[0].Items.push_back(masked("Tool" + std::to_string(i), "Tool" + std::to_string(i) + "M"));
  for (int i = 1; i <= 3; ++i)
    hud.Groups[0].Items.push_back(masked("Tim" + std::to_string(i), "Tim" + std::to_string(i) + "M"));
  // The blinking fill of a running-out clock takes the place of Tim2.
  hud.Groups[0].Items.push_back(masked("Tim4", "Tim2M"));
  hud.Groups[1].Items.push_back(masked("Down", "DownM"));
  hud.Groups[1].Items.push_back(masked("Box", "BoxM"));
  sheet.push_back(std::move(hud));

  Section packs{"Packs", {{"Open", {}}, {"Closed (as the game greys them)", {}}}};
  for (int n = 1; n <= 5; ++n) {
    packs.Groups[0].Items.push_back(masked("Pack" + std::to_string(n), "Pack" + std::to_string(n) + "M"));
    packs.Groups[1].Items.push_back(GreyBadge(dir, n));
  }
  sheet.push_back(std::move(packs));

  sheet.push_back({"Bee & dialog",
                   {{"", {masked("Bee", "BeeM"), masked("BeeS", "BeeSM"), masked("BeeN", "BeeNM"),
                          masked("Msg", "MsgM"), masked("Dlg", "DlgM")}},
                    {"Dialog controls (copied without mask)",
                     {plain("PlayerMenu"), plain("OpsMenu"), plain("ContinueMenu"), plain("GameMenu")}}}});

  Section backs{"Backgrounds", {{"", {}}}};
  used.insert("back.jpg");
  backs.Groups[0].Items.push_back(Background(dir, "back.jpg"));
  for (int t = 1; t <= 4; ++t) {
    const std::string file = "back" + std::to_string(t) + ".jpg";
    used.insert(file);
    backs.Groups[0].Items.push_back(Background(dir, file));
  }
  sheet.push_back(std::move(backs));

  Section cursors{"Cursors", {{"", {}}}};
  for (const char* file : {"def.cur", "hand.cur", "trash.cur", "bomb.cur", "fire.cur"}) {
    used.insert(file);
    cursors.Groups[0].Items.push_back(Cursor(dir, file));
  }
  sheet.push_back(std::move(cursors));

  // Anything the list above does not know yet, so a new picture is never
  // missing from the sheet: "XM.bmp" beside "X.bmp" is taken for X's mask.
  std::vector<std::string> rest;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    if ((ext == ".bmp" || ext == ".jpg" || ext == ".cur") && !used.count(file)) rest.push_back(file);
  }
  std::sort(rest.begin(), rest.end());
  Group other{"", {}};
  for (const std::string& file : rest) {
    const std::string stem = fs::path(file).stem().string();
    const std::string ext = fs::path(file).extension().string();
    if (ext == ".jpg") {
      other.Items.push_back(Background(dir, file));
    } else if (ext == ".cur") {
      other.Items.push_back(Cursor(dir, file));
    } else if (stem.size() > 1 && stem.back() == 'M' &&
               fs::exists(dir / (stem.substr(0, stem.size() - 1) + ".bmp"))) {
      continue;  // a mask, shown through its picture
    } else if (fs::exists(dir / (stem + "M.bmp"))) {
      other.Items.push_back(Masked(dir, stem, stem + "M"));
    } else {
      other.Items.push_back(Plain(dir, stem));
    }
  }
  if (!other.Items.empty()) sheet.push_back({"Other", {std::move(other)}});
  return sheet;
}

// --- 3. Layout and drawing ---------------------------------------------------------

constexpr int kSheetW = 1400, kMargin = 28, kGap = 18;
constexpr double kTitleSize = 22, kGroupSize = 14, kLabelSize = 12;
constexpr int kTitleH = 42, kGroupH = 24, kLabelH = 16;

struct Placed {
  const Item* It;
  int X, Y;    // the cell's top-left
  int CellW;   // picture or label, whichever is wider
};
struct Text {
  std::string S;
  int X, Y;
  double Size;
  bool Bold;
};

void SetFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

int TextWidth(cairo_t* cr, const std::string& s, double size, bool bold) {
  SetFont(cr, size, bold);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return static_cast<int>(e.x_advance + 0.999);
}

}  // namespace

void WriteContactSheet(const fs::path& dir) {
  const std::vector<Section> sheet = Catalogue(dir);

  // First pass: place everything, measuring text on a scratch surface.
  Surface scratch(8, 8);
  std::vector<Placed> placed;
  std::vector<Text> texts;
  std::vector<int> rules;  // y of the line under each section title
  int count = 0;
  int y = kMargin + 34;
  for (const Section& sec : sheet) {
    texts.push_back({sec.Title, kMargin, y + 24, kTitleSize, true});
    rules.push_back(y + 32);
    y += kTitleH + 4;
    for (const Group& g : sec.Groups) {
      if (!g.Title.empty()) {
        texts.push_back({g.Title, kMargin, y + 14, kGroupSize, true});
        y += kGroupH;
      }
      int x = kMargin, rowH = 0;
      for (const Item& it : g.Items) {
        const int cellW = std::max({it.ContentW(), TextWidth(scratch.cr(), it.Name, kLabelSize, true),
                                    TextWidth(scratch.cr(), it.Size, kLabelSize, false)});
        if (x > kMargin && x + cellW > kSheetW - kMargin) {
          y += rowH + kGap;
          x = kMargin;
          rowH = 0;
        }
        placed.push_back({&it, x, y, cellW});
        rowH = std::max(rowH, it.ContentH() + 6 + 2 * kLabelH);
        x += cellW + kGap;
        if (!it.Derived) ++count;
      }
      y += rowH + kGap;
    }
    y += 10;
  }
  const int sheetH = y + kMargin - kGap;

  Surface out(kSheetW, sheetH, true);
  cairo_t* cr = out.cr();
  cairo_set_source_rgb(cr, 0.96, 0.95, 0.92);
  cairo_paint(cr);
  SetFont(cr, 26, true);
  cairo_set_source_rgb(cr, 0.15, 0.13, 0.10);
  cairo_move_to(cr, kMargin, kMargin + 10);
  cairo_show_text(cr, "Zumbrel: every picture of the installation");
  SetFont(cr, 13, false);
  const std::string note = std::to_string(count) +
                           " files as the game loads them; sprites drawn through their masks over a checkerboard";
  cairo_move_to(cr, kMargin + TextWidth(cr, "Zumbrel: every picture of the installation", 26, true) + 18,
                kMargin + 10);
  SetFont(cr, 13, false);
  cairo_show_text(cr, note.c_str());

  for (const Text& t : texts) {
    SetFont(cr, t.Size, t.Bold);
    cairo_set_source_rgb(cr, 0.15, 0.13, 0.10);
    cairo_move_to(cr, t.X, t.Y);
    cairo_show_text(cr, t.S.c_str());
  }
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0.55, 0.50, 0.42);
  for (int ry : rules) {
    cairo_move_to(cr, kMargin, ry + 0.5);
    cairo_line_to(cr, kSheetW - kMargin, ry + 0.5);
    cairo_stroke(cr);
  }

  for (const Placed& p : placed) {
    const Item& it = *p.It;
    const int px = p.X + (p.CellW - it.ContentW()) / 2;
    const int py = p.Y + (it.ContentH() - it.Pic.Height()) / 2;
    out.Paste(it.Pic, px, py);
    // A thin frame shows where the picture's rectangle ends.
    cairo_set_source_rgb(cr, 0.45, 0.42, 0.38);
    cairo_rectangle(cr, px - 0.5, py - 0.5, it.Pic.Width() + 1, it.Pic.Height() + 1);
    cairo_stroke(cr);
    if (!it.Zoom.Empty()) {
      const int zx = px + it.Pic.Width() + Item::kZoomGap;
      out.Paste(it.Zoom, zx, p.Y);
      cairo_set_source_rgb(cr, 0.45, 0.42, 0.38);
      cairo_rectangle(cr, zx - 0.5, p.Y - 0.5, it.Zoom.Width() + 1, it.Zoom.Height() + 1);
      cairo_stroke(cr);
    }
    const int ty = p.Y + it.ContentH() + 6 + 11;
    if (it.Fault)
      cairo_set_source_rgb(cr, 0.8, 0.05, 0.05);
    else
      cairo_set_source_rgb(cr, 0.15, 0.13, 0.10);
    SetFont(cr, kLabelSize, true);
    cairo_move_to(cr, p.X + (p.CellW - TextWidth(cr, it.Name, kLabelSize, true)) / 2, ty);
    SetFont(cr, kLabelSize, true);
    cairo_show_text(cr, it.Name.c_str());
    if (!it.Fault) cairo_set_source_rgb(cr, 0.35, 0.32, 0.28);
    SetFont(cr, kLabelSize, false);
    cairo_move_to(cr, p.X + (p.CellW - TextWidth(cr, it.Size, kLabelSize, false)) / 2, ty + kLabelH);
    SetFont(cr, kLabelSize, false);
    cairo_show_text(cr, it.Size.c_str());
  }

  platform::SavePng(out.ToPicture(), (dir / "contact-sheet.png").string());
}

}  // namespace gen

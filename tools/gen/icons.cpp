// The desktop icons, written as PNG in the hicolor sizes and once as SVG,
// all from the same drawing code, into OUTDIR/icons/:
//   - the game's: a honey hexagon tile of the board holding the red round
//     brilliant of kind 1;
//   - a shared level file's (*.zlevel), in icons/mime/: a sheet of paper with
//     a folded corner carrying a little honeycomb and the same gem, so a
//     file manager shows it as a document that belongs to the game.
//
// The icon must read at 16 px in a panel as well as at 512 px in a software
// centre, so the drawing drops detail as it shrinks: below 48 px the gem is a
// glossy ball without facets and the tile has no honeycomb grain; the rim is
// never thinner than one pixel.
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/gen/Gen.h"

namespace gen {
namespace {

constexpr double kPi = std::numbers::pi;
const Rgb kHoneyLight = Hex(0xFFE27A), kHoney = Hex(0xF6AE2D), kHoneyDeep = Hex(0xD27A0C), kAmberRim = Hex(0x6E3A06),
          kGemRed = Hex(0xE3262E);

// A flat-topped hexagon around (cx, cy): corners r to the left and right,
// flat edges h above and below, each corner rounded off `round` along both
// of its edges.
void RoundedHex(cairo_t* cr, double cx, double cy, double r, double h, double round) {
  const Pt p[6] = {{cx + r, cy}, {cx + r / 2, cy + h}, {cx - r / 2, cy + h},
                   {cx - r, cy}, {cx - r / 2, cy - h}, {cx + r / 2, cy - h}};
  auto toward = [round](Pt a, Pt b) {
    const double t = round / std::hypot(b.x - a.x, b.y - a.y);
    return Pt{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  };
  cairo_new_sub_path(cr);
  for (int i = 0; i < 6; ++i) {
    const Pt corner = p[i], in = toward(corner, p[(i + 5) % 6]), out = toward(corner, p[(i + 1) % 6]);
    if (i == 0)
      cairo_move_to(cr, in.x, in.y);
    else
      cairo_line_to(cr, in.x, in.y);
    cairo_curve_to(cr, corner.x, corner.y, corner.x, corner.y, out.x, out.y);
  }
  cairo_close_path(cr);
}

void Polygon(cairo_t* cr, const std::vector<Pt>& pts) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  cairo_close_path(cr);
}

// The tile: honey body lit from the upper left, a grain of little cells at
// large sizes, a bevel and a dark rim.
void DrawTile(cairo_t* cr, double px, int size) {
  const double c = 0.5;
  const double rim = std::max(px, 0.03);
  const double r = 0.5 - rim / 2 - 0.25 * px;
  // Regular, except that at small sizes, where the rim is one pixel, the
  // flat edges are moved to the middle of a pixel row so they stay crisp.
  double h = r * std::sqrt(3.0) / 2;
  if (size < 48) h = (std::floor(h * size) + 0.5) / size;
  const double round = 0.07;

  // A soft shadow under the tile lifts it from light backgrounds.
  if (size >= 32) {
    for (int i = 3; i >= 1; --i) {
      RoundedHex(cr, c, c + 0.018, r + i * 0.004, h + i * 0.004, round);
      SetColour(cr, {0, 0, 0}, 0.07);
      cairo_fill(cr);
    }
  }

  RoundedHex(cr, c, c, r, h, round);
  cairo_path_t* outline = cairo_copy_path(cr);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, c - h, 0, c + h);
  AddStop(body, 0.0, kHoneyLight);
  AddStop(body, 0.45, kHoney);
  AddStop(body, 1.0, kHoneyDeep);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);

  cairo_save(cr);
  cairo_append_path(cr, outline);
  cairo_clip(cr);
  cairo_new_path(cr);
  // Light from the upper left.
  cairo_pattern_t* light = cairo_pattern_create_radial(0.3, 0.25, 0.02, 0.35, 0.3, 0.55);
  AddStop(light, 0.0, {1, 1, 1}, 0.45);
  AddStop(light, 1.0, {1, 1, 1}, 0.0);
  cairo_set_source(cr, light);
  cairo_paint(cr);
  cairo_pattern_destroy(light);
  if (size >= 48) {
    cairo_set_line_width(cr, std::max(px, 0.006));
    HoneycombLines(cr, 0, 0, 1, 1, 0.075);
    SetColour(cr, kHoneyDeep, 0.35);
    cairo_stroke(cr);
  }
  cairo_restore(cr);

  // Bevel: a bright upper inner edge and a deep lower one.
  if (size >= 24) {
    const double bevel = std::max(px, 0.028);
    const double in = rim / 2 + bevel / 2;
    RoundedHex(cr, c, c, r - in, h - in, round * 0.8);
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, c - r, 0, c + r);
    AddStop(edge, 0.0, {1, 1, 1}, 0.75);
    AddStop(edge, 0.5, {1, 1, 1}, 0.0);
    AddStop(edge, 0.6, kAmberRim, 0.0);
    AddStop(edge, 1.0, kAmberRim, 0.45);
    cairo_set_source(cr, edge);
    cairo_set_line_width(cr, bevel);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
  }

  cairo_append_path(cr, outline);
  SetColour(cr, kAmberRim);
  cairo_set_line_width(cr, rim);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_path_destroy(outline);
}

void Glint(cairo_t* cr, double cx, double cy, double s, double alpha) {
  StarPath(cr, cx, cy, s, s * 0.2, 4, 0);
  SetColour(cr, {1, 1, 1}, alpha);
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, s * 0.28, 0, 2 * kPi);
  cairo_fill(cr);
}

// The gem, a round brilliant seen from above. Faceted from 48 px up; below,
// the facets would only turn into mud, so it is a glossy ball there.
void DrawGem(cairo_t* cr, double px, int size) {
  const double c = 0.5, r = size < 24 ? 0.25 : 0.27;
  const double rim = std::max(px, 0.022);
  const Rgb base = kGemRed;

  // Contact shadow on the tile.
  if (size >= 24) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, c + 0.012, c + 0.025, r + rim, 0, 2 * kPi);
    SetColour(cr, kAmberRim, 0.35);
    cairo_fill(cr);
  }

  if (size < 48) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_pattern_t* ball = cairo_pattern_create_radial(c - 0.1, c - 0.11, 0.01, c, c, r * 1.1);
    AddStop(ball, 0.0, Lighter(base, 0.6));
    AddStop(ball, 0.4, base);
    AddStop(ball, 1.0, Darker(base, 0.45));
    cairo_set_source(cr, ball);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(ball);
    SetColour(cr, Darker(base, 0.62));
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, c - 0.085, c - 0.09, std::max(0.07, 1.1 * px), 0, 2 * kPi);
    SetColour(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
    return;
  }

  const std::vector<Pt> girdle = RegularPoints(c, c, r, 12, -kPi / 12);
  const std::vector<Pt> table = RegularPoints(c, c, r * 0.47, 12, -kPi / 12);
  Polygon(cr, girdle);
  SetColour(cr, Darker(base, 0.62));
  cairo_set_line_width(cr, rim * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);

  const double lx = -0.55, ly = -0.83;  // towards the light
  const double seam = std::max(0.5 * px, 0.002);
  auto facet = [&](const std::vector<Pt>& pts, double lit) {
    lit = std::clamp(lit, -1.0, 1.0);
    Polygon(cr, pts);
    SetColour(cr, lit > 0 ? Lighter(base, 0.7 * lit) : Darker(base, -0.55 * lit));
    cairo_fill_preserve(cr);
    SetColour(cr, Darker(base, 0.55), 0.35);
    cairo_set_line_width(cr, seam);
    cairo_stroke(cr);
  };
  for (size_t i = 0; i < girdle.size(); ++i) {
    const size_t j = (i + 1) % girdle.size();
    const Pt a = girdle[i], b = girdle[j], ta = table[i], tb = table[j];
    const Pt m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    double nx = b.y - a.y, ny = -(b.x - a.x);
    const double len = std::hypot(nx, ny);
    nx /= len;
    ny /= len;
    const double tx = (b.x - a.x) / len * 0.45, ty = (b.y - a.y) / len * 0.45;
    facet({a, m, ta}, 0.9 * ((nx - tx) * lx + (ny - ty) * ly) + 0.05);
    facet({m, b, tb}, 0.9 * ((nx + tx) * lx + (ny + ty) * ly) - 0.05);
    facet({m, tb, ta}, 0.6 * (nx * lx + ny * ly) + 0.22);
  }
  Polygon(cr, table);
  cairo_pattern_t* t = cairo_pattern_create_linear(c - r * 0.5, c - r * 0.5, c + r * 0.5, c + r * 0.5);
  AddStop(t, 0, Lighter(base, 0.45));
  AddStop(t, 0.5, base);
  AddStop(t, 1, Darker(base, 0.2));
  cairo_set_source(cr, t);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(t);
  SetColour(cr, Lighter(base, 0.6), 0.6);
  cairo_set_line_width(cr, seam * 1.2);
  cairo_stroke(cr);

  // Roundness over the facets: lit above, deep below.
  cairo_save(cr);
  Polygon(cr, girdle);
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, c - r, 0, c + r);
  AddStop(g, 0, {1, 1, 1}, 0.2);
  AddStop(g, 0.45, {1, 1, 1}, 0.0);
  AddStop(g, 0.7, {0, 0, 0}, 0.0);
  AddStop(g, 1, {0, 0, 0}, 0.25);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);

  Glint(cr, c - r * 0.42, c - r * 0.46, std::max(r * 0.34, 2.2 * px), 0.95);
}

// Draws the icon filling a size x size box at the origin.
void DrawIcon(cairo_t* cr, int size) {
  cairo_save(cr);
  cairo_scale(cr, size, size);
  const double px = 1.0 / size;
  DrawTile(cr, px, size);
  DrawGem(cr, px, size);
  cairo_restore(cr);
}

// The level file's sheet: cream paper with a folded upper right corner and
// the amber rim of the tiles.
void DrawSheet(cairo_t* cr, double px, int size) {
  const double rim = std::max(px, 0.03);
  const double left = 0.16 + rim / 2, right = 0.84 - rim / 2, top = 0.04 + rim / 2, bottom = 0.96 - rim / 2;
  const double fold = 0.22;
  auto outline = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, right - fold, top);
    cairo_line_to(cr, right, top + fold);
    cairo_line_to(cr, right, bottom);
    cairo_line_to(cr, left, bottom);
    cairo_close_path(cr);
  };
  if (size >= 32) {
    for (int i = 3; i >= 1; --i) {
      cairo_save(cr);
      cairo_translate(cr, 0.01 + i * 0.002, 0.015 + i * 0.003);
      outline();
      cairo_restore(cr);
      SetColour(cr, {0, 0, 0}, 0.07);
      cairo_fill(cr);
    }
  }
  outline();
  cairo_pattern_t* paper = cairo_pattern_create_linear(0, top, 0, bottom);
  AddStop(paper, 0.0, Hex(0xFFFCF2));
  AddStop(paper, 1.0, Hex(0xF4E5C0));
  cairo_set_source(cr, paper);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(paper);
  SetColour(cr, kAmberRim);
  cairo_set_line_width(cr, rim);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // The fold, its back a shade of honey.
  cairo_new_path(cr);
  cairo_move_to(cr, right - fold, top);
  cairo_line_to(cr, right - fold, top + fold);
  cairo_line_to(cr, right, top + fold);
  cairo_close_path(cr);
  SetColour(cr, Mix(kHoneyLight, Hex(0xF4E5C0), 0.5));
  cairo_fill_preserve(cr);
  SetColour(cr, kAmberRim);
  cairo_stroke(cr);
}

// A patch of the board on the sheet: seven honey cells (three at small
// sizes, where seven would blur into one), the middle one holding the gem.
void DrawSheetBoard(cairo_t* cr, double px, int size) {
  const bool small = size < 32;
  const double r = small ? 0.15 : 0.105, h = r * std::sqrt(3.0) / 2;
  const double cx = 0.5, cy = 0.6;
  std::vector<Pt> cells;
  if (small) {
    // Three cells around one corner: two above each other and one beside.
    cells = {{cx - 0.75 * r, cy - h}, {cx - 0.75 * r, cy + h}, {cx + 0.75 * r, cy}};
  } else {
    cells = {{cx, cy},
             {cx, cy - 2 * h},
             {cx, cy + 2 * h},
             {cx - 1.5 * r, cy - h},
             {cx + 1.5 * r, cy - h},
             {cx - 1.5 * r, cy + h},
             {cx + 1.5 * r, cy + h}};
  }
  const double rim = std::max(px, 0.012);
  for (const Pt& c : cells) {
    RoundedHex(cr, c.x, c.y, r - rim / 2, h - rim / 2, 0.2 * r);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, c.y - h, 0, c.y + h);
    AddStop(body, 0.0, kHoneyLight);
    AddStop(body, 0.5, kHoney);
    AddStop(body, 1.0, kHoneyDeep);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColour(cr, kAmberRim);
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
  }
  if (small) return;
  // The gem of the game's icon, drawn into the middle cell at its own scale
  // (so it drops its facets as the icon shrinks, as the game's does).
  const double box = 2.6 * r;
  cairo_save(cr);
  cairo_translate(cr, cx - box / 2, cy - box / 2);
  cairo_scale(cr, box, box);
  const int boxPx = std::max(1, static_cast<int>(std::lround(box * size)));
  DrawGem(cr, 1.0 / boxPx, boxPx);
  cairo_restore(cr);
}

void DrawLevelFileIcon(cairo_t* cr, int size) {
  cairo_save(cr);
  cairo_scale(cr, size, size);
  const double px = 1.0 / size;
  DrawSheet(cr, px, size);
  DrawSheetBoard(cr, px, size);
  cairo_restore(cr);
}

void Check(cairo_surface_t* s, const std::string& what) {
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + what + ": " + cairo_status_to_string(cairo_surface_status(s)));
}

// One icon in every hicolor size as "NAME-SIZE.png" and once as "NAME.svg"
// (the 256 px drawing, kept as vectors) in `folder`.
void WriteIconSet(const std::filesystem::path& folder, const std::string& name, void (*draw)(cairo_t*, int)) {
  std::filesystem::create_directories(folder);
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    draw(cr, size);
    cairo_destroy(cr);
    const std::string file = (folder / (name + "-" + std::to_string(size) + ".png")).string();
    const cairo_status_t status = cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("cannot write " + file + ": " + cairo_status_to_string(status));
  }
  const std::string svg = (folder / (name + ".svg")).string();
  cairo_surface_t* s = cairo_svg_surface_create(svg.c_str(), 256, 256);
  Check(s, svg);
  cairo_t* cr = cairo_create(s);
  draw(cr, 256);
  cairo_destroy(cr);
  cairo_surface_finish(s);
  Check(s, svg);
  cairo_surface_destroy(s);
}

}  // namespace

void WriteIcons(const std::filesystem::path& dir) {
  WriteIconSet(dir / "icons", "io.github.zumbrel.Zumbrel", DrawIcon);
  // In a folder of their own: the site's icons are made from every
  // "*-SIZE.png" beside the game's.
  WriteIconSet(dir / "icons" / "mime", "application-x-zumbrel-level", DrawLevelFileIcon);
}

}  // namespace gen

// The level simulator's reporting half: the summary of a level's games, the
// plain table, the Markdown report and the small shape pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "gfx/Catalogue.h"
#include "gfx/Compositing.h"
#include "tools/levelsim/LevelSim.h"

namespace levelsim {

namespace {

std::string Format(const char* fmt, double v) {
  // An infinite median or margin, which comes from uncleared games, prints as "-".
  if (!std::isfinite(v)) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

std::string Slides(const LevelData& d) {
  if (d.SlideFromLeft && d.SlideFromRight) return "both";
  if (d.SlideFromLeft) return "left";
  if (d.SlideFromRight) return "right";
  return "none";
}

std::string Themes(const LevelData& d) {
  std::string s;
  // Each theme is written as one character: themes 1 and 3 give "13".
  for (uint8_t t : d.Themes) s += static_cast<char>('0' + t);
  return s;
}

std::string Won(const LevelSummary& s) { return std::to_string(s.Won) + "/" + std::to_string(s.Games.size()); }

// A pointer to an int member lets one helper average either Moves or Shuffles.
double AverageOf(const std::vector<GameResult>& games, int GameResult::*field) {
  // An empty list gives 0 instead of dividing by zero.
  if (games.empty()) return 0;
  double sum = 0;
  for (const GameResult& g : games) sum += g.*field;
  return sum / static_cast<double>(games.size());
}

}  // namespace

LevelSummary Summarize(LevelId id, const LevelData& data, std::vector<GameResult> games, double limitFactor) {
  LevelSummary s;
  s.Id = id;
  s.Data = data;
  s.Games = std::move(games);
  // For example, a file limit of 120 with factor 1.5 judges the games by 180 s.
  s.Limit = data.TimeLimit * limitFactor;
  const levelcheck::GamesCount c = levelcheck::CountGames(s.Games, s.Limit);
  s.Won = c.Won;
  s.Cleared = c.Cleared;
  s.Median = c.Median;
  s.Min = c.Min;
  s.Max = c.Max;
  s.Margin = c.Margin;

  const size_t n = s.Games.size();
  if (!c.WonEnough)
    s.Verdict = "TOO HARD";
  else if (s.Margin < OkMargin)
    s.Verdict = "TIGHT";
  else
    s.Verdict = "OK";
  // Won often enough needs a limit above the time of the game at the share's
  // place; the margin needs one OkMargin times the median.
  if (n > 0) {
    // Every game's time, an uncleared one endless.
    std::vector<double> sorted;
    for (const GameResult& g : s.Games)
      sorted.push_back(g.Cleared ? g.ClockSeconds : std::numeric_limits<double>::infinity());
    std::sort(sorted.begin(), sorted.end());
    // k is the number of games that must be won. With a share of 0.9 and n = 10, k = 9, and the
    // 1e-9 stops a product like 9.0000000001 from rounding up to 10. With n = 3, 2.7 rounds up to
    // 3.
    const size_t k = static_cast<size_t>(std::ceil(OkWonShare * static_cast<double>(n) - 1e-9));
    // beat is the k-th fastest time. max(k, 1) keeps the index valid if k rounds to 0. reach is
    // the limit the margin asks for.
    const double beat = sorted[std::max<size_t>(k, 1) - 1], reach = OkMargin * s.Median;
    // No OkLimit is set when too few games were cleared (beat is infinite) or the median is
    // infinite.
    if (std::isfinite(beat) && std::isfinite(reach) && limitFactor > 0) {
      // The result is in file seconds, so it is divided by limitFactor before rounding up to tens.
      // For example, beat 85 and reach 72 with factor 1 give ceil(8.5) = 9 tens, or 90.
      int tens = static_cast<int>(std::ceil(std::max(beat, reach) / limitFactor / 10));
      // The scaled limit must lie strictly above beat. With beat 90 and reach 80, 9 tens gives
      // exactly 90, so it becomes 10 tens, or 100.
      if (tens * 10 * limitFactor <= beat) ++tens;
      // Capped at the largest value a uint16_t time limit holds.
      s.OkLimit = std::min(tens * 10, 65535);
    }
  }
  // The cap shown comes from a default SimOptions.
  if (s.Cleared < static_cast<int>(n))
    s.Verdict += " (" + std::to_string(n - s.Cleared) + " not cleared in " +
                 Format("%.0f", SimOptions{}.CapSeconds / 60) + " min)";
  return s;
}

std::string TableHeader() {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%-7s %5s %-6s %-6s %5s %6s %7s %7s %7s %6s %5s %6s %5s  %s", "level", "kinds",
                "slides", "themes", "limit", "won", "median", "min", "max", "margin", "moves", "shuffl", "ok-at",
                "verdict");
  return buf;
}

std::string TableRow(const LevelSummary& s) {
  char buf[256];
  // The averages of moves and shuffles print as plain numbers, and an OkLimit of 0 prints as "-".
  std::snprintf(buf, sizeof buf, "%-7s %5d %-6s %-6s %5s %6s %7s %7s %7s %6s %5.0f %6.1f %5s  %s", s.Id.Name().c_str(),
                s.Data.ObjectKindCount, Slides(s.Data).c_str(), Themes(s.Data).c_str(), Format("%.0f", s.Limit).c_str(),
                Won(s).c_str(), Format("%.1f", s.Median).c_str(), Format("%.1f", s.Min).c_str(),
                Format("%.1f", s.Max).c_str(), Format("%.2f", s.Margin).c_str(), AverageOf(s.Games, &GameResult::Moves),
                AverageOf(s.Games, &GameResult::Shuffles), s.OkLimit ? std::to_string(s.OkLimit).c_str() : "-",
                s.Verdict.c_str());
  return buf;
}

std::string MarkdownReport(const std::vector<LevelSummary>& levels, bool pictures) {
  std::string md =
      "| Pack | Level | Shape | Kinds | Slides | Themes | Time limit | Won | Median | Margin | Verdict |\n"
      "|---|---|---|---|---|---|---|---|---|---|---|\n";
  char pack[16];
  for (const LevelSummary& s : levels) {
    // The pack is zero-padded to three digits, e.g. 16 becomes "016".
    std::snprintf(pack, sizeof pack, "%03d", static_cast<int>(s.Id.Pack));
    const std::string name = s.Id.Name();
    md += "| " + std::string(pack) + " | " + std::to_string(s.Id.Index) + " | " +
          (pictures ? "![" + name + "](levels/" + name + ".png)" : std::string()) + " | " +
          std::to_string(s.Data.ObjectKindCount) + " | " + Slides(s.Data) + " | " + Themes(s.Data) + " | " +
          Format("%.0f", s.Limit) + " s | " + Won(s) + " | " +
          (std::isfinite(s.Median) ? Format("%.0f", s.Median) + " s" : std::string("not cleared")) + " | " +
          Format("%.2f", s.Margin) + " | " + s.Verdict + " |\n";
  }
  return md;
}

// --- shape pictures -----------------------------------------------------------------

CellTiles LoadCellTiles(const std::string& dataDir) {
  // Adds a trailing slash when missing, so dataDir can be given either way.
  const std::string dir = dataDir.ends_with('/') ? dataDir : dataDir + "/";
  CellTiles t;
  t.Floors[0] = LoadPictureFile(dir, "CellD.bmp");
  t.Floors[1] = LoadPictureFile(dir, "Cell1.bmp");
  t.Floors[2] = LoadPictureFile(dir, "Cell2.bmp");
  t.FloorMask = LoadPictureFile(dir, "CellM.bmp");
  // Nets[0] stays empty, since a lock strength of 0 draws no net.
  t.Nets[1] = LoadPictureFile(dir, "Lock0.bmp");
  t.Nets[2] = LoadPictureFile(dir, "Lock1.bmp");
  t.NetMask = LoadPictureFile(dir, "LockM.bmp");
  // Each floor and net picture is checked against the mask it is drawn with.
  for (const platform::Picture& p : t.Floors) CheckMask(p, t.FloorMask);
  CheckMask(t.Nets[1], t.NetMask);
  CheckMask(t.Nets[2], t.NetMask);
  return t;
}

platform::Picture ShapePicture(const LevelData& level, const CellTiles& tiles) {
  constexpr int Scale = 3, Width = 480, Height = 390;
  // The board's cells span 476 x 378 pixels from (30, 30) on the play screen.
  constexpr int ShiftX = 30 - (Width - 476) / 2, ShiftY = 30 - (Height - 378) / 2;
  platform::Picture full;
  full.SetSize(Width, Height, platform::Rgb(24, 22, 30));
  for (int c = 0; c < BoardCols; ++c)
    for (int r = 0; r < BoardRows; ++r) {
      const uint8_t code = level.Codes[CellIndex(c, r)];
      // A code of 0 is no cell, which leaves the dark background.
      if (code == 0) continue;
      const int x = CellPosX(c) - ShiftX, y = CellPosY(c, r) - ShiftY;
      // The floor is drawn first, so any net lands on top of it.
      DrawMasked(tiles.Floors[FloorHardness(code)], tiles.FloorMask, x, y, 0, full);
      if (const int net = LockStrength(code)) DrawMasked(tiles.Nets[net], tiles.NetMask, x, y, 0, full);
    }

  // 480 / 3 by 390 / 3 gives 160 x 130.
  platform::Picture small(Width / Scale, Height / Scale);
  for (int y = 0; y < small.Height(); ++y)
    for (int x = 0; x < small.Width(); ++x) {
      int sum[3] = {};
      for (int dy = 0; dy < Scale; ++dy) {
        // Rows hold three bytes per pixel, so p points at the left pixel of this 3 x 3 block.
        const uint8_t* p = full.Row(y * Scale + dy) + 3 * x * Scale;
        // i % 3 adds each colour channel of the block's three pixels in this row.
        for (int i = 0; i < 3 * Scale; ++i) sum[i % 3] += p[i];
      }
      uint8_t* q = small.Row(y) + 3 * x;
      // Adding Scale * Scale / 2 = 4 rounds to nearest: a channel sum of 13 gives (13 + 4) / 9 =
      // 1.
      for (int k = 0; k < 3; ++k) q[k] = static_cast<uint8_t>((sum[k] + Scale * Scale / 2) / (Scale * Scale));
    }
  return small;
}

}  // namespace levelsim

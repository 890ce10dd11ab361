// zumbrel-gen OUTDIR [LEVELDIR]
//
// Writes the game's whole installation data into OUTDIR: pictures and masks,
// backgrounds, cursors, sounds, the 100 level files and a contact sheet of
// every picture (contact-sheet.png). The help animations are filmed by
// zumbrel-record afterwards.
// LEVELDIR holds the level sources (pack-001.txt ...); by default the levels
// folder beside this source file.
#include <cairo.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <filesystem>
#include <string>

#include "platform/ImageFiles.h"
#include "tools/gen/Gen.h"
#include "tools/gen/contact.h"

namespace gen {
namespace {

void Require(bool ok, const char* what) {
  if (!ok) throw std::logic_error(what);
}

}  // namespace

void WriteArt(const Art& art, const std::filesystem::path& dir) {
  // Pictures that share a mask must have the same coverage.
  Require(art.Cell[0].Mask.SamePixels(art.Cell[1].Mask) && art.Cell[0].Mask.SamePixels(art.Cell[2].Mask),
          "the three cell floors must share one outline");
  Require(art.Sel.Mask.SamePixels(art.Over.Mask), "both highlights must share one mask");
  Require(art.Lock[0].Mask.SamePixels(art.Lock[1].Mask), "both nets must share one mask");

  SaveSprite(art.Cell[0], dir, "CellD", "CellM");
  SaveSprite(art.Cell[1], dir, "Cell1", "");
  SaveSprite(art.Cell[2], dir, "Cell2", "");
  SaveSprite(art.Sel, dir, "Sel", "SelM");
  SaveSprite(art.Over, dir, "Over", "");
  SaveSprite(art.Lock[0], dir, "Lock0", "LockM");
  SaveSprite(art.Lock[1], dir, "Lock1", "");
  for (int t = 1; t <= 4; ++t)
    for (int s = 1; s <= 5; ++s) {
      const std::string name = "Obj" + std::to_string(t) + std::to_string(s);
      SaveSprite(art.Object[t - 1][s - 1], dir, name, name + "M");
    }
  for (int i = 1; i <= 4; ++i)
    SaveSprite(art.Tool[i - 1], dir, "Tool" + std::to_string(i), "Tool" + std::to_string(i) + "M");
  for (int i = 1; i <= 3; ++i)
    SaveSprite(art.Tim[i - 1], dir, "Tim" + std::to_string(i), "Tim" + std::to_string(i) + "M");
  SavePicture(art.TimAlt, dir, "Tim4");
  for (int i = 1; i <= 5; ++i)
    SaveSprite(art.Pack[i - 1], dir, "Pack" + std::to_string(i), "Pack" + std::to_string(i) + "M");
  SaveSprite(art.ToolBar, dir, "Down", "DownM");
  SaveSprite(art.Box, dir, "Box", "BoxM");
  SaveSprite(art.Bee, dir, "Bee", "BeeM");
  SaveSprite(art.BeeSpeaking, dir, "BeeS", "BeeSM");
  SaveSprite(art.BeeSilent, dir, "BeeN", "BeeNM");
  SaveSprite(art.Bubble, dir, "Msg", "MsgM");
  SaveSprite(art.Dialog, dir, "Dlg", "DlgM");
  WriteDialogControls(art, dir);

  platform::SaveJpeg(art.Background[0], (dir / "back.jpg").string(), 90);
  for (int t = 1; t <= 4; ++t)
    platform::SaveJpeg(art.Background[t], (dir / ("back" + std::to_string(t) + ".jpg")).string(), 90);
}

void WriteIcons(const std::filesystem::path& dir);  // icons.cpp: the desktop icon

}  // namespace gen

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: zumbrel-gen OUTDIR [LEVELDIR]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::filesystem::path levels =
      argc == 3 ? std::filesystem::path(argv[2]) : std::filesystem::path(__FILE__).parent_path() / "levels";
  try {
    std::filesystem::create_directories(out);
    // The level sources first: a mistake there is the likeliest, and it is
    // reported before anything else is drawn.
    gen::WriteLevels(levels, out);
    gen::Art art;
    gen::DrawBoardArt(art);
    gen::DrawObjects(art);
    gen::DrawHud(art);
    gen::DrawBee(art);
    gen::DrawBackgrounds(art);
    gen::DrawDialog(art);
    gen::WriteArt(art, out);
    gen::WriteCursors(art, out);
    gen::WriteSounds(out);
    gen::WriteIcons(out);
    gen::WriteContactSheet(out);
    // Cairo keeps font and pattern caches until told to let go; freeing them
    // keeps a leak checker's report about our own memory only.
    cairo_debug_reset_static_data();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zumbrel-gen: %s\n", e.what());
    return 1;
  }
  return 0;
}

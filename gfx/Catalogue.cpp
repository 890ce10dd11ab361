/*
 * Loads the start-up pictures from one directory into a Catalogue, empties the slots that are
 * composed or filled later, and builds the grey pack badges and the menu background with the bee
 * drawn in. LoadPictureFile picks the JPEG or BMP reader by the file's ending and stores the file
 * name in the picture, which CheckMask then quotes in its error. A failing load or check throws
 * and leaves the catalogue partly filled.
 */
#include "gfx/Catalogue.h"

#include "gfx/Compositing.h"
#include "platform/Errors.h"
#include "platform/ImageFiles.h"

using platform::Picture;

Picture LoadPictureFile(const std::string& dir, const std::string& name) {
  const std::string path = dir + name;
  // The length test sends a bare ".jpg" to the BMP reader, and the comparison is case-sensitive,
  // so "X.JPG" is also read as BMP.
  const bool jpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
  Picture p = jpeg ? platform::LoadJpeg(path) : platform::LoadBmp(path);
  p.Name = name;
  return p;
}

void CheckMask(const Picture& sprite, const Picture& mask) {
  // Only a mask smaller in either side is refused; a larger one is fine, since clipping uses the
  // smaller of the two sizes.
  if (mask.Width() < sprite.Width() || mask.Height() < sprite.Height())
    throw platform::GameError("The mask \"" + mask.Name + "\" (" + std::to_string(mask.Width()) + " x " +
                              std::to_string(mask.Height()) + ") is smaller than its picture \"" + sprite.Name +
                              "\" (" + std::to_string(sprite.Width()) + " x " + std::to_string(sprite.Height()) +
                              ").");
}

void LoadCatalogue(Catalogue& c, const std::string& dir) {
  auto load = [&](Picture& p, const std::string& name) { p = LoadPictureFile(dir, name); };
  // n[0] is unused; n[1..5] give names such as "Tool1.bmp".
  const std::string n[] = {"", "1", "2", "3", "4", "5"};

  c.LevelBackground = Picture();
  c.LevelBackgroundClean = Picture();
  load(c.CellD, "CellD.bmp");
  load(c.Cell1, "Cell1.bmp");
  load(c.Cell2, "Cell2.bmp");
  load(c.CellM, "CellM.bmp");
  load(c.Sel, "Sel.bmp");
  load(c.Over, "Over.bmp");
  load(c.SelM, "SelM.bmp");
  // The loop bounds match the array slots: tools up to 4, time bar pictures up to 3, packs and
  // object slots up to 5.
  for (int i = 1; i <= 5; ++i) {
    c.ObjectPictures[i] = Picture();
    c.ObjectMasks[i] = Picture();
    if (i <= 4) {
      load(c.ToolPictures[i], "Tool" + n[i] + ".bmp");
      load(c.ToolMasks[i], "Tool" + n[i] + "M.bmp");
    }
    if (i <= 3) {
      load(c.TimPictures[i], "Tim" + n[i] + ".bmp");
      load(c.TimMasks[i], "Tim" + n[i] + "M.bmp");
    }
    load(c.PackPictures[i], "Pack" + n[i] + ".bmp");
    load(c.PackMasks[i], "Pack" + n[i] + "M.bmp");
    // The grey badge is copied from the colour picture loaded just above.
    MakeGreyCopy(c.PackPictures[i], c.PackGreyPictures[i]);
  }
  // Tim4 gets no mask, as TimMasks holds only [1..3].
  load(c.TimPictures[4], "Tim4.bmp");
  load(c.Lock0, "Lock0.bmp");
  load(c.Lock1, "Lock1.bmp");
  load(c.LockM, "LockM.bmp");
  load(c.Down, "Down.bmp");
  c.ToolBarPicture = Picture();
  load(c.DownM, "DownM.bmp");
  load(c.Box, "Box.bmp");
  load(c.BoxM, "BoxM.bmp");
  load(c.Bee, "Bee.bmp");
  load(c.BeeM, "BeeM.bmp");
  load(c.BeeS, "BeeS.bmp");
  load(c.BeeSM, "BeeSM.bmp");
  load(c.BeeN, "BeeN.bmp");
  load(c.BeeNM, "BeeNM.bmp");
  load(c.Msg, "Msg.bmp");
  load(c.MsgM, "MsgM.bmp");
  load(c.Dlg, "Dlg.bmp");
  load(c.DlgM, "DlgM.bmp");
  load(c.GameMenu, "GameMenu.bmp");
  load(c.MenuBackground, "back.jpg");
  c.MenuBackground.Name = "MenuBackground";
  // The bee's mask is checked here, before its draw, because the checks below do not include it.
  CheckMask(c.Bee, c.BeeM);
  // A fade of 0 draws the bee at full mask strength.
  DrawMasked(c.Bee, c.BeeM, 510, 280, 0, c.MenuBackground);
  load(c.PlayerMenu, "PlayerMenu.bmp");
  load(c.OpsMenu, "OpsMenu.bmp");
  load(c.ContinueMenu, "ContinueMenu.bmp");

  // Every sprite is drawn through its mask: check them all once here.
  for (const Picture* cell : {&c.CellD, &c.Cell1, &c.Cell2}) CheckMask(*cell, c.CellM);
  CheckMask(c.Sel, c.SelM);
  CheckMask(c.Over, c.SelM);
  for (int i = 1; i <= 4; ++i) CheckMask(c.ToolPictures[i], c.ToolMasks[i]);
  for (int i = 1; i <= 3; ++i) CheckMask(c.TimPictures[i], c.TimMasks[i]);
  for (int i = 1; i <= 5; ++i) CheckMask(c.PackPictures[i], c.PackMasks[i]);
  CheckMask(c.Lock0, c.LockM);
  CheckMask(c.Lock1, c.LockM);
  CheckMask(c.Down, c.DownM);
  CheckMask(c.Box, c.BoxM);
  CheckMask(c.BeeS, c.BeeSM);
  CheckMask(c.BeeN, c.BeeNM);
  CheckMask(c.Msg, c.MsgM);
  CheckMask(c.Dlg, c.DlgM);
}

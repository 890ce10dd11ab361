// The installation data that zumbrel-gen writes into the game folder: every
// file the game loads is there and readable in the form the game expects,
// and a broken level source is refused with its file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "boa/BOA.h"
#include "platform/ImageFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGameDir = ZB_GAME_DIR;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every picture with the mask it is drawn through ("" for plain copies).
std::vector<std::pair<std::string, std::string>> PicturesWithMasks() {
  std::vector<std::pair<std::string, std::string>> v = {
      {"CellD", "CellM"}, {"Cell1", "CellM"},   {"Cell2", "CellM"},   {"Sel", "SelM"},   {"Over", "SelM"},
      {"Lock0", "LockM"}, {"Lock1", "LockM"},   {"Down", "DownM"},    {"Box", "BoxM"},   {"Bee", "BeeM"},
      {"BeeS", "BeeSM"},  {"BeeN", "BeeNM"},    {"Msg", "MsgM"},      {"Dlg", "DlgM"},   {"Tim4", "Tim2M"},
      {"GameMenu", ""},   {"ContinueMenu", ""}, {"PlayerMenu", ""},   {"OpsMenu", ""},
  };
  for (int i = 1; i <= 4; ++i) v.push_back({"Tool" + std::to_string(i), "Tool" + std::to_string(i) + "M"});
  for (int i = 1; i <= 3; ++i) v.push_back({"Tim" + std::to_string(i), "Tim" + std::to_string(i) + "M"});
  for (int i = 1; i <= 5; ++i) v.push_back({"Pack" + std::to_string(i), "Pack" + std::to_string(i) + "M"});
  for (int t = 1; t <= 4; ++t)
    for (int s = 1; s <= 5; ++s) {
      const std::string n = "Obj" + std::to_string(t) + std::to_string(s);
      v.push_back({n, n + "M"});
    }
  return v;
}

TEST(GeneratedData, PicturesLoadAndTheirMasksCoverThem) {
  for (const auto& [pic, mask] : PicturesWithMasks()) {
    SCOPED_TRACE(pic);
    const platform::Picture p = platform::LoadBmp((kGameDir / (pic + ".bmp")).string());
    EXPECT_FALSE(p.Empty());
    if (mask.empty()) continue;
    const platform::Picture m = platform::LoadBmp((kGameDir / (mask + ".bmp")).string());
    EXPECT_GE(m.Width(), p.Width());
    EXPECT_GE(m.Height(), p.Height());
    bool grey = true, someOpaque = false;
    for (int y = 0; y < m.Height(); ++y)
      for (int x = 0; x < m.Width(); ++x) {
        const platform::Color c = m.Pixel(x, y);
        grey &= c.R == c.G && c.G == c.B;
        someOpaque |= c.R == 255;
      }
    EXPECT_TRUE(grey) << mask << " must be grey";
    EXPECT_TRUE(someOpaque) << mask << " shows nothing fully";
  }
}

// Objects are drawn at the cell corner + (9, 6), so a 24 x 24 picture sits in
// the middle of the hexagon. Opacity on its outer pixels would be cut-off
// antialiasing (a hard edge next to the neighbouring cell); a small object
// would be hard to read.
TEST(GeneratedData, ObjectsFillTheirBoxWithoutTouchingItsEdge) {
  for (int t = 1; t <= 4; ++t)
    for (int s = 1; s <= 5; ++s) {
      const std::string name = "Obj" + std::to_string(t) + std::to_string(s) + "M.bmp";
      SCOPED_TRACE(name);
      const platform::Picture m = platform::LoadBmp((kGameDir / name).string());
      ASSERT_EQ(m.Width(), 24);
      ASSERT_EQ(m.Height(), 24);
      int left = 24, right = -1, top = 24, bottom = -1, edge = 0;
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
          if (m.Pixel(x, y).R < 128) continue;
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
      for (int i = 0; i < 24; ++i)
        edge += (m.Pixel(i, 0).R != 0) + (m.Pixel(i, 23).R != 0) + (m.Pixel(0, i).R != 0) + (m.Pixel(23, i).R != 0);
      EXPECT_EQ(edge, 0);
      EXPECT_GE(std::max(right - left, bottom - top) + 1, 18) << "the object is too small to read";
    }
}

// The controls pictures are plain-copied over the open panel (at 185, 13)
// where the real controls stand, so they must cover the controls, and the
// panel must be opaque under them: then its pixels there, which the pictures
// were cut from, are the same over any background.
TEST(GeneratedData, ControlsPicturesFitTheOpenPanel) {
  const platform::Picture dlgMask = platform::LoadBmp((kGameDir / "DlgM.bmp").string());
  // The panel slides from -320: taller than that, it would show when closed.
  EXPECT_LE(dlgMask.Height(), 320);
  struct Case {
    const char* Name;
    int Left, Top, MinW, MinH;
  };
  for (const Case& c : {Case{"GameMenu", 264, 74, 113, 201}, Case{"ContinueMenu", 264, 74, 113, 201},
                        Case{"PlayerMenu", 248, 53, 145, 247}, Case{"OpsMenu", 241, 97, 160, 191}}) {
    SCOPED_TRACE(c.Name);
    const platform::Picture p = platform::LoadBmp((kGameDir / (std::string(c.Name) + ".bmp")).string());
    EXPECT_GE(p.Width(), c.MinW);
    EXPECT_GE(p.Height(), c.MinH);
    int seeThrough = 0;
    for (int y = 0; y < p.Height(); ++y)
      for (int x = 0; x < p.Width(); ++x) {
        const int mx = c.Left + x - 185, my = c.Top + y - 13;
        if (mx < 0 || my < 0 || mx >= dlgMask.Width() || my >= dlgMask.Height() || dlgMask.Pixel(mx, my).R != 255)
          ++seeThrough;
      }
    EXPECT_EQ(seeThrough, 0);
  }
}

TEST(GeneratedData, BackgroundsFillTheWindow) {
  for (const char* name : {"back.jpg", "back1.jpg", "back2.jpg", "back3.jpg", "back4.jpg"}) {
    const platform::Picture p = platform::LoadJpeg((kGameDir / name).string());
    EXPECT_EQ(p.Width(), 640) << name;
    EXPECT_EQ(p.Height(), 480) << name;
  }
}

TEST(GeneratedData, CursorsHaveTheirHotSpotInside) {
  for (const char* name : {"def.cur", "hand.cur", "trash.cur", "bomb.cur", "fire.cur"}) {
    const platform::CursorImage c = platform::LoadCursorFile((kGameDir / name).string());
    EXPECT_EQ(c.Width, 32) << name;
    EXPECT_EQ(c.Height, 32) << name;
    EXPECT_TRUE(c.HotX >= 0 && c.HotX < c.Width && c.HotY >= 0 && c.HotY < c.Height) << name;
  }
}

TEST(GeneratedData, SoundsArePcmWaves) {
  for (const char* name : {"match.wav", "nomatch.wav", "click.wav", "crack.wav", "unlock.wav", "bomb.wav", "star.wav",
                           "tool.wav", "alarm.wav", "time.wav", "mainmenu.wav", "ingame.wav"}) {
    const std::string w = Slurp(kGameDir / name);
    ASSERT_GT(w.size(), 44u) << name;
    EXPECT_EQ(w.substr(0, 4), "RIFF") << name;
    EXPECT_EQ(w.substr(8, 8), "WAVEfmt ") << name;
    EXPECT_EQ(w[20], 1) << name << " is not PCM";
    EXPECT_EQ(w[34], 16) << name << " is not 16-bit";
  }
}

// Each animation loops on the help screen at its place, inside the window.
TEST(GeneratedData, AnimationsPlayAndFitTheHelpScreen) {
  const int place[5][2] = {{50, 230}, {350, 100}, {290, 220}, {480, 100}, {380, 280}};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    std::ifstream in(kGameDir / (std::to_string(n) + ".boa"), std::ios::binary);
    ASSERT_TRUE(in);
    TBOA boa;
    boa.Source = &in;
    boa.Open();
    int frames = 0;
    while (boa.NextFrame() >= 0) ++frames;
    EXPECT_GE(frames, 10);
    EXPECT_LE(place[n - 1][0] + boa.Width, 640);
    EXPECT_LE(place[n - 1][1] + boa.Height, 480);
  }
}

TEST(GeneratedData, EveryLevelFileIsWellFormed) {
  for (int pack : {1, 2, 4, 8, 16, 32, 64, 128, 256, 512})
    for (int index = 0; index < 10; ++index) {
      char name[16];
      std::snprintf(name, sizeof name, "%03d-%d", pack, index);
      SCOPED_TRACE(name);
      const std::string data = Slurp(kGameDir / name);
      ASSERT_EQ(data.size(), 156u);
      const auto byte = [&](size_t i) { return static_cast<unsigned char>(data[i]); };
      EXPECT_TRUE(byte(0) >= 1 && byte(0) <= 15) << "theme set";
      EXPECT_TRUE(byte(1) >= 1 && byte(1) <= 5) << "object kinds";
      EXPECT_GT(byte(2) | (byte(3) << 8), 0) << "time limit";
      EXPECT_LE(byte(4), 1);
      EXPECT_LE(byte(5), 1);
      bool work = false;
      for (size_t i = 6; i < 156; ++i) {
        EXPECT_LE(byte(i), 9);
        work |= byte(i) > 1;
      }
      EXPECT_TRUE(work) << "nothing to clear";
    }
}

// --- the level sources -----------------------------------------------------------

// Runs the generator on a copy of the level sources with pack-001.txt
// replaced, and returns what it said; skips when the generator is not found
// beside the game folder.
class LevelSources : public ::testing::Test {
 protected:
  void SetUp() override {
    gen_ = kGameDir.parent_path() / "zumbrel-gen";
    if (!fs::exists(gen_)) GTEST_SKIP() << "zumbrel-gen not found at " << gen_;
    dir_ = fs::temp_directory_path() / ("zumbrel-gen-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    // The real sources of the other packs, so that only pack-001.txt is at stake.
    fs::create_directories(dir_);
    fs::copy(fs::path(ZB_SOURCE_DIR) / "tools" / "gen" / "levels", dir_ / "levels", fs::copy_options::recursive);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string Run(const std::string& pack001, int& status) {
    std::ofstream(dir_ / "levels" / "pack-001.txt") << pack001;
    const std::string cmd = gen_.string() + " " + (dir_ / "out").string() + " " + (dir_ / "levels").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    status = p ? pclose(p) : -1;
    return out;
  }
  fs::path gen_, dir_;
};

std::string Level(int index, const std::string& header, const std::vector<std::string>& rows) {
  std::string s = "level " + std::to_string(index) + " " + header + "\n";
  for (const auto& r : rows) s += r + "\n";
  return s;
}

const std::vector<std::string> kGoodMap = {
    "ooooooooooooooo", "ooooooooooooooo", "ooooooooooooooo", "ooooooooooooooo", "ooooooo1ooooooo",
    "ooooooooooooooo", "ooooooooooooooo", "ooooooooooooooo", "ooooooooooooooo", "ooooooooooooooo"};
const std::string kGoodHeader = "time 200 kinds 4 slides none themes 1";

// Nine good levels 1..9 after the one under test.
std::string WithGoodLevels(const std::string& level0) {
  std::string s = "# a pack\n" + level0;
  for (int i = 1; i < 10; ++i) s += Level(i, kGoodHeader, kGoodMap);
  return s;
}

TEST_F(LevelSources, RefusesBrokenSourcesNamingFileAndLine) {
  auto map = [](int row, const std::string& text) {
    std::vector<std::string> m = kGoodMap;
    m[row] = text;
    return m;
  };
  struct Case {
    std::string Source, Expect;
  };
  const Case cases[] = {
      // Line 2 is the header, the map rows are lines 3..12.
      {Level(0, "time 0 kinds 4 slides none themes 1", kGoodMap), "pack-001.txt:2: time limit"},
      {Level(0, "time 200 kinds 6 slides none themes 1", kGoodMap), "pack-001.txt:2: kinds"},
      {Level(0, "time 200 kinds 4 slides up themes 1", kGoodMap), "pack-001.txt:2: slides"},
      {Level(0, "time 200 kinds 4 slides none themes 5", kGoodMap), "pack-001.txt:2: themes"},
      {Level(0, kGoodHeader, map(3, "oooooooxooooooo")), "pack-001.txt:6: unknown cell 'x'"},
      {Level(0, kGoodHeader, map(3, "oooooooo")), "pack-001.txt:6: a row needs 15 cells"},
      {Level(0, kGoodHeader, map(4, "ooooooooooooooo")), "pack-001.txt:2: level 0 has nothing to clear"},
      // A hole over a cell with no slide to bring objects round it.
      {Level(0, kGoodHeader, map(2, "ooooooo.ooooooo")), "pack-001.txt:2: level 0: no object can ever reach the cell at column 7, row 3"},
      // A net holds its object, so the cell under it stays empty.
      {Level(0, kGoodHeader, map(2, "ooooooonooooooo")), "no object can ever reach the cell at column 7, row 3"},
  };
  for (const Case& c : cases) {
    int status = 0;
    const std::string said = Run(WithGoodLevels(c.Source), status);
    EXPECT_NE(status, 0) << c.Expect;
    EXPECT_NE(said.find(c.Expect), std::string::npos) << "expected \"" << c.Expect << "\" in: " << said;
  }
}

TEST_F(LevelSources, SlidesBringObjectsRoundHolesAndNets) {
  int status = 0;
  std::vector<std::string> m = kGoodMap;
  m[2] = "ooooooo.ooooooo";
  m[6] = "oooooonnnoooooo";
  const std::string said = Run(WithGoodLevels(Level(0, "time 200 kinds 4 slides both themes 12", m)), status);
  ASSERT_EQ(status, 0) << said;
  // The level file says so: themes 1 and 2, both slides on, the hole and the nets in place.
  const std::string data = Slurp(dir_ / "out" / "001-0");
  ASSERT_EQ(data.size(), 156u);
  EXPECT_EQ(data[0], 3);
  EXPECT_EQ(data[4], 1);
  EXPECT_EQ(data[5], 1);
  EXPECT_EQ(data[6 + 15 * 2 + 7], 0);
  EXPECT_EQ(data[6 + 15 * 6 + 7], 4);
  EXPECT_EQ(data[6 + 15 * 4 + 7], 2);
}

}  // namespace

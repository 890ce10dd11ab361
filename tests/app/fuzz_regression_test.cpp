// Replays the fuzzing seeds and every input a fuzz run ever found through the
// same entry points the fuzzers use (fuzz/Targets.h), so the readers' fixes
// stay fixed in builds without clang. A reader may refuse data only with
// platform::GameError; any other exception, or a sanitizer report in a
// sanitized build, fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <iterator>
#include <string>
#include <vector>

#include "board/SavedGameFile.h"
#include "fuzz/Targets.h"
#include "platform/Errors.h"
#include "platform/ImageFiles.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path());
  return files;
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegression, EverySeedAndFindingIsReadOrRefusedWithAGameError) {
  const fs::path root = fs::path(ZB_SOURCE_DIR) / "fuzz";
  for (const fuzz::Target& target : fuzz::kTargets) {
    std::vector<fs::path> files = FilesUnder(root / "corpus" / target.Name);
    // A target without seeds would pass here without testing anything.
    EXPECT_FALSE(files.empty()) << "no seeds in fuzz/corpus/" << target.Name;
    for (const fs::path& f : FilesUnder(root / "regressions" / target.Name)) files.push_back(f);
    for (const fs::path& f : files) {
      const std::string data = Bytes(f);
      EXPECT_NO_THROW(target.Fn(reinterpret_cast<const uint8_t*>(data.data()), data.size())) << f;
    }
  }
}

// Every folder under fuzz/corpus and fuzz/regressions belongs to a target:
// a misspelt folder would silently never be replayed.
TEST(FuzzRegression, EveryFolderNamesATarget) {
  const fs::path root = fs::path(ZB_SOURCE_DIR) / "fuzz";
  for (const char* kind : {"corpus", "regressions"}) {
    if (!fs::is_directory(root / kind)) continue;
    for (const auto& e : fs::directory_iterator(root / kind))
      EXPECT_NE(fuzz::FindTarget(e.path().filename().string()), nullptr) << e.path();
  }
}

// Two findings whose fault a build without sanitizers would not notice: the
// refusal itself is the fix.
TEST(FuzzRegression, FindingsAreRefusedForTheRightReason) {
  const fs::path dir = fs::path(ZB_SOURCE_DIR) / "fuzz" / "regressions";
  struct Case {
    const char* File;
    const char* Reason;
  } cases[] = {
      // A few hundred bytes announcing 6665 x 9479 pixels: refused before
      // the picture is allocated.
      {"jpeg/huge-header-tiny-data.jpg", "too short for a 6665 x 9479 picture"},
      // A swap partner of INT_MIN once overflowed when it was turned into a
      // cell index.
      {"savedgame/swap-partner-int-min.dat", "swaps with no cell of the board (-2147483648)"},
  };
  for (const Case& c : cases) {
    const std::string data = Bytes(dir / c.File);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    try {
      if (fs::path(c.File).extension() == ".jpg")
        platform::DecodeJpeg(bytes, c.File);
      else
        DecodeSavedGame(data, c.File);
      ADD_FAILURE() << c.File << " was accepted";
    } catch (const platform::GameError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
    }
  }
}

// The guard against hostile JPEG headers must not refuse a real picture: a
// plain one above a megapixel compresses to about the least data a JPEG can
// hold and still reads back.
TEST(FuzzRegression, PlainLargeJpegStillReads) {
  platform::Picture plain(1280, 1024);
  for (int y = 0; y < plain.Height(); ++y)
    for (int x = 0; x < plain.Width(); ++x) plain.Row(y)[3 * x + 1] = 200;
  const fs::path path = fs::temp_directory_path() / "zumbrel-plain-large.jpg";
  platform::SaveJpeg(plain, path.string(), 10);
  const platform::Picture back = platform::LoadJpeg(path.string());
  fs::remove(path);
  EXPECT_EQ(back.Width(), 1280);
  EXPECT_EQ(back.Height(), 1024);
}

}  // namespace

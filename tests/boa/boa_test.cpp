// The BOA animation reader against hand-built data, damaged data and the
// writer's own files.
//
//   Reading frames       runs, wrapping, markers, end of data, looping
//   Header               versions, text, the three messages of Open
//   Damaged data         a table of bad files, each refused cleanly
//   Writer               DiffFrames runs and the round trip through a file
#include <algorithm>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "boa/BOA.h"
#include "boa/BoaWriter.h"
#include "platform/Errors.h"

namespace {

using platform::Color;
using platform::GameError;
using platform::Picture;
using platform::Rgb;

constexpr Color kWhite = Rgb(255, 255, 255);

// A reader over in-memory data.
struct Reader {
  // Boa keeps a pointer to In, and In is declared first, so it is built before the pointer is
  // taken; the Reader must stay where it is while Boa reads from it.
  std::istringstream In;
  TBOA Boa;
  explicit Reader(const std::string& data) : In(data, std::ios::binary) { Boa.Source = &In; }
};

// The colour of the i-th pixel of a test run; never white.
Color RunColor(int i) { return Rgb(static_cast<uint8_t>(i), static_cast<uint8_t>(100 + i), 7); }

// Builds the raw bytes of a run in blue, green, red order, three bytes per pixel. A negative count
// gives an empty buffer through max(count, 0). Example: count 2 gives 7,100,0 then 7,101,1, the
// colours RunColor(0) and RunColor(1).
std::vector<uint8_t> RunPixels(int count) {
  std::vector<uint8_t> bgr(static_cast<size_t>(std::max(count, 0)) * 3);
  for (int i = 0; i < count; ++i) {
    const Color c = RunColor(i);
    bgr[3 * i] = c.B;
    bgr[3 * i + 1] = c.G;
    bgr[3 * i + 2] = c.R;
  }
  return bgr;
}

// Pixel i of the run has RunColor(i), so a test can tell from a pixel's colour which position of
// which run wrote it.
BoaRun MakeRun(uint16_t x, uint16_t y, int count) { return BoaRun{x, y, RunPixels(count)}; }

// Returns what() of a GameError, or the sentinel text when nothing is thrown. Any other exception
// type passes through and fails the test.
std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const GameError& e) {
    return e.what();
  }
  return "(no GameError)";
}

// Files go under googletest's temporary directory, and each test removes its file when it ends.
std::string TempPath(const std::string& name) { return testing::TempDir() + "zumbrel_boa_" + name; }

// ---------------------------------------------------------------- reading frames

TEST(BoaReader, StartsClosedWithDefaults) {
  TBOA boa;
  EXPECT_EQ(boa.Width, 100);
  EXPECT_EQ(boa.Height, 100);
  EXPECT_EQ(boa.Param, 1000);
  EXPECT_TRUE(boa.Text.empty());
  EXPECT_TRUE(boa.Frame.Empty());
  EXPECT_EQ(boa.Source, nullptr);
  EXPECT_EQ(boa.State, TBOAState::Closed);
  EXPECT_EQ(boa.Version, 0);
  EXPECT_EQ(boa.FrameIndex, -1);
}

TEST(BoaReader, FirstFrameCoveringEveryPixel) {
  // The arguments are version, width, height, Param, text and the list of frames. Open reads only
  // the header and sets up an all-white picture, which is why FrameIndex is still -1 before the
  // first NextFrame.
  Reader r(EncodeBoa(1, 3, 2, -42, "hello", {{MakeRun(0, 0, 6)}}));
  r.Boa.Open();
  EXPECT_EQ(r.Boa.State, TBOAState::Reading);
  EXPECT_EQ(r.Boa.Version, 1);
  EXPECT_EQ(r.Boa.Param, -42);
  EXPECT_EQ(r.Boa.Text, "hello");
  EXPECT_EQ(r.Boa.FrameIndex, -1);
  ASSERT_EQ(r.Boa.Frame.Width(), 3);
  ASSERT_EQ(r.Boa.Frame.Height(), 2);
  // i % 3 and i / 3 turn a pixel number in reading order into column and row.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.Boa.Frame.Pixel(i % 3, i / 3), kWhite);

  EXPECT_EQ(r.Boa.NextFrame(), 0);
  EXPECT_EQ(r.Boa.FrameIndex, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.Boa.Frame.Pixel(i % 3, i / 3), RunColor(i)) << i;
}

// Which pixels one run writes, in a 4 x 3 picture.
struct RunCase {
  const char* Name;
  uint16_t X, Y;
  int32_t Count;
  std::vector<std::pair<int, int>> Written;  // in the order the run writes them
};

TEST(BoaReader, RunsWriteRowByRowAndWrap) {
  // Runs go in reading order and wrap at the row end. Example: a run at (3, 0) of 2 pixels writes
  // (3, 0), then (0, 1).
  const RunCase cases[] = {
      {"two whole rows from the origin", 0, 0, 8, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {"last column wraps to the next row", 3, 0, 2, {{3, 0}, {0, 1}}},
      {"ends exactly at the last pixel", 2, 2, 2, {{2, 2}, {3, 2}}},
      {"zero count writes nothing", 1, 1, 0, {}},
      {"negative count writes nothing", 1, 1, -5, {}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.Name);
    BoaBytes raw;
    // The stream is built by hand: header, run head, the run's pixels, then marker byte 1 to end
    // frame 0. It is zlib-compressed because the reader refuses plain data, as DataThatIsNotBoa
    // shows.
    raw.Header(0, 4, 3, 0, "").RunHead(c.X, c.Y, c.Count).Raw(RunPixels(std::max(c.Count, 0))).U8(1);
    Reader r(CompressZlib(raw.Data()));
    r.Boa.Open();
    ASSERT_EQ(r.Boa.NextFrame(), 0);
    Picture expected;
    expected.SetSize(4, 3, kWhite);
    // The i-th pixel a run writes has RunColor(i), so only the listed pixels may differ from
    // white.
    for (size_t i = 0; i < c.Written.size(); ++i)
      expected.SetPixel(c.Written[i].first, c.Written[i].second, RunColor(static_cast<int>(i)));
    EXPECT_TRUE(r.Boa.Frame.SamePixels(expected));
    EXPECT_EQ(r.Boa.NextFrame(), -1);
  }
}

TEST(BoaReader, FramesDrawOverEarlierFramesAndEndAtAnyNonZeroMarker) {
  BoaBytes raw;
  // A run followed by a marker byte makes a frame; a marker with no run before it makes an empty
  // frame.
  raw.Header(1, 4, 2, 0, "").Run(MakeRun(0, 0, 3)).U8(1);  // frame 0
  raw.U8(1);                                               // frame 1: nothing
  raw.Run(MakeRun(1, 1, 2)).U8(0xff);                      // frame 2, ended by 0xff
  raw.U8(7);                                               // frame 3: nothing
  Reader r(CompressZlib(raw.Data()));
  r.Boa.Open();
  ASSERT_EQ(r.Boa.NextFrame(), 0);
  // This copy is taken so the empty frame 1 can be shown to leave the picture exactly as it was.
  const Picture afterFirst = r.Boa.Frame;
  EXPECT_EQ(r.Boa.NextFrame(), 1);
  EXPECT_TRUE(r.Boa.Frame.SamePixels(afterFirst));
  EXPECT_EQ(r.Boa.NextFrame(), 2);
  // Frame 0 wrote (0, 0) to (2, 0) with colours 0 to 2, and frame 2 wrote colours 0 and 1 at (1,
  // 1) and (2, 1). This pixel keeps colour 2 because later frames draw over earlier ones, not onto
  // a blank picture.
  EXPECT_EQ(r.Boa.Frame.Pixel(2, 0), RunColor(2));  // kept from frame 0
  EXPECT_EQ(r.Boa.Frame.Pixel(3, 0), kWhite);
  EXPECT_EQ(r.Boa.Frame.Pixel(1, 1), RunColor(0));
  EXPECT_EQ(r.Boa.Frame.Pixel(2, 1), RunColor(1));
  EXPECT_EQ(r.Boa.NextFrame(), 3);

  const Picture last = r.Boa.Frame;
  // Past the last frame every call returns -1, and the index and picture stay at frame 3.
  EXPECT_EQ(r.Boa.NextFrame(), -1);
  EXPECT_EQ(r.Boa.NextFrame(), -1);
  EXPECT_EQ(r.Boa.FrameIndex, 3);
  EXPECT_TRUE(r.Boa.Frame.SamePixels(last));
}

TEST(BoaReader, DataEndingRightAfterARunCompletesTheFrame) {
  BoaBytes raw;
  // No marker follows the second run; running out of data still completes frame 1.
  raw.Header(0, 2, 2, 0, "").Run(MakeRun(0, 0, 1)).U8(1).Run(MakeRun(1, 1, 1));
  Reader r(CompressZlib(raw.Data()));
  r.Boa.Open();
  EXPECT_EQ(r.Boa.NextFrame(), 0);
  EXPECT_EQ(r.Boa.NextFrame(), 1);
  EXPECT_EQ(r.Boa.Frame.Pixel(1, 1), RunColor(0));
  EXPECT_EQ(r.Boa.NextFrame(), -1);
  EXPECT_EQ(r.Boa.FrameIndex, 1);
}

TEST(BoaReader, DataAfterTheCompressedStreamIsIgnored) {
  // The junk comes after the zlib stream ends, and the reader never looks past that end.
  Reader r(EncodeBoa(0, 2, 1, 0, "", {{MakeRun(0, 0, 2)}}) + "trailing junk");
  r.Boa.Open();
  EXPECT_EQ(r.Boa.NextFrame(), 0);
  EXPECT_EQ(r.Boa.NextFrame(), -1);
}

// The game's loop: Close, rewind the file stream, Open, NextFrame. Reading
// to the end must not leave the stream unable to seek.
TEST(BoaReader, RewindingAFileStreamPlaysFromAFreshWhiteFrame) {
  const std::string path = TempPath("rewind.boa");
  {
    std::ofstream out(path, std::ios::binary);
    // Frame 0 sets (0, 0) and frame 1 sets (2, 0), both to RunColor(0), so pixel (2, 0) shows
    // whether a pass started from white again.
    out << EncodeBoa(1, 3, 1, 0, "", {{MakeRun(0, 0, 1)}, {MakeRun(2, 0, 1)}});
  }
  std::ifstream in(path, std::ios::binary);
  TBOA boa;
  boa.Source = &in;
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    boa.Open();
    EXPECT_EQ(boa.FrameIndex, -1);
    EXPECT_EQ(boa.Frame.Pixel(2, 0), kWhite);
    ASSERT_EQ(boa.NextFrame(), 0);
    EXPECT_EQ(boa.Frame.Pixel(0, 0), RunColor(0));
    EXPECT_EQ(boa.Frame.Pixel(2, 0), kWhite);
    ASSERT_EQ(boa.NextFrame(), 1);
    EXPECT_EQ(boa.Frame.Pixel(2, 0), RunColor(0));
    EXPECT_EQ(boa.NextFrame(), -1);
    boa.Close();
    EXPECT_EQ(boa.State, TBOAState::Closed);
    EXPECT_EQ(boa.Version, 0);
    EXPECT_EQ(boa.Frame.Pixel(2, 0), RunColor(0));  // Close keeps the frame
    EXPECT_EQ(boa.NextFrame(), -1);
    // seekg clears eofbit but not failbit, so this rewind works only if reading to the end left
    // failbit clear.
    in.seekg(0);
  }
  std::remove(path.c_str());
}

// ---------------------------------------------------------------- header

TEST(BoaHeader, KnownVersionsOpenAndNewerOnesAreRefused) {
  // Versions 0 and 1 open; 2 and 255 throw. A refused Open leaves the state Closed and Version at
  // 0.
  for (int version : {0, 1, 2, 255}) {
    SCOPED_TRACE(version);
    // With no frames, the first NextFrame already returns -1.
    Reader r(EncodeBoa(static_cast<uint8_t>(version), 5, 4, 0, "", {}));
    if (version <= 1) {
      r.Boa.Open();
      EXPECT_EQ(r.Boa.Version, version);
      EXPECT_EQ(r.Boa.NextFrame(), -1);
    } else {
      EXPECT_EQ(Message([&] { r.Boa.Open(); }), "Data created with newer version of BOA.");
      EXPECT_EQ(r.Boa.State, TBOAState::Closed);
      EXPECT_EQ(r.Boa.Version, 0);
    }
  }
}

TEST(BoaHeader, TextEndsAtItsLengthOrItsFirstZeroByte) {
  const struct {
    std::string Stored, Expected;
  } cases[] = {
      {"", ""},
      {std::string("ab\0cd", 5), "ab"},
      {std::string("\0xyz", 4), ""},
      {std::string(999, 'q'), std::string(999, 'q')},
  };
  for (const auto& c : cases) {
    Reader r(EncodeBoa(0, 1, 1, 0, c.Stored, {{MakeRun(0, 0, 1)}}));
    r.Boa.Open();
    EXPECT_EQ(r.Boa.Text, c.Expected);
    EXPECT_EQ(r.Boa.NextFrame(), 0);  // the text's length, not its zero, finds the frames
  }
}

TEST(BoaHeader, NoStream) {
  TBOA boa;
  // Without a Source, NextFrame just returns -1, while Open throws.
  EXPECT_EQ(boa.NextFrame(), -1);
  EXPECT_EQ(Message([&] { boa.Open(); }), "No stream");
  EXPECT_EQ(boa.State, TBOAState::Closed);
}

TEST(BoaHeader, DataThatIsNotBoa) {
  // This is a valid header with its first byte changed. The next case replaces its first three
  // bytes instead.
  std::string lowerMagic = BoaBytes().Header(0, 1, 1, 0, "").Data();
  lowerMagic[0] = 'b';
  const std::string cases[] = {
      CompressZlib(lowerMagic),
      CompressZlib("BOB" + lowerMagic.substr(3)),
      BoaBytes().Header(0, 1, 1, 0, "").Data(),  // not compressed
      "",                                       // empty file
      "x",
  };
  for (const std::string& data : cases) {
    Reader r(data);
    // SourceName is set, yet the expected message carries no "1.boa: " prefix, unlike the
    // damaged-data messages.
    r.Boa.SourceName = "1.boa";
    EXPECT_EQ(Message([&] { r.Boa.Open(); }), "Data is not BOA");
    EXPECT_EQ(r.Boa.State, TBOAState::Closed);
  }
}

// ---------------------------------------------------------------- damaged data

struct DamagedCase {
  const char* Name;
  std::string Data;
  const char* Detail;  // part of the message after "Damaged animation data: "
};

std::vector<DamagedCase> DamagedCases() {
  // Each call returns a fresh builder for a 4 x 3 picture with a four-byte text, so the cases
  // below never share appended bytes.
  auto header = [] { return BoaBytes().Header(0, 4, 3, 0, "text"); };
  auto z = [](const BoaBytes& b) { return CompressZlib(b.Data()); };
  const std::string good = EncodeBoa(0, 4, 3, 0, "", {{MakeRun(0, 0, 12)}, {MakeRun(1, 1, 2)}});
  std::string badCheck = good;
  // Flipping the low bit of the last byte damages the Adler-32 value that ends a zlib stream. The
  // data still inflates, but the check fails.
  badCheck.back() = static_cast<char>(badCheck.back() ^ 1);
  std::string noRunPixels = header().RunHead(0, 0, 2).Data();
  // A run of 2 pixels needs 6 bytes, and only 4 follow it.
  noRunPixels += "\1\2\3\4";  // one pixel and a third

  // With the four-byte text, header and text take 18 bytes, so cuts at 10, 16 and 18 land before
  // the text, inside it and right after it. A run of 4 from (1, 2) in 4 x 3 has 3 pixels of room,
  // and 13 pixels exceed the 12 in the picture. Dropping the last 4 bytes removes the check value.
  std::vector<DamagedCase> cases = {
      {"text length 1000", z(BoaBytes().Header(0, 4, 3, 0, std::string(1000, 'x'))), "the text is 1000 bytes long"},
      {"header cut", CompressZlib(header().Data().substr(0, 10)), "ends inside the header"},
      {"text cut", CompressZlib(header().Data().substr(0, 16)), "ends inside the text"},
      {"no byte after the text", CompressZlib(header().Data().substr(0, 18)), "ends right after the text"},
      {"run head cut", CompressZlib(header().Data() + std::string(5, '\0')), "ends inside a run head in frame 0"},
      {"pixels cut", CompressZlib(noRunPixels), "ends inside the pixels of a run in frame 0"},
      {"run starts right of the picture", z(header().RunHead(4, 0, 1).Raw("abc")), "starts at (4, 0), outside the 4 x 3"},
      {"run starts below the picture", z(header().RunHead(0, 3, 1).Raw("abc")), "starts at (0, 3), outside"},
      {"run with no pixels outside", z(header().RunHead(9, 9, 0)), "starts at (9, 9)"},
      {"run in a picture with no rows", z(BoaBytes().Header(0, 5, 0, 0, "").RunHead(0, 0, 1).Raw("abc")),
       "outside the 5 x 0 picture"},
      {"run one pixel too long", z(header().RunHead(1, 2, 4).Raw(RunPixels(4))), "run of 4 pixels from (1, 2)"},
      {"run of INT_MAX pixels", z(header().RunHead(0, 0, INT32_MAX)), "goes past the end"},
      {"run past the end in frame 1", z(header().U8(1).RunHead(0, 0, 13).Raw(RunPixels(13))),
       "in frame 1 goes past the end"},
      {"frame too large", z(BoaBytes().Header(0, 65535, 65535, 0, "")), "65535 x 65535 is too large"},
      {"deflate data damaged", std::string("\x78\x9c\xff\xff\xff\xff", 6), "compressed data is damaged"},
      {"check value wrong", badCheck, "compressed data is damaged (incorrect data check)"},
      {"compressed stream cut", good.substr(0, good.size() - 4), "compressed data ends early"},
  };
  return cases;
}

TEST(BoaDamaged, EveryDamagedFileIsRefusedWithAClearMessage) {
  for (const DamagedCase& c : DamagedCases()) {
    SCOPED_TRACE(c.Name);
    Reader r(c.Data);
    r.Boa.SourceName = "1.boa";
    const std::string message = Message([&] {
      r.Boa.Open();
      // All frames are read so that damage found after Open also surfaces.
      while (r.Boa.NextFrame() >= 0) {
      }
    });
    // rfind at position 0 tests that the message starts with this prefix.
    EXPECT_EQ(message.rfind("1.boa: Damaged animation data: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.Detail), std::string::npos) << message;
    // The reader is still Reading only when the throw came after Open succeeded.
    if (r.Boa.State == TBOAState::Reading) {
      // A damaged frame ends the animation, and the picture keeps its size.
      EXPECT_EQ(r.Boa.Frame.Width(), r.Boa.Width);
      EXPECT_EQ(r.Boa.Frame.Height(), r.Boa.Height);
      EXPECT_EQ(r.Boa.NextFrame(), -1);
      // Opening again starts over and meets the same damage.
      r.In.clear();
      r.In.seekg(0);
      EXPECT_NE(Message([&] {
                  r.Boa.Open();
                  while (r.Boa.NextFrame() >= 0) {
                  }
                }).find(c.Detail),
                std::string::npos);
    }
  }
}

TEST(BoaDamaged, MessagesHaveNoPrefixWithoutASourceName) {
  // The SourceName is empty here, and a cut at 5 bytes lands inside the header.
  Reader r(CompressZlib(BoaBytes().Header(0, 1, 1, 0, "").Data().substr(0, 5)));
  EXPECT_EQ(Message([&] { r.Boa.Open(); }), "Damaged animation data: the data ends inside the header.");
}

// A caller that swaps in a smaller picture must not make the reader write
// past it.
TEST(BoaDamaged, RunsAreBoundedByTheActualFrame) {
  // The header says 4 x 4 and the run starts in row 3. After Open the picture is cut to 4 x 2, so
  // that row no longer exists.
  Reader r(EncodeBoa(0, 4, 4, 0, "", {{MakeRun(0, 3, 4)}}));
  r.Boa.Open();
  r.Boa.Frame.SetSize(4, 2, kWhite);
  EXPECT_NE(Message([&] { r.Boa.NextFrame(); }).find("outside the 4 x 2 picture"), std::string::npos);
}

// ---------------------------------------------------------------- writer

TEST(BoaWriter, DiffFramesStoresOnlyChangesAndBridgesShortGaps) {
  // DiffFrames compares each picture with the one before it, and the first picture with white.
  Picture white;
  white.SetSize(10, 2, kWhite);
  const struct {
    const char* Name;
    std::vector<int> Changed;  // pixel numbers in reading order
    std::vector<std::pair<int, int>> Runs;  // first pixel and count
  } cases[] = {
      {"nothing changed", {}, {}},
      {"one pixel", {4}, {{4, 1}}},
      {"three unchanged between: one run", {2, 6}, {{2, 5}}},
      {"four unchanged between: two runs", {2, 7}, {{2, 1}, {7, 1}}},
      {"change across the row end", {9, 10}, {{9, 2}}},
      {"first and last pixel", {0, 19}, {{0, 1}, {19, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Picture next = white;
    for (int p : c.Changed) next.SetPixel(p % 10, p / 10, Rgb(1, 2, 3));
    const auto frames = DiffFrames({white, next});
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0].empty());  // a white first frame needs no runs
    ASSERT_EQ(frames[1].size(), c.Runs.size());
    for (size_t i = 0; i < c.Runs.size(); ++i) {
      // Y * 10 + X turns a run's start back into a pixel number, and three bytes per pixel turn
      // Bgr's size into the count.
      EXPECT_EQ(frames[1][i].Y * 10 + frames[1][i].X, c.Runs[i].first);
      EXPECT_EQ(frames[1][i].Bgr.size(), 3u * c.Runs[i].second);
    }
  }
}

TEST(BoaWriter, RefusesWhatCannotBeRead) {
  // In order: a text too long to read, a run starting outside, a run from (1, 1) of 2 pixels in 2
  // x 2 where only one is left, 2 bytes that are not a whole pixel, pictures of different sizes,
  // and a width of 70000, which does not fit in 16 bits.
  EXPECT_THROW(EncodeBoa(0, 2, 2, 0, std::string(1000, 't'), {}), std::invalid_argument);
  EXPECT_THROW(EncodeBoa(0, 2, 2, 0, "", {{MakeRun(2, 0, 1)}}), std::invalid_argument);
  EXPECT_THROW(EncodeBoa(0, 2, 2, 0, "", {{MakeRun(1, 1, 2)}}), std::invalid_argument);
  EXPECT_THROW(EncodeBoa(0, 2, 2, 0, "", {{BoaRun{0, 0, {1, 2}}}}), std::invalid_argument);
  EXPECT_THROW(DiffFrames({Picture(2, 2), Picture(2, 3)}), std::invalid_argument);
  EXPECT_THROW(DiffFrames({Picture(70000, 1)}), std::invalid_argument);
}

// Random pictures, large enough that both the compressed and the
// decompressed data span several 64 KiB blocks, played twice from a file.
TEST(BoaWriter, RoundTripReproducesEveryFrameAndLoops) {
  const int w = 211, h = 157;
  // The fixed seed gives the same pictures on every run, so a failure can be repeated.
  std::mt19937 rng(20240611);
  std::vector<Picture> pictures;
  Picture pic;
  pic.SetSize(w, h, kWhite);
  for (int f = 0; f < 8; ++f) {
    const int mode = f % 4;  // full noise, scattered dots, unchanged, a block
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Mode 2 changes nothing, so that picture's frame has no runs.
        const bool change = mode == 0 || (mode == 1 && rng() % 50 == 0) ||
                            (mode == 3 && x > 20 && x < 90 && y > 30 && y < 60);
        if (change) pic.SetPixel(x, y, Rgb(rng() & 255, rng() & 255, rng() & 255));
      }
    pictures.push_back(pic);
  }
  const std::string data = EncodeBoa(1, w, h, 77, "round trip", DiffFrames(pictures));
  // The compressed data must be larger than two 64 KiB blocks for the read to cross block
  // boundaries.
  ASSERT_GT(data.size(), 2 * 64 * 1024u);

  const std::string path = TempPath("roundtrip.boa");
  {
    std::ofstream out(path, std::ios::binary);
    out << data;
  }
  std::ifstream in(path, std::ios::binary);
  TBOA boa;
  boa.Source = &in;
  // Two passes through Close, seekg(0) and Open show that the animation loops from a real file.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    boa.Open();
    EXPECT_EQ(boa.Param, 77);
    EXPECT_EQ(boa.Text, "round trip");
    for (int f = 0; f < 8; ++f) {
      ASSERT_EQ(boa.NextFrame(), f);
      EXPECT_TRUE(boa.Frame.SamePixels(pictures[f])) << "frame " << f;
    }
    EXPECT_EQ(boa.NextFrame(), -1);
    boa.Close();
    in.seekg(0);
  }
  std::remove(path.c_str());
}

}  // namespace

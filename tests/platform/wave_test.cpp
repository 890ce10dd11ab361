// The wave check that guards every sound file: lengths of good waves in the
// shapes real editors write, and damaged files that must be refused with the
// file's name instead of being read out of bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Sound.h"

namespace platform {
namespace {

void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A chunk with its header; `declared` overrides the size field (to fake a
// chunk that claims more than the file holds). Odd bodies get their pad byte.
std::string Chunk(const std::string& tag, const std::string& body, int64_t declared = -1) {
  std::string s = tag;
  Put32(s, declared < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declared));
  s += body;
  if (body.size() % 2) s += '\0';
  return s;
}

std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  std::string b;
  Put16(b, tag);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * channels * bits / 8);  // byte rate as a writer would put it
  Put16(b, channels * bits / 8);
  Put16(b, bits);
  return Chunk("fmt ", b);
}

// WAVE_FORMAT_EXTENSIBLE with the given sub-format tag (1 = PCM, 3 = float).
std::string FmtExtensible(uint16_t subTag, uint16_t channels, uint32_t rate, uint16_t bits) {
  std::string b = Fmt(0xFFFE, channels, rate, bits).substr(8, 16);
  Put16(b, 22);    // cbSize
  Put16(b, bits);  // valid bits
  Put32(b, 3);     // channel mask
  Put16(b, subTag);
  const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  b.append(reinterpret_cast<const char*>(tail), sizeof tail);
  return Chunk("fmt ", b);
}

std::string Data(size_t bytes) { return Chunk("data", std::string(bytes, '\x80')); }

std::string Riff(const std::string& chunks) {
  std::string s = "RIFF";
  Put32(s, static_cast<uint32_t>(4 + chunks.size()));
  return s + "WAVE" + chunks;
}

const std::string Cd = Fmt(1, 2, 44100, 16);

// The same bytes as an open file: the music's check reads only the chunk
// headers through the file and must agree with the check of the whole bytes.
uint32_t FileDurationMs(const std::string& bytes, const std::string& name) {
  std::FILE* f = std::tmpfile();
  if (!f) throw std::runtime_error("no temporary file");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fflush(f);
  try {
    const uint32_t ms = ReadWaveLayout(fileno(f), name).DurationMs;
    std::fclose(f);
    return ms;
  } catch (...) {
    std::fclose(f);
    throw;
  }
}  // CD quality: 176400 bytes a second

struct GoodCase {
  const char* what;
  std::string file;
  uint32_t ms;
};

TEST(WaveDuration, MeasuresGoodWaves) {
  std::string wrongRiffSize = Riff(Cd + Data(17640));
  wrongRiffSize[4] = wrongRiffSize[5] = wrongRiffSize[6] = wrongRiffSize[7] = 0;

  const std::vector<GoodCase> cases = {
      {"one second of CD sound", Riff(Cd + Data(176400)), 1000},
      {"8-bit mono at 8 kHz", Riff(Fmt(1, 1, 8000, 8) + Data(4000)), 500},
      {"24-bit stereo at 48 kHz", Riff(Fmt(1, 2, 48000, 24) + Data(288000 / 4)), 250},
      {"32-bit mono at 22050 Hz, rounded down", Riff(Fmt(1, 1, 22050, 32) + Data(1000)), 11},
      {"extensible header with PCM inside", Riff(FmtExtensible(1, 2, 44100, 16) + Data(176400)), 1000},
      {"empty data", Riff(Cd + Data(0)), 0},
      {"odd-sized chunk before the format is skipped with its pad",
       Riff(Chunk("LIST", "abc") + Cd + Chunk("fact", std::string(4, 'x')) + Data(88200)), 500},
      {"data before format", Riff(Data(88200) + Cd), 500},
      {"chunks after the data are ignored", Riff(Cd + Data(88200) + Chunk("LIST", "info")), 500},
      {"data chunk cut short counts what is there", Riff(Cd + Chunk("data", std::string(17640, 0), 176400)), 100},
      {"data size 0xFFFFFFFF (streamed writer)", Riff(Cd + Chunk("data", std::string(17640, 0), 0xFFFFFFFF)), 100},
      {"trailing junk shorter than a chunk header", Riff(Cd + Data(17640)) + "xyz", 100},
      {"RIFF size field that lies", wrongRiffSize, 100},
      {"header byte rate of 0 is not trusted",
       [] {
         std::string f = Fmt(1, 2, 44100, 16);
         f[16] = f[17] = f[18] = f[19] = 0;
         return Riff(f + Data(176400));
       }(),
       1000},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WaveDurationMs(c.file, "good.wav"), c.ms);
    EXPECT_EQ(FileDurationMs(c.file, "good.wav"), c.ms);
  }
}

// Where the music stream reads: the sound's place in the file and whole
// frames only (a frame cut off by the end of the file is not played).
TEST(WaveDuration, LayoutLocatesTheSound) {
  const std::string file = Riff(Chunk("LIST", "abc") + Cd + Chunk("data", std::string(10, 0), 4000));
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fwrite(file.data(), 1, file.size(), f);
  std::fflush(f);
  const WaveLayout w = ReadWaveLayout(fileno(f), "x.wav");
  std::fclose(f);
  EXPECT_EQ(w.DataOffset, 12u + 12 + 24 + 8);
  EXPECT_EQ(w.DataBytes, 8u);
  EXPECT_EQ(w.Channels, 2u);
  EXPECT_EQ(w.Rate, 44100u);
  EXPECT_EQ(w.Bits, 16u);
}

struct BadCase {
  const char* what;
  std::string file;
};

TEST(WaveDuration, RefusesDamagedFilesNamingThem) {
  std::string shortFmt = Fmt(1, 2, 44100, 16);
  shortFmt[4] = 14;  // declare 14 bytes: too few for a PCM format
  const std::vector<BadCase> cases = {
      {"empty file", ""},
      {"only the RIFF tag", "RIFF"},
      {"eleven bytes", Riff("").substr(0, 11)},
      {"not RIFF", "RIFX" + Riff(Cd + Data(4)).substr(4)},
      {"RIFF but not WAVE", std::string("RIFF\x04\0\0\0AVI ", 12)},
      {"a bitmap", std::string("BM") + std::string(60, '\0')},
      {"no format chunk", Riff(Data(100))},
      {"no data chunk", Riff(Cd)},
      {"header only", Riff("")},
      {"format chunk too short", Riff(shortFmt.substr(0, 8 + 14) + Data(100))},
      {"format chunk cut off by the end of the file", Riff(Cd.substr(0, 20))},
      {"two format chunks", Riff(Cd + Cd + Data(4))},
      {"two data chunks", Riff(Cd + Data(4) + Data(4))},
      {"IEEE float", Riff(Fmt(3, 2, 44100, 32) + Data(100))},
      {"MP3 inside a wave", Riff(Fmt(0x55, 2, 44100, 16) + Data(100))},
      {"extensible header with float inside", Riff(FmtExtensible(3, 2, 44100, 32) + Data(100))},
      // Last in the file, so reading the missing sub-format would run off the end.
      {"extensible header too short",
       Riff(Data(100) + Chunk("fmt ", Fmt(0xFFFE, 2, 44100, 16).substr(8, 16) + std::string(4, '\0')))},
      {"zero channels", Riff(Fmt(1, 0, 44100, 16) + Data(100))},
      {"nine channels", Riff(Fmt(1, 9, 44100, 16) + Data(100))},
      {"12 bits per sample", Riff(Fmt(1, 2, 44100, 12) + Data(100))},
      {"0 bits per sample", Riff(Fmt(1, 2, 44100, 0) + Data(100))},
      {"sample rate 0", Riff(Fmt(1, 2, 0, 16) + Data(100))},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool fromFile : {false, true}) {
      try {
        if (fromFile)
          FileDurationMs(c.file, "/game/click.wav");
        else
          WaveDurationMs(c.file, "/game/click.wav");
        ADD_FAILURE() << "accepted" << (fromFile ? " from the file" : "");
      } catch (const GameError& e) {
        EXPECT_NE(std::string(e.what()).find("\"/game/click.wav\""), std::string::npos) << e.what();
      }
    }
  }
}

// Every cut of a good file must be either measured or refused, never read
// past its end (the sanitizer build turns an overread into a failure).
TEST(WaveDuration, EveryTruncationIsSafe) {
  const std::string full = Riff(Chunk("LIST", "abc") + Cd + Data(64));
  for (size_t n = 0; n <= full.size(); ++n) {
    const std::string cut = full.substr(0, n);
    std::optional<uint32_t> whole, file;
    try {
      whole = WaveDurationMs(cut, "cut.wav");
      EXPECT_LE(*whole, 1u) << n;
    } catch (const GameError&) {
    }
    try {
      file = FileDurationMs(cut, "cut.wav");
    } catch (const GameError&) {
    }
    EXPECT_EQ(whole, file) << n;
  }
}

}  // namespace
}  // namespace platform

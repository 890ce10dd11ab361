#include "fuzz/Targets.h"

#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "boa/BOA.h"
#include "boa/BoaWriter.h"
#include "board/LevelCode.h"
#include "board/LevelFile.h"
#include "board/PlayerFiles.h"
#include "board/PlayerSettings.h"
#include "board/Records.h"
#include "board/SavedGameFile.h"
#include "platform/Errors.h"
#include "platform/ImageFiles.h"
#include "platform/MoCatalogue.h"

namespace fuzz {
namespace {

// The help screen loops its animations for as long as it is shown; a few
// hundred frames per pass reach every decoding path without letting a long
// but valid file eat the time budget of one input.
constexpr int kMaxFrames = 400;

std::string_view View(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Touches a picture's corners so a decoder that promised pixels it never
// allocated shows up under the address sanitizer.
void Touch(const platform::Picture& pic) {
  if (pic.Empty()) return;
  volatile uint8_t sink = pic.Row(0)[0];
  sink = pic.Row(pic.Height() - 1)[3 * pic.Width() - 1];
  (void)sink;
}

template <typename Body>
int Guarded(Body&& body) {
  try {
    body();
  } catch (const platform::GameError&) {
    // The one way a reader may refuse data.
  }
  return 0;
}

// Reads frames until the end, a refusal or the cap.
void PlayFrames(TBOA& boa) {
  for (int i = 0; i < kMaxFrames; ++i) {
    int32_t index;
    try {
      index = boa.NextFrame();
    } catch (const platform::GameError&) {
      // A damaged frame ends the animation; the reader must say so from now on.
      if (boa.NextFrame() != -1) __builtin_trap();
      return;
    }
    if (index < 0) return;
    Touch(boa.Frame);
  }
}

void PlayBoa(std::string bytes) {
  std::istringstream in(std::move(bytes), std::ios::binary);
  TBOA boa;
  boa.Source = &in;
  boa.SourceName = "fuzz.boa";
  // Two passes as the help screen loops: Close, rewind, Open, play again.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass > 0) {
      boa.Close();
      in.seekg(0);
      // The reader promises to leave the stream's state flags alone, so the
      // help screen rewinds without clearing them.
      if (!in) __builtin_trap();
    }
    try {
      boa.Open();
    } catch (const platform::GameError&) {
      continue;
    }
    Touch(boa.Frame);
    PlayFrames(boa);
  }
  boa.Close();
}

}  // namespace

int FuzzBoa(const uint8_t* data, size_t size) {
  PlayBoa(std::string(View(data, size)));
  return 0;
}

int FuzzBoaRaw(const uint8_t* data, size_t size) {
  // Mutations of a compressed file mostly break the stream's checksum; this
  // one compresses the input first so the header and frame parser get the
  // fuzzer's full attention.
  PlayBoa(CompressZlib(View(data, size)));
  return 0;
}

int FuzzLevel(const uint8_t* data, size_t size) {
  return Guarded([&] {
    LevelData level = ParseLevelFile(View(data, size), "fuzz-level");
    // A level that parses must go into the game without trouble.
    PlayState g;
    ApplyLevel(g, level, 0);
    GameRandom rng;
    rng.Seed(1);
    ChooseLook(level, rng);
  });
}

int FuzzSavedGame(const uint8_t* data, size_t size) {
  return Guarded([&] {
    SavedGame s = DecodeSavedGame(View(data, size), "FUZZ001.dat");
    PlayState g;
    ApplySavedGame(g, s);
    // What was accepted must save again to a file of the same size.
    if (EncodeSavedGame(g).size() != SavedGameFileSize) __builtin_trap();
  });
}

int FuzzProfile(const uint8_t* data, size_t size) {
  return Guarded([&] {
    ProfileData p;
    DecodeProfile(View(data, size), p);
    if (p.TrashCharge > 100 || p.BombCharge > 100 || p.TimeCharge > 100 || p.FireCharge > 100 || p.Volume > 100)
      __builtin_trap();
    ProfileData again;
    DecodeProfile(EncodeProfile(p), again);
  });
}

int FuzzRegister(const uint8_t* data, size_t size) {
  return Guarded([&] {
    for (const std::string& name : ParseRegister(View(data, size)))
      if (!ValidPlayerName(name)) __builtin_trap();
  });
}

int FuzzBmp(const uint8_t* data, size_t size) {
  return Guarded([&] { Touch(platform::DecodeBmp(std::span<const uint8_t>(data, size), "fuzz.bmp")); });
}

int FuzzJpeg(const uint8_t* data, size_t size) {
  return Guarded([&] { Touch(platform::DecodeJpeg(std::span<const uint8_t>(data, size), "fuzz.jpg")); });
}

int FuzzCursor(const uint8_t* data, size_t size) {
  return Guarded([&] {
    platform::CursorImage c = platform::DecodeCursor(std::span<const uint8_t>(data, size), "fuzz.cur");
    if (c.Width <= 0 || c.Height <= 0 || c.Rgba.size() != size_t(c.Width) * size_t(c.Height) * 4) __builtin_trap();
    if (c.HotX < 0 || c.HotY < 0) __builtin_trap();
  });
}

int FuzzCatalogue(const uint8_t* data, size_t size) {
  return Guarded([&] {
    const platform::MoCatalogue cat(View(data, size), "fuzz.mo");
    // What was accepted answers lookups with whole C strings.
    for (const char* english : {"Start Game", "Exit", "%d apple"})
      if (const char* t = cat.Find(english); t && !*t) __builtin_trap();  // empty translations are none
    (void)cat.Language();
  });
}

int FuzzSettings(const uint8_t* data, size_t size) {
  return Guarded([&] {
    PlayerSettings s = DecodeSettings(View(data, size));
    CompleteFromProfile(s, 250, 0xFFFF);
    if (*s.MusicVolume > 100 || *s.EffectsVolume > 100 || s.Unknown.size() > 256) __builtin_trap();
    for (const auto& [pack, levels] : s.Levels)
      if (pack == 0 || pack > 512 || (pack & (pack - 1)) || levels.Won() > 1023) __builtin_trap();
    // What was read writes back to what reads the same again.
    const std::string text = EncodeSettings(s);
    if (EncodeSettings(DecodeSettings(text)) != text) __builtin_trap();
  });
}

int FuzzRecords(const uint8_t* data, size_t size) {
  return Guarded([&] {
    RecordBook book = RecordBook::Decode(View(data, size));
    const std::string text = book.Encode();
    const RecordBook again = RecordBook::Decode(text);
    if (again.Dropped() != 0 || again.Encode() != text) __builtin_trap();
    book.OfferTime(PlayMode::Timed, 1, 0, 1, "ANN");
    if (!book.BestTime(PlayMode::Timed, 1, 0)) __builtin_trap();
  });
}

namespace {

// What a level reader gave must be a level or a message, never both; a
// level must be playable, and write to a code and a file that read back the
// same.
void CheckRead(const LevelRead& read) {
  if (read.Level.has_value() == !read.Error.empty()) __builtin_trap();
  if (!read.Level) return;
  const CustomLevel& level = *read.Level;
  if (!PlayableFaults(level.Level).empty() || CleanTitle(level.Title) != level.Title) __builtin_trap();
  const std::string bytes = LevelFileBytes(level.Level);
  const std::string code = EncodeLevelCode(level);
  if (code.size() > MaxCodeLength) __builtin_trap();
  for (const LevelRead& again : {DecodeLevelCode(code), ReadLevelFile(CustomLevelFileBytes(level), "again")})
    if (!again.Level || LevelFileBytes(again.Level->Level) != bytes || again.Level->Title != level.Title ||
        again.Level->Proof != level.Proof)
      __builtin_trap();
}

}  // namespace

int FuzzLevelCode(const uint8_t* data, size_t size) {
  return Guarded([&] {
    CheckRead(DecodeLevelCode(View(data, size)));
    CheckRead(ReadLevelFile(View(data, size), "fuzz.zlevel"));
  });
}

const Target kTargets[13] = {
    {"boa", FuzzBoa},
    {"boaraw", FuzzBoaRaw},
    {"level", FuzzLevel},
    {"savedgame", FuzzSavedGame},
    {"profile", FuzzProfile},
    {"register", FuzzRegister},
    {"bmp", FuzzBmp},
    {"jpeg", FuzzJpeg},
    {"cursor", FuzzCursor},
    {"catalogue", FuzzCatalogue},
    {"settings", FuzzSettings},
    {"records", FuzzRecords},
    {"levelcode", FuzzLevelCode},
};

TargetFn FindTarget(const std::string& name) {
  for (const Target& t : kTargets)
    if (name == t.Name) return t.Fn;
  return nullptr;
}

}  // namespace fuzz

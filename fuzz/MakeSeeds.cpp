// Writes the seeds of fuzz/corpus that the project's own writers make best:
// small BOA animations, JPEGs, a cursor, saved games and profiles. Run once by
// hand (see fuzz/README.md); the files are checked in.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boa/BoaWriter.h"
#include "board/LevelFile.h"
#include "board/PlayerFiles.h"
#include "board/PlayerSettings.h"
#include "board/Records.h"
#include "board/SavedGameFile.h"
#include "platform/Errors.h"
#include "platform/ImageFiles.h"

namespace fs = std::filesystem;

static void Put(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

static platform::Picture Gradient(int w, int h) {
  platform::Picture pic(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = pic.Row(y) + 3 * x;
      p[0] = uint8_t(x * 255 / w), p[1] = uint8_t(y * 255 / h), p[2] = uint8_t((x ^ y) * 7);
    }
  return pic;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CORPUSDIR LEVELFILE\n", argv[0]);
    return 2;
  }
  fs::path out = argv[1];

  // BOA: a still picture, a few moving runs, a run that wraps to the next row.
  std::vector<BoaFrame> frames;
  for (int i = 0; i < 4; ++i) {
    BoaFrame f;
    f.push_back({uint16_t(2 + i), uint16_t(3), std::vector<uint8_t>(3 * 5, uint8_t(40 * i))});
    f.push_back({uint16_t(10), uint16_t(i), std::vector<uint8_t>(3 * 12, uint8_t(200 - 30 * i))});
    frames.push_back(f);
  }
  Put(out / "boa" / "small.boa", EncodeBoa(1, 16, 8, 1000, "Swap two neighbours", frames));
  Put(out / "boa" / "oneframe.boa", EncodeBoa(1, 4, 4, 40, "", {BoaFrame{}}));
  Put(out / "boa" / "noframes.boa", EncodeBoa(1, 2, 2, 10, "t", {}));
  std::string good = EncodeBoa(1, 16, 8, 1000, "Swap two neighbours", frames);
  Put(out / "boa" / "truncated.boa", good.substr(0, good.size() / 2));
  Put(out / "boaraw" / "small.raw", EncodeBoaRaw(1, 16, 8, 1000, "Swap two neighbours", frames));
  Put(out / "boaraw" / "oneframe.raw", EncodeBoaRaw(1, 4, 4, 40, "", {BoaFrame{}}));
  BoaBytes bad;
  bad.Header(1, 8, 8, 1, "x").RunHead(7, 7, 100);
  Put(out / "boa" / "overlong-run.boa", CompressZlib(bad.Data()));
  Put(out / "boaraw" / "overlong-run.raw", bad.Data());

  // JPEG: colour, grey and a damaged tail.
  fs::create_directories(out / "jpeg");
  platform::SaveJpeg(Gradient(24, 16), (out / "jpeg" / "colour.jpg").string(), 80);
  platform::SaveJpeg(Gradient(9, 7), (out / "jpeg" / "odd.jpg").string(), 30);
  std::string jpg = platform::ReadWholeFile((out / "jpeg" / "colour.jpg").string());
  Put(out / "jpeg" / "truncated.jpg", jpg.substr(0, jpg.size() * 2 / 3));

  // Cursor: the writer's 32-bit entry.
  fs::create_directories(out / "cursor");
  platform::CursorImage cur;
  cur.Width = 8, cur.Height = 8, cur.HotX = 1, cur.HotY = 2;
  for (int i = 0; i < 64; ++i) cur.Rgba.insert(cur.Rgba.end(), {uint8_t(i * 4), 0, 200, uint8_t(i % 3 ? 255 : 0)});
  platform::SaveCursorFile(cur, (out / "cursor" / "rgba32.cur").string());

  // BMP: the writer's 24-bit file (other depths come from fuzz/make_seeds.py).
  fs::create_directories(out / "bmp");
  platform::SaveBmp(Gradient(5, 3), (out / "bmp" / "rgb24.bmp").string());

  // Saved game: a level in play with objects on every cell.
  LevelData level = ParseLevelFile(platform::ReadWholeFile(argv[2]), argv[2]);
  GameState g;
  ApplyLevel(g, level, 3);
  g.BackgroundNo = 2;
  g.Object1Theme = 1;
  for (int k = 1; k <= 5; ++k) g.ObjectPictureCodes[k] = uint8_t(10 + k);
  g.TimeLeft = 61.5;
  for (int i = 0; i < BoardCells; ++i)
    if (g.Board[i].Code != 0) g.Board[i].Kind = uint8_t(1 + i % g.ObjectKindCount);
  std::string saved = EncodeSavedGame(g);
  DecodeSavedGame(saved, "check");  // the seed must be one the game accepts
  Put(out / "savedgame" / "level.dat", saved);
  Put(out / "savedgame" / "short.dat", saved.substr(0, 1000));

  // Profiles: the defaults, a full one, a short one.
  ProfileData p;
  Put(out / "profile" / "default.dat", EncodeProfile(p));
  p.TrashCharge = 100, p.BombCharge = 5, p.Score = 123456, p.Lives = 9, p.UnlockedPacks = 1023, p.Volume = 70;
  p.FullScreen = false;
  Put(out / "profile" / "full.dat", EncodeProfile(p));
  Put(out / "profile" / "short.dat", EncodeProfile(p).substr(0, 7));

  // Settings: every key, and one of a newer game.
  PlayerSettings s;
  s.MusicVolume = 40, s.EffectsVolume = 75, s.MusicApart = true, s.Relaxed = true, s.ReducedMotion = false;
  s.DoneTimed = 3, s.DoneRelaxed = 4;
  s.Levels[16] = PackLevels{7, 24};
  s.SavedGames[2] = SavedGameNote{0x1234abcd, PlayMode::Relaxed, 53000, 120, 3400, true, true};
  s.Unknown = {"colour-blind=1"};
  Put(out / "settings" / "full.dat", EncodeSettings(s));
  Put(out / "settings" / "volumes.dat", "music-volume=10\r\neffects-volume=90\r\n");

  // Records: both kinds in both modes, and a line of a newer game.
  RecordBook book;
  book.OfferTime(PlayMode::Timed, 1, 0, 48230, "ANNA");
  book.OfferTime(PlayMode::Relaxed, 512, 9, 65000, "ÉMILE DE LA FORÊT");
  book.OfferScore(PlayMode::Timed, 16, 5120, "BOB");
  Put(out / "records" / "book.dat", book.Encode() + "medal\tgold\tANNA\n");
  return 0;
}

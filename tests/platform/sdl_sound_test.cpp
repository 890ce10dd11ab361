// The SDL backend's sound players on SDL's dummy audio device, which plays
// in real time without a sound card: the two musics sharing the mixer's one
// music stream (each resumes where it stopped, loops without ending, gets
// its own volume), effects played at once after loading, and the silent
// mode without any device.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/Errors.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlSound.h"

namespace platform {
namespace {

void Put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 16-bit stereo wave of `ms` milliseconds of a quiet tone.
std::string Wave(uint32_t rate, uint32_t ms) {
  const uint32_t frames = rate * ms / 1000;
  std::string s = "RIFF";
  Put(s, 36 + frames * 4, 4);
  s += "WAVEfmt ";
  Put(s, 16, 4);
  Put(s, 1, 2);
  Put(s, 2, 2);
  Put(s, rate, 4);
  Put(s, rate * 4, 4);
  Put(s, 4, 2);
  Put(s, 16, 2);
  s += "data";
  Put(s, frames * 4, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    const uint32_t v = (i / 50) % 2 ? 0x0400 : 0xFC00;
    Put(s, v, 2);
    Put(s, v, 2);
  }
  return s;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The loudest sample the device was given while the test waited: what the
// player would hear, taken from the mixer's finished output.
std::atomic<int> loudest{0};
void SDLCALL Listen(void*, Uint8* stream, int len) {
  const auto* s = reinterpret_cast<const int16_t*>(stream);
  int peak = loudest.load();
  for (int i = 0; i < len / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  loudest.store(peak);
}
int LoudestWithin(int ms) {
  Sleep(60);  // what was mixed before is played out
  loudest.store(0);
  Sleep(ms);
  return loudest.load();
}

class SdlSound : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = "zumbrel-sdl-sound-";
    name += std::to_string(::getpid());
    name += '-';
    name += ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::shared_ptr<SdlAudio> OpenAudio(const char* driver) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    auto audio = std::make_shared<SdlAudio>();
    if (audio->Open()) {
      int frequency = 0, channels = 0;
      uint16_t format = 0;
      audio->DeviceFormat(frequency, format, channels);
      EXPECT_EQ(format, AUDIO_S16SYS);
      Mix_SetPostMix(Listen, nullptr);
    }
    return audio;
  }

  std::filesystem::path dir_;
  HeadlessBackend backend_;
};

TEST_F(SdlSound, MusicsShareTheStreamAndResumeWhereTheyStopped) {
  auto audio = OpenAudio("dummy");
  auto menu = audio->CreateMusicPlayer("MainMenuMusic");
  auto game = audio->CreateMusicPlayer("InGameMusic");
  menu->Load(File("menu.wav", Wave(22050, 5000)));
  game->Load(File("game.wav", Wave(22050, 5000)));
  ASSERT_TRUE(audio->IsOpen());
  auto& m = static_cast<SdlMusicPlayer&>(*menu);
  auto& g = static_cast<SdlMusicPlayer&>(*game);

  // The start: the game's music started and held, the menu's playing.
  game->Play();
  game->Pause();
  menu->Play();
  Sleep(600);
  // Into a level: the menu's music holds, the game's resumes.
  menu->Pause();
  const double menuAt = m.PositionSeconds();
  EXPECT_GT(menuAt, 0.3);
  EXPECT_EQ(LoudestWithin(100), 0) << "both held";
  game->Resume();
  EXPECT_GT(LoudestWithin(340), 500);
  game->Pause();
  const double gameAt = g.PositionSeconds();
  EXPECT_GT(gameAt, 0.2);
  // Back to the menu: it goes on from its own place, not from the start
  // and not from the game music's place.
  menu->Resume();
  EXPECT_NEAR(m.PositionSeconds(), menuAt, 0.1);
  EXPECT_NEAR(g.PositionSeconds(), gameAt, 0.01);
  EXPECT_TRUE(menu->IsSounding());
  EXPECT_TRUE(game->IsSounding());  // paused, still sounding
  // And the game's music again from where it held.
  menu->Pause();
  game->Resume();
  EXPECT_NEAR(g.PositionSeconds(), gameAt, 0.1);
}

TEST_F(SdlSound, MusicLoopsWithoutEndingAndTakesItsOwnVolume) {
  auto audio = OpenAudio("dummy");
  auto menu = audio->CreateMusicPlayer("MainMenuMusic");
  auto game = audio->CreateMusicPlayer("InGameMusic");
  int ends = 0;
  menu->OnDeactivate = [&] { ++ends; };
  menu->Load(File("short.wav", Wave(44100, 150)));
  game->Load(File("game.wav", Wave(44100, 1000)));
  menu->SetVolume(40);
  game->SetVolume(10);
  menu->Play();
  // Several laps of the short music: it keeps sounding, at its volume, and
  // never ends. (The tone's samples are +-1024.)
  for (int i = 0; i < 6; ++i) {
    Sleep(100);
    audio->DeliverEnds(backend_);
  }
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(menu->IsSounding());
  EXPECT_LT(static_cast<SdlMusicPlayer&>(*menu).PositionSeconds(), 0.16);
  EXPECT_NEAR(LoudestWithin(100), 1024 * 40 / 100, 60);
  // A held music's volume waits for its turn; the one sounding keeps its own.
  menu->Pause();
  game->Play();
  EXPECT_NEAR(LoudestWithin(100), 1024 * 10 / 100, 20);
  menu->SetVolume(90);
  EXPECT_NEAR(LoudestWithin(100), 1024 * 10 / 100, 20);
  game->Pause();
  menu->Resume();
  EXPECT_NEAR(LoudestWithin(100), 1024 * 90 / 100, 100);
  // Stopped, it is silent and its end is no end.
  menu->Stop();
  EXPECT_EQ(LoudestWithin(60), 0);
  audio->DeliverEnds(backend_);
  EXPECT_EQ(ends, 0);
}

TEST_F(SdlSound, EffectsPlayAtOnceAfterLoadingAndReportTheirEnd) {
  auto audio = OpenAudio("dummy");
  // More effects than the worker converts in an instant, each played the
  // moment it is loaded: none is skipped.
  std::vector<std::unique_ptr<SoundPlayer>> effects;
  int ends = 0;
  const char* names[] = {"e0.wav", "e1.wav", "e2.wav", "e3.wav", "e4.wav",
                         "e5.wav", "e6.wav", "e7.wav", "e8.wav", "e9.wav"};
  for (int i = 0; i < 10; ++i) {
    effects.push_back(audio->CreatePlayer(names[i]));
    effects.back()->OnDeactivate = [&] { ++ends; };
    effects.back()->Load(File(names[i], Wave(44100, 120)));
    effects.back()->Play();
    EXPECT_TRUE(effects.back()->IsSounding());
  }
  EXPECT_GT(LoudestWithin(40), 1024 * 3 / 4) << "the effects sound";
  for (int i = 0; i < 20 && ends < 10; ++i) {
    Sleep(50);
    audio->DeliverEnds(backend_);
  }
  EXPECT_EQ(ends, 10);
  // An empty music on the device neither sounds nor ends.
  auto music = audio->CreateMusicPlayer("MainMenuMusic");
  music->OnDeactivate = [&] { ADD_FAILURE() << "an empty music ended"; };
  music->Load(File("empty.wav", Wave(44100, 0)));
  music->Play();
  EXPECT_FALSE(music->IsSounding());
  Sleep(60);
  audio->DeliverEnds(backend_);
  // A new load of a player whose conversion may still run replaces it
  // quietly; the player is destroyed with its conversion pending.
  effects[0]->Load(File("long.wav", Wave(44100, 3000)));
  effects[0]->Load(File("e1.wav", Wave(44100, 120)));
  effects.clear();
}

TEST_F(SdlSound, WithoutADeviceTheClockPlaysTheirLength) {
  auto audio = OpenAudio("no-such-driver");
  auto music = audio->CreateMusicPlayer("MainMenuMusic");
  auto click = audio->CreatePlayer("ClickSound");
  int musicEnds = 0, clickEnds = 0;
  music->OnDeactivate = [&] { ++musicEnds; };
  click->OnDeactivate = [&] { ++clickEnds; };
  music->Load(File("m.wav", Wave(22050, 300)));
  click->Load(File("c.wav", Wave(44100, 100)));
  EXPECT_FALSE(audio->IsOpen());
  music->Play();
  click->Play();
  Sleep(150);
  audio->DeliverEnds(backend_);
  EXPECT_EQ(clickEnds, 1);
  EXPECT_EQ(musicEnds, 0);
  EXPECT_LE(audio->MsToNextSilentEnd(), 160u);
  Sleep(200);
  audio->DeliverEnds(backend_);
  EXPECT_EQ(musicEnds, 1);
  EXPECT_FALSE(music->IsSounding());
  // Nothing to play: no sound and no end that would start it again at once.
  music->Load(File("empty.wav", Wave(22050, 0)));
  music->Play();
  EXPECT_FALSE(music->IsSounding());
  EXPECT_EQ(audio->MsToNextSilentEnd(), UINT32_MAX);
  // A damaged music is refused at load, with its name, device or not.
  EXPECT_THROW(music->Load(File("bad.wav", "RIFF----WAVEjunk")), GameError);
  EXPECT_THROW(music->Load((dir_ / "missing.wav").string()), GameError);
}

}  // namespace
}  // namespace platform

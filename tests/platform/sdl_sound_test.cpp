// The SDL backend's sound players. The music is mostly driven by hand: the
// test plays the feeder and the device's callback itself, block by block,
// and reads back every sample frame, so where a music resumes, how it loops
// and what a late feeder costs are checked to the frame and do not depend
// on timing. What needs the mixer's own thread (effects, their ends, the
// device sleeping while nothing sounds, the feeder thread) runs on SDL's
// dummy device and waits for what it expects, with a deadline far beyond
// any real delay. The silent mode runs on a clock the test moves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Errors.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlSound.h"

namespace platform {
namespace {

constexpr int Rate = 44100;  // the device's, asked by the mixer and given by the dummy driver
constexpr int BlockFrames = 1024;

void Put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 16-bit stereo wave of `frames` frames whose frame i is `sample(i)` in
// both channels.
std::string Wave(uint32_t rate, uint32_t frames, const std::function<int16_t(uint32_t)>& sample) {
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
    const auto v = static_cast<uint16_t>(sample(i));
    Put(s, v, 2);
    Put(s, v, 2);
  }
  return s;
}
// A quiet tone (+-1024) of `ms` milliseconds.
std::string Tone(uint32_t rate, uint32_t ms) {
  return Wave(rate, rate * ms / 1000, [](uint32_t i) { return static_cast<int16_t>((i / 50) % 2 ? 1024 : -1024); });
}
// At the device's rate, frame i is `first + i`: every frame says where in
// the music it is. Never 0, so silence stands out.
std::string Ramp(uint32_t frames, int first) {
  return Wave(Rate, frames, [first](uint32_t i) { return static_cast<int16_t>(first + static_cast<int>(i)); });
}

// What the device gave out (left channel), for the tests on the dummy device.
std::mutex heardMutex;
std::vector<int16_t> heard;
void SDLCALL Listen(void*, Uint8* stream, int len) {
  const auto* s = reinterpret_cast<const int16_t*>(stream);
  std::lock_guard<std::mutex> lock(heardMutex);
  for (int i = 0; i + 1 < len / 2; i += 2) heard.push_back(s[i]);
}

// Waits for `done` on the dummy device: the device plays in real time, so
// the deadline is only there to end a test that would otherwise hang.
bool Eventually(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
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
    std::lock_guard<std::mutex> lock(heardMutex);
    heard.clear();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::shared_ptr<SdlAudio> OpenAudio(const char* driver, SdlAudio::Options options = {}) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    auto audio = std::make_shared<SdlAudio>(options);
    if (audio->Open()) {
      int frequency = 0, channels = 0;
      uint16_t format = 0;
      audio->DeviceFormat(frequency, format, channels);
      EXPECT_EQ(format, AUDIO_S16SYS);
      EXPECT_EQ(frequency, Rate);
      EXPECT_EQ(channels, 2);
      Mix_SetPostMix(Listen, nullptr);
    }
    return audio;
  }
  // The device's callback by hand, with the ring `aheadMs` long.
  std::shared_ptr<SdlAudio> ByHand(uint32_t aheadMs = 1000) {
    SdlAudio::Options options;
    options.byHand = true;
    options.aheadMs = aheadMs;
    auto audio = OpenAudio("dummy", options);
    EXPECT_TRUE(audio->IsOpen());
    return audio;
  }

  // `frames` frames of the music as the device would take them, in blocks
  // on silence; the feeder runs before each block when `feed`.
  static std::vector<int16_t> Mix(SdlAudio& audio, int frames, bool feed = true) {
    std::vector<int16_t> left;
    std::vector<int16_t> block(BlockFrames * 2);
    for (int done = 0; done < frames; done += BlockFrames) {
      const int n = std::min(BlockFrames, frames - done);
      if (feed) audio.FeedByHand();
      std::fill(block.begin(), block.end(), 0);
      audio.MixByHand(reinterpret_cast<uint8_t*>(block.data()), n * 4);
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(block[2 * i], block[2 * i + 1]) << "the channels of frame " << done + i;
        left.push_back(block[2 * i]);
      }
    }
    return left;
  }
  // What `first` frames counting up from `first`, `count` long, looping
  // after `length` frames, sound like at a player's volume.
  static std::vector<int16_t> Expected(int first, int from, int count, int length = 1 << 30, int percent = 100) {
    std::vector<int16_t> v;
    const int mixVolume = percent * MIX_MAX_VOLUME / 100;
    for (int i = 0; i < count; ++i) v.push_back(static_cast<int16_t>((first + (from + i) % length) * mixVolume / 128));
    return v;
  }

  std::filesystem::path dir_;
  HeadlessBackend backend_;
};

TEST_F(SdlSound, EachMusicResumesExactlyWhereItStopped) {
  // Rings shorter than what is heard between switches: they wrap many times.
  auto audio = ByHand(50);
  auto menu = audio->CreateMusicPlayer("MainMenuMusic");
  auto game = audio->CreateMusicPlayer("InGameMusic");
  menu->Load(File("menu.wav", Ramp(30000, 1)));
  game->Load(File("game.wav", Ramp(30000, -31000)));
  menu->SetVolume(100);
  game->SetVolume(100);
  auto& m = static_cast<SdlMusicPlayer&>(*menu);
  auto& g = static_cast<SdlMusicPlayer&>(*game);

  // The start: the game's music started and held, the menu's playing.
  game->Play();
  game->Pause();
  menu->Play();
  EXPECT_EQ(Mix(*audio, 7000), Expected(1, 0, 7000));
  // Into a level: the menu's music holds, the game's resumes.
  menu->Pause();
  EXPECT_EQ(Mix(*audio, 3000), std::vector<int16_t>(3000, 0)) << "both held";
  EXPECT_NEAR(m.PositionSeconds(), 7000.0 / Rate, 1e-9);
  game->Resume();
  EXPECT_EQ(Mix(*audio, 5000), Expected(-31000, 0, 5000));
  // Back to the menu: it goes on from its own frame, not from the start and
  // not from the game music's place; then the game's again from its own.
  game->Pause();
  menu->Resume();
  EXPECT_EQ(Mix(*audio, 2500), Expected(1, 7000, 2500));
  menu->Pause();
  game->Resume();
  EXPECT_EQ(Mix(*audio, 2500), Expected(-31000, 5000, 2500));
  EXPECT_EQ(m.FramesPlayed(), 9500u);
  EXPECT_EQ(g.FramesPlayed(), 7500u);
  EXPECT_TRUE(menu->IsSounding());  // paused, still sounding
  EXPECT_TRUE(game->IsSounding());
}

TEST_F(SdlSound, MusicLoopsWithoutAGapNeverEndsAndTakesItsOwnVolume) {
  auto audio = ByHand();
  auto menu = audio->CreateMusicPlayer("MainMenuMusic");
  auto game = audio->CreateMusicPlayer("InGameMusic");
  int ends = 0;
  menu->OnDeactivate = [&] { ++ends; };
  menu->Load(File("short.wav", Ramp(1500, 1)));
  game->Load(File("game.wav", Ramp(20000, -20000)));
  menu->SetVolume(40);
  game->SetVolume(10);
  menu->Play();
  // Several laps of the short music: the last frame is followed by the
  // first, at its volume, and it never ends.
  EXPECT_EQ(Mix(*audio, 5000), Expected(1, 0, 5000, 1500, 40));
  audio->DeliverEnds(backend_);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(menu->IsSounding());
  EXPECT_NEAR(static_cast<SdlMusicPlayer&>(*menu).PositionSeconds(), 500.0 / Rate, 1e-9);
  // A held music's volume waits for its turn; the one sounding keeps its own.
  menu->Pause();
  game->Play();
  EXPECT_EQ(Mix(*audio, 1000), Expected(-20000, 0, 1000, 20000, 10));
  menu->SetVolume(90);
  EXPECT_EQ(Mix(*audio, 1000), Expected(-20000, 1000, 1000, 20000, 10));
  game->Pause();
  menu->Resume();
  EXPECT_EQ(Mix(*audio, 1000), Expected(1, 5000, 1000, 1500, 90));
  // Stopped, it is silent and its end is no end; played again, it starts
  // over from its first frame.
  menu->Stop();
  EXPECT_EQ(Mix(*audio, 1000), std::vector<int16_t>(1000, 0));
  audio->DeliverEnds(backend_);
  EXPECT_EQ(ends, 0);
  menu->SetVolume(100);
  menu->Play();
  EXPECT_EQ(Mix(*audio, 2000), Expected(1, 0, 2000, 1500));
}

TEST_F(SdlSound, AMusicAtVolumeZeroHoldsItsPlace) {
  auto audio = ByHand();
  auto menu = audio->CreateMusicPlayer("MainMenuMusic");
  menu->Load(File("menu.wav", Ramp(30000, 1)));
  menu->SetVolume(100);
  menu->Play();
  EXPECT_EQ(Mix(*audio, 3000), Expected(1, 0, 3000));
  menu->SetVolume(0);
  EXPECT_EQ(Mix(*audio, 4000), std::vector<int16_t>(4000, 0));
  EXPECT_EQ(static_cast<SdlMusicPlayer&>(*menu).FramesPlayed(), 3000u);
  // Raised again, it goes on from where it went quiet.
  menu->SetVolume(100);
  EXPECT_EQ(Mix(*audio, 3000), Expected(1, 3000, 3000));
}

TEST_F(SdlSound, ALateFeederCostsSilenceAndNothingElse) {
  // 50 ms of ring: 2205 frames.
  auto audio = ByHand(50);
  const int ahead = Rate * 50 / 1000;
  auto menu = audio->CreateMusicPlayer("MainMenuMusic");
  menu->SetVolume(100);
  menu->Load(File("menu.wav", Ramp(30000, 1)));
  menu->Play();
  // Before the feeder has run at all: silence, at once, no waiting.
  EXPECT_EQ(Mix(*audio, 2048, false), std::vector<int16_t>(2048, 0));
  // Fed once, the device takes more than the ring held: what was there,
  // then silence; nothing of the music is skipped when the feeder catches up.
  audio->FeedByHand();
  std::vector<int16_t> want = Expected(1, 0, ahead);
  want.resize(4096, 0);
  EXPECT_EQ(Mix(*audio, 4096, false), want);
  EXPECT_EQ(Mix(*audio, 3000), Expected(1, ahead, 3000));
  // Started over while the ring still holds the old place: silence until
  // the feeder has begun again, then the first frame.
  menu->Stop();
  menu->Play();
  EXPECT_EQ(Mix(*audio, 1024, false), std::vector<int16_t>(1024, 0));
  EXPECT_EQ(Mix(*audio, 3000), Expected(1, 0, 3000));
}

TEST_F(SdlSound, AMusicWhoseFileIsCutEndsThereAndSaysSo) {
  auto audio = ByHand(50);
  auto menu = audio->CreateMusicPlayer("MainMenuMusic");
  int ends = 0;
  menu->OnDeactivate = [&] { ++ends; };
  const std::string path = File("menu.wav", Ramp(30000, 1));
  menu->SetVolume(100);
  menu->Load(path);
  menu->Play();
  // The file loses all but its first 3000 frames while it plays.
  std::filesystem::resize_file(path, 44 + 3000 * 4);
  std::vector<int16_t> want = Expected(1, 0, 3000);
  want.resize(8000, 0);
  EXPECT_EQ(Mix(*audio, 8000), want);
  audio->DeliverEnds(backend_);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(menu->IsSounding());
  audio->DeliverEnds(backend_);
  EXPECT_EQ(ends, 1) << "one end";
  // Played again (as the game does at its end), it starts over.
  menu->Play();
  EXPECT_EQ(Mix(*audio, 2000), Expected(1, 0, 2000));
}

// Every frame heard since `from` is the one after the last heard (a ramp of
// `length` frames from 1), silence aside; waits until `frames` were heard.
void ExpectFlowing(size_t from, size_t frames, int length) {
  size_t checked = from;
  int last = 0;
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard<std::mutex> lock(heardMutex);
    for (; checked < heard.size(); ++checked) {
      const int v = heard[checked];
      if (v == 0) continue;
      if (last != 0) {
        EXPECT_EQ(v, last == length ? 1 : last + 1) << "at frame " << checked;
      }
      last = v;
    }
    return checked >= from + frames || ::testing::Test::HasFailure();
  }));
}

TEST_F(SdlSound, OnTheDeviceTheMusicFlowsFrameByFrameAndTheDeviceSleepsWhileNothingSounds) {
  auto audio = OpenAudio("dummy");
  ASSERT_TRUE(audio->IsOpen());
  EXPECT_FALSE(audio->DeviceRunning()) << "nothing sounds yet";
  auto menu = audio->CreateMusicPlayer("MainMenuMusic");
  auto click = audio->CreatePlayer("ClickSound");
  int clickEnds = 0;
  click->OnDeactivate = [&] { ++clickEnds; };
  menu->Load(File("menu.wav", Ramp(8000, 1)));
  click->Load(File("click.wav", Tone(Rate, 100)));
  menu->SetVolume(100);
  menu->Play();
  EXPECT_TRUE(audio->DeviceRunning());
  // The feeder thread and the device's own thread: every frame heard is
  // the one after the last frame heard, over several laps. A feeder that
  // fell behind (a busy machine) may leave silence between, nothing else.
  ExpectFlowing(0, 3 * 8000, 8000);
  // Silenced, nothing can be heard: the device sleeps. An effect wakes it
  // until it has played out.
  menu->SetVolume(0);
  EXPECT_FALSE(audio->DeviceRunning());
  click->Play();
  EXPECT_TRUE(audio->DeviceRunning());
  ASSERT_TRUE(Eventually([&] {
    audio->DeliverEnds(backend_);
    return clickEnds == 1;
  }));
  EXPECT_FALSE(audio->DeviceRunning());
  menu->SetVolume(30);
  EXPECT_TRUE(audio->DeviceRunning());
  menu->Pause();
  EXPECT_FALSE(audio->DeviceRunning());
  menu->Resume();
  EXPECT_TRUE(audio->DeviceRunning());
  menu.reset();
  EXPECT_FALSE(audio->DeviceRunning());
}

TEST_F(SdlSound, SwitchingStoppingAndReloadingWhileTheDevicePlaysIsSafe) {
  // The game thread changing everything while the feeder and the device's
  // thread run (the sanitizer builds watch the threads meet).
  auto audio = OpenAudio("dummy");
  ASSERT_TRUE(audio->IsOpen());
  const std::string a = File("a.wav", Ramp(3000, 1)), b = File("b.wav", Ramp(5000, -6000));
  std::unique_ptr<SoundPlayer> musics[] = {audio->CreateMusicPlayer("MainMenuMusic"),
                                           audio->CreateMusicPlayer("InGameMusic")};
  musics[0]->Load(a);
  musics[1]->Load(b);
  for (int i = 0; i < 300; ++i) {
    SoundPlayer& m = *musics[i % 2];
    switch (i / 2 % 6) {
      case 0:
        m.Play();
        break;
      case 1:
        m.Pause();
        break;
      case 2:
        m.Resume();
        break;
      case 3:
        m.SetVolume(i % 3 ? 100 : 0);
        break;
      case 4:
        m.Stop();
        break;
      default:
        m.Load(i % 2 ? b : a);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  // Afterwards one music plays on as it should.
  musics[1].reset();
  musics[0]->Stop();
  musics[0]->SetVolume(100);
  musics[0]->Play();
  size_t from;
  {
    std::lock_guard<std::mutex> lock(heardMutex);
    from = heard.size();
  }
  ExpectFlowing(from, 2 * 3000, 3000);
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
    effects.back()->Load(File(names[i], Tone(Rate, 120)));
    effects.back()->Play();
    EXPECT_TRUE(effects.back()->IsSounding());
  }
  // Louder than one tone of 1024 at 75 % alone.
  EXPECT_TRUE(Eventually([] {
    std::lock_guard<std::mutex> lock(heardMutex);
    return std::any_of(heard.begin(), heard.end(), [](int16_t v) { return std::abs(v) > 1024 * 3 / 4; });
  })) << "the effects sound";
  EXPECT_TRUE(Eventually([&] {
    audio->DeliverEnds(backend_);
    return ends == 10;
  }));
  EXPECT_EQ(ends, 10);
  for (const auto& e : effects) EXPECT_FALSE(e->IsSounding());
  // An empty music on the device neither sounds nor ends.
  auto music = audio->CreateMusicPlayer("MainMenuMusic");
  music->OnDeactivate = [&] { ADD_FAILURE() << "an empty music ended"; };
  music->Load(File("empty.wav", Tone(Rate, 0)));
  music->Play();
  EXPECT_FALSE(music->IsSounding());
  audio->DeliverEnds(backend_);
  // A new load of a player whose conversion may still run replaces it
  // quietly; the player is destroyed with its conversion pending.
  effects[0]->Load(File("long.wav", Tone(Rate, 3000)));
  effects[0]->Load(File("e1.wav", Tone(Rate, 120)));
  effects.clear();
}

TEST_F(SdlSound, WithoutADeviceTheClockPlaysTheirLength) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  uint32_t now = 5000;
  SdlAudio::Options options;
  options.clock = [&now] { return now; };
  auto audio = std::make_shared<SdlAudio>(options);
  auto music = audio->CreateMusicPlayer("MainMenuMusic");
  auto click = audio->CreatePlayer("ClickSound");
  int musicEnds = 0, clickEnds = 0;
  music->OnDeactivate = [&] { ++musicEnds; };
  click->OnDeactivate = [&] { ++clickEnds; };
  music->Load(File("m.wav", Tone(22050, 300)));
  click->Load(File("c.wav", Tone(44100, 100)));
  EXPECT_FALSE(audio->IsOpen());
  EXPECT_FALSE(audio->DeviceRunning());
  music->Play();
  click->Play();
  EXPECT_EQ(audio->MsToNextSilentEnd(), 100u);
  now += 99;
  audio->DeliverEnds(backend_);
  EXPECT_EQ(clickEnds, 0);
  now += 1;
  audio->DeliverEnds(backend_);
  EXPECT_EQ(clickEnds, 1);
  EXPECT_EQ(audio->MsToNextSilentEnd(), 200u);
  // A pause holds the music's clock.
  music->Pause();
  now += 1000;
  EXPECT_EQ(audio->MsToNextSilentEnd(), UINT32_MAX);
  audio->DeliverEnds(backend_);
  music->Resume();
  EXPECT_EQ(audio->MsToNextSilentEnd(), 200u);
  now += 200;
  audio->DeliverEnds(backend_);
  EXPECT_EQ(musicEnds, 1);
  EXPECT_FALSE(music->IsSounding());
  // Nothing to play: no sound and no end that would start it again at once.
  music->Load(File("empty.wav", Tone(22050, 0)));
  music->Play();
  EXPECT_FALSE(music->IsSounding());
  EXPECT_EQ(audio->MsToNextSilentEnd(), UINT32_MAX);
  // A damaged music is refused at load, with its name, device or not.
  EXPECT_THROW(music->Load(File("bad.wav", "RIFF----WAVEjunk")), GameError);
  EXPECT_THROW(music->Load((dir_ / "missing.wav").string()), GameError);
}

}  // namespace
}  // namespace platform

// The level simulator's playing half: level names, the play folder, and one
// game from its level file (the player and the game loop are the game's
// own, app/editor/LevelCheck.cpp).
#include "tools/levelsim/LevelSim.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace levelsim {

// --- levels -------------------------------------------------------------------

std::optional<LevelId> ParseLevelName(std::string_view name) {
  // Rejects a name with no dash, fewer than three characters before the dash, or anything but
  // exactly one character after it: "16-3" fails on dash < 3, and "016-34" fails because dash + 2
  // is 5, not the size 6.
  const size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash < 3 || dash + 2 != name.size()) return std::nullopt;
  const char index = name[dash + 1];
  if (index < '0' || index > '9') return std::nullopt;
  unsigned pack = 0;
  const char* first = name.data();
  const char* last = name.data() + dash;
  // Every character before the dash must be a digit.
  if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const auto r = std::from_chars(first, last, pack);
  // The 0xFFFF bound keeps the cast to uint16_t below from losing digits; r.ptr != last also
  // catches a number from_chars stopped short of.
  if (r.ec != std::errc() || r.ptr != last || pack > 0xFFFF) return std::nullopt;
  LevelId id{static_cast<uint16_t>(pack), static_cast<uint8_t>(index - '0')};
  // One spelling per level: the one the game itself looks for.
  if (id.Name() != name) return std::nullopt;
  return id;
}

std::vector<LevelId> LevelsIn(const std::string& dataDir) {
  std::vector<LevelId> levels;
  // Only regular files whose names parse as level names are kept.
  for (const auto& e : fs::directory_iterator(dataDir))
    if (e.is_regular_file())
      if (auto id = ParseLevelName(e.path().filename().string())) levels.push_back(*id);
  // Uses LevelId's defaulted <=>, which compares Pack first and then Index.
  std::sort(levels.begin(), levels.end());
  return levels;
}

// --- play folder ----------------------------------------------------------------

namespace {

constexpr const char* PlayerName = "SIM";

// What a game writes for itself: the register, profiles and saved games.
bool OwnedByTheGame(const std::string& name) { return name.ends_with(".dat"); }

}  // namespace

PlayFolder::PlayFolder(const std::string& dataDir) {
  // The pid plus a serial shared by every PlayFolder in the process gives each folder its own
  // name, so folders made at the same time do not share files.
  static std::atomic<int> serial{0};
  dir_ =
      fs::temp_directory_path() / ("zumbrel-levelsim-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  // Clears anything left under the same name before the folder is made.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  for (const auto& e : fs::directory_iterator(dataDir)) {
    const std::string name = e.path().filename().string();
    // .dat files are skipped, so the game writes its own into the play folder instead of through
    // links into dataDir.
    if (!e.is_regular_file() || name.starts_with("zumbrel") || OwnedByTheGame(name)) continue;
    // An absolute target keeps the link working whatever the working directory is.
    fs::create_symlink(fs::absolute(e.path()), dir_ / name);
  }
  std::ofstream(dir_ / "Players.dat", std::ios::binary) << PlayerName << "\r\n";
}

PlayFolder::~PlayFolder() {
  // The error_code overload keeps the destructor from throwing.
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void PlayFolder::Reset() {
  // Only the SIM player's profile and settings go; Players.dat stays. fs::remove returns false
  // rather than throwing when a file is missing, so calling this before any game is harmless.
  fs::remove(dir_ / (std::string(PlayerName) + "Profile.dat"));
  fs::remove(dir_ / (std::string(PlayerName) + "Settings.dat"));
}

// --- one game ---------------------------------------------------------------------

std::unique_ptr<TZumbrelGameForm> OpenLevel(platform::HeadlessBackend& backend, const std::string& dir, LevelId level,
                                            uint32_t seed, bool drawFrames, uint16_t& realLimit) {
  auto form = std::make_unique<TZumbrelGameForm>(backend, dir, seed);
  form->DrawFrames = drawFrames;
  // Only errors added while this level loads count, so earlier errors on the same backend do not
  // fail it.
  const size_t errorsBefore = backend.Errors().size();
  form->FormCreate();
  form->StartLevelOfPack(level.Pack, level.Index);
  if (backend.Errors().size() != errorsBefore) throw std::runtime_error(backend.Errors().back());
  realLimit = levelcheck::RaiseTimeLimit(*form);
  return form;
}

GameResult PlayLevel(const std::string& dir, LevelId level, uint32_t seed, const SimOptions& options) {
  // Each game gets a fresh backend, so one game's errors never reach the next.
  platform::HeadlessBackend backend;
  uint16_t realLimit = 0;
  std::unique_ptr<TZumbrelGameForm> form = OpenLevel(backend, dir, level, seed, false, realLimit);
  levelcheck::GameRun run(*form, backend, seed, options);
  // Finish must run before Failure and Result are read.
  run.Finish();
  switch (run.Failure()) {
    case levelcheck::GameRun::Fault::None:
      break;
    case levelcheck::GameRun::Fault::NeverStarts:
      throw std::runtime_error("the level " + level.Name() + " never starts");
    case levelcheck::GameRun::Fault::Closed:
      throw std::runtime_error(level.Name() + " seed " + std::to_string(seed) + ": the game closed itself");
    case levelcheck::GameRun::Fault::HandlerFailed:
      // Such a game measures nothing.
      throw std::runtime_error(level.Name() + " seed " + std::to_string(seed) + ": " + run.FailureMessage());
  }
  // Reached only when Failure is None.
  return run.Result();
}

}  // namespace levelsim

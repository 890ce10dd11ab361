// One entry point per reader of outside data. Each feeds the bytes to the
// reader the way the game does and lets only platform::GameError pass
// quietly: any other exception escapes to the caller, so libFuzzer reports it
// as a crash and the regression test fails on it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

using TargetFn = int (*)(const uint8_t* data, size_t size);

int FuzzBoa(const uint8_t* data, size_t size);
int FuzzBoaRaw(const uint8_t* data, size_t size);  // the input is the uncompressed data
int FuzzLevel(const uint8_t* data, size_t size);
int FuzzSavedGame(const uint8_t* data, size_t size);
int FuzzProfile(const uint8_t* data, size_t size);
int FuzzRegister(const uint8_t* data, size_t size);
int FuzzBmp(const uint8_t* data, size_t size);
int FuzzJpeg(const uint8_t* data, size_t size);
int FuzzCursor(const uint8_t* data, size_t size);
int FuzzCatalogue(const uint8_t* data, size_t size);  // a .mo message catalogue
int FuzzSettings(const uint8_t* data, size_t size);   // a player's NAMESettings.dat
int FuzzRecords(const uint8_t* data, size_t size);    // Records.dat
int FuzzLevelCode(const uint8_t* data, size_t size);  // a level code, and the same bytes as a shared level file

struct Target {
  const char* Name;  // also the folder name under fuzz/corpus and fuzz/regressions
  TargetFn Fn;
};

// Every target, in a fixed order.
extern const Target kTargets[13];

// The target called `name`, or nullptr.
TargetFn FindTarget(const std::string& name);

}  // namespace fuzz

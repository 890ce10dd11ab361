// The monkey: random input across every screen of the real game on the
// headless backend, for a given span of game time, with the game's state
// checked after every event and every few ticks.
#pragma once

#include <cstdint>
#include <string>

struct MonkeyOptions {
  uint64_t GameMs = 0;   // game time to play (the virtual clock)
  uint32_t Seed = 1;     // seeds the monkey and, through it, every game it starts
  std::string DataDir;   // the generated game folder; it is never written to
  bool Verbose = false;  // print every event as it happens
};

// Plays, prints a summary (or a precise report of the first broken rule)
// and returns the exit status: 0 all well, 1 a rule broken or an error shown,
// 2 the run could not start.
int RunMonkey(const MonkeyOptions& options);

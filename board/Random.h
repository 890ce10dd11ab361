// The game's one pseudo-random generator. Every draw is a uniform integer in
// [0, n), taken in an order fixed by the rules, so one seed makes a whole
// game reproducible.
#pragma once

#include <cstdint>
#include <random>

class GameRandom {
 public:
  void Seed(uint32_t seed) { gen_.seed(seed); }
  // A uniform integer in [0, n); 0 when n is 0.
  uint32_t Next(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>((static_cast<uint64_t>(gen_()) * n) >> 32); }

 private:
  std::mt19937 gen_;
};

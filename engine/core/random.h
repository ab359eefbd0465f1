#pragma once

#include <cstdint>

namespace engine {

// The game's one random source; seeded once at start-up so headless runs repeat frame by frame.
class Random {
  public:
    static void InitState(std::uint64_t seed);
    // Float in [min, max] (both ends included).
    static float Range(float min, float max);
    // Integer in [min, max) (max excluded); answers min when max <= min.
    static int Range(int min, int max);
    // Float in [0, 1].
    static float Value();

  private:
    static std::uint64_t Next();
    static inline std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine

#pragma once

#include <cstdint>

namespace engine {

// One splitmix64 sequence. Systems whose draws must not move the game's stream (sound pitches and
// chances) keep a stream of their own.
class RandomStream {
  public:
    explicit RandomStream(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed) { state_ = seed ^ 0x9E3779B97F4A7C15ull; }
    // Float in [min, max] (both ends included).
    float Range(float min, float max);
    // Integer in [min, max) (max excluded); answers min when max <= min.
    int Range(int min, int max);
    // Float in [0, 1].
    float Value();

  private:
    std::uint64_t Next();
    std::uint64_t state_ = 0;
};

// The game's one random source; seeded once at start-up so headless runs repeat frame by frame.
class Random {
  public:
    static void InitState(std::uint64_t seed) { stream_.Seed(seed); }
    // Float in [min, max] (both ends included).
    static float Range(float min, float max) { return stream_.Range(min, max); }
    // Integer in [min, max) (max excluded); answers min when max <= min.
    static int Range(int min, int max) { return stream_.Range(min, max); }
    // Float in [0, 1].
    static float Value() { return stream_.Value(); }

  private:
    // Unseeded, it starts where a seed of 0 would.
    static inline RandomStream stream_{0};
};

}  // namespace engine

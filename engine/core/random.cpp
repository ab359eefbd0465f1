/*
 * Steps a 64-bit state and scrambles it into each draw, so the same seed and calls repeat the same
 * values.
 */
#include "engine/core/random.h"

namespace engine {

// splitmix64: small, fast and good enough for gameplay randomness.
std::uint64_t RandomStream::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float RandomStream::Value() {
    // The top 24 bits fit a float exactly; the largest, 2^24 - 1, gives exactly 1.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float RandomStream::Range(float min, float max) {
    return min + (max - min) * Value();
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

}  // namespace engine

#pragma once

#include <string>

// What the save loop stores at step n, and what a reader checks it against: a level that only
// grows, coins that follow it, and a long text so that a save takes long enough to be cut.
namespace tavrin::test::save_loop {

inline constexpr const char* kLevel = "progress.level";
inline constexpr const char* kCoins = "progress.coins";
inline constexpr const char* kProof = "progress.proof";

inline int CoinsAt(int level) {
    return level * 10 + 7;
}

inline std::string ProofAt(int level) {
    return std::string(16 * 1024, static_cast<char>('a' + level % 26)) + std::to_string(level);
}

}  // namespace tavrin::test::save_loop

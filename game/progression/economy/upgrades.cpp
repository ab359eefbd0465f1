/*
 * Computes the price and the value of three upgrades from a level, and describes their data
 * fields. Prices share one linear formula held to the int range, and values grow by a fixed step
 * per level. Nothing here changes an upgrade: the level is passed in, so a caller can ask about a
 * level that is not owned yet.
 */
#include "game/progression/economy/upgrades.h"

#include <cstdint>

namespace Tavrin::Application::Managers {

namespace {

constexpr int kCostStep = 100;
constexpr float kBoostValueStep = 0.5f;
// Used by both ScoreUpgrade and SpeedUpgrade, so a change here moves the values of both.
constexpr float kScoreValueStep = 0.1f;

// startCost + 100·L, held to the int range: the price of a level far up the range is the top.
int LinearCost(int startCost, int level) {
    // Widened to 64 bits before multiplying: level 30,000,000 gives 3,000,000,000, which would
    // overflow an int. In the ordinary range, a startCost of 200 at level 3 gives 500.
    return SaturatingInt(std::int64_t{startCost} + std::int64_t{kCostStep} * level);
}

}  // namespace

int BoostUpgrade::CalculateCost(int level) const {
    return LinearCost(startCost, level);
}
float BoostUpgrade::CalculateValue(int level) const {
    // A startValue of 10 at level 3 gives 11.5.
    return startValue + kBoostValueStep * static_cast<float>(level);
}
const engine::data::FieldTable<BoostUpgrade>& BoostUpgrade::Fields() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const engine::data::FieldTable<BoostUpgrade> table = UpgradeFields<BoostUpgrade>();
    return table;
}

int ScoreUpgrade::CalculateCost(int level) const {
    return LinearCost(startCost, level);
}
float ScoreUpgrade::CalculateValue(int level) const {
    // Multiplied from the level rather than added up step by step, so the float error of 0.1 does
    // not pile up over the levels.
    return startValue + kScoreValueStep * static_cast<float>(level);
}
const engine::data::FieldTable<ScoreUpgrade>& ScoreUpgrade::Fields() {
    static const engine::data::FieldTable<ScoreUpgrade> table = UpgradeFields<ScoreUpgrade>();
    return table;
}

int SpeedUpgrade::CalculateCost(int level) const {
    return LinearCost(startCost, level);
}
float SpeedUpgrade::CalculateValue(int level) const {
    return startValue + kScoreValueStep * static_cast<float>(level);
}
const engine::data::FieldTable<SpeedUpgrade>& SpeedUpgrade::Fields() {
    static const engine::data::FieldTable<SpeedUpgrade> table = UpgradeFields<SpeedUpgrade>();
    return table;
}

}  // namespace Tavrin::Application::Managers

#include "game/progression/economy/upgrades.h"

namespace Tavrin::Application::Managers {

namespace {

constexpr int kCostStep = 100;
constexpr float kBoostValueStep = 0.5f;
constexpr float kScoreValueStep = 0.1f;

}  // namespace

int BoostUpgrade::CalculateCost(int level) const {
    return startCost + kCostStep * level;
}
float BoostUpgrade::CalculateValue(int level) const {
    return startValue + kBoostValueStep * static_cast<float>(level);
}
const engine::data::FieldTable<BoostUpgrade>& BoostUpgrade::Fields() {
    static const engine::data::FieldTable<BoostUpgrade> table = UpgradeFields<BoostUpgrade>();
    return table;
}

int ScoreUpgrade::CalculateCost(int level) const {
    return startCost + kCostStep * level;
}
float ScoreUpgrade::CalculateValue(int level) const {
    return startValue + kScoreValueStep * static_cast<float>(level);
}
const engine::data::FieldTable<ScoreUpgrade>& ScoreUpgrade::Fields() {
    static const engine::data::FieldTable<ScoreUpgrade> table = UpgradeFields<ScoreUpgrade>();
    return table;
}

int SpeedUpgrade::CalculateCost(int level) const {
    return startCost + kCostStep * level;
}
float SpeedUpgrade::CalculateValue(int level) const {
    return startValue + kScoreValueStep * static_cast<float>(level);
}
const engine::data::FieldTable<SpeedUpgrade>& SpeedUpgrade::Fields() {
    static const engine::data::FieldTable<SpeedUpgrade> table = UpgradeFields<SpeedUpgrade>();
    return table;
}

}  // namespace Tavrin::Application::Managers

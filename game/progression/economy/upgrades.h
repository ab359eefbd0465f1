#pragma once

#include <string_view>

#include "game/progression/economy/base_upgrade.h"

namespace Tavrin::Application::Managers {

// The jetpack's top speed: startCost + 100·L, startValue + 0.5·L.
class BoostUpgrade : public BaseUpgrade {
  public:
    static constexpr std::string_view kQualifiedName = "Tavrin.Application.Managers.BoostUpgrade";
    std::string_view qualifiedName() const override { return kQualifiedName; }
    int CalculateCost(int level) const override;
    float CalculateValue(int level) const override;
    static const engine::data::FieldTable<BoostUpgrade>& Fields();
};

// The coin multiplier at the finish: startCost + 100·L, startValue + 0.1·L.
class ScoreUpgrade : public BaseUpgrade {
  public:
    static constexpr std::string_view kQualifiedName = "Tavrin.Application.Managers.ScoreUpgrade";
    std::string_view qualifiedName() const override { return kQualifiedName; }
    int CalculateCost(int level) const override;
    float CalculateValue(int level) const override;
    static const engine::data::FieldTable<ScoreUpgrade>& Fields();
};

// Priced like the others; no race code reads its value.
class SpeedUpgrade : public BaseUpgrade {
  public:
    static constexpr std::string_view kQualifiedName = "Tavrin.Application.Managers.SpeedUpgrade";
    std::string_view qualifiedName() const override { return kQualifiedName; }
    int CalculateCost(int level) const override;
    float CalculateValue(int level) const override;
    static const engine::data::FieldTable<SpeedUpgrade>& Fields();
};

}  // namespace Tavrin::Application::Managers

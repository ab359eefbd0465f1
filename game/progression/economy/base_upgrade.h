#pragma once

#include <string>
#include <string_view>

#include "engine/data/field_table.h"
#include "framework/core/data_asset.h"
#include "framework/core/saturating.h"

namespace Tavrin::Application::Managers {

// An upgrade bought with coins between races: a data asset under "Upgrades" with a stored level.
// Cost and value follow from the level through the kind's two formulas, whose argument is the
// level minus 1.
class BaseUpgrade : public Tavrin::DataAsset {
  public:
    std::string incentivizedTag;  // rewarded-ad placement that offers it when coins are short
    int startLevel = 1;           // authored; the formulas do not read it
    int startCost = 100;          // cost of the first purchase
    float startValue = 1.f;       // value at level 1
    int currentLevel = 1;         // stored; 1 or more, no upper limit but the int range

    // The class's full dotted name ("Tavrin.Application.Managers.BoostUpgrade").
    virtual std::string_view qualifiedName() const = 0;

    // Writes currentLevel under currentLevelKey(); flushing is the caller's business.
    virtual void Save();
    // currentLevel = the stored level, 1 when none or below 1.
    virtual void Load();
    virtual int CalculateCost(int level) const = 0;
    virtual float CalculateValue(int level) const = 0;

    int GetCurrentLevel() const { return currentLevel; }
    int GetCurrentUpgradeCost() const { return GetUpgradeCost(currentLevel); }
    int GetUpgradeCost(int level) const { return CalculateCost(SaturatingSub(level, 1)); }
    float GetCurrentUpgradeValue() const { return GetUpgradeValue(currentLevel); }
    float GetUpgradeValue(int level) const { return CalculateValue(SaturatingSub(level, 1)); }
    // One level up, saved and flushed, then UpgradeUpgraded. Takes no coins (a free or rewarded
    // upgrade).
    void Upgrade();
    // The paid upgrade: when the balance covers the current cost, the cost is taken and the level
    // goes up, both in one write, so a kill leaves the coins and the level together. False (and
    // nothing changed) when the balance is short.
    bool Purchase();

    // The full type name followed by "currentLevel".
    std::string currentLevelKey() const;

  protected:
    // The authored fields of every kind, for the kinds' own field tables.
    template <class T>
    static engine::data::FieldTable<T> UpgradeFields() {
        return {{"incentivizedTag", &BaseUpgrade::incentivizedTag},
                {"startLevel", &BaseUpgrade::startLevel},
                {"startCost", &BaseUpgrade::startCost},
                {"startValue", &BaseUpgrade::startValue}};
    }
};

}  // namespace Tavrin::Application::Managers

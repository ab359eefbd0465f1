#pragma once

#include <vector>

#include "engine/data/field_table.h"
#include "game/world/settings/asset_ref.h"
#include "game/world/settings/character_types.h"
#include "game/world/settings/part.h"

namespace Tavrin::Application::Settings {

class Location;

// One level: its track, race length and start vehicle, and its number and location in each level
// pack it belongs to (entry k for pack k + 1).
class Level : public Part {
  public:
    CharacterVehicleType startVehicle = CharacterVehicleType::Glider;
    // Which vehicle the coming-level widget announces.
    CharacterVehicleType locationsNotificationType = CharacterVehicleType::Glider;
    // Offers the parachute unlock after the previous level succeeded.
    bool isUnlockNeeded = false;

    // Race length along +z from the start line, units.
    virtual float GetDistance() const { return distance; }
    // The level's 1-based number in the pack in use; fails when the level has no entry for it.
    virtual int GetIndex() const;
    // The level's location in the pack in use; fails like GetIndex.
    virtual std::shared_ptr<Location> GetLocation() const;

    void SetDistance(float value) { distance = value; }
    void SetIndexes(std::vector<int> values) { indexes = std::move(values); }
    void SetLocations(std::vector<AssetRef<Location>> values) { locations = std::move(values); }
    const std::vector<int>& GetIndexes() const { return indexes; }
    const std::vector<AssetRef<Location>>& GetLocations() const { return locations; }

    static const engine::data::FieldTable<Level>& Fields();
    // Longest race, units: far beyond any level, short enough that a race at the slowest speed ends.
    static constexpr float kMaxDistance = 100000.f;
    // Rejects a level whose distance is not above 0 (nothing could finish it or schedule bots on
    // it) or above kMaxDistance (a race that would never end).
    void OnEnable() override;

  protected:
    float distance = 0.f;
    std::vector<int> indexes;
    std::vector<AssetRef<Location>> locations;
};

}  // namespace Tavrin::Application::Settings

#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/data/field_table.h"
#include "game/progression/items/simple_item.h"

namespace Tavrin::Application::Items {

// A skin the racers wear, with the placements its 3D model takes in the previews.
class BaseSkinWithUnlockProgress : public ItemWithUnlockProgress {
  public:
    // Where a preview puts the model: local position, Euler angles in degrees, uniform scale.
    struct LocationSettings {
        glm::vec3 position{0.f};
        glm::vec3 rotation{0.f};
        float scale = 1.f;

        static const engine::data::FieldTable<LocationSettings>& Fields();
    };

    // Sprite resource path shown in the store and the rewards.
    std::string icon;
    LocationSettings locationOnUnlockScreen;
    LocationSettings locationOnDailyScreen;
    LocationSettings locationOnMissionsScreen;
    LocationSettings locationOnStorePreview;

    // Resource path of the vehicle template the skin puts on a racer; riders have none and throw.
    virtual const std::string& GetPrefab() const;

    template <class T>
    static std::vector<engine::data::Field<T>> SkinFields() {
        std::vector<engine::data::Field<T>> fields = ProgressFields<T>();
        fields.emplace_back("icon", &T::icon);
        fields.emplace_back("locationOnUnlockScreen", &T::locationOnUnlockScreen);
        fields.emplace_back("locationOnDailyScreen", &T::locationOnDailyScreen);
        fields.emplace_back("locationOnMissionsScreen", &T::locationOnMissionsScreen);
        fields.emplace_back("locationOnStorePreview", &T::locationOnStorePreview);
        return fields;
    }

  protected:
    BaseSkinWithUnlockProgress() = default;
};

// The rider's look: mesh resource paths for the posed and the animated rider.
class DriverSkin : public BaseSkinWithUnlockProgress {
  public:
    std::string staticMesh;
    std::string dynamicMesh;

    static const engine::data::FieldTable<DriverSkin>& Fields();
};

// A skin that is a vehicle template of its own.
template <class Self>
class VehicleSkin : public BaseSkinWithUnlockProgress {
  public:
    std::string prefab;

    const std::string& GetPrefab() const override { return prefab; }

    static const engine::data::FieldTable<Self>& Fields() {
        static const engine::data::FieldTable<Self> table = [] {
            std::vector<engine::data::Field<Self>> fields = SkinFields<Self>();
            fields.emplace_back("prefab", &Self::prefab);
            return engine::data::FieldTable<Self>(std::move(fields));
        }();
        return table;
    }
};

class GliderSkin : public VehicleSkin<GliderSkin> {};
class JetPackSkin : public VehicleSkin<JetPackSkin> {};
class ParachuteSkin : public VehicleSkin<ParachuteSkin> {};

}  // namespace Tavrin::Application::Items

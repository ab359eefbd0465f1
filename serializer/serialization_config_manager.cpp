/*
 * Loads the serialization configuration on first use and keeps it for later calls. GetConfig works
 * on a copy of the stored asset, puts the optional pool sizes over it and caches the result; the
 * other two getters go through it. The configured names are turned into component types through
 * SerializersManager and cached beside the configuration. The getters return references into this
 * shared state, so callers must not hold them across a Reset.
 */
#include "serializer/serialization_config_manager.h"

#include <optional>

#include "engine/assets/asset_store.h"
#include "framework/core/static_manager.h"

namespace Tavrin::Serialization {
namespace {

// Two caches filled separately. An unset optional means the types were not resolved yet, which an
// empty but resolved list does not.
struct State {
    std::shared_ptr<SerializationRuntimeConfig> config;
    std::optional<std::vector<ComponentType>> types;
};

using Manager = StaticManager<State, ManagerHandlers::None>;
constexpr Manager::Definition kManager{.name = "Tavrin.Serialization.SerializationConfigManager"};

State& S() {
    return Manager::state();
}

}  // namespace

const engine::data::FieldTable<ComponentMaskData>& ComponentMaskData::Fields() {
    static const engine::data::FieldTable<ComponentMaskData> table{
        {"mask", &ComponentMaskData::mask}, {"startElementsCount", &ComponentMaskData::startElementsCount}};
    return table;
}

const engine::data::FieldTable<PoolSettings>& PoolSettings::Fields() {
    static const engine::data::FieldTable<PoolSettings> table{
        {"poolMask", &PoolSettings::poolMask},
        {"poolStartElementsCount", &PoolSettings::poolStartElementsCount}};
    return table;
}

const engine::data::FieldTable<SerializationPoolSettings>& SerializationPoolSettings::Fields() {
    static const engine::data::FieldTable<SerializationPoolSettings> table{
        {"poolSettings", &SerializationPoolSettings::poolSettings}};
    return table;
}

const engine::data::FieldTable<SerializationRuntimeConfig>& SerializationRuntimeConfig::Fields() {
    static const engine::data::FieldTable<SerializationRuntimeConfig> table{
        {"serializationTypes", &SerializationRuntimeConfig::serializationTypes},
        {"componentMasksData", &SerializationRuntimeConfig::componentMasksData}};
    return table;
}

// Settings run in their stored order and masks are compared as plain text. With settings {A, 5}
// and {A, 8}, every entry for mask A ends at 8; a setting whose mask is not configured changes
// nothing.
void SerializationRuntimeConfig::OverridePoolData(const SerializationPoolSettings& settings) {
    for (const PoolSettings& setting : settings.poolSettings)
        for (ComponentMaskData& data : componentMasksData)
            if (data.mask == setting.poolMask) data.startElementsCount = setting.poolStartElementsCount;
}

const SerializationRuntimeConfig& SerializationConfigManager::GetConfig() {
    State& s = S();
    if (s.config) return *s.config;
    auto loaded = std::dynamic_pointer_cast<SerializationRuntimeConfig>(DataAssets::Load(kPathToConfig));
    // The cast gives null for an asset of another type as well as for a null one, so both end
    // here.
    if (!loaded) throw Exception(std::string(kPathToConfig) + " is not a serialization configuration");
    // The override changes this process's copy only.
    auto config = std::make_shared<SerializationRuntimeConfig>(*loaded);
    engine::assets::AssetStore& store = engine::assets::AssetStore::Main();
    if (store.Exists(kPathToPoolSettings)) {
        auto settings =
            std::dynamic_pointer_cast<SerializationPoolSettings>(DataAssets::Load(kPathToPoolSettings));
        if (!settings) throw Exception(std::string(kPathToPoolSettings) + " is not a pool settings asset");
        config->OverridePoolData(*settings);
    }
    // Stored only after the override has succeeded, so a failure above caches nothing and the next
    // call loads again.
    s.config = std::move(config);
    Manager::RegisterReset(kManager);
    return *s.config;
}

const std::vector<ComponentType>& SerializationConfigManager::GetSerializationTypes() {
    State& s = S();
    if (s.types) return *s.types;
    // Collected in a local list, so an unknown name leaves the cache unset instead of half filled.
    // The order must stay that of the configuration, because a type's position is its bit in the
    // masks.
    std::vector<ComponentType> types;
    for (const std::string& name : GetConfig().serializationTypes) {
        std::optional<ComponentType> type = SerializersManager::FindComponentType(name);
        if (!type)
            throw Exception(std::string(kPathToConfig) + ": serializationTypes names no component class \"" +
                            name + "\"");
        types.push_back(std::move(*type));
    }
    s.types = std::move(types);
    return *s.types;
}

const std::vector<ComponentMaskData>& SerializationConfigManager::GetComponentsMasksData() {
    return GetConfig().componentMasksData;
}

void SerializationConfigManager::Reset() {
    Manager::Reset();
}

}  // namespace Tavrin::Serialization

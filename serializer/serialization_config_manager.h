#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/data_asset.h"
#include "serializer/serializers_manager.h"

namespace Tavrin::Serialization {

// One mask that gets a pool of bare objects.
struct ComponentMaskData {
    std::string mask;  // the mask's text form
    int startElementsCount = 0;

    static const engine::data::FieldTable<ComponentMaskData>& Fields();
};

struct PoolSettings {
    std::string poolMask;
    int poolStartElementsCount = 0;

    static const engine::data::FieldTable<PoolSettings>& Fields();
};

// Optional pool sizes that override the configured prewarm counts.
class SerializationPoolSettings : public DataAsset {
  public:
    static constexpr std::string_view kTypeName = "Tavrin.Serialization.SerializationPoolSettings";
    std::vector<PoolSettings> poolSettings;

    static const engine::data::FieldTable<SerializationPoolSettings>& Fields();
};

// Numbers the component types masks may hold (a type's position is its bit, so the order is part of
// every stored mask) and lists the pools of bare objects.
class SerializationRuntimeConfig : public DataAsset {
  public:
    static constexpr std::string_view kTypeName = "Tavrin.Serialization.SerializationRuntimeConfig";
    std::vector<std::string> serializationTypes;
    std::vector<ComponentMaskData> componentMasksData;

    // Every entry whose mask equals a setting's mask takes its count (all equal entries).
    void OverridePoolData(const SerializationPoolSettings& settings);

    static const engine::data::FieldTable<SerializationRuntimeConfig>& Fields();
};

class SerializationConfigManager {
  public:
    static constexpr std::string_view kPathToConfig = "Settings/config.serialization";
    static constexpr std::string_view kPathToPoolSettings = "Settings/serialization.pool.settings";

    // Loaded on first use, with the pool settings applied when that file exists; kept.
    static const SerializationRuntimeConfig& GetConfig();
    // The configured names as component types, in order; a name that is no type fails.
    static const std::vector<ComponentType>& GetSerializationTypes();
    static const std::vector<ComponentMaskData>& GetComponentsMasksData();
    // Forgets what is cached; registered with the ResetRegistry. The generation benchmark clears
    // the serializer layer alone.
    static void Reset();
};

}  // namespace Tavrin::Serialization

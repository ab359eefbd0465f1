#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// 32 named layers; objects carry one, cameras and casts filter by masks of them.
class Layers {
  public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kUI = 5;

    // Index of a named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer, empty for an unnamed or out-of-range index.
    static std::string_view LayerToName(int layer);
    // Mask with the bits of every named layer; unknown names are ignored.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Names a layer slot; used at start-up by the app's layer table.
    static void SetName(int layer, std::string name);
};

}  // namespace engine

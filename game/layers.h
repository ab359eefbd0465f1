#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Tavrin::Application {

// The game's layers. Templates, stored blocks and cameras name them; the code uses the indices
// and masks below, so no physics step looks a name up.
inline constexpr int kGroundLayer = 8;
inline constexpr int kInteractableLayer = 9;
inline constexpr int kModelsRendererLayer = 10;
inline constexpr int kModelsRendererDisabledLayer = 11;
// A glider left behind falls onto the ground and through everything else: racers, pick-ups and
// breakables never meet it.
inline constexpr int kVehiclesLayer = 12;
// A racer out of the player's reach (a bot far behind) is on this layer, which meets the ground
// and nothing else: it neither touches the player and the pick-ups nor passes into solid track.
inline constexpr int kOutOfReachLayer = 13;

struct GameLayer {
    int index;
    std::string_view name;
};
// What NameGameLayers names each index.
inline constexpr std::array<GameLayer, 6> kGameLayers{{
    {kGroundLayer, "Ground"},
    {kInteractableLayer, "Interactable"},
    {kModelsRendererLayer, "ModelsRenderer"},
    {kModelsRendererDisabledLayer, "ModelsRenderer.Disabled"},
    {kVehiclesLayer, "Vehicles"},
    {kOutOfReachLayer, "OutOfReach"},
}};

constexpr std::uint32_t LayerMask(int layer) {
    return 1u << layer;
}
inline constexpr std::uint32_t kGroundMask = LayerMask(kGroundLayer);
inline constexpr std::uint32_t kInteractableMask = LayerMask(kInteractableLayer);

// Names the game's layers and sets which of them meet.
void NameGameLayers();

}  // namespace Tavrin::Application

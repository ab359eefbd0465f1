/*
 * Checks the game's layer table at compile time; at run time it names the layers in the engine and
 * sets the collision rules of the vehicle and out-of-reach layers.
 */
#include "game/layers.h"

#include <string>

#include "engine/core/layers.h"
#include "engine/physics/physics.h"

namespace Tavrin::Application {
namespace {

// Every game layer is a slot of its own, clear of the engine's built-in ones.
constexpr bool LayersAreDistinct() {
    for (std::size_t i = 0; i < kGameLayers.size(); ++i) {
        const int index = kGameLayers[i].index;
        if (index <= engine::Layers::kUI || index >= engine::Layers::kCount) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kGameLayers[j].index == index || kGameLayers[j].name == kGameLayers[i].name) return false;
    }
    return true;
}
static_assert(LayersAreDistinct());

}  // namespace

void NameGameLayers() {
    for (const GameLayer& layer : kGameLayers) engine::Layers::SetName(layer.index, std::string(layer.name));
    for (int layer = 0; layer < engine::Layers::kCount; ++layer) {
        // Pairs with the ground are skipped, so both layers keep the setting they already have
        // there.
        if (layer == kGroundLayer) continue;
        // True only for layer 12 against itself; the pair 12 and 13 is switched off.
        engine::physics::SetLayerCollision(kVehiclesLayer, layer, layer == kVehiclesLayer);
        engine::physics::SetLayerCollision(kOutOfReachLayer, layer, false);
    }
}

}  // namespace Tavrin::Application

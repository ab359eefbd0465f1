#include "game/layers.h"

#include "engine/core/layers.h"
#include "engine/physics/physics.h"

namespace Tavrin::Application {

namespace {

constexpr int kGround = 8;
constexpr int kVehicles = 12;

}  // namespace

void NameGameLayers() {
    engine::Layers::SetName(kGround, "Ground");
    engine::Layers::SetName(9, "Interactable");
    engine::Layers::SetName(10, "ModelsRenderer");
    engine::Layers::SetName(11, "ModelsRenderer.Disabled");
    engine::Layers::SetName(kVehicles, "Vehicles");
    // A glider left behind falls onto the ground and through everything else: racers, pick-ups and
    // breakables never meet it.
    for (int layer = 0; layer < engine::Layers::kCount; ++layer)
        if (layer != kGround) engine::physics::SetLayerCollision(kVehicles, layer, layer == kVehicles);
    engine::Layers::SetName(kOutOfReachLayer, "OutOfReach");
    for (int layer = 0; layer < engine::Layers::kCount; ++layer)
        if (layer != kGround) engine::physics::SetLayerCollision(kOutOfReachLayer, layer, false);
}

}  // namespace Tavrin::Application

#include "game/layers.h"

#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/physics/physics.h"

namespace {

using namespace Tavrin::Application;

// The code uses the masks, templates and stored blocks use the names: both must mean one layer.
TEST(GameLayers, MasksAndIndicesMatchTheNamesTheContentUses) {
    NameGameLayers();
    for (const GameLayer& layer : kGameLayers) {
        EXPECT_EQ(engine::Layers::NameToLayer(layer.name), layer.index) << layer.name;
        EXPECT_EQ(engine::Layers::GetMask({layer.name}), LayerMask(layer.index)) << layer.name;
    }
    EXPECT_EQ(kGroundMask, engine::Layers::GetMask({"Ground"}));
    EXPECT_EQ(kInteractableMask, engine::Layers::GetMask({"Interactable"}));
    EXPECT_EQ(engine::Layers::NameToLayer("Vehicles"), kVehiclesLayer);
    EXPECT_EQ(engine::Layers::NameToLayer("OutOfReach"), kOutOfReachLayer);
}

// A dropped glider and a far bot both meet the ground, and nothing else but gliders meet gliders.
TEST(GameLayers, VehiclesAndFarRacersMeetOnlyTheGround) {
    engine::physics::ResetLayerCollisions();
    NameGameLayers();
    for (int layer = 0; layer < engine::Layers::kCount; ++layer) {
        const bool ground = layer == kGroundLayer;
        EXPECT_EQ(engine::physics::GetLayerCollision(kVehiclesLayer, layer),
                  ground || layer == kVehiclesLayer)
            << layer;
        EXPECT_EQ(engine::physics::GetLayerCollision(kOutOfReachLayer, layer), ground) << layer;
    }
    engine::physics::ResetLayerCollisions();
}

}  // namespace

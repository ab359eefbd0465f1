#include <gtest/gtest.h>

#include "game/world/entities/boosts/boost_air.h"
#include "game/world/entities/boosts/boost_ground.h"
#include "game/world/entities/decor/material_property_block_helper.h"
#include "game/world/entities/world_objects_fixture.h"

namespace {

using namespace tavrin::test::world_objects;

// Boosts: the racer going through plays the clip of its kind; the ring also stops its pulse.
TEST_F(WorldObjectsTest, BoostsPlayTheirClipAndTheRingStopsPulsing) {
    Entities::BoostAir& ring = Object<Entities::BoostAir>("ring", {0, 1, 5}, {4, 4, 0.5f});
    ring.object().AddComponent<Entities::MaterialPropertyBlockHelper>();
    ring.object().SetActive(false);
    ring.object().SetActive(true);  // the pulse starts and takes the helper when enabled
    EXPECT_EQ(ring.GetAnimationName(), "Hoop.Boost.Activated");
    EXPECT_EQ(Object<Entities::BoostGround>("pad", {0, -20, 0}).GetAnimationName(), "Boost.Zone.Pulse");
    Advance(0.55f);
    EXPECT_GT(ring.mpBlock->finalColor().a, 0.f) << "the glow rises after half a second";
    EXPECT_TRUE(ring.GetTween(Entities::BoostAir::pulseTweenName).IsValid());

    TestRacer& racer = Racer<TestRacer>("racer", {0, 1, 0});
    physics::Step(0.02f);
    ring.OnInteractionWithCharacter(racer);
    EXPECT_FALSE(ring.GetTween(Entities::BoostAir::pulseTweenName).IsValid());
}

}  // namespace

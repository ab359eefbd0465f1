#include <gtest/gtest.h>

#include <cmath>

#include "game/world/entities/pickups/vehicle_bubble.h"
#include "game/world/entities/triggers/change_mechanic_trigger.h"
#include "game/world/entities/triggers/change_position_x_trigger.h"
#include "game/world/entities/triggers/controll_disable_trigger.h"
#include "game/world/entities/triggers/trigger_slowmotion_enter.h"
#include "game/world/entities/triggers/trigger_slowmotion_exit.h"
#include "game/world/entities/world_objects_fixture.h"

namespace {

using namespace tavrin::test::world_objects;

// Triggers react to the player only: the mechanic and sideways triggers switch their collider off
// and fire once, the slow-motion ones move the time scale every time.
TEST_F(WorldObjectsTest, EachTriggerFiresForThePlayerAsOftenAsItShould) {
    auto& mechanic = Object<Entities::ChangeMechanicTrigger>("mechanic", {0, 1, 5}, {4, 4, 1});
    SceneObject* bubbleObject = SceneObject::Create("bubble");
    auto& bubble = bubbleObject->AddComponent<Entities::VehicleBubble>();
    bubble.Create(true);
    mechanic.bubble = &bubble;
    auto& side = Object<Entities::ChangePositionXTrigger>("side", {0, 1, 10}, {4, 4, 1});
    EXPECT_FLOAT_EQ(side.neededX, 7.77f);
    auto& slow = Object<Entities::TriggerSlowmotionEnter>("slow", {0, 1, 15}, {4, 4, 1});
    slow.time = 0.5f;
    slow.value = 0.25f;
    auto& fast = Object<Entities::TriggerSlowmotionExit>("fast", {0, 1, 20}, {4, 4, 1});
    fast.time = 0.3f;
    int bubbles = 0;
    auto picked = Events::VehicleBubblePicked.Add([&] { ++bubbles; });

    TestPlayer& player = Racer<TestPlayer>("player", {0, 1, 0});
    physics::Step(0.02f);
    Glide(player, {0, 1, 25}, 100);
    Glide(player, {0, 1, 0}, 100);
    EXPECT_EQ(bubbles, 1);
    EXPECT_FALSE(mechanic.GetComponent<physics::BoxCollider>()->enabled());
    EXPECT_FALSE(side.GetComponent<physics::BoxCollider>()->enabled());
    EXPECT_TRUE(slow.GetComponent<physics::BoxCollider>()->enabled());
    // On the way back the exit is the collider the player touched last, so only the enter fires again.
    EXPECT_EQ(Race::timeScales,
              (std::vector<std::pair<float, float>>{{0.5f, 0.25f}, {0.3f, 1.f}, {0.5f, 0.25f}}));
    Advance(0.35f);
    EXPECT_NEAR(bubble.GetScaleX(), 0.f, 1e-4f);

    // A bot passes through all of them without a reaction.
    Race::timeScales.clear();
    TestRacer& bot = Racer<TestRacer>("bot", {0, 1, 0});
    physics::Step(0.02f);
    Glide(bot, {0, 1, 25}, 100);
    EXPECT_TRUE(Race::timeScales.empty());
    Events::VehicleBubblePicked -= picked;
}

// The control-disable trigger takes the player's control in every physics step the contact lasts
// (from the step after the one it begins in), until the frame ends, and leaves it alone before and
// after; it stays switched on.
TEST_F(WorldObjectsTest, AControlDisableTriggerTakesThePlayersControlOnlyWhileInside) {
    auto& trigger = Object<Entities::ControllDisableTrigger>("control", {0, 1, 10}, {4, 4, 4});
    TestPlayer& player = Racer<TestPlayer>("player", {0, 1, 0});
    physics::Step(0.02f);
    // One physics step a frame, half a unit at a time; the racer's sphere reaches 0.4 past its centre.
    int insideSteps = 0;
    for (float z = 0.5f; z <= 20.f; z += 0.5f) {
        Glide(player, {0, 1, z}, 1);
        const auto within = [](float at) { return std::abs(at - 10.f) < 2.f + 0.4f - 1e-3f; };
        const bool inside = within(z) && within(z - 0.5f);
        const bool clearOfIt = std::abs(z - 10.f) > 2.f + 0.4f + 0.5f;
        insideSteps += inside;
        if (inside || clearOfIt) {
            EXPECT_EQ(player.IsControllAvailable(), clearOfIt) << "at z " << z;
        }
        player.LateUpdate();
        EXPECT_TRUE(player.IsControllAvailable()) << "the frame's end gives the control back, at z " << z;
    }
    EXPECT_GT(insideSteps, 5);
    EXPECT_TRUE(trigger.GetComponent<physics::BoxCollider>()->enabled());

    // A bot passes through with its control.
    TestRacer& bot = Racer<TestRacer>("bot", {0, 1, 0});
    physics::Step(0.02f);
    for (float z = 0.5f; z <= 12.f; z += 0.5f) {
        Glide(bot, {0, 1, z}, 1);
        EXPECT_TRUE(bot.IsControllAvailable()) << "at z " << z;
    }
}

}  // namespace

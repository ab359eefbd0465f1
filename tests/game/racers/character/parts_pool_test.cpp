/*
 * Checks how racers' parts circulate through the parts pool: given back by a reset, by a direct
 * Give or by the PreReset event, then taken again by the next racer of the same class. The tests
 * keep raw pointers to the parts from before, so they can tell a reused part from one newly built.
 * They pair these with the pool's two counters. madeCount is compared with a reading taken earlier
 * in the same test, waitingCount with a plain number.
 */
#include <gtest/gtest.h>

#include "framework/core/events.h"
#include "game/racers/character/character_fixture.h"
#include "game/racers/character/parts/glider.h"
#include "game/racers/character/parts/parts_pool.h"

namespace {

using namespace Tavrin::Application::Entities;
using tavrin::test::CharacterTest;

// These add nothing to Character. Only their type differs, and that is what decides which waiting
// parts each may take.
struct TestRacer : Character {};
struct OtherRacer : Character {};

using PartsPoolTest = CharacterTest;

TEST_F(PartsPoolTest, AResetTakesBackTheSamePartsAtTheirTemplatePoseWithoutBuilding) {
    TestRacer& racer = Make<TestRacer>();
    Vehicle* glider = racer.vehicle.Get();
    JetPack* jetPack = racer.jetPack.Get();
    ASSERT_NE(glider, nullptr);
    ASSERT_NE(jetPack, nullptr);
    // Read once the racer has its parts, so an equal count after the reset means none was built
    // for it.
    const int made = PartsPool::madeCount();
    // Caught mid-grow and knocked about, as a race leaves them.
    glider->SetScale(0.3f);
    glider->SetLocalPosition(4.f, 5.f, 6.f);
    jetPack->SetLocalRotation(glm::vec3(30.f, 0.f, 0.f));

    racer.OnReset();

    EXPECT_EQ(PartsPool::madeCount(), made);
    EXPECT_EQ(PartsPool::waitingCount(), 0);
    ASSERT_EQ(racer.vehicle.Get(), glider);
    ASSERT_EQ(racer.jetPack.Get(), jetPack);
    EXPECT_EQ(glider->GetScale(), glm::vec3(1.f));
    EXPECT_EQ(glider->GetLocalPosition(), glm::vec3(0.f));
    EXPECT_EQ(glider->GetParent(), racer.vehicleParent);
    EXPECT_EQ(jetPack->GetParent(), racer.jetPackParent);
    EXPECT_NEAR(glm::angle(jetPack->GetLocalQuaternion()), 0.f, 1e-5f);
    EXPECT_TRUE(glider->isCreated());
    EXPECT_EQ(glider->character, &racer);
    // The parts list holds each part once, the returned ones included.
    int gliders = 0;
    for (const CharacterPart* part : racer.parts()) gliders += part == glider ? 1 : 0;
    EXPECT_EQ(gliders, 1);
}

TEST_F(PartsPoolTest, AGivenBackPartIsGoneForItsHolderAndWaitsInactive) {
    TestRacer& racer = Make<TestRacer>();
    const Tavrin::Entities::Ref<Vehicle> held = racer.vehicle;
    // Bound to the object before the Give: the Ref reads null afterwards, yet the object lives on
    // and is inspected below.
    Vehicle& glider = *held;
    PartsPool::Give(glider);
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_EQ(racer.vehicle, nullptr);
    EXPECT_FALSE(glider.isCreated());
    EXPECT_FALSE(glider.object().activeSelf());
    EXPECT_EQ(glider.GetParent(), nullptr);
    EXPECT_EQ(PartsPool::waitingCount(), 1);
}

TEST_F(PartsPoolTest, PartsGoOnlyToRacersOfTheClassThatGaveThem) {
    TestRacer& first = Make<TestRacer>("first");
    const Vehicle* glider = first.vehicle.Get();
    const JetPack* jetPack = first.jetPack.Get();
    PartsPool::Give(*first.vehicle);
    PartsPool::Give(*first.jetPack);
    const int made = PartsPool::madeCount();

    OtherRacer& other = Make<OtherRacer>("other");
    // The two waiting parts came from a TestRacer, so this racer has a glider and a jetpack built
    // for it and both old ones go on waiting.
    EXPECT_EQ(PartsPool::madeCount(), made + 2);
    EXPECT_EQ(PartsPool::waitingCount(), 2);
    EXPECT_NE(other.vehicle.Get(), glider);

    TestRacer& second = Make<TestRacer>("second");
    EXPECT_EQ(PartsPool::madeCount(), made + 2);
    EXPECT_EQ(PartsPool::waitingCount(), 0);
    EXPECT_EQ(second.vehicle.Get(), glider);
    EXPECT_EQ(second.jetPack.Get(), jetPack);
}

TEST_F(PartsPoolTest, APartLeftInTheWorldComesBackAtPreResetAndTheRacersOwnStay) {
    TestRacer& racer = Make<TestRacer>();
    Vehicle* left = racer.vehicle.Get();
    JetPack* kept = racer.jetPack.Get();
    racer.ExitFromVehicle();
    ASSERT_TRUE(left->object().activeSelf());

    Tavrin::Events::PreReset.Call();

    EXPECT_FALSE(left->object().activeSelf());
    EXPECT_EQ(PartsPool::waitingCount(), 1);
    EXPECT_EQ(racer.jetPack.Get(), kept);
    EXPECT_TRUE(kept->isCreated());
}

TEST_F(PartsPoolTest, ADestroyedPartIsNeverHandedOutAgain) {
    TestRacer& racer = Make<TestRacer>();
    Vehicle* glider = racer.vehicle.Get();
    PartsPool::Give(*glider);
    engine::SceneObject::Destroy(&glider->object());
    // Carries the destruction through before the reset, so the racer asks for a glider when the
    // old one is really gone.
    world.FlushDestroyed();
    const int made = PartsPool::madeCount();

    racer.OnReset();

    // One and not two: the glider is built anew, while the jetpack goes back and is taken again.
    EXPECT_EQ(PartsPool::madeCount(), made + 1);
    ASSERT_NE(racer.vehicle, nullptr);
    EXPECT_EQ(PartsPool::waitingCount(), 0);
}

}  // namespace

/*
 * Checks what happens to a racer's parts and placement when it changes vehicles: which object it
 * holds, where that hangs, which settings and capsule apply and where the rider sits. A switch
 * goes through a transition, so the tests advance time to let it run out before the next call. The
 * remaining cases cover the timers and tweens around it: a transition left early, the flight to an
 * entry point and the glider's growth.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/racers/character/character_fixture.h"
#include "game/racers/character/movement_state.h"
#include "game/racers/character/parts/glider.h"
#include "game/racers/character/parts/parachute.h"
#include "game/world/settings/application.h"

namespace {

using namespace Tavrin::Application::Entities;
using tavrin::test::CharacterTest;

struct TestRacer : Character {};

class VehicleTest : public CharacterTest {
  public:
    // Menu gives the start vehicle's zero-length transition time to end; entering Game then leaves
    // the racer in Fall, still on its glider.
    TestRacer& Racing() {
        TestRacer& racer = Make<TestRacer>();
        EnterPhase("Menu");
        Advance(0.05f);
        EnterPhase("Game");
        return racer;
    }
};

TEST_F(VehicleTest, DestroyedPartsClearTheRacersReferencesAndTheNextResetMountsNewOnes) {
    TestRacer& racer = Make<TestRacer>();
    ASSERT_NE(racer.vehicle, nullptr);
    // Parts can go with the scene around them, whatever the racer holds.
    engine::SceneObject::Destroy(&racer.vehicle->object());
    engine::SceneObject::Destroy(&racer.jetPack->object());
    // Destruction is completed here, so the references are checked only afterwards.
    world.FlushDestroyed();
    EXPECT_EQ(racer.vehicle, nullptr);
    EXPECT_EQ(racer.jetPack, nullptr);
    for (const CharacterPart* part : racer.parts()) EXPECT_EQ(dynamic_cast<const Vehicle*>(part), nullptr);
    // The same call that set up the racer at first has to fill the gaps: new parts, with the
    // vehicle linked back to this racer.
    racer.OnReset();
    ASSERT_NE(racer.vehicle, nullptr);
    ASSERT_NE(racer.jetPack, nullptr);
    EXPECT_EQ(racer.vehicle->character, &racer);
}

TEST_F(VehicleTest, ALeftTransitionsTimerCannotCutALaterStateShort) {
    TestRacer& racer = Racing();
    racer.transitionTime = 1.f;
    racer.ExitFromVehicle();
    ASSERT_EQ(StateOf(racer), "MechanicTransition");
    Advance(0.5f);
    racer.Boosted();
    // 1.3 s since the exit, so the 1 s transition would have ended by now, but only 0.8 s into the
    // boost.
    Advance(0.8f);  // past the transition's end, well within the boost
    EXPECT_EQ(StateOf(racer), "Boost");
    // 2.1 s into the boost, just past its 2 s.
    Advance(1.3f);
    EXPECT_EQ(StateOf(racer), "Fall") << "the boost's own end";
}

TEST_F(VehicleTest, SwitchesMountTheVehicleTakeItsSettingsAndPlaceTheRider) {
    const auto& settings = Tavrin::Application::Managers::SettingsManager::settings();
    TestRacer& racer = Racing();
    // A plain pointer, because the exit clears racer.vehicle while the glider itself lives on and
    // is inspected below.
    Vehicle* glider = racer.vehicle.Get();

    racer.ExitFromVehicle();
    EXPECT_EQ(racer.vehicle, nullptr);
    EXPECT_EQ(glider->GetParent(), nullptr) << "left behind in the world";
    EXPECT_EQ(glider->character, nullptr);
    EXPECT_EQ(racer.vehicleType, VehicleType::None);
    // Compared by address: the racer points at the shared settings record and holds no copy of it.
    EXPECT_EQ(racer.movement().currentSettings, &settings.driverSettings);
    EXPECT_EQ(racer.driver->state, Driver::State::Run);
    EXPECT_FLOAT_EQ(racer.collider->radius(), 0.95f) << "the rider's capsule";
    Advance(0.05f);
    ASSERT_EQ(StateOf(racer), "Fall");

    racer.PickParachute();
    ASSERT_NE(dynamic_cast<Parachute*>(racer.vehicle.Get()), nullptr);
    EXPECT_EQ(racer.vehicle->GetParent(), racer.parachuteParent);
    // Read before any time passes, so this is the scale at the moment of the pick.
    EXPECT_FLOAT_EQ(racer.vehicle->GetScaleX(), 0.01f);
    EXPECT_EQ(racer.movement().currentSettings, &settings.parachuteSettings);
    EXPECT_FLOAT_EQ(racer.movement().currentVelocityY, 35.f)
        << "the canopy opens with a kick during the race";
    EXPECT_EQ(racer.driver->GetLocalPosition(), Character::MechanicTransition::driverWithoutVehiclePos);
    Advance(0.05f);

    // The parachute is left and its transition run out first, so the glider is mounted by a racer
    // on foot.
    racer.ExitFromVehicle();
    Advance(0.05f);
    racer.SitOnGlider();
    ASSERT_NE(dynamic_cast<Glider*>(racer.vehicle.Get()), nullptr);
    EXPECT_EQ(racer.vehicle->GetParent(), racer.vehicleParent);
    EXPECT_EQ(racer.movement().currentSettings, &settings.gliderSettings);
    EXPECT_EQ(racer.driver->state, Driver::State::SitInGlider);
    EXPECT_FLOAT_EQ(racer.collider->radius(), 1.2f) << "the glider's capsule";
    // Just over the 1 s move, so the rider has arrived and the tight tolerance holds.
    Advance(1.1f);
    EXPECT_NEAR(racer.driver->GetLocalPosition().y, kSeat.y, 1e-4f) << "the rider moves to the seat over 1 s";
}

TEST_F(VehicleTest, FlyingIntoAnEntryPointCoversTheDistanceInOneSecond) {
    TestRacer& racer = Racing();
    racer.SetPosition(1.f, 2.f, 3.f);
    racer.FlyIntoEntryPoint({4.f, 6.f, 13.f});
    EXPECT_FLOAT_EQ(racer.transitionTime, 1.f);
    Advance(0.5f);
    // Half way: z is 3 + 10 × 0.5 = 8. A linear y would be 2 + 4 × 0.5 = 4, while out-sine gives 2
    // + 4 × sin 45° ≈ 4.83, hence the check for more than 4.
    EXPECT_NEAR(racer.GetPositionZ(), 8.f, 1e-3f) << "linear along the ground";
    EXPECT_GT(racer.GetPositionY(), 4.f) << "out-sine upwards";
    // Planted in mid-flight, so the 0 at the end shows that the flight clears the velocity and not
    // that it was 0 all along.
    racer.movement().currentVelocityY = 7.f;
    Advance(0.55f);
    const glm::vec3 p = racer.GetPosition();
    EXPECT_NEAR(p.x, 4.f, 1e-3f);
    EXPECT_NEAR(p.y, 6.f, 1e-3f);
    EXPECT_NEAR(p.z, 13.f, 1e-3f);
    EXPECT_FLOAT_EQ(racer.movement().currentVelocityY, 0.f);
}

TEST_F(VehicleTest, AGliderGrowsFromZeroScale) {
    TestRacer& racer = Racing();
    racer.AnimateGliderFromZeroScale();
    // Before any time passes the glider must already be at 0, or it would show at full size first.
    EXPECT_FLOAT_EQ(racer.vehicle->GetScaleX(), 0.f);
    Advance(0.6f);
    EXPECT_FLOAT_EQ(racer.vehicle->GetScaleX(), 1.f);
}

}  // namespace

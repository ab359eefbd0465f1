/*
 * Checks the order in which a racer's Init, Reset and Update hooks run, which parts a reset
 * mounts, and how a lost racer behaves on foot, on a parachute and on a glider. A logging subclass
 * writes hook names to one shared log, and a common helper compares that log after creation, after
 * a frame and after a second reset. The other tests drive a plain racer directly through its
 * public calls and read its parts, movement values and state. The shared log outlives a single
 * test, so it has to be cleared before a measurement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/racers/character/bot.h"
#include "game/racers/character/character_fixture.h"
#include "game/racers/character/movement_state.h"
#include "game/racers/character/parts/driver.h"
#include "game/racers/character/player.h"

namespace {

using namespace Tavrin::Application::Entities;
using tavrin::test::CharacterTest;

// One log serves all instantiations of Logging, because the static lives in this plain function
// and not in the template. Lines stay in it until somebody clears it.
std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

// Logs every hook of the three lists, then runs the racer's own version.
template <class Base>
struct Logging : Base {
// The name is logged before Base runs, so the log shows the order of entry. A hook that called
// another hook from its body would still stand ahead of it.
#define LOGGED_HOOK(name)           \
    void name() override {          \
        HookLog().push_back(#name); \
        Base::name();               \
    }
    LOGGED_HOOK(InitAnimations)
    LOGGED_HOOK(InitMovement)
    LOGGED_HOOK(InitPhysics)
    LOGGED_HOOK(ResetAnimations)
    LOGGED_HOOK(ResetDriver)
    LOGGED_HOOK(ResetJetpack)
    LOGGED_HOOK(ResetMovement)
    LOGGED_HOOK(ResetPhysics)
    LOGGED_HOOK(ResetSounds)
    LOGGED_HOOK(ResetVehicles)
    LOGGED_HOOK(ResetWeapons)
    LOGGED_HOOK(UpdateAnimations)
    LOGGED_HOOK(UpdateSounds)
    LOGGED_HOOK(UpdateWeapons)
#undef LOGGED_HOOK
};
// Adds nothing to Character, so what the tests see is the shared behaviour without the overrides
// of Player or Bot.
struct TestRacer : Character {};

using HooksTest = CharacterTest;
using Lines = std::vector<std::string>;

const Lines kInit{"InitAnimations", "InitMovement", "InitPhysics"};
const Lines kReset{"ResetAnimations", "ResetDriver", "ResetJetpack",  "ResetMovement",
                   "ResetPhysics",    "ResetSounds", "ResetVehicles", "ResetWeapons"};
const Lines kUpdate{"UpdateAnimations", "UpdateSounds", "UpdateWeapons"};
// The player's overrides of ResetPhysics and UpdateSounds put them first.
const Lines kPlayerReset{"ResetPhysics",  "ResetAnimations", "ResetDriver",   "ResetJetpack",
                         "ResetMovement", "ResetSounds",     "ResetVehicles", "ResetWeapons"};
const Lines kPlayerUpdate{"UpdateSounds", "UpdateAnimations", "UpdateWeapons"};

// Checks three moments of a racer's life: creation, one frame and a later reset. The log is
// emptied before each of them, so the lines of one moment can't hide a missing or extra hook in
// the next. Vectors are compared whole, which makes order, duplicates and omissions all count.
template <class T>
void ExpectHookOrder(HooksTest& test, const Lines& reset, const Lines& update) {
    HookLog().clear();
    T& racer = test.template Make<T>();
    // Creation is expected to log the 3 Init hooks followed by the 8 reset hooks, 11 lines in all.
    Lines expected = kInit;
    expected.insert(expected.end(), reset.begin(), reset.end());
    EXPECT_EQ(HookLog(), expected) << "creation: Init, then the reset";
    HookLog().clear();
    racer.Update();
    EXPECT_EQ(HookLog(), update);
    HookLog().clear();
    racer.OnReset();
    EXPECT_EQ(HookLog(), reset) << "Init runs once";
}

TEST_F(HooksTest, CreationResetAndFrameRunTheHookListsInTheirOrder) {
    {
        SCOPED_TRACE("racer");
        ExpectHookOrder<Logging<TestRacer>>(*this, kReset, kUpdate);
    }
    {
        SCOPED_TRACE("bot");
        ExpectHookOrder<Logging<Bot>>(*this, kReset, kUpdate);
    }
    {
        SCOPED_TRACE("player");
        ExpectHookOrder<Logging<Player>>(*this, kPlayerReset, kPlayerUpdate);
    }
}

// The template has a driver, a vehicle parent and a parachute parent, so the jetpack parent is the
// one child left to complain about.
TEST_F(HooksTest, ATemplateWithoutARequiredChildFailsNamingTemplateAndChild) {
    engine::SceneObject* root = engine::SceneObject::Create("racer.broken");
    root->SetActive(false);
    engine::SceneObject::Create("driver", root)->AddComponent<Driver>();
    engine::SceneObject::Create("vehicle.parent", root);
    engine::SceneObject::Create("parachute.parent", root);
    TestRacer& racer = root->AddComponent<TestRacer>();
    try {
        racer.Create(true);
        // Reached only when Create returns normally. FAIL leaves the test at once, so a missing
        // exception can't pass unnoticed.
        FAIL() << "a racer needs its jetpack attachment point";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "racer template \"racer.broken\" has no child object \"jetpack.parent\"");
    }
}

TEST_F(HooksTest, ResetMountsFreshPartsAndTheDefaultSkin) {
    TestRacer& racer = Make<TestRacer>();
    ASSERT_NE(racer.vehicle, nullptr);
    ASSERT_NE(racer.jetPack, nullptr);
    EXPECT_EQ(racer.vehicle->GetParent(), racer.vehicleParent);
    EXPECT_EQ(racer.jetPack->GetParent(), racer.jetPackParent);
    EXPECT_EQ(racer.vehicle->character, &racer);
    EXPECT_EQ(racer.driver->state, Driver::State::SitInGlider);
    EXPECT_EQ(racer.driver->GetLocalPosition(), kSeat) << "seated from the glider's template";
    // Each reset mounts a new hand-out of its parts: what was held from the last one is gone.
    const auto firstGlider = racer.vehicle;
    // Copies of the racer's handles, never assigned again in this test. When they read null after
    // the reset, it is because the handle itself notices that its hand-out has ended; a raw
    // pointer would keep the old address.
    const auto firstJetpack = racer.jetPack;
    racer.OnReset();
    EXPECT_EQ(firstGlider, nullptr);
    EXPECT_EQ(firstJetpack, nullptr);
    ASSERT_NE(racer.vehicle, nullptr);
    ASSERT_NE(racer.jetPack, nullptr);
    EXPECT_EQ(racer.vehicle->character, &racer);
    // Rider, glider and jetpack, each once.
    EXPECT_EQ(racer.parts().size(), 3u);
}

// The rider is grounded twice by one call, once as a part in the list and once by the current
// state. A reset sets its count back to 0, so groundings don't add up across lives.
TEST_F(HooksTest, GroundedReachesEveryPartAndTheRiderOnceMoreThroughTheState) {
    TestRacer& racer = Make<TestRacer>();
    racer.Grounded();
    EXPECT_EQ(racer.driver->groundings, 2);
    racer.OnReset();
    EXPECT_EQ(racer.driver->groundings, 0);
}

// What each vehicle does to a racer that loses, by death reason.
TEST_F(HooksTest, LoseReactionsDependOnTheVehicleAndTheReason) {
    // One way to lose and what must follow. The glider rows differ only in the reason: from 4
    // upwards a rocket or an explosion ends at 29, a collision at 19, and a fall leaves both
    // values as they were.
    struct Case {
        const char* name;
        VehicleType vehicle;
        CharacterDeathReason reason;
        bool ragdoll;
        bool colliderOn;
        float velocityY;  // from 4 before the loss
        float baseSpeed;  // from 1 before the loss
        bool spins;
    };
    const Case cases[] = {
        {"on foot", VehicleType::None, CharacterDeathReason::Collision, true, false, 0.f, 1.f, false},
        {"parachute", VehicleType::Parachute, CharacterDeathReason::Fall, true, false, 4.f, 1.f, false},
        {"glider by a fall", VehicleType::Glider, CharacterDeathReason::Fall, false, true, 4.f, 1.f, true},
        {"glider by a rocket", VehicleType::Glider, CharacterDeathReason::Weapon, false, true, 29.f, 0.6f,
         true},
        {"glider by an explosion", VehicleType::Glider, CharacterDeathReason::Explosion, false, true, 29.f,
         0.6f, true},
        {"glider by a collision", VehicleType::Glider, CharacterDeathReason::Collision, false, true, 19.f,
         0.4f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRacer& racer = Make<TestRacer>();
        EnterPhase("Menu");
        // A new racer sits on a glider, so the glider rows need no step here. The parachute rows
        // leave the glider first and then pick the parachute.
        if (c.vehicle != VehicleType::Glider) racer.ExitFromVehicle();
        if (c.vehicle == VehicleType::Parachute) racer.PickParachute();
        Advance(0.05f);
        // Set after the frame above, so that frame can't shift the starting values, and right
        // before Lose, which the expected numbers are measured from.
        racer.movement().currentVelocityY = 4.f;
        racer.movement().baseSpeedMod.currentValue = 1.f;
        racer.deathReason = c.reason;
        racer.Lose();
        EXPECT_EQ(StateOf(racer), "Losed");
        EXPECT_FALSE(racer.isAlive);
        EXPECT_EQ(racer.driver->state == Driver::State::Ragdoll, c.ragdoll);
        EXPECT_EQ(racer.collider->enabled(), c.colliderOn);
        EXPECT_FLOAT_EQ(racer.movement().currentVelocityY, c.velocityY);
        EXPECT_FLOAT_EQ(racer.movement().baseSpeedMod.currentValue, c.baseSpeed);
        // Taken after Lose, so just the turning in the following second counts. The comparison is
        // exact: the slightest rotation is a spin, and a racer that doesn't spin must keep its
        // orientation unchanged.
        const glm::quat before = racer.GetQuaternion();
        Advance(1.f);
        EXPECT_EQ(racer.GetQuaternion() != before, c.spins);
    }
}

TEST_F(HooksTest, ALostRacerSlowsDownByItsVehicle) {
    TestRacer& glider = Make<TestRacer>("glider");
    TestRacer& runner = Make<TestRacer>("runner");
    runner.ExitFromVehicle();
    for (TestRacer* racer : {&glider, &runner}) {
        // Both modifiers start at 1, so whichever one a vehicle uses for slowing down stands out.
        racer->movement().baseSpeedMod.currentValue = 1.f;
        racer->movement().stuckSpeedMod.currentValue = 1.f;
        racer->Lose();
        // Called once by hand instead of letting time pass, so the result is a single step: the
        // glider's stuck modifier goes from 1 to 0.992, while the runner's base modifier drops to
        // 0 straight away.
        racer->GetCurrentState()->UpdateSpeedModification();
    }
    EXPECT_FLOAT_EQ(glider.movement().stuckSpeedMod.currentValue, 0.992f);
    EXPECT_FLOAT_EQ(glider.movement().baseSpeedMod.currentValue, 1.f);
    EXPECT_FLOAT_EQ(runner.movement().baseSpeedMod.currentValue, 0.f);
}

}  // namespace

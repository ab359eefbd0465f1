/*
 * Checks the numbers behind a racer's movement: pitch, speed multipliers, speed and jetpack
 * steering. Each test builds a racer with the fixture, enters a state by name, writes the movement
 * fields it needs and calls one step of the calculation, so the expected values can be worked out
 * by hand from the fixture's constants. The order matters, because building the racer and entering
 * a state write some of the same fields. Only the jetpack test runs whole steps with physics; the
 * others call the racer or its behaviour directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/racers/character/movement_fixture.h"
#include "game/racers/character/movement_state.h"

namespace {

using namespace tavrin::test;

// Unit length with equal up and forward parts, which makes the slope exactly 45°.
constexpr glm::vec3 kSlope45{0.f, 0.70710678f, 0.70710678f};  // ground falling away ahead

// The pitch each behaviour aims for (degrees; positive is nose down).
TEST_F(MovementTest, TargetPitchByBehaviour) {
    // Stands for a vehicle and a state together: Finished is the Finished state on a glider, the
    // others are Fall on their own vehicle.
    enum class In { Glider, Parachute, OnFoot, Finished };
    struct Case {
        const char* name;
        In in;
        bool grounded, controlled;
        CharacterControlType mode;
        float velocityY;
        float targetHeight;
        float expected;
    };
    const auto hold = CharacterControlType::Hold2Fly;
    const auto height = CharacterControlType::Drag2ChangeHeight;
    // Forward speed is 20 in every row, so a vertical speed of ±20 means a flight angle of 45°.
    // The first row flies level, so its 45 can only come from the ground normal; the held row has
    // the same slope but climbs, and its -45 shows that the velocity wins. The racer is at height
    // 5: a target of 3 leaves it 2 above and nose down, a target of 100 would need a steep climb
    // and stops at -45.
    const Case cases[] = {
        {"glider on a 45° slope", In::Glider, true, false, hold, 0.f, 0.f, 45.f},
        {"glider diving 45°", In::Glider, false, false, hold, -20.f, 0.f, 45.f},
        {"glider climbing 45°", In::Glider, false, false, hold, 20.f, 0.f, -45.f},
        {"glider held on a slope flies by its velocity", In::Glider, true, true, hold, 20.f, 0.f, -45.f},
        {"height drag: 2 above the target", In::Glider, false, true, height, 0.f, 3.f, 2.6f},
        {"height drag: bounded", In::Glider, false, true, height, 0.f, 100.f, -45.f},
        {"parachute diving: never nose down on its own", In::Parachute, false, false, hold, -20.f, 0.f, 0.f},
        {"parachute climbing", In::Parachute, false, false, hold, 20.f, 0.f, -45.f},
        {"parachute held diving", In::Parachute, false, true, hold, -20.f, 0.f, 45.f},
        {"on foot on a slope", In::OnFoot, true, false, hold, -20.f, 0.f, 0.f},
        {"finish glide diving: 35 less", In::Finished, false, false, hold, -20.f, 0.f, 10.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().controlType = c.mode;
        const CharacterVehicleType vehicle = c.in == In::Parachute ? CharacterVehicleType::Parachute
                                             : c.in == In::OnFoot  ? CharacterVehicleType::None
                                                                   : CharacterVehicleType::Glider;
        TestRacer& racer = Racer({0.f, 5.f, 0.f}, vehicle);
        if (c.in == In::Finished)
            Enter<Character::Finished>(racer);
        else
            Enter<Character::Fall>(racer);
        // Written after the state is entered, since entering one can set movement fields itself,
        // as the jetpack does with its velocity.
        racer.movement().isGrounded = c.grounded;
        racer.isControlled = c.controlled;
        racer.movement().groundHit.normal = kSlope45;
        racer.movement().currentVelocityY = c.velocityY;
        racer.movement().currentVelocityZ = 20.f;
        racer.movement().targetHeight = c.targetHeight;

        // Only the target is computed here; the step by step approach to it is tested in
        // PitchInterpolation.
        Behaviour(racer).CalculateTargetRotation();

        EXPECT_NEAR(racer.movement().targetRotationX, c.expected, 1e-3f);
        // Removed at once, so each row has just one racer in the world.
        engine::SceneObject::DestroyImmediate(&racer.object());
    }
}

// The pitch moves a quarter of the way each step (a tenth in the finish glide, which also
// levels the racer's other axes first).
TEST_F(MovementTest, PitchInterpolation) {
    TestRacer& racer = Racer({0.f, 5.f, 0.f});
    Enter<Character::Fall>(racer);
    racer.movement().currentVelocityY = -20.f;  // aims at 45
    racer.movement().currentVelocityZ = 20.f;
    // A quarter of the way from 0 to 45 is 11.25, both in the remembered pitch and on the racer
    // itself.
    racer.UpdateRotation();
    EXPECT_NEAR(racer.movement().previousRotationX, 11.25f, 1e-4f);
    EXPECT_NEAR(racer.GetRotationX(), 11.25f, 1e-3f);

    // Back to pitch 0, with a roll of 30 for the finish glide to level.
    racer.movement().previousRotationX = 0.f;
    racer.SetRotation(0.f, 0.f, 30.f);
    racer.GetCharacterStateMachine().ChangeState<Character::Finished>();
    racer.movement().currentVelocityY = -20.f;  // 45 - 35 = 10
    racer.movement().currentVelocityZ = 20.f;
    // A tenth of the way from 0 to 10 is 1.
    racer.UpdateRotation();
    EXPECT_NEAR(racer.movement().previousRotationX, 1.f, 1e-4f);
    // An angle may come back as just under 360; remainder folds that to just under 0.
    EXPECT_NEAR(std::remainder(racer.GetRotationZ(), 360.f), 0.f, 1e-3f);
}

// The flight-angle multiplier (fallGame [0.5, 1.5], +1 diving, 0.5 climbing).
TEST_F(MovementTest, FallMultiplierFollowsTheFlightAngle) {
    struct Case {
        const char* name;
        float velocityY, velocityZ;
        float expected;
    };
    const Case cases[] = {
        {"level", 0.f, 20.f, 1.f},
        {"diving 45°", -20.f, 20.f, 1.292893f},        // 1 + (1 - cos 45°) × 1
        {"climbing 45°", 20.f, 20.f, 0.853553f},       // 1 - (1 - cos 45°) × 0.5
        {"straight down: clamped", -20.f, 0.f, 1.5f},  // 1 + 1 × 1 = 2
    };
    TestRacer& racer = Racer({0.f, 5.f, 0.f});
    Enter<Character::Fall>(racer);
    // One racer serves all rows, because the multiplier is worked out anew from the angle and does
    // not build on the previous value: climbing gives 0.853553 right after 1.292893.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        racer.movement().currentVelocityY = c.velocityY;
        racer.movement().currentVelocityZ = c.velocityZ;
        Behaviour(racer).UpdateFallSpeedModification(racer.movement().fallSpeedModGame);
        EXPECT_NEAR(racer.movement().fallSpeedModGame.currentValue, c.expected, 1e-5f);
    }
}

// The multipliers by behaviour after one update (dt 0.02, outside the race phase): on foot the
// direction ones never slow the racer; after the finish they settle toward 1 by 2 % a step, and
// the jetpack leaves base to its own tween.
TEST_F(MovementTest, SpeedMultipliersByBehaviour) {
    enum class In { OnFoot, Finished, Jetpack };
    struct Case {
        const char* name;
        In in;
        float base, boost, control, ride, fallGame, stuck;
    };
    const Case cases[] = {
        // base 0.5 + 0.01; boost 2 - 0.02; the rest forced to 1 or at least 1.
        {"on foot", In::OnFoot, 0.51f, 1.98f, 1.f, 1.f, 1.2f, 1.f},
        // boost lerp(2, 1, 0.02) = 1.98, control and ride lerp(1.5, 1) = 1.49, fallGame
        // lerp(1.2, 1) = 1.196, stuck lerp(0.5, 1) = 0.51.
        {"finish glide", In::Finished, 0.51f, 1.98f, 1.49f, 1.49f, 1.196f, 0.51f},
        {"jetpack", In::Jetpack, 0.5f, 1.98f, 1.49f, 1.49f, 1.196f, 0.51f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRacer& racer = Racer(
            {0.f, 5.f, 0.f}, c.in == In::OnFoot ? CharacterVehicleType::None : CharacterVehicleType::Glider);
        if (c.in == In::Finished)
            Enter<Character::Finished>(racer);
        else if (c.in == In::Jetpack)
            Enter<Character::Jetpack>(racer);
        else
            Enter<Character::Run>(racer);
        engine::tween::Reset();  // the jetpack's own base ramp is not under test
        // Set after the racer is built and the state entered, as the fixture puts the multipliers
        // at 1 and base at 0.5. Starting away from 1 makes the rules tell apart: a forced value
        // jumps to 1, a pull toward 1 moves by 2 % of the gap and a rate moves by its 0.02 s
        // share.
        racer.movement().baseSpeedMod.currentValue = 0.5f;
        racer.movement().boostSpeedMod.currentValue = 2.f;
        racer.movement().controlSpeedMod.currentValue = racer.movement().rideSpeedMod.currentValue = 1.5f;
        racer.movement().fallSpeedModGame.currentValue = 1.2f;
        racer.movement().stuckSpeedMod.currentValue = 0.5f;
        // Not accelerating, and the fixture gives it no falling rate, so the step from 0.5 to 0.51
        // can only be the pull toward 1.
        racer.movement().stuckSpeedMod.isAccelerate = false;
        // Level flight, for which the flight-angle multiplier is exactly 1.
        racer.movement().currentVelocityY = 0.f;
        racer.movement().currentVelocityZ = 20.f;

        racer.UpdateSpeedModification();

        EXPECT_NEAR(racer.movement().baseSpeedMod.currentValue, c.base, 1e-5f);
        EXPECT_NEAR(racer.movement().boostSpeedMod.currentValue, c.boost, 1e-5f);
        EXPECT_NEAR(racer.movement().controlSpeedMod.currentValue, c.control, 1e-5f);
        EXPECT_NEAR(racer.movement().rideSpeedMod.currentValue, c.ride, 1e-5f);
        EXPECT_NEAR(racer.movement().fallSpeedModGame.currentValue, c.fallGame, 1e-5f);
        if (c.in != In::OnFoot) {
            EXPECT_NEAR(racer.movement().stuckSpeedMod.currentValue, c.stuck, 1e-5f);
            EXPECT_NEAR(racer.movement().fallSpeedModFinish.currentValue, 1.f, 1e-5f) << "level flight";
        }
        engine::SceneObject::DestroyImmediate(&racer.object());
    }
}

// The jetpack flight takes the finish constants and the start velocity, then steers by the drag:
// 0.09 per pixel, never past x = ±14, with a roll of 5° per unit still to go.
TEST_F(MovementTest, JetpackFlightStartsAndSteersWithinFourteen) {
    // Changes this test only: SetUp writes the settings anew before each one.
    settings().finishSettings.characterGravity = 0.f;
    // Both directions, so that both bounds are reached.
    for (float drag : {100.f, -100.f}) {
        SCOPED_TRACE(drag);
        // Starts off centre, so the target taken over on entry has to be the racer's own x and not
        // 0.
        TestRacer& racer = Racer({1.f, 50.f, 0.f});
        Enter<Character::Jetpack>(racer);
        EXPECT_EQ(racer.GetCurrentSettings(), &settings().finishSettings);
        EXPECT_FLOAT_EQ(racer.movement().currentVelocityY, 6.f);
        EXPECT_FLOAT_EQ(racer.movement().currentVelocityZ, 25.f);
        EXPECT_FLOAT_EQ(racer.movement().targetPositionX, 1.f);

        // The pointer positions are static and stay as they are between steps, so every later step
        // sees the same drag and pushes the target on until it meets the bound.
        Control::previousPointerPosition = {0.f, 0.f};
        Control::currentPointerPosition = {drag, 0.f};
        Step(racer);
        // target 1 ± 9; x moves a tenth of the way: 1 ± 0.9.
        EXPECT_NEAR(racer.movement().targetPositionX, 1.f + drag * 0.09f, 1e-4f);
        EXPECT_NEAR(racer.transform().position().x, 1.f + drag * 0.009f, 1e-4f);
        // The roll leans against the drag and is measured from the 9 units to go before the move:
        // a drag of 100 gives -45°. The sum with the expected lean is folded to 0, whatever turn
        // the angle is reported in.
        EXPECT_NEAR(std::remainder(racer.GetRotationZ() + drag * 0.09f * 5.f, 360.f), 0.f, 1e-2f);

        // x closes a tenth of the gap each step, so 300 steps bring it practically to 14. The
        // largest distance is kept on the way, as the end position alone would not show an
        // overshoot.
        float furthest = 0.f;
        for (int i = 0; i < 300; ++i) {
            Step(racer);
            furthest = std::max(furthest, std::abs(racer.transform().position().x));
        }
        EXPECT_FLOAT_EQ(std::abs(racer.movement().targetPositionX), 14.f);
        EXPECT_LE(furthest, 14.f + 1e-4f);
        EXPECT_NEAR(std::abs(racer.transform().position().x), 14.f, 1e-3f);
        engine::SceneObject::DestroyImmediate(&racer.object());
    }
}

// Each velocity evaluation moves the speed 0.7 % toward the mechanic's default (0 without one).
TEST_F(MovementTest, SpeedLerpsTowardTheDefaultOnEveryEvaluation) {
    TestRacer& racer = Racer({0.f, 5.f, 0.f});
    Enter<Character::Fall>(racer);
    racer.movement().currentSpeed = 0.f;
    racer.movement().rideSpeedMod.currentValue = 2.f;  // the direction multipliers scale the answer
    // From 0 toward 20 the speed moves by 20 × 0.007 = 0.14; the ride multiplier doubles the
    // answer, not the stored speed, and so the next call goes on from 0.14.
    EXPECT_NEAR(racer.GetCurrentSpeed(), 2.f * 0.14f, 1e-5f);
    EXPECT_NEAR(racer.GetCurrentSpeed(), 2.f * (0.14f + 19.86f * 0.007f), 1e-5f);
    racer.movement().currentSettings = nullptr;
    // Read from the field, because asking GetCurrentSpeed would itself move the speed.
    const float before = racer.movement().currentSpeed;
    racer.GetCurrentSpeed();
    EXPECT_NEAR(racer.movement().currentSpeed, before * 0.993f, 1e-5f);
}

// A reset puts the movement back to a racer at rest where it stands.
TEST_F(MovementTest, ResetMovementClearsTheMotion) {
    TestRacer& racer = Racer({4.f, 5.f, 0.f});
    Enter<Character::Idle>(racer);
    // Every value is moved away from what the reset should leave, so a field it forgets fails its
    // check below.
    racer.movement().currentSpeed = 12.f;
    racer.movement().currentVelocityY = racer.movement().previousVelocityY = 3.f;
    racer.movement().targetRotationX = racer.movement().previousRotationX = 30.f;
    racer.movement().targetHeight = 9.f;
    racer.movement().isGrounded = racer.movement().isGroundedPrevious = racer.movement().nearGameBounds =
        true;
    // Starts a sideways move to 0 that is still pending at the reset. Afterwards the target has to
    // be 4, where the racer stands, and not the 0 it was heading for.
    racer.ChangePositionX(0.f);

    racer.ResetMovement();

    // From 0, moved by the reset's own two velocity evaluations (pitch, ray length).
    EXPECT_NEAR(racer.movement().currentSpeed, 0.14f + 19.86f * 0.007f, 1e-5f);
    EXPECT_EQ(racer.movement().currentVelocityY, 0.f);
    EXPECT_EQ(racer.movement().previousVelocityY, 0.f);
    EXPECT_EQ(racer.movement().targetRotationX, 0.f);
    EXPECT_EQ(racer.movement().previousRotationX, 0.f);
    EXPECT_EQ(racer.movement().targetHeight, 0.f);
    EXPECT_EQ(racer.movement().targetPositionX, 4.f);
    EXPECT_FALSE(racer.movement().isGrounded) << "no ground below";
    EXPECT_FALSE(racer.movement().nearGameBounds);
    EXPECT_FALSE(racer.positionXMove.active) << "a pending sideways move is dropped";
    for (const auto* m : racer.movement().zSpeedModifications) EXPECT_EQ(m->currentValue, 0.f);
    // 0 lies below the ride multiplier's own range of 1 to 1.5, so the reset writes the value
    // directly without clamping it. The finish fall multiplier differs and goes to 1.
    EXPECT_EQ(racer.movement().rideSpeedMod.currentValue, 0.f);
    EXPECT_EQ(racer.movement().fallSpeedModFinish.currentValue, 1.f);
    EXPECT_EQ(racer.GetCurrentAllSpeedModification(), 0.f);
}

}  // namespace

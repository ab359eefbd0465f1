#include <gtest/gtest.h>

#include <cmath>

#include "game/layers.h"
#include "game/racers/character/movement_fixture.h"
#include "game/racers/character/movement_state.h"
#include "support/allocation_counter.h"

namespace {

using namespace tavrin::test;

// Over flat ground a grounded glider keeps its height and only goes forward.
//   ray: v = (0, 0, 20), cos 1, length 1 + 1 × 0.75 / 1 = 1.75 from y 1.52: hits y 0, normal up
//   snap: y = 0 + 0.52 / cos 0 = 0.52
//   ground velocity: -sign(0) × tan 0 × 20 = 0; vz = 20
//   multipliers (Game, dt 0.02): base 0.5 + 0.5 × 0.02 = 0.51, ride 1 + 0.02 = 1.02, boost and
//   control held at their minimum 1, stuck at its maximum 1, fallGame 1 - (1 - 1) × 1 = 1
//   body: |v| = 20 × 1.02 = 20.4 straight ahead; z × (1 × 0.51 × 1) × (0.02 × 50) = 10.404
//   after the step: z = 10.404 × 0.02 = 0.20808
TEST_F(MovementTest, OneStepOnFlatGroundMatchesTheFormulas) {
    EnterGamePhase();
    Ground();
    TestRacer& racer = Racer({0.f, 0.52f, 0.f});
    Enter<Character::Fall>(racer);
    racer.movement().currentVelocityY = 0.f;
    racer.movement().currentVelocityZ = 20.f;
    racer.movement().isGrounded = racer.movement().isGroundedPrevious = true;

    Step(racer);

    EXPECT_TRUE(racer.movement().isGrounded);
    EXPECT_NEAR(racer.movement().groundHit.point.y, 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(racer.movement().currentVelocityY, 0.f);
    EXPECT_FLOAT_EQ(racer.movement().currentVelocityZ, 20.f);
    EXPECT_FLOAT_EQ(racer.movement().baseSpeedMod.currentValue, 0.51f);
    EXPECT_FLOAT_EQ(racer.movement().rideSpeedMod.currentValue, 1.02f);
    EXPECT_FLOAT_EQ(racer.movement().boostSpeedMod.currentValue, 1.f);
    EXPECT_FLOAT_EQ(racer.movement().controlSpeedMod.currentValue, 1.f);
    EXPECT_FLOAT_EQ(racer.movement().fallSpeedModGame.currentValue, 1.f);
    const glm::vec3 v = racer.GetRigidBody()->velocity();
    EXPECT_NEAR(v.y, 0.f, 1e-5f);
    EXPECT_NEAR(v.z, 10.404f, 1e-4f);
    const glm::vec3 p = racer.transform().position();
    EXPECT_NEAR(p.y, 0.52f, 1e-4f);
    EXPECT_NEAR(p.z, 0.20808f, 1e-4f);
    EXPECT_NEAR(racer.GetRotationX(), 0.f, 1e-4f);
}

// Every velocity evaluation of a glider's step moves the speed its own 0.7 % toward the default,
// and each component handed to the body comes from its own evaluation. From speed 0 toward 20,
// base held at 0.99 for z and every other multiplier at 1:
//   in the air: the ray length, the body's x, y, z, then the pitch: 5 evaluations, y and z from
//   the 3rd and the 4th
//   over flat ground: the ray length and the crest test's two, then x, y, z: 6 (the pitch follows
//   the ground's normal), y and z from the 5th and the 6th
TEST_F(MovementTest, EachVelocityEvaluationOfAStepAdvancesTheSpeed) {
    struct Case {
        const char* name;
        bool overGround;
        int evaluations, yEvaluation, zEvaluation;
    };
    for (const Case c : {Case{"in the air", false, 5, 3, 4}, Case{"over flat ground", true, 6, 5, 6}}) {
        SCOPED_TRACE(c.name);
        if (c.overGround) Ground();
        TestRacer& racer = Racer({0.f, c.overGround ? 0.3f : 50.f, 0.f});
        Enter<Character::Fall>(racer);
        racer.movement().currentSpeed = 0.f;
        racer.movement().currentVelocityY = -10.f;
        racer.movement().isGrounded = racer.movement().isGroundedPrevious = c.overGround;
        racer.movement().baseSpeedMod.isAccelerate = false;
        racer.movement().baseSpeedMod.currentValue = 1.f;

        racer.UpdateMovement();

        const auto speedAfter = [](int n) { return 20.f * (1.f - std::pow(0.993f, float(n))); };
        EXPECT_NEAR(racer.movement().currentSpeed, speedAfter(c.evaluations), 1e-5f);
        // The velocity the step handed on: gravity in the air, along the ground over it.
        const glm::vec3 raw = racer.GetCurrentVelocityRaw();
        const glm::vec3 direction = raw / glm::length(raw);
        const glm::vec3 v = racer.GetRigidBody()->velocity();
        EXPECT_FLOAT_EQ(v.x, 0.f);
        EXPECT_NEAR(v.y, direction.y * speedAfter(c.yEvaluation), 1e-5f);
        EXPECT_NEAR(v.z, direction.z * speedAfter(c.zEvaluation) * 0.99f, 1e-5f);
        engine::SceneObject::DestroyImmediate(&racer.object());
    }
}

// Down a 45° slope (normal (0, .7071, .7071), surface y = -z) a grounded glider follows the
// ground and dives faster.
//   ray: v = (0, -20, 20) → direction (0, -.7071, .7071), cos .7071, length 1 + 0.75 / .7071 =
//   2.0607 from y 1.7354: hits (0, 0, 0); the slope tangent (0, -.7071, .7071) is the flight line
//   snap: y = 0.52 / cos 45° = 0.73539
//   ground velocity: -sign(.7071) × tan 45° × 20 = -20
//   fallGame (diving): 1 - (1 - .7071) × 1 × (-1) = 1.29289
//   body: speed 20 × ride 1.02 × fall 1.29289 = 26.375 along (0, -.7071, .7071):
//   (0, -18.6500, 18.6500), z × 0.51 = 9.51148
//   after the step: y = 0.73539 - 18.65 × 0.02 = 0.36239, z = 9.51148 × 0.02 = 0.19023
//   pitch: target 45° × sign(.7071) = 45, held
TEST_F(MovementTest, OneStepDownA45DegreeSlopeMatchesTheFormulas) {
    EnterGamePhase();
    Ground(45.f);
    TestRacer& racer = Racer({0.f, 0.735391f, 0.f});
    Enter<Character::Fall>(racer);
    racer.movement().currentVelocityY = -20.f;
    racer.movement().currentVelocityZ = 20.f;
    racer.movement().targetRotationX = racer.movement().previousRotationX = 45.f;
    racer.movement().isGrounded = racer.movement().isGroundedPrevious = true;

    Step(racer);

    ASSERT_TRUE(racer.movement().isGrounded);
    EXPECT_NEAR(racer.movement().groundHit.normal.y, 0.70711f, 1e-4f);
    EXPECT_NEAR(racer.movement().groundHit.normal.z, 0.70711f, 1e-4f)
        << "the fixture's slope falls away ahead";
    EXPECT_NEAR(racer.movement().currentVelocityY, -20.f, 1e-3f);
    EXPECT_NEAR(racer.movement().fallSpeedModGame.currentValue, 1.292893f, 1e-5f);
    const glm::vec3 v = racer.GetRigidBody()->velocity();
    EXPECT_NEAR(v.y, -18.64996f, 1e-3f);
    EXPECT_NEAR(v.z, 9.51148f, 1e-3f);
    const glm::vec3 p = racer.transform().position();
    EXPECT_NEAR(p.y, 0.36239f, 1e-3f);
    EXPECT_NEAR(p.z, 0.19023f, 1e-3f);
    EXPECT_NEAR(racer.GetRotationX(), 45.f, 1e-3f);
    EXPECT_NEAR(racer.movement().previousRotationX, 45.f, 1e-4f);
}

// A velocity straight down and a pitch of 90° would divide by zero: the ray and the snap stay
// finite.
TEST_F(MovementTest, StraightDownAndAVerticalPitchStayFinite) {
    Ground();
    TestRacer& racer = Racer({0.f, 3.f, 0.f});
    Enter<Character::Fall>(racer);
    racer.movement().currentVelocityY = -30.f;
    racer.movement().currentVelocityZ = 0.f;
    racer.movement().targetRotationX = 90.f;

    racer.UpdateGrounding();

    // Ray: 1 + 1 × 0.75 / 0.1 = 8.5 from y 4 reaches the ground at 0.
    ASSERT_TRUE(racer.movement().isGrounded);
    const glm::vec3 p = racer.transform().position();
    ASSERT_TRUE(std::isfinite(p.y));
    EXPECT_NEAR(p.y, 0.52f / 0.1f, 1e-4f) << "the snap divides by the floored cosine";
    EXPECT_FLOAT_EQ(racer.GetVelocityCos(), 0.f);

    // Standing still has no direction: no NaN anywhere.
    racer.movement().currentVelocityY = racer.movement().currentVelocityZ = 0.f;
    EXPECT_EQ(racer.GetCurrentVelocity(), glm::vec3(0.f));
    EXPECT_FLOAT_EQ(racer.GetVelocityCos(), 1.f);
}

// A touch-down whose vertical velocity changes by more than 20 bounces a glider off with +10.
TEST_F(MovementTest, GliderTouchDownBouncesOnlyAboveTwenty) {
    struct Case {
        float velocityY;
        bool bounces;
        float after;
    };
    const Case cases[] = {{-20.f, false, 0.f}, {-20.5f, true, 10.f}, {-5.f, false, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocityY);
        Ground();
        TestRacer& racer = Racer({0.f, 0.6f, 0.f});
        Enter<Character::Fall>(racer);
        racer.movement().currentVelocityY = c.velocityY;
        racer.movement().currentVelocityZ = 20.f;

        racer.UpdateGrounding();
        ASSERT_TRUE(racer.movement().isGrounded);
        ASSERT_FALSE(racer.movement().isGroundedPrevious);
        racer.UpdateVelocity();

        EXPECT_EQ(racer.movement().isGrounded, !c.bounces);
        EXPECT_FLOAT_EQ(racer.movement().currentVelocityY, c.after);
        EXPECT_GE(racer.GetDriver()->groundings, 1) << "the touch-down reached the rider";
        engine::SceneObject::DestroyImmediate(&racer.object());
    }
}

// A racer that stops advancing while under way loses its stuck multiplier at once and regains it
// at the multiplier's rate (+1/s: 0.02 a step).
TEST_F(MovementTest, StuckMultiplierDropsWhenNotAdvancingAndRecovers) {
    struct Case {
        const char* name;
        float base, stuck, advance;
        float expected;  // after one speed-modifier update
    };
    const Case cases[] = {
        {"stopped: dropped, then one step back", 0.5f, 1.f, 0.01f, 0.02f},
        {"advancing", 0.5f, 1.f, 0.02f, 1.f},
        {"race start (base 0.2)", 0.2f, 1.f, 0.f, 1.f},
        {"already nearly dropped (0.05)", 0.5f, 0.05f, 0.f, 0.07f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRacer& racer = Racer({0.f, 10.f, 0.f});
        Enter<Character::Fall>(racer);
        racer.movement().baseSpeedMod.currentValue = c.base;
        racer.movement().baseSpeedMod.isAccelerate = false;
        racer.movement().baseSpeedMod.deacceleration = 0.f;
        racer.movement().stuckSpeedMod.currentValue = c.stuck;
        racer.movement().previousPosition = racer.transform().position() - glm::vec3(0.f, 0.f, c.advance);
        racer.UpdateSpeedModification();
        EXPECT_NEAR(racer.movement().stuckSpeedMod.currentValue, c.expected, 1e-5f);
        engine::SceneObject::DestroyImmediate(&racer.object());
    }

    // Recovery: 49 more steps of advancing bring it back to 1.
    TestRacer& racer = Racer({0.f, 10.f, 0.f});
    Enter<Character::Fall>(racer);
    racer.movement().previousPosition = racer.transform().position();
    racer.UpdateSpeedModification();
    ASSERT_NEAR(racer.movement().stuckSpeedMod.currentValue, 0.02f, 1e-5f);
    for (int i = 0; i < 49; ++i) {
        racer.movement().previousPosition = racer.transform().position() - glm::vec3(0.f, 0.f, 1.f);
        racer.UpdateSpeedModification();
    }
    EXPECT_NEAR(racer.movement().stuckSpeedMod.currentValue, 1.f, 1e-4f);
}

// Gravity takes characterGravity × 0.02 a step; past a limit the velocity is pulled back by
// dt × 5 = 0.1 of the excess.
TEST_F(MovementTest, GravityAndSoftLimitsOfAnUncontrolledGlider) {
    struct Case {
        float before, after;
    };
    const Case cases[] = {
        {0.f, -0.2f},
        {20.f, 18.82f},    // 19.8 above 10: 19.8 + (10 - 19.8) × 0.1
        {-20.f, -19.68f},  // -20.2 below -15: -20.2 + (-15 + 20.2) × 0.1
    };
    TestRacer& racer = Racer({0.f, 10.f, 0.f});
    Enter<Character::Fall>(racer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        racer.movement().currentVelocityY = c.before;
        Behaviour(racer).UpdateFlyVerticalVelocity();
        EXPECT_NEAR(racer.movement().currentVelocityY, c.after, 1e-5f);
    }
}

// What a held touch does to the vertical velocity, by mode and mechanic (thrust 30, climb limit
// 10, fall limit 15; per step).
TEST_F(MovementTest, ControlModesByMechanic) {
    enum class Where { Glider, Parachute, Jetpack };
    struct Case {
        const char* name;
        CharacterControlType mode;
        Where where;
        float velocityY;
        float expected;
    };
    const Case cases[] = {
        // Hold2Fly: 30 × m × 0.02, m = (10 - vy) × 0.1 on a glider, 1 on a parachute or jetpack.
        {"hold, glider, level", CharacterControlType::Hold2Fly, Where::Glider, 0.f, 0.6f},
        {"hold, glider, near the limit", CharacterControlType::Hold2Fly, Where::Glider, 9.f, 9.06f},
        {"hold, glider, at the limit", CharacterControlType::Hold2Fly, Where::Glider, 10.f, 10.f},
        {"hold, parachute, level", CharacterControlType::Hold2Fly, Where::Parachute, 0.f, 0.6f},
        {"hold, parachute, at the limit", CharacterControlType::Hold2Fly, Where::Parachute, 10.f, 10.6f},
        {"hold, jetpack, near the limit", CharacterControlType::Hold2Fly, Where::Jetpack, 9.f, 9.6f},
        // Drag2ChangeHeight: target 6.5 + 10 px × 0.15 = 8; vy = lerp(0, 8 - 5, 0.3).
        {"height drag, glider", CharacterControlType::Drag2ChangeHeight, Where::Glider, 0.f, 0.9f},
        // Drag2ChangeDirection: power 0.75 aims at lerp(-15, 10, 0.75) = 3.75; lerp(1, 3.75, 0.15).
        {"direction drag, glider", CharacterControlType::Drag2ChangeDirection, Where::Glider, 1.f, 1.4125f},
        // A parachute holds to fly in every mode.
        {"height drag, parachute", CharacterControlType::Drag2ChangeHeight, Where::Parachute, 0.f, 0.6f},
        {"direction drag, parachute", CharacterControlType::Drag2ChangeDirection, Where::Parachute, 0.f,
         0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().controlType = c.mode;
        TestRacer& racer =
            Racer({0.f, 5.f, 0.f}, c.where == Where::Parachute ? CharacterVehicleType::Parachute
                                                               : CharacterVehicleType::Glider);
        if (c.where == Where::Jetpack)
            Enter<Character::Jetpack>(racer);
        else
            Enter<Character::Fall>(racer);
        racer.isControlled = true;
        racer.movement().targetHeight = 6.5f;
        racer.movement().currentVelocityY = racer.movement().previousVelocityY = c.velocityY;
        Control::previousPointerPosition = {0.f, 0.f};
        Control::currentPointerPosition = {0.f, 10.f};
        Control::scalePower = 0.75f;

        Behaviour(racer).CalculateVelocityToControl();

        EXPECT_NEAR(racer.movement().currentVelocityY, c.expected, 1e-5f);
        engine::SceneObject::DestroyImmediate(&racer.object());
    }
}

// A press on foot jumps once the race has picked up speed, double-jumps once in the air, and in
// every case lets go of control 0.1 s later.
TEST_F(MovementTest, OnFootPressJumpsOnlyPastTheStartSpeed) {
    enum class From { Run, Fall };
    struct Case {
        const char* name;
        From from;
        float base;
        bool grounded, doubleJumpAvailable;
        float velocityY;
        bool toFly;
    };
    const Case cases[] = {
        {"race start: base 0.3", From::Run, 0.3f, true, true, 0.f, false},
        {"jump", From::Run, 0.31f, true, true, 16.f, true},  // 14, then +2 entering Fly
        {"double jump", From::Fall, 0.31f, false, true, 16.f, true},
        {"no double jump left", From::Fall, 0.31f, false, false, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRacer& racer = Racer({0.f, 5.f, 0.f}, CharacterVehicleType::None);
        if (c.from == From::Run)
            Enter<Character::Run>(racer);
        else
            Enter<Character::Fall>(racer);
        racer.movement().baseSpeedMod.currentValue = c.base;
        racer.movement().isGrounded = racer.movement().isGroundedPrevious = c.grounded;
        racer.movement().isDoubleJumpAvailable = c.doubleJumpAvailable;
        racer.movement().currentVelocityY = 0.f;
        racer.isControlled = true;

        racer.StartControlling();

        EXPECT_FLOAT_EQ(racer.movement().currentVelocityY, c.velocityY);
        EXPECT_EQ(racer.GetCharacterStateMachine().IsState<Character::Fly>(), c.toFly);
        EXPECT_EQ(racer.GetDriver()->jumps, c.toFly ? 1 : 0);
        AdvanceTweens(0.15f);
        EXPECT_FALSE(racer.isControlled);
        engine::SceneObject::DestroyImmediate(&racer.object());
    }
}

// Crossing the line lifts the racer: to at least 2, then +5 high up on a glider, else +15.
TEST_F(MovementTest, FinishGlideEntryLift) {
    struct Case {
        const char* name;
        CharacterVehicleType vehicle;
        float height, velocityY, expected;
    };
    const Case cases[] = {
        {"glider high up", CharacterVehicleType::Glider, 20.f, -3.f, 7.f},
        {"glider low", CharacterVehicleType::Glider, 5.f, 4.f, 19.f},
        {"on foot high up", CharacterVehicleType::None, 20.f, 1.f, 17.f},
    };
    Ground();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRacer& racer = Racer({3.f, c.height, 0.f}, c.vehicle);
        Enter<Character::Fall>(racer);
        racer.movement().currentVelocityY = c.velocityY;
        racer.GetCharacterStateMachine().ChangeState<Character::Finished>();
        EXPECT_FLOAT_EQ(racer.movement().currentVelocityY, c.expected);
        EXPECT_EQ(racer.movement().targetPositionX, 0.f);
        EXPECT_NE(racer.GetRigidBody()->velocity(), glm::vec3(0.f)) << "moved at once";
        engine::SceneObject::DestroyImmediate(&racer.object());
    }
}

// ChangePositionX spreads the move over 1 s of physics steps (50), linearly, and ends exactly.
TEST_F(MovementTest, ChangePositionXMovesInThePhysicsStep) {
    TestRacer& racer = Racer({2.f, 10.f, 0.f});
    Enter<Character::Idle>(racer);
    racer.ChangePositionX(-3.f);
    for (int i = 0; i < 25; ++i) Step(racer);
    EXPECT_NEAR(racer.transform().position().x, -0.5f, 1e-4f) << "half way after half the time";
    for (int i = 0; i < 25; ++i) Step(racer);
    EXPECT_NEAR(racer.transform().position().x, -3.f, 1e-5f);
    EXPECT_FALSE(racer.positionXMove.active);
    const float end = racer.transform().position().x;
    Step(racer);
    EXPECT_EQ(racer.transform().position().x, end) << "nothing left to move";
}

// The collider takes the mechanic's shape: a long capsule under a glider, a ball otherwise.
TEST_F(MovementTest, ColliderShapeFollowsTheMechanic) {
    TestRacer& racer = Racer({0.f, 10.f, 0.f});
    racer.UpdateColliderSettings();
    EXPECT_FLOAT_EQ(racer.collider->radius(), 1.2f);
    EXPECT_FLOAT_EQ(racer.collider->height(), 3.5f);
    EXPECT_EQ(racer.collider->center(), glm::vec3(0.f, 0.7f, -1.f));
    EXPECT_EQ(racer.GetRigidBody()->collisionDetectionMode(), physics::CollisionDetectionMode::Discrete);
    EXPECT_TRUE(racer.collider->enabled());
    for (CharacterVehicleType type : {CharacterVehicleType::None, CharacterVehicleType::Parachute}) {
        racer.vehicleType = type;
        racer.UpdateColliderSettings();
        EXPECT_FLOAT_EQ(racer.collider->radius(), 0.95f);
        EXPECT_EQ(racer.collider->center(), glm::vec3(0.f, 0.7f, 0.f));
        EXPECT_EQ(racer.GetRigidBody()->collisionDetectionMode(),
                  physics::CollisionDetectionMode::ContinuousSpeculative);
    }
}

// A ray that starts inside a piece of ground finds none of its faces. A racer that has run into
// the side of a hill (a bot without its collider does) stands on the hill's top instead of sinking
// through it; one clear of every piece is not lifted anywhere.
TEST_F(MovementTest, AGroundRayStartingInsideAPieceOfGroundStandsTheRacerOnItsTop) {
    Ground();
    // The hill: y -1 to 3, z 0 to 10, over the flat ground.
    engine::SceneObject* hill = engine::SceneObject::Create("hill");
    hill->SetLayer(Tavrin::Application::kGroundLayer);
    hill->transform().SetPosition({0.f, 1.f, 5.f});
    hill->AddComponent<physics::BoxCollider>().SetSize({18.f, 4.f, 10.f});
    const struct Case {
        const char* name;
        glm::vec3 at;
        bool grounded;
        float y;  // after the snap
    } cases[] = {
        {"ray from inside the hill", {0.f, 0.52f, 5.f}, true, 3.52f},
        {"racer inside, ray from above it", {0.f, 2.2f, 5.f}, true, 3.52f},
        {"ray from inside the flat ground", {0.f, -0.9f, 20.f}, true, 0.52f},
        {"far below everything", {0.f, -10.f, 5.f}, false, -10.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRacer& racer = Racer(c.at);
        Enter<Character::Fall>(racer);
        racer.movement().currentVelocityY = 0.f;
        racer.movement().currentVelocityZ = 20.f;
        racer.UpdateGrounding();
        EXPECT_EQ(racer.movement().isGrounded, c.grounded);
        EXPECT_NEAR(racer.transform().position().y, c.y, 1e-3f);
        racer.object().SetActive(false);
    }
}

// An airborne racer asks every step whether its ray starts inside the ground; the question
// allocates nothing either.
TEST_F(MovementTest, TheAirborneStepDoesNotAllocate) {
    EnterGamePhase();
    Ground();
    TestRacer& racer = Racer({0.f, 30.f, 0.f});
    Enter<Character::Fall>(racer);
    racer.movement().currentVelocityZ = 20.f;
    for (int i = 0; i < 10; ++i) Step(racer);
    const std::size_t before = AllocationCount();
    for (int i = 0; i < 20; ++i) Step(racer);
    EXPECT_FALSE(racer.movement().isGrounded);
    EXPECT_EQ(AllocationCount(), before);
}

// The steady race step allocates nothing.
TEST_F(MovementTest, TheStepDoesNotAllocate) {
    EnterGamePhase();
    Ground(20.f);
    TestRacer& racer = Racer({0.f, 3.f, 0.f});
    Enter<Character::Fall>(racer);
    racer.movement().currentVelocityZ = 20.f;
    for (int i = 0; i < 10; ++i) Step(racer);
    const std::size_t before = AllocationCount();
    for (int i = 0; i < 100; ++i) Step(racer);
    EXPECT_EQ(AllocationCount(), before);
}

}  // namespace

#include <algorithm>
#include <cmath>

#include "game/events.h"
#include "game/racers/camera/camera_fixture.h"
#include "game/world/managers/levels_manager.h"

namespace {

using Tavrin::Application::Entities::CharacterVehicleType;
using tavrin::test::CameraMain;
using tavrin::test::CameraTest;
using tavrin::test::ExpectVec;
using tavrin::test::Phases;
namespace GameEvents = Tavrin::Application;

// One late frame of dt seconds.
void LateFrame(CameraMain& camera, float dt) {
    engine::Time::BeginFrame(dt);
    camera.LateUpdate();
}

using CameraFollow = CameraTest;

TEST_F(CameraFollow, EachAxisClosesItsShareOfTheGapPerSixtiethOfASecond) {
    standIn.vehicleType = CharacterVehicleType::Glider;
    EnterPhase<Phases::Game>();
    struct Case {
        const char* name;
        float dt;
        glm::vec3 expected;  // from the origin towards (10, 20, 30) at factors (0.2, 0.1, 0.2)
    };
    // The factors grow in proportion to dt and are not compounded: at 30 fps they double to (0.4,
    // 0.2, 0.4), which gives (4, 4, 12). A frame of 0.2 seconds is twelve sixtieths, so they would
    // be (2.4, 1.2, 2.4) and are held at 1.
    for (const Case& c :
         {Case{"60 fps", 1.f / 60.f, {2.f, 2.f, 6.f}}, Case{"30 fps", 1.f / 30.f, {4.f, 4.f, 12.f}},
          Case{"a long frame reaches the target, never past it", 0.2f, {10.f, 20.f, 30.f}}}) {
        SCOPED_TRACE(c.name);
        camera->SetLocalPosition(glm::vec3(0.f));
        standIn.position = {10.f, 20.f, 30.f};
        LateFrame(*camera, c.dt);
        ExpectVec(camera->GetLocalPosition(), c.expected);
    }
}

TEST_F(CameraFollow, TheCameraFollowsInTheRaceAndAfterAWinOnly) {
    standIn.vehicleType = CharacterVehicleType::Glider;
    standIn.position = {0.f, 0.f, 100.f};
    const auto followed = [this] {
        const float before = camera->GetLocalPositionZ();
        LateFrame(*camera, 1.f / 60.f);
        return camera->GetLocalPositionZ() > before;
    };
    EXPECT_FALSE(followed()) << "Menu";
    EnterPhase<Phases::Game>();
    EXPECT_TRUE(followed()) << "Game";
    EnterPhase<Phases::Jetpack>();
    EXPECT_TRUE(followed()) << "Jetpack";
    EnterPhase<Phases::Finish>();
    EXPECT_FALSE(followed()) << "Finish after a loss";
    Tavrin::Application::Managers::LevelsManager::PerformLevelSucceed();
    EXPECT_TRUE(followed()) << "Finish after a win";
    hasPlayer = false;
    EXPECT_FALSE(followed()) << "no player";
}

TEST_F(CameraFollow, TheJetpackSteeringLeansTheFollowAndTiltsTheInnerNode) {
    standIn.vehicleType = CharacterVehicleType::Glider;
    EnterPhase<Phases::Game>();
    // A factor of 1 closes the whole gap in one frame, so any remaining difference comes from the
    // steering. It is set after the phase is entered, so that entering cannot overwrite it.
    CameraMain::currentCameraPlayerLerpFactor = glm::vec3(1.f);
    standIn.position = {2.f, 5.f, 50.f};
    standIn.targetPositionX = 0.f;
    camera->FollowTarget(standIn, 1.f / 60.f);
    ExpectVec(camera->GetLocalPosition(), {2.f, 5.f, 50.f});
    ExpectVec(camera->cameraBackgroundParent()->GetLocalRotation(), glm::vec3(0.f),
              "only in the jetpack state");

    standIn.isJetpackState = true;
    camera->FollowTarget(standIn, 1.f / 60.f);
    ExpectVec(camera->GetLocalPosition(), {2.2f, 5.f, 50.f});
    const glm::vec3 tilt = camera->cameraBackgroundParent()->GetLocalRotation();
    EXPECT_NEAR(tilt.x, 0.f, 1e-3f);
    // The angle may be read back as -1.2 or as 358.8; the remainder brings both to 0.
    EXPECT_NEAR(std::remainder(tilt.y + 1.2f, 360.f), 0.f, 1e-2f) << tilt.y;
    EXPECT_NEAR(tilt.z, 0.2f, 1e-3f);
}

// A flight that stays low all the way: the camera keeps up with it and ends behind the landing,
// however far the racer flew.
TEST_F(CameraFollow, ALowJetpackFlightIsFollowedToItsLanding) {
    StartJetpackFlight(3.f);
    // Starts without a gap. The racer gains 0.83 a frame, so at a share f the gap settles at 0.83
    // × (1 - f) / f: 3.3 for 0.2, and under 6 for shares above about 0.13.
    standIn.position = camera->GetLocalPosition();
    constexpr float kSpeed = 50.f;  // units a second, as the flight goes
    for (int frame = 0; frame < 150; ++frame) {
        standIn.position.z += kSpeed / 60.f;
        Run(1.f / 60.f, 1.f / 60.f);
        ASSERT_LT(standIn.position.z - camera->GetLocalPositionZ(), 6.f) << "frame " << frame;
    }
    standIn.isJetpackState = false;
    standIn.height = 0.f;
    standIn.passedFinish = true;
    // The win comes before the Finish phase, because after a loss the camera does not follow there
    // and would stay short of the landing.
    Tavrin::Application::Managers::LevelsManager::PerformLevelSucceed();
    EnterPhase<Phases::Finish>();
    Run(1.f);
    EXPECT_LT(glm::distance(camera->GetLocalPosition(), standIn.position), 0.5f) << "at the landing";
}

// However far the jetpack steers and whatever the pose, the camera keeps out of the scenery
// beside the track; near the middle it follows the racer freely.
TEST_F(CameraFollow, TheCameraKeepsToTheCorridorBetweenTheSceneryBesideTheTrack) {
    standIn.vehicleType = CharacterVehicleType::Glider;
    EnterPhase<Phases::Game>();
    CameraMain::currentCameraPlayerLerpFactor = glm::vec3(1.f);
    camera->cameraBackground()->SetLocalPosition({4.f, 3.f, -8.f});
    struct Case {
        float playerX;
        float cameraX;  // the rendering camera's world x
    };
    // The pose adds 4 to the player's x. 0 and 6 give 4 and 10, 14 would give 18 but is held at
    // 11, and -14 gives the plain sum, -10. The limit is on the rendering camera's x, with the
    // pose included.
    for (const Case& c : {Case{0.f, 4.f}, Case{6.f, 10.f}, Case{14.f, 11.f}, Case{-14.f, -10.f}}) {
        SCOPED_TRACE(c.playerX);
        standIn.position = {c.playerX, 5.f, 100.f};
        LateFrame(*camera, 1.f / 60.f);
        EXPECT_NEAR(camera->cameraBackground()->GetPositionX(), c.cameraX, 1e-3f);
    }
}

TEST_F(CameraFollow, TheFieldOfViewWidensWithSpeedUpToItsLimit) {
    standIn.vehicleType = CharacterVehicleType::Glider;
    EnterPhase<Phases::Game>();
    Run(1.1f);
    struct Case {
        const char* name;
        CharacterVehicleType vehicle;
        float speed;
        float wanted;  // 60 + (speed - 1) × the vehicle's degrees per unit of speed
    };
    // The glider gains 15 degrees per unit of speed and the runner 2, so speed 9 asks for 60 + 8 ×
    // 15 = 180. Speed 0.5 would come to 52.5 but stays at 60.
    for (const Case& c : {Case{"slow", CharacterVehicleType::Glider, 0.5f, 60.f},
                          Case{"at speed 1", CharacterVehicleType::Glider, 1.f, 60.f},
                          Case{"glider at speed 2", CharacterVehicleType::Glider, 2.f, 75.f},
                          Case{"on foot at speed 2", CharacterVehicleType::None, 2.f, 62.f},
                          Case{"glider far too fast", CharacterVehicleType::Glider, 9.f, 180.f}}) {
        SCOPED_TRACE(c.name);
        standIn.vehicleType = c.vehicle;
        GameEvents::Events::PlayerMechanicTransitionStarted.Call();
        standIn.allSpeedModification = c.speed;
        const float start = Fov();
        LateFrame(*camera, 1.f / 60.f);
        // The limit cuts the result and not the wanted value: from 62 towards 180 one frame gives
        // 62 + 118 × 0.2 = 85.6, while a target cut to 120 first would give 73.6.
        EXPECT_NEAR(Fov(), std::min(start + (c.wanted - start) * 0.2f, 120.f), 1e-3f) << "a fifth per frame";
        for (int i = 0; i < 100; ++i) LateFrame(*camera, 1.f / 60.f);
        EXPECT_NEAR(Fov(), std::min(c.wanted, 120.f), 1e-2f);
    }
    standIn.allSpeedModification = 100.f;
    for (int i = 0; i < 100; ++i) LateFrame(*camera, 1.f / 60.f);
    EXPECT_FLOAT_EQ(Fov(), 120.f);
}

TEST_F(CameraFollow, AnExplosionSlowsTheFollowToSidewaysOnlyAndShakesTheCamera) {
    standIn.vehicleType = CharacterVehicleType::Glider;
    EnterPhase<Phases::Game>();
    Run(1.1f);
    GameEvents::Events::PlayerDiedFromExplosion.Call();
    Run(0.01f);
    ExpectVec(CameraMain::currentCameraPlayerLerpFactor, CameraMain::defaultCameraPlayerLerpFactor * 0.5f,
              0.03f, "the blend starts from half the default");
    bool shook = false;
    // A shake can pass through its rest position in any single frame, so one sample beyond 0.1
    // among the thirty is enough.
    for (int i = 0; i < 30; ++i) {
        Run(0.01f);
        shook = shook || glm::length(camera->camera()->GetLocalPosition()) > 0.1f;
    }
    EXPECT_TRUE(shook);
    Run(kExplosionLoseTime);
    ExpectVec(CameraMain::currentCameraPlayerLerpFactor, CameraMain::jetpackFinishCameraPlayerLerpFactor);
    Run(0.5f);
    ExpectVec(camera->camera()->GetLocalPosition(), glm::vec3(0.f), 1e-2f, "the shake settles back");
    EXPECT_EQ(camera->currentStateName(), "GameGlider");
}

}  // namespace

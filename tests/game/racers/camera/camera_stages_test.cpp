#include <string>

#include "game/events.h"
#include "game/racers/camera/camera_fixture.h"
#include "game/world/managers/levels_manager.h"

namespace {

using Tavrin::Application::Entities::CharacterDeathReason;
using Tavrin::Application::Entities::CharacterVehicleType;
using tavrin::test::CameraMain;
using tavrin::test::CameraTest;
using tavrin::test::ExpectVec;
using tavrin::test::Phases;
namespace GameEvents = Tavrin::Application;

// The numeric values pick the pose, so reordering these entries changes which pose a test compares
// with. Inside a test body, Pose(kMenu) is the lookup inherited from the fixture, since class
// scope hides this enum's name there.
enum Pose {
    kMenu,
    kGameGlider,
    kGameParachute,
    kGameDriver,
    kJetpackPrepare,
    kJetpackFly,
    kLoseGlider,
    kLoseDriver,
    kFinish
};

using CameraStages = CameraTest;

TEST_F(CameraStages, AResetPlacesTheMenuPoseAtThePlayerWithANarrowerViewAndTheFogColour) {
    // Position, rotations and follow factor are first moved off their expected values, so the
    // checks on them pass only if the reset itself writes them.
    standIn.position = {3.f, 0.5f, 40.f};
    camera->SetLocalPosition(glm::vec3(-5.f));
    camera->SetLocalRotation(glm::vec3(0.f, 30.f, 0.f));
    camera->cameraBackgroundParent()->SetLocalRotation(glm::vec3(0.f, 10.f, 5.f));
    CameraMain::currentCameraPlayerLerpFactor = glm::vec3(1.f);
    Tavrin::Events::RequestReset();

    EXPECT_EQ(camera->currentStateName(), "Menu");
    ExpectVec(camera->GetLocalPosition(), standIn.position);
    ExpectVec(camera->GetLocalRotation(), glm::vec3(0.f));
    ExpectVec(camera->cameraBackgroundParent()->GetLocalRotation(), glm::vec3(0.f));
    ExpectVec(InnerPosition(), Pose(kMenu).position);
    ExpectVec(camera->cameraBackground()->GetLocalRotation(), Pose(kMenu).rotation);
    ExpectVec(CameraMain::currentCameraPlayerLerpFactor, CameraMain::defaultCameraPlayerLerpFactor);
    EXPECT_FLOAT_EQ(Fov(), 45.f);
    EXPECT_EQ(camera->GetCamera()->backgroundColor, kFog);
}

TEST_F(CameraStages, TheRaceStageFollowsThePlayersVehicleAndTheViewWidensBackOverOneSecond) {
    struct Case {
        CharacterVehicleType vehicle;
        const char* stage;
        int pose;
        float fovSpeedFactor;
    };
    for (const Case& c : {Case{CharacterVehicleType::Glider, "GameGlider", kGameGlider, 15.f},
                          Case{CharacterVehicleType::Parachute, "GameParachute", kGameParachute, 15.f},
                          Case{CharacterVehicleType::None, "GameDriver", kGameDriver, 2.f}}) {
        SCOPED_TRACE(c.stage);
        // A reset before each case brings back the menu's narrowed view. Without it the second
        // vehicle would start from a view that the first had already widened.
        Tavrin::Events::RequestReset();
        Run(0.1f);
        // The vehicle must be set before the phase is entered, as the stage is picked on entry.
        standIn.vehicleType = c.vehicle;
        EnterPhase<Phases::Game>();
        EXPECT_EQ(camera->currentStateName(), c.stage);
        EXPECT_FLOAT_EQ(camera->currentFovSpeedFactor(), c.fovSpeedFactor);
        Run(0.5f);
        // Half a second in, the modification lies strictly between its starting -15 and 0, and by
        // 1.1 s it is 0 in each case. The speed factor does not set this pace: at 2 per second the
        // GameDriver case would have gained only 2.2 by then.
        EXPECT_GT(CameraMain::currentFovModification, -15.f);
        EXPECT_LT(CameraMain::currentFovModification, 0.f);
        Run(0.6f);
        EXPECT_FLOAT_EQ(CameraMain::currentFovModification, 0.f);
        ExpectVec(InnerPosition(), Pose(c.pose).position);
        ExpectVec(camera->cameraBackground()->GetLocalRotation(), Pose(c.pose).rotation);
    }
}

TEST_F(CameraStages, AVehicleChangeMovesToThatVehiclesStage) {
    standIn.vehicleType = CharacterVehicleType::Glider;
    EnterPhase<Phases::Game>();
    // Changing the field alone is no signal to the camera; the event after it is what makes the
    // camera read the vehicle again.
    standIn.vehicleType = CharacterVehicleType::None;
    GameEvents::Events::PlayerMechanicTransitionStarted.Call();
    EXPECT_EQ(camera->currentStateName(), "GameDriver");
    standIn.vehicleType = CharacterVehicleType::Parachute;
    GameEvents::Events::PlayerMechanicTransitionStarted.Call();
    EXPECT_EQ(camera->currentStateName(), "GameParachute");
    // The stage name changes at once but the pose travels for its transition time, so the position
    // is compared just after that time has passed.
    Run(Pose(kGameParachute).transitionTime + 0.05f);
    ExpectVec(InnerPosition(), Pose(kGameParachute).position);
}

TEST_F(CameraStages, TheFinishPhaseChoosesAStageByHowTheRaceEnded) {
    struct Case {
        const char* name;
        CharacterVehicleType vehicle;
        CharacterDeathReason death;
        bool passedFinish;
        const char* stage;
    };
    // A stage made for the finish exists only for some endings. A glider lost to an explosion and
    // a lost parachute keep the race stage they were in, so their expected names are the Game
    // ones.
    for (const Case& c : {
             Case{"landed", CharacterVehicleType::None, CharacterDeathReason::None, true, "Finish"},
             Case{"lost on foot", CharacterVehicleType::None, CharacterDeathReason::Collision, false,
                  "LoseDriver"},
             Case{"glider fell", CharacterVehicleType::Glider, CharacterDeathReason::Fall, false,
                  "LoseGlider"},
             Case{"glider blown up", CharacterVehicleType::Glider, CharacterDeathReason::Explosion, false,
                  "GameGlider"},
             Case{"parachute lost", CharacterVehicleType::Parachute, CharacterDeathReason::Fall, false,
                  "GameParachute"},
         }) {
        SCOPED_TRACE(c.name);
        Tavrin::Events::RequestReset();
        standIn = {};
        // A case that ends without a vehicle still starts the race on a glider. The stage before
        // the finish is then GameGlider, and reaching Finish or LoseDriver proves that the vehicle
        // is read at the finish rather than remembered from the start.
        standIn.vehicleType =
            c.vehicle == CharacterVehicleType::None ? CharacterVehicleType::Glider : c.vehicle;
        EnterPhase<Phases::Game>();
        standIn.vehicleType = c.vehicle;
        standIn.deathReason = c.death;
        standIn.passedFinish = c.passedFinish;
        EnterPhase<Phases::Finish>();
        EXPECT_EQ(camera->currentStateName(), c.stage);
    }
}

TEST_F(CameraStages, PoseTweensIgnoreTheSlowMotionWhileTheJetpackFollowBlendStretchesWithIt) {
    standIn.vehicleType = CharacterVehicleType::Glider;
    EnterPhase<Phases::Game>();
    Run(1.f);
    // Set after the first second has run, so only the jetpack phase is played in slow motion.
    engine::Time::SetTimeScale(0.1f);
    EnterPhase<Phases::Jetpack>();
    EXPECT_EQ(camera->currentStateName(), "JetpackPrepare");
    // The prepare pose takes the jetpack enter time, not its own transition time.
    Run(kJetpackEnterTime * 0.5f);
    EXPECT_GT(glm::distance(InnerPosition(), Pose(kJetpackPrepare).position), 0.1f);
    Run(kJetpackEnterTime * 0.5f + 0.02f);
    ExpectVec(InnerPosition(), Pose(kJetpackPrepare).position);
    const glm::vec3 early = CameraMain::currentCameraPlayerLerpFactor;
    EXPECT_LT(early.y, 0.2f) << "a tenth of the blend on scaled time, eased in";
    // At a scale of 0.1 the blend has had about 0.1 of the enter time so far. Ten more enter times
    // add 1.0, which makes 1.1 in total and carries the blend past its end.
    Run(kJetpackEnterTime * 10.f);
    ExpectVec(CameraMain::currentCameraPlayerLerpFactor, CameraMain::jetpackCameraPlayerLerpFactor);
}

TEST_F(CameraStages, TheJetpackFlightKicksTheViewThenFollowsByThePlayersHeight) {
    StartJetpackFlight(0.f);
    EXPECT_EQ(camera->currentStateName(), "JetpackFly");
    Run(0.2f);
    EXPECT_NEAR(CameraMain::currentFovModification, 10.f, 0.6f);
    ExpectVec(CameraMain::currentCameraPlayerLerpFactor, CameraMain::jetpackCameraPlayerLerpFactor,
              "the height blend waits a second");
    // Brings the flight to 1.25 s, beyond both the end of the view kick and the one-second wait of
    // the height blend, so the heights below take effect.
    Run(1.05f);
    EXPECT_FLOAT_EQ(CameraMain::currentFovModification, 0.f);
    ExpectVec(InnerPosition(), Pose(kJetpackFly).position);

    struct Case {
        float height;
        glm::vec3 factor;
    };
    // The factor is blended linearly between heights 7 and 20 and clamped outside them. At 13.5
    // the share is (13.5 - 7) / (20 - 7) = 0.5, so the expected value is the mean of the landing
    // and flight factors.
    for (const Case& c :
         {Case{30.f, CameraMain::jetpackCameraPlayerLerpFactor},
          Case{20.f, CameraMain::jetpackCameraPlayerLerpFactor}, Case{13.5f, {0.6f, 0.65f, 0.65f}},
          Case{7.f, CameraMain::jetpackLandingCameraPlayerLerpFactor},
          Case{0.f, CameraMain::jetpackLandingCameraPlayerLerpFactor}}) {
        SCOPED_TRACE(c.height);
        standIn.height = c.height;
        // One short step is enough: the factor follows the height directly, with no easing of its
        // own.
        Run(0.01f);
        ExpectVec(CameraMain::currentCameraPlayerLerpFactor, c.factor);
    }
}

TEST_F(CameraStages, ANewRaceAfterAJetpackFinishStartsFromTheMenuDefaults) {
    standIn.vehicleType = CharacterVehicleType::Glider;
    EnterPhase<Phases::Game>();
    EnterPhase<Phases::Jetpack>();
    standIn.isJetpackState = true;
    standIn.position.x = 4.f;
    GameEvents::Events::PlayerJetpackStarted.Call();
    Run(0.3f);
    standIn.passedFinish = true;
    EnterPhase<Phases::Finish>();
    Run(0.1f);
    // The parent must really have turned by now, or the zero rotation expected after the reset
    // would prove nothing.
    ASSERT_NE(camera->cameraBackgroundParent()->GetLocalRotation(), glm::vec3(0.f));

    standIn = {};
    Tavrin::Events::RequestReset();
    // The flight was cut off 0.4 s in, with its one-second wait still pending. Two seconds give a
    // tween that survived the reset time to overwrite the menu values checked below.
    Run(2.f);
    EXPECT_EQ(camera->currentStateName(), "Menu");
    ExpectVec(camera->cameraBackgroundParent()->GetLocalRotation(), glm::vec3(0.f));
    ExpectVec(CameraMain::currentCameraPlayerLerpFactor, CameraMain::defaultCameraPlayerLerpFactor,
              "the jetpack tweens died with the reset");
    EXPECT_FLOAT_EQ(CameraMain::currentFovModification, -15.f);
    ExpectVec(InnerPosition(), Pose(kMenu).position);
    EXPECT_FLOAT_EQ(camera->currentFovSpeedFactor(), 15.f);
}

}  // namespace

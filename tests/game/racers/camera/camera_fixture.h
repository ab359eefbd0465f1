#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "framework/core/events.h"
#include "framework/entities/node.h"
#include "framework/templates/component_types.h"
#include "framework/templates/object_template.h"
#include "framework/templates/ui_component_types.h"
#include "game/events.h"
#include "game/layers.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/racers/camera/camera_main.h"
#include "game/racers/camera/registration.h"
#include "game/world/managers/level_pack_fixture.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace tavrin::test {

using CameraMain = Tavrin::Application::Entities::CameraMain;
using Phases = Tavrin::Application::Controllers::GlobalStateMachine;

// The shipped camera template, parsed from the game's asset folder.
inline std::shared_ptr<Tavrin::Templates::Template> ShippedCameraTemplate() {
    const std::string path =
        std::string(TAVRIN_TEST_FIXTURES) + "/../../assets/Prefabs/Cameras/camera.main.prefab";
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return Tavrin::Templates::Template::Parse(text.str(), path);
}

// Registers the classes and the game's layers that the camera template names.
inline void RegisterCameraTemplateTypes() {
    using Tavrin::Templates::ComponentTypes;
    // The template names its classes and layers as text, so all of this must run before Build.
    // Reset precedes the registrations, which it would otherwise undo.
    Tavrin::Application::NameGameLayers();
    ComponentTypes::Reset();
    ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
    Tavrin::Templates::RegisterUIComponentTypes();
    Tavrin::Application::Entities::RegisterCameraTypes();
}

// The race camera built from the shipped template over a small level pack whose first location
// has a fog colour, with its own nine poses, a stand-in player and hand-driven frames.
class CameraTest : public LevelsTest {
  protected:
    static constexpr glm::vec4 kFog{0.25f, 0.5f, 0.75f, 1.f};
    static constexpr float kJetpackEnterTime = 0.5f;
    static constexpr float kExplosionLoseTime = 0.4f;

    // Pose i of the record: position (i, i + 1, -i - 2), rotation (i + 5, 0, 0), transition 0.1·(i + 1).
    static CameraMain::CameraParameters Pose(int i) {
        // Pose(2) is position (2, 3, -4), rotation (7, 0, 0) and transition 0.3. The varying
        // fields differ for every index, so a pose read under the wrong name shows up in a
        // comparison.
        return {glm::vec3(float(i), float(i + 1), float(-i - 2)), glm::vec3(float(i + 5), 0.f, 0.f),
                0.1f * float(i + 1)};
    }
    static std::string PoseJson(int i) {
        // Six decimals are written, so a pose read back may differ from Pose(i) by rounding and
        // needs a tolerance when compared.
        const CameraMain::CameraParameters p = Pose(i);
        auto vec = [](const glm::vec3& v) {
            return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
        };
        return R"({"position": )" + vec(p.position) + R"(, "rotation": )" + vec(p.rotation) +
               R"(, "transitionTime": )" + std::to_string(p.transitionTime) + "}";
    }

    void SetUp() override {
        LevelsTest::SetUp();
        engine::tween::Reset();
        engine::Time::Reset();
        TavrinTests::Files files;
        AddPack(files, 1, {3});
        const std::string root = "Locations/pack.001/L0/";
        // Location, settings and scheme form a chain of paths ending at the fog colour, which
        // repeats kFog. Its quarters are exact in a float, so reading them back brings no
        // rounding.
        files[root + "location.json"] =
            R"({"type": "Tavrin.Application.Settings.Location", "indexes": [0], "levels": ")" + root +
            R"(levels", "settings": ")" + root + R"(settings"})";
        files[root + "settings.json"] =
            R"({"type": "Tavrin.Application.Settings.LocationSettings", "scheme": ")" + root + R"(scheme"})";
        files[root + "scheme.json"] =
            R"({"type": "Tavrin.Application.Settings.Scheme", "fogColor": [0.25, 0.5, 0.75, 1]})";
        std::string poses = R"({"type": "Tavrin.Application.Settings.Camera")";
        const char* names[] = {"menu",       "gameGlider", "gameParachute", "gameDriver", "jetpackPrepare",
                               "jetpackFly", "loseGlider", "loseDriver",    "finish"};
        // The place in names is the pose index: menu gets Pose(0), gameGlider Pose(1), finish
        // Pose(8). Reordering the list changes the numbers the camera is given.
        for (int i = 0; i < 9; ++i) poses += std::string(", \"") + names[i] + "\": " + PoseJson(i);
        files["CustomSettings/settings.camera.1.json"] = poses + "}";
        Open(files, false);
        auto& settings = Tavrin::Application::Managers::SettingsManager::settings();
        settings.cameraSettingsType = 1;
        settings.jetpackEnterTime = kJetpackEnterTime;
        settings.explosionLoseTime = kExplosionLoseTime;

        RegisterCameraTemplateTypes();
        CameraMain::playerSource = &ReadStandIn;
        standIn = {};
        hasPlayer = true;
        root_ = ShippedCameraTemplate()->Build();
        camera = root_->GetComponent<CameraMain>();
        ASSERT_NE(camera, nullptr);
        Tavrin::Application::Managers::StatesManager::EnsureInitialized();
        camera->Create(true);
        camera->Subscribe();
        Tavrin::Events::ApplicationLoaded.Call();
        Start();
    }
    void TearDown() override {
        // The camera leaves the events while it still exists, so none can reach a destroyed
        // object. The time scale is global and the jetpack's entry slows it, so it is put back for
        // the next test.
        LeaveEvents(*root_);
        engine::SceneObject::DestroyImmediate(root_);
        CameraMain::playerSource = nullptr;
        engine::tween::Reset();
        engine::Time::SetTimeScale(1.f);
        LevelsTest::TearDown();
    }

    static bool ReadStandIn(CameraMain::PlayerView& view) {
        // Leaves view untouched and reports that there is no player.
        if (!hasPlayer) return false;
        view = standIn;
        return true;
    }

    // Frames of dt real seconds at the current time scale: the camera's steps, then the tweens.
    void Run(float seconds, float dt = 1.f / 100.f) {
        // The small margin keeps rounding in the summed t from adding a frame: Run(0.01f) is one
        // step. The tweens run last, so a value they write reaches the camera's steps in the next
        // frame.
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) {
            engine::Time::BeginFrame(dt);
            camera->Update();
            camera->LateUpdate();
            engine::tween::Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        }
    }
    template <class Phase>
    static void EnterPhase() {
        Tavrin::Application::Managers::StatesManager::ChangeGlobalState<Phase>();
    }

    // A glider race into the jetpack phase, past its slow-motion entry, and the flight's start with
    // the stand-in in its jetpack state at that height.
    void StartJetpackFlight(float height) {
        standIn.vehicleType = Tavrin::Application::Entities::CharacterVehicleType::Glider;
        EnterPhase<Tavrin::Application::Controllers::GlobalStateMachine::Game>();
        EnterPhase<Tavrin::Application::Controllers::GlobalStateMachine::Jetpack>();
        Run(kJetpackEnterTime + 0.05f);
        // The flight state and height are filled in before the event, so a handler that reads the
        // player during the call sees the flight under way.
        standIn.isJetpackState = true;
        standIn.height = height;
        Tavrin::Application::Events::PlayerJetpackStarted.Call();
    }

    glm::vec3 InnerPosition() const { return camera->cameraBackground()->GetLocalPosition(); }
    float Fov() const { return camera->GetCamera()->fieldOfView; }

    static inline CameraMain::PlayerView standIn;
    static inline bool hasPlayer = true;

    engine::World world;
    CameraMain* camera = nullptr;

  private:
    engine::SceneObject* root_ = nullptr;
};

inline void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f,
                      const char* what = "") {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " (axis " << i << ")";
}
// Takes a message without a tolerance, which the default arguments above cannot do because the
// tolerance comes first.
inline void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    ExpectVec(actual, expected, 1e-3f, what);
}

}  // namespace tavrin::test

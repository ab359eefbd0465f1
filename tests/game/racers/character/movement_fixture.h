#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/tween/tweens.h"
#include "framework/core/type_name.h"
#include "framework/managers/settings_manager.h"
#include "framework/settings/asset_folder.h"
#include "game/layers.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/racers/character/character.h"
#include "game/racers/character/character_behaviours.h"
#include "game/racers/character/character_states.h"
#include "game/racers/character/movement_state.h"
#include "game/racers/character/parts/driver.h"
#include "game/racers/control.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"
#include "game/world/settings/registration.h"
#include "support/reset_game.h"

namespace tavrin::test {

namespace physics = engine::physics;
using Tavrin::Application::Entities::Character;
using Tavrin::Application::Entities::Control;
using Tavrin::Application::Entities::Driver;
using Tavrin::Application::Settings::CharacterControlType;
using Tavrin::Application::Settings::CharacterVehicleType;

// A racer with nothing of its own: counts its ceiling hits.
struct TestRacer : Character {
    int boundsHits = 0;
    void OnBlockBoundsHit() override { ++boundsHits; }
};

// Movement constants of every mechanic here: gravity 10, thrust 30, speed 20, fall limit 15, climb
// limit 10. Multipliers: base [0, 1] ±0.5/s, boost [1, 2] -1/s, ride and control [1, 1.5] ±1/s,
// both fall multipliers [0.5, 1.5] +1 diving / 0.5 climbing, stuck [0, 1] +1/s.
inline void ApplyMovementSettings(Tavrin::Application::Settings::Application& s) {
    s.gliderSettings = {10.f, 30.f, 20.f, 15.f, 10.f};
    s.driverSettings = s.gliderSettings;
    s.parachuteSettings = s.gliderSettings;
    s.finishSettings = s.gliderSettings;
    s.jetpackStartVelocity = {0.f, 6.f, 25.f};
    s.controlType = CharacterControlType::Hold2Fly;
    s.baseSpeedMod = {1.f, 0.f, 0.5f, 0.5f};
    s.boostSpeedMod = {2.f, 1.f, 0.f, 1.f};
    s.rideSpeedMod = {1.5f, 1.f, 1.f, 1.f};
    s.controlSpeedMod = {1.5f, 1.f, 1.f, 1.f};
    s.fallSpeedModGame = {1.5f, 0.5f, 1.f, 0.5f};
    s.fallSpeedModFinish = {1.5f, 0.5f, 1.f, 0.5f};
    s.stuckSpeedMod = {1.f, 0.f, 1.f, 0.f};
}

// Racers over static ground on the layer "Ground". The racer's own collider does not touch the
// ground, so a step moves it by exactly the velocity the movement hands its body.
class MovementFixture {
  public:
    static constexpr float kStep = 0.02f;

    MovementFixture() {
        engine::Time::Reset();
        engine::tween::Reset();
        physics::ResetLayerCollisions();
        physics::SetGravity({0.f, -9.81f, 0.f});
        Tavrin::Application::NameGameLayers();
        physics::SetLayerCollision(engine::Layers::kDefault, 8, false);
        Control::Reset();
    }
    ~MovementFixture() {
        engine::tween::Reset();
        tavrin::test::ResetGame();
        Control::Reset();
    }

    static Tavrin::Application::Settings::Application& settings() {
        return Tavrin::Application::Managers::SettingsManager::settings();
    }

    // The race phase, so the ride and control multipliers grow and the fall multiplier follows
    // the flight angle.
    void EnterGamePhase() {
        Tavrin::Application::Controllers::GlobalStateMachine::CreateInstance();
        Tavrin::Application::Managers::StatesManager::ChangeGlobalState<
            Tavrin::Application::Controllers::GlobalStateMachine::Game>();
    }

    // A static box whose top face passes through `surfacePoint`, tilted `pitch` degrees about x
    // (positive: the ground falls away ahead).
    physics::BoxCollider& Ground(float pitch = 0.f, glm::vec3 surfacePoint = {0.f, 0.f, 0.f}) {
        engine::SceneObject* o = engine::SceneObject::Create("ground");
        o->SetLayer(Tavrin::Application::kGroundLayer);
        o->transform().SetRotation(engine::EulerToQuat({pitch, 0.f, 0.f}));
        o->transform().SetPosition(surfacePoint - o->transform().up() * 0.5f);
        auto& box = o->AddComponent<physics::BoxCollider>();
        box.SetSize({40.f, 1.f, 200.f});
        return box;
    }

    // A racer from the parts its template gives (rider, attachment points, body, capsule), past
    // its Init hooks but not created (a creation would reset it with templates), riding `vehicle`
    // on that mechanic's constants, with every multiplier at 1 but base at 0.5 and accelerating,
    // and the speed at the mechanic's default.
    template <class T = TestRacer>
    T& Racer(glm::vec3 position, CharacterVehicleType vehicle = CharacterVehicleType::Glider) {
        engine::SceneObject* o = engine::SceneObject::Create("racer");
        o->SetActive(false);
        o->transform().SetPosition(position);
        Driver& driver = engine::SceneObject::Create("driver", o)->AddComponent<Driver>();
        engine::SceneObject::Create("vehicle.parent", o);
        engine::SceneObject::Create("jetpack.parent", o);
        engine::SceneObject::Create("parachute.parent", o);
        auto& body = o->AddComponent<physics::RigidBody>();
        body.SetUseGravity(false);
        body.SetFreezeRotation(true);
        o->AddComponent<physics::CapsuleCollider>().SetDirection(2);
        T& racer = o->AddComponent<T>();
        o->SetActive(true);
        // The Init hooks a first creation runs (movement copies of the templates, body and capsule).
        racer.InvokeMethods(Character::SubscribeSettings::Init);

        // The template references a creation would find; no creation here, which would reset the
        // racer with its vehicle and jetpack templates.
        racer.driver = &driver;
        racer.vehicleType = vehicle;
        switch (vehicle) {
            case CharacterVehicleType::None:
                racer.movement().currentSettings = &settings().driverSettings;
                break;
            case CharacterVehicleType::Parachute:
                racer.movement().currentSettings = &settings().parachuteSettings;
                break;
            default:
                racer.movement().currentSettings = &settings().gliderSettings;
                break;
        }
        racer.UpdateColliderSettings();
        for (auto* m : racer.movement().directionSpeedModifications) m->currentValue = 1.f;
        for (auto* m : racer.movement().zSpeedModifications) m->currentValue = 1.f;
        racer.movement().baseSpeedMod.currentValue = 0.5f;
        racer.movement().baseSpeedMod.isAccelerate = true;
        racer.movement().stuckSpeedMod.isAccelerate = true;
        racer.movement().currentSpeed = racer.movement().currentSettings->characterDefaultSpeed;
        racer.movement().previousPosition = position - glm::vec3(0.f, 0.f, 1.f);
        return racer;
    }

    template <class S>
    static void Enter(Character& racer) {
        racer.GetCharacterStateMachine().Init(Tavrin::BareTypeName<S>());
    }

    static Character::CharacterBehaviour& Behaviour(Character& racer) {
        Character::CharacterBehaviour* behaviour = racer.GetCurrentBehaviour();
        EXPECT_NE(behaviour, nullptr);
        return *behaviour;
    }

    // One physics step: the racer's movement, then the simulation.
    static void Step(Character& racer) {
        racer.UpdateMovement();
        physics::Step(kStep);
    }

    // Scaled time for the racer's tweens.
    static void AdvanceTweens(float seconds) {
        for (float t = 0.f; t < seconds; t += 0.01f) engine::tween::Update(0.01f, 0.01f);
    }
};

// The fixture over a throw-away asset folder that holds only the tuning record.
class MovementTest : public ::testing::Test, public MovementFixture {
  protected:
    void SetUp() override {
        Tavrin::Application::Settings::RegisterDataAssets();
        tavrin::test::ResetGame();
        folder_ = std::make_unique<TavrinTests::AssetFolder>(TavrinTests::Files{
            {"Settings/settings.application.json", R"({"type": "Tavrin.Application.Settings.Application"})"},
            {"Settings/settings.yaml", "data: {index: v1}\n"}});
        ApplyMovementSettings(settings());
    }
    void TearDown() override {
        tavrin::test::ResetGame();
        folder_.reset();
    }

    engine::World world;

  private:
    std::unique_ptr<TavrinTests::AssetFolder> folder_;
};

}  // namespace tavrin::test

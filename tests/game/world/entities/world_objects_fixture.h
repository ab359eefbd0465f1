#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tweens.h"
#include "framework/settings/asset_folder.h"
#include "game/events.h"
#include "game/layers.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/racer_events.h"
#include "game/racers/character/character.h"
#include "game/racers/character/player.h"
#include "game/world/entities/contact_racers.h"
#include "game/world/entities/race_link.h"
#include "game/world/settings/registration.h"
#include "game/world_events.h"
#include "support/reset_game.h"

// A small world with the game's settings, the Game phase and a fake race, for the world-object
// tests of every kind.
namespace tavrin::test::world_objects {

namespace physics = engine::physics;
namespace Entities = Tavrin::Application::Entities;
using engine::SceneObject;
using Entities::Character;
using Entities::Player;
using Entities::RaceLink;
using Tavrin::Application::Events;
using Tavrin::Application::RacerEvents;
using Tavrin::Application::WorldEvents;

// The link tells the player from a bot by dynamic_cast, so this type yields null there and stands
// for a bot, while TestPlayer yields itself.
struct TestRacer : Character {};
struct TestPlayer : Player {};

// What the fake race link saw and answers.
struct Race {
    static inline glm::vec3 playerPosition{0.f};
    static inline bool playerHasVehicle = false;
    // When false, the link answers nullopt instead of a view at playerPosition.
    static inline bool hasPlayer = true;
    // Holds the last value handed out: the link adds 0.1 before returning, so from 0.9 the first
    // drum gets 1.0 and the fifth 1.4.
    static inline float nextMultiplier = 0.f;
    // In call order. The racer pointers are not owned, so they may be compared but not followed
    // once the racer is gone.
    static inline std::vector<std::pair<Character*, float>> multipliers;
    // Pairs of time and value, in call order.
    static inline std::vector<std::pair<float, float>> timeScales;
    static inline bool keyCollected = false;
    static inline int keysAdded = 0;

    static void Install() {
        playerPosition = glm::vec3(0.f);
        playerHasVehicle = false;
        hasPlayer = true;
        nextMultiplier = 0.9f;
        multipliers.clear();
        timeScales.clear();
        keyCollected = false;
        keysAdded = 0;
        Entities::SetRaceLink({
            .player = []() -> std::optional<RaceLink::PlayerView> {
                if (!hasPlayer) return std::nullopt;
                return RaceLink::PlayerView{playerPosition, playerHasVehicle};
            },
            .asPlayer = [](Character& racer) { return dynamic_cast<Player*>(&racer); },
            .setCharacterMultiplier = [](Character& racer, float m) { multipliers.emplace_back(&racer, m); },
            .nextDrumMultiplier = [] { return nextMultiplier += 0.1f; },
            .changeTimeScale = [](float time, float value) { timeScales.emplace_back(time, value); },
            .keyCounterParent = nullptr,
        });
        // The lambdas read the static fields when called, so a test may change keyCollected after
        // Open and before it creates a key.
        Entities::SetKeysLink({.isCurrentLevelKeyCollected = [] { return keyCollected; },
                               .addKeys = [](int count) { keysAdded += count; }});
    }
};

// A small world with the game's settings (coin magnet switchable), the Game phase and a fake race.
class WorldObjectsTest : public ::testing::Test {
  protected:
    void SetUp() override { Open(true); }
    void TearDown() override {
        // The links are global and would otherwise carry the fake race past this test.
        Entities::SetRaceLink({});
        Entities::SetKeysLink({});
        engine::tween::Reset();
        tavrin::test::ResetGame();
        folder_.reset();
    }

    // May be called again within a test to switch the magnet; that also clears everything Race
    // recorded.
    void Open(bool coinsMagnet) {
        tavrin::test::ResetGame();
        engine::Time::Reset();
        engine::tween::Reset();
        physics::ResetLayerCollisions();
        physics::SetGravity({0.f, 0.f, 0.f});
        Tavrin::Application::NameGameLayers();
        Tavrin::Application::Settings::RegisterDataAssets();
        // Drops the old folder before the new one is built; assignment alone would build the new
        // one first and destroy the old one after it.
        folder_.reset();
        folder_ = std::make_unique<TavrinTests::AssetFolder>(TavrinTests::Files{
            {"Settings/settings.yaml", "data: {index: v1}\n"},
            {"Settings/settings.application.json",
             std::string(R"({"type": "Tavrin.Application.Settings.Application", "isCoinsMagnetEnabled": )") +
                 (coinsMagnet ? "true" : "false") + "}"},
            {"Settings/settings.sound.json", R"({"type": "Tavrin.Application.Settings.Sound"})"}});
        Tavrin::Application::Controllers::GlobalStateMachine::CreateInstance();
        Tavrin::Application::Managers::StatesManager::ChangeGlobalState<
            Tavrin::Application::Controllers::GlobalStateMachine::Game>();
        Race::Install();
    }

    // A world object with a trigger box, built inactive as blocks build them, then created.
    template <class T>
    T& Object(const char* name, glm::vec3 at, glm::vec3 size = glm::vec3(1.f),
              SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        // Kept inactive until the layer, place and trigger box are set, so the component never
        // becomes active half configured.
        o->SetActive(false);
        o->SetLayer(Tavrin::Application::kInteractableLayer);
        o->transform().SetPosition(at);
        auto& box = o->AddComponent<physics::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(true);
        T& x = o->AddComponent<T>();
        o->SetActive(true);
        x.Create(true);
        return x;
    }

    template <class R>
    R& Racer(const char* name, glm::vec3 at) {
        return tavrin::test::ContactRacer<R>(name, at);
    }
    static void Glide(Character& racer, glm::vec3 to, int steps = 40) {
        tavrin::test::Glide(racer, to, steps);
    }

    // Runs no physics step and no tweens; those need Glide or Advance.
    void Frame() {
        world.RunStarts();
        world.RunLateUpdate();
    }
    static void Advance(float seconds) {
        // Moves tweens only, in whole steps of 0.05, rounding up: 0.33 runs seven steps, 0.35 s.
        // The small tolerance keeps rounding errors in t from adding an extra step.
        for (float t = 0.f; t < seconds - 1e-4f; t += 0.05f) engine::tween::Update(0.05f, 0.05f);
    }

    engine::World world;

  private:
    std::unique_ptr<TavrinTests::AssetFolder> folder_;
};

}  // namespace tavrin::test::world_objects

/*
 * Two layered fixtures that run the racers' field without the rest of the game. The first
 * registers asset loaders and component types on a store of its own, which is enough to load and
 * build templates. The second adds a private save folder, pools that build racers from those
 * templates, fixed tuning values, a level and the managers. A race test normally adjusts settings
 * or level, calls Reset() to lay out the field, StartRace() to enter the Game phase and then
 * Frame() once for each step it wants.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/fx/fx.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/tween/tweens.h"
#include "framework/core/events.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/managers/settings_manager.h"
#include "framework/managers/storage_manager.h"
#include "framework/resources/resource_caches.h"
#include "framework/templates/component_types.h"
#include "framework/templates/object_template.h"
#include "game/layers.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/progression/items/groups.h"
#include "game/racers/character/bot.h"
#include "game/racers/character/player.h"
#include "game/racers/control.h"
#include "game/racers/managers/bots_manager.h"
#include "game/racers/managers/characters_manager.h"
#include "game/racers/managers/elements_manager.h"
#include "game/racers/registration.h"
#include "game/world/entities/registration.h"
#include "game/world/managers/generation_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"
#include "game/world/settings/level.h"
#include "game/world/settings/registration.h"
#include "game/world/shipped_world.h"
#include "support/audio_pools.h"
#include "support/reset_game.h"

namespace tavrin::test {

namespace Game = Tavrin::Application;
using Game::Entities::Bot;
using Game::Entities::Character;
using Game::Entities::Player;
using Game::Managers::BotsManager;
using Game::Managers::CharactersManager;
using Game::Settings::CharacterVehicleType;

// The shipped racer templates over the game's asset folder, with the racer classes registered.
class FieldContentFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        using Tavrin::Templates::ComponentTypes;
        // The store belongs to this fixture object and GoogleTest makes a new one for each test,
        // so loaders are registered anew each time. They have to be in place before the first
        // Load.
        Tavrin::Templates::Template::RegisterLoader(scene.store);
        // The jetpack template names its flight loop; the racers carry animators.
        engine::audio::RegisterAssetLoaders(scene.store);
        engine::fx::RegisterAssetLoaders(scene.store);
        // The racers dress in the shipped skins.
        Game::Items::RegisterDataAssets();
        // Component types are looked up first and registered when absent, since this runs again
        // for each test in the process.
        if (!ComponentTypes::Find("Tavrin.Entities.Node"))
            ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
        // One type name stands for the whole group registered by the call, here and for the racers
        // below. A type added to a group needs no check of its own.
        if (!ComponentTypes::Find("Tavrin.Application.Entities.Element"))
            Game::Entities::RegisterWorldEntityTypes();
        if (!ComponentTypes::Find("Tavrin.Application.Entities.Player")) Game::Entities::RegisterRacerTypes();
    }

    ShippedWorld scene;
};

// A race field: the phase machine, the racers' pools from their templates, the racers and bots
// managers on the framework resets, a level of the test's choosing and the tuning record of the
// game with the bot counts the test sets.
class FieldRaceFixture : public FieldContentFixture {
  protected:
    void SetUp() override {
        // Has to come first: the pools below load templates, which needs the loaders and component
        // types it registers.
        FieldContentFixture::SetUp();
        // The process id keeps test programs running side by side out of each other's saves. Tests
        // within one process share the path, so it is emptied before use as well as after.
        saveFolder_ = std::filesystem::temp_directory_path() / ("tavrin-field-" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveFolder_);
        Tavrin::Managers::StorageManager::SetFolder(saveFolder_.string());
        Game::Settings::RegisterDataAssets();
        Tavrin::Application::NameGameLayers();
        engine::tween::Reset();
        Game::Controllers::GlobalStateMachine::CreateInstance();
        for (const char* path : {"player", "bot"}) {
            auto prefab =
                scene.store.Load<Tavrin::Templates::Template>(std::string("Prefabs/Characters/") + path);
            // The pool is registered under the template's entity class. The factory captures the
            // shared pointer, which keeps the template alive for as long as the pool may build
            // from it.
            Tavrin::Managers::PoolsManager::RegisterTemplate(
                {prefab->EntityClass(),
                 [prefab] { return prefab->Build()->GetComponent<Tavrin::Entities::Node>(); }});
        }
        tavrin::test::RegisterAudioPools();
        // Called once the racer and audio pools have been registered.
        Tavrin::Managers::PoolsManager::EnsureInitialized();

        Game::Settings::Application& s = settings();
        s.isTutorialEnabled = false;
        s.startBotCount = 3;
        s.additionalBotsCount = 2;
        // With the 800 long level below, the two extra bots fall due at 350 and 700, as (800 -
        // 100) / 2 = 350 apart. Tests rely on these numbers, so changing one here moves their
        // expected positions.
        s.lastBotSpawnDistanceBeforeFinish = 100.f;
        s.botSpawnDistance = 50.f;
        // The level is current before the managers below are initialised.
        UseLevel(800.f, CharacterVehicleType::Glider);

        Game::Managers::LevelsManager::EnsureInitialized();
        Game::Managers::StatesManager::EnsureInitialized();
        Game::Managers::ElementsManager::EnsureInitialized();
        BotsManager::EnsureInitialized();
        BotsManager::BindHandlers();
        CharactersManager::EnsureInitialized();
        CharactersManager::BindHandlers();
    }
    void TearDown() override {
        // The control state and the tweens are static and would carry over into the next test, so
        // they are reset along with the game.
        tavrin::test::ResetGame();
        Game::Entities::Control::Reset();
        engine::tween::Reset();
        std::filesystem::remove_all(saveFolder_);
    }

    // The live record, not a copy. Values that shape the starting field, such as the tutorial
    // flag, must be set before Reset().
    static Game::Settings::Application& settings() { return Game::Managers::SettingsManager::settings(); }

    // Takes effect on the field at the next Reset(). Keep the distance above zero, because the bot
    // schedule divides by it.
    static void UseLevel(float distance, CharacterVehicleType startVehicle) {
        auto level = std::make_shared<Game::Settings::Level>();
        level->SetDistance(distance);
        level->startVehicle = startVehicle;
        Game::Managers::LevelsManager::SetCurrentLevel(level);
    }

    // PreReset, Reset and PostReset: the previous field goes back to its pools, the next is built.
    static void Reset() { Tavrin::Events::RequestReset(); }
    static void StartRace() {
        Game::Managers::StatesManager::ChangeGlobalState<Game::Controllers::GlobalStateMachine::Game>();
    }
    // The phase machines' frame (the handlers bound to the current phase).
    static void Frame() { Tavrin::Events::Update.Call(); }

    static Player& player() {
        // There is no player before the first Reset(). The check is an expectation because
        // GoogleTest's fatal assertions work just in functions returning void.
        Player* p = CharactersManager::GetPlayer();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // Everyone but the player, so it needs a field that has one. The size is made signed before
    // the subtraction, which keeps it from wrapping around.
    static int BotCount() { return static_cast<int>(CharactersManager::GetAllCharacters().size()) - 1; }

    // A static ground box whose top lies at `top` over the whole track.
    static void Ground(float top) {
        engine::SceneObject* o = engine::SceneObject::Create("ground");
        o->SetLayer(Tavrin::Application::kGroundLayer);
        // The box is one unit high, so its centre lies half a unit below the top: a top of 10
        // gives a box from 9 to 10. Along z it runs from -500 to 1500, past both the start and the
        // finish.
        o->transform().SetPosition({0.f, top - 0.5f, 500.f});
        o->AddComponent<engine::physics::BoxCollider>().SetSize({40.f, 1.f, 2000.f});
    }

  private:
    std::filesystem::path saveFolder_;
};

}  // namespace tavrin::test

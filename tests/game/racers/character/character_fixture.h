/*
 * Gives racer tests a complete small game: registered types, a temporary save folder, the phase
 * machine and an asset folder filled from strings. SetUp() registers the type names first and
 * attaches the loaders to the folder's store once that exists. Make() then assembles a racer and
 * records it, EnterPhase() moves the game on and Advance() moves the tweens. TearDown() goes the
 * other way, taking racers off the events and destroying them before the game state, tweens and
 * assets they use are dropped. Racers belong to the fixture, so a test must not destroy one
 * itself.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/fx/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/managers/settings_manager.h"
#include "framework/managers/storage_manager.h"
#include "framework/resources/resource_caches.h"
#include "framework/settings/asset_folder.h"
#include "framework/templates/component_types.h"
#include "framework/templates/object_template.h"
#include "game/layers.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/progression/items/groups.h"
#include "game/racers/character/character_states.h"
#include "game/racers/character/parts/driver.h"
#include "game/racers/character/parts/jet_pack.h"
#include "game/racers/character/parts/vehicle.h"
#include "game/racers/control.h"
#include "game/racers/managers/characters_manager.h"
#include "game/racers/registration.h"
#include "game/world/entities/registration.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/registration.h"
#include "serializer/startup.h"
#include "support/reset_game.h"

namespace tavrin::test {

// Racers built in code on a small asset folder: a tuning record, the part templates the racers
// instantiate (glider, bot glider, parachute, jetpack) and the skin materials, with the phase
// machine. Tweens advance only through Advance().
class CharacterTest : public ::testing::Test {
  public:
    using Machine = Tavrin::Application::Controllers::GlobalStateMachine;
    using Character = Tavrin::Application::Entities::Character;
    using VehicleType = Tavrin::Application::Settings::CharacterVehicleType;

    // Where the glider template seats the rider.
    static constexpr glm::vec3 kSeat{0.f, 0.4f, -0.2f};

    void SetUp() override {
        namespace E = Tavrin::Application::Entities;
        // The prefabs and settings below name their components and records by type strings, so
        // these names must be registered before such a file is parsed.
        Tavrin::Templates::ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
        E::RegisterWorldEntityTypes();
        E::RegisterRacerTypes();
        Tavrin::Application::Settings::RegisterDataAssets();
        Tavrin::Application::Items::RegisterDataAssets();
        // Engine components in the part templates (the glider's body).
        Tavrin::Serialization::RegisterSerializerStartup();
        Tavrin::Application::NameGameLayers();
        // The process id keeps test programs running at the same time out of each other's saves.
        // The folder is emptied before use as well, since an aborted run may have left files under
        // an id that is now in use again.
        saveFolder_ =
            std::filesystem::temp_directory_path() / ("tavrin-racers-" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveFolder_);
        Tavrin::Managers::StorageManager::SetFolder(saveFolder_.string());
        Machine::CreateInstance();
        folder_ = std::make_unique<TavrinTests::AssetFolder>(Content());
        // Loaders are registered on this folder's own store, so they have to be registered anew
        // for each test, after the folder is built.
        engine::render::RegisterRenderLoaders(folder_->store());
        Tavrin::Templates::Template::RegisterLoader(folder_->store());
    }

    void TearDown() override {
        namespace M = Tavrin::Application::Managers;
        for (engine::SceneObject* racer : racers_) {
            // Unsubscribing comes before destruction so that an event raised later, during the
            // resets below, cannot reach a racer that is gone.
            LeaveEvents(*racer);
            engine::SceneObject::DestroyImmediate(racer);
        }
        tavrin::test::ResetGame();
        // The tests set the pointer state without a touch surface to register it.
        Tavrin::Application::Entities::Control::Reset();
        engine::tween::Reset();
        // Dropped after the racers, whose parts and materials come from its files.
        folder_.reset();
        std::filesystem::remove_all(saveFolder_);
    }

    // A racer of class T as the templates lay one out: body and capsule on the root, the rider
    // and the three attachment points below; then created (Init, then reset) and subscribed.
    // With riderMeshes the rider carries its posed mesh and its animated rig, as the shipped
    // racers do.
    template <class T>
    T& Make(const char* name = "racer", bool riderMeshes = false) {
        engine::SceneObject* root = engine::SceneObject::Create(name);
        // The object is switched off before its first component goes on, so the racer is assembled
        // while inactive. This method does not switch it on again itself.
        root->SetActive(false);
        root->AddComponent<engine::physics::RigidBody>();
        root->AddComponent<engine::physics::CapsuleCollider>();
        engine::SceneObject* body = engine::SceneObject::Create("body", root);
        engine::SceneObject* driver = engine::SceneObject::Create("driver", body);
        // Without these meshes the rider has neither renderer nor animator, which is enough for
        // tests of movement and state. The skinned mesh sits on a child of the rig, not on the
        // object that holds the animator.
        if (riderMeshes) {
            engine::SceneObject* posed = engine::SceneObject::Create("driver.static", driver);
            posed->AddComponent<engine::render::MeshFilter>();
            posed->AddComponent<engine::render::MeshRenderer>();
            engine::SceneObject* rig = engine::SceneObject::Create("driver.animated", driver);
            rig->AddComponent<engine::fx::Animator>().SetController(RiderController());
            engine::SceneObject::Create("rider.mesh", rig)
                ->AddComponent<engine::render::SkinnedMeshRenderer>();
        }
        // Added after the rider's meshes, so they are already in place when the component arrives.
        // The racer component follows the same rule and goes on last, once the driver and the
        // three attachment points exist.
        driver->AddComponent<Tavrin::Application::Entities::Driver>();
        for (const char* point : {"vehicle.parent", "jetpack.parent", "parachute.parent"})
            engine::SceneObject::Create(point, root);
        T& racer = root->AddComponent<T>();
        // Recorded before Create() runs, so that TearDown() still destroys the object if creation
        // throws.
        racers_.push_back(root);
        racer.Create(true);
        // From here on the racer hears events. A phase entered before Make() was called is not
        // replayed for it.
        racer.Subscribe();
        return racer;
    }

    // The rider's parameters over a single pose.
    static std::shared_ptr<const engine::fx::AnimatorController> RiderController() {
        using engine::fx::ParameterType;
        // A new controller is built on each call, so riders share no controller object. It becomes
        // read-only to the caller on return.
        auto controller = std::make_shared<engine::fx::AnimatorController>();
        engine::fx::AnimatorState pose;
        pose.name = "Pose";
        // With one state and no transitions, setting a flag or firing a trigger changes only the
        // parameter and never the pose.
        controller->states.push_back(pose);
        for (const char* flag : {"IsFinished", "IsGrounded", "IsControlled"})
            controller->parameters.push_back({flag, ParameterType::Bool, 0.f});
        for (const char* trigger : {"Jumped", "Boosted", "MechanicChanged"})
            controller->parameters.push_back({trigger, ParameterType::Trigger, 0.f});
        // The default is stored as a float whatever the type, so the integer VehicleIndex also
        // starts from 1.f.
        controller->parameters.push_back({"SpeedModification", ParameterType::Float, 1.f});
        controller->parameters.push_back({"VehicleIndex", ParameterType::Int, 1.f});
        return controller;
    }

    // Advances every tween by `seconds` of game time, in steps of at most 0.05 s.
    static void Advance(float seconds) {
        constexpr float kStep = 0.05f;
        // Advance(0.12f) gives steps of 0.05, 0.05 and about 0.02. Repeated subtraction can leave
        // a tiny remainder, and the 1e-6 limit keeps that from causing one more step. Zero or a
        // negative time does nothing.
        for (; seconds > 1e-6f; seconds -= kStep) {
            const float dt = seconds < kStep ? seconds : kStep;
            // Both durations get the same step, so tweens advance at full speed whatever time
            // scale is set.
            engine::tween::Update(dt, dt);
        }
    }

    static void EnterPhase(const char* phase) {
        // Changes the phase by name and lets no time pass; a test that needs the phase's tweens to
        // play calls Advance() afterwards.
        Tavrin::Application::Managers::StatesManager::globalStateMachine().ChangeState(phase);
    }

    static std::string StateOf(const Character& racer) {
        const Character::CharacterState* state = racer.GetCurrentState();
        // A racer without a current state gives "none", so a comparison fails with a readable text
        // instead of dereferencing null.
        return state != nullptr ? state->GetName() : std::string("none");
    }

    // Declared ahead of the other data members, so it is built before them and destroyed after
    // them. It exists for the whole of SetUp() and TearDown().
    engine::World world;

  private:
    static TavrinTests::Files Content() {
        // Maps a path inside the asset folder to that file's full text. Item and material names
        // are repeated across entries, so renaming one means changing its file path too.
        TavrinTests::Files files;
        files["Settings/settings.yaml"] = "data: {index: v1}\n";
        const char* mechanic =
            R"({"characterGravity": 50, "characterUpPower": 40, "characterDefaultSpeed": 30,)"
            R"( "characterMaxFallSpeed": 20, "characterMaxUpSpeed": 15})";
        const char* modifier = R"({"defaultMaxValue": 1.5, "defaultMinValue": 0.5, "acceleration": 1,)"
                               R"( "deacceleration": 1})";
        // The object is left open here. The two loops append one entry for each name, each
        // starting with its own comma, and the closing brace is added when the text is stored.
        std::string settings = R"({"type": "Tavrin.Application.Settings.Application", "levelPackIndex": 1,)"
                               R"( "explosionLoseTime": 1, "jetpackEnterTime": 1, "botSpeedModification": 1)";
        // The four movement records share the same numbers, so a test that needs them to differ
        // has to change the loaded settings.
        for (const char* name : {"gliderSettings", "driverSettings", "parachuteSettings", "finishSettings"})
            settings += std::string(", \"") + name + "\": " + mechanic;
        for (const char* name : {"baseSpeedMod", "boostSpeedMod", "rideSpeedMod", "fallSpeedModGame",
                                 "fallSpeedModFinish", "controlSpeedMod", "stuckSpeedMod"})
            settings += std::string(", \"") + name + "\": " + modifier;
        files["Settings/settings.application.json"] = settings + "}";
        // No clips: the racers' sounds play nothing unless a test gives them some.
        files["Settings/settings.sound.json"] = R"({"type": "Tavrin.Application.Settings.Sound"})";
        const auto part = [](const char* name, const char* type, const char* values) {
            // Builds a prefab with exactly one component. The values argument must be a complete
            // JSON object, "{}" when there is nothing to set.
            return std::string(R"({"name": ")") + name +
                   R"(", "components": [{"type": "Tavrin.Application.Entities.)" + type + R"(", "values": )" +
                   values + "}]}";
        };
        // The player's glider has a body of its own to fall with once left behind.
        std::string glider = part("glider.default", "Glider", R"({"driverPosition": [0, 0.4, -0.2]})");
        // The last ']' closes the component list, because the one that ends driverPosition comes
        // earlier. Inserting in front of it appends two components to the list. The body starts
        // kinematic and the collider disabled, so neither acts until something turns it on.
        glider.insert(glider.rfind(']'),
                      R"(, {"type": "engine.physics.RigidBody", "values": {"isKinematic": true}},)"
                      R"( {"type": "engine.physics.BoxCollider", "values": {"enabled": false}})");
        files["Prefabs/Characters/Gliders/glider.default.prefab"] = glider;
        // The bot's glider gets no body or collider. Its seat repeats the numbers of kSeat, as the
        // default glider's does, so the three places change together.
        files["Prefabs/Characters/Gliders/glider.bot.prefab"] =
            part("glider.bot", "Glider", R"({"driverPosition": [0, 0.4, -0.2]})");
        files["Prefabs/Characters/Parachutes/parachute.default.prefab"] =
            part("parachute.default", "Parachute", "{}");
        files["Prefabs/Characters/Jetpacks/jetpack.default.prefab"] =
            part("jetpack.default", "JetPack", "{}");
        // One group of each skin kind; the first item of each is the racers' default, the second
        // another look of the same kind.
        const auto group = [](const char* type, const char* name, const char* items) {
            return std::string(R"({"type": "Tavrin.Application.Items.)") + type + R"(", "groupName": ")" +
                   name + R"(", "defaultCount": 1, "items": [)" + items + "]}";
        };
        // The part after '%' names a mesh inside the file, so "Models/riders%Plain.Moving" is the
        // mesh "Plain.Moving" of Models/riders.mesh. Each driver needs both a static and a moving
        // mesh there.
        files["Items/drivers.json"] = group(
            "DriverSkinsGroup", "Drivers",
            R"({"name": "Plain", "staticMesh": "Models/riders%Plain", "dynamicMesh": "Models/riders%Plain.Moving"},)"
            R"({"name": "Other", "staticMesh": "Models/riders%Other", "dynamicMesh": "Models/riders%Other.Moving"})");
        std::string riders = R"({"meshes": [)";
        // The text ends in '[' only before the first mesh, so that one gets no comma and the later
        // ones do. Each mesh is a single triangle, the least that gives a renderer something to
        // hold.
        for (const char* mesh : {"Plain", "Plain.Moving", "Other", "Other.Moving"})
            riders +=
                std::string(riders.back() == '[' ? "" : ",") + R"({"name": ")" + mesh +
                R"(", "positions": [0, 0, 0, 1, 0, 0, 0, 1, 0], "normals": [0, 0, 1, 0, 0, 1, 0, 0, 1],)"
                R"( "subMeshes": [{"name": "main", "indices": [0, 1, 2]}]})";
        files["Models/riders.mesh"] = riders + "]}";
        // Numbered looks for a skin changer, a file each as the mesh cache names them.
        for (const char* look : {"Look1", "Look2"})
            files[std::string("Models/") + look + ".mesh"] =
                std::string(R"({"meshes": [{"name": ")") + look +
                R"(", "positions": [0, 0, 0, 1, 0, 0, 0, 1, 0], "normals": [0, 0, 1, 0, 0, 1, 0, 0, 1],)"
                R"( "subMeshes": [{"name": "main", "indices": [0, 1, 2]}]}]})";
        // Item prefabs are written without the .prefab ending that their files carry. The order
        // counts: the first item is what a racer gets by default.
        files["Items/gliders.json"] =
            group("GliderSkinsGroup", "Gliders",
                  R"({"name": "Plain", "prefab": "Prefabs/Characters/Gliders/glider.default"},)"
                  R"({"name": "Other", "prefab": "Prefabs/Characters/Gliders/glider.bot"})");
        files["Items/jetpacks.json"] =
            group("JetPackSkinsGroup", "Jetpacks",
                  R"({"name": "Plain", "prefab": "Prefabs/Characters/Jetpacks/jetpack.default"},)"
                  R"({"name": "Other", "prefab": "Prefabs/Characters/Jetpacks/jetpack.other"})");
        files["Items/parachutes.json"] =
            group("ParachuteSkinsGroup", "Parachutes",
                  R"({"name": "Plain", "prefab": "Prefabs/Characters/Parachutes/parachute.default"},)"
                  R"({"name": "Other", "prefab": "Prefabs/Characters/Parachutes/parachute.other"})");
        files["Prefabs/Characters/Jetpacks/jetpack.other.prefab"] = part("jetpack.other", "JetPack", "{}");
        files["Prefabs/Characters/Parachutes/parachute.other.prefab"] =
            part("parachute.other", "Parachute", "{}");
        // Bot skins are looked up by number in these names. A test relies on Bot.9 being absent,
        // so adding numbers up to it would break that test.
        for (const char* material : {"Rider.Default", "Bot.1", "Bot.2", "Bot.3"})
            files[std::string("Materials/Characters/") + material + ".mat"] =
                R"({"shader": "Tavrin/Lit", "properties": {"_BaseColor": [1, 1, 1, 1]}})";
        // Level 1 unless a test stores another: value 1.
        files["Upgrades/upgrade.boost.json"] = R"({"type": "Tavrin.Application.Managers.BoostUpgrade"})";
        return files;
    }

    std::filesystem::path saveFolder_;
    // Held by pointer because it can be built only after the types are registered, and has to go
    // before the fixture itself does.
    std::unique_ptr<TavrinTests::AssetFolder> folder_;
    // Plain pointers to the root objects in order of creation; TearDown() destroys each one
    // exactly once.
    std::vector<engine::SceneObject*> racers_;
};

}  // namespace tavrin::test

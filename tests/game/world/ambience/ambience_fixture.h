/*
 * Builds a small game in a temporary asset folder, so that the ambience tests can run the real
 * managers over known settings, locations, textures, materials and background templates. SetUp
 * registers the component and data types and points the saves at a folder of their own. A derived
 * fixture or test then calls Open, which writes the content and makes the camera, and StartLevels,
 * which brings up the level managers. After that PlayLevel picks the level that the next requested
 * reset will use. TearDown clears the game state, the tweens and the render settings that the
 * tests share through static classes.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_settings.h"
#include "engine/tween/tweens.h"
#include "framework/core/events.h"
#include "framework/entities/camera.h"
#include "framework/managers/camera_manager.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/managers/settings_manager.h"
#include "framework/managers/storage_manager.h"
#include "framework/resources/resource_caches.h"
#include "framework/settings/asset_folder.h"
#include "framework/templates/component_types.h"
#include "framework/templates/object_template.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/racers/managers/elements_manager.h"
#include "game/racers/managers/scene_manager.h"
#include "game/world/ambience/curvature_manager.h"
#include "game/world/ambience/environment_manager.h"
#include "game/world/ambience/fog_manager.h"
#include "game/world/ambience/registration.h"
#include "game/world/entities/registration.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"
#include "game/world/settings/location_settings.h"
#include "game/world/settings/registration.h"
#include "game/world/settings/scheme.h"
#include "support/reset_game.h"

namespace tavrin::test {

// The switches of the tuning record's finish look.
struct AmbienceTuning {
    // Written to the settings as isFinishFogEnabled. Both switches are on by default, so a test
    // names just the one it turns off, as in Open({.curvature = false}).
    bool fog = true;
    bool curvature = true;
};

// A pack of two locations, one level each: level 1 (distance 500) in Meadowish, whose background
// is a plain one, and level 2 (distance 700) in Cartoonish, with a cartoon background whose
// flying objects sit in "flyers" at local (0, 5, 100). Each location has its own scheme and
// texture. Materials: two that bend (one of them an environment material) and one that does not.
// The tuning record's finish fog goes to 10 .. 50 over 1.25 × 0.8 = 1 s; the bend power is 0.002.
class AmbienceTest : public ::testing::Test {
  protected:
    using Machine = Tavrin::Application::Controllers::GlobalStateMachine;
    using Tuning = AmbienceTuning;

    // Type names are registered before any content is opened, because the JSON refers to its
    // classes by these strings.
    void SetUp() override {
        Tavrin::Templates::ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
        Tavrin::Application::Entities::RegisterWorldEntityTypes();
        Tavrin::Application::Ambience::RegisterAmbienceTypes();
        Tavrin::Application::Settings::RegisterDataAssets();
        // The process id keeps test processes that run side by side from sharing, and deleting,
        // one save folder.
        saveFolder_ =
            std::filesystem::temp_directory_path() / ("tavrin-ambience-" + std::to_string(::getpid()));
        // An earlier process with the same id may have left files here, and old saves would change
        // the starting state.
        std::filesystem::remove_all(saveFolder_);
        Tavrin::Managers::StorageManager::SetFolder(saveFolder_.string());
        Machine::CreateInstance();
        engine::render::RenderSettings::Reset();
    }

    // The order matters: the game is reset while the asset store in folder_ still exists, and the
    // folder goes after that.
    void TearDown() override {
        tavrin::test::ResetGame();
        engine::tween::Reset();
        engine::render::RenderSettings::Reset();
        folder_.reset();
        std::filesystem::remove_all(saveFolder_);
    }

    // Writes the content, opens it as the main store and makes the main camera at (0, 0, z).
    void Open(Tuning tuning = {}, TavrinTests::Files extra = {}) {
        // Extra files are laid over the standard content. A path that is already there is
        // replaced, as BrokenBackgroundTest does with a.prefab, and a new path is added. Since
        // extra is taken by value, its texts can be moved out.
        TavrinTests::Files files = Content(tuning);
        for (auto& [file, text] : extra) files[file] = std::move(text);
        // Kept in a member because its store must outlive this call: the loaders are registered on
        // it here, and assets are loaded from it later, during resets.
        folder_ = std::make_unique<TavrinTests::AssetFolder>(files);
        engine::render::RegisterRenderLoaders(folder_->store());
        Tavrin::Templates::Template::RegisterLoader(folder_->store());
        engine::SceneObject* object = engine::SceneObject::Create("camera.main");
        camera = &object->AddComponent<Tavrin::Entities::Camera>();
        Tavrin::Managers::CameraManager::SetCameras(camera, nullptr);
    }

    // The level and phase managers as start-up has them.
    static void StartLevels() {
        namespace M = Tavrin::Application::Managers;
        // The tests call this after Open, so the settings and the level pack are already in the
        // store when the managers start.
        M::LevelsManager::EnsureInitialized();
        M::LevelsManager::BindHandlers();
        M::LocationsManager::EnsureInitialized();
        M::StatesManager::EnsureInitialized();
    }

    // The next reset plays level n.
    static void PlayLevel(int n) { Tavrin::Application::Managers::LevelsManager::SetCurrentLevelIndex(n); }

    // Needs Open first, as camera is null until then. Only z varies, so the expected positions in
    // the tests depend on a single number.
    void MoveCamera(float z) { camera->SetPosition(0.f, 0.f, z); }

    // One flat colour over 2 by 2 pixels, so reading any single pixel tells which texture is in
    // use.
    static std::string Png(glm::u8vec4 colour) {
        // PNG data contains zero bytes, so the string is made from the iterator range, which keeps
        // the full length; a C string would end at the first zero.
        const std::vector<std::uint8_t> bytes = engine::render::Bitmap(2, 2, colour).EncodePng();
        return std::string(bytes.begin(), bytes.end());
    }

    engine::World world;
    // Not owned here: it points at the component that Open adds to the "camera.main" object.
    Tavrin::Entities::Camera* camera = nullptr;

  private:
    // Maps each path inside the asset folder to the full text of that file. References between the
    // files leave out the extension, so "Locations/A/level.1" means level.1.json.
    static TavrinTests::Files Content(Tuning tuning) {
        // Gives the JSON words true and false; std::to_string on a bool would give 1 or 0.
        auto flag = [](bool on) { return on ? std::string("true") : std::string("false"); };
        TavrinTests::Files files;
        files["Settings/settings.yaml"] = "data: {index: v1}\n";
        files["Settings/settings.application.json"] =
            R"({"type": "Tavrin.Application.Settings.Application", "levelPackIndex": 1,)"
            R"( "isTutorialEnabled": false, "jetpackEnterTime": 1.25, "jetpackFogStart": 10,)"
            R"( "jetpackFogEnd": 50, "jetpackCurvaturePower": 0.002, "isFinishFogEnabled": )" +
            flag(tuning.fog) + R"(, "isFinishCurvatureEnabled": )" + flag(tuning.curvature) + "}";
        // The order of the locations matches the zero-based "indexes" in each location file: A is
        // 0 and B is 1.
        files["Locations/LevelPacks/pack.001.json"] =
            R"({"type": "Tavrin.Application.Settings.LocationsPack", "locations": ["Locations/A/location",)"
            R"( "Locations/B/location"], "tutorial": "Locations/A/level.1"})";
        // One row per location. For B, index 1 gives level number 2, so its level file is
        // Locations/B/level.2.json with distance 700, its background is Prefabs/Backgrounds/b and
        // its texture is Textures/b.
        const struct {
            const char* folder;
            int index;
            int distance;
            const char* background;
            const char* fog;
        } locations[] = {{"A", 0, 500, "a", "[0.1, 0.2, 0.3, 1]"}, {"B", 1, 700, "b", "[0.7, 0.6, 0.5, 1]"}};
        for (const auto& l : locations) {
            const std::string root = std::string("Locations/") + l.folder + "/";
            // Location indexes count from 0 and level numbers from 1.
            const std::string number = std::to_string(l.index + 1);
            files[root + "location.json"] =
                R"({"type": "Tavrin.Application.Settings.Location", "indexes": [)" + std::to_string(l.index) +
                R"(], "settings": ")" + root + R"(settings", "levels": ")" + root + R"(levels"})";
            files[root + "levels.json"] =
                R"({"type": "Tavrin.Application.Settings.LocationLevels", "levels": [")" + root + "level." +
                number + R"("]})";
            files[root + "level." + number + ".json"] =
                R"({"type": "Tavrin.Application.Settings.Level", "distance": )" + std::to_string(l.distance) +
                R"(, "indexes": [)" + number + R"(], "locations": [")" + root + R"(location"]})";
            files[root + "settings.json"] = R"({"type": "Tavrin.Application.Settings.LocationSettings",)"
                                            R"( "background": "Prefabs/Backgrounds/)" +
                                            std::string(l.background) + R"(", "texture": "Textures/)" +
                                            l.background + R"(", "scheme": ")" + root + R"(scheme"})";
            // The ambient colours are the same in both schemes; the fog colour is what tells one
            // location's scheme from the other's.
            files[root + "scheme.json"] =
                std::string(R"({"type": "Tavrin.Application.Settings.Scheme",)") +
                R"( "ambientSkyColor": [1, 0, 0, 1], "ambientEquatorColor": [0, 1, 0, 1],)"
                R"( "ambientGroundColor": [0, 0, 1, 1], "fogColor": )" +
                l.fog + "}";
        }
        files["Textures/a.png"] = Png({255, 0, 0, 255});
        files["Textures/b.png"] = Png({0, 0, 255, 255});
        // The one material in the Environment folder, and the one whose texture the environment
        // test reads. The floor below bends too but lies outside that folder, and the sign has no
        // _BendEnabled at all.
        files["Materials/Environment/ground.mat"] =
            R"({"shader": "Tavrin/Lit", "properties": {"_BendEnabled": 1}})";
        files["Materials/Track/floor.mat"] = R"({"shader": "Tavrin/Lit", "properties": {"_BendEnabled": 1}})";
        files["Materials/Track/sign.mat"] = R"({"shader": "Tavrin/Lit"})";
        files["Prefabs/Backgrounds/a.prefab"] =
            R"({"name": "bg.a", "components": [{"type": "Tavrin.Application.Entities.Background"}]})";
        // The container is named by its child object's name, so "flyers" must stay the same in
        // both places of this template.
        files["Prefabs/Backgrounds/b.prefab"] =
            R"({"name": "bg.b", "components": [{"type": "Tavrin.Application.Entities.BackgroundCartoon",)"
            R"( "values": {"flyingObjectsContainer": "flyers"}}], "children": [{"name": "flyers",)"
            R"( "position": [0, 5, 100], "components": [{"type": "Tavrin.Entities.Node"}]}]})";
        return files;
    }

    std::filesystem::path saveFolder_;
    std::unique_ptr<TavrinTests::AssetFolder> folder_;
};

}  // namespace tavrin::test

/*
 * Gives the HUD tests a small running interface without the rest of the game. SetUp resets the
 * engine's global state, points saving at a temporary folder, registers the component types and
 * serves the templates from memory. A test then makes a panel with Panel, changes the screen
 * through machine, and uses Tap and Advance for input and time. TearDown resets the game while the
 * template store still exists and releases the store afterwards.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/assets/asset_store.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/managers/storage_manager.h"
#include "framework/settings/asset_folder.h"
#include "framework/templates/component_types.h"
#include "framework/templates/object_template.h"
#include "framework/templates/ui_component_types.h"
#include "game/ui/panels/hud/registration.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"
#include "game/world/settings/registration.h"
#include "support/reset_game.h"

namespace tavrin::test {

inline constexpr std::array<std::string_view, 3> kHudScreens = {"Menu", "Game", "Jetpack"};

class HudScreens : public Tavrin::Controllers::BaseUIStateMachine {
  public:
    // Only the first of the three screen lists is filled; the other two stay empty.
    HudScreens() : BaseUIStateMachine({kHudScreens, {}, {}}) {}
};

// The shipped HUD templates under a 1080×1920 canvas on a 540×960 screen, a UI machine with the
// race's screens, taps pushed through the event system and tween time stepped by hand.
class HudTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Screen, input, events, tweens and time are global and outlive a test, so they are set
        // back before anything is built on them.
        engine::render::RenderSystem::SetScreenSize({540, 960});
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        engine::tween::Reset();
        engine::Time::Reset();
        // The process id in the name keeps test processes that run side by side out of each
        // other's saves; the folder is removed first in case an earlier process had the same id.
        saveFolder_ = std::filesystem::temp_directory_path() / ("tavrin-hud-" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveFolder_);
        Tavrin::Managers::StorageManager::SetFolder(saveFolder_.string());
        using Tavrin::Templates::ComponentTypes;
        // The types must be known before a template that names them is instantiated.
        ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
        Tavrin::Templates::RegisterUIComponentTypes();
        Tavrin::Application::Panels::RegisterHudTypes();
        Tavrin::Application::Settings::RegisterDataAssets();
        folder_ = std::make_unique<TavrinTests::AssetFolder>(Content());
        Tavrin::Templates::Template::RegisterLoader(folder_->store());
        canvas = engine::SceneObject::Create("canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        // Set for every test, so that one which turns the tutorial on does not pass it to the
        // next.
        settings().jetpackEnterTime = kEnterTime;
        settings().isTutorialEnabled = false;
    }
    void TearDown() override {
        // Has to run before the folder is released, since the loader registered in SetUp refers to
        // its store.
        ResetGame();
        engine::tween::Reset();
        engine::Time::Reset();
        folder_.reset();
        std::filesystem::remove_all(saveFolder_);
    }

    static constexpr float kEnterTime = 1.2f;

    static Tavrin::Application::Settings::Application& settings() {
        return Tavrin::Application::Managers::SettingsManager::settings();
    }

    // The panel of the shipped template at "Prefabs/UI/Panels/<name>", under the canvas, past its
    // first frame (hidden).
    template <class T>
    T& Panel(std::string_view name) {
        T& panel =
            Tavrin::Managers::PrefabsManager::Instantiate<T>(std::string("UI/Panels/") + std::string(name));
        panel.object().SetParent(canvas, false);
        // Runs the panel's start step, so a test gets it ready to react to a screen change.
        world.RunStarts();
        return panel;
    }

    // A press and its release at the centre of the object's rectangle.
    static void Tap(const engine::SceneObject& object) {
        glm::vec3 corners[4];
        object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 are opposite, so their mean is the centre wherever the pivot lies.
        const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
        // Press and release each get an input frame of their own and are processed in turn, so the
        // release meets the state the press has left.
        for (auto type : {engine::PointerEvent::Type::Down, engine::PointerEvent::Type::Up}) {
            engine::Input::BeginFrame();
            engine::Input::PushPointer(type, centre);
            engine::ui::EventSystem::Process();
        }
    }

    // Frames of 1/100 s, real and game time alike.
    static void Advance(float seconds) {
        const float dt = 0.01f;
        engine::tween::Update(0.f, 0.f);  // starts what was built since the last update
        // The small allowance keeps float rounding from adding a frame: 0.05 s gives 5 frames. A
        // part of a frame counts as a whole one, so 0.025 s gives 3. Only tweens advance here, not
        // the world's updates.
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) engine::tween::Update(dt, dt);
    }

    engine::World world;
    engine::SceneObject* canvas = nullptr;
    HudScreens machine;

  private:
    // The shipped interface templates and a tuning record of the game's settings.
    static TavrinTests::Files Content() {
        TavrinTests::Files files;
        files["Settings/settings.yaml"] = "data: {index: v1}\n";
        // Names the type and gives no values; tests change what they need through settings().
        files["Settings/settings.application.json"] =
            R"({"type": "Tavrin.Application.Settings.Application"})";
        const std::filesystem::path assets(TAVRIN_ASSET_DIR);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / "Prefabs/UI")) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // Keyed by the path below the asset folder, beginning with "Prefabs/UI", which is how
            // the loader's store finds a template.
            files[std::filesystem::relative(entry.path(), assets).string()] = text.str();
        }
        return files;
    }

    std::filesystem::path saveFolder_;
    // Held by pointer so that TearDown can release it at a chosen moment, after the game's reset.
    std::unique_ptr<TavrinTests::AssetFolder> folder_;
};

}  // namespace tavrin::test

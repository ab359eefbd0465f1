#pragma once

#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/fx/fx.h"
#include "framework/directors/director.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/develop.h"
#include "framework/templates/component_types.h"
#include "game/progression/economy/upgrades.h"
#include "game/progression/economy/upgrades_manager.h"
#include "game/ui/controllers/flow_scene.h"
#include "game/ui/develop/develop_panels.h"
#include "game/ui/panels/menu/currency.h"
#include "game/ui/panels/menu/menu_facts.h"
#include "game/ui/panels/menu/menu_panels.h"
#include "game/ui/panels/upgrades/upgrades.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"
#include "game/world/settings/registration.h"
#include "serializer/startup.h"

namespace tavrin::test {

// The shipped interface with the menu's templates that `panels` name ("UI/Panels/<name>") under
// the canvas, the level the menu reads set by each case, and the application started and reset,
// as the cards need before they show anything.
class MenuTemplatesScene : public FlowScene {
  protected:
    static inline int level = 1;

    void SetUp() override {
        level = 1;
        startApplication = false;
        FlowScene::SetUp();
        using Tavrin::Templates::ComponentTypes;
        if (!ComponentTypes::Find("Tavrin.Application.Panels.Currency"))
            Tavrin::Application::Entities::RegisterMenuTypes();
        if (!ComponentTypes::Find("Tavrin.Application.Panels.Upgrades"))
            Tavrin::Application::Entities::RegisterUpgradesTypes();
        if (!ComponentTypes::Find("Tavrin.Application.Panels.LevelDebug"))
            Tavrin::Application::Panels::RegisterDevelopTypes();
        Tavrin::Application::Panels::EditMenuFacts().levelIndex = [] { return level; };
        Tavrin::Application::Panels::EditMenuFacts().ready = [] { return true; };
    }
    void TearDown() override {
        Tavrin::Develop::SetUnlocked(false);
        FlowScene::TearDown();
    }

    // Builds the panels, then starts the application as start-up does.
    void Build(std::initializer_list<const char*> panels) {
        for (const char* name : panels)
            Tavrin::Managers::PrefabsManager::Instantiate<Tavrin::Presentations::Presentation>(
                std::string("UI/Panels/") + name)
                .SetParent(canvas, false);
        Tavrin::Directors::Director::CreateInstance();
        world->RunStarts();
        Tavrin::Events::ApplicationLoaded.Call();
        Tavrin::Events::ApplicationStarted.Call();
        // The game's first reset hides every presentation and readies the game.
        Tavrin::Events::RequestReset();
        Step(0.5f);
        preResets = 0;
    }
    static void EnterMenu() {
        using Tavrin::Application::Managers::StatesManager;
        StatesManager::globalStateMachine().Init<Phases::Menu>();
        Step(0.6f);
    }
    // Up and not on its way out.
    bool Shown(std::string_view panel) const {
        engine::SceneObject* object = Find(panel);
        if (object == nullptr || !object->activeInHierarchy()) return false;
        return !object->GetComponent<Tavrin::Presentations::Presentation>()->isHideAnimationRunning();
    }
    bool Active(std::string_view path) const {
        engine::SceneObject* object = Find(path);
        return object != nullptr && object->activeInHierarchy();
    }
    std::string TextOf(std::string_view path) const {
        return Find(path)->GetComponent<Tavrin::Entities::Text>()->GetText();
    }
    static Tavrin::Application::Settings::Application& settings() {
        return Tavrin::Application::Managers::SettingsManager::settings();
    }
};

}  // namespace tavrin::test

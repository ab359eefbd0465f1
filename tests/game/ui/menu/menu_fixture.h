/*
 * Puts the game's answers to the menu under a test's control and starts an interface with the menu
 * panels in it. A set of static values is wired into the menu's fact callbacks, and a gtest
 * fixture builds the scene, enters the menu and reads panels back by path. The values have to be
 * in place before the menu is entered, so a case writes them after SetUp and then calls EnterMenu.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "framework/managers/pools_manager.h"
#include "framework/templates/component_types.h"
#include "game/ui/controllers/flow_scene.h"
#include "game/ui/panels/menu/currency.h"
#include "game/ui/panels/menu/locations.h"
#include "game/ui/panels/menu/menu_facts.h"
#include "game/ui/panels/menu/menu_panels.h"

namespace tavrin::test {

using Tavrin::Application::Entities::LocationsLevelElement;
using Tavrin::Application::Settings::CharacterVehicleType;
using CellState = Tavrin::Application::Entities::LocationsLevelElementState;

// The menu's view of the game, set by each case.
struct FakeMenu {
    // The callbacks capture nothing and read these statics when called, so a value changed after
    // Install is what the next call returns.
    static inline int keys = 0, level = 1, first = 1, count = 5, presents = 0;
    static inline bool won = false, presented = false;
    // Entry i belongs to level first + i.
    static inline std::vector<CharacterVehicleType> types;

    // Statics outlive a case, so they are put back to their defaults before the callbacks are
    // bound.
    static void Install() {
        keys = 0;
        level = first = 1;
        count = 5;
        presents = 0;
        won = presented = false;
        types.clear();
        auto& f = Tavrin::Application::Panels::EditMenuFacts();
        f.keysCount = [] { return keys; };
        f.levelIndex = [] { return level; };
        f.levelSucceed = [] { return won; };
        f.locationFirstLevel = [] { return first; };
        f.locationLevelsCount = [] { return count; };
        // With first = 6, level 8 reads types[2]; a level before first or past the end of the list
        // gets Glider, as does any level while the list is empty.
        f.notificationType = [](int n) {
            const int i = n - first;
            return i >= 0 && i < static_cast<int>(types.size()) ? types[i] : CharacterVehicleType::Glider;
        };
        f.levelCompletePresented = [] { return presented; };
        // Setting the flag makes levelCompletePresented answer true from here on, while the
        // counter shows whether the call came more than once.
        f.presentLevelComplete = [] {
            presented = true;
            ++presents;
        };
        f.currentLocation = [] {
            return Tavrin::Application::Panels::LocationLook{"", {0.5f, 1.f, 0.4f, 1.f}};
        };
        f.nextLocation = [] { return Tavrin::Application::Panels::LocationLook{"", {1.f, 0.6f, 0.3f, 1.f}}; };
        f.ready = [] { return true; };
    }
};

// The shipped interface with the menu panels, their level cell's pool, and the state handlers
// bound as start-up binds them.
class MenuPanelsTest : public tavrin::test::FlowScene {
  protected:
    void SetUp() override {
        FakeMenu::Install();
        startApplication = false;
        FlowScene::SetUp();
        // The menu's templates join the canvas after the flow's own; the popups have fixtures of
        // their own, and the flow's stand-ins take their places here.
        using Template = Tavrin::Managers::PrefabsManager::TemplatePtr;
        // Listed before the menu's templates are added, so the filter below can tell the flow's
        // own templates from the rest.
        const std::vector<Template> flow = Tavrin::Managers::ScenesManager::PresentationTemplatesInOrder();
        // SetUp runs for each case but type registration outlasts it, so the lookup keeps the
        // types from being registered twice.
        if (!Tavrin::Templates::ComponentTypes::Find("Tavrin.Application.Panels.Currency"))
            Tavrin::Application::Entities::RegisterMenuTypes();
        AddPresentationsAndStart([&flow](const Template& prefab) {
            return std::find(flow.begin(), flow.end(), prefab) == flow.end() &&
                   !prefab->EntityClass().starts_with("Tavrin.Application.Popups.");
        });
    }

    static void EnterMenu() {
        using Tavrin::Application::Managers::StatesManager;
        StatesManager::globalStateMachine().Init<Phases::Menu>();
        Step(0.5f);
    }
    // Up and not on its way out.
    bool Shown(std::string_view panel) const {
        // A missing panel counts as not shown; one that is active must carry a Presentation.
        engine::SceneObject* object = Find(panel);
        if (object == nullptr || !object->activeInHierarchy()) return false;
        return !object->GetComponent<Tavrin::Presentations::Presentation>()->isHideAnimationRunning();
    }
    std::string TextOf(std::string_view path) const {
        return Find(path)->GetComponent<Tavrin::Entities::Text>()->GetText();
    }
    // False also for a path that finds nothing, so a false alone does not prove that the object
    // exists.
    bool Active(std::string_view path) const {
        engine::SceneObject* object = Find(path);
        return object != nullptr && object->activeInHierarchy();
    }
    static std::vector<LocationsLevelElement*> Cells() {
        return Tavrin::Managers::PoolsManager::GetPoolsActiveElements<LocationsLevelElement>();
    }
    static std::vector<CellState> CellStates() {
        std::vector<CellState> out;
        for (LocationsLevelElement* cell : Cells()) out.push_back(cell->state());
        return out;
    }
};

}  // namespace tavrin::test

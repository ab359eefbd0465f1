/*
 * Sets up a UI test with real templates: an asset store over the fixture folder, component classes
 * registered by name, and a state machine that knows the test screens and popup. Setup builds the
 * base canvas first, then registers the types, and last hooks the store in as the loader's source
 * and the main store. Teardown resets the game before it drops the main store pointer.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/asset_store.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/panels/panel.h"
#include "framework/popups/popup.h"
#include "framework/screens/screen.h"
#include "framework/templates/component_types.h"
#include "framework/templates/ui_component_types.h"
#include "framework/ui_fixture.h"

namespace tavrin::test {

// The classes of the fixture templates under tests/fixtures/ui.
class TestScreen : public Tavrin::Screens::Screen {
  public:
    int showings = 0;

  protected:
    void OnStartShowing() override {
        ++showings;
        Screen::OnStartShowing();
    }
};
class TestPopup : public Tavrin::Popups::Popup {};
class TestPanel : public Tavrin::Panels::Panel {
  public:
    int showings = 0;

  protected:
    void OnStartShowing() override {
        ++showings;
        Panel::OnStartShowing();
    }
};

// The string views refer to literals and the arrays have static storage, so a base class that
// keeps a view of them stays valid.
inline constexpr std::string_view kTestScreens[] = {"TestScreen", "Other"};
inline constexpr std::string_view kTestPopups[] = {"TestPopup"};

class TestUIMachine : public Tavrin::Controllers::BaseUIStateMachine {
  public:
    TestUIMachine() : BaseUIStateMachine({kTestScreens, kTestPopups, {}}) {}
};

// The fixture store as the main store, the template classes registered and a UI machine.
class UiSceneTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        using Tavrin::Templates::ComponentTypes;
        ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
        Tavrin::Templates::RegisterUIComponentTypes();
        ComponentTypes::Register<TestScreen, Tavrin::Screens::Screen>("Test.TestScreen");
        ComponentTypes::Register<TestPopup, Tavrin::Popups::Popup>("Test.TestPopup");
        ComponentTypes::Register<TestPanel, Tavrin::Panels::Panel>("Test.TestPanel");
        Tavrin::Templates::Template::RegisterLoader(store);
        engine::assets::AssetStore::SetMain(&store);
    }
    void TearDown() override {
        UiTest::TearDown();
        // The store is a member and dies with the fixture, so the global pointer must not outlast
        // this call.
        engine::assets::AssetStore::SetMain(nullptr);
    }

    engine::assets::AssetStore store{std::string(TAVRIN_TEST_FIXTURES) + "/ui"};
    TestUIMachine machine;
};

}  // namespace tavrin::test

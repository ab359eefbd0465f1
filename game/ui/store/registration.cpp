#include "game/ui/store/registration.h"

#include <string>

#include "framework/core/reset_registry.h"
#include "framework/templates/component_types.h"
#include "game/ui/store/store.h"
#include "game/ui/store/store_buttons.h"
#include "game/ui/store/store_element.h"
#include "game/ui/store/store_scroll.h"
#include "game/ui/store/store_tab.h"

namespace Tavrin::Application::Items {

namespace {

// The scene's tabs go with its world.
void ForgetActiveTab() {
    Screens::BaseStore::activeTab = nullptr;
}

}  // namespace

void RegisterStoreTypes() {
    using Templates::ComponentTypes;
    ResetRegistry::Register("Tavrin.Application.Store", &ForgetActiveTab);
    constexpr const char* kNode = "Tavrin.Entities.Node";
    const std::string items = "Tavrin.Application.Items.";
    const auto item = [&items](const char* name) { return items + name; };

    constexpr const char* kScreens = "Tavrin.Application.Screens.";
    ComponentTypes::Register<Screens::BaseStore>(std::string(kScreens) + "BaseStore",
                                                 std::string(kScreens) + "Screen");
    ComponentTypes::Register<Screens::Store>(std::string(kScreens) + "Store",
                                             std::string(kScreens) + "BaseStore");

    ComponentTypes::Register<Tavrin::Entities::StoreScroll>("Tavrin.Entities.StoreScroll", kNode);
    ComponentTypes::Register<BaseStoreTabWithIcon>(item("BaseStoreTabWithIcon"), kNode);
    ComponentTypes::Register<BaseStoreTabWithName>(item("BaseStoreTabWithName"), kNode);
    ComponentTypes::Register<BaseStorePage>(item("BaseStorePage"), kNode);
    ComponentTypes::Register<BaseStorePanel>(item("BaseStorePanel"), kNode);
    ComponentTypes::Register<BaseStoreElement>(item("BaseStoreElement"), "Tavrin.Entities.Button");
    ComponentTypes::Register<StoreElement>(item("StoreElement"), item("BaseStoreElement"));
    ComponentTypes::Register<StorePagePointer>(item("StorePagePointer"), kNode);
    ComponentTypes::Register<StorePagePointersPanel>(item("StorePagePointersPanel"), kNode);
    ComponentTypes::Register<StoreTabButtonWithIcon>(item("StoreTabButtonWithIcon"),
                                                     "Tavrin.Entities.Button");
    ComponentTypes::Register<StoreTabButtonWithName>(item("StoreTabButtonWithName"),
                                                     "Tavrin.Entities.Button");
    ComponentTypes::Register<StoreTabButtonsPanel>(item("StoreTabButtonsPanel"), kNode);
}

}  // namespace Tavrin::Application::Items

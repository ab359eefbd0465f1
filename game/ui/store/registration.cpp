/*
 * Makes the store's classes known to the template system by name, each together with the base
 * class it extends, and hooks the store's one static pointer into the reset registry. The names
 * are plain strings, so renaming a C++ class does not change them.
 */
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
    // activeTab is static and would otherwise outlive the tab it points to. BaseStore::OnDestroy
    // clears it only for its own tabs, while this clears it unconditionally.
    Screens::BaseStore::activeTab = nullptr;
}

}  // namespace

void RegisterStoreTypes() {
    using Templates::ComponentTypes;
    ResetRegistry::Register("Tavrin.Application.Store", &ForgetActiveTab);
    using Tavrin::Entities::Button;
    using Tavrin::Entities::Node;
    // Adds the shared prefix: item("StoreElement") gives "Tavrin.Application.Items.StoreElement".
    // The screens and StoreScroll belong to other namespaces, so their names are written out in
    // full.
    const auto item = [](const char* name) { return std::string("Tavrin.Application.Items.") + name; };

    ComponentTypes::Register<Screens::BaseStore, Screens::Screen>("Tavrin.Application.Screens.BaseStore");
    ComponentTypes::Register<Screens::Store, Screens::BaseStore>("Tavrin.Application.Screens.Store");

    ComponentTypes::Register<Tavrin::Entities::StoreScroll, Node>("Tavrin.Entities.StoreScroll");
    ComponentTypes::Register<BaseStoreTabWithIcon, Node>(item("BaseStoreTabWithIcon"));
    ComponentTypes::Register<BaseStoreTabWithName, Node>(item("BaseStoreTabWithName"));
    ComponentTypes::Register<BaseStorePage, Node>(item("BaseStorePage"));
    ComponentTypes::Register<BaseStorePanel, Node>(item("BaseStorePanel"));
    ComponentTypes::Register<BaseStoreElement, Button>(item("BaseStoreElement"));
    ComponentTypes::Register<StoreElement, BaseStoreElement>(item("StoreElement"));
    ComponentTypes::Register<StorePagePointer, Node>(item("StorePagePointer"));
    ComponentTypes::Register<StorePagePointersPanel, Node>(item("StorePagePointersPanel"));
    ComponentTypes::Register<StoreTabButtonWithIcon, Button>(item("StoreTabButtonWithIcon"));
    ComponentTypes::Register<StoreTabButtonWithName, Button>(item("StoreTabButtonWithName"));
    ComponentTypes::Register<StoreTabButtonsPanel, Node>(item("StoreTabButtonsPanel"));
}

}  // namespace Tavrin::Application::Items

/*
 * Registers the component types of the chest room under string names, each together with the type
 * it derives from. The popup goes in under its full dotted name, while the others go through
 * Concrete with a short one.
 */
#include "game/ui/screens/chest/registration.h"

#include "game/ui/screens/chest/chest.h"
#include "game/ui/screens/chest/chest_button_more_keys.h"
#include "game/ui/screens/chest/chest_element.h"
#include "game/ui/screens/chest/chest_element_containers.h"
#include "game/ui/screens/chest/chest_headers.h"
#include "game/ui/screens/chest/chest_keys.h"
#include "game/ui/screens/chest/chest_model.h"
#include "game/ui/screens/chest/chest_preview_holder.h"
#include "game/world/entities/entity_types.h"

namespace Tavrin::Application::Entities {

void RegisterChestTypes() {
    using EntityTypes::Concrete;
    using Tavrin::Entities::Node;
    Templates::ComponentTypes::Register<Screens::Chest, Popups::BasePopup>(
        "Tavrin.Application.Screens.Chest");
    // Inside this namespace the unqualified name is the 3D chest; the popup of the same name needs
    // its Screens qualifier.
    Concrete<Chest, Node>("Chest");
    Concrete<ChestElement, Node>("ChestElement");
    Concrete<ChestElementContainer, Node>("ChestElementContainer");
    // The three specialised contents name ChestElementContainer as their base, not Node, matching
    // their class declarations.
    Concrete<ChestElementContainerClose, ChestElementContainer>("ChestElementContainerClose");
    Concrete<ChestElementContainerOpenWithCurrency, ChestElementContainer>(
        "ChestElementContainerOpenWithCurrency");
    Concrete<ChestElementContainerOpenWithItem, ChestElementContainer>("ChestElementContainerOpenWithItem");
    Concrete<ChestHeaders, Node>("ChestHeaders");
    Concrete<ChestKeysHolder, Node>("ChestKeysHolder");
    Concrete<ChestKeysHolderElement, Node>("ChestKeysHolderElement");
    Concrete<ChestPreviewHolder, Node>("ChestPreviewHolder");
    Concrete<ChestButtonMoreKeys, Tavrin::Entities::Button>("ChestButtonMoreKeys");
}

}  // namespace Tavrin::Application::Entities

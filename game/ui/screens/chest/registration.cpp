#include "game/ui/screens/chest/registration.h"

#include "game/ui/screens/chest/chest.h"
#include "game/ui/screens/chest/chest_model.h"
#include "game/world/entities/entity_types.h"

namespace Tavrin::Application::Entities {

void RegisterChestTypes() {
    using EntityTypes::Full;
    using Templates::ComponentTypes;
    constexpr const char* kNode = "Tavrin.Entities.Node";
    ComponentTypes::Register<Screens::Chest>("Tavrin.Application.Screens.Chest",
                                             "Tavrin.Application.Popups.BasePopup");
    ComponentTypes::Register<Chest>(Full("Chest"), kNode);
    ComponentTypes::Register<ChestElement>(Full("ChestElement"), kNode);
    ComponentTypes::Register<ChestElementContainer>(Full("ChestElementContainer"), kNode);
    ComponentTypes::Register<ChestElementContainerClose>(Full("ChestElementContainerClose"),
                                                         Full("ChestElementContainer"));
    ComponentTypes::Register<ChestElementContainerOpenWithCurrency>(
        Full("ChestElementContainerOpenWithCurrency"), Full("ChestElementContainer"));
    ComponentTypes::Register<ChestElementContainerOpenWithItem>(Full("ChestElementContainerOpenWithItem"),
                                                                Full("ChestElementContainer"));
    ComponentTypes::Register<ChestHeaders>(Full("ChestHeaders"), kNode);
    ComponentTypes::Register<ChestKeysHolder>(Full("ChestKeysHolder"), kNode);
    ComponentTypes::Register<ChestKeysHolderElement>(Full("ChestKeysHolderElement"), kNode);
    ComponentTypes::Register<ChestPreviewHolder>(Full("ChestPreviewHolder"), kNode);
    ComponentTypes::Register<ChestButtonMoreKeys>(Full("ChestButtonMoreKeys"), "Tavrin.Entities.Button");
}

}  // namespace Tavrin::Application::Entities

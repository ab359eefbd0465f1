#include "game/ui/kit/registration.h"

#include "game/ui/kit/incentivized_button.h"
#include "game/world/entities/entity_types.h"

namespace Tavrin::Application::Entities {

void RegisterKitTypes() {
    using namespace EntityTypes;
    Templates::ComponentTypes::Register<IncentivizedButton>(Full("IncentivizedButton"),
                                                            "Tavrin.Entities.Button");
}

}  // namespace Tavrin::Application::Entities

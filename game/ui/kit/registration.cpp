/*
 * Registers the kit's buttons, containers, text and panels with the component type registry, each
 * under a name and with a base type. Entity names are built by the EntityTypes helpers and panel
 * names by the local Panel template. Bases that belong to the kit are registered ahead of the
 * types that name them.
 */
#include "game/ui/kit/registration.h"

#include <string>

#include "game/ui/kit/incentivized_button.h"
#include "game/ui/kit/rocket_button.h"
#include "game/ui/kit/tutorial.h"
#include "game/world/entities/entity_types.h"

namespace Tavrin::Application::Entities {
namespace {

template <class T, class Base>
void Panel(const char* name) {
    // Panel<...>("Rocket") registers the name "Tavrin.Application.Panels.Rocket". Templates would
    // refer to that full string, so changing the prefix or a name breaks them.
    Templates::ComponentTypes::Register<T, Base>(std::string("Tavrin.Application.Panels.") + name);
}

}  // namespace

void RegisterKitTypes() {
    using namespace EntityTypes;
    using Tavrin::Entities::Button;
    using Templates::ComponentTypes;
    ComponentTypes::Register<IncentivizedButton, Button>(Full("IncentivizedButton"));
    ComponentTypes::Register<ButtonRocket, Button>(Full("ButtonRocket"));
    ComponentTypes::Register<ButtonRocketContainer, Tavrin::Entities::Node>(Full("ButtonRocketContainer"));
    Concrete<ButtonRocketContainerAvailable, ButtonRocketContainer>("ButtonRocketContainerAvailable");
    Concrete<ButtonRocketContainerUnavailable, ButtonRocketContainer>("ButtonRocketContainerUnavailable");
    ComponentTypes::Register<TutorialText, Tavrin::Entities::Text>(Full("TutorialText"));

    Panel<Panels::Tutorial, Tavrin::Panels::Panel>("Tutorial");
    Panel<Panels::TutorialMenu, Panels::Tutorial>("TutorialMenu");
    Panel<Panels::TutorialGame, Panels::Tutorial>("TutorialGame");
    Panel<Panels::TutorialGameStart, Panels::TutorialGame>("TutorialGameStart");
    Panel<Panels::TutorialJetpack, Panels::TutorialGame>("TutorialJetpack");
    Panel<Panels::Rocket, Tavrin::Panels::Panel>("Rocket");
}

}  // namespace Tavrin::Application::Entities

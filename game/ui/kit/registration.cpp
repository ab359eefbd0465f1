#include "game/ui/kit/registration.h"

#include <string>

#include "game/ui/kit/incentivized_button.h"
#include "game/ui/kit/rocket_button.h"
#include "game/ui/kit/tutorial.h"
#include "game/world/entities/entity_types.h"

namespace Tavrin::Application::Entities {
namespace {

template <class T>
void Panel(const char* name, const char* base) {
    const std::string prefix = "Tavrin.Application.Panels.";
    Templates::ComponentTypes::Register<T>(prefix + name,
                                           base ? prefix + base : std::string("Tavrin.Panels.Panel"));
}

}  // namespace

void RegisterKitTypes() {
    using namespace EntityTypes;
    using Templates::ComponentTypes;
    ComponentTypes::Register<IncentivizedButton>(Full("IncentivizedButton"), "Tavrin.Entities.Button");
    ComponentTypes::Register<ButtonRocket>(Full("ButtonRocket"), "Tavrin.Entities.Button");
    ComponentTypes::Register<ButtonRocketContainer>(Full("ButtonRocketContainer"), "Tavrin.Entities.Node");
    Concrete<ButtonRocketContainerAvailable>("ButtonRocketContainerAvailable", "ButtonRocketContainer");
    Concrete<ButtonRocketContainerUnavailable>("ButtonRocketContainerUnavailable", "ButtonRocketContainer");
    ComponentTypes::Register<TutorialText>(Full("TutorialText"), "Tavrin.Entities.Text");

    Panel<Panels::Tutorial>("Tutorial", nullptr);
    Panel<Panels::TutorialMenu>("TutorialMenu", "Tutorial");
    Panel<Panels::TutorialGame>("TutorialGame", "Tutorial");
    Panel<Panels::TutorialGameStart>("TutorialGameStart", "TutorialGame");
    Panel<Panels::TutorialJetpack>("TutorialJetpack", "TutorialGame");
    Panel<Panels::Rocket>("Rocket", nullptr);
}

}  // namespace Tavrin::Application::Entities

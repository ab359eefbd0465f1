#include "game/world/entities/breakables/blowable.h"

namespace Tavrin::Application::Entities {

void Blowable::OnInteractionWithCharacter(Character& character) {
    // Broken already: its explosion is over too.
    if (isBroken()) return;
    OnBlow(character);
    Brake();
}

}  // namespace Tavrin::Application::Entities

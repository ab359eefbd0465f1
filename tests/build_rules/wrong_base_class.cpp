// Registers a class under a base it does not derive from; the registration must not compile.
#include "game/world/entities/breakables/mine.h"
#include "game/world/entities/entity_types.h"
#include "game/world/entities/obstacles/drum.h"

void RegisterWithAWrongBase() {
    using namespace Tavrin::Application::Entities;
    EntityTypes::Concrete<Mine, Drum>("Mine");
}

// Registers a class under a base it does not derive from; the registration must not compile.
#include "game/world/entities/drum.h"
#include "game/world/entities/entity_types.h"
#include "game/world/entities/mine.h"

void RegisterWithAWrongBase() {
    using namespace Tavrin::Application::Entities;
    EntityTypes::Concrete<Mine, Drum>("Mine");
}

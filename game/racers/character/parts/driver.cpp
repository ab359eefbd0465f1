#include "game/racers/character/parts/driver.h"

#include "game/racers/character/skin_material.h"

namespace Tavrin::Application::Entities {

void Driver::CharacterReset(Character& owner) {
    CharacterPart::CharacterReset(owner);
    jumps = 0;
    groundings = 0;
}

void Driver::InitSkins(std::string_view materialName) {
    ApplySkinMaterial(object(), materialName);
}

}  // namespace Tavrin::Application::Entities

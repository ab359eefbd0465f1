#include "game/racers/character/parts/character_part.h"

namespace Tavrin::Application::Entities {

void CharacterPart::CharacterReset(Character& owner) {
    SetOwner(owner);
    SetToStartPosition();
}

void CharacterPart::SetToStartPosition() {
    if (parent != nullptr) SetParent(parent, false);
    SetLocalPosition(startPosition);
    SetLocalRotation(startRotation);
}

void CharacterPart::SaveStartPosition() {
    parent = GetParent();
    startPosition = GetLocalPosition();
    startRotation = GetLocalQuaternion();
}

}  // namespace Tavrin::Application::Entities

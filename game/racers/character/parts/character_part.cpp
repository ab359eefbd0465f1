/*
 * Ties a part to its racer and, on reset, undoes whatever moved or re-parented it since its start
 * transform was saved.
 */
#include "game/racers/character/parts/character_part.h"

#include "game/racers/character/character.h"

namespace Tavrin::Application::Entities {

void CharacterPart::SetOwner(Character& owner) {
    character = Tavrin::Entities::Ref<Character>(owner);
}

void CharacterPart::CharacterReset(Character& owner) {
    SetOwner(owner);
    SetToStartPosition();
}

void CharacterPart::SetToStartPosition() {
    // The parent goes first because the saved position and rotation are local to it; if it no
    // longer lives, the part keeps its current parent.
    if (Tavrin::Entities::Node* saved = parent.Get()) SetParent(saved, false);
    SetLocalPosition(startPosition);
    SetLocalRotation(startRotation);
}

void CharacterPart::SaveStartPosition() {
    parent = Tavrin::Entities::LifetimeRef<Tavrin::Entities::Node>::To(GetParent());
    startPosition = GetLocalPosition();
    startRotation = GetLocalQuaternion();
}

}  // namespace Tavrin::Application::Entities

/*
 * Plays a named clip when the chosen contact arrives. The clip player is looked up on waking and
 * kept for later contacts.
 */
#include "game/world/entities/contacts/ip_play_animation.h"

#include "engine/core/scene_object.h"
#include "engine/fx/animation.h"

namespace Tavrin::Application::Entities {

const engine::data::FieldTable<IP_PlayAnimation::Values>& IP_PlayAnimation::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"invokeType", &Values::invokeType},
                                                        {"animationName", &Values::animationName}};
    return table;
}

void IP_PlayAnimation::ApplyValues(const Values& values) {
    // These Values do not derive from the base ones, so the inherited invoke type is copied here
    // too.
    invokeType = values.invokeType;
    animationName = values.animationName;
}

void IP_PlayAnimation::Awake() {
    animationComponent = GetComponent<engine::fx::Animation>();
}

void IP_PlayAnimation::Action() {
    // Looks again if waking found no clip player; with still none, the contact plays nothing.
    if (!animationComponent) animationComponent = GetComponent<engine::fx::Animation>();
    if (animationComponent) animationComponent->Play(animationName);
}

}  // namespace Tavrin::Application::Entities

/*
 * Plays the raise clip as the flag is created; without an animation nothing plays.
 */
#include "game/world/entities/new_record_flag.h"

#include "engine/fx/animation.h"

namespace Tavrin::Application::Entities {

void NewRecordFlag::OnCreate() {
    Entity::OnCreate();
    if (animation) animation->Play(flagAnimationName);
}

}  // namespace Tavrin::Application::Entities

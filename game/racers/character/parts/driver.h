#pragma once

#include <cstdint>
#include <string_view>

#include "game/racers/character/parts/character_part.h"

namespace Tavrin::Application::Entities {

// The rider figure in the racer's template. Its own looks (animator, ragdoll) come later; for now
// it keeps the state the racer puts it in and wears the racer's skin material.
class Driver : public CharacterPart {
  public:
    enum class State : std::int32_t { None = 0, SitInGlider, Run, Finished, Landed, Ragdoll };

    // The racer moves the rider between these.
    virtual void ChangeState(State next) { state = next; }
    // A jump or double jump started.
    virtual void OnJumped() { ++jumps; }
    void OnGrounded() override { ++groundings; }
    // Every mesh renderer and skinned mesh renderer below the rider (inactive included) takes the
    // cached material of that name.
    virtual void InitSkins(std::string_view materialName);

    State state = State::None;
    int jumps = 0;       // since the last reset
    int groundings = 0;  // since the last reset

    void CharacterReset(Character& owner) override;
};

}  // namespace Tavrin::Application::Entities

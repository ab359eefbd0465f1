/*
 * Opens and closes the canopy by one animator flag and takes it out of play once its ride ends.
 * The control, loss and landing callbacks meet in ChangeState, while finish and abandonment go to
 * HideAndDestroy, whose sequence ends in Destroy. The zero scale this leaves is undone by
 * PartsPool when the canopy is taken again.
 */
#include "game/racers/character/parts/parachute.h"

#include "engine/core/scene_object.h"
#include "engine/fx/animator.h"
#include "game/racers/character/character.h"
#include "game/racers/character/parts/parts_pool.h"
#include "game/racers/control.h"

namespace Tavrin::Application::Entities {

Parachute::Parachute() = default;

void Parachute::OnCreate() {
    Vehicle::OnCreate();
    if (!referencesFound_) {
        referencesFound_ = true;
        InitReferences();
    }
    // Comes after the animator lookup, because ChangeState sets the flag through that pointer.
    ChangeState(State::Fly);
    lockOpened = Control::isPointerDown;
}

void Parachute::InitReferences() {
    animator = object().GetComponentInChildren<engine::fx::Animator>(true);
}

void Parachute::PlayPreviewAnimation() {
    if (animator != nullptr) animator->Play(parachuteDeployedAnimationName);
}

void Parachute::ChangeState(State next) {
    state = next;
    if (animator != nullptr) animator->SetBool(isControlledAnimatorFlag, next == State::Fly);
}

void Parachute::CharacterReset(Character& owner) {
    Vehicle::CharacterReset(owner);
    ChangeState(State::Idle);
}

void Parachute::OnControllingStarted() {
    const Character* owner = character.Get();
    // A press by a dead or finished racer does not reopen the canopy.
    if (owner != nullptr && owner->isAlive && !owner->isFinished) ChangeState(State::Fly);
}

void Parachute::OnControllingStopped() {
    // Picked up during a press, the canopy ignores that press's release; the release of the next
    // press closes it.
    if (lockOpened) {
        lockOpened = false;
        return;
    }
    ChangeState(State::Idle);
}

void Parachute::OnLosed() {
    ChangeState(State::Idle);
}

void Parachute::OnGrounded() {
    ChangeState(State::Idle);
}

void Parachute::OnFinished() {
    HideAndDestroy();
}

void Parachute::OnAbandoned() {
    HideAndDestroy();
}

void Parachute::HideAndDestroy() {
    ChangeState(State::Idle);
    // A second call replaces the running shrink, so two sequences do not both end in Destroy.
    if (hideSequence_.IsValid()) DestroySequence(hideSequence_, false);
    hideSequence_ = Sequence({Scale(kHideTime, 0.f), Finish([this] {
                                  hideSequence_ = {};
                                  Destroy();
                              })});
    hideSequence_.SetUnscaled(true);
}

// What goes is this canopy. By now its owner may ride something else (a glider mounted meanwhile),
// which stays; a canopy its owner left is nobody's to destroy but its own.
void Parachute::Destroy() {
    Character* owner = character.Get();
    if (owner != nullptr && owner->vehicle.Get() == this)
        owner->DestroyVehicle();
    else
        PartsPool::Give(*this);
}

}  // namespace Tavrin::Application::Entities

/*
 * Keeps a list of containers, indexed by state in the order they were added, and swaps between
 * them with a short tween. Show puts the others away first, then brings the chosen one to rest,
 * activates it and animates it in from its motion's start. Both directions pass through Rest, so a
 * container is hidden or popped from full scale and fade.
 */
#include "game/ui/kit/state_pop.h"

#include "framework/entities/node.h"

namespace Tavrin::Application::Kit {

void StatePop::Add(Node& container) {
    containers_.push_back({&container, {}, false});
}

void StatePop::Add(Node& container, Motion ownPopIn) {
    containers_.push_back({&container, ownPopIn, true});
}

Node* StatePop::container(int state) const {
    // Out of range, -1 included, gives null, which Show takes as "nothing to show".
    return state >= 0 && state < count() ? containers_[static_cast<std::size_t>(state)].container : nullptr;
}

void StatePop::Rest(Node& container) {
    container.StopTweens();
    container.SetScale(1.f);
    container.SetFade(1.f);
}

void StatePop::PutAway(Node& container, bool animate) {
    // One already hidden is left alone, its tweens included.
    if (!container.object().activeSelf()) return;
    if (!animate || putAway.time <= 0.f) {
        Rest(container);
        container.Deactivate();
        return;
    }
    // Scale and fade side by side; the fade's end hides it, back at rest for its next pop.
    container.StopTweens();
    // The callback runs later, so it captures the pointer by value.
    Node* target = &container;
    container.Sequence({container.Scale(putAway.time, putAway.scale).SetEase(putAway.ease)});
    container.Sequence(
        {container.Fade(putAway.time, putAway.fade).SetEase(putAway.ease), container.Finish([target] {
             target->Deactivate();
             target->SetScale(1.f);
             target->SetFade(1.f);
         })});
}

void StatePop::Show(int state, bool animate) {
    Node* shown = container(state);
    for (const Entry& other : containers_)
        if (other.container != shown) PutAway(*other.container, animate);
    current_ = shown ? state : -1;
    if (!shown) return;
    const Entry& entry = containers_[static_cast<std::size_t>(state)];
    const Motion& motion = entry.ownPopIn ? entry.popIn : popIn;
    // Also stops a put-away still running on this container, whose end would hide it again.
    Rest(*shown);
    shown->Activate();
    if (!animate || motion.time <= 0.f) return;
    // The default popIn goes from 0.9 to 1 in 0.2 seconds and, with fade 1, skips the fade tween.
    shown->SetScale(motion.scale);
    shown->SetFade(motion.fade);
    shown->Sequence({shown->Scale(motion.time, 1.f).SetEase(motion.ease)});
    if (motion.fade != 1.f) shown->Sequence({shown->Fade(motion.time, 1.f).SetEase(motion.ease)});
}

void StatePop::HideAll() {
    for (const Entry& entry : containers_) PutAway(*entry.container, false);
    current_ = -1;
}

}  // namespace Tavrin::Application::Kit

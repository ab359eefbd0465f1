#include "game/ui/kit/state_pop.h"

#include "framework/entities/node.h"

namespace Tavrin::Application::Kit {

void StatePop::Add(Node& container) {
    containers_.push_back(&container);
}

Node* StatePop::container(int state) const {
    return state >= 0 && state < count() ? containers_[static_cast<std::size_t>(state)] : nullptr;
}

void StatePop::Rest(Node& container) {
    container.StopTweens();
    container.SetScale(1.f);
    container.SetFade(1.f);
}

void StatePop::PutAway(Node& container, bool animate) {
    if (!container.object().activeSelf()) return;
    if (!animate || putAway.time <= 0.f) {
        Rest(container);
        container.Deactivate();
        return;
    }
    // Scale and fade side by side; the fade's end hides it, back at rest for its next pop.
    container.StopTweens();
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
    for (Node* other : containers_)
        if (other != shown) PutAway(*other, animate);
    current_ = shown ? state : -1;
    if (!shown) return;
    Rest(*shown);
    shown->Activate();
    if (!animate || popIn.time <= 0.f) return;
    shown->SetScale(popIn.scale);
    shown->SetFade(popIn.fade);
    shown->Sequence({shown->Scale(popIn.time, 1.f).SetEase(popIn.ease)});
    if (popIn.fade != 1.f) shown->Sequence({shown->Fade(popIn.time, 1.f).SetEase(popIn.ease)});
}

void StatePop::HideAll() {
    for (Node* container : containers_) PutAway(*container, false);
    current_ = -1;
}

}  // namespace Tavrin::Application::Kit

/*
 * Fills an unlock bar from the progress shown earlier to the current one and then opens the
 * matching offer popup. OnEnable sets the resting picture, StartAnimation plays the change, and
 * both write through SetProgress, so the fill and the number stay together. Progress itself is
 * read from the skin unlock manager through virtual getters. The group at the end decides which
 * bars are active at all.
 */
#include "game/ui/popups/unlock/unlock_element.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/directors/director.h"
#include "framework/entities/text.h"
#include "framework/templates/children.h"
#include "game/ui/controllers/game_facts.h"
#include "game/ui/controllers/ui_tweens.h"

namespace Tavrin::Application::Entities {

using engine::tween::Ease;

namespace {

void ShowPopup(std::string_view popup) {
    if (Tavrin::Controllers::BaseUIStateMachine::HasInstance())
        Tavrin::Controllers::BaseUIStateMachine::GetInstance().ShowPopup(popup);
}

}  // namespace

const Templates::Children<BaseUnlockElement>& BaseUnlockElement::ChildTable() {
    using C = Templates::Children<BaseUnlockElement>;
    static const C table{C::Required("background", &BaseUnlockElement::background),
                         C::Required("foreground", &BaseUnlockElement::foreground),
                         C::Required("text", &BaseUnlockElement::textProgress)};
    return table;
}

void BaseUnlockElement::Awake() {
    Node::Awake();
}

// No target always gives a full bar. With a target, the bar is full only after a won level with
// progress not started; after a lost level the same target shows its previous progress.
bool BaseUnlockElement::IsFullBarShown() {
    return (Controllers::Facts().levelSucceed() && !IsUnlockProgressStarted()) || !IsUnlockInProgress();
}

void BaseUnlockElement::OnEnable() {
    Node::OnEnable();
    if (!Directors::Director::IsApplicationStartedAndReset()) return;
    SetProgress(IsFullBarShown() ? 1.f : GetPreviousUnlockProgress());
}

// Only the number is clamped and rounded: 0.456 gives "46", and 1.2 would give "100" while the
// image still receives 1.2. A foreground without an Image component just skips the fill.
void BaseUnlockElement::SetProgress(float progress) {
    shown_ = progress;
    if (auto* fill = foreground->object().GetComponent<engine::ui::Image>()) fill->SetFillAmount(progress);
    const int percent = static_cast<int>(std::lround(std::clamp(progress, 0.f, 1.f) * 100.f));
    textProgress->SetText(std::to_string(percent));
}

// Does nothing while the bar is hidden, before the game has started, or when the bar rests at
// full.
void BaseUnlockElement::StartAnimation() {
    if (!object().activeInHierarchy() || !Directors::Director::IsApplicationStartedAndReset() ||
        IsFullBarShown())
        return;
    const float previous = GetPreviousUnlockProgress();
    const float current = GetCurrentUnlockProgress();
    // Progress taken back since the last finish (a rejected target) jumps; a tween cannot run
    // backwards in time.
    const float time = std::max(0.f, current - previous);
    // The distance doubles as the time in seconds: 0.25 to 0.75 takes 0.5 s, and an empty bar
    // fills in 1 s.
    SetProgress(previous);
    Sequence({Value(time, previous, current, [this](float v) { SetProgress(v); }).SetEase(Ease::OutCubic),
              Delay(kPopupDelay, [this] {
                  // Asked only when the delay ends, so the offer depends on the target's state at
                  // that moment, not when the animation began.
                  if (IsUnlockAvailable()) ShowUnlockPopup();
              })});
}

void UnlockElementGlider::ShowUnlockPopup() {
    ShowPopup("UnlockGlider");
}

void UnlockElementJetpack::ShowUnlockPopup() {
    ShowPopup("UnlockJetpack");
}

void UnlockElementsGroup::OnEnable() {
    Node::OnEnable();
    // The unlock groups are read only once the game has started.
    if (!Directors::Director::IsApplicationStartedAndReset()) return;
    ForEachBelow(false, true, [](Tavrin::Entities::Node& node) {
        // IUnlockableElement is not a base of Node, so only a dynamic cast can find the bars;
        // other nodes below are left as they are.
        if (auto* element = dynamic_cast<IUnlockableElement*>(&node)) {
            if (element->IsUnlockInProgress())
                element->Activate();
            else
                element->Deactivate();
        }
    });
}

}  // namespace Tavrin::Application::Entities

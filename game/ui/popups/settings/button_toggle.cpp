/*
 * Draws a two-position switch whose real state lives in a service; the widget keeps no on/off flag
 * of its own. A tap runs ChangeState, which flips the service, asks it again through GetState and
 * animates to the answer. OnEnable takes the other path, through SetState to Show, which places
 * knob and colour without tweens. The small classes at the end supply only OnStateChanged and
 * GetState for their service.
 */
#include "game/ui/popups/settings/button_toggle.h"

#include "engine/tween/ease.h"
#include "framework/services/develop.h"
#include "framework/services/music.h"
#include "framework/services/sound.h"
#include "framework/services/vibration.h"
#include "framework/templates/children.h"
#include "game/events.h"
#include "game/ui/controllers/ui_tweens.h"

namespace Tavrin::Application::Entities {

using engine::tween::Ease;

// The fields inherited from the button's values are listed again beside the two colours, so one
// table covers both levels.
const engine::data::FieldTable<ButtonToggle::Values>& ButtonToggle::Values::Fields() {
    static const engine::data::FieldTable<Values> table{
        {"interactable", &Values::interactable},
        {"normalColor", &Values::normalColor},
        {"pressedColor", &Values::pressedColor},
        {"fadeDuration", &Values::fadeDuration},
        {"isDependentContent", &Values::isDependentContent},
        {"contentOffset", &Values::contentOffset},
        {"buttonScale", &Values::buttonScale},
        {"foregroundColorEnabled", &Values::foregroundColorEnabled},
        {"foregroundColorDisabled", &Values::foregroundColorDisabled}};
    return table;
}

// Only copies the colours. Show and Animate read them when they run, so a switch already on screen
// keeps its old colour until it is next enabled or tapped.
void ButtonToggle::ApplyValues(const Values& values) {
    Button::ApplyValues(values);
    foregroundColorEnabled = values.foregroundColorEnabled;
    foregroundColorDisabled = values.foregroundColorDisabled;
}

const Templates::Children<ButtonToggle>& ButtonToggle::ChildTable() {
    using C = Templates::Children<ButtonToggle>;
    static const C table{C::Required("action", &ButtonToggle::action),
                         C::Required("background", &ButtonToggle::background),
                         C::Required("foreground", &ButtonToggle::foreground)};
    return table;
}

void ButtonToggle::Awake() {
    Button::Awake();
}

void ButtonToggle::OnEnable() {
    Button::OnEnable();
    SetState(GetState());
}

void ButtonToggle::OnPointerClick() {
    Button::OnPointerClick();
    ChangeState();
}

void ButtonToggle::SetState(bool state) {
    if (state)
        SetStateEnabled();
    else
        SetStateDisabled();
}

void ButtonToggle::SetStateEnabled() {
    Show(true);
}

void ButtonToggle::SetStateDisabled() {
    Show(false);
}

void ButtonToggle::Show(bool state) {
    foreground->SetColor(state ? foregroundColorEnabled : foregroundColorDisabled);
    // The squash in Animate changes the scale, so the resting pose sets it back along with the
    // position.
    action->SetScale(1.f);
    action->SetLocalPosition(state ? kEnabledPosition : kDisabledPosition);
}

void ButtonToggle::ChangeState() {
    // The flip has to come before GetState is read, or the knob would slide to the side it is
    // leaving.
    OnStateChanged();
    if (GetState())
        ChangeStateEnabled();
    else
        ChangeStateDisabled();
}

void ButtonToggle::ChangeStateEnabled() {
    Animate(true);
    Events::ToggleEnabled.Call();
}

void ButtonToggle::ChangeStateDisabled() {
    Animate(false);
    Events::ToggleDisabled.Call();
}

void ButtonToggle::Animate(bool state) {
    // A second tap may come within the 0.3 s slide; stopping first keeps two tweens from pulling
    // the colour to different ends.
    foreground->StopTweens();
    foreground->Sequence(
        {foreground->Color(kSlideTime, state ? foregroundColorEnabled : foregroundColorDisabled)});
    action->StopTweens();
    action->Sequence({action->MoveLocal(kSlideTime, state ? kEnabledPosition : kDisabledPosition)
                          .SetEase(Ease::InOutBack)});
    // Runs beside the slide as a sequence of its own: 0.15 s down to 0.6 height and 0.15 s back,
    // ending with the 0.3 s slide. The knob's StopTweens must stay above both, since between them
    // it would cancel the slide.
    action->Sequence({action->Scale(kSquashTime, 1.f, 0.6f, 1.f).SetEase(Ease::OutQuad),
                      action->Scale(kSquashTime, 1.f, 1.f, 1.f).SetEase(Ease::OutQuad)});
}

void ButtonToggleSound::OnStateChanged() {
    Sound::ToggleState();
}

bool ButtonToggleSound::GetState() {
    return Sound::state() == Sound::State::Enabled;
}

void ButtonToggleMusic::OnStateChanged() {
    Music::ToggleState();
}

bool ButtonToggleMusic::GetState() {
    return Music::state() == Music::State::Enabled;
}

void ButtonToggleHaptic::OnStateChanged() {
    Vibration::ToggleState();
}

bool ButtonToggleHaptic::GetState() {
    return Vibration::state() == Vibration::State::Enabled;
}

void ButtonToggleDevelop::OnStateChanged() {
    Develop::ToggleState();
}

bool ButtonToggleDevelop::GetState() {
    return Develop::IsEnabled();
}

}  // namespace Tavrin::Application::Entities

/*
 * Runs the settings popup: wires its buttons once in Awake and decides which rows are visible each
 * time it starts to show. UpdateView is the single refresh path, used both on showing and when the
 * vibration settings event arrives. The switches look after their own state, so this code only
 * shows or hides their rows. Closing is left to the UI state machine.
 */
#include "game/ui/popups/settings/settings.h"

#include <string>

#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/entities/button.h"
#include "framework/entities/text.h"
#include "framework/services/dialogs.h"
#include "framework/services/purchases.h"
#include "framework/services/vibration.h"
#include "framework/templates/children.h"
#include "game/ui/controllers/game_facts.h"
#include "game/ui/controllers/ui_tweens.h"

namespace Tavrin::Application::Popups {

using Tavrin::Entities::Button;

const Templates::Children<Settings>& Settings::ChildTable() {
    using C = Templates::Children<Settings>;
    // Starts from the base popup's table and adds the rows. The path "background" is bound here as
    // a Button, beside the Node pointer the base class holds. The update methods use these
    // pointers without null checks, so the table must be resolved before the first show.
    static const C table{BasePopup::ChildTable(),
                         {C::Required("foreground/sound", &Settings::sound_),
                          C::Required("foreground/music", &Settings::music_),
                          C::Required("foreground/haptic", &Settings::haptic_),
                          C::Required("foreground/develop", &Settings::develop_),
                          C::Required("foreground/privacy", &Settings::privacy_),
                          C::Required("foreground/restore", &Settings::restore_),
                          C::Required("foreground/separatorMiddle", &Settings::separatorMiddle_),
                          C::Required("foreground/separatorBottom", &Settings::separatorBottom_),
                          C::Required("foreground/haptic/label", &Settings::hapticText_),
                          C::Required("foreground/privacy/button", &Settings::privacyButton_),
                          C::Required("foreground/restore/button", &Settings::restoreButton_),
                          C::Required("foreground/close", &Settings::closeButton_),
                          C::Required("background", &Settings::backgroundButton_)}};
    return table;
}

// Handlers are added here and not on showing, since each further += on a later show would add the
// same handler again.
void Settings::Awake() {
    Popup::Awake();
    privacyButton_->pointerClick += Bind<&Settings::OnPrivacyButtonPressed>(this);
    restoreButton_->pointerClick += Bind<&Settings::OnRestoreButtonPressed>(this);
    closeButton_->pointerClick += Bind<&Settings::OnCloseButtonClicked>(this);
    backgroundButton_->pointerClick += Bind<&Settings::OnCloseButtonClicked>(this);
}

void Settings::Subscribe() {
    Popup::Subscribe();
    Connect(Tavrin::Events::EditorVibrationSettingsChanged,
            Bind<&Settings::OnEditorVibrationSettingsChanged>(this));
}

void Settings::OnStartShowing() {
    Popup::OnStartShowing();
    // Runs at the start of showing, so the rows are settled before the body has finished its
    // pop-in.
    UpdateView();
}

void Settings::OnEditorVibrationSettingsChanged() {
    UpdateView();
}

void Settings::OnPrivacyButtonPressed() {
    Permissions::ShowPrivacySettings();
}

void Settings::OnRestoreButtonPressed() {
    // The callback ignores both the result and the message, so the popup does not react to the
    // outcome.
    Purchases::RestoreProducts([](Purchases::Result, const std::string&) {});
}

void Settings::OnCloseButtonClicked() {
    // Without a state machine instance a tap on the close button or the background does nothing.
    if (Tavrin::Controllers::BaseUIStateMachine::HasInstance())
        Tavrin::Controllers::BaseUIStateMachine::GetInstance().CloseCurrentPopup();
}

// The order of these calls is free: each one writes to its own nodes and none reads what another
// has set.
void Settings::UpdateView() {
    UpdatePrivacy();
    UpdateRestore();
    UpdateSeparator();
    UpdateHaptic();
    UpdateDevelop();
    UpdateHapticText();
}

void Settings::SetActive(Tavrin::Entities::Node& node, bool active) {
    if (active)
        node.Activate();
    else
        node.Deactivate();
}

void Settings::UpdatePrivacy() {
    // The consent service is asked only where a release build offers it.
    SetActive(*privacy_,
              Controllers::Facts().releaseFeaturesEnabled() && Permissions::IsPrivacySettingsAvailable());
}

void Settings::UpdateRestore() {
    // Purchases come back by themselves on this platform.
    SetActive(*restore_, false);
}

// The bottom line follows the release flag alone and does not ask the consent service, unlike the
// privacy row. The middle line stays hidden, as the restore row does.
void Settings::UpdateSeparator() {
    SetActive(*separatorBottom_, Controllers::Facts().releaseFeaturesEnabled());
    SetActive(*separatorMiddle_, false);
}

void Settings::UpdateHaptic() {
    // A device without vibration loses the whole row, caption included.
    SetActive(*haptic_, Vibration::IsAvailable());
}

void Settings::UpdateDevelop() {
    SetActive(*develop_, false);
}

void Settings::UpdateHapticText() {
    // The explicit std::string is needed because a string_view does not convert to one implicitly.
    hapticText_->SetText(std::string(hapticTextAndroid));
}

}  // namespace Tavrin::Application::Popups

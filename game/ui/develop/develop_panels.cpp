/*
 * Gives testers level steps, build details, the received remote parameters and a coin grant. Each
 * panel lists its children in ChildTable, which ties template paths to member pointers, then hooks
 * its clicks in Awake and its events in Subscribe. LevelDebug and SettingsDebug follow the events
 * that report develop mode going on or off, while Remote asks for the mode when it starts, shows
 * or is pressed. Remote takes in parameters whatever the mode is.
 */
#include "game/ui/develop/develop_panels.h"

#include <spdlog/spdlog.h>

#include <optional>
#include <span>
#include <string>

#include "engine/data/data.h"
#include "engine/data/data_error.h"
#include "engine/tween/ease.h"
#include "framework/core/events.h"
#include "framework/entities/button.h"
#include "framework/entities/text.h"
#include "framework/services/build.h"
#include "framework/services/develop.h"
#include "framework/services/dialogs.h"
#include "framework/templates/children.h"
#include "framework/templates/component_types.h"
#include "game/progression/economy/currency_manager.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/ui/panels/menu/menu_facts.h"
#include "game/world/managers/levels_manager.h"

namespace Tavrin::Application::Panels {

using engine::tween::Ease;
using Tavrin::Entities::Button;

namespace {

constexpr int kDebugCoins = 300;

// Fills the text's "{0}" with one string.
void SetWord(Tavrin::Entities::Text* text, const std::string& word) {
    if (text == nullptr) return;
    // The span only borrows this local array, which lives until the function returns.
    const std::string data[] = {word};
    text->SetData(std::span<const std::string>(data));
}

}  // namespace

void AddDebugCoins() {
    // The check sits here, so a caller can forward its press without knowing the mode.
    if (!Develop::IsEnabled()) return;
    Managers::CurrencyManager::Add(kDebugCoins);
}

// ---- LevelDebug ------------------------------------------------------------------------------

const Templates::Children<LevelDebug>& LevelDebug::ChildTable() {
    using C = Templates::Children<LevelDebug>;
    // Starts from Level's own table, so the inherited children are bound along with the new ones.
    // Each button lies inside its background, which is why ShowButton animates the background
    // alone.
    static const C table{Level::ChildTable(),
                         {C::Required("previous/background", &LevelDebug::buttonBackgroundPrevious_),
                          C::Required("next/background", &LevelDebug::buttonBackgroundNext_),
                          C::Required("previous/background/buttonPrevious", &LevelDebug::buttonPrevious_),
                          C::Required("next/background/buttonNext", &LevelDebug::buttonNext_)}};
    return table;
}

void LevelDebug::Awake() {
    Level::Awake();
    // Both buttons must be bound by now: they are listed as Required, and no null check is made
    // here.
    buttonPrevious_->pointerClick += Bind<&LevelDebug::OnPreviousButtonPressed>(this);
    buttonNext_->pointerClick += Bind<&LevelDebug::OnNextButtonPressed>(this);
}

void LevelDebug::Subscribe() {
    Level::Subscribe();
    Connect(Tavrin::Events::DevelopEnabled, Bind<&LevelDebug::OnDevelopEnabled>(this));
    Connect(Tavrin::Events::DevelopDisabled, Bind<&LevelDebug::OnDevelopDisabled>(this));
}

void LevelDebug::OnStartShowing() {
    Level::OnStartShowing();
    // The events report only changes. If develop mode was switched before this panel came up, the
    // current state has to be read here.
    if (Develop::IsEnabled())
        ShowButtons();
    else
        HideButtons();
}

void LevelDebug::OnDevelopEnabled() {
    if (Develop::IsEnabled()) ShowButtons();
}

void LevelDebug::OnDevelopDisabled() {
    HideButtons();
}

void LevelDebug::ShowButtons() {
    // At level index 1 there is nothing to go back to, so only the next button comes up; from
    // index 2 on, both do.
    if (GetMenuFacts().levelIndex() > 1)
        ShowButton(buttonPrevious_, buttonBackgroundPrevious_);
    else
        buttonPrevious_->Deactivate();
    ShowButton(buttonNext_, buttonBackgroundNext_);
}

void LevelDebug::ShowButton(Button* button, Tavrin::Entities::Node* background) {
    if (button) button->Activate();
    if (!background) return;
    Tavrin::Entities::Node& b = *background;
    // Tweens left from an earlier showing would go on writing scale, fade and position over the
    // start values set below.
    b.StopTweens();
    b.SetScale(0.5f);
    b.SetFade(0.f);
    b.SetLocalPositionX(kButtonStartX);
    // Three separate sequences run side by side; steps put into one sequence would follow each
    // other. After 0.3 s the background goes from half size, invisible and x = 42 to full size,
    // opaque and local (0, 0), and arrives at 0.4 s.
    b.Sequence({b.Delay(kButtonDelay), b.Scale(kButtonTime, 1.f).SetEase(Ease::OutSine)});
    b.Sequence({b.Delay(kButtonDelay), b.MoveLocal(kButtonTime, 0.f, 0.f).SetEase(Ease::OutSine)});
    b.Sequence({b.Delay(kButtonDelay), b.Fade(kButtonTime, 1.f).SetEase(Ease::OutSine)});
}

// Switches off the buttons alone. The backgrounds keep their state until the next ShowButton sets
// it anew.
void LevelDebug::HideButtons() {
    for (Button* button : {buttonPrevious_, buttonNext_})
        if (button) button->Deactivate();
}

void LevelDebug::OnPreviousButtonPressed() {
    // A button left up by anything but develop mode must not move the player's level.
    if (!Develop::IsEnabled()) {
        HideButtons();
        return;
    }
    Managers::LevelsManager::SetPreviousLevel();
}

void LevelDebug::OnNextButtonPressed() {
    // Has the same guard as the previous step: with develop mode off, a press takes both buttons
    // down and leaves the level as it is.
    if (!Develop::IsEnabled()) {
        HideButtons();
        return;
    }
    Managers::LevelsManager::SetNextLevel();
}

// ---- SettingsDebug ---------------------------------------------------------------------------

const Templates::Children<SettingsDebug>& SettingsDebug::ChildTable() {
    using C = Templates::Children<SettingsDebug>;
    static const C table{C::Required("version", &SettingsDebug::version_),
                         C::Required("build", &SettingsDebug::build_),
                         C::Required("branch", &SettingsDebug::branch_)};
    return table;
}

void SettingsDebug::Awake() {
    Panel::Awake();
}

void SettingsDebug::Subscribe() {
    Panel::Subscribe();
    Connect(Tavrin::Events::DevelopEnabled, Bind<&SettingsDebug::OnDevelopEnabled>(this));
    Connect(Tavrin::Events::DevelopDisabled, Bind<&SettingsDebug::OnDevelopDisabled>(this));
}

bool SettingsDebug::IsShowAvailable() {
    // Develop mode is an extra condition; the panel's own rule must hold as well.
    return Develop::IsEnabled() && Panel::IsShowAvailable();
}

void SettingsDebug::OnDevelopEnabled() {
    Show();
}

void SettingsDebug::OnStartShowing() {
    Panel::OnStartShowing();
    const std::optional<Build::Info>& info = Build::info();
    // Without build info the three texts keep what they had.
    if (!info) return;
    SetWord(version_, info->version);
    build_->SetData({info->number});
    SetWord(branch_, info->branch);
}

// ---- Remote ----------------------------------------------------------------------------------

const engine::data::FieldTable<Remote::Values>& Remote::Values::Fields() {
    // Parsing can fill only the members listed here, so a received text cannot overwrite the
    // panel's other fields by naming them.
    static const engine::data::FieldTable<Values> table{{"version", &Values::version}};
    return table;
}

const Templates::Children<Remote>& Remote::ChildTable() {
    using C = Templates::Children<Remote>;
    static const C table{C::Required("textReceivedFailed", &Remote::textReceivedFailed_),
                         C::Required("textReceivedSucceed", &Remote::textReceivedSucceed_),
                         C::Required("textVersion", &Remote::textVersion_),
                         C::Required("buttonInfo", &Remote::buttonInfo_)};
    return table;
}

void Remote::Awake() {
    Panel::Awake();
    buttonInfo_->pointerClick += Bind<&Remote::OnInfoButtonPressed>(this);
}

void Remote::Subscribe() {
    Panel::Subscribe();
    Connect(Tavrin::Events::RemoteParametersReceived, Bind<&Remote::OnRemoteParametersReceived>(this));
}

bool Remote::IsDisposeOnStartNeeded() {
    // Decided once at the start. IsShowAvailable still asks again, because develop mode can go off
    // after the panel was kept.
    return !Develop::IsEnabled();
}

bool Remote::IsShowAvailable() {
    return Develop::IsEnabled() && Panel::IsShowAvailable();
}

void Remote::OnRemoteParametersReceived(const std::string& json) {
    // Reads into a copy that starts with the current version. If the read throws a DataError, even
    // halfway, the function returns before the panel is touched: version, labels and cached text
    // stay as they were.
    Values values{version};
    try {
        engine::data::ReadJson(json, values, "remote parameters");
    } catch (const engine::data::DataError& error) {
        spdlog::error("The remote parameters do not read: {}", error.what());
        return;
    }
    version = values.version;
    textReceivedFailed_->Deactivate();
    textReceivedSucceed_->Activate();
    textVersion_->Activate();
    SetWord(textVersion_, version);
    // Keeps the text exactly as received, not just the parsed version, since the info button shows
    // it whole. The flag is set after it and tells the button that the text may be used.
    cachedRemoteParameters = json;
    isRemoteParametersReceived = true;
}

void Remote::OnInfoButtonPressed() {
    if (!Develop::IsEnabled()) return;
    // Before the first successful read the alert shows the words of the failure label, or an empty
    // message if that label is not bound. A later failed read does not clear the flag, so the last
    // good text stays on show.
    std::string message = isRemoteParametersReceived ? cachedRemoteParameters
                          : textReceivedFailed_      ? textReceivedFailed_->GetText()
                                                     : std::string();
    Alert::Show(std::string(alertTitle), message);
}

// ---- Registration ----------------------------------------------------------------------------

void RegisterDevelopTypes() {
    using Templates::ComponentTypes;
    // The bases are expected from elsewhere: Panel, for one, is entered by RegisterFlowTypes.
    ComponentTypes::Register<LevelDebug, Level>("Tavrin.Application.Panels.LevelDebug");
    ComponentTypes::Register<SettingsDebug, Panel>("Tavrin.Application.Panels.SettingsDebug");
    ComponentTypes::Register<Remote, Panel>("Tavrin.Application.Panels.Remote");
}

}  // namespace Tavrin::Application::Panels

/*
 * Runs the loading screen and the notice about a new location. The preloader makes itself
 * reachable through a shared instance pointer, so loading code can report steps without holding
 * the screen. The notice times itself: it fades its background in, waits, hides, and then leads to
 * the menu.
 */
#include "game/ui/screens/screens.h"

#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/entities/text.h"
#include "framework/services/develop.h"
#include "framework/templates/children.h"
#include "game/ui/controllers/ui_tweens.h"

namespace Tavrin::Application::Screens {

using engine::tween::Ease;
using engine::tween::LoopType;

void Preloader::ReportStep(float progress, std::string_view name) {
    // Steps reported before the preloader awakes or after it is destroyed are dropped.
    if (instance_ != nullptr) instance_->SetStep(progress, name);
}

const Templates::Children<Preloader>& Preloader::ChildTable() {
    using C = Templates::Children<Preloader>;
    static const C table{C::Required("bar/foreground", &Preloader::foreground_),
                         C::Required("logo", &Preloader::decorationLogo_),
                         C::Required("glow", &Preloader::decorationGlow_),
                         C::Required("lights", &Preloader::decorationLights_),
                         C::Required("description", &Preloader::description_)};
    return table;
}

void Preloader::Awake() {
    Screen::Awake();
    instance_ = this;
}

void Preloader::Start() {
    Screen::Start();
    // Incremental loops add a further -30 degrees each second instead of snapping back, so the
    // lights turn steadily, a full circle in 12 seconds.
    decorationLights_->Sequence({decorationLights_->RotateBy(1.f, -30.f).SetEase(Ease::Linear),
                                 decorationLights_->Loops(-1, LoopType::Incremental)});
    decorationGlow_->SetFade(1.f);
    decorationGlow_->Sequence({decorationGlow_->Fade(0.5f, 0.5f).SetEase(Ease::InOutSine),
                               decorationGlow_->Fade(0.5f, 1.f).SetEase(Ease::InOutSine),
                               decorationGlow_->Loops()});
    decorationLogo_->SetScale(0.8f);
    decorationLogo_->Sequence({decorationLogo_->Scale(5.f, 1.f)});
    // The class names are for developers.
    if (!Develop::IsEnabled()) description_->Deactivate();
}

void Preloader::Subscribe() {
    Screen::Subscribe();
    Connect(Events::ApplicationStarted, Bind<&Preloader::OnApplicationStarted>(this));
}

void Preloader::OnDestroy() {
    // If another preloader has awoken since, the pointer is already its own and must stay.
    if (instance_ == this) instance_ = nullptr;
    Screen::OnDestroy();
}

float Preloader::progress() const {
    // The bar's fill is the only store of the progress; without an image on the node it reads as
    // 0.
    const engine::ui::Image* bar = foreground_->object().GetComponent<engine::ui::Image>();
    return bar != nullptr ? bar->fillAmount : 0.f;
}

void Preloader::SetStep(float progress, std::string_view name) {
    if (auto* bar = foreground_->object().GetComponent<engine::ui::Image>()) bar->fillAmount = progress;
    description_->SetText(name);
}

const Templates::Children<NewLocationNotification>& NewLocationNotification::ChildTable() {
    using C = Templates::Children<NewLocationNotification>;
    static const C table{C::Required("background", &NewLocationNotification::background_)};
    return table;
}

void NewLocationNotification::Awake() {
    Screen::Awake();
}

void NewLocationNotification::OnStartShowing() {
    Screen::OnStartShowing();
    hidingItself_ = false;
    background_->SetFade(0.f);
    background_->Sequence({background_->Fade(showingAnimationTime, 0.5f).SetEase(Ease::OutSine)});
}

void NewLocationNotification::OnFinishShowing() {
    Screen::OnFinishShowing();
    Sequence({Delay(delayAnimationtime, [this] {
        // Set before Hide, so that OnFinishHiding can tell this timeout from a hide asked for
        // elsewhere.
        hidingItself_ = true;
        Hide();
    })});
}

void NewLocationNotification::OnStartHiding() {
    Screen::OnStartHiding();
    background_->Sequence({background_->Fade(hidingAnimationTime, 0.f).SetEase(Ease::InSine)});
}

void NewLocationNotification::OnFinishHiding() {
    // Taken before the base call, so nothing that call sets off can alter it. Only the notice's
    // own timeout opens the menu; whoever else hid it decides what comes next.
    const bool toMenu = hidingItself_;
    hidingItself_ = false;
    Screen::OnFinishHiding();
    if (toMenu && Tavrin::Controllers::BaseUIStateMachine::HasInstance())
        Tavrin::Controllers::BaseUIStateMachine::GetInstance().ChangeScreen("Menu");
}

}  // namespace Tavrin::Application::Screens

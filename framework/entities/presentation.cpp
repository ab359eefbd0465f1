/*
 * Runs a panel's show and hide as timed phases on top of the node's create and dispose. Show
 * creates the node, collects its buttons and may lock them, then FinishAfter ends the phase at
 * once or after a tween delay; Hide goes through FinishAfter too and ends by disposing. Both
 * phases share the running flags, the content lock and the tween handles, so an interrupting call
 * settles these first.
 */
#include "framework/entities/presentation.h"

#include <utility>

#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/core/type_name.h"
#include "framework/entities/button.h"

namespace Tavrin::Presentations {

const engine::data::FieldTable<Presentation::Values>& Presentation::Values::Fields() {
    static const engine::data::FieldTable<Values> table{
        {"shouldLockContentOnStartShowing", &Values::shouldLockContentOnStartShowing},
        {"orderInParent", &Values::orderInParent},
        {"showingAnimationTime", &Values::showingAnimationTime},
        {"hidingAnimationTime", &Values::hidingAnimationTime}};
    return table;
}

void Presentation::ApplyValues(const Values& values) {
    shouldLockContentOnStartShowing = values.shouldLockContentOnStartShowing;
    orderInParent = values.orderInParent;
    showingAnimationTime = values.showingAnimationTime;
    hidingAnimationTime = values.hidingAnimationTime;
}

void Presentation::Subscribe() {
    Node::Subscribe();
    Connect(Events::PreReset, Bind<&Presentation::OnPreReset>(this));
}

void Presentation::Start() {
    Node::Start();
    // A node not yet created ignores a plain Dispose(), so false is passed to park it anyway.
    if (IsDisposeOnStartNeeded()) Dispose(false);
}

void Presentation::LinkToUIState(UIState::BackAnswer back) {
    using Self = Presentation;
    // typeid reads the runtime class, so a subclass links under its own name; called from a base
    // constructor, it would still name the base.
    const std::string className = BareTypeName(typeid(*this));
    Controllers::BaseUIStateMachine::GetInstance().LinkToState(
        {this, className, Bind<static_cast<void (Self::*)()>(&Self::Show)>(this),
         Bind<static_cast<void (Self::*)()>(&Self::Hide)>(this), back});
}

void Presentation::Show(Callback action) {
    if (!IsShowAvailable()) return;
    if (isCreated()) {
        // A show still in its delay lands here as well, so this callback can run before
        // OnFinishShowing.
        if (!hideAnimationRunning_) {
            if (action) action();
            return;
        }
        // The running hide ends now; its delay dies with it and its callback never runs.
        OnStartHiding();
        OnFinishHiding();
    }
    // Create does nothing on a created node, so an interrupted hide must have disposed it by now.
    Create(true);
    OnStartShowing();
    FinishAfter(true, showingAnimationTime, std::move(action));
}

void Presentation::Hide(Callback action) {
    if (!isCreated()) return;
    // Hiding 0.1 s into a 0.3 s show drops the remaining 0.2 s and starts the full hiding time.
    KillShowing();
    OnStartHiding();
    FinishAfter(false, hidingAnimationTime, std::move(action));
}

void Presentation::FinishAfter(bool showing, float time, Callback action) {
    // The handle is cleared first so that OnFinishHiding does not destroy the sequence running
    // this code; the callback comes last and sees the finished state.
    auto finish = [this, showing, done = std::move(action)] {
        (showing ? showingTween_ : hidingTween_) = {};
        if (showing)
            OnFinishShowing();
        else
            OnFinishHiding();
        if (done) done();
    };
    if (time <= 0.f) {
        finish();
        return;
    }
    Delay(time, std::move(finish));
    (showing ? showingTween_ : hidingTween_) = Sequence();
}

void Presentation::InstantHide() {
    if (!isCreated()) return;
    KillShowing();
    OnStartHiding();
    OnFinishHiding();
}

void Presentation::Toggle(Callback action) {
    if (isCreated())
        Hide(std::move(action));
    else
        Show(std::move(action));
}

void Presentation::KillShowing() {
    if (showingTween_.IsValid()) DestroySequence(showingTween_, false);
    showingTween_ = {};
    // A dropped show never finishes, so it must not stay "showing".
    showAnimationRunning_ = false;
}

void Presentation::OnStartShowing() {
    showAnimationRunning_ = true;
    // Collected before locking, since LockContent walks this list.
    CollectInteractableButtons();
    if (shouldLockContentOnStartShowing) LockContent();
}

void Presentation::OnStartHiding() {
    hideAnimationRunning_ = true;
    LockContent();
}

void Presentation::OnFinishShowing() {
    showAnimationRunning_ = false;
    UnlockContent();
}

void Presentation::OnFinishHiding() {
    // The hide's delay goes too when the hide ends early, even if deactivation would miss it.
    if (hidingTween_.IsValid()) DestroySequence(hidingTween_, false);
    hidingTween_ = {};
    showAnimationRunning_ = false;
    hideAnimationRunning_ = false;
    // Forces the flag so that UnlockContent passes its early return and enables the collected
    // buttons whatever the lock was.
    contentLocked_ = true;
    UnlockContent();
    Dispose();
}

Presentation::Presentation() {
    constexpr std::size_t kButtonsRoom = 8;
    interactableButtons_.reserve(kButtonsRoom);
}

void Presentation::CollectInteractableButtons() {
    ClearInteractableButtons();
    ForEachBelow<Entities::Button>(
        false, true, [this](Entities::Button& button) { interactableButtons_.push_back(&button); });
}

void Presentation::LockContent() {
    // A hide that interrupts a locked show finds the lock held, so the buttons are not disabled
    // twice.
    if (contentLocked_) return;
    contentLocked_ = true;
    for (Entities::Button* button : interactableButtons_) button->DisableInteractions();
}

void Presentation::UnlockContent() {
    if (!contentLocked_) return;
    contentLocked_ = false;
    for (Entities::Button* button : interactableButtons_) button->EnableInteractions();
}

}  // namespace Tavrin::Presentations

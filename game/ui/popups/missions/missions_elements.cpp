/*
 * Drives the rows of the missions popup from the state of the missions behind them. A row works
 * out its state from its mission, raises the one container that belongs to it, and that container
 * fills its texts, buttons and lights from the row's mission as it is enabled. A progress bar then
 * runs from the value last seen to the current one and, if the mission is ready at the end, moves
 * the row on to its claim container. A press or a rewarded ad there goes back through the row to
 * complete the mission. Rows are pooled, so their state is rebuilt each time they are taken out.
 */
#include "game/ui/popups/missions/missions_claim_buttons.h"
#include "game/ui/popups/missions/missions_element.h"
#include "game/ui/popups/missions/missions_element_containers.h"
#include "game/ui/popups/missions/missions_progress.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/tween/ease.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/core/times.h"
#include "framework/directors/director.h"
#include "framework/entities/text.h"
#include "framework/services/develop.h"
#include "framework/templates/children.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "game/progression/items/skins.h"
#include "game/progression/missions/missions_manager.h"
#include "game/progression_events.h"
#include "game/tools.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/ui/previews/renderer_preview.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Entities {

using engine::tween::Ease;
using engine::tween::EaseParams;
using engine::tween::LoopType;
using Managers::BaseMission;
using Managers::MissionsManager;
using Managers::MissionState;
using State = MissionsElementState;

namespace {

// The popup's widgets fill themselves only once the game's managers are up.
bool Started() {
    return Directors::Director::IsApplicationStarted();
}

// Scale 0.5 at once, an elastic settle to full, then a pulse for ever: a button that asks to be
// tapped.
void PopAndPulse(Tavrin::Entities::Node& node) {
    // Enabling a button again would otherwise leave the old endless pulse running beside the new
    // one.
    node.StopTweens();
    node.SetScale(0.5f);
    // The pulse is a sequence of its own, started when the 1.5 second pop ends, so that its loop
    // does not repeat the pop. One beat takes 0.8 seconds: 0.4 down to 0.9 and 0.4 back to full.
    node.Sequence(
        {node.Scale(1.5f, 1.f).SetEase(Ease::OutElastic, EaseParams::Elastic(0.f, 1.f)), node.Finish([&node] {
             node.Sequence({node.Scale(0.4f, 0.9f).SetEase(Ease::InOutSine),
                            node.Scale(0.4f, 1.f).SetEase(Ease::InOutSine), node.Loops()});
         })});
}

// Gives null in three cases alike: no row, a row without a mission, and a mission of another type.
// Callers need just one check.
template <class T>
T* RowMission(const BaseMissionsElement* row) {
    return row ? dynamic_cast<T*>(row->GetBaseMission()) : nullptr;
}

void CloseCurrentPopup() {
    using Tavrin::Controllers::BaseUIStateMachine;
    if (BaseUIStateMachine::HasInstance()) BaseUIStateMachine::GetInstance().CloseCurrentPopup();
}

// After the skin master's claim: in the menu without an unlock presentation the game resets so
// the new glider is worn; the popup closes in every case.
void AfterSkinClaim() {
    if (!Managers::SettingsManager::settings().isUnlockPresentationEnabled &&
        Managers::StatesManager::IsGlobalStateMenu())
        Events::RequestCustomReset(0);
    CloseCurrentPopup();
}

}  // namespace

// ---- BaseMissionsElement ---------------------------------------------------------------------

void BaseMissionsElement::Awake() {
    Node::Awake();
}

const Templates::Children<BaseMissionsElement>& BaseMissionsElement::ChildTable() {
    using C = Templates::Children<BaseMissionsElement>;
    // ResetContainers uses all three pointers without a check, so none of these children may
    // become optional.
    static const C table{
        C::Required(std::string(kInProgressContainer), &BaseMissionsElement::inProgressContainer_),
        C::Required(std::string(kClaimContainer), &BaseMissionsElement::claimContainer_),
        C::Required(std::string(kCompleteContainer), &BaseMissionsElement::completeContainer_)};
    return table;
}

void BaseMissionsElement::Subscribe() {
    Node::Subscribe();
    Connect(ProgressionEvents::ActiveMissionStateChanged,
            Bind<&BaseMissionsElement::OnActiveMissionStateChanged>(this));
}

// The order matters. Containers go down first because ResetState forgets the running one without
// lowering it, and the size comes last because it is read from the container that ResetState
// raises.
void BaseMissionsElement::OnCreate() {
    Node::OnCreate();
    SetScale(1.f);
    ResetContainers();
    ResetState();
    ResetSize();
}

// Only lowers the containers; the state and the running container keep their old values until
// OnCreate resets them on the next use.
void BaseMissionsElement::OnDispose() {
    Node::OnDispose();
    ResetContainers();
}

Tavrin::Entities::Node* BaseMissionsElement::ContainerOf(State state) const {
    // There is no default case, so a compiler that checks enum switches can point out a state
    // added later without a container.
    switch (state) {
        case State::InProgress:
            return inProgressContainer_;
        case State::Claim:
            return claimContainer_;
        case State::Complete:
            return completeContainer_;
        case State::None:
            break;
    }
    return nullptr;
}

// Asking for the state the row already has does nothing, so the container is not enabled again and
// its texts are not refilled. State None has no container and leaves the row with nothing raised.
void BaseMissionsElement::ChangeState(State state) {
    if (state == state_) return;
    if (runningContainer_) runningContainer_->Deactivate();
    state_ = state;
    runningContainer_ = ContainerOf(state);
    if (!runningContainer_) return;
    runningContainer_->Activate();
    runningContainer_->SetLocalPosition(0.f, 0.f, 0.f);
}

// Without a mission the reach, current and previous values all read as 0 and the mission state as
// None, so an empty row can be queried like any other.
float BaseMissionsElement::GetMissionReachValue() {
    const BaseMission* mission = GetBaseMission();
    return mission ? mission->GetReachValue() : 0.f;
}

float BaseMissionsElement::GetMissionCurrentValue() {
    const BaseMission* mission = GetBaseMission();
    return mission ? mission->GetCurrentValue() : 0.f;
}

float BaseMissionsElement::GetMissionPreviousValue() {
    const BaseMission* mission = GetBaseMission();
    return mission ? mission->GetPreviousValue() : 0.f;
}

MissionState BaseMissionsElement::GetMissionState() {
    const BaseMission* mission = GetBaseMission();
    return mission ? mission->GetMissionState() : MissionState::None;
}

// Does not change the row's own state; that is left to OnActiveMissionStateChanged and to the end
// of the bar's run.
void BaseMissionsElement::FinishMission() {
    if (BaseMission* mission = GetBaseMission()) mission->FinishMission();
}

void BaseMissionsElement::UpdateMissionPreviousValue() {
    if (BaseMission* mission = GetBaseMission()) mission->UpdatePreviousValue();
}

// The mission passed in is not compared with the row's own, so a change in one mission makes each
// subscribed row work out its state again. The state comes before the size, which depends on the
// raised container. The bars are replayed here because a row that stays in progress is not enabled
// again and would not start its run by itself.
void BaseMissionsElement::OnActiveMissionStateChanged(BaseMission* mission) {
    UpdateState();
    ResetSize();
    if (mission && mission->IsMissionReady()) Refresh();
}

void BaseMissionsElement::ResetContainers() {
    for (Tavrin::Entities::Node* container : {inProgressContainer_, claimContainer_, completeContainer_})
        container->Deactivate();
}

// Clearing the state first gets past the early return in ChangeState. A reused row that was in
// progress and is so again would otherwise keep its container down.
void BaseMissionsElement::ResetState() {
    state_ = State::None;
    runningContainer_ = nullptr;
    ChangeState(GetActualState());
}

void BaseMissionsElement::UpdateState() {
    ChangeState(GetActualState());
}

// With no running container the row keeps its last size.
void BaseMissionsElement::ResetSize() {
    if (runningContainer_) SetSize(runningContainer_->GetWidth(), runningContainer_->GetHeight());
}

// Decides from both the mission's state and how much of the progress was shown. A ready mission
// last seen at 6 and now at 10 gives InProgress, so the player sees the bar fill; once 10 has been
// seen it gives Claim. Any state other than Completed or Ready, including the None of an empty
// row, counts as in progress.
State BaseMissionsElement::GetActualState() {
    switch (GetMissionState()) {
        case MissionState::Completed:
            return State::Complete;
        case MissionState::Ready:
            // The bar first catches up with what was reached while the popup was away.
            return GetMissionPreviousValue() < GetMissionCurrentValue() ? State::InProgress : State::Claim;
        default:
            return State::InProgress;
    }
}

void BaseMissionsElement::Refresh() {
    if (runningContainer_)
        if (auto* container = runningContainer_->object().GetComponent<BaseMissionsElementContainer>())
            container->Refresh();
}

// The second search runs only when the first finds nothing, and the result is null if both fail.
// The rewarded claim button does not derive from MissionsElementButtonClaim, so a claim made
// through it also takes the plain button's node.
Tavrin::Entities::Node* BaseMissionsElement::ClaimButtonNode() const {
    if (auto* button = object().GetComponentInChildren<MissionsElementButtonClaim>()) return button;
    return object().GetComponentInChildren<MissionsElementButtonClaim>(true);
}

void MissionsElementMission::CompleteMission() {
    if (mission) mission->CompleteMission(ClaimButtonNode());
}

void MissionsElementCurrency::CompleteMission() {
    if (mission) mission->CompleteMission(ClaimButtonNode());
}

// Passes no node, unlike the coin rows, because the reward is a glider and no coins fly.
void MissionsElementItem::CompleteMission() {
    if (mission) mission->CompleteMission();
}

// ---- Containers ------------------------------------------------------------------------------

void BaseMissionsElementContainer::Refresh() {
    // Bars also refresh themselves when enabled, so this serves a container that is already up.
    std::vector<MissionsProgress*> bars;
    object().GetComponentsInChildren(bars);
    for (MissionsProgress* bar : bars) bar->Refresh();
}

const Templates::Children<MissionsElementContainer>& MissionsElementContainer::ChildTable() {
    using C = Templates::Children<MissionsElementContainer>;
    static const C table{C::Optional("decorationLights1", &MissionsElementContainer::decorationLights1_),
                         C::Optional("decorationLights2", &MissionsElementContainer::decorationLights2_)};
    return table;
}

void MissionsElementContainer::Awake() {
    BaseMissionsElementContainer::Awake();
}

// Turning and fading are separate sequences so that each loops on its own. The incremental loop
// adds to the angle reached, 50, 100, 150 degrees and so on, where a plain restart would snap back
// every second. The fade goes there and back in two seconds.
void MissionsElementContainer::Glow(Tavrin::Entities::Node& lights, float turn, float from, float to) {
    lights.StopTweens();
    lights.SetFade(from);
    lights.Sequence(
        {lights.RotateBy(1.f, turn).SetEase(Ease::Linear), lights.Loops(-1, LoopType::Incremental)});
    lights.Sequence({lights.Fade(1.f, to).SetEase(Ease::InOutCubic),
                     lights.Fade(1.f, from).SetEase(Ease::InOutCubic), lights.Loops()});
}

void MissionsElementContainer::OnEnable() {
    BaseMissionsElementContainer::OnEnable();
    // Looked up before Fill, which reads the mission through it, and kept for later enables.
    if (!element_) element_ = object().GetComponentInParent<BaseMissionsElement>();
    // A container enabled before the application has started stays unfilled until it is enabled
    // again.
    if (!Started()) return;
    Fill();
    // The two lights turn in opposite directions and fade in opposite phase: one dims from 1 to
    // 0.7 while the other brightens from 0.7 to 1.
    if (decorationLights1_) Glow(*decorationLights1_, kLightsTurn, 1.f, 0.7f);
    if (decorationLights2_) Glow(*decorationLights2_, -kLightsTurn, 0.7f, 1.f);
}

const Templates::Children<MissionsElementContainerMission>& MissionsElementContainerMission::ChildTable() {
    using C = Templates::Children<MissionsElementContainerMission>;
    // The base class's table comes first, so the decoration lights are bound along with the texts.
    static const C table{MissionsElementContainer::ChildTable(),
                         {C::Required("textDescription", &MissionsElementContainerMission::textDescription_),
                          C::Required("textReward", &MissionsElementContainerMission::textReward_)}};
    return table;
}

void MissionsElementContainerMission::Awake() {
    MissionsElementContainer::Awake();
}

Managers::MissionWithCoinReward* MissionsElementContainerMission::Mission() const {
    return RowMission<Managers::MissionWithCoinReward>(element());
}

// A row without a coin mission leaves both texts as they were.
void MissionsElementContainerMission::Fill() {
    const Managers::MissionWithCoinReward* mission = Mission();
    if (!mission) return;
    textDescription_->SetText(mission->GetDescription());
    textReward_->SetText(Tools::ShortenNumber(static_cast<float>(mission->GetCoinsReward())));
}

const Templates::Children<MissionsElementContainerMissionInProgress>&
MissionsElementContainerMissionInProgress::ChildTable() {
    using C = Templates::Children<MissionsElementContainerMissionInProgress>;
    static const C table{
        MissionsElementContainerMission::ChildTable(),
        {C::Required("buttonComplete", &MissionsElementContainerMissionInProgress::buttonComplete_),
         C::Required("buttonSkip", &MissionsElementContainerMissionInProgress::buttonSkip_)}};
    return table;
}

void MissionsElementContainerMissionInProgress::Awake() {
    MissionsElementContainerMission::Awake();
    if (buttonSkip_) {
        buttonSkip_->SetIncentivizedTag(std::string(kSkipTag));
        buttonSkip_->SetIncentivizedAction([this] { OnSkipSucceeded(); });
    }
    // Handlers are added in Awake and not in OnEnable, since each enable would add one more and a
    // single press would then finish the mission several times.
    if (buttonComplete_)
        buttonComplete_->pointerClick +=
            Bind<&MissionsElementContainerMissionInProgress::OnCompleteButtonPressed>(this);
}

void MissionsElementContainerMissionInProgress::Fill() {
    MissionsElementContainerMission::Fill();
    if (buttonSkip_) {
        // Reach 10 with 4 done shows the skip. At 10 of 10 it is hidden, which also covers a ready
        // mission whose row is still in progress while its bar catches up. The comparison is
        // strict, so a reach of 0 never offers a skip.
        if (element() && element()->GetMissionReachValue() > element()->GetMissionCurrentValue())
            buttonSkip_->Activate();
        else
            buttonSkip_->Deactivate();
    }
    if (buttonComplete_) {
        if (Develop::IsEnabled()) {
            buttonComplete_->Activate();
            PopAndPulse(*buttonComplete_);
        } else {
            buttonComplete_->Deactivate();
        }
    }
}

// Runs as the rewarded action and ends the mission the same way as the develop button.
void MissionsElementContainerMissionInProgress::OnSkipSucceeded() {
    if (element()) element()->FinishMission();
}

void MissionsElementContainerMissionInProgress::OnCompleteButtonPressed() {
    if (element()) element()->FinishMission();
}

const Templates::Children<MissionsElementContainerCurrency>& MissionsElementContainerCurrency::ChildTable() {
    using C = Templates::Children<MissionsElementContainerCurrency>;
    static const C table{MissionsElementContainer::ChildTable(),
                         {C::Required("textReward", &MissionsElementContainerCurrency::textReward_)}};
    return table;
}

void MissionsElementContainerCurrency::Awake() {
    MissionsElementContainer::Awake();
}

// The cast fails for a master mission that gives a glider, and the text is then left alone.
void MissionsElementContainerCurrency::Fill() {
    const auto* master = RowMission<Managers::CompleteMissionsWithCoinReward>(element());
    if (master) textReward_->SetText(Tools::ShortenNumber(static_cast<float>(master->GetCoinsReward())));
}

const Templates::Children<MissionsElementContainerItem>& MissionsElementContainerItem::ChildTable() {
    using C = Templates::Children<MissionsElementContainerItem>;
    static const C table{MissionsElementContainer::ChildTable(),
                         {C::Required("preview", &MissionsElementContainerItem::preview_)}};
    return table;
}

void MissionsElementContainerItem::Awake() {
    MissionsElementContainer::Awake();
}

void MissionsElementContainerItem::Fill() {
    const auto* master = RowMission<Managers::CompleteMissionsWithNewSkinReward>(element());
    if (!master) return;
    // Every mission glider owned: nothing to show.
    const Items::GliderSkin* glider = master->GetReward();
    if (!glider) return;
    // The local copy lets the delegate hold the preview itself and not this container. Both
    // captured pointers must stay valid for as long as the delegate can be called.
    RendererPreview* preview = preview_;
    preview_->RenderWithDelegate([preview, glider] {
        return Managers::RendererManager::RenderMission<Items::GliderSkin>(preview->GetTexture(), *glider);
    });
}

// ---- Buttons ---------------------------------------------------------------------------------

void MissionsElementButtonClaim::OnEnable() {
    Button::OnEnable();
    PopAndPulse(*this);
}

BaseMissionsElement* MissionsElementButtonClaim::Element() const {
    return object().GetComponentInParent<BaseMissionsElement>();
}

// The row is looked up at each press, not cached; a button outside any row does nothing more than
// the base click.
void MissionsElementButtonClaim::OnPointerClick() {
    Button::OnPointerClick();
    if (BaseMissionsElement* row = Element()) row->CompleteMission();
}

// The claim goes first because it needs the row, which the popup holds only while it shows.
void MissionsElementButtonClaimItem::OnPointerClick() {
    MissionsElementButtonClaim::OnPointerClick();
    AfterSkinClaim();
}

void MissionsElementButtonClaimIncentivized::Awake() {
    IncentivizedButton::Awake();
    SetIncentivizedTag(std::string(kTag));
    // The call is virtual, so the item version gets its own OnRewarded without an Awake of its
    // own.
    SetIncentivizedAction([this] { OnRewarded(); });
}

void MissionsElementButtonClaimIncentivized::OnEnable() {
    IncentivizedButton::OnEnable();
    ResetIcons();
    Reset();
    PopAndPulse(*this);
}

BaseMissionsElement* MissionsElementButtonClaimIncentivized::Element() const {
    return object().GetComponentInParent<BaseMissionsElement>();
}

void MissionsElementButtonClaimIncentivized::OnRewarded() {
    if (BaseMissionsElement* row = Element()) row->CompleteMission();
}

// Same order as the plain item button: claim through the row, then reset and close.
void MissionsElementButtonClaimItemIncentivized::OnRewarded() {
    MissionsElementButtonClaimIncentivized::OnRewarded();
    AfterSkinClaim();
}

// ---- Progress and counter --------------------------------------------------------------------

const Templates::Children<MissionsProgress>& MissionsProgress::ChildTable() {
    using C = Templates::Children<MissionsProgress>;
    // The foreground is a child of the background, hence the path in its name.
    static const C table{
        C::Required("progressBackground", &MissionsProgress::progressBackground_),
        C::Required("progressBackground/progressForeground", &MissionsProgress::progressForeground_),
        C::Required("textProgress", &MissionsProgress::textProgress_)};
    return table;
}

void MissionsProgress::Awake() {
    Node::Awake();
    // The background's width stands for a full bar; Show sizes the foreground as a share of it.
    fullWidth_ = progressBackground_->GetWidth();
}

void MissionsProgress::OnEnable() {
    Node::OnEnable();
    Refresh();
}

// With a full width of 200, a value of 4 out of 10 gives a bar 80 wide. A value of 12 out of 10
// fills the bar and no more, though the text still shows 12. Fractions met during the run are cut
// off in the text, so 3.7 reads as 3.
void MissionsProgress::Show(float value, float reach) {
    textProgress_->SetData({static_cast<int>(value), static_cast<int>(reach)});
    // A target of nothing reads as done once reached.
    float fill = reach > 0.f ? value / reach : 0.f;
    // Relies on the order of the MissionState values: Ready and those after it count as reached.
    if (reach <= 0.f && element_ && element_->GetMissionState() >= MissionState::Ready) fill = 1.f;
    progressForeground_->SetWidth(fullWidth_ * std::clamp(fill, 0.f, 1.f));
}

// With 3 seen, 7 reached and a target of 10, the bar shows 3 at once, waits one second and reaches
// 7 at the end of the next. If nothing is new the run is flat, but its end still checks for a
// claim.
void MissionsProgress::Refresh() {
    if (!Started()) return;
    if (!element_) element_ = object().GetComponentInParent<BaseMissionsElement>();
    if (!element_ || !element_->GetBaseMission()) return;
    const float previous = element_->GetMissionPreviousValue();
    const float current = element_->GetMissionCurrentValue();
    const float reach = element_->GetMissionReachValue();
    // Drops a run still under way, along with its closing step, so that two runs do not write to
    // the same bar.
    StopTweens();
    Show(previous, reach);
    BaseMissionsElement* row = element_;
    Sequence({Delay(kRunDelay),
              Value(kRunTime, previous, current, [this, reach](float v) { Show(v, reach); })
                  .SetEase(Ease::OutSine),
              Finish([row] {
                  // The state is read when the run ends. A completed mission fails the test and
                  // keeps its row, and a row already in Claim is left alone by ChangeState.
                  if (row->GetMissionState() == MissionState::Ready) row->ChangeState(State::Claim);
              })});
    // Seen now, not at the end of the run: reopening the popup does not run it again.
    element_->UpdateMissionPreviousValue();
}

// Gives no target before the application has started, so the missions manager is not asked too
// early.
std::optional<std::int64_t> MissionsCounter::Target() const {
    if (!Started()) return std::nullopt;
    return MissionsManager::GetNextMissionsTime();
}

}  // namespace Tavrin::Application::Entities

/*
 * Shows the active missions as a column of pooled rows, the master mission's row created first.
 * Rows are made when the popup starts to show and cleared once it has finished hiding; a reset of
 * the mission list in between clears and rebuilds them. The popup keeps no list of its rows:
 * layout and clearing ask the pools for them by their common base type. Mission state, read afresh
 * from the manager on each call, decides whether the popup may close and how long the close button
 * waits.
 */
#include "game/ui/popups/missions/missions.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/tween/ease.h"
#include "framework/managers/pools_manager.h"
#include "framework/pools/pool.h"
#include "framework/templates/children.h"
#include "framework/templates/component_types.h"
#include "game/events.h"
#include "game/progression/missions/missions_manager.h"
#include "game/progression_events.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/ui/kit/incentivized_button.h"
#include "game/ui/popups/missions/missions_claim_buttons.h"
#include "game/ui/popups/missions/missions_element.h"
#include "game/ui/popups/missions/missions_element_containers.h"
#include "game/ui/popups/missions/missions_elements.h"
#include "game/ui/popups/missions/missions_progress.h"
#include "game/world/entities/entity_types.h"

namespace Tavrin::Application::Popups {

using engine::tween::Ease;
using Entities::BaseMissionsElement;
using Managers::BaseMission;
using Managers::MissionsManager;
using Tavrin::Managers::PoolsManager;

namespace {

// A row from its pool under `parent`, named for the taps that find it, holding `mission`.
template <class Row, class Mission>
void CreateRow(Tavrin::Entities::Node* parent, Mission* mission, std::string name) {
    // Checked first so that a missing template costs one row and a log line, and the other rows
    // still appear.
    if (PoolsManager::Find(typeid(Row)) == nullptr) {
        spdlog::error("There is no template of the row <b>{}</b>; the missions popup leaves it out.", name);
        return;
    }
    // The callback captures locals by reference and moves the name out, so it must run once,
    // before CreateRow returns.
    PoolsManager::CreateElement<Row>([&](Tavrin::Entities::Node& node) {
        node.SetParent(parent, false);
        node.SetName(std::move(name));
        // The cast is unchecked: it relies on the pool found for Row handing out nodes of that
        // type. The row only borrows the mission.
        static_cast<Row&>(node).mission = mission;
    });
}

}  // namespace

const Templates::Children<Missions>& Missions::ChildTable() {
    using C = Templates::Children<Missions>;
    // Built once, on the first call, on top of the base popup's table. Both children are marked
    // required because the methods below use them without a null check.
    static const C table{ButtonsPopup::ChildTable(),
                         {C::Required("foreground/rows", &Missions::rows_),
                          C::Required("foreground/nextMissions", &Missions::nextMissionsButton_)}};
    return table;
}

void Missions::Awake() {
    ButtonsPopup::Awake();
    nextMissionsButton_->SetIncentivizedTag(std::string(kResetMissionsTag));
    // The action touches no rows; they are rebuilt in OnActiveMissionsListReset when that event
    // arrives. It captures nothing, so it does not depend on this popup.
    nextMissionsButton_->SetIncentivizedAction([] { MissionsManager::CreateNewActiveMissionsList(); });
}

void Missions::Subscribe() {
    ButtonsPopup::Subscribe();
    // A second call must not connect the handlers again, or one reset would rebuild the rows
    // twice. The base call stands before this test and runs every time.
    if (subscribed_) return;
    subscribed_ = true;
    using E = Application::Events;
    Connect(E::ActiveMissionsListReset, Bind<&Missions::OnActiveMissionsListReset>(this));
    Connect(Application::ProgressionEvents::ActiveMissionStateChanged,
            Bind<&Missions::OnActiveMissionStateChanged>(this));
}

void Missions::Unsubscribe() {
    ButtonsPopup::Unsubscribe();
    // Without this the next Subscribe would return early and the popup would miss both events.
    subscribed_ = false;
}

void Missions::OnStartShowing() {
    ButtonsPopup::OnStartShowing();
    CreateElements();
}

void Missions::OnFinishShowing() {
    ButtonsPopup::OnFinishShowing();
    // The day's showing counts once the popup has been seen: one closed while it came in (the
    // menu it opened over switched away) is still due.
    ManageAutoShow();
}

void Missions::OnStartHiding() {
    ButtonsPopup::OnStartHiding();
    Entities::IncentivizedButton* button = nextMissionsButton_;
    // Deactivation comes last in the sequence, since the fade could not be seen on an inactive
    // button.
    button->Sequence(
        {button->Fade(0.1f, 0.f).SetEase(Ease::InSine), button->Finish([button] { button->Deactivate(); })});
}

void Missions::OnFinishHiding() {
    ButtonsPopup::OnFinishHiding();
    // Rows are cleared only now, so they stay in view through the hiding animation.
    ClearElements();
}

void Missions::UpdateButtons() {
    ButtonsPopup::UpdateButtons();
    // A fade-out left from OnStartHiding would end by deactivating the button, so tweens stop
    // before it is activated again. It then stays invisible for 0.5 seconds and is fully shown
    // after 0.7.
    nextMissionsButton_->StopTweens();
    nextMissionsButton_->Activate();
    nextMissionsButton_->SetFade(0.f);
    nextMissionsButton_->Sequence(
        {nextMissionsButton_->Delay(0.5f), nextMissionsButton_->Fade(0.2f, 1.f).SetEase(Ease::OutSine)});
}

void Missions::CreateElements() {
    ResetIsCloseable();
    Tavrin::Entities::Node* parent = foreground;
    // A master of neither reward kind gets no row at all.
    BaseMission* master = MissionsManager::activeMasterMission();
    // With no master mission both casts give null and no row is made.
    if (auto* skin = dynamic_cast<Managers::CompleteMissionsWithNewSkinReward*>(master))
        CreateRow<Entities::MissionsElementItem>(parent, skin, std::string(kMasterRow));
    else if (auto* coins = dynamic_cast<Managers::CompleteMissionsWithCoinReward*>(master))
        CreateRow<Entities::MissionsElementCurrency>(parent, coins, std::string(kMasterRow));
    // Advances only for missions that reach CreateRow, so skipped ones leave no gap: if the second
    // of three pays no coins, the third is named with 1.
    int index = 0;
    for (BaseMission* active : MissionsManager::GetActiveMissions()) {
        auto* mission = dynamic_cast<Managers::MissionWithCoinReward*>(active);
        // A row has a mission or is not made: nothing later reads an empty one.
        if (!mission) {
            spdlog::warn("The active mission <b>{}</b> pays no coins; the missions popup leaves it out.",
                         active->currentStateKey());
            continue;
        }
        CreateRow<Entities::MissionsElementMission>(parent, mission,
                                                    std::string(kMissionRowPrefix) + std::to_string(index++));
    }
    // Runs after the last row is made, because the scale depends on the height of the whole
    // column.
    LayOutRows();
}

void Missions::LayOutRows() {
    const auto rows = PoolsManager::GetPoolsActiveElements<BaseMissionsElement>();
    float column = 0.f;
    for (const BaseMissionsElement* row : rows) column += row->GetHeight();
    // The size is unsigned, so for an empty list size - 1 would wrap to a huge number. One row has
    // no gap either.
    if (rows.size() > 1) column += kRowSpacing * static_cast<float>(rows.size() - 1);
    // More rows than "rows" holds (a config of more missions) are drawn smaller, so every claim
    // stays on the body and within reach.
    const float scale = column > rows_->GetHeight() && column > 0.f ? rows_->GetHeight() / column : 1.f;
    // Starts at the top edge of "rows" and moves down, placing each row by its centre; spare room
    // stays at the bottom. The rows are siblings of "rows" under the foreground, not its children,
    // so its local position has to be added. They stack in the order the pools return them.
    float y = rows_->GetLocalPositionY() + rows_->GetHeight() * 0.5f;
    for (BaseMissionsElement* row : rows) {
        const float height = row->GetHeight() * scale;
        row->SetScale(scale);
        row->SetLocalPosition(rows_->GetLocalPositionX(), y - height * 0.5f, 0.f);
        y -= height + kRowSpacing * scale;
    }
}

void Missions::ClearElements() {
    // Clears the pool of every row type derived from the base, so a new type needs no change here.
    for (Pool* pool : PoolsManager::GetPools<BaseMissionsElement>()) pool->Clear();
}

void Missions::ManageAutoShow() {
    if (MissionsManager::IsAutoShowNeeded()) MissionsManager::RegisterAutoShow();
}

void Missions::OnActiveMissionsListReset() {
    // Nothing is lost by ignoring a reset while hidden or hiding: the next showing reads the list
    // anew. Rebuilding during the animation would swap rows in a popup on its way out.
    if (!object().activeInHierarchy() || isHideAnimationRunning()) return;
    // CreateElements only adds rows, so without this the old ones would remain beside the new.
    ClearElements();
    CreateElements();
}

void Missions::OnActiveMissionStateChanged(BaseMission* /*mission*/) {
    if (!object().activeInHierarchy() || isHideAnimationRunning()) return;
    // The mission passed in is ignored because closing depends on the whole set, not on the one
    // that changed.
    UpdateIsCloseable();
}

bool Missions::IsCloseable() {
    const Managers::MasterMission* master = MissionsManager::activeMasterMission();
    // A ready mission keeps the popup open unless the master is ready as well. No master counts as
    // one that is not ready.
    return !MissionsManager::IsAnyMissionReady() || (master && master->IsMissionReady());
}

bool Missions::IsDelayCloseable() {
    const Managers::MasterMission* master = MissionsManager::activeMasterMission();
    if (!master || master->IsMissionCompleted()) return false;
    // With three active missions, two completed give no delay and three do; a ready master is
    // enough by itself. An empty active list also passes, as 0 >= 0, provided there is an
    // uncompleted master.
    return MissionsManager::GetActiveCompletedMissions().size() >=
               MissionsManager::GetActiveMissions().size() ||
           master->IsMissionReady();
}

float Missions::GetCloseButtonShowDelay() {
    return IsDelayCloseable() ? kDelayedCloseTime : ButtonsPopup::GetCloseButtonShowDelay();
}

glm::vec3 Missions::GetAnimationPosition() {
    // Only x follows the popup's width: a width of 700 gives 350 - 50 = 300.
    return {GetWidth() * 0.5f - 50.f, -190.f, 0.f};
}

}  // namespace Tavrin::Application::Popups

namespace Tavrin::Application::Entities {

// Pairs each class with a base and the string it is registered under. Types that build on another
// one in this list come after it, so keep that order when adding more.
void RegisterMissionsTypes() {
    using namespace EntityTypes;
    using Tavrin::Entities::Node;
    using Templates::ComponentTypes;
    ComponentTypes::Register<Popups::Missions, Popups::BasePopup>("Tavrin.Application.Popups.Missions");
    Concrete<MissionsElementMission, Node>("MissionsElementMission");
    Concrete<MissionsElementCurrency, Node>("MissionsElementCurrency");
    Concrete<MissionsElementItem, Node>("MissionsElementItem");
    Concrete<MissionsElementContainerMission, Node>("MissionsElementContainerMission");
    Concrete<MissionsElementContainerMissionInProgress, MissionsElementContainerMission>(
        "MissionsElementContainerMissionInProgress");
    Concrete<MissionsElementContainerCurrency, Node>("MissionsElementContainerCurrency");
    Concrete<MissionsElementContainerItem, Node>("MissionsElementContainerItem");
    Concrete<MissionsElementButtonClaim, Tavrin::Entities::Button>("MissionsElementButtonClaim");
    Concrete<MissionsElementButtonClaimItem, MissionsElementButtonClaim>("MissionsElementButtonClaimItem");
    Concrete<MissionsElementButtonClaimIncentivized, IncentivizedButton>(
        "MissionsElementButtonClaimIncentivized");
    Concrete<MissionsElementButtonClaimItemIncentivized, MissionsElementButtonClaimIncentivized>(
        "MissionsElementButtonClaimItemIncentivized");
    Concrete<MissionsProgress, Node>("MissionsProgress");
    Concrete<MissionsCounter, Node>("MissionsCounter");
}

}  // namespace Tavrin::Application::Entities

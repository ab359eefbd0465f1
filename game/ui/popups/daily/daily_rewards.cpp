/*
 * Lays the daily rewards out as a grid of pooled cells and pays out the one that is due. The
 * configured steps become plain rows of data, the builder turns these into groups and cells, and
 * each cell, on being enabled, picks its state from the rewards manager and switches on the
 * container that draws it. A claim goes from the popup to the claimable cell and on to the
 * manager, which calls back into the cell to pay. The state change that follows makes the popup
 * clear and rebuild the grid, so a cell's index and value must be set before it is enabled, and no
 * pointer to a cell should be kept across a claim.
 */
#include "game/ui/popups/daily/daily_rewards.h"
#include "game/ui/popups/daily/daily_rewards_counter.h"
#include "game/ui/popups/daily/daily_rewards_element.h"
#include "game/ui/popups/daily/daily_rewards_element_containers.h"
#include "game/ui/popups/daily/daily_rewards_group.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/render/sprite.h"
#include "engine/tween/ease.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/core/times.h"
#include "framework/entities/button.h"
#include "framework/entities/text.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/rewards_manager.h"
#include "framework/pools/pool.h"
#include "framework/templates/children.h"
#include "framework/templates/component_types.h"
#include "game/events.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/items/items_manager.h"
#include "game/tools.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/ui/previews/renderer_manager.h"
#include "game/ui/previews/renderer_preview.h"
#include "game/world/entities/entity_types.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Popups {

using engine::tween::Ease;
using Entities::DailyRewardsElement;
using Entities::DailyRewardsGroup;
using Tavrin::Managers::PoolsManager;
using Tavrin::Managers::RewardsManager;
using Builder = DailyRewards::Builder;

namespace {

constexpr float kRowSpacing = 24.f;
constexpr float kCellSpacing = 24.f;

// Checked before elements are created, so a missing template costs a logged gap in the grid while
// the remaining cells are still made.
bool HasPool(const std::type_info& type, const char* name) {
    if (PoolsManager::Find(type) != nullptr) return true;
    spdlog::error("There is no template of class <b>{}</b>; the daily rewards grid is incomplete.", name);
    return false;
}

template <class T>
T* TakeCell(Tavrin::Entities::Node& row, const Builder::CellData& data, int index, const char* name) {
    if (!HasPool(typeid(T), name)) return nullptr;
    return &PoolsManager::CreateElement<T>([&](Tavrin::Entities::Node& cell) {
        cell.SetParent(&row, false);
        auto& element = static_cast<DailyRewardsElement&>(cell);
        // The value and index go in through the setup callback because the cell and its containers
        // read them in OnEnable; a reused cell would otherwise come up with those of its last use.
        element.SetValue(data.value);
        element.SetIndex(index);
    });
}

}  // namespace

// ---- Grid data -------------------------------------------------------------------------------

Builder::DataController Builder::DataController::Make(std::span<const int> stepValues, int defaultCurrency,
                                                      int circle, int gliderCount) {
    DataController data;
    // A step value below 1 stands for a glider. Each circle moves on by as many gliders as it has
    // such steps: with two of them, circle 0 offers gliders 0 and 1 and circle 1 starts at glider
    // 2.
    const int gliderSteps =
        static_cast<int>(std::count_if(stepValues.begin(), stepValues.end(), [](int v) { return v < 1; }));
    // In 64 bits: a circle count at the top of its range times the glider steps.
    const std::int64_t base = std::int64_t{circle} * gliderSteps;
    // Take steps 10, 20, 0, 30, a default of 50 and one glider in all, with rows of two. Circle 0
    // gives the rows 10 and 20, glider 0, then 30. In circle 1 the base is 1, no glider is left,
    // and the rows are 10 and 20, then 50 and 30.
    int gliders = 0;
    Row open{};
    int filled = 0;
    // Does nothing to the list when the open row is empty, so a glider that follows a full row, or
    // a full last row, leaves no blank row behind.
    const auto close = [&] {
        if (filled > 0) data.rows.push_back(open);
        open = Row{};
        filled = 0;
    };
    for (const int v : stepValues) {
        CellData cell{RewardType::Currency, v};
        if (v < 1) {
            if (base + gliders < gliderCount) {
                // The row begun so far is closed first to keep the steps in order, so a single
                // coin cell in front of a glider ends up with a row to itself.
                close();
                data.rows.push_back(
                    Row{CellData{RewardType::Item, static_cast<int>(base + gliders)}, std::nullopt});
                ++gliders;
                continue;
            }
            cell.value = defaultCurrency;
            // Counted although it pays coins. The sum compared above therefore never falls, and
            // once the gliders have run out the later glider steps of the circle pay coins as
            // well.
            ++gliders;
        }
        // The index stays in range because a row is closed the moment it is full, which sets
        // filled back to 0.
        open[static_cast<std::size_t>(filled++)] = cell;
        if (filled == maxRowSize) close();
    }
    close();
    return data;
}

Builder::DataController Builder::DataController::FromGame() {
    const RewardsManager::RewardsData& config = RewardsManager::GetRewardsData();
    std::vector<int> values;
    values.reserve(config.stepValues.size());
    for (const RewardsManager::StepValue& step : config.stepValues) values.push_back(step.stepRewardCurrency);
    // Stays 0 when the count cannot be read, which makes Make turn the glider steps into coin
    // steps instead of losing the whole grid.
    int gliders = 0;
    try {
        gliders = Managers::ItemsManager::GetDailyGlidersCount();
    } catch (const std::exception& e) {
        spdlog::error("Daily rewards: no daily gliders to offer ({}); their steps pay coins.", e.what());
    }
    return Make(values, config.defaultStepRewardCurrency, RewardsManager::GetCurrentCircle(), gliders);
}

// ---- Grid ------------------------------------------------------------------------------------

void Builder::Build(Tavrin::Entities::Node& content) {
    if (!HasPool(typeid(DailyRewardsGroup), "DailyRewardsGroup")) return;
    const DataController data = DataController::FromGame();
    // Counts steps across the rows and becomes the cell's index, which is later compared with the
    // manager's current index, so it has to follow the order of the configured steps.
    int element = 0;
    float top = 0.f;
    for (const Row& row : data.rows) {
        auto& group = PoolsManager::CreateElement<DailyRewardsGroup>(
            [&content](Tavrin::Entities::Node& node) { node.SetParent(&content, false); });
        const bool pair = row[1].has_value();
        std::vector<DailyRewardsElement*> cells;
        for (const std::optional<CellData>& cell : row) {
            if (!cell) continue;
            // The order of the tests matters: a glider gets the item cell, then two coins in a row
            // get the small cells, and a coin alone in its row gets the wide cell if it is the
            // third step and the large one otherwise. With steps 10, 20, 30 and then a glider, 30
            // stands alone at index 2 and is wide.
            DailyRewardsElement* made = nullptr;
            if (cell->type == RewardType::Item)
                made = TakeCell<Entities::DailyRewardsElementItemLarge>(group, *cell, element,
                                                                        "DailyRewardsElementItemLarge");
            else if (pair)
                made = TakeCell<Entities::DailyRewardsElementCurrency>(group, *cell, element,
                                                                       "DailyRewardsElementCurrency");
            else if (element == 2)
                made = TakeCell<Entities::DailyRewardsElementCurrencyWide>(group, *cell, element,
                                                                           "DailyRewardsElementCurrencyWide");
            else
                made = TakeCell<Entities::DailyRewardsElementCurrencyLarge>(
                    group, *cell, element, "DailyRewardsElementCurrencyLarge");
            // Moves on even when no cell could be made, so the cells after a gap keep their own
            // step index.
            ++element;
            if (made != nullptr) cells.push_back(made);
        }
        // Rows stack down from the content's top; a pair sits side by side about the middle.
        float height = 0.f, width = 0.f;
        // A cell takes its size from the container it switches on in OnEnable, so the measuring
        // has to come after the cells are created.
        for (DailyRewardsElement* cell : cells) {
            height = std::max(height, cell->GetHeight());
            width += cell->GetWidth();
        }
        // Counts the gaps between cells. Raising the size to at least 1 keeps the unsigned
        // subtraction from wrapping when the row got no cells.
        width += kCellSpacing * static_cast<float>(std::max<std::size_t>(cells.size(), 1) - 1);
        group.SetSize(width, height);
        // Positions are those of centres, so the row sits half its height below the running top.
        // With a first row 300 high, its centre is at -150 and the next row starts at -324.
        group.SetLocalPosition(0.f, top - height * 0.5f, 0.f);
        // Two cells 200 wide make a row of 424: x starts at -212, the first centre lands on -112,
        // x moves on to 12 and the second centre lands on 112.
        float x = -width * 0.5f;
        for (DailyRewardsElement* cell : cells) {
            cell->SetLocalPosition(x + cell->GetWidth() * 0.5f, 0.f, 0.f);
            x += cell->GetWidth() + kCellSpacing;
        }
        top -= height + kRowSpacing;
    }
}

void Builder::Clear() {
    // The cells go back before their rows, which they hang under.
    if (PoolsManager::Find(typeid(DailyRewardsGroup)) == nullptr) return;
    // This clears by the base class, so it covers the coin and the item cells alike. With no row
    // template the function has already returned, and Build makes nothing in that case either.
    PoolsManager::ClearPools<DailyRewardsElement>();
    PoolsManager::ClearPool<DailyRewardsGroup>();
}

// ---- Popup -----------------------------------------------------------------------------------

const Templates::Children<DailyRewards>& DailyRewards::ChildTable() {
    using C = Templates::Children<DailyRewards>;
    // Takes over the children of the base popup and adds its own three, all of which the template
    // must have.
    static const C table{ButtonsPopup::ChildTable(),
                         {C::Required("foreground/content", &DailyRewards::content_),
                          C::Required("foreground/claim", &DailyRewards::buttonClaim_),
                          C::Required("foreground/none", &DailyRewards::buttonNone_)}};
    return table;
}

void DailyRewards::Awake() {
    ButtonsPopup::Awake();
    buttonClaim_->pointerClick += Bind<&DailyRewards::OnClaimButtonPressed>(this);
    buttonNone_->pointerClick += Bind<&DailyRewards::OnNoneButtonPressed>(this);
}

void DailyRewards::Subscribe() {
    ButtonsPopup::Subscribe();
    Connect(Tavrin::Events::RewardStateChanged, Bind<&DailyRewards::OnRewardStateChanged>(this));
}

// For a popup of 1080 by 1920 with a body 1000 high, x is 540 - 50 = 490 and y is 960 - 500 - 230
// = 230. A taller body lowers the point by half of what it grows.
glm::vec3 DailyRewards::GetAnimationPosition() {
    const float bodyHeight = foreground->GetHeight();
    return {GetWidth() * 0.5f - 50.f, GetHeight() * 0.5f - bodyHeight * 0.5f - 230.f, 0.f};
}

// The popup holds the player while a reward waits to be claimed. UpdateButtons uses the same
// answer to choose between the two buttons.
bool DailyRewards::IsCloseable() {
    return RewardsManager::GetState() != RewardsManager::State::Available;
}

void DailyRewards::OnStartShowing() {
    ButtonsPopup::OnStartShowing();
    // The grid is made anew for each showing, since the current step, the circle or the number of
    // gliders may have changed while the popup was closed.
    Rebuild();
}

void DailyRewards::OnStartHiding() {
    ButtonsPopup::OnStartHiding();
    for (Tavrin::Entities::Button* button : {buttonClaim_, buttonNone_}) {
        if (button == nullptr) continue;
        // The entrance may still be waiting out its delay; left running, it would scale the button
        // up again while the popup leaves.
        button->StopTweens();
        button->Sequence({button->Scale(kButtonPopTime, 0.f).SetEase(Ease::InSine)});
    }
    if (resetButton != nullptr) resetButton->Sequence({resetButton->Fade(0.1f, 0.f).SetEase(Ease::InSine)});
}

void DailyRewards::Rebuild() {
    // Build just adds rows, so the old ones have to be returned to their pools first or the grid
    // would be stacked twice.
    builder_.Clear();
    builder_.Build(*content_);
}

void DailyRewards::PopButtonIn(Tavrin::Entities::Button& button) {
    button.StopTweens();
    button.Activate();
    // The button is active but has no size during the delay, so it does not flash up before it
    // pops in.
    button.SetScale(0.f);
    button.Sequence(
        {button.Delay(kButtonShowDelay), button.Scale(kButtonPopTime, 1.f).SetEase(Ease::InSine)});
}

void DailyRewards::UpdateButtons() {
    ButtonsPopup::UpdateButtons();
    // The shake goes before the buttons are switched off and popped in, so it does not move a
    // button that is being set up again.
    noneShake_.Stop();
    for (Tavrin::Entities::Button* button : {buttonClaim_, buttonNone_})
        if (button != nullptr) button->Deactivate();
    // A popup that may be closed has nothing to claim, so it gets the "none" button; the claim
    // button appears just while a reward is available.
    Tavrin::Entities::Button* shown = IsCloseable() ? buttonNone_ : buttonClaim_;
    if (shown != nullptr) PopButtonIn(*shown);
}

void DailyRewards::OnRewardStateChanged() {
    // A popup that is hidden or on its way out can ignore the change: OnStartShowing rebuilds the
    // grid next time, and a rebuild now would disturb the hiding animation.
    if (!object().activeInHierarchy() || isHideAnimationRunning()) return;
    Rebuild();
    UpdateButtons();
    UpdateIsCloseable();
}

void DailyRewards::ReceiveReward() {
    // The claim rebuilds the grid under this loop (RewardStateChanged): walk a copy, and stop at
    // the one cell that could be claimed.
    if (PoolsManager::Find(typeid(DailyRewardsGroup)) == nullptr) return;
    const std::vector<DailyRewardsElement*> cells =
        PoolsManager::GetPoolsActiveElements<DailyRewardsElement>();
    for (DailyRewardsElement* cell : cells) {
        // A cell checks its own state as well as the manager's, so of the active cells just the
        // one at the current index passes.
        if (!cell->object().activeInHierarchy() || !cell->IsRewardAvailable()) continue;
        cell->ReceiveReward();
        break;
    }
}

void DailyRewards::OnResetButtonPressed() {
    RewardsManager::SetNextRewardTime(0);
}

void DailyRewards::OnNoneButtonPressed() {
    // This button stands in when there is nothing to claim, so a press is answered with a shake
    // and the failure event and changes no reward.
    noneShake_.Play(*buttonNone_);
    Application::Events::ButtonFailed.Call();
}

}  // namespace Tavrin::Application::Popups

namespace Tavrin::Application::Entities {

using engine::tween::Ease;
using Tavrin::Managers::RewardsManager;

// ---- Cells -----------------------------------------------------------------------------------

const Templates::Children<DailyRewardsElement>& DailyRewardsElement::ChildTable() {
    using C = Templates::Children<DailyRewardsElement>;
    static const C table{C::Required("coming", &DailyRewardsElement::comingContainer_),
                         C::Required("complete", &DailyRewardsElement::completeContainer_),
                         C::Required("current", &DailyRewardsElement::currentContainer_)};
    return table;
}

void DailyRewardsElement::Awake() {
    Node::Awake();
    // The state's own number is the place in the array, which is how Enter finds the container for
    // a state.
    containers_[static_cast<int>(DailyRewardsElementState::Coming)] = comingContainer_;
    containers_[static_cast<int>(DailyRewardsElementState::Complete)] = completeContainer_;
    containers_[static_cast<int>(DailyRewardsElementState::Current)] = currentContainer_;
}

void DailyRewardsElement::OnEnable() {
    Node::OnEnable();
    // A cell from the pool may still carry the pulse, the scale and the container of its last use,
    // so all of that is cleared before the state is picked.
    StopTweens();
    SetScale(1.f);
    for (Tavrin::Entities::Node* container : containers_)
        if (container != nullptr) container->Deactivate();
    state_ = DailyRewardsElementState::None;
    // The containers are off already; with no running one, Enter has nothing to switch off and
    // simply turns on the one for the new state.
    runningContainer_ = nullptr;
    Enter(ActualState());
    // Takes the size of the look on show, which Builder::Build then reads to lay out the row.
    if (runningContainer_ != nullptr) SetSize(runningContainer_->GetWidth(), runningContainer_->GetHeight());
}

// With the current index at 3, cells 0 to 2 are complete and those from 4 up are coming. Cell 3 is
// current while its reward is available and complete in any other manager state.
DailyRewardsElementState DailyRewardsElement::ActualState() const {
    const int current = RewardsManager::GetCurrentIndex();
    if (index_ == current)
        return RewardsManager::GetState() == RewardsManager::State::Available
                   ? DailyRewardsElementState::Current
                   : DailyRewardsElementState::Complete;
    return index_ < current ? DailyRewardsElementState::Complete : DailyRewardsElementState::Coming;
}

void DailyRewardsElement::Enter(DailyRewardsElementState state) {
    // The old look goes off before the new one comes on, so at most one container is active at a
    // time.
    if (runningContainer_ != nullptr) runningContainer_->Deactivate();
    state_ = state;
    runningContainer_ = containers_[static_cast<int>(state)];
    if (runningContainer_ != nullptr) {
        runningContainer_->SetLocalPosition(0.f, 0.f, 0.f);
        runningContainer_->Activate();
    }
    if (state == DailyRewardsElementState::Current) {
        // Each loop grows and shrinks by the same amount and ends at the scale it began with, so
        // the start has to be exactly 1 for the pulse to stay centred on the cell's normal size.
        SetScale(1.f);
        Sequence({ScaleBy(kPulseTime, kPulse).SetEase(Ease::InOutSine),
                  ScaleBy(kPulseTime, -kPulse).SetEase(Ease::InOutSine), Loops()});
    }
}

bool DailyRewardsElement::IsRewardAvailable() const {
    // state_ dates from the moment the cell was enabled, so the manager is asked again: between a
    // claim and the rebuild the cell still says Current, but the manager no longer has a reward
    // available.
    return RewardsManager::GetState() == RewardsManager::State::Available &&
           state_ == DailyRewardsElementState::Current;
}

void DailyRewardsElement::ReceiveReward() {
    // The step's reward and its claim flag reach the disk in one write.
    if (!IsRewardAvailable()) return;
    // The manager runs the claim and calls back for the payment, which lands in the
    // OnRewardReceive of the concrete cell: coins for one kind, a glider for the other.
    RewardsManager::ReceiveReward([this] { OnRewardReceive(); });
}

void DailyRewardsElementCurrency::OnRewardReceive() {
    Managers::CurrencyManager::AddWithAnimation(GetValue(), *this);
}

void DailyRewardsElementItemLarge::OnRewardReceive() {
    auto& group = Managers::ItemsManager::GetGroup<Items::DailyGliderSkinsGroup>();
    const int index = GetValue();
    // The index was worked out when the grid was built, so it is checked against the group as it
    // is now before being used to read the list.
    const bool known = index >= 0 && index < static_cast<int>(group.items.size());
    // A glider that does not exist or is already unlocked is paid for with the default coins, so
    // the step still gives something. Just the unknown index is logged, as an unlocked glider is
    // an ordinary case.
    if (!known || group.items[static_cast<std::size_t>(index)].IsUnlocked()) {
        if (!known)
            spdlog::error("Daily rewards: there is no daily glider {} of {}; the step pays coins.", index,
                          group.items.size());
        Managers::CurrencyManager::AddWithAnimation(
            RewardsManager::GetRewardsData().defaultStepRewardCurrency, *this);
        return;
    }
    // Unlocked first and then selected, so the selection falls on a glider the player owns.
    group.UnlockItem(index);
    group.SelectItem(index);
    // With the presentation enabled, no reset is requested from here; with it off, the reset is
    // requested with no delay.
    if (!Managers::SettingsManager::settings().isUnlockPresentationEnabled)
        Application::Events::RequestCustomReset(0);
}

// ---- Cell looks ------------------------------------------------------------------------------

const Templates::Children<DailyRewardsElementContainer>& DailyRewardsElementContainer::ChildTable() {
    using C = Templates::Children<DailyRewardsElementContainer>;
    // The lights are decoration a template may leave out, and the code that uses them checks for
    // null. The day label has to be there.
    static const C table{C::Optional("decorationLights1", &DailyRewardsElementContainer::decorationLights1_),
                         C::Optional("decorationLights2", &DailyRewardsElementContainer::decorationLights2_),
                         C::Required("textDay", &DailyRewardsElementContainer::textDay_)};
    return table;
}

void DailyRewardsElementContainer::Awake() {
    Node::Awake();
    // Climbs to the nearest cell above, however deep the container is nested. If there is none,
    // element_ stays null and OnEnable stops before the text and Show.
    for (engine::SceneObject* up = object().parent(); up != nullptr && element_ == nullptr; up = up->parent())
        element_ = up->GetComponent<DailyRewardsElement>();
}

void DailyRewardsElementContainer::OnEnable() {
    Node::OnEnable();
    // Runs two endless sequences side by side on one light, a rotation and a fade. The rotation
    // loops incrementally, each round adding to the last, so the light keeps turning instead of
    // jumping back every second.
    const auto breathe = [](Tavrin::Entities::Node& lights, float turn, bool dimFirst) {
        lights.StopTweens();
        lights.SetFade(1.f);
        lights.Sequence(
            {lights.RotateByLocal(1.f, turn), lights.Loops(-1, engine::tween::LoopType::Incremental)});
        // The second light breathes out of step with the first.
        const float first = dimFirst ? kLightsFade : 1.f;
        // With dimFirst the fade goes from full to dim and back and ends where it began, so
        // Restart shows no jump. Without it the light first holds at full and ends dim, so Yoyo
        // has to play the way back.
        const float second = dimFirst ? 1.f : kLightsFade;
        lights.Sequence(
            {lights.Fade(kLightsFadeTime, first).SetEase(Ease::InOutCubic),
             lights.Fade(kLightsFadeTime, second).SetEase(Ease::InOutCubic),
             lights.Loops(-1, dimFirst ? engine::tween::LoopType::Restart : engine::tween::LoopType::Yoyo)});
    };
    if (decorationLights1_ != nullptr) breathe(*decorationLights1_, kLightsTurn, true);
    if (decorationLights2_ != nullptr) breathe(*decorationLights2_, -kLightsTurn, false);
    // Show in the derived containers uses element_ without a check and relies on this return.
    if (element_ == nullptr) return;
    // Steps count from 0 and days from 1, so the cell with index 0 reads 1.
    textDay_->SetData({element_->GetIndex() + 1});
    Show();
}

void DailyRewardsElementContainer::OnDisable() {
    // The loops have no end of their own, so they are stopped here; otherwise they would run on
    // for a look that is switched off or back in its pool.
    for (Tavrin::Entities::Node* lights : {decorationLights1_, decorationLights2_})
        if (lights != nullptr) lights->StopTweens();
    Node::OnDisable();
}

std::string DailyRewardsElementContainerCurrency::IconPath(int kind, int index) {
    // The pattern gets its arrays of arguments in this order, the kind first and the step index
    // second, so a changed pattern has to keep to it.
    const std::string values[] = {std::to_string(kind), std::to_string(index)};
    return "UI/kit%" + Tavrin::Entities::Text::Fill(currencyIconsFileNamesPattern, values);
}

const Templates::Children<DailyRewardsElementContainerCurrency>&
DailyRewardsElementContainerCurrency::ChildTable() {
    using C = Templates::Children<DailyRewardsElementContainerCurrency>;
    static const C table{DailyRewardsElementContainer::ChildTable(),
                         {C::Required("icon", &DailyRewardsElementContainerCurrency::icon_),
                          C::Required("textCurrency", &DailyRewardsElementContainerCurrency::textCurrency_)}};
    return table;
}

void DailyRewardsElementContainerCurrency::Awake() {
    DailyRewardsElementContainer::Awake();
}

void DailyRewardsElementContainerCurrency::Show() {
    if (textCurrency_ != nullptr) {
        const std::string amount[] = {Tools::ShortenNumber(static_cast<float>(element_->GetValue()))};
        textCurrency_->SetData(amount);
    }
    // Without a main asset store there is nothing to load from, and the cell keeps the icon of its
    // template, with its amount already filled in.
    if (icon_ == nullptr || !engine::assets::AssetStore::HasMain()) return;
    const std::string path = IconPath(IconKind(), element_->GetIndex());
    // A step past the drawn icons keeps the template's.
    if (auto sprite = engine::assets::AssetStore::Main().TryLoad<engine::render::Sprite>(path))
        icon_->SetSprite(std::move(sprite));
    else
        spdlog::warn("Daily rewards: no sprite <b>{}</b>; the cell keeps its icon.", path);
}

const Templates::Children<DailyRewardsElementContainerItem>& DailyRewardsElementContainerItem::ChildTable() {
    using C = Templates::Children<DailyRewardsElementContainerItem>;
    static const C table{DailyRewardsElementContainer::ChildTable(),
                         {C::Required("preview", &DailyRewardsElementContainerItem::preview_)}};
    return table;
}

void DailyRewardsElementContainerItem::Awake() {
    DailyRewardsElementContainer::Awake();
}

void DailyRewardsElementContainerItem::Show() {
    // The model is made once per glider; a pooled cell reused for another glider renders anew.
    if (element_->GetValue() == shownValue_) return;
    // Stored before the rendering, so enabling the cell again with the same glider does not render
    // a second time, whatever the first attempt gave.
    shownValue_ = element_->GetValue();
    const int index = shownValue_;
    RendererPreview* preview = preview_;
    // The delegate holds the preview and a copy of the index rather than this container, so it
    // draws the glider it was made for even if shownValue_ has moved on by the time it runs.
    preview_->SetRenderDelegate([preview, index]() -> std::shared_ptr<RendererPreview::Renderer> {
        try {
            auto& group = Managers::ItemsManager::GetGroup<Items::DailyGliderSkinsGroup>();
            // The group may hold fewer gliders than the index asks for; null then reports that
            // there is no picture, just as the failure branch below does.
            if (index < 0 || index >= static_cast<int>(group.items.size())) return nullptr;
            return Managers::RendererManager::RenderDaily(preview->GetTexture(),
                                                          group.items[static_cast<std::size_t>(index)]);
        } catch (const std::exception& e) {
            spdlog::error("Daily rewards: the glider {} cannot be shown: {}", index, e.what());
            return nullptr;
        }
    });
    preview_->Render();
}

// ---- Countdown -------------------------------------------------------------------------------

std::optional<std::int64_t> DailyRewardsCounter::Target() const {
    return RewardsManager::GetNextStepTime();
}

// ---- Registration ----------------------------------------------------------------------------

}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Popups {

// The second template argument names the parent class, and the parents come before the classes
// built on them: the plain coin cell, then the large one, then the wide one. A new kind of cell or
// container belongs after its parent in this list.
void RegisterDailyRewardsTypes() {
    using Templates::ComponentTypes;
    using namespace Entities;
    using Entities::EntityTypes::Concrete;
    using Tavrin::Entities::Node;
    ComponentTypes::Register<DailyRewards, BasePopup>("Tavrin.Application.Popups.DailyRewards");
    Concrete<DailyRewardsGroup, Node>("DailyRewardsGroup");
    Concrete<DailyRewardsElementCurrency, Node>("DailyRewardsElementCurrency");
    Concrete<DailyRewardsElementCurrencyLarge, DailyRewardsElementCurrency>(
        "DailyRewardsElementCurrencyLarge");
    Concrete<DailyRewardsElementCurrencyWide, DailyRewardsElementCurrencyLarge>(
        "DailyRewardsElementCurrencyWide");
    Concrete<DailyRewardsElementItemLarge, Node>("DailyRewardsElementItemLarge");
    Concrete<DailyRewardsElementContainerCurrency, Node>("DailyRewardsElementContainerCurrency");
    Concrete<DailyRewardsElementContainerCurrencyComing, DailyRewardsElementContainerCurrency>(
        "DailyRewardsElementContainerCurrencyComing");
    Concrete<DailyRewardsElementContainerCurrencyCurrent, DailyRewardsElementContainerCurrency>(
        "DailyRewardsElementContainerCurrencyCurrent");
    Concrete<DailyRewardsElementContainerItem, Node>("DailyRewardsElementContainerItem");
    Concrete<DailyRewardsCounter, Node>("DailyRewardsCounter");
}

}  // namespace Tavrin::Application::Popups

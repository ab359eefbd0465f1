/*
 * Runs the store screen: it finds the tabs, switches between them and keeps the preview in step
 * with the selection. BaseStore initializes the tabs once on ApplicationStarted, and each opening
 * rebuilds the tab buttons and forces tab 0. ShowTab is the single path for changing tabs; it
 * calls hooks around the change, and Store uses the closing hook to refresh the preview. Store
 * also adds the slide and fade animations, and on closing requests a reset. The shared state is
 * the static activeTab, which has to be set before the preview is refreshed.
 */
#include "game/ui/store/store.h"

#include <spdlog/spdlog.h>

#include "engine/tween/ease.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/entities/button.h"
#include "framework/templates/children.h"
#include "game/events.h"
#include "game/progression/items/base_group.h"
#include "game/progression/items/items_manager.h"
#include "game/progression_events.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/ui/previews/renderer_preview.h"
#include "game/ui/store/store_buttons.h"
#include "game/ui/store/store_element.h"
#include "game/ui/store/store_tab.h"

namespace Tavrin::Application::Screens {

using engine::tween::Ease;

// ---- BaseStore -------------------------------------------------------------------------------

const Templates::Children<BaseStore>& BaseStore::ChildTable() {
    using C = Templates::Children<BaseStore>;
    // The paths are relative to the screen, so these three nodes must sit under "viewBG" in the
    // template.
    static const C table{C::Required("viewBG/pointers", &BaseStore::storePagePointersPanel),
                         C::Required("viewBG/tabButtons", &BaseStore::storeTabButtonsPanel),
                         C::Required("viewBG/returnButton", &BaseStore::returnButton_)};
    return table;
}

// Both LoadData and the showing path call this, whichever comes first. The guard keeps the tabs
// from being listed twice and the return button from being connected twice, and it also means that
// tabs added later are not picked up.
void BaseStore::FindParts() {
    if (partsFound_) return;
    partsFound_ = true;
    storeTabs.clear();
    ForEachBelow<Items::BaseStoreTab>(false, true,
                                      [this](Items::BaseStoreTab& tab) { storeTabs.push_back(&tab); });
    untilDestroyed_.Connect(returnButton_->pointerClick, Bind<&BaseStore::OnReturnButtonClicked>(this));
}

void BaseStore::Subscribe() {
    Screen::Subscribe();
    Connect(Tavrin::Events::ApplicationStarted, Bind<&BaseStore::LoadData>(this));
    Connect(Application::Events::StoreSelectedItemClick, Bind<&BaseStore::HideStore>(this));
}

void BaseStore::OnDestroy() {
    AnswerBackKey(false);
    // Pages and cells made while the store was hidden never woke, so their world's end brings them
    // no OnDestroy: they leave their events here, while they still exist.
    for (Items::BaseStoreTab* tab : storeTabs)
        for (Items::BaseStorePage* page : tab->storePages) {
            for (Items::BaseStoreElement* cell : page->storeElements) cell->Unsubscribe();
            page->Unsubscribe();
        }
    untilDestroyed_.Release();
    // activeTab is shared by all stores, so it is cleared only when it points to a tab of this
    // one.
    for (Items::BaseStoreTab* tab : storeTabs)
        if (activeTab == tab) activeTab = nullptr;
    Screen::OnDestroy();
}

void BaseStore::LoadData() {
    // A repeated ApplicationStarted must not initialize the tabs a second time.
    if (loaded_) return;
    loaded_ = true;
    FindParts();
    for (Items::BaseStoreTab* tab : storeTabs) tab->Initialize();
}

// Any earlier registration is dropped first, so at most one is held however often this is called.
// The handler captures `this`, which is why both hiding and OnDestroy call it with false.
void BaseStore::AnswerBackKey(bool answer) {
    if (backKey_) Tavrin::Controllers::BackButton::Unregister(*backKey_);
    backKey_.reset();
    if (answer)
        backKey_ = Tavrin::Controllers::BackButton::Register([this] {
            HideStore();
            return true;
        });
}

void BaseStore::OnStartHiding() {
    AnswerBackKey(false);
    Screen::OnStartHiding();
}

void BaseStore::OnStartShowing() {
    Screen::OnStartShowing();
    AnswerBackKey(true);
    FindParts();
    // Forced, because tab 0 may still be active from the last visit and an unforced call would
    // then return early.
    ShowTab(0, true);
    storeTabButtonsPanel->Initialize(storeTabs);
    // ShowTab has already marked the tab, but on the buttons that existed before Initialize
    // replaced them; the new ones need marking again.
    storeTabButtonsPanel->TabSwitched(0);
}

void BaseStore::HideStore() {
    Hide();
}

void BaseStore::ShowTab(int index, bool force) {
    FindParts();
    // With three tabs, indexes 0 to 2 pass; -1 or 3 is logged and the current tab stays as it is.
    if (index < 0 || index >= static_cast<int>(storeTabs.size())) {
        spdlog::error("The store has no tab {} ({} tabs).", index, storeTabs.size());
        return;
    }
    Items::BaseStoreTab* tab = storeTabs[static_cast<std::size_t>(index)];
    // The other tabs are hidden before the early return below, so even a tap on the current tab
    // leaves just that one showing.
    for (Items::BaseStoreTab* other : storeTabs)
        if (other != tab && other->object().activeSelf()) other->HideTab();
    if (tab->object().activeSelf() && !force) return;
    TabChangeStarted();
    // Set before TabChangeFinished, where Store reads activeTab to choose the preview.
    activeTab = tab;
    tab->ShowTab();
    storeTabButtonsPanel->TabSwitched(index);
    Application::Events::StoreTabChanged.Call(force);
    TabChangeFinished();
}

// ---- Store -----------------------------------------------------------------------------------

const Templates::Children<Store>& Store::ChildTable() {
    using C = Templates::Children<Store>;
    static const C table{
        BaseStore::ChildTable(),
        {C::Required("background", &Store::background), C::Required("viewBG", &Store::viewBG),
         C::Required("viewBG/preview", &Store::preview)}};
    return table;
}

void Store::Subscribe() {
    BaseStore::Subscribe();
    using E = Application::Events;
    Connect(Application::ProgressionEvents::StoreDeactivatedItemClick,
            Bind<&Store::UpdatePreviewLocked>(this));
    Connect(Tavrin::Events::ItemSelected, Bind<&Store::OnItemSelected>(this));
    Connect(E::ItemClaimed, Bind<&Store::OnSelectionChanged>(this));
}

// Reached by a claim, a selection or a tab change, any of which can come before the tabs are
// initialized.
void Store::OnSelectionChanged() {
    // Loaded is started: the store builds its tabs when the application starts.
    if (isCreated() && isLoaded()) UpdatePreviewNormal();
}

void Store::TabChangeFinished() {
    BaseStore::TabChangeFinished();
    OnSelectionChanged();
}

void Store::UpdatePreviewNormal() {
    Items::BaseStoreTab* tab = activeTab;
    if (tab == nullptr || tab->storePages.empty()) return;
    // Brings a stale page index into range: with 3 pages, index 5 becomes 2. The empty check above
    // is needed because std::clamp requires an upper bound no lower than the lower one.
    const int page = std::clamp(tab->currentPageIndex, 0, static_cast<int>(tab->storePages.size()) - 1);
    Items::BaseGroup* group = tab->storePages[static_cast<std::size_t>(page)]->group();
    if (group == nullptr) return;
    const Items::SimpleItem* item = group->GetSelectedSimpleItem();
    // A page of a group that lost its selection to another of the same kind shows the one worn.
    if (item == nullptr)
        for (const auto& other : Managers::ItemsManager::GetAllGroups())
            if (other->IsStoredItemTypeOf(group->GetSrotedItemsType()))
                if ((item = other->GetSelectedSimpleItem()) != nullptr) break;
    // The item may still be null when no group of this kind has a selection; ShowInPreview then
    // leaves the preview as it was.
    ShowInPreview(item, kNormalTint);
}

void Store::UpdatePreviewLocked(Items::SimpleItem* item) {
    ShowInPreview(item, kLockedTint);
}

// Null and non-skin items both leave the preview untouched, but only a non-skin item is logged,
// since null simply means nothing is selected.
void Store::ShowInPreview(const Items::SimpleItem* item, const glm::vec4& tint) {
    const auto* skin = dynamic_cast<const Skin*>(item);
    if (item != nullptr && skin == nullptr)
        spdlog::error(
            "Store item <b>{}</b> of group <b>{}</b> is not a skin; the preview keeps what it shows.",
            item->name, item->groupName);
    if (skin == nullptr) return;
    previewItem_ = skin;
    preview->SetColor(tint);
    Entities::RendererPreview* widget = preview;
    // previewRenderer is read when the delegate runs, not here, so a swapped function also applies
    // to a delegate already set. The skin is held by raw pointer and must outlive the delegate.
    preview->RenderWithDelegate([widget, skin]() -> std::shared_ptr<Renderer> {
        return previewRenderer != nullptr ? previewRenderer(widget->GetTexture(), *skin) : nullptr;
    });
}

void Store::HideStore() {
    Hide();
    // The racers are rebuilt wearing what was chosen. The reset's menu entry picks the screen and
    // any popup due then (the day's missions, a parachute offer): switching to the menu after it
    // would close that popup unseen. Only a reset that left no screen needs the menu.
    Tavrin::Events::RequestReset();
    if (!Tavrin::Controllers::BaseUIStateMachine::HasInstance()) return;
    auto& machine = Tavrin::Controllers::BaseUIStateMachine::GetInstance();
    if (machine.currentState() == nullptr) machine.ChangeScreen("Menu");
}

void Store::OnStartShowing() {
    BaseStore::OnStartShowing();
    // Called directly because the refresh made through ShowTab is skipped while the store is not
    // loaded.
    UpdatePreviewNormal();
    // Stops a hide tween that may still be running, which would otherwise pull the panel away
    // while it slides from -1500 to 0.
    viewBG->StopTweens();
    viewBG->SetLocalPosition(0.f, storeHideOffset, 0.f);
    viewBG->Sequence({viewBG->MoveLocal(showingAnimationTime, 0.f, 0.f, 0.f).SetEase(Ease::OutBack)});
    background->StopTweens();
    background->SetFade(0.f);
    // The backdrop takes 0.7 of the slide's time, so it is fully visible before the panel settles.
    background->Sequence({background->Fade(0.7f * showingAnimationTime, 1.f)});
}

void Store::OnStartHiding() {
    BaseStore::OnStartHiding();
    background->StopTweens();
    background->Sequence({background->Fade(0.7f * hidingAnimationTime, 0.f)});
    viewBG->StopTweens();
    viewBG->Sequence(
        {viewBG->MoveLocal(hidingAnimationTime, 0.f, storeHideOffset, 0.f).SetEase(Ease::InBack)});
}

}  // namespace Tavrin::Application::Screens

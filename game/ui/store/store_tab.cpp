/*
 * Lays the items of a tab's groups out as a horizontal strip of pages, moves the strip by swipe or
 * arrow button, and fills the pages with pooled cells. Initialize has to run before ShowTab,
 * because it measures the page width and builds the pages. ShowTab then refills the page dots,
 * opens on the selection and rebinds the cells. Swipes, arrows and opening all end in
 * MoveContentTo, which sets currentPageIndex and brings dots, panel and arrows in line with it.
 * Page numbers run on through the groups in the order of groupSettings, a count that LoadData and
 * OpenOnSelected must keep alike.
 */
#include "game/ui/store/store_tab.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/render/sprite.h"
#include "engine/tween/ease.h"
#include "framework/entities/button.h"
#include "framework/managers/pools_manager.h"
#include "framework/pools/pool.h"
#include "framework/services/develop.h"
#include "framework/templates/children.h"
#include "game/events.h"
#include "game/progression/items/base_group.h"
#include "game/progression/items/items_manager.h"
#include "game/progression/items/simple_item.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/ui/store/store.h"
#include "game/ui/store/store_buttons.h"
#include "game/ui/store/store_element.h"
#include "game/ui/store/store_scroll.h"

namespace Tavrin::Application::Entities {

const engine::data::FieldTable<GroupSettings>& GroupSettings::Fields() {
    static const engine::data::FieldTable<GroupSettings> table{
        {"linkedGroup", &GroupSettings::linkedGroup},
        {"horizontalItemsCount", &GroupSettings::horizontalItemsCount},
        {"verticalItemsCount", &GroupSettings::verticalItemsCount},
        {"showLocked", &GroupSettings::showLocked},
        {"showUnlockedFirst", &GroupSettings::showUnlockedFirst}};
    return table;
}

int GroupSettings::itemsPerPage() const {
    // Each count is raised to at least 1, so a setting of 3 by 0 gives 3. The result is never zero
    // for positive settings, which matters because PagesOf and OpenOnSelected divide by it.
    return std::max(1, horizontalItemsCount) * std::max(1, verticalItemsCount);
}

int GroupSettings::PagesOf(Items::BaseGroup& group) const {
    const int items = static_cast<int>(group.GetAllItems().size());
    // Rounds up: at 6 per page, 12 items give 17 / 6 = 2 pages and 13 give 18 / 6 = 3. An empty
    // group comes to 0 and is raised to 1, so it still has a page on which to say that it has no
    // items. Locked items count too, whether or not they are shown.
    return std::max(1, (items + itemsPerPage() - 1) / itemsPerPage());
}

Items::BaseGroup* GroupSettings::FindGroup(std::string_view where) const {
    try {
        // An unknown name becomes a logged null, so one bad setting costs its own pages and not
        // the whole tab. Other exceptions pass through.
        return &Managers::ItemsManager::GetGroup(linkedGroup);
    } catch (const std::out_of_range&) {
        spdlog::error("{}: there is no item group <b>{}</b> (key linkedGroup); its pages are left out.",
                      where, linkedGroup);
        return nullptr;
    }
}

}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Items {

using Tavrin::Entities::Node;
using Tavrin::Managers::PoolsManager;

namespace {

std::string Where(const Node& node) {
    return "store tab <b>" + std::string(node.GetName()) + "</b>";
}

}  // namespace

// ---- BaseStoreTab ----------------------------------------------------------------------------

const Templates::Children<BaseStoreTab>& BaseStoreTab::ChildTable() {
    using C = Templates::Children<BaseStoreTab>;
    static const C table{C::Required("moveLeftButton", &BaseStoreTab::moveLeftButton),
                         C::Required("moveRightButton", &BaseStoreTab::moveRightButton),
                         C::Required("scroll", &BaseStoreTab::storeScroll),
                         C::Required("scroll/content", &BaseStoreTab::content),
                         C::Optional("panels", &BaseStoreTab::panels_)};
    return table;
}

void BaseStoreTab::FindPanels() {
    // Initialize, ShowTab, HideTab and MoveContentTo all call this, so the panels are there
    // whichever runs first. The search happens once; panels added to the object later are not
    // picked up.
    if (panelsFound_) return;
    panelsFound_ = true;
    tabPanels.clear();
    // Child order is the link to the pages: the first panel found decorates page 0, the next page
    // 1. Children without the component take no number.
    if (panels_ != nullptr)
        for (engine::SceneObject* child : panels_->object().children())
            if (auto* panel = child->GetComponent<BaseStorePanel>()) tabPanels.push_back(panel);
}

BaseGroup* BaseStoreTab::GroupOf(std::size_t setting) const {
    return groupSettings[setting].FindGroup(Where(*this) + ", groupSettings[" + std::to_string(setting) +
                                            "]");
}

void BaseStoreTab::Initialize() {
    // A second run would add the handlers twice and append a second set of pages.
    if (initialized_) return;
    initialized_ = true;
    FindPanels();
    // Measured before LoadData, which derives page positions and the strip's width from it.
    resultWidth = storeScroll->GetWidth();
    ListenToControls(true);
    LoadData();
}

void BaseStoreTab::ListenToControls(bool on) {
    // Adding and removing share one list of pairs, so a control hooked up here is also released in
    // OnDestroy.
    const auto apply = [on](Delegate<>& delegate, const Handler<>& handler) {
        if (on)
            delegate += handler;
        else
            delegate -= handler;
    };
    apply(storeScroll->OnDragBegan, Bind<&BaseStoreTab::OnPointerDown>(this));
    apply(storeScroll->OnDragEnded, Bind<&BaseStoreTab::OnPointerUp>(this));
    apply(moveLeftButton->pointerClick, Bind<&BaseStoreTab::OnLeftClicked>(this));
    apply(moveRightButton->pointerClick, Bind<&BaseStoreTab::OnRightClicked>(this));
}

void BaseStoreTab::OnDestroy() {
    // The delegates hold handlers bound to this tab, so they are removed before the base class
    // tears the node down. A tab that was never initialized has none to remove.
    if (initialized_) ListenToControls(false);
    initialized_ = false;
    Node::OnDestroy();
}

void BaseStoreTab::LoadData() {
    if (PoolsManager::Find(typeid(BaseStorePage)) == nullptr) {
        spdlog::error("There is no template of class <b>BaseStorePage</b>; {} stays empty.", Where(*this));
        return;
    }
    // Counts across groups while j restarts in each: groups of 13 and 4 items at 6 per page take
    // pages 0 to 2 and page 3.
    int page = 0;
    for (std::size_t i = 0; i < groupSettings.size(); ++i) {
        const Entities::GroupSettings& settings = groupSettings[i];
        BaseGroup* group = GroupOf(i);
        // A missing group uses up no page number. OpenOnSelected skips it in the same way, or its
        // pages would be off.
        if (group == nullptr) continue;
        const int perPage = settings.itemsPerPage();
        const int pages = settings.PagesOf(*group);
        for (int j = 0; j < pages; ++j) {
            auto place = [this, page](Node& element) {
                element.SetParent(content, false);
                // Places the page by its centre. With a width of 600 the centres lie at 300, 900
                // and 1500, and moving the content to -600 brings page 1 to where page 0 stood.
                element.SetLocalPosition(resultWidth * (static_cast<float>(page) + 0.5f), 0.f, 0.f);
            };
            auto& created = PoolsManager::CreateElement<BaseStorePage>(place);
            created.parentTab = this;
            // The start index counts within the group: its third page at 6 per page begins at item
            // 12.
            created.ConfigurePage(settings, perPage * j);
            storePages.push_back(&created);
            ++page;
        }
    }
    pageCount = page;
    content->SetWidth(resultWidth * static_cast<float>(pageCount));
}

void BaseStoreTab::CollectReferences() {
    storeParent = object().GetComponentInParent<Screens::BaseStore>();
    storePointers = storeParent != nullptr ? storeParent->storePagePointersPanel : nullptr;
}

void BaseStoreTab::ShowTab() {
    // The tab goes active before its panels are touched, since a panel's tweens would not run
    // while it is hidden.
    Activate();
    FindPanels();
    if (!referencesCollected_) {
        referencesCollected_ = true;
        CollectReferences();
    }
    if (storePointers != nullptr) {
        // The dots belong to the store and not to the tab, so each tab refills them with its own
        // page count when it is shown.
        storePointers->Initialize(pageCount);
        // Fresh dots light none; opening on a selection moves them, staying put must not leave
        // them dark.
        storePointers->PageSwitched(currentPageIndex, true);
    }
    OpenOnSelected();
    for (BaseStorePage* page : storePages) page->ShowPage();
}

void BaseStoreTab::HideTab() {
    // Deactivated first on purpose: the panels are then out of the active hierarchy, and HidePanel
    // closes them at once instead of starting a tween.
    Deactivate();
    FindPanels();
    for (BaseStorePanel* panel : tabPanels) panel->HidePanel();
}

void BaseStoreTab::OpenOnSelected() {
    // The number of the current group's first page, which grows by the page count of each group
    // passed over. The first group with a selection decides; if none has one, the content stays
    // where it is.
    int firstPage = 0;
    for (std::size_t i = 0; i < groupSettings.size(); ++i) {
        const Entities::GroupSettings& settings = groupSettings[i];
        BaseGroup* group = GroupOf(i);
        if (group == nullptr) continue;
        const int perPage = settings.itemsPerPage();
        const int pages = settings.PagesOf(*group);
        if (group->GetSelectedItemIndex() >= 0) {
            int page = firstPage;
            if (settings.showUnlockedFirst) {
                // Listing puts unlocked items first in group order, so a place among the owned
                // items is also a place in the listing, provided GetUnlockedItems keeps that
                // order. With 3 pages before the group and the selection at place 7 of 6 per page,
                // the page is 3 + 7 / 6 = 4.
                const std::vector<SimpleItem*> owned = group->GetUnlockedItems();
                const SimpleItem* selected = group->GetSelectedSimpleItem();
                const auto at = std::find(owned.begin(), owned.end(), selected);
                if (at != owned.end()) page += static_cast<int>(at - owned.begin()) / perPage;
            }
            MoveContentTo(page, true);
            return;
        }
        firstPage += pages;
    }
}

void BaseStoreTab::MoveContentTo(int pageNumber, bool instant) {
    FindPanels();
    // Callers may pass a page beyond either end: with 3 pages, -1 becomes 0 and 3 becomes 2. The
    // inner max keeps the upper bound at 0 when there are no pages, because clamp needs its bounds
    // in order.
    const int page = std::clamp(pageNumber, 0, std::max(0, pageCount - 1));
    currentPageIndex = page;
    // Two moves at once would pull the content to different places. Stopping by name ends this
    // move alone, and the new sequence takes the same name so that the next call or a drag can
    // find it.
    content->StopTween(moverTweenName);
    content->Sequence({content
                           ->MoveLocal(instant ? 0.f : kMoveTime, -resultWidth * static_cast<float>(page),
                                       0.f, content->GetLocalPositionZ())
                           .SetEase(engine::tween::Ease::OutCubic),
                       content->Name(moverTweenName)});
    // An instant move stands at once, not from the tween engine's next update.
    if (instant) content->SetLocalPositionX(-resultWidth * static_cast<float>(page));
    Events::StorePageChanged.Call(instant);
    if (storePointers != nullptr) storePointers->PageSwitched(page, instant);
    UpdatePanels(instant);
    UpdateButtonsState(page);
}

void BaseStoreTab::UpdatePanels(bool instant) {
    // With no pages at all, index 0 is not below a pageCount of 0, so the missing panel is not
    // logged.
    if (currentPageIndex < 0 || currentPageIndex >= static_cast<int>(tabPanels.size())) {
        // Authored content short of panels: the page shows without its decoration.
        if (currentPageIndex < pageCount)
            spdlog::error("{} has {} panels for {} pages; page {} shows without one.", Where(*this),
                          tabPanels.size(), pageCount, currentPageIndex);
        for (BaseStorePanel* panel : tabPanels) panel->HidePanel();
        currentPanel = nullptr;
        return;
    }
    BaseStorePanel* panel = tabPanels[static_cast<std::size_t>(currentPageIndex)];
    // A swipe that falls back to the same page must not replay the panel's entrance. An instant
    // move does replay it, because HideTab closes the panels while currentPanel still points at
    // one.
    if (currentPanel == panel && !instant) return;
    // The panel about to show may be hidden here as well; ShowPanel then cancels that hide.
    for (int i = 0; i < pageCount && i < static_cast<int>(tabPanels.size()); ++i)
        tabPanels[static_cast<std::size_t>(i)]->HidePanel();
    currentPanel = panel;
    panel->ShowPanel(false);
}

void BaseStoreTab::UpdateButtonsState(int page) {
    const auto show = [](Tavrin::Entities::Button& button, bool on) {
        if (on)
            button.Activate();
        else
            button.Deactivate();
    };
    const bool single = pageCount <= 1;
    // Of three pages the first shows just the right arrow, the middle one both and the last just
    // the left.
    show(*moveLeftButton, !single && page > 0);
    show(*moveRightButton, !single && page < pageCount - 1);
}

void BaseStoreTab::OnPointerDown() {
    // Runs before StoreScroll records its start position, so a move under way halts where it is.
    // currentPageIndex already names that move's target, and the release is measured from there.
    content->StopTween(moverTweenName);
}

void BaseStoreTab::OnPointerUp() {
    // The distance from the current page's resting place, positive when dragged right. On page 1
    // with a width of 600, a release at -700 gives -700 + 600 = -100.
    const float d = content->GetLocalPositionX() + resultWidth * static_cast<float>(currentPageIndex);
    int target = currentPageIndex;
    // A drag past the threshold turns one page, however long it was; a negative distance adds 1. A
    // shorter one keeps the target, and MoveContentTo slides the page back.
    if (std::abs(d) > kTurnDistance) target -= d > 0.f ? 1 : -1;
    MoveContentTo(target, false);
}

void BaseStoreTab::OnSwitchPageButtonClicked(int sign) {
    // No range check is needed here, as MoveContentTo clamps the result.
    MoveContentTo(currentPageIndex + sign, false);
}

int BaseStoreTab::GetNearestPage() const {
    if (resultWidth <= 0.f) return 0;
    // Adding half a width before the cast rounds to the nearest page. With a width of 600, content
    // at -700 gives 1000 / 600, so page 1, and at -950 gives 1250 / 600, so page 2.
    return static_cast<int>(-(content->GetLocalPositionX() - resultWidth / 2.f) / resultWidth);
}

// ---- The two kinds ----------------------------------------------------------------------------

namespace {

// The group settings, then what the kind's button shows.
template <class V>
engine::data::FieldTable<V> TabFields(const char* key, std::string V::*member) {
    return engine::data::FieldTable<V>{{"groupSettings", &V::groupSettings}, {key, member}};
}

}  // namespace

const engine::data::FieldTable<BaseStoreTabWithIcon::Values>& BaseStoreTabWithIcon::Values::Fields() {
    static const engine::data::FieldTable<Values> table = TabFields<Values>("icon", &Values::icon);
    return table;
}

void BaseStoreTabWithIcon::ApplyValues(const Values& values) {
    // The settings have to be in place before Initialize, because LoadData builds the pages from
    // them once. OpenOnSelected reads them again later and counts on the same page layout.
    groupSettings = values.groupSettings;
    icon = values.icon;
}

TabButtonContent BaseStoreTabWithIcon::GetObjectForTabButton() {
    std::shared_ptr<engine::render::Sprite> sprite;
    // Without a main asset store nothing is looked up, and the result is the same as for a sprite
    // that fails to load: an error and a button without an icon.
    if (!icon.empty() && engine::assets::AssetStore::HasMain())
        sprite = engine::assets::AssetStore::Main().TryLoad<engine::render::Sprite>(icon);
    if (sprite == nullptr) {
        spdlog::error("{}: no sprite <b>{}</b> (key icon); its button shows no icon.", Where(*this), icon);
        return std::monostate{};
    }
    return sprite;
}

const engine::data::FieldTable<BaseStoreTabWithName::Values>& BaseStoreTabWithName::Values::Fields() {
    static const engine::data::FieldTable<Values> table = TabFields<Values>("tabName", &Values::tabName);
    return table;
}

void BaseStoreTabWithName::ApplyValues(const Values& values) {
    groupSettings = values.groupSettings;
    tabName = values.tabName;
}

// ---- BaseStorePage ---------------------------------------------------------------------------

const Templates::Children<BaseStorePage>& BaseStorePage::ChildTable() {
    using C = Templates::Children<BaseStorePage>;
    static const C table{C::Required("content", &BaseStorePage::content),
                         C::Required("noItems", &BaseStorePage::noItems)};
    return table;
}

void BaseStorePage::ConfigurePage(const Entities::GroupSettings& settings, int startingIndex) {
    linkedGroupSettings = settings;
    startingItemIndex = startingIndex;
    group_ = settings.FindGroup("store page");
    // Bind reads the settings, start index and group set above, so it comes last. A missing group
    // gives an empty listing and therefore no cells.
    Bind(true);
}

std::vector<SimpleItem*> BaseStorePage::Listing() const {
    if (group_ == nullptr) return {};
    std::vector<SimpleItem*> items = group_->GetAllItems();
    // Sorts a local list and leaves the group's own alone. With B and D unlocked, A B C D becomes
    // B D A C; a plain partition could shuffle either half.
    if (linkedGroupSettings.showUnlockedFirst)
        std::stable_partition(items.begin(), items.end(),
                              [](const SimpleItem* item) { return item->IsUnlocked(); });
    return items;
}

void BaseStorePage::Bind(bool create) {
    const std::vector<SimpleItem*> listing = Listing();
    const int h = std::max(1, linkedGroupSettings.horizontalItemsCount);
    const int v = std::max(1, linkedGroupSettings.verticalItemsCount);
    const float top = content->GetHeight() / 2.f;
    // Two counters advance together: next walks the listing from the page's start, position walks
    // the cells from 0. Cells are stored in the order they are made, so a later pass finds the
    // same cell for the same grid place.
    std::size_t next = static_cast<std::size_t>(std::max(0, startingItemIndex));
    std::size_t position = 0;
    const std::vector<Pool*>& pools = PoolsManager::GetPools<BaseStoreElement>();
    for (int r = 0; r < v && next < listing.size(); ++r) {
        for (int col = 0; col < h && next < listing.size(); ++col, ++position, ++next) {
            // Real division: an even count of columns is centred too.
            const float x = kCellStep * static_cast<float>(col) - kCellStep * static_cast<float>(h - 1) / 2.f;
            const float y = top - kTopRowOffset - kCellStep * static_cast<float>(r);
            BaseStoreElement* cell = position < storeElements.size() ? storeElements[position] : nullptr;
            if (cell == nullptr) {
                // Leaves this row alone, but position has not moved, so the rows after it stop at
                // the same test.
                if (!create) break;
                if (pools.empty()) {
                    spdlog::error("There is no template of a store cell class; the store pages stay empty.");
                    return;
                }
                auto place = [this](Node& element) { element.SetParent(content, false); };
                cell = &static_cast<BaseStoreElement&>(pools.front()->Create(place));
                storeElements.push_back(cell);
            }
            cell->SetLocalPosition(x, y, 0.f);
            // Linking again on each pass matters because an unlock can reorder the listing and put
            // a different item in this place.
            cell->Initialize(listing[next]);
        }
    }
}

void BaseStorePage::ShowPage() {
    // Catches up with unlocks since the last show by linking the existing cells anew, without
    // making more.
    Bind(false);
    bool any = false;
    for (BaseStoreElement* cell : storeElements) {
        cell->UpdateCellState();
        // A hidden cell keeps its place in the grid, and the others do not close up. If no cell
        // passes, as on the page of an empty group, the noItems node shows instead.
        const bool shown = linkedGroupSettings.showLocked || Develop::IsEnabled() ||
                           (cell->linkedItem != nullptr && cell->linkedItem->IsUnlocked());
        if (shown)
            cell->Activate();
        else
            cell->Deactivate();
        any = any || shown;
    }
    if (any)
        noItems->Deactivate();
    else
        noItems->Activate();
}

void BaseStorePage::OnDispose() {
    // The cells went back with the page's objects; a later configuration makes its own.
    storeElements.clear();
    Node::OnDispose();
}

// ---- BaseStorePanel --------------------------------------------------------------------------

void BaseStorePanel::ShowPanel(bool quickShow) {
    SetScale(0.f);
    // A hide still running would end by deactivating the panel that is being shown.
    if (showHideSequence.IsValid()) DestroySequence(showHideSequence, false);
    showHideSequence = {};
    Activate();
    if (quickShow) {
        SetScale(1.f);
        return;
    }
    // The panel is active but at scale 0 during the delay, so it stays unseen until it grows.
    showHideSequence = Sequence({Delay(showDelay), Scale(showHideTime, 1.f)});
}

void BaseStorePanel::HidePanel() {
    // UpdatePanels hides panels in bulk; those already down must not start a shrink from full
    // size.
    if (!object().activeSelf()) return;
    if (showHideSequence.IsValid()) DestroySequence(showHideSequence, false);
    showHideSequence = {};
    // Out of sight, a tween would never run and the panel would stay up for the next show.
    if (!object().activeInHierarchy()) {
        SetScale(0.f);
        Deactivate();
        return;
    }
    // The shrink starts from full size even when the entrance was cut short halfway.
    SetScale(1.f);
    showHideSequence = Sequence({Scale(showHideTime, 0.f), Finish([this] {
                                     // The handle is cleared once the tween is over, so a later
                                     // show or hide does not try to destroy a finished sequence.
                                     showHideSequence = {};
                                     Deactivate();
                                 })});
}

}  // namespace Tavrin::Application::Items

/*
 * Keeps a cell's look in step with its item and turns a tap into the action for that look.
 * Initialize links an item, then refreshes state and texture; after that the item events refresh
 * the state alone. UpdateCellState works the state out anew, SetState draws it and stores it in
 * currentState, and OnPointerClick branches on that stored value. Selecting and unlocking go to
 * the group of the page around the cell and redraw nothing here, so the look follows at the next
 * UpdateCellState.
 */
#include "game/ui/store/store_element.h"

#include <spdlog/spdlog.h>

#include <typeinfo>

#include "engine/core/scene_object.h"
#include "framework/core/events.h"
#include "framework/templates/children.h"
#include "game/events.h"
#include "game/progression/items/base_group.h"
#include "game/progression/items/items_manager.h"
#include "game/progression/items/simple_item.h"
#include "game/progression/items/skins.h"
#include "game/progression_events.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/ui/store/store_scroll.h"
#include "game/ui/store/store_tab.h"

namespace Tavrin::Application::Items {

using State = StoreElementStates;

namespace {

// The selection of the item's exact type, or null when no group of that type has one.
const SimpleItem* SelectedOfType(const std::type_info& type) {
    // Groups are asked in the manager's order and the first with a selection answers. If A and B
    // both store the type and A has nothing selected, B's item comes back.
    for (const auto& group : Managers::ItemsManager::GetAllGroups())
        if (group->IsStoredItemTypeOf(type))
            if (const SimpleItem* selected = group->GetSelectedSimpleItem()) return selected;
    return nullptr;
}

}  // namespace

// ---- BaseStoreElement ------------------------------------------------------------------------

const Templates::Children<BaseStoreElement>& BaseStoreElement::ChildTable() {
    using C = Templates::Children<BaseStoreElement>;
    static const C table{C::Required("deactivated", &BaseStoreElement::deactivatedContainer),
                         C::Required("activated", &BaseStoreElement::activatedContainer),
                         C::Required("selected", &BaseStoreElement::selectedContainer)};
    return table;
}

BaseStorePage* BaseStoreElement::parentPage() const {
    engine::SceneObject* parent = object().parent();
    return parent != nullptr ? parent->GetComponentInParent<BaseStorePage>() : nullptr;
}

void BaseStoreElement::Subscribe() {
    Button::Subscribe();
    // A second call without an Unsubscribe between would connect both handlers twice, and one
    // event would refresh the cell twice.
    if (subscribed_) return;
    subscribed_ = true;
    Connect(Tavrin::Events::ItemSelected, Bind<&BaseStoreElement::OnItemSelected>(this));
    Connect(Tavrin::Events::ItemUnlocked, Bind<&BaseStoreElement::OnItemUnlocked>(this));
}

void BaseStoreElement::Unsubscribe() {
    Button::Unsubscribe();
    // Without this reset the guard in Subscribe would return early and the cell would not connect
    // again.
    subscribed_ = false;
}

void BaseStoreElement::OnCreate() {
    Button::OnCreate();
    // BaseStorePage::Bind creates a cell before handing it an item, so the link can still be null
    // here; the look then waits for Initialize.
    if (linkedItem != nullptr) UpdateCellState();
}

// The event's data is ignored because a selection concerns two cells: the new item's and the one
// that was selected until now. Each works out its own state.
void BaseStoreElement::OnItemSelected(ItemData) {
    UpdateCellState();
}

void BaseStoreElement::OnItemUnlocked(ItemData) {
    UpdateCellState();
}

void BaseStoreElement::Initialize(SimpleItem* item) {
    // The link goes first, since both updates below read it.
    linkedItem = item;
    UpdateCellState();
    UpdateCellTexture();
}

void BaseStoreElement::UpdateCellState() {
    if (linkedItem == nullptr) return;
    // The lock is tested before the selection, so a locked item shows as deactivated even if its
    // group names it as selected.
    if (!linkedItem->IsUnlocked()) {
        SetState(State::Deactivated);
        return;
    }
    // Nothing of the type selected is no fault: the owned cell is simply not the selected one.
    SetState(SelectedOfType(typeid(*linkedItem)) == linkedItem ? State::Selected : State::Activated);
}

void BaseStoreElement::SetState(StoreElementStates state) {
    // Hiding all three first leaves exactly one container up whatever was showing before. The
    // pointers are not tested, as the child table marks them required.
    for (Tavrin::Entities::Node* container : {deactivatedContainer, activatedContainer, selectedContainer})
        container->Deactivate();
    Tavrin::Entities::Node* shown = state == State::Deactivated ? deactivatedContainer
                                    : state == State::Activated ? activatedContainer
                                                                : selectedContainer;
    shown->Activate();
    currentState = state;
}

void BaseStoreElement::OnPointerClick() {
    Button::OnPointerClick();
    // A swipe that ends over the cell it started on is no tap.
    if (auto* scroll = object().GetComponentInParent<Tavrin::Entities::StoreScroll>();
        scroll != nullptr && scroll->isDragging())
        return;
    // The tap follows the state last drawn, not a fresh look at the item, so it matches what the
    // player saw.
    switch (currentState) {
        case State::Deactivated:
            OnDeactivatedClicked();
            break;
        case State::Activated:
            OnActivatedClicked();
            break;
        case State::Selected:
            OnSelectedClicked();
            break;
    }
}

void BaseStoreElement::OnSelectedClicked() {
    Application::Events::StoreSelectedItemClick.Call();
}

void BaseStoreElement::SelectItem() {
    BaseStorePage* page = parentPage();
    if (linkedItem == nullptr || page == nullptr || page->group() == nullptr) return;
    // The index counts within the page's group, so the linked item has to belong to that group.
    page->group()->SelectItem(linkedItem->index);
}

void BaseStoreElement::UnlockItem() {
    BaseStorePage* page = parentPage();
    if (linkedItem == nullptr || page == nullptr || page->group() == nullptr) return;
    page->group()->UnlockItem(linkedItem->index);
}

// ---- StoreElement ----------------------------------------------------------------------------

const Templates::Children<StoreElement>& StoreElement::ChildTable() {
    using C = Templates::Children<StoreElement>;
    static const C table{BaseStoreElement::ChildTable(),
                         {C::Required("deactivated/avatar", &StoreElement::deactivatedAvatar),
                          C::Required("activated/avatar", &StoreElement::activatedAvatar),
                          C::Required("selected/avatar", &StoreElement::selectedAvatar),
                          C::Required("randomSelect", &StoreElement::randomSelect),
                          C::Optional("name", &StoreElement::nameLabel)}};
    return table;
}

void StoreElement::OnEnable() {
    BaseStoreElement::OnEnable();
    SetScale(1.f);
}

void StoreElement::OnDeactivatedClicked() {
    // A cell that was never given an item also starts out deactivated, so listeners can receive
    // null here.
    Application::ProgressionEvents::StoreDeactivatedItemClick.Call(linkedItem);
}

void StoreElement::UpdateCellTexture() {
    // The name is set before the skin test, so an item that is no skin still shows its name, and a
    // cell without an item has its text cleared.
    if (nameLabel != nullptr) nameLabel->SetValue(linkedItem != nullptr ? linkedItem->name : std::string());
    const auto* skin = dynamic_cast<const BaseSkinWithUnlockProgress*>(linkedItem);
    if (skin == nullptr) {
        if (linkedItem != nullptr)
            spdlog::error("Store item <b>{}</b> of group <b>{}</b> is not a skin; its cell keeps its icon.",
                          linkedItem->name, linkedItem->groupName);
        return;
    }
    // A skin without an icon of its own keeps the cell's drawing of its kind.
    if (skin->icon.empty()) return;
    // All three looks get the icon at once, so a later change of state needs no texture work.
    for (Tavrin::Entities::Node* avatar : avatars()) avatar->SetSprite(std::string_view(skin->icon));
}

void StoreElement::RandomSelect() {
    Tavrin::Entities::Node& flash = *randomSelect;
    // A second pick during a flash starts it over from full brightness and size instead of
    // competing with the running tweens.
    flash.StopTweens();
    flash.SetFade(1.f);
    flash.SetScale(kFlashScale);
    // Two separate sequences let the shrink from 1.2 to 1 and the fade from 1 to 0 share the same
    // 0.2 seconds.
    flash.Sequence({flash.Scale(kFlashTime, 1.f)});
    flash.Sequence({flash.Fade(kFlashTime, 0.f)});
}

}  // namespace Tavrin::Application::Items

#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/core/item_data.h"
#include "framework/entities/button.h"
#include "framework/entities/i_poolable.h"
#include "framework/entities/text.h"
#include "framework/templates/children.h"

namespace Tavrin::Application::Items {

class BaseStorePage;
class SimpleItem;

enum class StoreElementStates : std::int32_t { Deactivated = 0, Activated = 1, Selected = 2 };

// A cell of the store: one item, in the look of its state. A tap selects an owned item, and on the
// selected one asks the store to close. Cells follow every selection and unlock while handed out.
class BaseStoreElement : public Tavrin::Entities::Button, public Tavrin::Entities::IPoolable {
  public:
    Tavrin::Entities::Node* deactivatedContainer = nullptr;
    Tavrin::Entities::Node* activatedContainer = nullptr;
    Tavrin::Entities::Node* selectedContainer = nullptr;
    StoreElementStates currentState = StoreElementStates::Deactivated;
    SimpleItem* linkedItem = nullptr;

    static const Templates::Children<BaseStoreElement>& ChildTable();
    virtual void OnItemSelected(ItemData data);
    virtual void OnItemUnlocked(ItemData data);
    virtual void OnDeactivatedClicked() {}
    virtual void OnActivatedClicked() { SelectItem(); }
    virtual void OnSelectedClicked();
    virtual void SetState(StoreElementStates state);
    virtual void UnlockItem();
    virtual void SelectItem();
    virtual void Initialize(SimpleItem* item);
    virtual void UpdateCellTexture() {}
    virtual void UpdateCellState();

    // The page the cell sits in; null outside one.
    BaseStorePage* parentPage() const;

    void Subscribe() override;
    void Unsubscribe() override;

  protected:
    void OnCreate() override;
    void OnPointerClick() override;

  private:
    bool subscribed_ = false;
};

// The shipped cell: the skin's icon on every look with its name under it, and a flash for a
// random pick.
class StoreElement : public BaseStoreElement {
  public:
    static constexpr float kFlashTime = 0.2f;
    static constexpr float kFlashScale = 1.2f;

    Tavrin::Entities::Node* randomSelect = nullptr;
    Tavrin::Entities::Node* deactivatedAvatar = nullptr;
    Tavrin::Entities::Node* activatedAvatar = nullptr;
    Tavrin::Entities::Node* selectedAvatar = nullptr;
    // The skin's icon on each look.
    std::array<Tavrin::Entities::Node*, 3> avatars() const {
        return {deactivatedAvatar, activatedAvatar, selectedAvatar};
    }
    // The child "name"; a template without one shows no name.
    Tavrin::Entities::Text* nameLabel = nullptr;

    static const Templates::Children<StoreElement>& ChildTable();
    void OnDeactivatedClicked() override;
    void UpdateCellTexture() override;
    void RandomSelect();
    void OnEnable() override;
};

}  // namespace Tavrin::Application::Items

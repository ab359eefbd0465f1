#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/data/field_table.h"
#include "framework/entities/button.h"
#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/ui/store/store_tab.h"

namespace Tavrin::Entities {
class Text;
}

namespace Tavrin::Application::Items {

// One page dot: brighter and larger while its page is current.
class StorePagePointer : public Tavrin::Entities::Node, public Tavrin::Entities::IPoolable {
  public:
    static constexpr float animationTime = 0.2f;
    static constexpr float finishScale = 1.2f;

    struct Values {
        glm::vec4 activeColor{1.f};
        glm::vec4 inactiveColor{1.f, 1.f, 1.f, 0.4f};
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    glm::vec4 activeColor{1.f};
    glm::vec4 inactiveColor{1.f, 1.f, 1.f, 0.4f};
    bool isActivated = false;

    void SetActivation(bool on, bool instant);

  protected:
    void OnCreate() override;

  private:
    void Look(float v);
};

// The row of page dots of the tab on show.
class StorePagePointersPanel : public Tavrin::Entities::Node {
  public:
    struct Values {
        float pointersIndent = 60.f;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values) { pointersIndent = values.pointersIndent; }

    float pointersIndent = 60.f;
    std::vector<StorePagePointer*> pointers;

    // A fresh dot per page, centred on the panel.
    void Initialize(int pageCount);
    void PageSwitched(int currentPage, bool instant);
    void SortPointers();
};

class StoreTabButtonsPanel;

// A tab's button: its background grows and lights up while its tab shows.
class StoreTabButton : public Tavrin::Entities::Button, public Tavrin::Entities::IPoolable {
  public:
    static constexpr float animationTime = 0.2f;
    static constexpr float kActiveScaleY = 1.2f;

    struct Values {
        Tavrin::Entities::Button::Values button;
        glm::vec4 activeColor{1.f};
        glm::vec4 inactiveColor{1.f};
        glm::vec4 activeTextColor{1.f};
        glm::vec4 inactiveTextColor{1.f};
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    glm::vec4 activeColor{1.f};
    glm::vec4 inactiveColor{1.f};
    glm::vec4 activeTextColor{1.f};
    glm::vec4 inactiveTextColor{1.f};
    Tavrin::Entities::Node* background = nullptr;
    bool isActivated = false;
    StoreTabButtonsPanel* buttonsPanel = nullptr;

    static const Templates::Children<StoreTabButton>& ChildTable();
    virtual void Init(const TabButtonContent& content) = 0;
    virtual void ActivateButton();
    virtual void DeactivateButton();
    virtual void ActivateButtonWithAnimation();
    virtual void DeactivateButtonWithAnimation();
    void SetActivation(bool on);

  protected:
    void OnCreate() override;
    void OnPointerClick() override;
    // The icon or the name, which take the text colours.
    virtual Tavrin::Entities::Node& Face() = 0;

  private:
    void Look(bool on, float time);
};

class StoreTabButtonWithIcon : public StoreTabButton {
  public:
    Tavrin::Entities::Node* icon = nullptr;
    static const Templates::Children<StoreTabButtonWithIcon>& ChildTable();
    // Puts the sprite on the icon; anything else leaves the icon without one.
    void Init(const TabButtonContent& content) override;

  protected:
    Tavrin::Entities::Node& Face() override { return *icon; }
};

class StoreTabButtonWithName : public StoreTabButton {
  public:
    Tavrin::Entities::Text* tabName = nullptr;
    static const Templates::Children<StoreTabButtonWithName>& ChildTable();
    // Shows the name; anything else leaves the text empty.
    void Init(const TabButtonContent& content) override;

  protected:
    Tavrin::Entities::Node& Face() override;
};

// The store's row of tab buttons, made afresh each time the store opens.
class StoreTabButtonsPanel : public Tavrin::Entities::Node {
  public:
    struct Values {
        float buttonsIndent = 340.f;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values) { buttonsIndent = values.buttonsIndent; }

    float buttonsIndent = 340.f;
    std::vector<StoreTabButton*> buttons;
    Screens::BaseStore* storeParent = nullptr;

    // One button per tab, of the kind that shows what the tab gives it.
    void Initialize(const std::vector<BaseStoreTab*>& tabs);
    void SortPointers();
    void OnTabButtonClicked(StoreTabButton& button);
    void TabSwitched(int currentTab);

  private:
    // The tab of each button: a tab left without one must not shift the others.
    std::vector<int> tabOfButton_;
};

}  // namespace Tavrin::Application::Items

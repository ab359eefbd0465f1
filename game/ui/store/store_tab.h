#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/data/field_table.h"
#include "engine/tween/sequence.h"
#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"

namespace engine::render {
class Sprite;
}

namespace Tavrin::Entities {
class Button;
class StoreScroll;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Screens {
class BaseStore;
}

namespace Tavrin::Application::Items {
class BaseGroup;
class SimpleItem;
class BaseStoreElement;
class StorePagePointersPanel;
}  // namespace Tavrin::Application::Items

namespace Tavrin::Application::Entities {

// One group's share of a store tab: its cells per row and rows per page, and which items show.
struct GroupSettings {
    // The item group's name, as its asset gives it.
    std::string linkedGroup;
    int horizontalItemsCount = 3;
    int verticalItemsCount = 3;
    bool showLocked = true;
    bool showUnlockedFirst = false;
    static const engine::data::FieldTable<GroupSettings>& Fields();

    // Cells on one page; never below one, whatever the data says.
    int itemsPerPage() const;
    // Pages the group fills; an empty group still has its page.
    int PagesOf(Items::BaseGroup& group) const;
    // The registered group of that name; null (and logged, naming `where`) when there is none.
    Items::BaseGroup* FindGroup(std::string_view where) const;
};

}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Items {

class BaseStorePage;
class BaseStorePanel;

// What a tab button shows: a tab's icon or its name.
using TabButtonContent = std::variant<std::monostate, std::shared_ptr<engine::render::Sprite>, std::string>;

// One tab of the store: its groups' items as pages of cells side by side in `content`, moved by
// swipes and the arrow buttons, with one decoration panel per page and the store's dots.
class BaseStoreTab : public Tavrin::Entities::Node {
  public:
    static constexpr std::string_view moverTweenName = "pageMover";
    static constexpr float kMoveTime = 0.25f;
    // How far a swipe must take the content from its page before it turns the page.
    static constexpr float kTurnDistance = 30.f;

    float resultWidth = 0.f;
    std::vector<Entities::GroupSettings> groupSettings;
    Tavrin::Entities::Button* moveLeftButton = nullptr;
    Tavrin::Entities::Button* moveRightButton = nullptr;
    Tavrin::Entities::Node* content = nullptr;
    Tavrin::Entities::StoreScroll* storeScroll = nullptr;
    std::vector<BaseStorePanel*> tabPanels;
    int currentPageIndex = 0;
    std::vector<BaseStorePage*> storePages;
    int pageCount = 0;
    BaseStorePanel* currentPanel = nullptr;
    Screens::BaseStore* storeParent = nullptr;
    StorePagePointersPanel* storePointers = nullptr;

    static const Templates::Children<BaseStoreTab>& ChildTable();
    // Builds the pages and their cells; runs once, later calls do nothing.
    virtual void Initialize();
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void CollectReferences();
    virtual void ShowTab();
    virtual void HideTab();
    virtual void OpenOnSelected();
    virtual void UpdatePanels(bool instant);
    virtual void UpdateButtonsState(int page);
    virtual void MoveContentTo(int pageNumber, bool instant);
    virtual void LoadData();
    virtual TabButtonContent GetObjectForTabButton() = 0;

    void OnSwitchPageButtonClicked(int sign);
    int GetNearestPage() const;
    void OnDestroy() override;

  protected:
    // The page decorations under "panels"; found on first need, since a hidden tab never woke.
    void FindPanels();

  private:
    // The group of that setting; null (logged) when its name is unknown.
    BaseGroup* GroupOf(std::size_t setting) const;
    void ListenToControls(bool on);
    void OnLeftClicked() { OnSwitchPageButtonClicked(-1); }
    void OnRightClicked() { OnSwitchPageButtonClicked(1); }

    Tavrin::Entities::Node* panels_ = nullptr;
    bool panelsFound_ = false;
    bool initialized_ = false;
    bool referencesCollected_ = false;
};

// A tab whose button shows an icon (a sprite path under the asset store).
class BaseStoreTabWithIcon : public BaseStoreTab {
  public:
    struct Values {
        std::vector<Entities::GroupSettings> groupSettings;
        std::string icon;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);
    TabButtonContent GetObjectForTabButton() override;

    std::string icon;
};

// A tab whose button shows its name.
class BaseStoreTabWithName : public BaseStoreTab {
  public:
    struct Values {
        std::vector<Entities::GroupSettings> groupSettings;
        std::string tabName;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);
    TabButtonContent GetObjectForTabButton() override { return tabName; }

    std::string tabName;
};

// One page of a tab: up to a page of cells of one group, from `startingItemIndex` of its listing.
class BaseStorePage : public Tavrin::Entities::Node, public Tavrin::Entities::IPoolable {
  public:
    // Cells sit 220 apart; the first row 130 below the top of the page's content.
    static constexpr float kCellStep = 220.f;
    static constexpr float kTopRowOffset = 130.f;

    int startingItemIndex = 0;
    BaseStoreTab* parentTab = nullptr;
    Entities::GroupSettings linkedGroupSettings;
    Tavrin::Entities::Node* content = nullptr;
    Tavrin::Entities::Node* noItems = nullptr;
    std::vector<BaseStoreElement*> storeElements;

    static const Templates::Children<BaseStorePage>& ChildTable();
    virtual void ConfigurePage(const Entities::GroupSettings& settings, int startingIndex);
    virtual void ShowPage();
    const Entities::GroupSettings& GetLinkedSettings() const { return linkedGroupSettings; }
    // The group of the page's settings; null when the name is unknown.
    BaseGroup* group() const { return group_; }

  protected:
    void OnDispose() override;

  private:
    // The group's items in listing order: all, or the owned ones first, order kept within each.
    std::vector<SimpleItem*> Listing() const;
    // Lays the listing out over the page's cells, making the missing ones.
    void Bind(bool create);

    BaseGroup* group_ = nullptr;
};

// A decoration of one page that pops in while its page is current.
class BaseStorePanel : public Tavrin::Entities::Node {
  public:
    static constexpr float showDelay = 0.1f;
    static constexpr float showHideTime = 0.15f;

    virtual void ShowPanel(bool quickShow);
    virtual void HidePanel();

    engine::tween::Sequence showHideSequence;
};

}  // namespace Tavrin::Application::Items

/*
 * Plays the store screen the way a finger would, with taps, drags and the back key on a running
 * scene, and checks the pages, cells, dots, preview, menu flow and saved choice that result.
 * StoreTest builds the skin groups in memory, swaps the 3D preview for a log of skin names and
 * starts the application by hand. Group sizes, icons and first tab settings are fixture fields, so
 * a case sets them first and then calls Restart(). OpenStore() must run before taps on cells, and
 * references to tabs, cells or groups are fetched after the restart they belong to.
 */
#include "game/ui/store/store.h"
#include "framework/controllers/back_button.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "framework/managers/pools_manager.h"
#include "framework/templates/component_types.h"
#include "game/progression/items/groups.h"
#include "game/progression/items/items_manager.h"
#include "game/racers/character/player.h"
#include "game/ui/controllers/flow_scene.h"
#include "game/ui/panels/menu/menu_buttons.h"
#include "game/ui/panels/menu/menu_panels.h"
#include "game/ui/previews/registration.h"
#include "game/ui/store/registration.h"
#include "game/ui/store/store_buttons.h"
#include "game/ui/store/store_element.h"
#include "game/ui/store/store_scroll.h"
#include "game/ui/store/store_tab.h"

namespace {

using namespace Tavrin::Application::Items;
using Tavrin::Application::Entities::GroupSettings;
using Tavrin::Application::Managers::ItemsManager;
using Tavrin::Application::Screens::Store;
using State = StoreElementStates;
using tavrin::test::FakeGame;

// A group of `count` skins named "<group>.<i>", the first `owned` of them owned.
template <class G>
std::shared_ptr<G> Group(const std::string& name, int count, int owned) {
    // Ownership comes from defaultCount alone: a group of 6 with 2 owned has items 0 and 1
    // unlocked and 2 to 5 locked without a call to UnlockItem.
    auto group = std::make_shared<G>();
    group->groupName = name;
    group->defaultCount = owned;
    group->items.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto& item = group->items[static_cast<std::size_t>(i)];
        item.name = name + "." + std::to_string(i);
        // Only some item types have a prefab member, so the assignment is compiled just for those.
        // The last test reads these paths back through the player.
        if constexpr (requires { item.prefab; }) item.prefab = "Prefabs/Items/" + item.name;
    }
    return group;
}

// The defaults make a page of 3 by 3, nine cells; Settings("Gliders", 4, 2) makes one of eight,
// four to a row.
GroupSettings Settings(std::string group, int h = 3, int v = 3, bool showLocked = true,
                       bool unlockedFirst = false) {
    GroupSettings s;
    s.linkedGroup = std::move(group);
    s.horizontalItemsCount = h;
    s.verticalItemsCount = v;
    s.showLocked = showLocked;
    s.showUnlockedFirst = unlockedFirst;
    return s;
}

// What the preview was asked to draw, in place of the renderer manager's 3D model.
struct PreviewLog {
    // Shared by the whole run because the drawing hook is a static function with no fixture at
    // hand, so SetUp clears it to keep one test's skins out of the next.
    static inline std::vector<std::string> drawn;
    static std::shared_ptr<Store::Renderer> Draw(Store::Texture, const Store::Skin& skin) {
        drawn.push_back(skin.name);
        // No picture is produced: tests judge the preview by the logged names and by the tint of
        // its image.
        return nullptr;
    }
};

// The shipped store screen and the menu's buttons on the flow's scene, over skin groups built in
// memory (the shipped groups' names, sizes set by each case), with the store's pools and the
// application started. A case may give the first tab other group settings before the start.
class StoreTest : public tavrin::test::FlowScene {
  protected:
    void SetUp() override {
        using Tavrin::Managers::PrefabsManager;
        using Tavrin::Managers::ScenesManager;
        // Has to be cleared before the base set-up runs, since the application events are raised
        // by hand below, after the groups, pools and first tab settings are in place.
        startApplication = false;
        FlowScene::SetUp();
        PreviewLog::drawn.clear();
        // Installed ahead of the starts and the application events, so that even the first preview
        // goes to the log.
        Store::previewRenderer = &PreviewLog::Draw;
        // The groups take their sizes and icons from the fixture's fields at this moment; a later
        // change to those fields has no effect until the next Restart().
        ItemsManager::InitializeWith(MakeGroups());
        using Tavrin::Templates::ComponentTypes;
        // Component types stay registered from one test to the next, so each registration runs
        // only if one of its types is not yet known.
        if (!ComponentTypes::Find("Tavrin.Application.Screens.Store")) RegisterStoreTypes();
        if (!ComponentTypes::Find("Tavrin.Application.Panels.MenuButtons"))
            Tavrin::Application::Entities::RegisterMenuTypes();
        if (!ComponentTypes::Find("Tavrin.Application.Entities.RendererPreview"))
            Tavrin::Application::Entities::RegisterPreviewTypes();
        for (const auto& prefab : ScenesManager::PresentationTemplatesInOrder())
            if (prefab->EntityClass() == "Tavrin.Application.Screens.Store" ||
                prefab->EntityClass() == "Tavrin.Application.Panels.MenuButtons")
                PrefabsManager::Instantiate<Tavrin::Presentations::Presentation>(*prefab).SetParent(canvas,
                                                                                                    false);
        world->RunStarts();
        PrefabsManager::RegisterPoolTemplates();
        // Comes after the templates are instantiated, because Find needs the tab's object, and
        // before the application events, so that the pages follow the replaced settings.
        if (firstTab)
            Find("store/viewBG/tabs/gliders")->GetComponent<BaseStoreTab>()->groupSettings = *firstTab;
        Tavrin::Events::ApplicationLoaded.Call();
        Tavrin::Events::ApplicationStarted.Call();
        Tavrin::Events::PostReset.Call();
        Step(0.5f);
        // Subscribed last, so tab changes raised while the game starts are not counted.
        Tavrin::Application::Events::StoreTabChanged += tabChanged;
    }
    void TearDown() override {
        // The handler points at this fixture, so it is taken off the static event before the
        // fixture goes away.
        Tavrin::Application::Events::StoreTabChanged -= tabChanged;
        FlowScene::TearDown();
        // The hook is static and outlives the test; putting the real renderer back keeps the log
        // out of other suites.
        Store::previewRenderer = &Tavrin::Application::Managers::RendererManager::RenderStore;
    }

    // The shipped groups' names: the three glider groups share one item type.
    std::vector<std::shared_ptr<BaseGroup>> MakeGroups() const {
        auto jetpacks = Group<JetPackSkinsGroup>("Jetpacks", 4, 1);
        // Items beyond the list keep an empty icon: three paths leave Jetpacks.3 without a
        // picture. More than four paths would make at() throw.
        for (std::size_t i = 0; i < jetpackIcons.size(); ++i) jetpacks->items.at(i).icon = jetpackIcons[i];
        // With the default sizes each glider group fills one page of the first tab: Gliders on
        // page 0, DailyGliders on 1, MissionGliders on 2. Several tests count on these three
        // pages.
        return {Group<GliderSkinsGroup>("Gliders", gliders, glidersOwned),
                Group<DailyGliderSkinsGroup>("DailyGliders", daily, 0),
                Group<MissionGliderSkinsGroup>("MissionGliders", 4, 0),
                jetpacks,
                Group<ParachuteSkinsGroup>("Parachutes", 4, 1),
                Group<DriverSkinsGroup>("Drivers", 6, 1)};
    }

    // Looked up again on each call, so it finds the present screen after a Restart() too.
    Store& store() const { return *Find("store")->GetComponent<Store>(); }
    BaseStoreTab& Tab(int i) const { return *store().storeTabs.at(static_cast<std::size_t>(i)); }
    // Indexes are the tab, the page within it and the cell within that page: Cell(0, 1, 2) is
    // DailyGliders.2 at the default sizes. A wrong index throws from at() instead of reading past
    // the end.
    BaseStoreElement& Cell(int tab, int page, int i) const {
        return *Tab(tab)
                    .storePages.at(static_cast<std::size_t>(page))
                    ->storeElements.at(static_cast<std::size_t>(i));
    }
    static BaseGroup& GroupNamed(std::string_view name) { return ItemsManager::GetGroup(name); }
    StoreTabButtonsPanel& TabButtons() const { return *store().storeTabButtonsPanel; }

    void OpenStore() {
        // The menu phase is entered first and given time to settle, as the store is a screen
        // opened over it.
        Tavrin::Application::Managers::StatesManager::globalStateMachine().Init<Phases::Menu>();
        Step(0.3f);
        machine().ChangeScreen("Store");
        // Longer than the slide-in, which the menu button test finds finished after 0.5 seconds,
        // so later taps land on cells at rest.
        Step(0.6f);
    }

    static glm::vec2 CentreOf(const engine::SceneObject& object) {
        glm::vec3 corners[4];
        object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonal opposites, so their mean is the centre: (0, 0) and (200,
        // 100) give (100, 50).
        return glm::vec2(corners[0] + corners[2]) * 0.5f;
    }
    void TapOn(const Tavrin::Entities::Node& node) {
        // The point is taken once, before the press, so the release lands on the same spot even if
        // the node has moved. Press and release go in separate frames to be seen as two events.
        const glm::vec2 at = CentreOf(node.object());
        engine::Input::PushPointer(engine::PointerEvent::Type::Down, at);
        Frame();
        engine::Input::PushPointer(engine::PointerEvent::Type::Up, at);
        Frame();
    }
    // A finger pressed on the node, moved `units` canvas units sideways in a few steps, lifted.
    void Drag(const Tavrin::Entities::Node& on, float units) {
        const float pixels = units * 0.5f;  // 540 screen pixels over 1080 canvas units
        const glm::vec2 from = CentreOf(on.object());
        engine::Input::PushPointer(engine::PointerEvent::Type::Down, from);
        Frame();
        // The finger travels in quarters: -31 units are -15.5 pixels, reached through -3.875,
        // -7.75 and -11.625. It lifts where the last move ended, so the release adds no distance.
        for (int i = 1; i <= 4; ++i) {
            engine::Input::PushPointer(engine::PointerEvent::Type::Move,
                                       from + glm::vec2(pixels * i / 4.f, 0.f));
            Frame();
        }
        engine::Input::PushPointer(engine::PointerEvent::Type::Up, from + glm::vec2(pixels, 0.f));
        Frame();
    }
    static std::vector<int> ActiveDots(const StorePagePointersPanel& dots) {
        // Collects each lit dot, so comparing with a list of one page also proves that no second
        // dot is lit.
        std::vector<int> on;
        for (std::size_t i = 0; i < dots.pointers.size(); ++i)
            if (dots.pointers[i]->isActivated) on.push_back(static_cast<int>(i));
        return on;
    }
    void CountTabChange(bool) { ++tabChanges; }

    // Set before the start (by a case, then Restart()).
    int gliders = 6, glidersOwned = 2, daily = 4;
    std::vector<std::string> jetpackIcons;  // sprite paths, from the first jetpack on
    // Left empty, the first tab keeps the settings from its own template.
    std::optional<std::vector<GroupSettings>> firstTab;
    int tabChanges = 0;
    // Kept as a member so that the very handler added in SetUp is the one removed in TearDown.
    Tavrin::Handler<bool> tabChanged = Tavrin::Handler<bool>::Of<&StoreTest::CountTabChange>(this);
};

// Pages are cut group by group and never shared: 12 gliders and 4 daily gliders at nine a page
// give pages of 9, 3 and 4 cells, the third starting again from item 0 of its own group.
TEST_F(StoreTest, PagesAndCellsFollowTheGroupSettings) {
    struct Case {
        const char* name;
        int gliders, daily;
        std::vector<GroupSettings> settings;
        // Both lists have one entry per page. A start is an index within the page's group, not
        // within the tab, so 20 items at nine a page start at 0, 9 and 18.
        std::vector<int> starts, cells;
        std::vector<float> firstRowX;
    };
    const Case cases[] = {
        {"20 items at 3x3", 20, 4, {Settings("Gliders")}, {0, 9, 18}, {9, 9, 2}, {-220.f, 0.f, 220.f}},
        {"groups of 12 and 4",
         12,
         4,
         {Settings("Gliders"), Settings("DailyGliders")},
         {0, 9, 0},
         {9, 3, 4},
         {-220.f, 0.f, 220.f}},
        {"an empty group still has its page",
         3,
         0,
         {Settings("Gliders"), Settings("DailyGliders")},
         {0, 0},
         {3, 0},
         {-220.f, 0.f, 220.f}},
        {"an even count of columns is centred",
         8,
         4,
         {Settings("Gliders", 4, 2)},
         {0},
         {8},
         {-330.f, -110.f, 110.f, 330.f}},
        {"an unknown group is left out",
         5,
         4,
         {Settings("NoSuchGroup"), Settings("Gliders")},
         {0},
         {5},
         {-220.f, 0.f, 220.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gliders = c.gliders;
        daily = c.daily;
        firstTab = c.settings;
        // The restart rebuilds the groups and the tab from the fields set just above.
        Restart();
        BaseStoreTab& tab = Tab(0);
        ASSERT_EQ(tab.pageCount, static_cast<int>(c.starts.size()));
        // A page is 1080 wide, so three pages make a strip of 3240.
        EXPECT_FLOAT_EQ(tab.content->GetWidth(), 1080.f * c.starts.size());
        for (std::size_t p = 0; p < c.starts.size(); ++p) {
            SCOPED_TRACE(p);
            BaseStorePage& page = *tab.storePages[p];
            EXPECT_EQ(page.startingItemIndex, c.starts[p]);
            EXPECT_EQ(page.storeElements.size(), static_cast<std::size_t>(c.cells[p]));
            // Pages are placed by their centres: 540, 1620, 2700.
            EXPECT_FLOAT_EQ(page.GetLocalPositionX(), 1080.f * (p + 0.5f)) << "pages side by side";
        }
        // The first page's grid: rows 220 apart from 130 below the top of its 660 high content.
        const BaseStorePage& first = *tab.storePages[0];
        // Read from the page itself, because its settings need not be the first in the list: the
        // unknown group has no page and Gliders takes page 0.
        const int h = first.GetLinkedSettings().horizontalItemsCount;
        for (std::size_t i = 0; i < first.storeElements.size(); ++i) {
            const BaseStoreElement& cell = *first.storeElements[i];
            EXPECT_FLOAT_EQ(cell.GetLocalPositionX(), c.firstRowX[i % h]) << i;
            // The origin is the middle of the content, so the first row is at 660 / 2 - 130 = 200
            // and the next ones at -20 and -240. Cell 4 of three columns is column 1, row 1: x 0,
            // y -20.
            EXPECT_FLOAT_EQ(cell.GetLocalPositionY(), 200.f - 220.f * (i / h)) << i;
            EXPECT_EQ(cell.linkedItem->name, "Gliders." + std::to_string(i));
        }
    }
}

TEST_F(StoreTest, EveryCellShowsItsSkinsPictureAndNameOwnedOrNot) {
    // Three with pictures (the first owned), the last without one.
    jetpackIcons = {"UI/kit%icon_coin", "UI/kit%icon_key", "UI/kit%icon_gift"};
    Restart();
    OpenStore();
    // The last name is the picture the cell itself is drawn with, expected for Jetpacks.3, which
    // has no icon.
    const char* pictures[] = {"icon_coin", "icon_key", "icon_gift", "star"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The cast to a reference throws if the cell is of another type, which fails the test at
        // once.
        auto& cell = dynamic_cast<StoreElement&>(Cell(1, 0, i));
        // One jetpack is owned and it is also the selected one; the rest are locked, yet still
        // have to show picture and name.
        EXPECT_EQ(cell.currentState, i == 0 ? State::Selected : State::Deactivated);
        ASSERT_NE(cell.nameLabel, nullptr);
        EXPECT_EQ(cell.nameLabel->GetValue(), "Jetpacks." + std::to_string(i));
        ASSERT_EQ(cell.avatars().size(), 3u) << "one picture per look";
        for (const Tavrin::Entities::Node* avatar : cell.avatars()) {
            const auto* image = avatar->object().GetComponent<engine::ui::Image>();
            ASSERT_NE(image->sprite, nullptr);
            EXPECT_EQ(image->sprite->name(), pictures[i])
                << "a skin without a picture keeps the cell's drawing";
        }
    }
}

// Distances are canvas units and a negative one moves the finger left, towards the next page.
// Pairs of 25 and 31 bracket the limit, and the outer pages check that a long enough swipe does
// not run off either end.
TEST_F(StoreTest, SwipesTurnThePageOnlyPastThirtyUnits) {
    struct Case {
        const char* name;
        int from;
        float units;
        int to;
    };
    const Case cases[] = {
        {"25 to the left snaps back", 0, -25.f, 0},
        {"25 to the right snaps back", 1, 25.f, 1},
        {"31 to the left turns to the next", 0, -31.f, 1},
        {"31 to the right turns back", 1, 31.f, 0},
        {"the last page stays", 2, -31.f, 2},
        {"the first page stays", 0, 31.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        OpenStore();
        BaseStoreTab& tab = Tab(0);
        ASSERT_EQ(tab.pageCount, 3);
        tab.MoveContentTo(c.from, true);
        Step(0.1f);
        // The drag begins on a cell on purpose. On page 0 that is the selected glider, and a plain
        // tap on it would close the store.
        const BaseStoreElement& under = Cell(0, c.from, 0);
        const State before = under.currentState;
        Drag(under, c.units);
        Step(0.4f);
        EXPECT_EQ(tab.currentPageIndex, c.to);
        // The strip moves left by one page width per page, so page 1 rests at -1080 and page 2 at
        // -2160.
        EXPECT_NEAR(tab.content->GetLocalPositionX(), -1080.f * c.to, 0.5f);
        EXPECT_EQ(ActiveDots(*store().storePagePointersPanel), std::vector<int>{c.to});
        EXPECT_EQ(under.currentState, before) << "a swipe from a cell is no tap on it";
    }
}

TEST_F(StoreTest, ArrowsStepThroughThePagesAndHideAtTheEnds) {
    OpenStore();
    BaseStoreTab& tab = Tab(0);
    ASSERT_EQ(tab.pageCount, 3);
    const auto shown = [](const Tavrin::Entities::Button* b) { return b->object().activeSelf(); };
    // The trailing underscore keeps the fixture's Step() callable in this test; a local type named
    // Step would hide it.
    struct Step_ {
        const char* tap;
        int page;
        bool left, right;
    };
    const Step_ steps[] = {{nullptr, 0, false, true},
                           {"right", 1, true, true},
                           {"right", 2, true, false},
                           {"left", 1, true, true}};
    // The steps build on each other without a restart, going through pages 0, 1, 2 and back to 1.
    // The first has no tap and checks the state on opening.
    for (const Step_& s : steps) {
        SCOPED_TRACE(s.page);
        if (s.tap != nullptr) {
            // Compared as a string_view because == on two char pointers compares addresses, not
            // text.
            TapOn(std::string_view(s.tap) == "right" ? *tab.moveRightButton : *tab.moveLeftButton);
            Step(0.4f);
        }
        EXPECT_EQ(tab.currentPageIndex, s.page);
        EXPECT_EQ(shown(tab.moveLeftButton), s.left);
        EXPECT_EQ(shown(tab.moveRightButton), s.right);
        EXPECT_EQ(ActiveDots(*store().storePagePointersPanel), std::vector<int>{s.page});
        // Each page's panel is the one up.
        for (std::size_t p = 0; p < tab.tabPanels.size(); ++p)
            EXPECT_EQ(tab.tabPanels[p]->object().activeSelf(), static_cast<int>(p) == s.page) << p;
    }
    // The three dots sit 60 apart around the middle.
    const auto& dots = store().storePagePointersPanel->pointers;
    // Stops the test before dots[2] is read if there are fewer dots.
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_FLOAT_EQ(dots[0]->GetLocalPositionX(), -60.f);
    EXPECT_FLOAT_EQ(dots[2]->GetLocalPositionX(), 60.f);
    // A tab of one page shows neither arrow.
    TapOn(*TabButtons().buttons[1]);
    Step(0.3f);
    EXPECT_FALSE(shown(Tab(1).moveLeftButton));
    EXPECT_FALSE(shown(Tab(1).moveRightButton));
}

TEST_F(StoreTest, LockedCellsHideWithoutShowLocked) {
    struct Case {
        bool showLocked;
        bool cellsShown, noItems;
    };
    for (const Case c : {Case{false, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(c.showLocked);
        // No mission glider is owned, so the flag alone decides whether this page has something to
        // show.
        firstTab = std::vector<GroupSettings>{Settings("MissionGliders", 3, 3, c.showLocked)};
        Restart();
        OpenStore();
        const BaseStorePage& page = *Tab(0).storePages.at(0);
        // Hidden cells stay in the page's list, so the count is four in both cases and only their
        // active flag differs.
        ASSERT_EQ(page.storeElements.size(), 4u);
        for (const BaseStoreElement* cell : page.storeElements) {
            EXPECT_EQ(cell->currentState, State::Deactivated);
            EXPECT_EQ(cell->object().activeSelf(), c.cellsShown);
        }
        // The notice for an empty page takes over exactly when the cells are hidden.
        EXPECT_EQ(page.noItems->object().activeSelf(), c.noItems);
    }
}

TEST_F(StoreTest, OwnedCellsShowTheSelectionAndATapMovesIt) {
    OpenStore();
    // Gliders 0 and 1 owned, 0 selected; daily glider 2 owned through an unlock while handed out.
    GroupNamed("DailyGliders").UnlockItem(2);
    EXPECT_EQ(Cell(0, 0, 0).currentState, State::Selected);
    EXPECT_EQ(Cell(0, 0, 1).currentState, State::Activated);
    EXPECT_EQ(Cell(0, 0, 2).currentState, State::Deactivated);
    EXPECT_EQ(Cell(0, 1, 2).currentState, State::Activated) << "the unlock refreshed the cell";

    TapOn(*TabButtons().buttons[0]);  // the shown tab: changes nothing
    Tab(0).MoveContentTo(1, true);
    Step(0.2f);
    TapOn(Cell(0, 1, 2));
    // The first tap on an owned cell selects it and leaves the store open; it is a tap on the
    // already selected one that closes it.
    EXPECT_EQ(Cell(0, 1, 2).currentState, State::Selected);
    EXPECT_EQ(Cell(0, 0, 0).currentState, State::Activated) << "every glider cell follows the selection";
    // The glider groups share one selection, so choosing a daily glider leaves Gliders with -1,
    // meaning none.
    EXPECT_EQ(GroupNamed("Gliders").GetSelectedItemIndex(), -1);
    ASSERT_NE(store().previewItem(), nullptr);
    EXPECT_EQ(store().previewItem()->name, "DailyGliders.2") << "the preview follows at once";
    EXPECT_EQ(screen(), "Store");

    // With nothing of the type selected, owned cells are simply owned.
    GroupNamed("DailyGliders").UnselectItem();
    // The cells are asked to work out their state again, so the check does not depend on
    // UnselectItem notifying them.
    Cell(0, 0, 0).UpdateCellState();
    Cell(0, 1, 2).UpdateCellState();
    EXPECT_EQ(Cell(0, 0, 0).currentState, State::Activated);
    EXPECT_EQ(Cell(0, 1, 2).currentState, State::Activated);
}

TEST_F(StoreTest, TappingTheSelectedSkinClosesTheStoreThroughAReset) {
    enum class Way { SelectedCell, ReturnButton, BackKey };
    struct Case {
        const char* how;
        Way way;
    };
    for (const Case c : {Case{"the selected cell", Way::SelectedCell},
                         Case{"the return button", Way::ReturnButton}, Case{"the back key", Way::BackKey}}) {
        SCOPED_TRACE(c.how);
        Restart();
        OpenStore();
        ASSERT_EQ(screen(), "Store");
        ASSERT_EQ(Cell(0, 0, 0).currentState, State::Selected);
        // Zeroed once the store is open, so that only the reset caused by closing is counted.
        preResets = 0;
        switch (c.way) {
            case Way::SelectedCell:
                TapOn(Cell(0, 0, 0));
                break;
            case Way::ReturnButton:
                Tap("store/viewBG/returnButton");
                break;
            case Way::BackKey:
                EXPECT_TRUE(Tavrin::Controllers::BackButton::Press());
                break;
        }
        Step(0.5f);
        EXPECT_EQ(preResets, 1);
        EXPECT_EQ(screen(), "Menu");
        EXPECT_FALSE(store().isCreated());
        // Closing by any of the three ways leaves the choice as it was.
        EXPECT_EQ(GroupNamed("Gliders").GetSelectedItemIndex(), 0);
        EXPECT_FALSE(Tavrin::Controllers::BackButton::Press()) << "a closed store no longer answers the key";
    }
}

// The reset that closes the store enters the menu as every reset does, and what that entry shows
// stays: the day's missions, the daily reward or a parachute offer due then, or the new location's
// notice. Switching to the menu afterwards closed the popup before it was seen.
TEST_F(StoreTest, ClosingTheStoreLeavesWhatTheMenuEntryShows) {
    struct Case {
        const char* name;
        // Points at the static flag that makes the thing due; null when the case has nothing to
        // set.
        bool* due;
        const char* screen;
        const char* popup;
    };
    const Case cases[] = {
        {"nothing due", nullptr, "Menu", "null"},
        {"the day's missions", &FakeGame::missionsDue, "Menu", "Missions"},
        {"the daily reward", &FakeGame::rewardsDue, "Menu", "DailyRewards"},
        {"a parachute offer", &FakeGame::parachuteDue, "Menu", "UnlockParachute"},
        {"a new location", &FakeGame::locationUnlocked, "NewLocationNotification", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        OpenStore();
        ASSERT_EQ(screen(), "Store");
        FakeGame::notificationEnabled = true;
        // Set only after the store is open. Set earlier, the menu entry inside OpenStore() could
        // show the popup, and the entry made by closing would go untested.
        if (c.due) *c.due = true;
        Tap("store/viewBG/returnButton");
        // Checked straight after the tap and again half a second later, to catch a popup that
        // appears and is then closed.
        EXPECT_EQ(screen(), c.screen);
        EXPECT_EQ(popup(), c.popup);
        Step(0.5f);
        EXPECT_EQ(popup(), c.popup) << "still up once the store has gone";
    }
}

TEST_F(StoreTest, TabButtonsSwitchTabsAndShowWhichIsOn) {
    OpenStore();
    StoreTabButtonsPanel& buttons = TabButtons();
    ASSERT_EQ(buttons.buttons.size(), 4u);
    // Four buttons 240 apart around the middle; the named tab's button shows its name.
    const float xs[] = {-360.f, -120.f, 120.f, 360.f};
    // Button i sits at (i - 1.5) * 240, so an even count leaves the middle free.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(buttons.buttons[i]->GetLocalPositionX(), xs[i]) << i;
    // The cast gives null for a button of another kind, which the next check turns into a failure.
    auto* named = dynamic_cast<StoreTabButtonWithName*>(buttons.buttons[3]);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->tabName->GetText(), "RIDERS");
    EXPECT_NE(dynamic_cast<StoreTabButtonWithIcon*>(buttons.buttons[0]), nullptr);

    struct Case {
        int tap;
        int shown;
        int changes;
    };
    // The shown tab's own button changes nothing.
    for (const Case c : {Case{1, 1, 1}, Case{1, 1, 0}, Case{3, 3, 1}, Case{0, 0, 1}}) {
        SCOPED_TRACE(c.tap);
        // The taps follow one another without a restart, so the second tap on tab 1 finds it
        // already shown and must raise no change.
        tabChanges = 0;
        TapOn(*buttons.buttons[c.tap]);
        EXPECT_EQ(tabChanges, c.changes);
        Step(0.1f);
        // Taken partway through the animation; 0.2 seconds later the shown button must have
        // reached 1.2 and the others be back at 1.
        EXPECT_GT(buttons.buttons[c.shown]->background->GetScaleY(), 1.f) << "growing";
        Step(0.2f);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Tab(i).object().activeSelf(), i == c.shown) << i;
            EXPECT_EQ(buttons.buttons[i]->isActivated, i == c.shown) << i;
            EXPECT_FLOAT_EQ(buttons.buttons[i]->background->GetScaleY(), i == c.shown ? 1.2f : 1.f) << i;
        }
        EXPECT_EQ(Store::activeTab, &Tab(c.shown));
    }
}

TEST_F(StoreTest, OpensOnTheFirstTabAtThePageOfItsSelection) {
    struct Case {
        const char* name;
        const char* group;
        int item;
        int page;
    };
    const Case cases[] = {
        {"a glider of the first group", "Gliders", 1, 0},
        {"a mission glider", "MissionGliders", 3, 2},
        {"a daily glider", "DailyGliders", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Fetched after Restart(), which replaces the groups.
        BaseGroup& group = GroupNamed(c.group);
        // Daily and mission gliders start with none owned, so the item is unlocked before it is
        // selected.
        group.UnlockItem(c.item);
        group.SelectItem(c.item);
        OpenStore();
        // Over to another tab and away, then the store opens again on the first tab.
        TapOn(*TabButtons().buttons[2]);
        Tap("store/viewBG/returnButton");
        Step(0.5f);
        // Opened again without a restart, so the tab left showing is the third and the store has
        // to return to the first by itself.
        OpenStore();
        EXPECT_EQ(Store::activeTab, &Tab(0));
        EXPECT_TRUE(Tab(0).object().activeSelf());
        EXPECT_EQ(Tab(0).currentPageIndex, c.page);
        EXPECT_EQ(ActiveDots(*store().storePagePointersPanel), std::vector<int>{c.page});
    }
}

TEST_F(StoreTest, DotsShowThePageEvenWithNothingSelected) {
    // 12 gliders at nine a page fill pages of 9 and 3, which makes four pages in the tab.
    gliders = 12;  // two pages of gliders, then the daily and the mission page
    Restart();
    // No glider group holds a selection: the tab stays where it was.
    for (const char* name : {"Gliders", "DailyGliders", "MissionGliders"}) GroupNamed(name).UnselectItem();
    OpenStore();
    Tab(0).MoveContentTo(1, true);
    TapOn(*TabButtons().buttons[1]);
    TapOn(*TabButtons().buttons[0]);
    Step(0.3f);
    EXPECT_EQ(Tab(0).currentPageIndex, 1);
    EXPECT_EQ(ActiveDots(*store().storePagePointersPanel), std::vector<int>{1});
    // An even count of dots is centred.
    const auto& dots = store().storePagePointersPanel->pointers;
    ASSERT_EQ(dots.size(), 4u);
    const float xs[] = {-90.f, -30.f, 30.f, 90.f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(dots[i]->GetLocalPositionX(), xs[i]) << i;
}

TEST_F(StoreTest, LockedSkinShowsItsSilhouetteUntilTheNextSelection) {
    OpenStore();
    const auto tint = [this] {
        return Find("store/viewBG/preview")->GetComponent<engine::ui::RawImage>()->color;
    };
    ASSERT_NE(store().previewItem(), nullptr);
    EXPECT_EQ(store().previewItem()->name, "Gliders.0");
    EXPECT_EQ(tint(), Store::kNormalTint);
    // Only gliders 0 and 1 are owned, so cells 4 and 5 are locked ones.
    TapOn(Cell(0, 0, 4));
    EXPECT_EQ(store().previewItem()->name, "Gliders.4");
    EXPECT_EQ(tint(), Store::kLockedTint);
    EXPECT_EQ(GroupNamed("Gliders").GetSelectedItemIndex(), 0) << "a locked skin is not chosen";
    // A tab change shows the selection in full colour again, and so does a selection.
    TapOn(*TabButtons().buttons[1]);
    EXPECT_EQ(store().previewItem()->name, "Jetpacks.0");
    EXPECT_EQ(tint(), Store::kNormalTint);
    TapOn(*TabButtons().buttons[0]);
    TapOn(Cell(0, 0, 5));
    EXPECT_EQ(tint(), Store::kLockedTint);
    TapOn(Cell(0, 0, 1));
    EXPECT_EQ(store().previewItem()->name, "Gliders.1");
    EXPECT_EQ(tint(), Store::kNormalTint);
    EXPECT_FALSE(PreviewLog::drawn.empty());
    // The last entry is the latest skin the preview asked for, so this ties the drawing, and not
    // just previewItem(), to the tap.
    EXPECT_EQ(PreviewLog::drawn.back(), "Gliders.1");
}

TEST_F(StoreTest, MenuStoreButtonOpensTheStoreOverTheMenu) {
    // OpenStore() is not used because the way in through the menu's own button is what is being
    // tested.
    Tavrin::Application::Managers::StatesManager::globalStateMachine().Init<Phases::Menu>();
    Step(0.5f);
    ASSERT_TRUE(Tappable("menu_buttons/store/button"));
    Tap("menu_buttons/store/button");
    EXPECT_EQ(screen(), "Store");
    EXPECT_TRUE(store().isCreated());
    // The panel slides up from below into place.
    Tavrin::Entities::Node& view = *store().viewBG;
    // The screen has already changed when the tap returns, while the panel is still far below and
    // only begins its slide.
    EXPECT_LT(view.GetLocalPositionY(), -1000.f);
    Step(0.5f);
    EXPECT_NEAR(view.GetLocalPositionY(), 0.f, 1e-3f);
    EXPECT_TRUE(Tappable("store/viewBG/returnButton"));
}

TEST_F(StoreTest, ChosenSkinIsWornInTheNextRace) {
    OpenStore();
    TapOn(Cell(0, 0, 1));
    ASSERT_EQ(Cell(0, 0, 1).currentState, State::Selected);
    TapOn(*TabButtons().buttons[1]);
    // Only jetpack 0 is owned by default, and a tap on a locked cell would merely preview it.
    GroupNamed("Jetpacks").UnlockItem(3);
    TapOn(Cell(1, 0, 3));
    TapOn(Cell(1, 0, 3));  // the selected one: the store closes into a reset
    Step(0.5f);
    ASSERT_EQ(screen(), "Menu");

    // What the save holds, read by groups that were never told.
    auto gliders = Group<GliderSkinsGroup>("Gliders", 6, 2);
    auto jetpacks = Group<JetPackSkinsGroup>("Jetpacks", 4, 1);
    gliders->Load();
    jetpacks->Load();
    EXPECT_EQ(gliders->GetSelectedItemIndex(), 1);
    EXPECT_EQ(jetpacks->GetSelectedItemIndex(), 3);
    EXPECT_TRUE(jetpacks->items[3].IsUnlocked());
    // The player's racer builds its vehicles from the selection.
    engine::SceneObject* object = engine::SceneObject::Create("player");
    // Made inactive before the player is added, as the test asks only for the prefab names and
    // needs no running racer.
    object->SetActive(false);
    auto& player = object->AddComponent<Tavrin::Application::Entities::Player>();
    EXPECT_EQ(player.GetGliderPrefab(), "Prefabs/Items/Gliders.1");
    EXPECT_EQ(player.GetJetPackPrefab(), "Prefabs/Items/Jetpacks.3");
}

}  // namespace

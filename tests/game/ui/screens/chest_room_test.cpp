/*
 * Plays the chest room by taps on the shipped scene and compares what it shows with the chest,
 * currency and item managers behind it. EnterRoom tops the keys up to three, finishes a level and
 * opens the room; the tests then open slots, get more keys through the rewarded video and follow
 * coins, skins and key icons. The fixture counts the game's chest events. Other tests check what
 * an opening writes to disk and which video tag a turn asks for, and a rendered fixture draws the
 * room and counts warm pixels in each slot.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"

#include "engine/fx/fx.h"
#include "framework/directors/director.h"
#include "game/layers.h"
#include "game/progression/economy/chest_manager.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/items/groups.h"
#include "game/progression/items/items_manager.h"
#include "game/racers/registration.h"
#include "game/ui/controllers/flow_scene.h"
#include "game/ui/controllers/rendered_scene.h"
#include "game/ui/screens/chest/chest.h"
#include "game/ui/screens/chest/chest_button_more_keys.h"
#include "game/ui/screens/chest/chest_element.h"
#include "game/ui/screens/chest/chest_keys.h"
#include "game/ui/screens/chest/chest_model.h"
#include "game/ui/screens/chest/registration.h"
#include "game/world/entities/registration.h"
#include "serializer/startup.h"
#include "support/disk_writes.h"

namespace {

using Tavrin::Application::Entities::ChestElement;
using Tavrin::Application::Entities::ChestKeysHolderElement;
using Tavrin::Application::Managers::ChestManager;
using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Application::Managers::ItemsManager;
using tavrin::test::FakeGame;
using GameEvents = Tavrin::Application::Events;

// The trailing slash lets node names be appended directly.
constexpr const char* kRoom = "chest/foreground/";

// Slots are numbered 1 to 9, while the key icons further down go from 0 to 2.
std::string Slot(int i) {
    return std::string(kRoom) + "chests/chest" + std::to_string(i);
}
std::string SlotTap(int i) {
    return Slot(i) + "/close/background";
}

// The shipped finish panels and chest room on the flow scene, the game started and reset, the
// real chest manager and items behind them, and keys as a test sets them.
class ChestRoomTest : public tavrin::test::FlowScene {
  protected:
    void SetUp() override {
        Tavrin::Application::Items::RegisterDataAssets();
        Tavrin::Application::Entities::RegisterWorldEntityTypes();
        Tavrin::Application::Entities::RegisterRacerTypes();
        Tavrin::Application::Entities::RegisterChestTypes();
        Tavrin::Application::NameGameLayers();
        linkPopupStandIns = false;
        // The fixture calls ApplicationStarted itself further down, once ChestManager has bound
        // its handlers and the Director exists.
        startApplication = false;
        FlowScene::SetUp();
        Tavrin::Application::Controllers::EditFacts().chestAvailable = [] {
            return ChestManager::IsAvailable();
        };
        ChestManager::BindHandlers();
        Tavrin::Directors::Director::CreateInstance();
        Tavrin::Events::ApplicationStarted.Call();
        Step(0.5f);
        Tavrin::Events::PostReset.Call();
        // Zeroed and subscribed after the start and the reset, so an event called during those
        // does not reach the counters.
        opened = best = skins = 0;
        GameEvents::ChestOpened += Tavrin::Handler<>::Of<&ChestRoomTest::CountOpened>(this);
        GameEvents::BestChestOpened += Tavrin::Handler<>::Of<&ChestRoomTest::CountBest>(this);
        GameEvents::SkinFromChestUnlocked += Tavrin::Handler<>::Of<&ChestRoomTest::CountSkin>(this);
    }
    void TearDown() override {
        // The events are static and the handlers point at this fixture, so they have to be removed
        // before it is destroyed; a later call would otherwise reach a dead object.
        GameEvents::ChestOpened -= Tavrin::Handler<>::Of<&ChestRoomTest::CountOpened>(this);
        GameEvents::BestChestOpened -= Tavrin::Handler<>::Of<&ChestRoomTest::CountBest>(this);
        GameEvents::SkinFromChestUnlocked -= Tavrin::Handler<>::Of<&ChestRoomTest::CountSkin>(this);
        FlowScene::TearDown();
    }
    void CountOpened() { ++opened; }
    void CountBest() { ++best; }
    void CountSkin() { ++skins; }

    // A won level with three keys held: the finish offers the chest alone; its tap opens the room.
    void EnterRoom() {
        // Adds just the difference to three: 2 with one key held, 0 with three.
        ChestManager::AddKeys(3 - ChestManager::GetCurrentKeysCount());
        PlayToFinish();
        Step(3.f);
        ASSERT_TRUE(Tappable("finish.succeed/buttons/chest"));
        Tap("finish.succeed/buttons/chest");
        ASSERT_EQ(popup(), "Chest");
        Step(1.f);  // the room has shown and every chest has appeared
    }
    // `i` has to be a slot of the room, since both lookups are dereferenced directly.
    ChestElement& Element(int i) const { return *Find(Slot(i))->GetComponent<ChestElement>(); }
    std::string StateOf(int i) const { return std::string(Element(i).currentStateName()); }
    int ActiveKeyIcons() const {
        int n = 0;
        for (int k = 0; k < 3; ++k) {
            auto* key = Find(std::string(kRoom) + "keys/key" + std::to_string(k))
                            ->GetComponent<ChestKeysHolderElement>();
            // The comparison adds 1 or 0, so the result runs from 0 to 3.
            n += key->currentStateName() == "Active";
        }
        return n;
    }
    bool Shown(const std::string& path) const { return Find(path)->activeInHierarchy(); }
    // Goes on until no skin is left as the best chest's reward; from then on a best chest pays
    // coins as well.
    static void UnlockEveryDriverSkin() {
        while (ChestManager::IsBaseBestRewardAvailable()) ItemsManager::UnlockNextDriverSkin();
    }

    int opened = 0, best = 0, skins = 0;
};

// Three openings spend the turn's keys, the video brings the next three; the third turn ends on the
// close button alone, which leaves the room.
TEST_F(ChestRoomTest, AWalkThroughThreeTurnsWithTwoRestoresPaysEveryChestOnce) {
    UnlockEveryDriverSkin();  // every chest pays coins, so the balance follows each opening
    EnterRoom();
    EXPECT_EQ(ChestManager::GetCurrentShowCount(), 0) << "the first visit";
    EXPECT_EQ(ActiveKeyIcons(), 3);
    struct Turn {
        const char* tag;  // the video asked for after it; none after the last
        int firstSlot;
    };
    // First slots 1, 4 and 7 with three openings each cover all nine chests. The last turn has no
    // tag because no closed chest is left to buy keys for.
    const Turn turns[] = {{"ad_rewarded_extra_keys_1st", 1}, {"ad_rewarded_extra_keys_2nd", 4}, {nullptr, 7}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.firstSlot);
        for (int i = turn.firstSlot; i < turn.firstSlot + 3; ++i) {
            // Read before the tap, because the manager's current chest is the one that opens next
            // and an opening moves it on.
            const int coins = ChestManager::GetCurrentChestCurrency();
            const int before = CurrencyManager::Get();
            const int keys = ChestManager::GetCurrentKeysCount();
            Tap(SlotTap(i));
            EXPECT_NE(StateOf(i), "Close") << "slot " << i << " opened";
            EXPECT_EQ(ChestManager::GetCurrentKeysCount(), keys - 1);
            EXPECT_EQ(CurrencyManager::Get() - before, coins) << "the chest's coins, at once";
            // The icons follow the keys down within a turn: 2, 1, then 0.
            EXPECT_EQ(ActiveKeyIcons(), keys - 1) << "its key icon goes";
            // A second tap on the open chest does nothing.
            Tap(SlotTap(i));
            EXPECT_EQ(CurrencyManager::Get() - before, coins);
            EXPECT_EQ(ChestManager::GetCurrentKeysCount(), keys - 1);
            // This also counts towards the timings below: 0.2 s have passed since the turn's last
            // opening, and the 1.5 and 0.35 s steps bring that to 2.05 s.
            Step(0.2f);
        }
        EXPECT_FALSE(ChestManager::HaveKeys());
        if (turn.tag != nullptr) {
            // Without a key a closed chest only shakes.
            const int closed = ChestManager::GetClosedChestsCount();
            // The first slot of the next turn, for example 4 after slots 1 to 3, is sure to be
            // still closed here.
            Tap(SlotTap(turn.firstSlot + 3));
            EXPECT_EQ(StateOf(turn.firstSlot + 3), "Close");
            EXPECT_EQ(ChestManager::GetClosedChestsCount(), closed);
            EXPECT_TRUE(Shown(std::string(kRoom) + "buttonMoreKeys")) << "more keys comes";
            EXPECT_FALSE(Shown(std::string(kRoom) + "buttonClose"));
            Step(1.5f);  // 1.7 s after the last opening
            EXPECT_FALSE(Tappable(std::string(kRoom) + "buttonCancel")) << "cancel waits";
            Step(0.35f);
            EXPECT_TRUE(Tappable(std::string(kRoom) + "buttonCancel")) << "cancel at 2 s";
            // Emptied first, so the comparison below sees just the request made by this tap.
            rewardedShown.clear();
            Tap(std::string(kRoom) + "buttonMoreKeys");
            EXPECT_EQ(rewardedShown, std::vector<std::string>{turn.tag});
            // The keys are there right after the tap, with no step between.
            EXPECT_EQ(ChestManager::GetCurrentKeysCount(), 3);
            // Both buttons stop taking taps at once, although their leaving the screen is checked
            // only after the next second; a second tap in that time can't ask for another video.
            EXPECT_FALSE(Tappable(std::string(kRoom) + "buttonMoreKeys"));
            EXPECT_FALSE(Tappable(std::string(kRoom) + "buttonCancel"));
            Step(1.f);
            EXPECT_TRUE(Shown(std::string(kRoom) + "keys")) << "the key row is back";
            EXPECT_EQ(ActiveKeyIcons(), 3);
            EXPECT_FALSE(Shown(std::string(kRoom) + "buttonMoreKeys"));
        }
    }
    EXPECT_FALSE(ChestManager::HaveClosedChests());
    EXPECT_FALSE(Shown(std::string(kRoom) + "buttonMoreKeys")) << "no offer after the last turn";
    // With the 0.2 s after the last opening this makes 1.2 s, still before the button comes; the
    // 0.8 s step below then reaches 2.0 s.
    Step(1.f);
    EXPECT_FALSE(
        Find(std::string(kRoom) + "buttonClose")->GetComponent<Tavrin::Entities::Node>()->GetScaleX() > 0.5f)
        << "close pops in at 1.5 s";
    Step(0.8f);
    ASSERT_TRUE(Tappable(std::string(kRoom) + "buttonClose"));
    Tap(std::string(kRoom) + "buttonClose");
    EXPECT_EQ(popup(), "null");
    EXPECT_EQ(opened, 9);
    // All driver skins were unlocked at the start, so even the best chest among the nine gave
    // coins.
    EXPECT_EQ(skins, 0);
}

TEST_F(ChestRoomTest, ABestChestGivesTheNextDriverSkinOrItsCoinsWhenNoneIsLeft) {
    struct Case {
        const char* name;
        bool skinsLeft;
        const char* state;
        int skinEvents;
    };
    const Case cases[] = {{"a skin left", true, "OpenWithItem", 1},
                          {"no driver skin left", false, "OpenWithCurrencyBest", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a game of its own: the loop below runs only while `best` is 0, and the
        // first case has already used up a skin.
        Restart();
        if (!c.skinsLeft) UnlockEveryDriverSkin();
        // Counted after the optional unlocking, so it is 0 in the second case.
        const int locked = ItemsManager::GetLockedDriverSkinsCount();
        EnterRoom();
        // Open chests until the best one (its place is shuffled at every visit), buying keys.
        int slot = 1, paid = 0;
        for (; slot <= 9 && best == 0; ++slot) {
            // Three keys last for three slots, so this branch is taken before slots 4 and 7 if the
            // best chest has not come by then.
            if (!ChestManager::HaveKeys()) {
                Step(2.2f);
                Tap(std::string(kRoom) + "buttonMoreKeys");
            }
            // Asked before the tap, as the manager then still describes the chest about to open;
            // `paid` stays 0 for the ordinary ones.
            const bool bestNext = ChestManager::GetCurrentChestType() == ChestManager::ChestType::Best;
            const int before = CurrencyManager::Get();
            Tap(SlotTap(slot));
            if (bestNext) paid = CurrencyManager::Get() - before;
        }
        ASSERT_EQ(best, 1) << "the tables hold a best chest";
        // The loop raises `slot` once more after the opening that ends it: a best chest in slot 4
        // leaves 5, so the chest is one back.
        const int at = slot - 1;
        EXPECT_EQ(StateOf(at), c.state);
        EXPECT_EQ(skins, c.skinEvents);
        EXPECT_EQ(ItemsManager::GetLockedDriverSkinsCount(), c.skinsLeft ? locked - 1 : 0);
        // Compares two truths: coins were paid exactly when no skin was left. A best chest that
        // gave both, or neither, fails here.
        EXPECT_EQ(paid > 0, !c.skinsLeft) << "coins only instead of a skin";
        EXPECT_TRUE(Shown(Slot(at) + "/previewHolder")) << "the prize's glow";
        Step(1.f);
        EXPECT_TRUE(Shown(std::string(kRoom) + "headers/headerBest")) << "the best header, either way";
        EXPECT_FALSE(Shown(std::string(kRoom) + "headers/headerNormal"));
    }
}

// An opening is one write: the spent key with the chest's coins, or with its driver skin worn, so a
// kill leaves the key and the prize together, as before the tap or as after it.
TEST_F(ChestRoomTest, AnOpeningReachesTheDiskInOneWrite) {
    for (const bool skin : {false, true}) {
        SCOPED_TRACE(skin ? "a driver skin" : "coins");
        Restart();
        // With no skin left each chest pays coins, so the search below stops at slot 1 in this
        // case.
        if (!skin) UnlockEveryDriverSkin();
        EnterRoom();
        // Keys bought until the chest up next is of the kind this case opens.
        int slot = 1;
        // Stops before opening slot 9: if the first eight held no best chest, the ninth is the one
        // left, and it must still be closed for the tap that is measured.
        for (; slot < 9; ++slot) {
            if (!ChestManager::HaveKeys()) {
                Step(2.2f);
                Tap(std::string(kRoom) + "buttonMoreKeys");
            }
            const bool bestNext = ChestManager::GetCurrentChestType() == ChestManager::ChestType::Best;
            if (!skin || bestNext) break;
            Tap(SlotTap(slot));
        }
        if (!ChestManager::HaveKeys()) {
            Step(2.2f);
            Tap(std::string(kRoom) + "buttonMoreKeys");
        }
        auto& drivers = ItemsManager::GetGroup<Tavrin::Application::Items::DriverSkinsGroup>();
        // Read before the opening, because the unlocked skin is then no longer the next one and
        // its key could not be asked for this way.
        const std::string skinKey = skin ? ItemsManager::GetNextDriverSkin().stateKey() : "no skin";
        const std::vector<std::string> keys = {"values.keys", "values.currency", skinKey,
                                               drivers.selectionKey()};
        // Saves first, so the disk holds the present state and changes still waiting from earlier
        // openings don't mix with the write under test.
        ASSERT_TRUE(Tavrin::Managers::StorageManager::Save());
        const tavrin::test::SavedInts before = tavrin::test::SavedOnDisk(keys);
        // Starts as a copy, so the values not set below must stay unchanged on disk; in the coins
        // case that includes the selected driver.
        tavrin::test::SavedInts after = before;
        after["values.keys"] = ChestManager::GetCurrentKeysCount() - 1;
        if (skin) {
            after[skinKey] = 1;
            after[drivers.selectionKey()] = ItemsManager::GetNextDriverSkin().index;
        } else {
            after["values.currency"] = CurrencyManager::Get() + ChestManager::GetCurrentChestCurrency();
        }
        // Made right before the tap, with the saving already done, to watch the writes of this one
        // opening.
        tavrin::test::DiskWrites writes(keys);
        Tap(SlotTap(slot));
        ASSERT_NE(StateOf(slot), "Close");
        writes.ExpectAllOrNothing(before, after);
    }
}

TEST_F(ChestRoomTest, AChestPaysOnceWhateverSwitchesItsCoinsOnAgain) {
    UnlockEveryDriverSkin();
    EnterRoom();
    const int coins = ChestManager::GetCurrentChestCurrency();
    const int before = CurrencyManager::Get();
    Tap(SlotTap(1));
    ASSERT_EQ(CurrencyManager::Get() - before, coins);
    // The node with the coins of the opened chest; switching it off and on runs its activation
    // again without a tap.
    auto* container = Find(Slot(1) + "/currency")->GetComponent<Tavrin::Entities::Node>();
    for (int i = 0; i < 3; ++i) {
        container->Deactivate();
        Step(0.1f);
        container->Activate();
        Step(0.1f);
    }
    // The whole room hidden and shown again around the open chest pays nothing either.
    Find("chest/foreground")->SetActive(false);
    Find("chest/foreground")->SetActive(true);
    EXPECT_EQ(CurrencyManager::Get() - before, coins) << "paid once, for the tap";
    // The text is checked too, so being switched back on may neither pay again nor change the
    // amount shown.
    EXPECT_EQ(Find(Slot(1) + "/currency/text")->GetComponent<Tavrin::Entities::Text>()->GetText(),
              std::to_string(coins))
        << "it still shows what it paid";
}

TEST(ChestButtonMoreKeys, EveryTurnAsksWithAPlacementEvenPastTheTagList) {
    using Tavrin::Application::Entities::ChestButtonMoreKeys;
    // The turn is held within the two tags: 0 and 1 take their own, 2 and 7 fall back on the last,
    // and -1 on the first.
    EXPECT_EQ(ChestButtonMoreKeys::TagForTurn(0), "ad_rewarded_extra_keys_1st");
    EXPECT_EQ(ChestButtonMoreKeys::TagForTurn(1), "ad_rewarded_extra_keys_2nd");
    EXPECT_EQ(ChestButtonMoreKeys::TagForTurn(2), "ad_rewarded_extra_keys_2nd");
    EXPECT_EQ(ChestButtonMoreKeys::TagForTurn(7), "ad_rewarded_extra_keys_2nd");
    EXPECT_EQ(ChestButtonMoreKeys::TagForTurn(-1), "ad_rewarded_extra_keys_1st");
}

}  // namespace

namespace {

// How many pixels of a screen box carry the chest's warm wood or gold (not the room's dark blue,
// not a blank white texture).
int Warm(const engine::render::Bitmap& b, const engine::SceneObject& object) {
    glm::vec3 c[4];
    object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
    int n = 0;
    // Corners 0 and 2 are the low and high ends of the box. The range is cut to the bitmap, so a
    // box partly off the screen counts its visible part and one wholly outside gives 0.
    for (int y = std::max(0, int(c[0].y)); y < std::min(b.height(), int(c[2].y)); ++y)
        for (int x = std::max(0, int(c[0].x)); x < std::min(b.width(), int(c[2].x)); ++x) {
            const glm::vec3 p = glm::vec3(b.GetPixel(x, y)) / 255.f;
            // A brown of (150, 90, 40) is about 0.59 red against 0.16 blue and counts. White fails
            // because its red is not above its blue, and dark blue fails on both tests.
            if (p.r > 0.35f && p.r > p.b + 0.2f) ++n;
        }
    return n;
}

// The room drawn at the window's size, mid-opening, its chests rendered by the preview camera.
// Skips without any GL.
class ChestRoomRenderTest : public tavrin::test::Rendered<ChestRoomTest> {
  protected:
    void SetUp() override {
        Rendered::SetUp();
        if (!context) return;
        engine::render::RenderSettings::Reset();
        engine::render::RenderSettings::SetAmbientLight({1, 1, 1, 1});
    }
    // Frames with the late work too: clips, then the previews' renders.
    void DrawnStep(float seconds) {
        // The small margin absorbs rounding in the summed time, so 0.5 s gives 30 frames and not a
        // 31st.
        for (float t = 0.f; t < seconds - 1e-4f; t += 1.f / 60.f) {
            world->RunStarts();  // widgets shown since the last frame take their textures
            Frame();
            engine::fx::UpdateAnimation(1.f / 60.f, 1.f / 60.f);
            // Runs after the clips have moved, so the preview textures show this frame's pose and
            // not the one before.
            Tavrin::Events::LateUpdate.Call();
        }
    }
};

TEST_F(ChestRoomRenderTest, MidOpeningEveryChestIsDrawnAndTheOpenedOneShowsItsCoins) {
    // Makes sure that slot 5 pays coins, whichever kind of chest it turns out to be, since the
    // checks below look for its coin text.
    UnlockEveryDriverSkin();
    EnterRoom();
    DrawnStep(0.5f);
    Tap(SlotTap(5));
    DrawnStep(1.5f);  // the lid is up and the coins have grown in
    engine::render::RenderSystem::RenderFrame();
    engine::render::Bitmap pixels;
    ASSERT_TRUE(engine::render::RenderSystem::ReadScreen(pixels));
    // The picture is written only if the environment variable is set; the checks run either way.
    if (const char* path = std::getenv("TAVRIN_UI_CHEST_SCREENSHOT")) {
        EXPECT_TRUE(pixels.WritePng(path));
    }

    for (int i = 1; i <= 9; ++i)
        EXPECT_GT(Warm(pixels, *Find(Slot(i) + "/preview")), 1500) << "slot " << i << " shows its chest";
    EXPECT_GT(Warm(pixels, *Find(std::string(kRoom) + "preview")), 3000) << "the prize on top";
    EXPECT_GT(Warm(pixels, *Find(Slot(5) + "/currency/text")), 100) << "the coins it paid";
    // Compares with the amount kept by the opened element, as the manager's current chest has
    // moved on to the next one.
    EXPECT_EQ(Find(Slot(5) + "/currency/text")->GetComponent<Tavrin::Entities::Text>()->GetText(),
              std::to_string(Element(5).openedCurrency));
}

}  // namespace

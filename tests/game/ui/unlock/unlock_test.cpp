/*
 * Drives the finish panel, the menu and the unlock popups through simulated time and checks when a
 * skin is offered, what each answer does to the target, and when the waiting buttons return. A
 * test sets progress or a due flag, enters the finish or the menu, steps the clock and then
 * presses by scene path or by the back button. Static switches such as FakeGame::won, and the
 * fixture's records of resets, ads and claims, are shared by the rows of a looped test, so each
 * row calls Restart before arranging its own state. The later tests replay the headless player's
 * button tables against the same popups, and the last one measures the offer titles' layout.
 */
#include <array>
#include <string>

#include "app/autoplay_buttons.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/controllers/back_button.h"
#include "game/ui/unlock/unlock_fixture.h"

namespace {

using namespace Tavrin::Application;
using Managers::ItemsManager;
using Managers::SkinUnlockManager;
using tavrin::test::FakeGame;
using tavrin::test::Group;
using tavrin::test::UnlockTest;

// Seconds from the finish screen's entry: a won level's glider bar starts filling at 2.7 s.
constexpr float kGliderBarStart = 2.7f;

TEST_F(UnlockTest, BarsFillFromTheLastFinishToNowAndOpenNothingShortOfTheEnd) {
    struct Case {
        const char* name;
        bool won;
        // Progress as a fraction of the target, at the last finish and now. Equal zeros stand for
        // an untouched target, which the won and the lost rows show differently.
        float previous, current;
        // Text and fill just before the fill starts, then half a second into it.
        const char* before;
        const char* after;
        float fillAfter;
    };
    const Case cases[] = {
        {"a quarter to three quarters in half a second", true, 0.25f, 0.75f, "25", "75", 0.75f},
        {"a won level on an untouched target is full", true, 0.f, 0.f, "100", "100", 1.f},
        {"progress taken back jumps, over no time", true, 0.6f, 0.2f, "60", "20", 0.2f},
        {"a lost level shows an untouched target empty", false, 0.f, 0.f, "0", "0", 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        FakeGame::won = c.won;
        SetProgress<Items::GliderSkin>(c.previous, c.current);
        PlayToFinish();
        // A lost level's timeline runs 1.5 s earlier.
        const float start = c.won ? kGliderBarStart : kGliderBarStart - 1.5f;
        Step(start - 0.05f);
        EXPECT_EQ(BarText(), c.before);
        Step(0.3f);
        // Only a rising bar has a middle to look at. In the first row the fill must lie between
        // 0.30 and 0.75 at this moment, which catches both a bar that has not moved and one that
        // jumped to its end.
        if (c.current > c.previous) {
            EXPECT_GT(BarFill(), c.previous + 0.05f) << "on its way";
            EXPECT_LT(BarFill(), c.current);
        }
        Step(0.3f);
        EXPECT_EQ(BarText(), c.after);
        EXPECT_NEAR(BarFill(), c.fillAfter, 1e-4f);
        // An offer comes half a second after a bar is full, so a further second is long enough to
        // show that none is coming. The won, untouched row matters here: its bar reads 100, yet no
        // popup may open.
        Step(1.f);
        EXPECT_EQ(popup(), "null") << "the target is not complete";
        EXPECT_EQ(BarText(), c.after);
    }
}

TEST_F(UnlockTest, TheBarsShowOnlyTheKindsWithATarget) {
    // Every jetpack owned: no target left.
    for (Items::JetPackSkin& skin : Group<Items::JetPackSkin>().items)
        if (!skin.IsUnlocked()) Group<Items::JetPackSkin>().UnlockItem(skin);
    Group<Items::JetPackSkin>().FindNextUnlockItem();
    // Guards the premise: if some jetpack were still a target, the hidden bar below would be
    // tested under the wrong conditions.
    ASSERT_FALSE(SkinUnlockManager<Items::JetPackSkin>::IsUnlockInProgress());
    PlayToFinish();
    // Past the 2.7 s at which the glider bar starts, so a bar that was going to show has had its
    // time.
    Step(3.f);
    EXPECT_TRUE(Active("finish.succeed/unlocks/unlockGlider"));
    EXPECT_FALSE(Active("finish.succeed/unlocks/unlockJetpack"));
}

// The answer given to an offer; PressOn turns it into the name of the button to tap.
enum class Press { Free, Rewarded, Decline };

// One way an offer can be set up and answered. The buttons must be listed in the order free,
// incentivized, cancel, because OfferButtons collects them so and the vectors are compared in
// order.
struct OfferCase {
    const char* name;
    bool freeUnlock;
    Press press;
    // The buttons of the offer that take a tap once it has settled.
    std::vector<std::string> buttons;
    bool unlocked;
};

class UnlockOffer : public UnlockTest, public ::testing::WithParamInterface<OfferCase> {
  protected:
    // The flag goes in before the base set-up runs, so the game is set up with the row's choice
    // already made. The tests that change it later call Restart after it for the same reason.
    void SetUp() override {
        freeUnlock = GetParam().freeUnlock;
        UnlockTest::SetUp();
    }
    // Asks whether each button takes a tap, not merely whether it is visible, so one still on its
    // way in is left out. The argument is the scene root, such as "unlock.glider", and not the
    // name that popup() returns, "UnlockGlider".
    std::vector<std::string> OfferButtons(const char* popup) const {
        std::vector<std::string> out;
        for (const char* name : {"free", "incentivized", "cancel"})
            if (Tappable(std::string(popup) + "/foreground/" + name)) out.emplace_back(name);
        return out;
    }
    void PressOn(const char* popup, Press press) {
        const char* button = press == Press::Free       ? "free"
                             : press == Press::Rewarded ? "incentivized"
                                                        : "cancel";
        Tap(std::string(popup) + "/foreground/" + button);
    }
};

TEST_P(UnlockOffer, ACompleteGliderIsOfferedByItsBarAndTakenOrDeclined) {
    const OfferCase& c = GetParam();
    auto& gliders = Group<Items::GliderSkin>();
    // Remembered before the finish, because taking and declining both move the current index on to
    // another skin.
    const int target = gliders.GetCurrentUnlockedSkinIndex();
    SetProgress<Items::GliderSkin>(0.5f, 1.f);
    PlayToFinish();
    // Half a second of filling, then half a second more.
    Step(kGliderBarStart + 0.9f);
    // This is 3.6 s after the finish began: the bar started at 2.7 s, was full at 3.2 s, and the
    // offer is due at 3.7 s. The next step reaches 3.8 s, so the two looks close in on that moment
    // from both sides.
    EXPECT_EQ(popup(), "null");
    Step(0.2f);
    EXPECT_EQ(popup(), "UnlockGlider") << "half a second after the bar is full";
    EXPECT_TRUE(Tappable("finish.succeed/unlocks/unlockGlider") == false);
    EXPECT_FALSE(Tappable("finish.succeed/buttons/collect")) << "the buttons wait for the offer";
    // Long enough for the decline to take taps too, as it comes later than the rewarded button.
    Step(3.f);
    EXPECT_EQ(OfferButtons("unlock.glider"), c.buttons);
    PressOn("unlock.glider", c.press);
    EXPECT_EQ(popup(), "null");
    EXPECT_EQ(gliders.GetItem(target).IsUnlocked(), c.unlocked);
    EXPECT_NE(gliders.GetCurrentUnlockedSkinIndex(), target) << "the next target";
    // A rewarded press must show exactly one ad, under the glider group's own tag; the other two
    // answers must show none.
    if (c.press == Press::Rewarded)
        EXPECT_EQ(rewardedShown, std::vector<std::string>{gliders.unlockIncentivizedTag});
    else
        EXPECT_TRUE(rewardedShown.empty());
    if (c.unlocked) {
        EXPECT_EQ(&ItemsManager::GetSelectedGliderSkin(), &gliders.GetItem(target)) << "and worn";
        EXPECT_FALSE(SkinUnlockManager<>::IsFreeSkinUnlockAvailable()) << "the free unlock is used up";
        // The new glider's presentation, tapped away on the finish.
        Step(0.5f);
        ASSERT_TRUE(Active("unlock.glider.screen"));
        Tap("unlock.glider.screen/claim");
        Step(0.5f);
        EXPECT_FALSE(Active("unlock.glider.screen"));
        // Claimed on the finish, the glider is handed on once. The same claim made in the menu
        // resets the game instead, as a later test checks.
        EXPECT_EQ(claims, 1);
    } else {
        // A declined target stays locked and loses its full bar, so it would have to be earned
        // again from zero.
        EXPECT_EQ(gliders.GetItem(target).GetCurrentUnlockProgress(), 0.f) << "its progress starts over";
        EXPECT_FALSE(Active("unlock.glider.screen"));
    }
    // No coins were won: the rewarded offer at once.
    Step(0.5f);
    EXPECT_TRUE(Tappable("finish.succeed/buttons/currency")) << "the buttons come once the offer is gone";
}

// The lambda turns each row's name into the last part of the test's name, so the names must be
// unique and made of letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Presses, UnlockOffer,
    ::testing::Values(OfferCase{"free", true, Press::Free, {"free"}, true},
                      OfferCase{"rewarded", false, Press::Rewarded, {"incentivized", "cancel"}, true},
                      OfferCase{"declined", false, Press::Decline, {"incentivized", "cancel"}, false}),
    [](const auto& param) { return std::string(param.param.name); });

// Both rows decline the same way and differ in the level's starting vehicle, which decides whether
// the decline resets the game or simply closes the popup.
TEST_F(UnlockTest, TheParachuteOfferIsNeverFreeAndItsDeclineOnAParachuteStartResets) {
    struct Case {
        const char* name;
        Settings::CharacterVehicleType start;
        bool resets;
    };
    const Case cases[] = {{"parachute start", Settings::CharacterVehicleType::Parachute, true},
                          {"glider start", Settings::CharacterVehicleType::Glider, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartOn(c.start);
        auto& parachutes = Group<Items::ParachuteSkin>();
        const int target = parachutes.GetCurrentUnlockedSkinIndex();
        ASSERT_TRUE(SkinUnlockManager<Items::ParachuteSkin>::IsUnlockAvailable());
        // Must be set before the menu is entered, since it is that entry which raises the offer.
        FakeGame::parachuteDue = true;
        using Managers::StatesManager;
        StatesManager::globalStateMachine().Init<Phases::Menu>();
        ASSERT_EQ(popup(), "UnlockParachute");
        // One second in, the rewarded button takes taps and the decline does not yet; at 2.5 s,
        // after the next step, the decline does.
        Step(1.f);
        EXPECT_FALSE(Active("unlock.parachute/foreground/free")) << "even with the free unlock unused";
        EXPECT_TRUE(Tappable("unlock.parachute/foreground/incentivized"));
        EXPECT_FALSE(Tappable("unlock.parachute/foreground/cancel")) << "the decline comes late";
        Step(1.5f);
        Tap("unlock.parachute/foreground/cancel");
        EXPECT_FALSE(parachutes.GetItem(target).IsUnlocked());
        EXPECT_NE(parachutes.GetCurrentUnlockedSkinIndex(), target);
        if (c.resets) {
            // Compares the whole record: one reset, with the value 0. The second row expects an
            // empty record, so it relies on Restart having cleared what this row left.
            EXPECT_EQ(customResets, std::vector<float>{0.f});
            EXPECT_EQ(popup(), "UnlockParachute") << "the reset takes it down, not a close";
            // The reset from the menu leaves both machines without a state, so the menu entry
            // after it shows the menu screen again, title and play hint with it.
            FakeGame::parachuteDue = false;
            // The due flag is lowered first; otherwise the menu entry that follows would raise the
            // offer again, and popup() could not be "null".
            Tavrin::Events::RequestReset();
            StatesManager::globalStateMachine().Init<Phases::Menu>();
            Step(0.5f);
            EXPECT_EQ(popup(), "null");
            EXPECT_TRUE(Active("menu/titleBack/title")) << "the menu screen is up";
            EXPECT_TRUE(Active("menu/hintBack/hint"));
        } else {
            EXPECT_TRUE(customResets.empty());
            EXPECT_EQ(popup(), "null");
        }
    }
}

// Back on an offer is its decline, free offer or paid, at any moment of its showing: the target
// is rejected and the finish panel's buttons come, where a bare close left them waiting for good.
TEST_F(UnlockTest, BackOnAFinishOfferDeclinesItAndTheButtonsCome) {
    struct Case {
        const char* name;
        bool glider;
        bool freeUnlock;
        float after;  // seconds after the offer opened
    };
    const Case cases[] = {
        {"a free glider", true, true, 1.f},
        {"a paid glider, before its decline shows", true, false, 0.5f},
        {"a paid jetpack", false, false, 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freeUnlock = c.freeUnlock;
        Restart();
        if (c.glider)
            SetProgress<Items::GliderSkin>(0.5f, 1.f);
        else
            SetProgress<Items::JetPackSkin>(0.5f, 1.f);
        // Group is chosen by type at compile time while the kind is a run-time flag, hence the
        // branch. It reads the index anew on each call, so the same lambda gives the target before
        // the decline and the next one after it.
        const auto targetIndex = [&] {
            return c.glider ? Group<Items::GliderSkin>().GetCurrentUnlockedSkinIndex()
                            : Group<Items::JetPackSkin>().GetCurrentUnlockedSkinIndex();
        };
        const auto unlocked = [&](int index) {
            return c.glider ? Group<Items::GliderSkin>().GetItem(index).IsUnlocked()
                            : Group<Items::JetPackSkin>().GetItem(index).IsUnlocked();
        };
        const int target = targetIndex();
        PlayToFinish();
        const std::string offer = c.glider ? "UnlockGlider" : "UnlockJetpack";
        // Waits for the offer in tenths of a second instead of assuming when each kind's bar
        // starts and fills. The row's delay therefore counts from within 0.1 s of the opening, and
        // after 5 s the assertion below reports an offer that never came.
        for (float t = 0.f; t < 5.f && popup() != offer; t += 0.1f) Step(0.1f);
        ASSERT_EQ(popup(), offer);
        Step(c.after);
        // Back returns true when something took it. Once the offer is declined there is nothing
        // left to take it, and the second press below must return false.
        EXPECT_TRUE(Tavrin::Controllers::BackButton::Press());
        EXPECT_EQ(popup(), "null");
        EXPECT_FALSE(unlocked(target));
        EXPECT_NE(targetIndex(), target) << "declined: the next target";
        Step(1.f);
        EXPECT_TRUE(Tappable("finish.succeed/buttons/currency"));
        EXPECT_FALSE(Tavrin::Controllers::BackButton::Press()) << "nothing more to go back from";
    }
}

// Back on the parachute offer before a level declines it as its cancel does: on a level that starts
// on the parachute the game resets, otherwise the menu is back.
TEST_F(UnlockTest, BackOnTheParachuteOfferDeclinesIt) {
    for (const bool parachuteStart : {true, false}) {
        SCOPED_TRACE(parachuteStart);
        Restart();
        StartOn(parachuteStart ? Settings::CharacterVehicleType::Parachute
                               : Settings::CharacterVehicleType::Glider);
        auto& parachutes = Group<Items::ParachuteSkin>();
        const int target = parachutes.GetCurrentUnlockedSkinIndex();
        FakeGame::parachuteDue = true;
        Managers::StatesManager::globalStateMachine().Init<Phases::Menu>();
        ASSERT_EQ(popup(), "UnlockParachute");
        // At this point the cancel button does not take taps yet, as the test of the late decline
        // shows, so back is declining the offer by itself and not through a button that is ready.
        Step(1.f);
        EXPECT_TRUE(Tavrin::Controllers::BackButton::Press());
        EXPECT_FALSE(parachutes.GetItem(target).IsUnlocked());
        EXPECT_NE(parachutes.GetCurrentUnlockedSkinIndex(), target);
        EXPECT_EQ(customResets, parachuteStart ? std::vector<float>{0.f} : std::vector<float>{});
        EXPECT_EQ(popup(), parachuteStart ? "UnlockParachute" : "null")
            << "a reset takes it down, not a close";
    }
}

// Wins a skin while the menu is up and follows its presentation to the claim. A glider's claim
// must record one reset and no hand-over; a jetpack's must record one hand-over and no reset.
TEST_F(UnlockTest, APresentationClaimedInTheMenuResetsForAGliderAndOtherwiseHandsTheItemOn) {
    struct Case {
        const char* name;
        bool glider;
        bool presentation;
        bool resets;
        int claimed;
    };
    const Case cases[] = {
        {"glider", true, true, true, 0},
        {"jetpack", false, true, false, 1},
        {"presentations off", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Set on each row and before the unlock, as the unlock is what brings the presentation up
        // or leaves it out.
        Managers::SettingsManager::settings().isUnlockPresentationEnabled = c.presentation;
        machine().ChangeScreen("Menu");
        Step(0.5f);
        // A skin won in the menu, as from a mission or a daily reward.
        if (c.glider)
            SkinUnlockManager<Items::GliderSkin>::UnlockCurrentUnlocked();
        else
            SkinUnlockManager<Items::JetPackSkin>::UnlockCurrentUnlocked();
        const std::string screen = c.glider ? "unlock.glider.screen" : "unlock.jetpack.screen";
        Step(0.5f);
        EXPECT_EQ(Active(screen), c.presentation);
        EXPECT_FALSE(Active(c.glider ? "unlock.jetpack.screen" : "unlock.glider.screen")) << "its kind only";
        // With presentations off there is no claim button to tap, so the row ends once both
        // screens are known to be absent.
        if (!c.presentation) continue;
        Tap(screen + "/claim");
        EXPECT_EQ(customResets, c.resets ? std::vector<float>{0.f} : std::vector<float>{});
        // The curtain's reset takes a reset's presentation down.
        Step(1.5f);
        EXPECT_FALSE(Active(screen));
        EXPECT_EQ(claims, c.claimed);
    }
}

namespace autoplay {

// The first row of a table of the headless player's that takes a tap now, or "".
template <class Scene, std::size_t N>
std::string FirstTappable(const Scene& scene, const std::string_view (&rows)[N]) {
    // The table's order is its priority: when several rows take a tap, the earliest wins. Empty
    // rows are passed over.
    for (std::string_view row : rows)
        if (!row.empty() && scene.Tappable(row)) return std::string(row);
    return "";
}

}  // namespace autoplay

// Plays the headless player's part by tapping through its own button tables. Tappable is made
// public here because FirstTappable, a free function, calls it on the test object.
class UnlockAutoplayTest : public UnlockTest {
  public:
    using UnlockTest::Tappable;

  protected:
    // Taps the table's first tappable row, a tenth of a second apart, until a row outside the
    // unlock offers is the first (or 20 s pass); returns that row and the rows tapped.
    template <std::size_t N>
    std::pair<std::string, std::vector<std::string>> TapThrough(const std::string_view (&rows)[N]) {
        std::vector<std::string> tapped;
        // Time moves on whether or not a row was tapped, so buttons still on their way in get
        // their chance. The limit keeps a popup that never clears from looping for good.
        for (float t = 0.f; t < 20.f; t += 0.1f) {
            const std::string row = autoplay::FirstTappable(*this, rows);
            // The prefix covers the offers and the presentations alike, "unlock.glider/..." as
            // well as "unlock.glider.screen/claim". The first row outside them is returned
            // untapped, leaving the finish panel as it was reached.
            if (!row.empty() && !row.starts_with("unlock.")) return {row, tapped};
            if (!row.empty()) {
                // Each tap is recorded, repeats included. A button that still took taps a tenth of
                // a second later would appear twice, and the callers' exact comparisons would
                // fail.
                tapped.push_back(row);
                Tap(row);
            }
            Step(0.1f);
        }
        // Time ran out. The empty row cannot pass the callers' check for the
        // "finish.succeed/buttons/" prefix.
        return {"", tapped};
    }
};

TEST_F(UnlockAutoplayTest, TheHeadlessPlayerTakesAFreeGliderTapsItsPresentationAwayAndGetsToTheButtons) {
    SetProgress<Items::GliderSkin>(0.5f, 1.f);
    const int target = Group<Items::GliderSkin>().GetCurrentUnlockedSkinIndex();
    PlayToFinish();
    const auto [next, tapped] = TapThrough(app::kFinishButtons);
    // The order counts: the free button first, then the claim of the presentation it brought up.
    EXPECT_EQ(tapped,
              (std::vector<std::string>{"unlock.glider/foreground/free", "unlock.glider.screen/claim"}));
    EXPECT_TRUE(next.starts_with("finish.succeed/buttons/")) << next;
    EXPECT_TRUE(Group<Items::GliderSkin>().GetItem(target).IsUnlocked());
    EXPECT_EQ(claims, 1);
}

TEST_F(UnlockAutoplayTest, TheHeadlessPlayerDeclinesAPaidJetpackOffer) {
    freeUnlock = false;
    Restart();
    SetProgress<Items::JetPackSkin>(0.5f, 1.f);
    const int target = Group<Items::JetPackSkin>().GetCurrentUnlockedSkinIndex();
    PlayToFinish();
    const auto [next, tapped] = TapThrough(app::kFinishButtons);
    // The player waits for the decline and leaves the rewarded button alone, so no ad may have
    // been shown either.
    EXPECT_EQ(tapped, std::vector<std::string>{"unlock.jetpack/foreground/cancel"});
    EXPECT_TRUE(next.starts_with("finish.succeed/buttons/")) << next;
    EXPECT_FALSE(Group<Items::JetPackSkin>().GetItem(target).IsUnlocked());
    EXPECT_TRUE(rewardedShown.empty());
}

TEST_F(UnlockAutoplayTest, TheHeadlessPlayerDeclinesTheParachuteOfferBeforeTheRace) {
    StartOn(Settings::CharacterVehicleType::Glider);
    FakeGame::parachuteDue = true;
    Managers::StatesManager::globalStateMachine().Init<Phases::Menu>();
    ASSERT_EQ(popup(), "UnlockParachute");
    // Until its decline takes taps the offer's button is on its way, which holds the race back.
    Step(0.5f);
    // The decline is already active but does not take taps, so the table yields nothing yet. That
    // is why an empty answer alone does not mean the menu is clear: the active button below tells
    // the two apart.
    EXPECT_EQ(autoplay::FirstTappable(*this, app::kMenuErrandButtons), "");
    EXPECT_TRUE(Active("unlock.parachute/foreground/cancel"));
    Step(2.f);
    ASSERT_EQ(autoplay::FirstTappable(*this, app::kMenuErrandButtons), "unlock.parachute/foreground/cancel");
    Tap("unlock.parachute/foreground/cancel");
    Step(0.5f);
    EXPECT_EQ(popup(), "null");
    EXPECT_EQ(autoplay::FirstTappable(*this, app::kMenuErrandButtons), "") << "then the race";
}

}  // namespace

namespace {

// Each offer's title stands clear of the icon that leads its row and fits its box: the longest,
// "NEW PARACHUTE!", once ran its first letter under the icon.
TEST_F(UnlockTest, EveryOfferTitleStandsClearOfItsIcon) {
    // The kind completes the scene paths, so an offer added here needs a title and an icon under
    // the same names.
    for (const std::string kind : {"glider", "jetpack", "parachute"}) {
        SCOPED_TRACE(kind);
        engine::SceneObject* title = Find("unlock." + kind + "/foreground/title");
        engine::SceneObject* icon = Find("unlock." + kind + "/foreground/icon");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(icon, nullptr);
        // Reads a rectangle's four corners in world space. Below, corner 0 serves as the left edge
        // and corner 2 as the right one.
        const auto corners = [](engine::SceneObject& object) {
            std::array<glm::vec3, 4> c;
            object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c.data());
            return c;
        };
        const auto box = corners(*title);
        const auto iconBox = corners(*icon);
        auto& text = *title->GetComponent<engine::ui::Text>();
        // Screen pixels per canvas unit, from the box's width.
        const float scale =
            (box[2].x - box[0].x) / title->GetComponent<engine::ui::RectTransform>()->sizeDelta.x;
        // The text's preferred width is in canvas units and the corners are not, so it is scaled
        // to match. With a box 400 wide on screen and 200 in canvas units the scale is 2, and a
        // text preferring 150 comes out at 300.
        const float width = text.preferredSize().x * scale;
        // A text that measured zero would pass both checks below without proving anything.
        ASSERT_GT(width, 0.f) << "a font to measure with";
        EXPECT_LE(width, box[2].x - box[0].x) << text.text;
        // Takes the text as centred in its box. With a box from 100 to 500 and a width of 300, the
        // first letter starts at 300 - 150 = 150, and the icon must end before that.
        const float inkLeft = (box[0].x + box[2].x) / 2.f - width / 2.f;
        EXPECT_GT(inkLeft, iconBox[2].x) << text.text << " starts left of the icon's right edge";
    }
}

}  // namespace

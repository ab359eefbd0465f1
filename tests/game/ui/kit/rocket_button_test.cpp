/*
 * Drives the shipped rocket panel through a real race: when it shows, what a tap does, and how the
 * button reloads. SetUp readies the rocket pool, the settings, two event counters and the panel,
 * and raises the start-up events last. InRace then brings a race to the point where the button can
 * be tapped. The tests tap at the button's place on the canvas, run frames and compare the
 * counters with the button's state, its containers and its position.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas_group.h"
#include "framework/entities/text.h"
#include "game/events.h"
#include "game/racer_events.h"
#include "game/racers/weapon/rocket.h"
#include "game/ui/kit/rocket_button.h"
#include "kit_panel_fixture.h"

namespace {

using namespace tavrin::test;
using Tavrin::Application::Entities::ButtonRocket;
using Tavrin::Application::Entities::ButtonRocketContainerUnavailable;
using Tavrin::Application::Entities::Rocket;
using RocketPanel = Tavrin::Application::Panels::Rocket;

// The countdown checks are worked out from this value: "5" at the start, half a bar after 2.5 s,
// ready again after 5 s.
constexpr float kCooldown = 5.f;
// The button's centre on the 1080×1920 canvas: 170 in from the right, 560 up.
constexpr glm::vec2 kButton{1080.f - 170.f, 560.f};

class RocketButtonTest : public KitPanelFixture {
  protected:
    void SetUp() override {
        KitPanelFixture::SetUp();
        auto prefab = scene.store.Load<Tavrin::Templates::Template>("Prefabs/Weapons/rocket");
        // A launch takes its rocket from a pool, so the template is registered under its entity
        // class before any shot. The lambda holds its own copy of prefab, as it outlives SetUp.
        Tavrin::Managers::PoolsManager::RegisterTemplate(
            {prefab->EntityClass(),
             [prefab] { return prefab->Build()->GetComponent<Tavrin::Entities::Node>(); }});
        settings().rocketCooldown = kCooldown;
        settings().isRocketEnabled = true;
        settings().rocketAvailableAfterLevel = 0;
        launched_ = Game::RacerEvents::RocketLaunched.Add([this](Rocket*) { ++launched; });
        failed_ = Game::Events::ButtonFailed.Add([this] { ++failures; });
        panel = &Panel<RocketPanel>("rocket");
        // Comes after the panel is built, so that the panel is there when the start-up events bind
        // the state handlers.
        StartApplication();
    }
    void TearDown() override {
        // The handlers capture this and the events are static, so a handler left behind would be
        // called on a fixture that is gone.
        Game::RacerEvents::RocketLaunched -= launched_;
        Game::Events::ButtonFailed -= failed_;
        KitPanelFixture::TearDown();
    }

    // A glider race under way, its panel shown and the button sprung in.
    void InRace() {
        // The order matters: the race is reset and started before the screen changes, and the
        // transition event comes last, when screen and vehicle are both in place for the panel to
        // decide. The 1.6 s cover the button's second of waiting and its spring.
        Reset();
        StartRace();
        machine.ChangeScreen("Game");
        Game::Events::PlayerMechanicTransitionStarted.Call();
        Run(1.6f);
        ASSERT_TRUE(panel->isCreated());
    }
    ButtonRocket& button() { return *panel->button; }
    // The cast is unchecked: it relies on the panel's template using this class for the
    // unavailable container.
    ButtonRocketContainerUnavailable& reload() {
        return static_cast<ButtonRocketContainerUnavailable&>(*button().unavailableContainer);
    }
    static void BotsBehindThePlayer() {
        const float z = CharactersManager::GetPlayer()->GetPositionZ();
        // Racers that are not a Bot, such as the player, are passed over. With the player at z 100
        // the bots land at 70, which leaves no target ahead.
        for (const auto& racer : CharactersManager::GetAllCharacters())
            if (auto* bot = dynamic_cast<Bot*>(racer.Get())) bot->SetPositionZ(z - 30.f);
    }

    RocketPanel* panel = nullptr;
    int launched = 0, failures = 0;

  private:
    Tavrin::Event<Rocket*>::Subscriber launched_;
    Tavrin::Event<>::Subscriber failed_;
};

struct PressCase {
    const char* name;
    bool botAhead;
    int launched, failures;
    const char* stateAfter;
    bool reloadSpent;
};

class RocketButtonPress : public RocketButtonTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(RocketButtonPress, FiresOnlyAtABotAheadAndOtherwiseShakesWithoutSpendingTheReload) {
    const PressCase& c = GetParam();
    InRace();
    if (!c.botAhead) BotsBehindThePlayer();
    ASSERT_EQ(button().currentStateName(), "Available");
    const glm::vec3 rest = button().GetLocalPosition();
    Tap(kButton);
    EXPECT_EQ(launched, c.launched);
    EXPECT_EQ(failures, c.failures);
    EXPECT_EQ(button().currentStateName(), c.stateAfter);
    // The weapon itself is asked as well as the button: a failed press must leave it ready to
    // fire.
    EXPECT_EQ(!CharactersManager::GetPlayer()->IsWeaponReadyToFire(), c.reloadSpent);
    // Gives the failed press's shake time to end before the position is compared with the one
    // noted before the tap.
    Run(1.f);
    EXPECT_EQ(button().GetLocalPosition(), rest);
}

INSTANTIATE_TEST_SUITE_P(Cases, RocketButtonPress,
                         ::testing::Values(PressCase{"BotAhead", true, 1, 0, "Unavailable", true},
                                           PressCase{"NoBotAhead", false, 0, 1, "Available", false}),
                         [](const ::testing::TestParamInfo<PressCase>& c) {
                             return std::string(c.param.name);
                         });

TEST_F(RocketButtonTest, AfterAShotTheCountdownAndTheBarRunDownThenTheReadyContentPopsIn) {
    InRace();
    Tap(kButton);
    ASSERT_EQ(button().currentStateName(), "Unavailable");
    // Two frames into the reload: 4.98 of 5 s are left, a bar of 0.996, within the 0.01 allowed.
    Run(0.02f);
    EXPECT_EQ(reload().text->GetValue(), "5");
    EXPECT_NEAR(reload().foreground->GetProgress(), 1.f, 0.01f) << "the bar starts full";
    EXPECT_FALSE(button().availableContainer->object().activeSelf());

    Run(2.5f);
    EXPECT_NEAR(reload().foreground->GetProgress(), 0.5f, 0.02f);
    EXPECT_EQ(reload().text->GetValue(), "3") << "2.5 s left, refreshed once a second: 2.52 rounds to 3";

    // A press while reloading: a shake and ButtonFailed each time, no rocket.
    const glm::vec3 rest = button().GetLocalPosition();
    Tap(kButton);
    Run(0.15f);
    Tap(kButton);
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(launched, 1);
    Run(1.f);
    EXPECT_EQ(button().GetLocalPosition(), rest) << "two overlapping shakes still end at rest";

    // Adds up to 0.02 + 2.5 + 0.15 + 1 + 1.4 = 5.07 s since the shot: just past the reload, with
    // the pop still under way. A longer run would miss the scale below 1.
    Run(1.4f);
    EXPECT_EQ(button().currentStateName(), "Available");
    EXPECT_TRUE(button().availableContainer->object().activeSelf());
    EXPECT_FALSE(reload().object().activeSelf());
    EXPECT_LT(button().availableContainer->GetScaleX(), 1.f) << "it pops in from 0.9";
    Run(0.25f);
    EXPECT_NEAR(button().availableContainer->GetScaleX(), 1.f, 1e-4f);
}

TEST_F(RocketButtonTest, TheButtonStaysInvisibleForASecondOfTheShowThenSpringsIn) {
    Reset();
    StartRace();
    machine.ChangeScreen("Game");
    Game::Events::PlayerMechanicTransitionStarted.Call();
    ASSERT_TRUE(panel->isCreated());
    auto* group = button().object().GetComponent<engine::ui::CanvasGroup>();
    // Stops just short of the one-second wait; the 0.8 s further down end at 1.7 s, after the
    // spring.
    Run(0.9f);
    EXPECT_EQ(group->alpha, 0.f);
    EXPECT_EQ(button().GetScaleX(), 0.f);
    Run(0.8f);
    EXPECT_NEAR(group->alpha, 1.f, 1e-3f);
    EXPECT_NEAR(button().GetScaleX(), 1.f, 1e-3f);
}

struct ShowCase {
    const char* name;
    bool enabled;
    // The level has to be greater than this: at level one, 0 shows the panel and 1 does not.
    int availableAfterLevel;
    CharacterVehicleType start;
    bool shown;
};

class RocketPanelShows : public RocketButtonTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(RocketPanelShows, OnlyWhenOnPastTheLevelAndOnTheGlider) {
    const ShowCase& c = GetParam();
    // Settings and level are put in place before Reset, so that the race starts with them.
    settings().isRocketEnabled = c.enabled;
    settings().rocketAvailableAfterLevel = c.availableAfterLevel;
    UseLevel(800.f, c.start);
    Reset();
    StartRace();
    machine.ChangeScreen("Game");
    Game::Events::PlayerMechanicTransitionStarted.Call();
    EXPECT_EQ(panel->isCreated(), c.shown);
}

// The last three cases each change one condition of the first, so a failure points to the
// condition that was not asked.
INSTANTIATE_TEST_SUITE_P(
    Cases, RocketPanelShows,
    ::testing::Values(ShowCase{"OnFromLevelOne", true, 0, CharacterVehicleType::Glider, true},
                      ShowCase{"Off", false, 0, CharacterVehicleType::Glider, false},
                      ShowCase{"NotYetAtLevelOne", true, 1, CharacterVehicleType::Glider, false},
                      ShowCase{"NotOnTheParachute", true, 0, CharacterVehicleType::Parachute, false}),
    [](const ::testing::TestParamInfo<ShowCase>& c) { return std::string(c.param.name); });

TEST_F(RocketButtonTest, LeavingTheGliderHidesThePanel) {
    InRace();
    // The vehicle is switched before the event, because the panel looks at it when the event
    // arrives.
    CharactersManager::GetPlayer()->vehicleType = CharacterVehicleType::Parachute;
    Game::Events::PlayerMechanicTransitionStarted.Call();
    Run(0.3f);
    EXPECT_FALSE(panel->isCreated());
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "framework/entities/text.h"
#include "framework/services/advertising.h"
#include "framework/ui_fixture.h"
#include "game/events.h"
#include "game/ui/kit/incentivized_button.h"

namespace {

using Tavrin::Incentivized;
using Tavrin::Application::Entities::IncentivizedButton;

constexpr int kNever = 99;

// A rewarded button in the middle of the screen, laid out as its template does, over a fake
// rewarded facade whose ad becomes ready when the test says.
class IncentivizedButtonTest : public tavrin::test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Incentivized::slots().isAvailable.Assign([this](std::string_view) { return adReady; });
        Incentivized::slots().show.Assign([this](std::string_view tag, Incentivized::Completion completion) {
            shows.push_back(std::string(tag) + " at " +
                            std::to_string(static_cast<int>(clock * 10.f + 0.5f)));
            completion(rewarded);
        });
        failed_ = Tavrin::Application::Events::ButtonFailed.Add([this] { ++failures; });

        engine::SceneObject& root = Element("extra.coins", {50, 50});
        root.SetActive(false);
        for (const char* name : {"icon.android", "icon.ios"}) Element(name, {50, 50}, &root);
        engine::SceneObject& fetch = Element("fetch", {50, 50}, &root);
        fetch.AddComponent<engine::ui::CanvasGroup>();
        Element("icon", {50, 50}, &fetch);
        engine::SceneObject& text = Element("text", {50, 50}, &fetch);
        text.AddComponent<engine::ui::Text>();
        text.AddComponent<Tavrin::Entities::Text>().parameter = "{0}";
        button = &root.AddComponent<IncentivizedButton>();
        button->SetIncentivizedTag("ad_rewarded_extra_coins");
        button->SetIncentivizedAction([this] { ++rewards; });
        root.SetActive(true);
    }
    void TearDown() override {
        Tavrin::Application::Events::ButtonFailed -= failed_;
        UiTest::TearDown();
    }

    void Tap() { Pointer({Down(50), Up(50)}); }
    bool FetchShown() const { return button->fetch->object().activeSelf(); }
    bool IconShown() const { return button->iconAndroid->object().activeSelf(); }
    // Steps of 0.01 s; the countdown's numbers as they change while the waiting display is up, and
    // the ad ready from `readyAt` seconds on.
    void Run(float seconds, float readyAt = 1e9f) {
        for (float t = 0.f; t < seconds - 1e-4f; t += 0.01f) {
            if (clock >= readyAt - 1e-4f) adReady = true;
            Advance(0.01f);
            clock += 0.01f;
            const std::string shown = button->fetchText->GetValue();
            if (FetchShown() && (countdown.empty() || countdown.back() != shown)) countdown.push_back(shown);
        }
    }

    IncentivizedButton* button = nullptr;
    bool adReady = false;
    bool rewarded = true;
    float clock = 0.f;  // seconds since the tap
    std::vector<std::string> shows, countdown;
    int rewards = 0, failures = 0;

  private:
    Tavrin::Event<>::Subscriber failed_;
};

struct AdCase {
    const char* name;
    int readyAtStep;  // 0: ready at the tap; kNever: not within the countdown
    bool rewarded;
    std::vector<std::string> countdown;
    std::vector<std::string> shows;  // tag at tenths of a second after the tap
    int rewards, failures;
};

class RewardedButtonByReadyStep : public IncentivizedButtonTest,
                                  public ::testing::WithParamInterface<AdCase> {};

TEST_P(RewardedButtonByReadyStep, ShowsTheAdAsSoonAsOneIsReadyOrShakesAfterTheCountdown) {
    const AdCase& c = GetParam();
    const glm::vec3 rest = button->GetLocalPosition();
    adReady = c.readyAtStep == 0;
    rewarded = c.rewarded;
    Tap();
    // Step k of the countdown comes k - 1 seconds after the tap; the ad turns ready half a second
    // before it (step 1 shares the tap's frame, so then it is ready at once).
    if (c.readyAtStep == 1) adReady = true;
    Run(7.f, c.readyAtStep >= 2 && c.readyAtStep != kNever ? c.readyAtStep - 1.5f : 1e9f);

    EXPECT_EQ(countdown, c.countdown);
    EXPECT_EQ(shows, c.shows);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(failures, c.failures) << "each shake raises ButtonFailed once";
    EXPECT_EQ(button->currentStateName(), "Normal");
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(IconShown());
    EXPECT_FALSE(FetchShown());
    EXPECT_EQ(button->GetLocalPosition(), rest) << "a shake ends where the button rests";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedButtonByReadyStep,
    ::testing::Values(
        AdCase{"ReadyAtTheTap", 0, true, {}, {"ad_rewarded_extra_coins at 0"}, 1, 0},
        AdCase{"ReadyAtTheTapButSkipped", 0, false, {}, {"ad_rewarded_extra_coins at 0"}, 0, 1},
        AdCase{"ReadyAtStep1", 1, true, {"5"}, {"ad_rewarded_extra_coins at 0"}, 1, 0},
        AdCase{"ReadyAtStep3", 3, true, {"5", "4", "3"}, {"ad_rewarded_extra_coins at 20"}, 1, 0},
        AdCase{"ReadyAtStep5", 5, true, {"5", "4", "3", "2", "1"}, {"ad_rewarded_extra_coins at 40"}, 1, 0},
        AdCase{"ReadyAtStep3ButSkipped", 3, false, {"5", "4", "3"}, {"ad_rewarded_extra_coins at 20"}, 0, 1},
        AdCase{"NeverReady", kNever, true, {"5", "4", "3", "2", "1"}, {}, 0, 1}),
    [](const ::testing::TestParamInfo<AdCase>& c) { return std::string(c.param.name); });

TEST_F(IncentivizedButtonTest, TheWaitingButtonTakesNoTapsAndGivesUpAfterFiveSeconds) {
    Tap();
    Run(0.5f);
    EXPECT_EQ(button->currentStateName(), "Fetch");
    EXPECT_FALSE(button->interactable);
    Tap();
    Run(4.4f);
    EXPECT_EQ(button->currentStateName(), "Fetch") << "a tap while waiting starts no second countdown";
    EXPECT_EQ(failures, 0);
    Run(0.2f);
    EXPECT_EQ(button->currentStateName(), "Normal");
    EXPECT_EQ(failures, 1);
    Run(1.f);
    EXPECT_TRUE(shows.empty());
}

TEST_F(IncentivizedButtonTest, AButtonDisabledDuringTheCountdownComesBackAtRestWithTheAndroidIcon) {
    Tap();
    Run(2.5f);
    ASSERT_TRUE(FetchShown());
    button->object().SetActive(false);
    adReady = true;  // an ad that turns ready while the button is away is not shown by it
    Run(3.f);
    button->object().SetActive(true);
    EXPECT_EQ(button->currentStateName(), "Normal");
    EXPECT_TRUE(IconShown());
    EXPECT_EQ(button->icon, button->iconAndroid);
    EXPECT_FALSE(button->iconIos->object().activeSelf());
    EXPECT_FALSE(FetchShown());
    EXPECT_EQ(button->iconAndroid->GetScaleX(), 1.f) << "entered without animation";
    Run(3.f);
    EXPECT_TRUE(shows.empty());
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(button->interactable);
}

}  // namespace

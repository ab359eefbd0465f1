/*
 * Sends a fixed run of requests through the ad facades and compares what reaches the bound slots,
 * in order. A test first calls BindAll, whose flag stands for the SDK's answer, or leaves the
 * slots unbound, then sets the ad switch if it needs to and calls RequestEverything. What the
 * facades pass on lands in `calls`; what they hand back to the caller lands in
 * `interstitialShown`, `closes` and `rewards`.
 */
#include <gtest/gtest.h>

#include "framework/services/ad.h"
#include "framework/services/advertising.h"
#include "framework/services/publisher.h"
#include "service_test.h"

namespace Tavrin {
namespace {

using Testing::ServiceTest;
using Strings = std::vector<std::string>;

class AdvertisingTest : public ServiceTest {
  protected:
    // Binds every advertising slot to a recorder; the SDK answers `answer`.
    void BindAll(bool answer) {
        // The outer lambda takes a label and returns a handler that owns a copy of it, so one
        // factory serves all the slots without arguments.
        auto record = [this](std::string call) { return [this, call] { calls.push_back(call); }; };
        Banner::slots().show.Append(record("banner.show"));
        Banner::slots().hide.Append(record("banner.hide"));
        // The on-close action is left unnamed and never called here, so a count in `closes` can
        // come from the facade alone.
        Interstitial::slots().show.Append([this, answer](std::string_view tag, std::function<void()>) {
            calls.push_back("interstitial.show " + std::string(tag));
            return answer;
        });
        Interstitial::slots().fetch.Append(
            [this](std::string_view) { calls.push_back("interstitial.fetch"); });
        Incentivized::slots().isAvailable.Append([answer](std::string_view) { return answer; });
        // This handler completes with true whatever `answer` is, so a false in `rewards` must come
        // from the facade itself.
        Incentivized::slots().show.Append([this](std::string_view tag, Incentivized::Completion completion) {
            calls.push_back("incentivized.show " + std::string(tag));
            completion(true);
        });
        Square::slots().show.Append([this](float x, float y) {
            // The cast to int gives "180,285"; std::to_string on the floats would give
            // "180.000000,285.000000".
            calls.push_back("square.show " + std::to_string(int(x)) + "," + std::to_string(int(y)));
        });
        Square::slots().hide.Append(record("square.hide"));
        Square::slots().fetch.Append(record("square.fetch"));
        Promotion::slots().show.Append(record("promotion.show"));
        Promotion::slots().fetch.Append(record("promotion.fetch"));
        Promotion::slots().hide.Append(record("promotion.hide"));
    }
    void RequestEverything() {
        Banner::Show();
        Banner::Hide();
        interstitialShown = Interstitial::Show("ad_interstitial_level_finished", [this] { ++closes; });
        Interstitial::Fetch("tag");
        Incentivized::Show("ad_rewarded_extra_coins", [this](bool rewarded) { rewards.push_back(rewarded); });
        Square::Show(180, 285);
        Square::Hide();
        Square::Fetch();
        Promotion::Fetch();
        Promotion::Show();
        Promotion::Hide();
    }

    Strings calls;
    bool interstitialShown = false;
    int closes = 0;
    std::vector<bool> rewards;
};

TEST_F(AdvertisingTest, AdSwitchOffGatesAllButRewardedAndTheHides) {
    BindAll(true);
    Ad::SetState(Ad::State::Disabled);
    RequestEverything();
    // Four of the eleven requests get through: the three hides, so that an ad already on screen
    // can still be removed, and the rewarded ad.
    EXPECT_EQ(calls, (Strings{"banner.hide", "incentivized.show ad_rewarded_extra_coins", "square.hide",
                              "promotion.hide"}));
    EXPECT_FALSE(interstitialShown);
    EXPECT_EQ(closes, 0) << "a gated interstitial never calls its on-close action";
    EXPECT_EQ(rewards, std::vector<bool>{true});
}

TEST_F(AdvertisingTest, AdSwitchOnPassesEveryRequestWithItsArguments) {
    BindAll(true);
    // The switch is not set here, so the test relies on it being on after set-up.
    RequestEverything();
    EXPECT_EQ(
        calls,
        (Strings{"banner.show", "banner.hide", "interstitial.show ad_interstitial_level_finished",
                 "interstitial.fetch", "incentivized.show ad_rewarded_extra_coins", "square.show 180,285",
                 "square.hide", "square.fetch", "promotion.fetch", "promotion.show", "promotion.hide"}));
    EXPECT_TRUE(interstitialShown);
    EXPECT_EQ(closes, 0) << "the SDK closes a shown interstitial later";
}

TEST_F(AdvertisingTest, RefusedInterstitialClosesAtOnceAndUnreadyRewardedAnswersFalse) {
    BindAll(false);
    RequestEverything();
    EXPECT_FALSE(interstitialShown);
    // The bound handler drops the on-close action, so this one call is the facade's own answer to
    // a refused show.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, std::vector<bool>{false});
    // The facade asks isAvailable first; on false it completes with false and leaves the show slot
    // alone.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "incentivized.show ad_rewarded_extra_coins"), 0);
}

TEST_F(AdvertisingTest, UnboundFacadesAnswerTheirDefaults) {
    RequestEverything();
    EXPECT_FALSE(interstitialShown);
    EXPECT_EQ(closes, 1) << "an interstitial that is not shown closes at once";
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_FALSE(Interstitial::IsAvailable("tag"));
    EXPECT_FALSE(Incentivized::IsAvailable("tag"));
    EXPECT_FALSE(Square::IsAvailable());
    EXPECT_EQ(Publisher::GetPublisherTwitterId(), std::nullopt);
    Mediation::Show();
    Incentivized::Show("no completion");  // nothing to call, nothing fails
}

TEST_F(AdvertisingTest, TurningTheAdSwitchOnShowsTheBanner) {
    BindAll(true);
    // Initializing comes before the switch is turned so that the banner already follows it. The
    // test makes no Show or Hide call, so both records are reactions to the switch.
    Banner::EnsureInitialized();
    Ad::Disable();
    Ad::Enable();
    EXPECT_EQ(calls, (Strings{"banner.hide", "banner.show"}));
}

TEST_F(AdvertisingTest, AggressivePromotionAlwaysRaisesItsEvent) {
    log().Watch({"PublisherAggressivePromotionEnabled"});
    Publisher::EnableAggressivePromotion();
    EXPECT_EQ(log().raised, Strings{"PublisherAggressivePromotionEnabled"});
    EXPECT_THROW(Publisher::GetHeyzapId(), std::logic_error);
}

}  // namespace
}  // namespace Tavrin

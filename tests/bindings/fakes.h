/*
 * Replaces the Java bridge and the publisher SDK with in-memory recorders, so a test can check
 * which calls went out and choose what comes back. Both classes work the same way: a call is
 * turned into one line of text appended to calls, and the answer is read from a public field that
 * the test sets beforehand. Callbacks passed to the SDK are stored rather than run, which leaves
 * the test to decide when an ad closes or a reward is granted. Nothing here takes a lock, so calls
 * and checks belong on one thread.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/native/publisher_sdk.h"
#include "engine/native/static_call_bridge.h"

namespace Tavrin::Testing {

// The Java side as a test scripts it: every call written as `Class.method(args)`, answers by
// "Class.method".
class FakeBridge : public engine::native::StaticCallBridge {
  public:
    engine::native::Value CallStatic(std::string_view className, std::string_view method,
                                     std::span<const engine::native::Value> args) override {
        // Only the part after the last dot is recorded: "com.game.Ads" becomes "Ads.". With no dot
        // rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
        std::string call =
            std::string(className.substr(className.rfind('.') + 1)) + "." + std::string(method) + "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            call += (i ? ", " : "") + engine::native::Describe(args[i]);
        calls.push_back(call + ")");
        // The lookup uses the class name exactly as it was passed, package included, unlike the
        // shortened text in calls. An answer for "com.game.Ads" has to be stored under
        // "com.game.Ads.method".
        auto found = answers.find(std::string(className) + "." + std::string(method));
        // A call with no scripted answer still succeeds and yields a default-constructed Value.
        return found == answers.end() ? engine::native::Value() : found->second;
    }
    std::vector<std::string> calls;
    std::map<std::string, engine::native::Value> answers;
};

// The publisher SDK as a test scripts it: every call written down, answers from its fields.
class FakeSdk : public engine::native::PublisherSdk {
  public:
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    bool ShowInterstitial(std::string_view tag, std::function<void()> onClose) override {
        calls.push_back("ShowInterstitial " + std::string(tag));
        // Stored whatever interstitialShown says; a test plays the closing by calling close
        // itself. A second show replaces the callback of the first.
        close = std::move(onClose);
        return interstitialShown;
    }
    bool IsRewardedReady(std::string_view tag) override {
        calls.push_back("IsRewardedReady " + std::string(tag));
        return rewardedReady;
    }
    void ShowRewarded(std::string_view tag, std::function<void(bool)> completion) override {
        calls.push_back("ShowRewarded " + std::string(tag));
        // The test later calls reward with true or false to finish the ad.
        reward = std::move(completion);
    }
    void LevelStarted(int level) override { calls.push_back("LevelStarted " + std::to_string(level)); }
    void LevelCompleted(int level, int score) override { Scored("LevelCompleted", level, score); }
    void LevelFailed(int level, int score) override { Scored("LevelFailed", level, score); }
    void StageStarted(int stage) override { calls.push_back("StageStarted " + std::to_string(stage)); }
    void StageCompleted(int stage, int score) override { Scored("StageCompleted", stage, score); }
    void StageFailed(int stage, int score) override { Scored("StageFailed", stage, score); }
    void ItemGained(std::string_view item, int owned, int source,
                    const std::map<std::string, std::string>& custom) override {
        Item("ItemGained", item, owned, source, custom);
    }
    void ItemLost(std::string_view item, int owned, int source,
                  const std::map<std::string, std::string>& custom) override {
        Item("ItemLost", item, owned, source, custom);
    }
    void RevokeConsent() override { calls.push_back("RevokeConsent"); }
    // Not written to calls, and neither is promoView, so reading them does not disturb an expected
    // call list. The answer is nullopt until a test sets one.
    std::optional<bool> IsConsentApplicable() override { return consentApplicable; }
    void ShowCustomRatePrompt() override { calls.push_back("ShowCustomRatePrompt"); }
    engine::native::PromoView* promoView() override { return view; }

    std::vector<std::string> calls;
    bool interstitialShown = true;
    bool rewardedReady = true;
    std::optional<bool> consentApplicable;
    // Borrowed: the test owns the view and must keep it alive while the code under test may use
    // it.
    engine::native::PromoView* view = nullptr;
    std::function<void()> close;
    std::function<void(bool)> reward;

  private:
    // Gives one shape to the calls that carry two numbers, such as "LevelCompleted 3 120".
    void Scored(const char* name, int a, int b) {
        calls.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void Item(const char* name, std::string_view item, int owned, int source,
              const std::map<std::string, std::string>& custom) {
        std::string text = std::string(name) + " " + std::string(item) + " " + std::to_string(owned) + " " +
                           std::to_string(source);
        // The map iterates in key order, so the text does not depend on insertion order:
        // "ItemGained coin 5 2 a=1 b=2".
        for (const auto& [key, value] : custom) text += " " + key + "=" + value;
        calls.push_back(text);
    }
};

}  // namespace Tavrin::Testing

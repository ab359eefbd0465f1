#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/native/ad_overlay.h"
#include "engine/native/publisher_sdk.h"

namespace engine::native {

struct DesktopPublisherSettings {
    // Length of the stand-in ads, unscaled seconds.
    float interstitialSeconds = 3.f;
    float rewardedSeconds = 5.f;
    // Whether an ad is "loaded" when asked for.
    bool interstitialReady = true;
    bool rewardedReady = true;
    // None by default: the app hands over its settings.
    InterstitialPacing interstitialPacing;
    // The consent-applicable answer; nullopt = the SDK does not know yet.
    std::optional<bool> consentApplicable;
    // JSON-lines file of analytics events; empty = "analytics.jsonl" in the persistent data folder.
    std::filesystem::path analyticsFile;
};

// The publisher's SDK as a desktop plays it: ads are an overlay that reports when it closes (one
// at a time; a request while one shows is refused), interstitials are paced as a mediation SDK
// paces them (none before a level, a least time between two, none just after a rewarded ad; the
// clock is the main-thread queue's), analytics events are appended to a JSON-lines file, consent
// answers the setting, the banner and the rate prompt are only logged, and there is no promo view.
class DesktopPublisherSdk : public PublisherSdk {
  public:
    explicit DesktopPublisherSdk(DesktopPublisherSettings settings = {});

    DesktopPublisherSettings& settings() { return settings_; }
    // The overlay that shows the ads (not owned); nullptr restores the headless timed one.
    void SetOverlay(AdOverlay* overlay) { overlay_ = overlay; }
    // Ads close by themselves after their seconds: no overlay was set, so nobody has to click.
    bool usesTimedOverlay() const { return overlay_ == nullptr; }
    bool showingAd() const { return showing_; }
    bool bannerShown() const { return bannerShown_; }
    std::filesystem::path analyticsFile() const;
    // Analytics lines appended so far: a frame that appends writes a file (and allocates).
    std::uint64_t appendCount() const { return appendCount_; }

    void ShowBanner() override;
    void HideBanner() override;
    bool ShowInterstitial(std::string_view tag, std::function<void()> onClose) override;
    void SetInterstitialPacing(const InterstitialPacing& pacing) override {
        settings_.interstitialPacing = pacing;
    }
    // What the pacing holds against an interstitial now, or nullptr when one may play.
    const char* InterstitialPacingRefusal() const;
    bool IsRewardedReady(std::string_view tag) override;
    void ShowRewarded(std::string_view tag, std::function<void(bool)> completion) override;

    void LevelStarted(int level) override;
    void LevelCompleted(int level, int score) override;
    void LevelFailed(int level, int score) override;
    void StageStarted(int stage) override;
    void StageCompleted(int stage, int score) override;
    void StageFailed(int stage, int score) override;
    void ItemGained(std::string_view item, int ownedCount, int sourceKind,
                    const std::map<std::string, std::string>& customData) override;
    void ItemLost(std::string_view item, int ownedCount, int sourceKind,
                  const std::map<std::string, std::string>& customData) override;

    void RevokeConsent() override;
    std::optional<bool> IsConsentApplicable() override { return settings_.consentApplicable; }
    void ShowCustomRatePrompt() override;
    PromoView* promoView() override { return nullptr; }

  private:
    AdOverlay& overlay();
    void AppendAnalytics(std::string_view line) const;

    DesktopPublisherSettings settings_;
    AdOverlay* overlay_ = nullptr;
    TimedAdOverlay timedOverlay_;
    bool showing_ = false;
    bool bannerShown_ = false;
    int levelStarted_ = 0;  // the last level reported started
    std::optional<double> interstitialClosedAt_, rewardedClosedAt_;
    mutable std::uint64_t appendCount_ = 0;
};

// The stand-in that Sdk() answers while no other SDK is installed (the app gives it the windowed
// overlay).
DesktopPublisherSdk& DesktopSdk();

}  // namespace engine::native

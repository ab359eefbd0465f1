#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
}

// The publisher's SDK: ads, analytics, consent, the rate prompt and the square promo view. The
// phone has the real one; the desktop a stand-in (desktop_publisher_sdk.h). Main thread only.
namespace engine::native {

// The SDK's square cross-promotion view, a UI element the SDK creates and keeps.
class PromoView {
  public:
    virtual ~PromoView() = default;
    // Re-parents the view under parent without keeping its world position.
    virtual void AttachTo(SceneObject& parent) = 0;
    virtual void SetAnchors(glm::vec2 min, glm::vec2 max) = 0;
    virtual void SetLocalScale(glm::vec3 scale) = 0;
    virtual void SetAnchoredPosition3D(glm::vec3 position) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// How often interstitials may play, as a mediation SDK's dashboard sets it; 0 turns a rule off.
struct InterstitialPacing {
    int fromLevel = 0;                  // none before a level of this number has started
    double minimumSeconds = 0.0;        // unscaled, from the close of one to the next
    double secondsAfterRewarded = 0.0;  // unscaled, from the close of a rewarded ad
};

class PublisherSdk {
  public:
    // Source kinds of item analytics.
    static constexpr int kSourceAds = 2;

    virtual ~PublisherSdk() = default;

    // ---- Ads ----------------------------------------------------------------------------
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // True when an interstitial is shown; onClose runs when it closes (never when not shown). The
    // SDK decides: it may refuse one its pacing does not allow yet.
    virtual bool ShowInterstitial(std::string_view tag, std::function<void()> onClose) = 0;
    // The app's wish for that pacing; an SDK paced from its own dashboard may ignore it.
    virtual void SetInterstitialPacing(const InterstitialPacing& /*pacing*/) {}
    virtual bool IsRewardedReady(std::string_view tag) = 0;
    // completion(true) once the reward is earned, completion(false) when not.
    virtual void ShowRewarded(std::string_view tag, std::function<void(bool rewarded)> completion) = 0;

    // ---- Analytics ----------------------------------------------------------------------
    virtual void LevelStarted(int level) = 0;
    virtual void LevelCompleted(int level, int score) = 0;
    virtual void LevelFailed(int level, int score) = 0;
    virtual void StageStarted(int stage) = 0;
    virtual void StageCompleted(int stage, int score) = 0;
    virtual void StageFailed(int stage, int score) = 0;
    virtual void ItemGained(std::string_view item, int ownedCount, int sourceKind,
                            const std::map<std::string, std::string>& customData) = 0;
    virtual void ItemLost(std::string_view item, int ownedCount, int sourceKind,
                          const std::map<std::string, std::string>& customData) = 0;

    // ---- Consent and rating -------------------------------------------------------------
    virtual void RevokeConsent() = 0;
    // Whether consent rules apply to this player; nullopt while the SDK does not know.
    virtual std::optional<bool> IsConsentApplicable() = 0;
    // The SDK's own rate-the-app prompt; its result is not reported.
    virtual void ShowCustomRatePrompt() = 0;

    // ---- Promo view ---------------------------------------------------------------------
    // The square promo view, or nullptr when the SDK has none.
    virtual PromoView* promoView() = 0;
};

// The SDK in use; the desktop stand-in until SetSdk is called.
PublisherSdk& Sdk();
// Installs sdk (not owned, must outlive its use); nullptr restores the desktop stand-in.
void SetSdk(PublisherSdk* sdk);

}  // namespace engine::native

/*
 * Routes game events and requests from the facade slots to the publisher's SDK. Each
 * RuntimeInitialize installs lambdas, and these fetch Sdk() when they are called, so binding
 * itself makes no SDK call. Most of them translate arguments and forward; interstitials also push
 * the current pacing settings before each request. Square does more: it listens for
 * ApplicationStarted to place the promo view on a canvas, which it gets from a lookup function
 * that has to be supplied beforehand through SetCanvasLookup. Slots without a matching SDK
 * operation throw NotImplementedException when called.
 */
#include "bindings/publisher/publisher_bindings.h"

#include <spdlog/spdlog.h>

#include "engine/native/publisher_sdk.h"
#include "framework/core/events.h"
#include "framework/core/reset_registry.h"
#include "framework/core/subscriptions.h"
#include "framework/services/advertising.h"
#include "framework/services/analytics.h"
#include "framework/services/dialogs.h"
#include "framework/services/not_implemented.h"
#include "framework/services/publisher.h"
#include "framework/services/service_settings.h"

namespace Tavrin::Bindings {
namespace {

using engine::native::PublisherSdk;
using engine::native::Sdk;

// The extra data sent with item events: one entry, so an item of group "skins" gives type = skins.
std::map<std::string, std::string> ItemCustomData(const ItemData& item) {
    return {{"type", item.groupName}};
}

// Being noreturn, it can be the whole body of a lambda that is declared to return a value, as in
// Permissions and Publisher below.
[[noreturn]] void NotSupported(const char* operation) {
    throw NotImplementedException(operation);
}

// Holds an empty function until SetCanvasLookup fills it. Calling an empty std::function throws,
// so test it before the call.
std::function<engine::SceneObject*()>& CanvasLookup() {
    static std::function<engine::SceneObject*()> lookup;
    return lookup;
}

}  // namespace

// ---- Analytics ----------------------------------------------------------------------------

void Analytics::RuntimeInitialize() {
    Internal::AddDependenciesMethods();
}

void Analytics::Internal::AddDependenciesMethods() {
    auto& slots = ::Tavrin::Analytics::slots();
    slots.levelStarted.Append([](int level) { Sdk().LevelStarted(level); });
    slots.levelSucceed.Append([](int level, int score) { Sdk().LevelCompleted(level, score); });
    slots.levelFailed.Append([](int level, int score) { Sdk().LevelFailed(level, score); });
    // The level is left out, as the SDK call takes the stage alone: stage 2 of level 3 and stage 2
    // of level 5 are reported alike. The two slots below do the same.
    slots.stageStarted.Append([](int, int stage) { Sdk().StageStarted(stage); });
    // The slot carries no score for a stage, so a constant 0 is sent, here and for a failed stage.
    slots.stageSucceed.Append([](int, int stage) { Sdk().StageCompleted(stage, 0); });
    slots.stageFailed.Append([](int, int stage) { Sdk().StageFailed(stage, 0); });
    // The slot does not say where the item came from; the source is always given as ads.
    slots.itemUnlocked.Append([](const ItemData& item) {
        Sdk().ItemGained(item.itemName, 0, PublisherSdk::kSourceAds, ItemCustomData(item));
    });
    // A rejected item is reported as lost, with the same arguments as an unlocked one, so only the
    // SDK method tells the two apart.
    slots.itemRejected.Append([](const ItemData& item) {
        Sdk().ItemLost(item.itemName, 0, PublisherSdk::kSourceAds, ItemCustomData(item));
    });
}

// ---- Banner -------------------------------------------------------------------------------

void Banner::RuntimeInitialize() {
    Internal::AddDependenciesMethods();
}

void Banner::Internal::AddDependenciesMethods() {
    auto& slots = ::Tavrin::Banner::slots();
    slots.show.Append([] { Sdk().ShowBanner(); });
    slots.hide.Append([] { Sdk().HideBanner(); });
}

// ---- Interstitial -------------------------------------------------------------------------

void Interstitial::RuntimeInitialize() {
    Internal::AddDependenciesMethods();
}

void Interstitial::Internal::AddDependenciesMethods() {
    ::Tavrin::Interstitial::slots().show.Append([](std::string_view tag, std::function<void()> onClose) {
        // The SDK paces interstitials; the settings say how, as they stand at the request.
        const ServiceSettings settings = ServiceSettings::Get();
        // Must come before ShowInterstitial, so that this very request is judged by the current
        // values. The order inside the braces matters: first level, minimum seconds, then seconds
        // after a rewarded ad.
        Sdk().SetInterstitialPacing({settings.interstitialFromLevel, settings.interstitialMinimumSeconds,
                                     settings.interstitialSecondsAfterRewarded});
        return Sdk().ShowInterstitial(tag, std::move(onClose));
    });
}

// ---- Incentivized -------------------------------------------------------------------------

void Incentivized::RuntimeInitialize() {
    Internal::AddDependenciesMethods();
}

void Incentivized::Internal::AddDependenciesMethods() {
    auto& slots = ::Tavrin::Incentivized::slots();
    slots.show.Append([](std::string_view tag, ::Tavrin::Incentivized::Completion completion) {
        // The completion is handed over to the SDK and not called here, so when and whether it
        // runs is up to ShowRewarded.
        Sdk().ShowRewarded(tag, std::move(completion));
    });
    slots.isAvailable.Append([](std::string_view tag) { return Sdk().IsRewardedReady(tag); });
}

// ---- Permissions --------------------------------------------------------------------------

void Permissions::RuntimeInitialize() {
    Internal::AddDependenciesMethods();
}

void Permissions::Internal::AddDependenciesMethods() {
    auto& slots = ::Tavrin::Permissions::slots();
    slots.showPrivacySettings.Append([] { Sdk().RevokeConsent(); });
    slots.hidePrivacySettings.Append([] { NotSupported("Permissions.hidePrivacySettings"); });
    // Only a known "applies" counts: an SDK that has not decided yet offers no settings.
    slots.isPrivacySettingsAvailable.Assign([] { return Sdk().IsConsentApplicable().value_or(false); });
    // The return type has to be written out, because a body without a return statement would be
    // deduced as void. Asking throws rather than answering false, so a missing feature cannot be
    // mistaken for a refusal.
    slots.isPrivacySettingsAccepted.Assign(
        []() -> bool { NotSupported("Permissions.isPrivacySettingsAccepted"); });
}

// ---- Publisher ----------------------------------------------------------------------------

void Publisher::RuntimeInitialize() {
    Internal::AddDependenciesMethods();
}

void Publisher::Internal::AddDependenciesMethods() {
    using Text = ::Tavrin::Publisher::Text;
    auto& slots = ::Tavrin::Publisher::slots();
    slots.enableAggressivePromotion.Append([] { Sdk().ShowCustomRatePrompt(); });
    // Makes a lambda that throws with the given operation name. Binding these slots is harmless;
    // the exception comes when one is read. The name is kept as a pointer, so pass a string
    // literal.
    auto unsupported = [](const char* name) { return [name]() -> Text { NotSupported(name); }; };
    slots.getPublisherTwitterId.Assign(unsupported("Publisher.getPublisherTwitterId"));
    slots.getPublisherTwitterName.Assign(unsupported("Publisher.getPublisherTwitterName"));
    slots.getPublisherFacebookId.Assign(unsupported("Publisher.getPublisherFacebookId"));
    slots.getPublisherInstagramId.Assign(unsupported("Publisher.getPublisherInstagramId"));
    slots.getPublisherYoutubeId.Assign(unsupported("Publisher.getPublisherYoutubeId"));
    slots.getPublisherTenjinId.Assign(unsupported("Publisher.getPublisherTenjinId"));
    slots.getPublisherHeyzapId.Assign(unsupported("Publisher.getPublisherHeyzapId"));
    slots.getPublisherApplovinId.Assign(unsupported("Publisher.getPublisherApplovinId"));
}

// ---- Square -------------------------------------------------------------------------------

void Square::RuntimeInitialize() {
    Internal::AddDependenciesMethods();
}

void Square::Internal::AddDependenciesMethods() {
    auto& slots = ::Tavrin::Square::slots();
    slots.show.Append([](float x, float y) {
        // Fetched at each call instead of being stored, since the SDK may have no view. Show and
        // hide then do nothing; the warning about it comes from OnApplicationStarted.
        engine::native::PromoView* view = Sdk().promoView();
        if (view == nullptr) return;
        // Placed before it is shown, so it does not appear first at its previous position.
        view->SetAnchoredPosition3D({x, y, 0.f});
        view->Show();
    });
    slots.hide.Append([] {
        if (engine::native::PromoView* view = Sdk().promoView()) view->Hide();
    });
    // Goes with the slots: a reset of the managers wipes those and takes this off.
    static Subscriptions handlers("Tavrin.Bindings.Square",
                                  {Subscriptions::On(Events::ApplicationStarted, &OnApplicationStarted)});
    // The lambda needs no capture because handlers is static.
    ResetRegistry::Register("Tavrin.Bindings.Square", [] { handlers.Unsubscribe(); });
    // The handlers object is built once, but this line runs at every binding, so binding again
    // after a reset puts the subscription back.
    handlers.Subscribe();
}

// Only stores the function. It is called when the application has started, so set it before then;
// a later one has no effect on a placement already done.
void Square::Internal::SetCanvasLookup(std::function<engine::SceneObject*()> lookup) {
    CanvasLookup() = std::move(lookup);
}

void Square::Internal::OnApplicationStarted() {
    // Logged and skipped, never thrown: the other ApplicationStarted handlers must still run.
    engine::native::PromoView* view = Sdk().promoView();
    if (view == nullptr) {
        spdlog::warn("Square: the publisher SDK has no <b>promo view</b>; the square promotion stays hidden");
        return;
    }
    // The first pair of parentheses fetches the stored function and the second calls it. A lookup
    // that was never set and one that returns null end in the same warning below.
    engine::SceneObject* canvas = CanvasLookup() ? CanvasLookup()() : nullptr;
    if (canvas == nullptr) {
        spdlog::warn("Square: no <b>canvas</b> to place the promo view on");
        return;
    }
    // Both pointers are known to be non-null from here on.
    view->AttachTo(*canvas);
    // Only anchors and scale are fixed here. The position comes with each show request, and the
    // view is not made visible by this handler.
    view->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    view->SetLocalScale({1.8f, 1.8f, 1.f});
}

}  // namespace Tavrin::Bindings

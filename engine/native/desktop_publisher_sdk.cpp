/*
 * Runs ads through an overlay and writes game events as JSON lines. Both ad kinds share showing_,
 * raised before the overlay starts and lowered in its callback, so a second request meanwhile is
 * turned down. The callbacks also stamp the closing times that InterstitialPacingRefusal measures
 * from, and LevelStarted supplies the level it checks. Sdk() returns the installed object, or the
 * static desktop one while none is installed.
 */
#include "engine/native/desktop_publisher_sdk.h"

#include <spdlog/spdlog.h>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/device/device.h"
#include "engine/native/main_thread_queue.h"

namespace engine::native {
namespace {

// Returns a reference to the static pointer, so SetSdk can assign through it and Sdk() reads the
// same slot.
PublisherSdk*& Installed() {
    static PublisherSdk* sdk = nullptr;
    return sdk;
}

nlohmann::json LevelEvent(std::string_view name, std::string_view key, int value) {
    return nlohmann::json{{"event", name}, {key, value}};
}

// Extends LevelEvent, so ("level_failed", "level", 3, 120) gives an object with event
// "level_failed", level 3 and score 120.
nlohmann::json ScoredEvent(std::string_view name, std::string_view key, int value, int score) {
    auto event = LevelEvent(name, key, value);
    event["score"] = score;
    return event;
}

nlohmann::json ItemEvent(std::string_view name, std::string_view item, int ownedCount, int sourceKind,
                         const std::map<std::string, std::string>& customData) {
    return nlohmann::json{{"event", name},
                          {"item", item},
                          {"owned", ownedCount},
                          {"source", sourceKind},
                          {"custom", customData}};
}

}  // namespace

DesktopPublisherSdk& DesktopSdk() {
    static DesktopPublisherSdk desktop;
    return desktop;
}

PublisherSdk& Sdk() {
    return Installed() != nullptr ? *Installed() : DesktopSdk();
}

// Only the pointer is kept, so the caller owns the object and must keep it alive while installed.
// Null brings the desktop one back.
void SetSdk(PublisherSdk* sdk) {
    Installed() = sdk;
}

DesktopPublisherSdk::DesktopPublisherSdk(DesktopPublisherSettings settings)
    : settings_(std::move(settings)) {}

AdOverlay& DesktopPublisherSdk::overlay() {
    return overlay_ != nullptr ? *overlay_ : timedOverlay_;
}

std::filesystem::path DesktopPublisherSdk::analyticsFile() const {
    return settings_.analyticsFile.empty() ? device::PersistentDataFolder() / "analytics.jsonl"
                                           : settings_.analyticsFile;
}

// The count rises before the write, so failed appends are included. The file is opened and closed
// on each call, and dump() without indentation escapes line breaks, which keeps an event on one
// line.
void DesktopPublisherSdk::AppendAnalytics(std::string_view line) const {
    ++appendCount_;
    const std::filesystem::path file = analyticsFile();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::app);
    out << line << '\n';
    if (!out) spdlog::warn("desktop analytics: cannot append to {}", file.string());
}

void DesktopPublisherSdk::ShowBanner() {
    bannerShown_ = true;
    spdlog::info("desktop publisher: banner shown");
}

void DesktopPublisherSdk::HideBanner() {
    bannerShown_ = false;
    spdlog::info("desktop publisher: banner hidden");
}

namespace {

// Seconds since `at` on the queue's clock; a clock that went back (a new run in the same process)
// makes it long ago.
double SecondsSince(const std::optional<double>& at) {
    const double now = MainThreadQueue::now();
    // An ad closed at 100 gives 12 when the clock reads 112, and infinity when it reads 5.
    // Infinity also stands for "never closed", so it passes any finite minimum.
    return at && now >= *at ? now - *at : std::numeric_limits<double>::infinity();
}

}  // namespace

// The first rule that objects gives the reason. With fromLevel 3 and minimumSeconds 30, level 2 is
// refused, and level 3 is refused 20 seconds after the last interstitial closed but not at exactly
// 30.
const char* DesktopPublisherSdk::InterstitialPacingRefusal() const {
    const InterstitialPacing& pacing = settings_.interstitialPacing;
    if (levelStarted_ < pacing.fromLevel) return "too early in the game";
    if (SecondsSince(interstitialClosedAt_) < pacing.minimumSeconds) return "too soon after the last one";
    if (SecondsSince(rewardedClosedAt_) < pacing.secondsAfterRewarded) return "too soon after a rewarded ad";
    return nullptr;
}

// On false onClose is dropped uncalled, so the caller has to carry on by itself.
bool DesktopPublisherSdk::ShowInterstitial(std::string_view tag, std::function<void()> onClose) {
    if (showing_ || !settings_.interstitialReady) return false;
    if (const char* refusal = InterstitialPacingRefusal()) {
        spdlog::debug("desktop publisher: no interstitial for {}: {}", tag, refusal);
        return false;
    }
    // Set before Show, so an overlay that reports from inside Show still leaves the flag lowered.
    showing_ = true;
    AdOverlayRequest request{AdKind::Interstitial, std::string(tag), settings_.interstitialSeconds, true};
    // The callback holds a plain this, so the object must outlive the ad.
    overlay().Show(request, [this, onClose = std::move(onClose)](bool) {
        // State is updated before onClose runs, so that callback can already request a rewarded
        // ad, and the pacing counts from this close.
        showing_ = false;
        interstitialClosedAt_ = MainThreadQueue::now();
        if (onClose) onClose();
    });
    return true;
}

bool DesktopPublisherSdk::IsRewardedReady(std::string_view) {
    return settings_.rewardedReady && !showing_;
}

void DesktopPublisherSdk::ShowRewarded(std::string_view tag, std::function<void(bool)> completion) {
    if (showing_ || !settings_.rewardedReady) {
        // A refused request still gets its answer, at once and inside this call, unlike an
        // interstitial.
        if (completion) completion(false);
        return;
    }
    showing_ = true;
    AdOverlayRequest request{AdKind::Rewarded, std::string(tag), settings_.rewardedSeconds, false};
    overlay().Show(request, [this, completion = std::move(completion)](bool watchedToEnd) {
        showing_ = false;
        // Stamped even when the player left early, so either outcome starts the wait for the next
        // interstitial.
        rewardedClosedAt_ = MainThreadQueue::now();
        if (completion) completion(watchedToEnd);
    });
}

void DesktopPublisherSdk::LevelStarted(int level) {
    // Holds the latest level, not the highest: starting level 2 after level 5 brings back the
    // refusal when fromLevel is 3.
    levelStarted_ = level;
    AppendAnalytics(LevelEvent("level_started", "level", level).dump());
}

void DesktopPublisherSdk::LevelCompleted(int level, int score) {
    AppendAnalytics(ScoredEvent("level_completed", "level", level, score).dump());
}

void DesktopPublisherSdk::LevelFailed(int level, int score) {
    AppendAnalytics(ScoredEvent("level_failed", "level", level, score).dump());
}

// Stage events are only written out; they leave levelStarted_, and so the ad pacing, alone.
void DesktopPublisherSdk::StageStarted(int stage) {
    AppendAnalytics(LevelEvent("stage_started", "stage", stage).dump());
}

void DesktopPublisherSdk::StageCompleted(int stage, int score) {
    AppendAnalytics(ScoredEvent("stage_completed", "stage", stage, score).dump());
}

void DesktopPublisherSdk::StageFailed(int stage, int score) {
    AppendAnalytics(ScoredEvent("stage_failed", "stage", stage, score).dump());
}

void DesktopPublisherSdk::ItemGained(std::string_view item, int ownedCount, int sourceKind,
                                     const std::map<std::string, std::string>& customData) {
    AppendAnalytics(ItemEvent("item_gained", item, ownedCount, sourceKind, customData).dump());
}

void DesktopPublisherSdk::ItemLost(std::string_view item, int ownedCount, int sourceKind,
                                   const std::map<std::string, std::string>& customData) {
    AppendAnalytics(ItemEvent("item_lost", item, ownedCount, sourceKind, customData).dump());
}

// Only logged: IsConsentApplicable keeps answering from the settings afterwards.
void DesktopPublisherSdk::RevokeConsent() {
    spdlog::info("desktop publisher: consent revoked");
}

void DesktopPublisherSdk::ShowCustomRatePrompt() {
    spdlog::info("desktop publisher: rate prompt");
}

}  // namespace engine::native

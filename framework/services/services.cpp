/*
 * Signs the player in to the game services and sends scores, achievements and screens through a
 * replaceable Platform. Calls that need a signed-in player go through Connect and continue in its
 * callback, either at once or when the sign-in answers. The sign-in result travels as an event,
 * whose handlers set the two connection flags that Connect reads next time. The desktop defaults
 * fail each request, so callers get an answer even when no platform was set.
 */
#include "framework/services/services.h"

#include <spdlog/spdlog.h>

#include "engine/render/texture.h"

#include "framework/core/events.h"
#include "framework/core/subscriptions.h"
#include "framework/services/facade_state.h"
#include "framework/services/internet.h"
#include "framework/services/not_implemented.h"
#include "framework/services/service_settings.h"

namespace Tavrin {
namespace {

// The flags are not opposites: both are false until the first sign-in attempt, and that state is
// what lets an automatic connect try once.
struct ServicesState {
    Services::Slots slots;
    Services::Platform platform;
    bool isServicesConnected = false;
    bool isServicesDisconnected = false;
};

void Unsubscribe();

ServicesState& Current() {
    return Detail::FacadeState<ServicesState>::Get("Tavrin.Services", &Unsubscribe);
}

// Fills each of the seven functions, because the callers invoke them without testing for empty. A
// replacement must likewise call done, or the request stays unanswered.
Services::Platform DesktopPlatform() {
    Services::Platform platform;
    platform.authenticate = [](std::function<void(bool)> done) { done(false); };
    platform.reportScore = [](const std::string&, std::int64_t, std::function<void(bool)> done) {
        done(false);
    };
    platform.reportProgress = [](const std::string&, float, std::function<void(bool)> done) { done(false); };
    platform.showLeaderboards = [] {};
    platform.showAchievements = [] {};
    platform.playerName = [] { return std::string(); };
    platform.playerImage = [] { return std::shared_ptr<engine::render::Texture>(); };
    return platform;
}

void OnConnected() {
    Current().isServicesConnected = true;
    Current().isServicesDisconnected = false;
    // Raised after both flags are set, so subscribers that ask IsConnected see the new state.
    Events::ServicesConnectionStateChanged.Call();
}

void OnDisconnected() {
    Current().isServicesConnected = false;
    Current().isServicesDisconnected = true;
    Events::ServicesConnectionStateChanged.Call();
}

void Answer(const Services::ServicesDelegate& callback, bool success) {
    if (callback) callback(success ? Services::Result::Succeed : Services::Result::Failed);
}

Subscriptions& Handlers() {
    static Subscriptions handlers("Tavrin.Services",
                                  {Subscriptions::On(Events::ServicesConnected, &OnConnected),
                                   Subscriptions::On(Events::ServicesDisconnected, &OnDisconnected)});
    return handlers;
}

void Unsubscribe() {
    Handlers().Unsubscribe();
}

}  // namespace

void Services::EnsureInitialized() {
    if (Handlers().subscribed()) return;
    // The defaults go in once, before the subscription closes the guard above. Current() is used
    // because slots() would call back into this method.
    Current().platform = DesktopPlatform();
    Current().slots.isAvailable.Append([] { return true; });
    Current().slots.isConnected.Append([] { return Current().isServicesConnected; });
    Handlers().Subscribe();
}

Services::Slots& Services::slots() {
    EnsureInitialized();
    return Current().slots;
}

void Services::SetPlatform(Platform platform) {
    // Has to come first: a later first initialization would overwrite the given functions with the
    // desktop ones. Functions left empty in the argument keep their current value, so a platform
    // may supply just some of them.
    EnsureInitialized();
    Platform& current = Current().platform;
    if (platform.authenticate) current.authenticate = std::move(platform.authenticate);
    if (platform.reportScore) current.reportScore = std::move(platform.reportScore);
    if (platform.reportProgress) current.reportProgress = std::move(platform.reportProgress);
    if (platform.showLeaderboards) current.showLeaderboards = std::move(platform.showLeaderboards);
    if (platform.showAchievements) current.showAchievements = std::move(platform.showAchievements);
    if (platform.playerName) current.playerName = std::move(platform.playerName);
    if (platform.playerImage) current.playerImage = std::move(platform.playerImage);
}

bool Services::IsConnected() {
    return slots().isConnected();
}

bool Services::IsAvailable() {
    return slots().isAvailable();
}

void Services::Activate() {
    slots().activate();
}

void Services::Connect(bool manual, ConnectCallback callback) {
    EnsureInitialized();
    // Holds the callback by reference, so it may be used only on the paths where the callback has
    // not been moved into the sign-in below.
    auto answer = [&callback](bool connected) {
        if (callback) callback(connected);
    };
    if (IsConnected()) return answer(true);
    // Example: after a failed sign-in the disconnected flag stays true, so UpdateLeaderboard,
    // which passes false, is answered false without a new attempt, while ShowLeaderboards passes
    // true and tries again.
    if ((manual || !Current().isServicesDisconnected) && Internet::IsReachable() && IsAvailable()) {
        // Marked disconnected while signing in, so automatic connects wait for a manual one.
        Current().isServicesConnected = false;
        Current().isServicesDisconnected = true;
        Activate();
        // The event comes before the callback, so OnConnected or OnDisconnected has set the flags
        // by the time the callback acts. The callback is moved into the lambda because the answer
        // may come after Connect has returned.
        Current().platform.authenticate([callback = std::move(callback)](bool success) {
            (success ? Events::ServicesConnected : Events::ServicesDisconnected).Call();
            if (callback) callback(success);
        });
        return;
    }
    answer(false);
}

void Services::Disconnect() {
    throw NotImplementedException("Services.Disconnect");
}

void Services::ShowLeaderboards() {
    Connect(true, [](bool connected) {
        if (connected) Current().platform.showLeaderboards();
    });
}

void Services::ShowAchievements() {
    Connect(true, [](bool connected) {
        if (connected) Current().platform.showAchievements();
    });
}

void Services::UpdateLeaderboard(int index, std::int64_t value, ServicesDelegate callback) {
    Connect(false, [index, value, callback = std::move(callback)](bool connected) {
        if (!connected) return Answer(callback, false);
        // Read after the connection is made, so the index is checked against the settings of that
        // moment. With three leaderboards, 0 to 2 pass; -1 and 3 are logged and answered Failed.
        const std::vector<std::string> leaderboards = ServiceSettings::Get().leaderboards;
        if (index < 0 || index >= static_cast<int>(leaderboards.size())) {
            spdlog::error("Services: no leaderboard at index <b>{}</b> of services.leaderboards", index);
            return Answer(callback, false);
        }
        Current().platform.reportScore(leaderboards[static_cast<std::size_t>(index)], value,
                                       [callback](bool success) { Answer(callback, success); });
    });
}

// The id is captured by copy, because the caller's string may be gone when the sign-in answers.
void Services::UpdateAchievement(const std::string& id, float value, ServicesDelegate callback) {
    Connect(false, [id, value, callback = std::move(callback)](bool connected) {
        if (!connected) return Answer(callback, false);
        Current().platform.reportProgress(id, value, [callback](bool success) { Answer(callback, success); });
    });
}

void Services::UpdateAchievement(const std::string& id, ServicesDelegate callback) {
    UpdateAchievement(id, 100.f, std::move(callback));
}

std::string Services::GetPlayerName() {
    EnsureInitialized();
    return Current().platform.playerName();
}

std::shared_ptr<engine::render::Texture> Services::GetPlayerImage() {
    EnsureInitialized();
    return Current().platform.playerImage();
}

}  // namespace Tavrin

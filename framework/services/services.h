#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/services/slot.h"

namespace engine::render {
class Texture;
}

namespace Tavrin {

// Game services: sign-in of the local player, leaderboards and achievements.
class Services {
  public:
    enum class Result { None = 0, Succeed = 1, Failed = 2 };
    using ServicesDelegate = std::function<void(Result result)>;
    using ConnectCallback = std::function<void(bool connected)>;

    struct Slots {
        Slot<void()> activate;
        Slot<bool()> isAvailable;  // default: true
        Slot<bool()> isConnected;  // default: the facade's connected flag
    };
    // The platform's social interface. The desktop has none: sign-in fails, views do nothing.
    struct Platform {
        std::function<void(std::function<void(bool success)>)> authenticate;
        std::function<void(const std::string& leaderboard, std::int64_t score, std::function<void(bool)>)>
            reportScore;
        std::function<void(const std::string& achievement, float progress, std::function<void(bool)>)>
            reportProgress;
        std::function<void()> showLeaderboards;
        std::function<void()> showAchievements;
        std::function<std::string()> playerName;
        std::function<std::shared_ptr<engine::render::Texture>()> playerImage;
    };

    // Installs the two default queries and subscribes ServicesConnected / ServicesDisconnected.
    static void EnsureInitialized();
    static Slots& slots();
    // Missing members keep the desktop behaviour.
    static void SetPlatform(Platform platform);

    static bool IsConnected();
    static bool IsAvailable();
    static void Activate();
    // Connected: callback(true). Otherwise a manual connect, or an automatic one while no sign-in
    // has failed or is running, signs in when online and available; else callback(false).
    static void Connect(bool manual, ConnectCallback callback);
    static void Connect(ConnectCallback callback) { Connect(true, std::move(callback)); }
    static void Connect() { Connect(true, {}); }
    // Not supported: throws NotImplementedException.
    static void Disconnect();
    static void ShowLeaderboards();
    static void ShowAchievements();
    // Reports to the leaderboard at that index of services.leaderboards (automatic connect).
    static void UpdateLeaderboard(int index, std::int64_t value, ServicesDelegate callback);
    static void UpdateAchievement(const std::string& id, float value, ServicesDelegate callback);
    // Progress 100.
    static void UpdateAchievement(const std::string& id, ServicesDelegate callback);
    // The local player's name and picture; empty and null where nobody is signed in (the desktop).
    static std::string GetPlayerName();
    static std::shared_ptr<engine::render::Texture> GetPlayerImage();
};

}  // namespace Tavrin

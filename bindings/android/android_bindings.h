#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/native/static_call_bridge.h"

// The facade slots bound to the maker's Java classes through the static-call bridge. Results that
// come later (purchase, restore, share, permission) return as native messages to "events".
namespace Tavrin::Bindings {

struct Alert {
    static void RuntimeInitialize();
    struct Android {
        static const engine::native::JavaClass& javaClass();
        static void AddDependenciesMethods();
    };
};

struct Internal {
    static void RuntimeInitialize();
    struct Android {
        static const engine::native::JavaClass& javaClass();
        static void AddDependenciesMethods();
        // Host of the app store's web pages, a setting of the shipped application. Until it is
        // set the store link answers no text.
        static void SetStoreHost(std::string host);
        // "https://<host>/store/apps/details?id=<package>", or nothing without a host.
        static std::optional<std::string> StoreLink();
    };
};

struct Media {
    static void RuntimeInitialize();
    struct Android {
        static const engine::native::JavaClass& javaClass();
        static void AddDependenciesMethods();
    };
};

struct Music {
    static void RuntimeInitialize();
    struct Android {
        static const engine::native::JavaClass& javaClass();
        static void AddDependenciesMethods();
    };
};

struct Notifications {
    static void RuntimeInitialize();
    struct Android {
        static const engine::native::JavaClass& javaClass();
        static void AddDependenciesMethods();
    };
};

struct Purchases {
    static void RuntimeInitialize();
    struct Android {
        static const engine::native::JavaClass& javaClass();
        static void AddDependenciesMethods();
    };
};

struct Share {
    static void RuntimeInitialize();
    struct Android {
        static const engine::native::JavaClass& javaClass();
        static void AddDependenciesMethods();
    };
};

struct Vibration {
    static void RuntimeInitialize();
    struct Android {
        static constexpr std::int64_t kMergeMilliseconds = 20;

        static const engine::native::JavaClass& javaClass();
        static void AddDependenciesMethods();
        // Requests closer than 20 ms to the last one passed on are dropped. The clock is
        // monotonic (milliseconds), so a wall-clock jump can neither drop nor double vibrations.
        static void Vibrate(int style);
        // Replaces the monotonic clock; nullptr restores it.
        static void SetClock(std::int64_t (*clock)());
    };
};

}  // namespace Tavrin::Bindings

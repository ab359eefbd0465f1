#pragma once

#include <functional>

namespace engine {
class SceneObject;
}

// The publisher adapter: facade slots bound to the publisher's SDK (engine::native::Sdk()). Each
// binding's RuntimeInitialize runs in the earliest load phase; touching the facade first runs
// its one-time initializer, so its defaults stay ahead of what is appended.
namespace Tavrin::Bindings {

struct Analytics {
    static void RuntimeInitialize();
    struct Internal {
        static void AddDependenciesMethods();
    };
};

struct Banner {
    static void RuntimeInitialize();
    struct Internal {
        static void AddDependenciesMethods();
    };
};

struct Interstitial {
    static void RuntimeInitialize();
    struct Internal {
        static void AddDependenciesMethods();
    };
};

struct Incentivized {
    static void RuntimeInitialize();
    struct Internal {
        static void AddDependenciesMethods();
    };
};

struct Permissions {
    static void RuntimeInitialize();
    struct Internal {
        static void AddDependenciesMethods();
    };
};

struct Publisher {
    static void RuntimeInitialize();
    struct Internal {
        static void AddDependenciesMethods();
    };
};

// Also places the SDK's promo view under the canvas when the application has started.
struct Square {
    static void RuntimeInitialize();
    struct Internal {
        static void AddDependenciesMethods();
        // Where the canvas comes from; until set there is none and the view stays where it is.
        static void SetCanvasLookup(std::function<engine::SceneObject*()> lookup);
        // The ApplicationStarted handler: re-parents and lays out the promo view.
        static void OnApplicationStarted();
    };
};

}  // namespace Tavrin::Bindings

#pragma once

#include <optional>
#include <string>

#include "framework/services/slot.h"

namespace Tavrin {

// The application's identity: store id, package name, version, store link and build number.
class Internal {
  public:
    using Text = std::optional<std::string>;
    struct Slots {
        Slot<Text()> getStoreLink;
        Slot<Text()> getBuild;
    };
    static void EnsureInitialized() {}
    static Slots& slots();

    // The store's application id (the framework setting data.index).
    static std::string GetApplicationID();
    // The package identifier and the version text of the installed application.
    static std::string GetPackageName();
    static std::string GetVersion();
    // The slots' answers; no text when unbound.
    static Text GetStoreLink();
    static Text GetBuild();
};

}  // namespace Tavrin

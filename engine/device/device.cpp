/*
 * Answers questions about the application and its machine from one process-wide State, which the
 * setters change and the getters read. Reachability is asked of the system on each call unless an
 * override is set.
 */
#include "engine/device/device.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "engine/prefs/prefs_store.h"

#ifndef TAVRIN_VERSION
// Used when the build defines no version of its own.
#define TAVRIN_VERSION "0.0.0"
#endif

namespace engine::device {
namespace {

struct State {
    int buildNumber = 1;
    std::filesystem::path dataFolder;
    std::optional<Reachability> reachability;
};

State& Current() {
    // Built on first use, so other static initialisers may call in here.
    static State state;
    return state;
}

}  // namespace

const std::string& PackageId() {
    static const std::string id = "com.tavrin.racer";
    return id;
}

const std::string& Version() {
    static const std::string version = TAVRIN_VERSION;
    return version;
}

int BuildNumber() {
    return Current().buildNumber;
}

void SetBuildNumber(int number) {
    Current().buildNumber = number;
}

std::filesystem::path PersistentDataFolder() {
    // The override is passed on even when empty; prefs::DataFolder makes the choice.
    return prefs::DataFolder(Current().dataFolder);
}

void SetPersistentDataFolder(std::filesystem::path folder) {
    Current().dataFolder = std::move(folder);
}

Reachability GetReachability() {
    if (Current().reachability) return *Current().reachability;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    Reachability result = Reachability::NotReachable;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // An interface may come without an address, and loopback is up even on a machine with no
        // network.
        if (entry->ifa_addr == nullptr || (flags & IFF_LOOPBACK) != 0) continue;
        if ((flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0) {
            result = Reachability::ReachableViaLocalAreaNetwork;
            break;
        }
    }
    // The list belongs to the caller of getifaddrs, so the loop leaves by break rather than return
    // to reach this line.
    freeifaddrs(list);
    return result;
}

void OverrideReachability(std::optional<Reachability> reachability) {
    Current().reachability = reachability;
}

bool GyroscopeEnabled() {
    return false;
}

glm::vec3 GyroscopeRotationRate() {
    return glm::vec3(0.f);
}

}  // namespace engine::device

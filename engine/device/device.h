#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

// What the game may ask about the device it runs on. On the desktop there is no gyroscope and no
// carrier network; the rest answers for this machine. Main thread only.
namespace engine::device {

// ---- Application identity -----------------------------------------------------------------
// The package identifier, "com.tavrin.racer".
const std::string& PackageId();
// The version text of this build ("0.1.0").
const std::string& Version();
// The build number the native side reports; default 1.
int BuildNumber();
void SetBuildNumber(int number);

// ---- Persistent data folder ---------------------------------------------------------------
// The folder saved data lives in: the override when set (the app's --data-dir), else the user's
// data folder. Not created here.
std::filesystem::path PersistentDataFolder();
// Empty restores the default.
void SetPersistentDataFolder(std::filesystem::path folder);

// ---- Network ------------------------------------------------------------------------------
enum class Reachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};
// Whether any network interface other than loopback is up and running. Not cached.
Reachability GetReachability();
// Forces the answer; nullopt asks the system again. Tests and the offline switch use it.
void OverrideReachability(std::optional<Reachability> reachability);

// ---- Gyroscope ----------------------------------------------------------------------------
// Desktops have none: false and the zero vector.
bool GyroscopeEnabled();
// Rotation rate in radians per second around the device's axes.
glm::vec3 GyroscopeRotationRate();

}  // namespace engine::device

/*
 * Checks what the device functions report on a desktop, and that the data folder and the
 * reachability can be overridden and released again.
 */
#include <gtest/gtest.h>

#include "engine/device/device.h"

namespace engine::device {
namespace {

TEST(DeviceTest, IdentityAndDesktopGyroscope) {
    EXPECT_EQ(PackageId(), "com.tavrin.racer");
    EXPECT_FALSE(Version().empty());
    EXPECT_FALSE(GyroscopeEnabled());
    EXPECT_EQ(GyroscopeRotationRate(), glm::vec3(0.f));
}

TEST(DeviceTest, DataFolderFollowsTheOverride) {
    SetPersistentDataFolder("/tmp/tavrin-device-folder");
    EXPECT_EQ(PersistentDataFolder(), std::filesystem::path("/tmp/tavrin-device-folder"));
    // An empty path drops the override. Like the reachability below, the setting belongs to no
    // object, so a test that left it in place would pass it on to the tests after it.
    SetPersistentDataFolder({});
    EXPECT_NE(PersistentDataFolder(), std::filesystem::path("/tmp/tavrin-device-folder"));
}

TEST(DeviceTest, ReachabilityCanBeForcedAndReleased) {
    OverrideReachability(Reachability::NotReachable);
    EXPECT_EQ(GetReachability(), Reachability::NotReachable);
    OverrideReachability(Reachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(GetReachability(), Reachability::ReachableViaCarrierDataNetwork);
    OverrideReachability(std::nullopt);
    const Reachability system = GetReachability();
    EXPECT_NE(system, Reachability::ReachableViaCarrierDataNetwork) << "a desktop has no carrier network";
}

}  // namespace
}  // namespace engine::device

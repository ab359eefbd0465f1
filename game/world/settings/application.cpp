#include "game/world/settings/application.h"

namespace Tavrin::Application::Settings {

const engine::data::FieldTable<Application>& Application::Fields() {
    using A = Application;
    static const engine::data::FieldTable<Application> table{
        {"isReleaseFeaturesEnabled", &A::isReleaseFeaturesEnabled},
        {"rateLevel", &A::rateLevel},
        {"cameraSettingsType", &A::cameraSettingsType},
        {"additionalBotsCount", &A::additionalBotsCount},
        {"lastBotSpawnDistanceBeforeFinish", &A::lastBotSpawnDistanceBeforeFinish},
        {"botSpeedModification", &A::botSpeedModification},
        {"botSpawnDistance", &A::botSpawnDistance},
        {"startBotCount", &A::startBotCount},
        {"gliderSettings", &A::gliderSettings},
        {"driverSettings", &A::driverSettings},
        {"parachuteSettings", &A::parachuteSettings},
        {"finishSettings", &A::finishSettings},
        {"jetpackStartVelocity", &A::jetpackStartVelocity},
        {"driverSkinIndex", &A::driverSkinIndex},
        {"controlType", &A::controlType},
        {"isExplosionsDeadly", &A::isExplosionsDeadly},
        {"isObstaclesDeadly", &A::isObstaclesDeadly},
        {"baseSpeedMod", &A::baseSpeedMod},
        {"boostSpeedMod", &A::boostSpeedMod},
        {"rideSpeedMod", &A::rideSpeedMod},
        {"fallSpeedModGame", &A::fallSpeedModGame},
        {"fallSpeedModFinish", &A::fallSpeedModFinish},
        {"controlSpeedMod", &A::controlSpeedMod},
        {"stuckSpeedMod", &A::stuckSpeedMod},
        {"isLocationNotificationEnabled", &A::isLocationNotificationEnabled},
        {"levelPackIndex", &A::levelPackIndex},
        {"isCoinsMagnetEnabled", &A::isCoinsMagnetEnabled},
        {"isFreeUnlockEnabled", &A::isFreeUnlockEnabled},
        {"isUnlockPresentationEnabled", &A::isUnlockPresentationEnabled},
        {"gliderUnlockProgressPerFinish", &A::gliderUnlockProgressPerFinish},
        {"jetpackUnlockProgressPerFinish", &A::jetpackUnlockProgressPerFinish},
        {"isUpgradesEnabled", &A::isUpgradesEnabled},
        {"isFreeUpgradesEnabled", &A::isFreeUpgradesEnabled},
        {"upgradesAvailableAfterLevel", &A::upgradesAvailableAfterLevel},
        {"succeedFinishCurrencyButtonEvery", &A::succeedFinishCurrencyButtonEvery},
        {"isTutorialEnabled", &A::isTutorialEnabled},
        {"jetpackEnterTime", &A::jetpackEnterTime},
        {"explosionLoseTime", &A::explosionLoseTime},
        {"isRocketEnabled", &A::isRocketEnabled},
        {"rocketCooldown", &A::rocketCooldown},
        {"rocketAvailableAfterLevel", &A::rocketAvailableAfterLevel},
        {"jetpackFogStart", &A::jetpackFogStart},
        {"jetpackFogEnd", &A::jetpackFogEnd},
        {"jetpackCurvaturePower", &A::jetpackCurvaturePower},
        {"isFinishFogEnabled", &A::isFinishFogEnabled},
        {"isFinishCurvatureEnabled", &A::isFinishCurvatureEnabled}};
    return table;
}

std::span<const Application::FieldRange> Application::Ranges() {
    static constexpr FieldRange kRanges[] = {{"rateLevel", 1, 10},
                                             {"cameraSettingsType", 1, 100},
                                             {"additionalBotsCount", 0, 30},
                                             {"lastBotSpawnDistanceBeforeFinish", 0, 9999},
                                             {"botSpeedModification", 0, 2},
                                             {"levelPackIndex", 1, 999},
                                             {"succeedFinishCurrencyButtonEvery", 1, 10}};
    return kRanges;
}

std::span<const std::string_view> Application::RemoteFields() {
    static constexpr std::string_view kRemote[] = {"isReleaseFeaturesEnabled",
                                                   "rateLevel",
                                                   "cameraSettingsType",
                                                   "additionalBotsCount",
                                                   "lastBotSpawnDistanceBeforeFinish",
                                                   "botSpeedModification",
                                                   "driverSkinIndex",
                                                   "controlType",
                                                   "isExplosionsDeadly",
                                                   "isObstaclesDeadly",
                                                   "isLocationNotificationEnabled",
                                                   "levelPackIndex",
                                                   "isCoinsMagnetEnabled",
                                                   "isFreeUnlockEnabled",
                                                   "isUnlockPresentationEnabled",
                                                   "isUpgradesEnabled",
                                                   "isFreeUpgradesEnabled",
                                                   "upgradesAvailableAfterLevel",
                                                   "succeedFinishCurrencyButtonEvery",
                                                   "isTutorialEnabled",
                                                   "isRocketEnabled",
                                                   "rocketCooldown",
                                                   "rocketAvailableAfterLevel",
                                                   "isFinishFogEnabled",
                                                   "isFinishCurvatureEnabled"};
    return kRemote;
}

}  // namespace Tavrin::Application::Settings

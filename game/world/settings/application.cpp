#include "game/world/settings/application.h"

#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/data/data.h"
#include "game/world/managers/settings_manager.h"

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
    // Speeds and counts that would stall a race (zero speed, negative bots) or flood it (a huge
    // field of bots) are outside.
    static constexpr FieldRange kRanges[] = {{"rateLevel", 1, 10},
                                             {"cameraSettingsType", 1, 100},
                                             {"additionalBotsCount", 0, 30},
                                             {"lastBotSpawnDistanceBeforeFinish", 0, 9999},
                                             {"botSpeedModification", 0.1, 2},
                                             {"botSpawnDistance", 0, 9999},
                                             {"startBotCount", 0, 30},
                                             {"gliderSettings.characterGravity", 0, 1000},
                                             {"gliderSettings.characterDefaultSpeed", 0.1, 1000},
                                             {"driverSettings.characterGravity", 0, 1000},
                                             {"driverSettings.characterDefaultSpeed", 0.1, 1000},
                                             {"parachuteSettings.characterGravity", 0, 1000},
                                             {"parachuteSettings.characterDefaultSpeed", 0.1, 1000},
                                             {"finishSettings.characterGravity", 0, 1000},
                                             {"finishSettings.characterDefaultSpeed", 0.1, 1000},
                                             {"driverSkinIndex", 0, 99},
                                             {"baseSpeedMod.defaultMaxValue", 0.1, 10},
                                             {"baseSpeedMod.defaultMinValue", 0.1, 10},
                                             {"levelPackIndex", 1, 999},
                                             {"gliderUnlockProgressPerFinish", 0, 1},
                                             {"jetpackUnlockProgressPerFinish", 0, 1},
                                             {"upgradesAvailableAfterLevel", 0, 9999},
                                             {"succeedFinishCurrencyButtonEvery", 1, 10},
                                             {"jetpackEnterTime", 0, 60},
                                             {"explosionLoseTime", 0, 60},
                                             {"rocketCooldown", 0, 600},
                                             {"rocketAvailableAfterLevel", 0, 9999}};
    return kRanges;
}

namespace {

// {"a": {"b": value}} for the path "a.b", one line.
std::string PathPayload(std::string_view path, double value) {
    std::string open, close;
    for (std::size_t start = 0;;) {
        const std::size_t dot = path.find('.', start);
        open += "{\"" + std::string(path.substr(start, dot - start)) + "\": ";
        close += "}";
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return open + engine::data::ToJson(value, -1) + close;
}

std::optional<std::string> OutOfRange(double value, const Application::FieldRange& range) {
    if (value >= range.min && value <= range.max) return std::nullopt;  // NaN is outside too
    return fmt::format("{} is outside {} to {}", value, range.min, range.max);
}

}  // namespace

std::optional<double> Application::NumberAt(const engine::data::Node& root, std::string_view path) {
    const std::size_t dot = path.find('.');
    std::optional<double> number;
    root.VisitMember(path.substr(0, dot), [&](const engine::data::Node& member) {
        number = dot == std::string_view::npos ? member.AsDouble() : NumberAt(member, path.substr(dot + 1));
    });
    return number;
}

std::optional<std::string> Application::CheckRange(double value, const FieldRange& range) const {
    if (std::optional<std::string> outside = OutOfRange(value, range)) return outside;
    if (range.field == "cameraSettingsType" &&
        !Managers::SettingsManager::HasCustomSettings(
            fmt::format(Managers::SettingsManager::cameraSettingsNameTemplate, cameraSettingsType)))
        return fmt::format("{} names no camera settings asset", cameraSettingsType);
    return std::nullopt;
}

void Application::OnEnable() {
    engine::data::ParseJson(engine::data::ToJson(*this, -1), path(),
                            [&](const engine::data::Node& root, engine::data::ReadContext&) {
                                for (const FieldRange& range : Ranges()) {
                                    const std::optional<double> value = NumberAt(root, range.field);
                                    if (!value || *value == 0.0) continue;
                                    if (std::optional<std::string> outside = OutOfRange(*value, range))
                                        throw engine::data::DataError(path(), std::string(range.field),
                                                                      *outside);
                                }
                            });
    Tavrin::Settings::Application::Application::OnEnable();
}

void Application::ApplyRemoteParameters(const std::string& parameters) {
    const std::string before = engine::data::ToJson(*this, -1);
    Tavrin::Settings::Application::Application::ApplyRemoteParameters(parameters);
    // Only the values the payload changed are checked: an old value is not the payload's fault.
    std::vector<std::string> restore;
    engine::data::ParseJson(before, "", [&](const engine::data::Node& old, engine::data::ReadContext&) {
        engine::data::ParseJson(engine::data::ToJson(*this, -1), "",
                                [&](const engine::data::Node& now, engine::data::ReadContext&) {
                                    for (const FieldRange& range : Ranges()) {
                                        const std::optional<double> was = NumberAt(old, range.field);
                                        const std::optional<double> is = NumberAt(now, range.field);
                                        if (!was || !is || *was == *is) continue;
                                        if (std::optional<std::string> problem = CheckRange(*is, range)) {
                                            spdlog::error(
                                                "Remote parameters: {} {}; it keeps its current value",
                                                range.field, *problem);
                                            restore.push_back(PathPayload(range.field, *was));
                                        }
                                    }
                                });
    });
    // Each refused value goes back through the same reader, as its own one-key payload.
    for (const std::string& payload : restore) engine::data::ReadJson(payload, *this, "remote parameters");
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

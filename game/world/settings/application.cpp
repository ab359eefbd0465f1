/*
 * Maps the tuning record to its data keys and guards its numbers against values outside fixed
 * limits. One table of limits, built once, serves two paths: a loaded file is checked on its
 * parsed tree and failed, while a remote overwrite is applied first, compared with a snapshot
 * taken before it, and undone value by value where refused. Both look numbers up by dotted path in
 * the written form of the record, so limits, lookup and undo all depend on the key names in the
 * field table. A path that matches no key finds no number and is skipped without an error.
 */
#include "game/world/settings/application.h"

#include <charconv>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/data/data.h"
#include "game/world/managers/settings_manager.h"

namespace Tavrin::Application::Settings {

// The key strings are also the first part of the paths in Ranges() and the names in
// RemoteFields(), so a rename has to reach all three. The table is built on the first call and
// lives until exit, which keeps the returned reference valid.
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

// Expands two small templates and a list of single fields into one flat table; the four mechanics
// give 20 entries and the seven speed modifications 28. Flags and controlType have no entry, so
// the checks below pass over them. A new numeric field is checked only once it has an entry here.
std::span<const Application::FieldRange> Application::Ranges() {
    // Speeds, times and counts that would stall a race (zero speed, negative bots) or flood it (a
    // huge field of bots, a boost without end) are outside. Every number of the record has one.
    struct Own {
        // A plain pointer, unlike the std::string in FieldRange, lets the two templates below be
        // constexpr.
        const char* field;
        double min, max;
    };
    // Only the default speed has a minimum above zero, so a mechanic may be written with no
    // gravity or thrust but not with no forward speed.
    static constexpr Own kMechanic[] = {{"characterGravity", 0, 1000},
                                        {"characterUpPower", 0, 1000},
                                        {"characterDefaultSpeed", 0.1, 1000},
                                        {"characterMaxFallSpeed", 0, 1000},
                                        {"characterMaxUpSpeed", 0, 1000}};
    static constexpr Own kSpeedModification[] = {{"defaultMaxValue", 0.1, 10},
                                                 {"defaultMinValue", 0.1, 10},
                                                 {"acceleration", 0, 100},
                                                 {"deacceleration", 0, 100}};
    // The lambda runs once, on the first call. The vector is not changed afterwards, so the
    // returned span and the entry pointers that ApplyRemoteParameters() collects stay valid.
    static const std::vector<FieldRange> ranges = [] {
        std::vector<FieldRange> all;
        const auto add = [&](std::string field, double min, double max) {
            all.push_back({std::move(field), min, max});
        };
        // Joins record and field with a dot: "gliderSettings" and "characterGravity" become
        // "gliderSettings.characterGravity", which NumberAt() and PathPayload() split again.
        const auto addRecord = [&](const char* record, std::span<const Own> fields) {
            for (const Own& own : fields) add(std::string(record) + "." + own.field, own.min, own.max);
        };
        // A minimum of 1 refuses a written zero, whereas the fields with a minimum of 0 accept it.
        add("rateLevel", 1, 10);
        add("cameraSettingsType", 1, 100);
        add("additionalBotsCount", 0, 30);
        add("lastBotSpawnDistanceBeforeFinish", 0, 9999);
        add("botSpeedModification", 0.1, 2);
        add("botSpawnDistance", 0, 9999);
        add("startBotCount", 0, 30);
        for (const char* mechanic :
             {"gliderSettings", "driverSettings", "parachuteSettings", "finishSettings"})
            addRecord(mechanic, kMechanic);
        // Sideways, up and forward: the flight leaves forwards.
        add("jetpackStartVelocity.0", -1000, 1000);
        // The part after the dot is the element's zero-based position in the list the vector is
        // written as.
        add("jetpackStartVelocity.1", -1000, 1000);
        add("jetpackStartVelocity.2", 0, 1000);
        add("driverSkinIndex", 0, 99);
        for (const char* modification : {"baseSpeedMod", "boostSpeedMod", "rideSpeedMod", "fallSpeedModGame",
                                         "fallSpeedModFinish", "controlSpeedMod", "stuckSpeedMod"})
            addRecord(modification, kSpeedModification);
        add("levelPackIndex", 1, 999);
        add("gliderUnlockProgressPerFinish", 0, 1);
        add("jetpackUnlockProgressPerFinish", 0, 1);
        add("upgradesAvailableAfterLevel", 0, 9999);
        add("succeedFinishCurrencyButtonEvery", 1, 10);
        add("jetpackEnterTime", 0, 60);
        add("explosionLoseTime", 0, 60);
        add("rocketCooldown", 0, 600);
        add("rocketAvailableAfterLevel", 0, 9999);
        add("jetpackFogStart", 0, 10000);
        add("jetpackFogEnd", 0, 10000);
        // The bend grows with the square of the distance: a tenth folds the track out of sight.
        add("jetpackCurvaturePower", 0, 0.1);
        return all;
    }();
    return ranges;
}

namespace {

// The one-key payload that puts value back at path ({"a": {"b": value}} for "a.b"), now being the
// record as it stands: a list on the way (a vector) is written whole with only that element changed.
std::string PathPayload(const engine::data::Node& now, std::string_view path, double value) {
    // Without a dot, find() gives npos and substr(0, npos) takes the whole path as head. The empty
    // rest that follows is what ends the recursion.
    const std::size_t dot = path.find('.');
    const std::string_view head = path.substr(0, dot);
    const std::string_view rest = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    // Writes the value at the last part of the path and descends before that. For
    // "jetpackStartVelocity.1", value 7 and a vector of 0, 5000, 30, the nested call gets the path
    // "1", takes the list branch and returns 0, 7, 30 as the list to put under the key.
    const auto inner = [&](const engine::data::Node& member) {
        return rest.empty() ? engine::data::ToJson(value, -1) : PathPayload(member, rest, value);
    };
    if (now.kind() == engine::data::Node::Kind::List) {
        std::string list;
        now.ForEachElement([&](std::size_t at, const engine::data::Node& element) {
            list += at == 0 ? "[" : ", ";
            // The position is compared as text, so head must be the plain decimal index. An
            // element that is not a number would be written as 0, so this branch suits lists of
            // numbers only.
            list += std::to_string(at) == head ? inner(element)
                                               : engine::data::ToJson(element.AsDouble().value_or(0.0), -1);
        });
        return list + "]";
    }
    // The key must exist in now, because the visited node supplies the text of the value.
    // ApplyRemoteParameters() meets this by passing only paths that NumberAt() has already
    // resolved. Sibling members are left out of the payload.
    std::string member;
    now.VisitMember(head, [&](const engine::data::Node& node) { member = inner(node); });
    return "{\"" + std::string(head) + "\": " + member + "}";
}

// Gives the complaint, or nullopt when the value fits. Both bounds count as inside: for 1 to 10,
// the values 1 and 10 pass while 0 and 10.5 do not. The text leaves out the field, so callers add
// its name.
std::optional<std::string> OutOfRange(double value, const Application::FieldRange& range) {
    if (value >= range.min && value <= range.max) return std::nullopt;  // NaN is outside too
    return fmt::format("{} is outside {} to {}", value, range.min, range.max);
}

}  // namespace

// Handles one part of the path per call: the lambda reads the number at the last part and
// otherwise recurses with the remainder. A missing member and a value that is not numeric both
// come back as nullopt, which callers take as nothing to check.
std::optional<double> Application::NumberAt(const engine::data::Node& root, std::string_view path) {
    const std::size_t dot = path.find('.');
    const std::string_view head = path.substr(0, dot);
    std::optional<double> number;
    const auto read = [&](const engine::data::Node& member) {
        number = dot == std::string_view::npos ? member.AsDouble() : NumberAt(member, path.substr(dot + 1));
    };
    if (root.kind() != engine::data::Node::Kind::List) {
        root.VisitMember(head, read);
        return number;
    }
    std::size_t index = 0;
    // from_chars stops at the first character that is not a digit, so the end is compared as well;
    // otherwise "1x" would read element 1. An empty part or a minus sign is an error too.
    const auto [end, error] = std::from_chars(head.data(), head.data() + head.size(), index);
    if (error != std::errc() || end != head.data() + head.size()) return std::nullopt;
    // An index past the end matches no element, as 3 does in a three-element vector, and leaves
    // number empty.
    root.ForEachElement([&](std::size_t at, const engine::data::Node& element) {
        if (at == index) read(element);
    });
    return number;
}

// The range comes first, so the asset lookup sees only a camera type within 1 to 100. That lookup
// uses the member cameraSettingsType and not the argument, so value must already be stored in this
// record when this is called.
std::optional<std::string> Application::CheckRange(double value, const FieldRange& range) const {
    if (std::optional<std::string> outside = OutOfRange(value, range)) return outside;
    if (range.field == "cameraSettingsType" &&
        !Managers::SettingsManager::HasCustomSettings(
            fmt::format(Managers::SettingsManager::cameraSettingsNameTemplate, cameraSettingsType)))
        return fmt::format("{} names no camera settings asset", cameraSettingsType);
    return std::nullopt;
}

// Looks at the parsed tree and not at the members, since a member cannot tell a key that was left
// out from a written zero. Only the numeric limits are tested here; the camera asset lookup is
// part of CheckRange().
void Application::CheckRead(const engine::data::Node& root, engine::data::ReadContext& context) const {
    for (const FieldRange& range : Ranges()) {
        const std::optional<double> value = NumberAt(root, range.field);
        if (!value) continue;
        if (std::optional<std::string> outside = OutOfRange(*value, range)) {
            // The whole dotted path is pushed as one key before Fail(), because the message itself
            // holds only the value and its limits.
            context.PushKey(range.field);
            context.Fail(*outside);
        }
    }
}

// Applies first and undoes afterwards. With rateLevel at 5 and a payload that sets 50, the two
// written records differ, 50 is outside 1 to 10, and {"rateLevel": 5} is read back in. The limits
// cover every field in Ranges(), whether or not RemoteFields() names it.
void Application::ApplyRemoteParameters(const std::string& parameters) {
    // Must be taken before the base call, which overwrites the members; afterwards this text is
    // the only source of the old values.
    const std::string before = engine::data::ToJson(*this, -1);
    // The qualified name selects the base version; an unqualified call would re-enter this
    // override without end.
    Tavrin::Settings::Application::Application::ApplyRemoteParameters(parameters);
    // Only the values the payload changed are checked: an old value is not the payload's fault.
    std::vector<std::pair<const FieldRange*, double>> restore;
    // The second parse is nested in the first so that the old and new trees are both at hand for
    // the comparison. What is needed later leaves the callbacks as a plain number and a pointer
    // into the static range table.
    engine::data::ParseJson(before, "", [&](const engine::data::Node& old, engine::data::ReadContext&) {
        engine::data::ParseJson(engine::data::ToJson(*this, -1), "",
                                [&](const engine::data::Node& now, engine::data::ReadContext&) {
                                    for (const FieldRange& range : Ranges()) {
                                        const std::optional<double> was = NumberAt(old, range.field);
                                        const std::optional<double> is = NumberAt(now, range.field);
                                        // A payload that repeats the current value counts as
                                        // unchanged too, so it is neither checked nor logged.
                                        if (!was || !is || *was == *is) continue;
                                        if (std::optional<std::string> problem = CheckRange(*is, range)) {
                                            spdlog::error(
                                                "Remote parameters: {} {}; it keeps its current value",
                                                range.field, *problem);
                                            restore.emplace_back(&range, *was);
                                        }
                                    }
                                });
    });
    // Each refused value goes back through the same reader, as its own one-key payload written
    // against the record as it then stands (two refused elements of one vector both go back).
    for (const auto& refused : restore) {
        // Suppose a vector of 0, 7, 30 was overwritten with 5000, -5000, 30. The first payload
        // carries 0, -5000, 30. Were the second built from that same earlier text, it would carry
        // 5000, 7, 30 and bring the refused 5000 back, so the record is written out anew on each
        // pass.
        std::string payload;
        engine::data::ParseJson(engine::data::ToJson(*this, -1), "",
                                [&](const engine::data::Node& now, engine::data::ReadContext&) {
                                    payload = PathPayload(now, refused.first->field, refused.second);
                                });
        engine::data::ReadJson(payload, *this, "remote parameters");
    }
}

// ApplyRemoteParameters() does not consult this list, so leaving a name out does not block its
// overwrite. Of the 25 names, 11 are numbers with an entry in Ranges(); the others are flags and
// controlType.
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

/*
 * Checks how settings records are found, loaded and overwritten by remote payloads. A test places
 * JSON texts under asset paths, opens them, and then either raises RemoteParametersReceived and
 * looks at the live settings, or loads a record and looks at the error. The two ways in treat a
 * bad value differently: a remote one is refused and the current value stays, while a record being
 * loaded throws. The parameterised suites run one test body over a table of named bad values.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/core/data_asset.h"
#include "framework/core/exception.h"
#include "game/world/managers/camera_settings_manager.h"
#include "game/world/managers/level_pack_fixture.h"
#include "game/world/settings/application.h"
#include "game/world/settings/camera.h"

namespace {

using Tavrin::Application::Managers::SettingsManager;

using GameSettingsManagerTest = tavrin::test::LevelsTest;

// The number is looked up at the time of each camera() call, so changing the field is enough to
// switch records. The three outcomes differ: 1 finds a camera, 2 finds an asset of another type
// and gives null, and 3 finds no asset and throws.
TEST_F(GameSettingsManagerTest, TheCameraRecordFollowsTheTuningRecordsNumber) {
    TavrinTests::Files files;
    files["CustomSettings/settings.camera.1.json"] =
        R"({"type": "Tavrin.Application.Settings.Camera", "menu": {"position": [0, 2, -6], "transitionTime": 0.5}})";
    files["CustomSettings/settings.camera.2.json"] = R"({"type": "Tavrin.Application.Settings.Scheme"})";
    Open(files, false);
    SettingsManager::settings().cameraSettingsType = 1;
    ASSERT_NE(SettingsManager::camera(), nullptr);
    EXPECT_FLOAT_EQ(SettingsManager::camera()->menu.position.z, -6.f);
    EXPECT_FLOAT_EQ(SettingsManager::camera()->menu.transitionTime, 0.5f);
    SettingsManager::settings().cameraSettingsType = 2;
    EXPECT_EQ(SettingsManager::camera(), nullptr) << "an asset of that name that is no camera record";
    SettingsManager::settings().cameraSettingsType = 3;
    EXPECT_THROW(SettingsManager::camera(), Tavrin::Exception);
}

// The records sit in different folders but share a file name. Custom settings are told apart by
// that name alone, so the clash has to stop the start-up.
TEST_F(GameSettingsManagerTest, TwoCustomSettingsOfOneNameFailAtStartUp) {
    TavrinTests::Files files;
    files["CustomSettings/A/settings.camera.1.json"] = R"({"type": "Tavrin.Application.Settings.Camera"})";
    files["CustomSettings/B/settings.camera.1.json"] = R"({"type": "Tavrin.Application.Settings.Camera"})";
    Open(files, false);
    EXPECT_THROW(SettingsManager::EnsureInitialized(), Tavrin::Exception);
}

TEST_F(GameSettingsManagerTest, ARemoteOverwriteChangesTheNamedFieldsOnly) {
    Open({}, true);
    // Held as a reference across the calls: a remote overwrite changes this object in place, so
    // the checks see the new values through it.
    auto& settings = SettingsManager::settings();
    Tavrin::Events::RemoteParametersReceived.Call(
        R"({"rateLevel": 7, "controlType": "Drag2ChangeHeight", "gliderSettings": {"characterUpPower": 30}})");
    EXPECT_EQ(settings.rateLevel, 7);
    EXPECT_EQ(settings.controlType, Tavrin::Application::Settings::CharacterControlType::Drag2ChangeHeight);
    EXPECT_FLOAT_EQ(settings.gliderSettings.characterUpPower, 30.f);
    EXPECT_TRUE(settings.isTutorialEnabled);
    Tavrin::Events::RemoteParametersReceived.Call(R"({"rateLevel": "high"})");
    EXPECT_EQ(settings.rateLevel, 7) << "a malformed value changes nothing";
}

// A remote value outside its range (or one no reader can take) is refused and logged; the field
// keeps its value, the rest of the payload applies, and later listeners of the event still run.
struct RemoteCase {
    // Becomes the test's name suffix, so it must be unique and use only letters, digits and
    // underscores, as GoogleTest requires.
    const char* label;
    // One or more JSON members without the outer braces; the test adds those together with
    // "rateLevel": 7.
    std::string payload;
    bool restApplies;  // whether "rateLevel": 7 in the same payload applies
};

class RemoteRangeTest : public GameSettingsManagerTest, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteRangeTest, RefusesTheValueAndKeepsTheCurrentOne) {
    TavrinTests::Files files;
    files["CustomSettings/settings.camera.1.json"] = R"({"type": "Tavrin.Application.Settings.Camera"})";
    Open(files, false);
    auto& settings = SettingsManager::settings();
    // Sets each field that a payload aims at to a usable value different from the payload's, so a
    // value that slipped through would show as a change.
    settings.cameraSettingsType = 1;
    settings.additionalBotsCount = 6;
    settings.startBotCount = 4;
    settings.botSpeedModification = 0.9f;
    settings.gliderSettings.characterDefaultSpeed = 20.f;
    settings.boostSpeedMod.defaultMaxValue = 1.6f;
    settings.jetpackStartVelocity = {0.f, 12.f, 32.f};
    // A copy, not a reference, since the event may write to the live settings.
    const auto before = settings;
    bool laterListenerRan = false;
    const auto later =
        Tavrin::Events::RemoteParametersReceived.Add([&](const std::string&) { laterListenerRan = true; });

    Tavrin::Events::RemoteParametersReceived.Call(R"({"rateLevel": 7, )" + GetParam().payload + "}");
    Tavrin::Events::RemoteParametersReceived -= later;

    EXPECT_TRUE(laterListenerRan);
    // A value that reads well but is out of range costs only its own field, so rateLevel becomes
    // 7. A value that cannot be read at all drops the whole payload, and rateLevel stays at 3.
    EXPECT_EQ(settings.rateLevel, GetParam().restApplies ? 7 : 3);
    EXPECT_EQ(settings.cameraSettingsType, before.cameraSettingsType);
    EXPECT_EQ(settings.additionalBotsCount, before.additionalBotsCount);
    EXPECT_EQ(settings.startBotCount, before.startBotCount);
    EXPECT_EQ(settings.botSpeedModification, before.botSpeedModification);
    EXPECT_EQ(settings.gliderSettings.characterDefaultSpeed, before.gliderSettings.characterDefaultSpeed);
    EXPECT_EQ(settings.controlType, before.controlType);
    EXPECT_EQ(settings.boostSpeedMod.defaultMaxValue, before.boostSpeedMod.defaultMaxValue);
    EXPECT_EQ(settings.jetpackStartVelocity, before.jetpackStartVelocity);
    // Camera 1 is the only camera asset here, so this would throw if 99 or -5 had been taken over.
    EXPECT_NO_THROW(SettingsManager::camera());
}

// Only two rows lose the rest of the payload: an enum number that is not listed, and 1e400, which
// is too large for a double. The negative_bots row holds two bad fields at once, and both must be
// refused while rateLevel still applies.
INSTANTIATE_TEST_SUITE_P(
    Payloads, RemoteRangeTest,
    ::testing::Values(RemoteCase{"huge_bot_field", R"("additionalBotsCount": 100000000)", true},
                      RemoteCase{"negative_bots", R"("startBotCount": -3, "additionalBotsCount": -1)", true},
                      RemoteCase{"standing_bots", R"("botSpeedModification": 0)", true},
                      RemoteCase{"standing_glider", R"("gliderSettings": {"characterDefaultSpeed": 0})",
                                 true},
                      RemoteCase{"camera_without_asset", R"("cameraSettingsType": 99)", true},
                      RemoteCase{"camera_out_of_range", R"("cameraSettingsType": -5)", true},
                      RemoteCase{"unlisted_enum_number", R"("controlType": 99)", false},
                      RemoteCase{"number_overflow", R"("additionalBotsCount": 1e400)", false},
                      RemoteCase{"endless_boost", R"("boostSpeedMod": {"defaultMaxValue": 1e38})", true},
                      RemoteCase{"flight_backwards", R"("jetpackStartVelocity": [0, -2000, -32])", true}),
    [](const ::testing::TestParamInfo<RemoteCase>& param) { return param.param.label; });

// Refusal works per field and not per nested record: -1 is dropped and the speed stays 20, while
// characterUpPower beside it becomes 30.
TEST_F(GameSettingsManagerTest, ARefusedNestedValueLeavesItsSiblingsApplied) {
    Open({}, false);
    auto& settings = SettingsManager::settings();
    settings.gliderSettings.characterDefaultSpeed = 20.f;
    Tavrin::Events::RemoteParametersReceived.Call(
        R"({"gliderSettings": {"characterDefaultSpeed": -1, "characterUpPower": 30}})");
    EXPECT_EQ(settings.gliderSettings.characterDefaultSpeed, 20.f);
    EXPECT_EQ(settings.gliderSettings.characterUpPower, 30.f);
}

// Shipped values that would give a race no end (or none at all) fail at load, naming file and key.
struct ShippedCase {
    const char* label;
    std::string text;
    // Nested fields are written with dots and vector elements by index, so the -32 in [0, 12, -32]
    // is jetpackStartVelocity.2.
    const char* key;  // named in the failure
};

class ShippedRangeTest : public GameSettingsManagerTest, public ::testing::WithParamInterface<ShippedCase> {};

TEST_P(ShippedRangeTest, FailsAtLoadNamingFileAndKey) {
    TavrinTests::Files files;
    files["Checked/record.json"] = GetParam().text;
    Open(files, false);
    try {
        Tavrin::DataAssets::Load("Checked/record");
        // Reached only if the load did not throw; without it a record that loads would pass the
        // test unnoticed.
        ADD_FAILURE() << "loaded";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Checked/record"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().key), std::string::npos) << e.what();
    }
}

// The opening of a record, left unclosed: each case appends one field and the closing brace. The
// other fields are left out, so the failure has to come from the field under test.
constexpr const char* kLevel = R"({"type": "Tavrin.Application.Settings.Level", )";
constexpr const char* kApplication = R"({"type": "Tavrin.Application.Settings.Application", )";

INSTANTIATE_TEST_SUITE_P(
    Records, ShippedRangeTest,
    ::testing::Values(
        ShippedCase{"level_without_length", std::string(kLevel) + R"("distance": 0})", "distance"},
        ShippedCase{"level_of_no_end", std::string(kLevel) + R"("distance": 1e38})", "distance"},
        ShippedCase{"vehicle_number_not_listed", std::string(kLevel) + R"("startVehicle": 7})",
                    "startVehicle"},
        ShippedCase{"crushing_gravity",
                    std::string(kApplication) + R"("gliderSettings": {"characterGravity": 1e38}})",
                    "gliderSettings.characterGravity"},
        ShippedCase{"backwards_speed",
                    std::string(kApplication) + R"("driverSettings": {"characterDefaultSpeed": -3}})",
                    "driverSettings.characterDefaultSpeed"},
        ShippedCase{"bot_flood", std::string(kApplication) + R"("additionalBotsCount": 100000000})",
                    "additionalBotsCount"},
        ShippedCase{"standing_glider",
                    std::string(kApplication) + R"("gliderSettings": {"characterDefaultSpeed": 0}})",
                    "gliderSettings.characterDefaultSpeed"},
        ShippedCase{"no_rate_level", std::string(kApplication) + R"("rateLevel": 0})", "rateLevel"},
        ShippedCase{"endless_boost",
                    std::string(kApplication) + R"("boostSpeedMod": {"defaultMaxValue": 1e38}})",
                    "boostSpeedMod.defaultMaxValue"},
        ShippedCase{"flight_backwards",
                    std::string(kApplication) + R"("jetpackStartVelocity": [0, 12, -32]})",
                    "jetpackStartVelocity.2"}),
    [](const ::testing::TestParamInfo<ShippedCase>& param) { return param.param.label; });

}  // namespace

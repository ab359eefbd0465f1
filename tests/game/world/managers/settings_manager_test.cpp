#include <gtest/gtest.h>

#include <string>

#include "framework/core/exception.h"
#include "game/world/managers/camera_settings_manager.h"
#include "game/world/managers/level_pack_fixture.h"
#include "game/world/settings/application.h"
#include "game/world/settings/camera.h"

namespace {

using Tavrin::Application::Managers::SettingsManager;

using GameSettingsManagerTest = tavrin::test::LevelsTest;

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

TEST_F(GameSettingsManagerTest, TwoCustomSettingsOfOneNameFailAtStartUp) {
    TavrinTests::Files files;
    files["CustomSettings/A/settings.camera.1.json"] = R"({"type": "Tavrin.Application.Settings.Camera"})";
    files["CustomSettings/B/settings.camera.1.json"] = R"({"type": "Tavrin.Application.Settings.Camera"})";
    Open(files, false);
    EXPECT_THROW(SettingsManager::EnsureInitialized(), Tavrin::Exception);
}

TEST_F(GameSettingsManagerTest, ARemoteOverwriteChangesTheNamedFieldsOnly) {
    Open({}, true);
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

}  // namespace

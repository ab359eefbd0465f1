#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/data/field_table.h"
#include "framework/settings/application/application.h"
#include "game/world/settings/character_settings.h"
#include "game/world/settings/character_types.h"
#include "game/world/settings/speed_modification_settings.h"

namespace Tavrin::Application::Settings {

// The game's tuning record ("Settings/settings.application"). Every value comes from the asset or
// from a remote overwrite; the zeroes here only mark "not read yet".
class Application : public Tavrin::Settings::Application::Application {
  public:
    // The sane range of a numeric field; nested fields are named by a dotted path
    // ("gliderSettings.characterDefaultSpeed").
    struct FieldRange {
        std::string field;
        double min, max;
    };

    // Release
    bool isReleaseFeaturesEnabled = false;
    // Ad
    int rateLevel = 0;  // level whose success opens the rate promotion; 1..10
    // Camera
    int cameraSettingsType = 0;  // N of "CustomSettings/settings.camera.N"; 1..100
    // Bots
    int additionalBotsCount = 0;                   // 0..30
    float lastBotSpawnDistanceBeforeFinish = 0.f;  // units; 0..9999
    float botSpeedModification = 0.f;              // 0..2
    float botSpawnDistance = 0.f;                  // units ahead of the player
    int startBotCount = 0;                         // also sets the lane width
    // Character
    CharacterSettings gliderSettings;
    CharacterSettings driverSettings;
    CharacterSettings parachuteSettings;
    CharacterSettings finishSettings;
    glm::vec3 jetpackStartVelocity{0.f};  // y and z are used
    int driverSkinIndex = 0;
    CharacterControlType controlType = CharacterControlType::Hold2Fly;
    bool isExplosionsDeadly = false;
    bool isObstaclesDeadly = false;
    // Speed modificators
    SpeedModificationSettings baseSpeedMod;
    SpeedModificationSettings boostSpeedMod;
    SpeedModificationSettings rideSpeedMod;
    SpeedModificationSettings fallSpeedModGame;
    SpeedModificationSettings fallSpeedModFinish;
    SpeedModificationSettings controlSpeedMod;
    SpeedModificationSettings stuckSpeedMod;
    // Locations
    bool isLocationNotificationEnabled = false;
    int levelPackIndex = 0;  // 1-based pack in use; 1..999
    // Currency
    bool isCoinsMagnetEnabled = false;
    // Unlock
    bool isFreeUnlockEnabled = false;
    bool isUnlockPresentationEnabled = false;
    float gliderUnlockProgressPerFinish = 0.f;
    float jetpackUnlockProgressPerFinish = 0.f;
    // Upgrades
    bool isUpgradesEnabled = false;
    bool isFreeUpgradesEnabled = false;
    int upgradesAvailableAfterLevel = 0;
    // UI
    float succeedFinishCurrencyButtonEvery = 0.f;  // 1..10
    // Tutorial
    bool isTutorialEnabled = false;
    // Misc
    float jetpackEnterTime = 0.f;   // seconds
    float explosionLoseTime = 0.f;  // seconds
    // Weapons
    bool isRocketEnabled = false;
    float rocketCooldown = 0.f;         // seconds
    int rocketAvailableAfterLevel = 0;  // offered on levels above this number
    // Environment
    float jetpackFogStart = 0.f;
    float jetpackFogEnd = 0.f;
    float jetpackCurvaturePower = 0.f;
    // Finish
    bool isFinishFogEnabled = false;
    bool isFinishCurvatureEnabled = false;

    static const engine::data::FieldTable<Application>& Fields();
    // The fields with a range, in field order. A remote value outside its range is refused.
    static std::span<const FieldRange> Ranges();
    // The number at a dotted path of a record written as a node ("jetpackStartVelocity.1" for a
    // list's element); nullopt when there is none.
    static std::optional<double> NumberAt(const engine::data::Node& root, std::string_view path);
    // The 25 fields meant to be tuned remotely (any field may be overwritten).
    static std::span<const std::string_view> RemoteFields();

    // Rejects a loaded file with a value outside its range, zero included, naming the key. A field
    // the file leaves out keeps its unset zero and is not checked here (the content test wants
    // every field).
    void CheckRead(const engine::data::Node& root, engine::data::ReadContext& context) const override;

  protected:
    // Refuses, field by field, remote values outside their ranges (and a camera type with no camera
    // asset): each is logged and keeps its current value, the rest of the payload applies.
    void ApplyRemoteParameters(const std::string& parameters) override;

  private:
    // Why value, newly at range.field, is unusable; nullopt when it may stay.
    std::optional<std::string> CheckRange(double value, const FieldRange& range) const;
};

}  // namespace Tavrin::Application::Settings

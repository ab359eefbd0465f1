#include "app/track_screenshot.h"

#include <unistd.h>

#include <spdlog/spdlog.h>

#include "app/screenshot_scene.h"
#include "engine/core/main_loop.h"
#include "engine/device/device.h"
#include "engine/render/camera.h"
#include "framework/core/events.h"
#include "framework/core/times.h"
#include "framework/entities/camera.h"
#include "framework/managers/camera_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/managers/storage_manager.h"
#include "game/progression/missions/missions_manager.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "game/world/ambience/background.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/camera.h"
#include "game/world/settings/location_settings.h"
#include "game/world/settings/scheme.h"

namespace app {

namespace {

namespace Managers = Tavrin::Application::Managers;

// The race camera's field of view: its base, narrowed in the menu.
constexpr float kBaseFieldOfView = 60.f;
constexpr float kMenuFieldOfViewChange = -15.f;

glm::vec3 PlayerPosition() {
    if (const auto* player = Managers::CharactersManager::GetPlayer()) return player->GetPosition();
    return Managers::CharactersManager::GetPlayerStartPos();
}

// Stands the main camera where the race camera starts: at the player plus the camera settings'
// menu pose, with the menu's narrower field of view and the fog colour as sky.
void PlaceCameraAtStart();

}  // namespace

TrackScreenshot::TrackScreenshot()
    : saveFolder_(std::filesystem::temp_directory_path() /
                  ("tavrin-track-screenshot-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(saveFolder_);
    std::filesystem::create_directories(saveFolder_);
    Tavrin::Managers::StorageManager::SetFolder(saveFolder_.string());
    engine::device::SetPersistentDataFolder(saveFolder_.string());
    // A fresh save would bring the day's missions popup over the track: it counts as shown.
    using Tavrin::Application::Managers::MissionsManager;
    Tavrin::Managers::StorageManager::SetInt(MissionsManager::autoShowTimestampStorageKey,
                                             static_cast<int>(Tavrin::Times::NowMilliseconds() / 1000));
}

TrackScreenshot::~TrackScreenshot() {
    std::error_code ignored;
    std::filesystem::remove_all(saveFolder_, ignored);
}

bool TrackScreenshot::Take(engine::MainLoop& loop, const std::string& path) {
    bool reset = false;
    auto token = Tavrin::Events::PostReset.Add([&reset] { reset = true; });
    int settle = 0;
    for (int frame = 0; frame < maxStartupFrames && settle < settleFrames; ++frame) {
        loop.RunFrame();
        if (reset) ++settle;
    }
    Tavrin::Events::PostReset -= token;
    if (!reset) {
        spdlog::error("screenshot: start-up did not reset the game within {} frames; {} not written",
                      maxStartupFrames, path);
        return false;
    }
    PlaceCameraAtStart();
    return RenderScreenshot(loop, path);
}

namespace {

void PlaceCameraAtStart() {
    Tavrin::Entities::Camera* camera = Tavrin::Managers::CameraManager::camera();
    engine::render::Camera* lens = camera ? camera->GetCamera() : nullptr;
    // A race camera holds its lens on an inner node and stands itself at the start.
    if (!lens || &lens->object() != &camera->object()) return;
    if (const Tavrin::Application::Settings::Camera* poses = Managers::SettingsManager::camera()) {
        camera->SetPosition(PlayerPosition() + poses->menu.position);
        camera->SetRotation(poses->menu.rotation);
    }
    lens->fieldOfView = kBaseFieldOfView + kMenuFieldOfViewChange;
    lens->backgroundColor = Managers::LocationsManager::GetCurrentLocationSettings()->scheme.Get()->fogColor;
    // The race camera's own node stays upright at the player and only its lens takes the pose, so
    // the background it carries stands unturned at the world origin until the race starts.
    for (Tavrin::Entities::Node* node : Tavrin::Managers::PrefabsManager::instances()) {
        if (auto* background = dynamic_cast<Tavrin::Application::Entities::Background*>(node)) {
            background->SetPosition(0.f, 0.f, 0.f);
            background->SetRotation(0.f, 0.f, 0.f);
        }
    }
}

}  // namespace

}  // namespace app

/*
 * Connects the race camera to the characters manager: the camera class is registered under its
 * name, and a plain function pointer lets it read the player's racer without looking the racer up
 * itself. Each read copies the values of that moment, so a view kept across frames goes stale.
 */
#include "game/racers/camera/registration.h"

#include "framework/templates/component_types.h"
#include "game/racers/camera/camera_main.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "game/world/entities/entity_types.h"

namespace Tavrin::Application::Entities {

namespace {

bool ReadPlayer(CameraMain::PlayerView& view) {
    const Character* player = Managers::CharactersManager::GetPlayer();
    // The view keeps its earlier contents here, so callers must test the answer before using it.
    if (player == nullptr) return false;
    view.position = player->GetPosition();
    view.targetPositionX = player->GetTargetPositionX();
    view.allSpeedModification = player->GetCurrentAllSpeedModification();
    if (view.withHeight) view.height = Managers::CharactersManager::GetPlayerHeight();
    view.vehicleType = player->vehicleType;
    view.deathReason = player->deathReason;
    view.isJetpackState = player->IsJetpackState();
    view.isBoosted = player->isBoosted;
    view.passedFinish = Managers::CharactersManager::IsPlayerFinished();
    return true;
}

}  // namespace

void RegisterCameraTypes() {
    EntityTypes::Concrete<CameraMain, Tavrin::Entities::Camera>("CameraMain");
    CameraMain::playerSource = &ReadPlayer;
}

}  // namespace Tavrin::Application::Entities

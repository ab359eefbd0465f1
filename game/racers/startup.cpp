/*
 * Connects the race code to the rest of the game at start-up. It registers the camera and racer
 * types, hands progression and the world callbacks for asking about the race, and enters the race
 * managers in the initialization table. Apart from the few that are plain function pointers, the
 * callbacks are lambdas without captures that look things up when called, so they can be installed
 * before a player or a camera exists.
 */
#include "game/racers/startup.h"

#include "framework/core/initialization_table.h"
#include "framework/managers/camera_manager.h"
#include "game/progression/race_facts.h"
#include "game/racers/camera/camera_main.h"
#include "game/racers/camera/registration.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/ads_manager.h"
#include "game/racers/managers/bots_manager.h"
#include "game/racers/managers/characters_manager.h"
#include "game/racers/managers/elements_manager.h"
#include "game/racers/managers/input_manager.h"
#include "game/racers/managers/scene_manager.h"
#include "game/racers/managers/time_scale_manager.h"
#include "game/racers/registration.h"
#include "game/world/entities/race_link.h"
#include "game/world/generation/track.h"
#include "game/world/managers/generation_manager.h"

namespace Tavrin::Application {

void RegisterRacersStartup() {
    Entities::RegisterCameraTypes();
    Entities::RegisterRacerTypes();
    Progression::SetRaceFacts({
        .playerRacePosition =
            [] {
                // The position is asked for only when there is a player; 0 stands for no player.
                return Managers::CharactersManager::GetPlayer()
                           ? Managers::CharactersManager::GetPlayerPosition()
                           : 0;
            },
        .playerTrackPosition =
            [] {
                // Fetched anew at each call rather than kept, so the callback holds no pointer to
                // a player that has gone. Without a player the distance is 0.
                const Entities::Player* player = Managers::CharactersManager::GetPlayer();
                return player ? player->GetPositionZ() : 0.f;
            },
        .playerCurrencyMultiplier =
            [] { return Managers::CharactersManager::GetCurrentPlayerCurrencyMultiplier(); },
    });
    Entities::SetRaceLink({
        .player = []() -> std::optional<Entities::RaceLink::PlayerView> {
            const Entities::Player* player = Managers::CharactersManager::GetPlayer();
            // An empty optional tells the world that there is no player, which a position of zero
            // could not. The flag in the view is true for a player with a vehicle and false for
            // CharacterVehicleType::None.
            if (!player) return std::nullopt;
            return Entities::RaceLink::PlayerView{
                player->GetPosition(), player->vehicleType != Settings::CharacterVehicleType::None};
        },
        .asPlayer = [](Entities::Character& racer) { return dynamic_cast<Entities::Player*>(&racer); },
        .setCharacterMultiplier = &Managers::CharactersManager::SetCharacterMultiplier,
        .playerProgress = &Managers::CharactersManager::GetPlayerProgress,
        .nextDrumMultiplier =
            [] { return Generation::NextDrumMultiplier(Managers::GenerationManager::GetBlocksController()); },
        .changeTimeScale = &Managers::TimeScaleManager::ChangeTimeScale,
        .keyCounterParent = []() -> engine::Transform* {
            // Null when the current camera is not a CameraMain or has no camera node, so the
            // receiver must be ready for a missing parent.
            auto* camera = dynamic_cast<Entities::CameraMain*>(Tavrin::Managers::CameraManager::camera());
            Tavrin::Entities::Node* node = camera ? camera->camera() : nullptr;
            return node ? &node->transform() : nullptr;
        },
        .asRacer = [](Entities::Element& element) { return dynamic_cast<Entities::Character*>(&element); },
    });
    // Entries come in two shapes. Those with only EnsureInitialized need no second step; bots,
    // characters and time scale also pass BindHandlers.
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.AdsManager", &Managers::AdsManager::EnsureInitialized});
    Directors::InitializationTable::Register({"Tavrin.Application.Managers.BotsManager",
                                              &Managers::BotsManager::EnsureInitialized,
                                              &Managers::BotsManager::BindHandlers});
    Directors::InitializationTable::Register({"Tavrin.Application.Managers.CharactersManager",
                                              &Managers::CharactersManager::EnsureInitialized,
                                              &Managers::CharactersManager::BindHandlers});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.ElementsManager", &Managers::ElementsManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.InputManager", &Managers::InputManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.SceneManager", &Managers::SceneManager::EnsureInitialized});
    // Both functions are needed: EnsureInitialized captures the physics step and subscribes the
    // events, while BindHandlers ties the slow-down to the jetpack phase. Without the second, time
    // would never slow on entering it.
    Directors::InitializationTable::Register({"Tavrin.Application.Managers.TimeScaleManager",
                                              &Managers::TimeScaleManager::EnsureInitialized,
                                              &Managers::TimeScaleManager::BindHandlers});
}

}  // namespace Tavrin::Application

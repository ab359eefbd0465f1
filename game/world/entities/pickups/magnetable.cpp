#include "game/world/entities/pickups/magnetable.h"

#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "game/phases/states_manager.h"
#include "game/world/entities/race_link.h"

namespace Tavrin::Application::Entities {

void Magnetable::LateUpdate() {
    // A collected pickup is on its way out (rising, or flying to the counter): the magnet lets go.
    if (isCollected || !IsMagnetAvailable() || !Managers::StatesManager::IsGlobalStateGame()) return;
    const auto player = Race::PlayerView();
    if (!player) return;
    const glm::vec3 position = transform().position();
    const glm::vec3 toPlayer = player->position - position;
    const float distance = glm::length(toPlayer);
    if (distance >= GetMagnetDistance()) return;
    if (distance < GetMagnetEpsilon()) {
        Collect();
        return;
    }
    transform().SetPosition(position + toPlayer / distance * (GetMagnetSpeed() / distance));
}

}  // namespace Tavrin::Application::Entities

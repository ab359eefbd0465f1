/*
 * Raises the new-record flag level with the player; without a flag nothing happens.
 */
#include "game/world/entities/block.h"

#include "engine/core/transform.h"
#include "game/world/entities/decor/new_record_flag.h"

namespace Tavrin::Application::Entities {

void BlockStage::ShowNewRecordFlag(const Entity& player) {
    if (!newRecordFlag) return;
    newRecordFlag->Create(true);
    engine::Transform& flag = newRecordFlag->transform();
    // Only z is replaced: a flag at (2, 0, 50) with the player at z 80 goes to (2, 0, 80).
    glm::vec3 position = flag.position();
    position.z = player.transform().position().z;
    flag.SetPosition(position);
}

}  // namespace Tavrin::Application::Entities

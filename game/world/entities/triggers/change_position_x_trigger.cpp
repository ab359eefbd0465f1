/*
 * Supplies the field table for the sideways-move trigger and its reaction to the player. The base
 * reaction runs first, then the collider goes off so that the same pass can't fire it again.
 */
#include "game/world/entities/triggers/change_position_x_trigger.h"

namespace Tavrin::Application::Entities {

const engine::data::FieldTable<ChangePositionXTrigger::Values>& ChangePositionXTrigger::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"isDeadly", &Values::isDeadly},
                                                        {"neededX", &Values::neededX}};
    return table;
}

void ChangePositionXTrigger::OnInteractionWithPlayer(Player& player) {
    Trigger::OnInteractionWithPlayer(player);
    SwitchOffCollider(*this);
}

}  // namespace Tavrin::Application::Entities

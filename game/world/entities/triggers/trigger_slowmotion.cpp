/*
 * Both slow-motion triggers load their values from a template and, when the player enters, pass
 * them to Race::ChangeTimeScale after the base reaction. The enter trigger picks the target scale,
 * while the exit trigger always returns to 1. With no race link set, the time scale request does
 * nothing.
 */
#include "game/world/entities/race_link.h"
#include "game/world/entities/triggers/trigger_slowmotion_enter.h"
#include "game/world/entities/triggers/trigger_slowmotion_exit.h"

namespace Tavrin::Application::Entities {

const engine::data::FieldTable<TriggerSlowmotionEnter::Values>& TriggerSlowmotionEnter::Values::Fields() {
    static const engine::data::FieldTable<Values> table{
        {"isDeadly", &Values::isDeadly}, {"time", &Values::time}, {"value", &Values::value}};
    return table;
}

void TriggerSlowmotionEnter::ApplyValues(const Values& values) {
    Interactable::ApplyValues(values);
    time = values.time;
    value = values.value;
}

// With time 0.5 and value 0.3, the scale is asked to reach 0.3 over half a second. The default
// value of 1 asks for normal speed.
void TriggerSlowmotionEnter::OnInteractionWithPlayer(Player& player) {
    Trigger::OnInteractionWithPlayer(player);
    Race::ChangeTimeScale(time, value);
}

const engine::data::FieldTable<TriggerSlowmotionExit::Values>& TriggerSlowmotionExit::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"isDeadly", &Values::isDeadly},
                                                        {"time", &Values::time}};
    return table;
}

void TriggerSlowmotionExit::ApplyValues(const Values& values) {
    Interactable::ApplyValues(values);
    time = values.time;
}

void TriggerSlowmotionExit::OnInteractionWithPlayer(Player& player) {
    Trigger::OnInteractionWithPlayer(player);
    Race::ChangeTimeScale(time, 1.f);
}

}  // namespace Tavrin::Application::Entities

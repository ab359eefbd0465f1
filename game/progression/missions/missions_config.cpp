/*
 * Lists the asset fields of the mission config and the mission sequence, each table built once on
 * the first call. The quoted keys are separate from the member names, so renaming a member leaves
 * its key unchanged.
 */
#include "game/progression/missions/missions_config.h"

namespace Tavrin::Application::Managers {

const engine::data::FieldTable<MissionsConfig>& MissionsConfig::Fields() {
    static const engine::data::FieldTable<MissionsConfig> table{
        {"activeMissionsCount", &MissionsConfig::activeMissionsCount},
        {"cycleUpdateTime", &MissionsConfig::cycleUpdateTime},
        {"shouldResetWhenNotAllCompleted", &MissionsConfig::shouldResetWhenNotAllCompleted}};
    return table;
}

const engine::data::FieldTable<MissionsSequence>& MissionsSequence::Fields() {
    static const engine::data::FieldTable<MissionsSequence> table{
        {"missionSequence", &MissionsSequence::missionSequence}};
    return table;
}

}  // namespace Tavrin::Application::Managers

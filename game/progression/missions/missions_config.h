#pragma once

#include <vector>

#include "engine/data/field_table.h"
#include "framework/core/data_asset.h"
#include "game/progression/missions/base_mission.h"
#include "game/world/settings/asset_ref.h"

namespace Tavrin::Application::Managers {

// How many missions a cycle has and how long it lasts ("Missions/MissionsConfig").
class MissionsConfig : public DataAsset {
  public:
    int activeMissionsCount = 3;
    int cycleUpdateTime = 86400;  // seconds
    // When the time is up with something unclaimed: a new list (true) or another cycle (false).
    bool shouldResetWhenNotAllCompleted = true;

    static const engine::data::FieldTable<MissionsConfig>& Fields();
};

// The authored order the cycles take their missions in ("Missions/MissionsSequence"); only each
// entry's class matters, the manager counts with its own loaded mission of that class.
class MissionsSequence : public DataAsset {
  public:
    std::vector<Settings::AssetRef<BaseMission>> missionSequence;

    static const engine::data::FieldTable<MissionsSequence>& Fields();
};

}  // namespace Tavrin::Application::Managers

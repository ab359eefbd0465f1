#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/progression/missions/base_mission.h"
#include "game/progression/missions/master_missions.h"
#include "game/progression/missions/missions_config.h"

namespace Tavrin::Application::Managers {

// The daily missions: a set drawn from the authored sequence for each cycle, one master mission
// over them, and the cycle timer on the local clock. Times are whole seconds held in 64 bits, so
// a cycle neither ends early nor wraps round when the clock passes 2038.
class MissionsManager {
  public:
    static constexpr std::string_view pathToMissions = "Missions";
    static constexpr std::string_view pathToConfig = "Missions/MissionsConfig";
    static constexpr std::string_view pathToMissionsSequence = "Missions/MissionsSequence";
    static constexpr std::int64_t timeBetweenAutoShows = 86400;  // seconds
    static constexpr std::string_view missionsCreateTimeStorageKey = "missions_create_time";
    static constexpr std::string_view missionsCircleCounterStorageKey = "missions_circle_counter";
    static constexpr std::string_view passMissionCirclesCounterStorageKey = "pass_mission_circles_counter";
    static constexpr std::string_view autoShowTimestampStorageKey = "missionsAutoShowTimestamp";

    // Loads the config, the missions and the sequence, restores the cycle or creates the first
    // one, and subscribes, once. Fails naming the asset for a missing config, two assets of one
    // class, a sequence entry without a loaded mission of its class, a cycle window that names a
    // class twice, or a missing master.
    static void EnsureInitialized();

    // The regular missions of the cycle, in activation order.
    static std::vector<BaseMission*> GetActiveMissions();
    static std::vector<BaseMission*> GetActiveReadyMissions();
    static std::vector<BaseMission*> GetActiveCompletedMissions();
    static bool IsAnyMissionReady();
    // At least one active mission, and every one Completed.
    static bool IsAllActiveMissionsCompleted();
    static bool IsMasterMissionsCompleted();
    static MasterMission* activeMasterMission();

    // The loaded mission of that class; fails for a class without one.
    static BaseMission& GetMission(std::type_index type);
    template <class T>
    static T& GetMission() {
        return static_cast<T&>(GetMission(typeid(T)));
    }
    static const MissionsConfig& GetMissionsConfig();
    static int GetCurrentMissionsCircle();
    static int GetPassMissionCircles();

    // Seconds since the cycle started; negative when the clock was set back.
    static std::int64_t GetElapsedTime();
    // The second the cycle ends at.
    static std::int64_t GetNextMissionsTime();

    // Ends the cycle at once: every mission leaves it (the master too, claimed or not), the next
    // window of the sequence joins, the master is chosen and starts afresh, the timer restarts and
    // the store is flushed.
    static void CreateNewActiveMissionsList();
    // The cycle check run every frame.
    static void CheckCycle();

    // The popup's automatic showing: registered now, due again a day later.
    static void RegisterAutoShow();
    static bool IsAutoShowNeeded();

    // activeMissionsCount distinct regular missions drawn at random instead of the sequence.
    static void ActivateRandomMissions();

    // Writes every loaded mission and the cycle's counters and times, then flushes.
    static void Save();
};

}  // namespace Tavrin::Application::Managers

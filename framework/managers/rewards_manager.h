#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/field_table.h"

namespace Tavrin::Managers {

// The daily-rewards clock: a list of steps falls due one at a time, timeBetweenSteps apart; the
// player claims the current step, the list starts over after its last step, and a missed step can
// send the player back to the first. Progress lives in the "rewards.*" preference keys.
class RewardsManager {
  public:
    static constexpr std::string_view resourcePath = "Settings/settings.rewards";
    static constexpr std::string_view latestTimeStorageKey = "rewards.time";
    static constexpr std::string_view latestIndexStorageKey = "rewards.index";
    static constexpr std::string_view latestCircleStorageKey = "rewards.circle";
    static constexpr std::string_view latestRewardReceivedStorageKey = "rewards.received";
    static constexpr std::string_view latestLevelStorageKey = "rewards.level";

    struct StepValue {
        int stepRewardCurrency = 0;
        static const engine::data::FieldTable<StepValue>& Fields();
    };
    struct RewardsData {
        bool isRemote = false;
        bool shouldResetWhenStepMissed = false;
        int timeBetweenSteps = 86400;      // seconds
        int timeDelayWhenFirstLaunch = 0;  // seconds
        int levelsCompletesAutoShow = 0;
        int defaultStepRewardCurrency = 0;
        std::vector<StepValue> stepValues;
        static const engine::data::FieldTable<RewardsData>& Fields();
    };
    struct RewardsDataContainer {
        RewardsData rewardsData;
        static const engine::data::FieldTable<RewardsDataContainer>& Fields();
    };
    enum class State { None = 0, Waiting = 1, Available = 2 };

    // The sane range of a number of the configuration; "stepValues[].stepRewardCurrency" is
    // every step's.
    struct FieldRange {
        std::string_view field;
        std::int64_t min, max;
    };
    static std::span<const FieldRange> Ranges();
    // The first value of data outside its range (or no steps), named with its key; nothing when
    // every value is sane.
    static std::optional<std::string> CheckRanges(const RewardsData& data);

    // Loads the configuration and subscribes its handlers on first use. A missing or malformed
    // configuration, or one without steps or with a value out of range, is logged and leaves the
    // timer idle.
    static void EnsureInitialized();
    // The empty hook of the phase after the first scene, so the initializer runs there at the latest.
    static void DirectorRuntimeTypeLoadMethod() { EnsureInitialized(); }

    static State GetState();
    // -1 until the first step has fallen due.
    static int GetCurrentIndex();
    static int GetCurrentCircle();
    static const RewardsData& GetRewardsData();
    // Throws std::out_of_range for an index outside the steps.
    static const StepValue& GetStepValues(int stepIndex);
    static const StepValue& GetCurrentStepValue();
    // The second (local clock) at which the next step falls due.
    static std::int64_t GetNextStepTime();
    static bool IsAutoShowAvailable();
    // Claims the current step; only in Available, else throws Tavrin::Exception.
    static void ReceiveReward();
    // A claim with its reward, as the daily popup makes it: giveReward (the step's coins or
    // glider) and the claim reach the disk in one write, so a kill can neither pay the step again
    // at the next start nor lose it. Outside Available it throws before giving anything.
    static void ReceiveReward(const std::function<void()>& giveReward);

    // Writes without saving.
    static void SetNextRewardTime(int seconds);
    static void SetCurrentIndex(int index);
    static void SetCurrentCircle(int circle);
    static void SetRewardsReceived(bool received);
    static void Save();
    static bool IsPreviousSavesExists();
    static bool IsCurrentStepRewardReceived();

    // The step check run on every Update and PostReset. A saved time ahead of the clock (the clock
    // was set back since) counts as now and is saved so, with a warning.
    static void CheckStep();
};

}  // namespace Tavrin::Managers

/*
 * Runs the timed mission cycles: loads the missions, picks each cycle's set from the authored
 * sequence, pairs it with a master mission and replaces it when its time is up. The work rests on
 * one shared State, filled by EnsureInitialized from the config, the mission assets and the store.
 * After that the Update event drives CheckCycle, which leaves the cycle alone, makes a new list or
 * restarts the timer. Missions count on their own through the events they subscribe to; the
 * manager reads their state and saves them. Start-up itself uses public methods that call
 * EnsureInitialized again, so it depends on Manager::Start accepting nested calls.
 */
#include "game/progression/missions/missions_manager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/assets/asset_store.h"
#include "framework/core/collections.h"
#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "framework/core/saturating.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/core/times.h"
#include "framework/managers/storage_manager.h"
#include "game/events.h"
#include "game/progression/items/items_manager.h"

namespace Tavrin::Application::Managers {

namespace {

using Tavrin::Managers::StorageManager;

// allMissions owns the missions; the raw pointers in the other members point to the same objects,
// so an entry must stay there as long as they are used. Once start-up has succeeded, the config,
// the sequence and the active master are not null.
struct State {
    std::map<std::type_index, std::shared_ptr<BaseMission>> allMissions;
    // Every mission, masters too, in the order the assets came. Walking this instead of
    // allMissions gives an order that does not hang on how type_index sorts.
    std::vector<BaseMission*> loadOrder;
    // The regular missions of the cycle in activation order; one per class.
    std::vector<BaseMission*> activeMissions;
    std::shared_ptr<MissionsConfig> missionConfig;
    std::shared_ptr<MissionsSequence> missionsSequence;
    std::vector<MasterMission*> masterMissions;
    MasterMission* activeMasterMission = nullptr;
    std::int64_t lastMissionsCreateTime = 0;
    // Number of lists made so far, so the current list was taken from the window of this counter
    // minus 1.
    int missionsCircleCounter = 0;
    int passMissionCirclesCounter = 0;
    // With this default the first IsAutoShowNeeded is true for a clock past 0: the clock minus a
    // negative interval is more than the interval.
    std::int64_t autoShowTimestamp = -MissionsManager::timeBetweenAutoShows;
};
using Manager = StaticManager<State>;

std::int64_t Now() {
    return Times::NowMilliseconds() / 1000;
}

// Times go in as integers while they fit 32 bits, and as decimal text beyond, so a save written
// before 2038 reads the same and one written after does not wrap.
void WriteTime(std::string_view key, std::int64_t seconds) {
    // 2147483647 is still stored as an integer, 2147483648 as text.
    if (seconds >= std::numeric_limits<std::int32_t>::min() &&
        seconds <= std::numeric_limits<std::int32_t>::max())
        StorageManager::SetInt(key, static_cast<int>(seconds));
    else
        StorageManager::SetString(key, std::to_string(seconds));
}

// Read as it was written: an integer, or decimal text past 32 bits.
std::int64_t ReadTime(std::string_view key, std::int64_t fallback) {
    // A key that was not stored at all also takes this path and gives the fallback, limited to
    // what an int holds.
    if (!StorageManager::HasString(key)) return StorageManager::GetInt(key, SaturatingInt(fallback));
    const std::string text = StorageManager::GetString(key);
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Both tests are needed: from_chars stops without an error at the first character that is no
    // digit, so "12x" would pass as 12, while a number too large for 64 bits reports one.
    if (error == std::errc{} && end == text.data() + text.size()) return seconds;
    spdlog::warn("Missions: the saved time \"{}\" is \"{}\", not a number of seconds; using {}", key, text,
                 fallback);
    return fallback;
}

// A time saved ahead of the clock (the clock was set back since) counts as now, and is saved so:
// else the cycle, or the popup's next showing, would wait for the clock to catch up. True when
// it changed.
bool ClampToNow(std::int64_t& time, std::string_view key) {
    const std::int64_t now = Now();
    if (time <= now) return false;
    spdlog::warn("Missions: the saved time \"{}\" is {} s ahead of the clock; it counts as now", key,
                 time - now);
    time = now;
    return true;
}

// Both saved times ahead of the clock brought back to it, and saved when one was.
void ClampFutureTimes() {
    State& s = Manager::state();
    // Two separate statements, since joining the calls with || would skip the second clamp
    // whenever the first one changed something.
    const bool created = ClampToNow(s.lastMissionsCreateTime, MissionsManager::missionsCreateTimeStorageKey);
    const bool shown = ClampToNow(s.autoShowTimestamp, MissionsManager::autoShowTimestampStorageKey);
    if (created || shown) MissionsManager::Save();
}

void OnUpdate() {
    MissionsManager::CheckCycle();
}

void OnReset() {
    // UpdateValue stores without flushing; this is one place where such progress gets flushed.
    MissionsManager::Save();
}

Subscriptions& Handlers() {
    static Subscriptions handlers("Tavrin.Application.Managers.MissionsManager",
                                  {Subscriptions::On(Tavrin::Events::Update, &OnUpdate),
                                   Subscriptions::On(Tavrin::Events::Reset, &OnReset)});
    return handlers;
}

// The handlers are bound to mission objects that the state owns, so they have to be unlinked
// before those objects go.
void UnsubscribeMissions(State& s) {
    for (auto& [type, mission] : s.allMissions) mission->Unsubscribe();
}

constexpr Manager::Definition kManager{.handlers = &Handlers, .reset = &UnsubscribeMissions};

std::string Describe(const DataAsset& asset) {
    return asset.path().empty() ? asset.typeName() : asset.path();
}

template <class T>
T* FirstMaster() {
    for (MasterMission* master : Manager::state().masterMissions)
        if (auto* match = dynamic_cast<T*>(master)) return match;
    throw Exception("No " + std::string(DataAssets::Find(typeid(T))->typeName) + " is loaded from " +
                    std::string(MissionsManager::pathToMissions) + ".");
}

ItemsManager::MissionCircleCounters Counters() {
    return {Manager::state().missionsCircleCounter, Manager::state().passMissionCirclesCounter};
}

void ActivateMasterMission() {
    State& s = Manager::state();
    // A mission glider still to win is the master's reward, else coins.
    s.activeMasterMission =
        ItemsManager::GetNextMissionGlider() != nullptr
            ? static_cast<MasterMission*>(FirstMaster<CompleteMissionsWithNewSkinReward>())
            : FirstMaster<CompleteMissionsWithCoinReward>();
    // After a new list the master was just reset, so it is activated here; one that is already
    // active keeps its state and value.
    if (!s.activeMasterMission->IsMissionActivated()) s.activeMasterMission->ActivateMission();
}

// wrap(t, n) = t - floor(t / n) * n, in 64 bits so no circle count overflows it.
std::size_t SequenceIndex(int circle, int count, int i, std::size_t length) {
    const auto n = static_cast<std::int64_t>(length);
    // Circle 2 with 3 missions and a sequence of 7 gives t = 6, 7 and 8, so the entries 6, 0 and
    // 1.
    const std::int64_t t = static_cast<std::int64_t>(circle) * count + i;
    // The added n and the second remainder lift a negative remainder into range, such as -1 to 6
    // for n = 7. n must not be 0, which is why CheckSequence refuses an empty sequence first.
    return static_cast<std::size_t>(((t % n) + n) % n);
}

BaseMission& LoadedMissionOf(const Settings::AssetRef<BaseMission>& entry, std::size_t index) {
    const auto where = [&] {
        return std::string(MissionsManager::pathToMissionsSequence) + ": missionSequence[" +
               std::to_string(index) + "] (" + entry.path() + ")";
    };
    std::shared_ptr<BaseMission> asset;
    try {
        asset = entry.Get();
    } catch (const std::exception& error) {
        throw Exception(where() + " names no mission: " + error.what());
    }
    // typeid on this reference gives the concrete class, which is the key LoadMissions used.
    const DataAsset& named = *asset;
    const auto found = Manager::state().allMissions.find(typeid(named));
    if (found == Manager::state().allMissions.end())
        throw Exception(where() + " is of a class with no mission loaded from " +
                        std::string(MissionsManager::pathToMissions) + ".");
    return *found->second;
}

// Every window a cycle can take is checked at start-up, so a bad sequence fails when the game
// starts instead of on the day its window comes round.
void CheckSequence() {
    const State& s = Manager::state();
    const auto& entries = s.missionsSequence->missionSequence;
    const int count = s.missionConfig->activeMissionsCount;
    if (entries.empty())
        throw Exception(std::string(MissionsManager::pathToMissionsSequence) + ": missionSequence is empty.");
    for (std::size_t i = 0; i < entries.size(); ++i) LoadedMissionOf(entries[i], i);
    // The windows repeat after as many circles as there are entries. With 4 entries and 3 missions
    // they are 0 1 2, 3 0 1, 2 3 0 and 1 2 3, and circle 4 starts at 0 again.
    for (int circle = 0; circle < static_cast<int>(entries.size()); ++circle) {
        std::vector<const BaseMission*> window;
        for (int i = 0; i < count; ++i) {
            const std::size_t index = SequenceIndex(circle, count, i, entries.size());
            const BaseMission* mission = &LoadedMissionOf(entries[index], index);
            // Entries of one class resolve to the same object, which cannot be active twice, so
            // pointers are compared. A count larger than the sequence fails here as well, because
            // the window wraps onto itself.
            if (std::find(window.begin(), window.end(), mission) != window.end())
                throw Exception(std::string(MissionsManager::pathToMissionsSequence) + ": missionSequence[" +
                                std::to_string(index) + "] (" + entries[index].path() +
                                ") repeats a mission of the window of cycle " + std::to_string(circle) + ".");
            window.push_back(mission);
        }
    }
}

void CheckConfig(const MissionsConfig& config) {
    const auto fail = [&](std::string_view key, std::string_view rule) {
        throw Exception(Describe(config) + ": " + std::string(key) + " " + std::string(rule) + ".");
    };
    if (config.activeMissionsCount < 1) fail("activeMissionsCount", "must be 1 or more");
    // At 0 each update would find the cycle already over.
    if (config.cycleUpdateTime < 1) fail("cycleUpdateTime", "must be 1 second or more");
}

void CheckMission(const BaseMission& mission) {
    // A master's target is the config's count, which CheckConfig has already tested.
    if (dynamic_cast<const MasterMission*>(&mission)) return;
    // Written as a negation so that a NaN target is refused too.
    if (!(mission.GetReachValue() > 0))
        throw Exception(Describe(mission) + ": reachValue must be more than 0.");
    if (const auto* coins = dynamic_cast<const MissionWithCoinReward*>(&mission);
        coins && coins->GetCoinsReward() < 0)
        throw Exception(Describe(mission) + ": coinReward must not be negative.");
}

void LoadMissions() {
    State& s = Manager::state();
    for (const std::shared_ptr<DataAsset>& asset : DataAssets::LoadAll(MissionsManager::pathToMissions)) {
        auto mission = std::dynamic_pointer_cast<BaseMission>(asset);
        if (!mission) continue;
        CheckMission(*mission);
        const BaseMission& loaded = *mission;
        // One mission per class is a rule of the store as well: the keys come from the class name,
        // so two would overwrite each other's progress.
        const auto [place, added] = s.allMissions.emplace(typeid(loaded), mission);
        if (!added)
            throw Exception(Describe(*mission) + ": a second mission of the class " + mission->typeName() +
                            " (the first is " + Describe(*place->second) + ").");
        s.loadOrder.push_back(mission.get());
        // Load can link handlers, so the mission is put in allMissions first; if a later step
        // throws, UnsubscribeMissions still finds it.
        mission->Load();
        if (auto* master = dynamic_cast<MasterMission*>(mission.get())) s.masterMissions.push_back(master);
    }
}

// The missions of the current cycle back from the store, in load order. A save holding more than
// a cycle does keeps those of the cycle's window first; the others leave the cycle. True when some
// left it.
bool RestoreActiveMissions() {
    State& s = Manager::state();
    std::vector<BaseMission*> active;
    for (BaseMission* mission : s.loadOrder)
        if (!dynamic_cast<MasterMission*>(mission) && mission->IsMissionActivated())
            active.push_back(mission);
    const int count = s.missionConfig->activeMissionsCount;
    const bool trimmed = active.size() > static_cast<std::size_t>(count);
    if (trimmed) {
        spdlog::warn("Missions: the save holds {} missions in the cycle, which holds {}; the others leave it",
                     active.size(), count);
        const auto& entries = s.missionsSequence->missionSequence;
        // The counter was raised after the list was made, so a counter of 4 means window 3; max
        // keeps a counter of 0 at window 0.
        const int circle = std::max(s.missionsCircleCounter, 1) - 1;
        std::vector<const BaseMission*> window;
        for (int i = 0; i < count; ++i) {
            const std::size_t index = SequenceIndex(circle, count, i, entries.size());
            window.push_back(&LoadedMissionOf(entries[index], index));
        }
        // The window's missions move to the front and both groups keep their order, so cutting at
        // count drops those outside the window first.
        std::stable_partition(active.begin(), active.end(), [&](const BaseMission* mission) {
            return std::find(window.begin(), window.end(), mission) != window.end();
        });
        // ResetMission does not save, so the caller saves when this function returns true.
        for (auto left = active.begin() + count; left != active.end(); ++left) (*left)->ResetMission();
        active.resize(static_cast<std::size_t>(count));
        const auto loaded = [&](const BaseMission* mission) {
            return std::find(s.loadOrder.begin(), s.loadOrder.end(), mission) - s.loadOrder.begin();
        };
        std::sort(active.begin(), active.end(),
                  [&](const BaseMission* a, const BaseMission* b) { return loaded(a) < loaded(b); });
    }
    s.activeMissions = std::move(active);
    return trimmed;
}

// The master read back against its cycle: one Ready while the cycle's missions are not all claimed
// was carried over from an older cycle by an earlier build and starts over with this one; one in
// progress counts what the cycle's missions have reached, and is won when they are all claimed.
void ReconcileMaster() {
    State& s = Manager::state();
    MasterMission* master = s.activeMasterMission;
    if (!master) return;
    bool changed = false;
    if (master->IsMissionReady() && !MissionsManager::IsAllActiveMissionsCompleted()) {
        spdlog::warn(
            "Missions: the master mission was won in an earlier cycle; it starts over with this one");
        master->ResetMission();
        master->ActivateMission();
        changed = true;
    }
    if (master->GetMissionState() != MissionState::InProgress) {
        if (changed) MissionsManager::Save();
        return;
    }
    const auto reached = static_cast<float>(
        std::count_if(s.activeMissions.begin(), s.activeMissions.end(),
                      [](const BaseMission* m) { return m->IsMissionReady() || m->IsMissionCompleted(); }));
    // Just the gap is added: a saved value of 1 with 2 missions reached adds 1. A value already as
    // high is left alone.
    if (reached > master->GetCurrentValue()) {
        master->UpdateValue(reached - master->GetCurrentValue());
        changed = true;
    }
    // Covers the case where the value already stood at the target and UpdateValue was not called.
    // If UpdateValue did finish the master, FinishMission returns at once because the state is no
    // longer InProgress.
    if (master->IsFinishMissionAvailable()) {
        master->FinishMission();
        changed = true;
    }
    if (changed) MissionsManager::Save();
}

void RestartTimer() {
    // Counting from now, not from the old end, means that a player away for several cycle lengths
    // gets one new cycle, not several.
    Manager::state().lastMissionsCreateTime = Now();
    MissionsManager::Save();
}

template <class Pick>
std::vector<BaseMission*> ActiveWhere(Pick pick) {
    std::vector<BaseMission*> missions;
    for (BaseMission* mission : Manager::state().activeMissions)
        if (pick(*mission)) missions.push_back(mission);
    return missions;
}

}  // namespace

void MissionsManager::EnsureInitialized() {
    Manager::Start(kManager, [](State& s) {
        // Set first because choosing the master asks ItemsManager for the next mission glider,
        // which may need these counters.
        ItemsManager::SetMissionCountersSource(&Counters);
        try {
            s.lastMissionsCreateTime = ReadTime(missionsCreateTimeStorageKey, 0);
            s.missionsCircleCounter = StorageManager::GetInt(missionsCircleCounterStorageKey, 0);
            s.passMissionCirclesCounter = StorageManager::GetInt(passMissionCirclesCounterStorageKey, 0);
            // Checked first so that an absent config ends in the exception below, as does an asset
            // of another type.
            if (engine::assets::AssetStore::Main().Exists(pathToConfig))
                s.missionConfig = std::dynamic_pointer_cast<MissionsConfig>(DataAssets::Load(pathToConfig));
            if (!s.missionConfig) throw Exception("Missions config is not found");
            CheckConfig(*s.missionConfig);
            LoadMissions();
            s.missionsSequence =
                std::dynamic_pointer_cast<MissionsSequence>(DataAssets::Load(pathToMissionsSequence));
            if (!s.missionsSequence)
                throw Exception(std::string(pathToMissionsSequence) + " is not a missions sequence.");
            CheckSequence();
            // Called for the exception alone: ActivateMasterMission may need either master in a
            // later cycle.
            FirstMaster<CompleteMissionsWithCoinReward>();
            FirstMaster<CompleteMissionsWithNewSkinReward>();
            for (MasterMission* master : s.masterMissions)
                if (master->IsMissionActivated()) {
                    s.activeMasterMission = master;
                    break;
                }
            if (!s.activeMasterMission) ActivateMasterMission();
            // Has to come before the first MissionsManager::Save, which would write the default
            // over the stored time.
            s.autoShowTimestamp = ReadTime(autoShowTimestampStorageKey, -timeBetweenAutoShows);
            if (RestoreActiveMissions()) Save();
            // A store without active missions, as on the first run, gets its first list here.
            if (s.activeMissions.empty()) CreateNewActiveMissionsList();
            ReconcileMaster();
            ClampFutureTimes();
        } catch (...) {
            // Nothing half-loaded stays listening.
            UnsubscribeMissions(s);
            throw;
        }
    });
}

std::vector<BaseMission*> MissionsManager::GetActiveMissions() {
    EnsureInitialized();
    // Returned by value, so a caller can walk its copy while a new cycle replaces the list.
    return Manager::state().activeMissions;
}

std::vector<BaseMission*> MissionsManager::GetActiveReadyMissions() {
    EnsureInitialized();
    return ActiveWhere([](const BaseMission& m) { return m.IsMissionReady(); });
}

std::vector<BaseMission*> MissionsManager::GetActiveCompletedMissions() {
    EnsureInitialized();
    return ActiveWhere([](const BaseMission& m) { return m.IsMissionCompleted(); });
}

bool MissionsManager::IsAnyMissionReady() {
    return !GetActiveReadyMissions().empty();
}

bool MissionsManager::IsAllActiveMissionsCompleted() {
    EnsureInitialized();
    const auto& active = Manager::state().activeMissions;
    // all_of is true for an empty list, so that case is excluded first.
    return !active.empty() && std::all_of(active.begin(), active.end(),
                                          [](const BaseMission* m) { return m->IsMissionCompleted(); });
}

bool MissionsManager::IsMasterMissionsCompleted() {
    EnsureInitialized();
    return Manager::state().activeMasterMission && Manager::state().activeMasterMission->IsMissionCompleted();
}

MasterMission* MissionsManager::activeMasterMission() {
    EnsureInitialized();
    return Manager::state().activeMasterMission;
}

BaseMission& MissionsManager::GetMission(std::type_index type) {
    EnsureInitialized();
    const auto found = Manager::state().allMissions.find(type);
    if (found == Manager::state().allMissions.end())
        throw Exception(std::string("No mission of the class ") + type.name() + " is loaded from " +
                        std::string(pathToMissions) + ".");
    return *found->second;
}

const MissionsConfig& MissionsManager::GetMissionsConfig() {
    EnsureInitialized();
    return *Manager::state().missionConfig;
}

int MissionsManager::GetCurrentMissionsCircle() {
    EnsureInitialized();
    return Manager::state().missionsCircleCounter;
}

int MissionsManager::GetPassMissionCircles() {
    EnsureInitialized();
    return Manager::state().passMissionCirclesCounter;
}

std::int64_t MissionsManager::GetElapsedTime() {
    EnsureInitialized();
    return Now() - Manager::state().lastMissionsCreateTime;
}

std::int64_t MissionsManager::GetNextMissionsTime() {
    EnsureInitialized();
    return Manager::state().lastMissionsCreateTime + Manager::state().missionConfig->cycleUpdateTime;
}

void MissionsManager::CreateNewActiveMissionsList() {
    EnsureInitialized();
    State& s = Manager::state();
    // Has to be tested before the resets below clear the states it looks at.
    if (IsAllActiveMissionsCompleted() && IsMasterMissionsCompleted())
        s.passMissionCirclesCounter = SaturatingAdd(s.passMissionCirclesCounter, 1);
    // Every mission leaves with its cycle, the master too, claimed or not: a new cycle has a master
    // of its own, and a reward is claimed in the cycle that showed it.
    for (BaseMission* mission : s.loadOrder) mission->ResetMission();
    s.activeMissions.clear();
    const auto& entries = s.missionsSequence->missionSequence;
    const int count = s.missionConfig->activeMissionsCount;
    for (int i = 0; i < count; ++i) {
        // Uses the counter before it is raised: the first list, at 0, takes the window starting at
        // entry 0.
        const std::size_t index = SequenceIndex(s.missionsCircleCounter, count, i, entries.size());
        BaseMission& mission = LoadedMissionOf(entries[index], index);
        mission.ActivateMission();
        s.activeMissions.push_back(&mission);
    }
    // The resets left the masters at None and not listening, so the activations above did not
    // reach them.
    ActivateMasterMission();
    s.missionsCircleCounter = SaturatingAdd(s.missionsCircleCounter, 1);
    RestartTimer();
    // Called last, when the list, the master, the counter and the store already agree.
    Events::ActiveMissionsListReset.Call();
}

void MissionsManager::CheckCycle() {
    EnsureInitialized();
    ClampFutureTimes();
    const MissionsConfig& config = *Manager::state().missionConfig;
    if (GetElapsedTime() < config.cycleUpdateTime) return;
    // When unclaimed missions may stay, RestartTimer gives the same list another full cycle time
    // with its progress kept.
    if (config.shouldResetWhenNotAllCompleted || IsAllActiveMissionsCompleted())
        CreateNewActiveMissionsList();
    else
        RestartTimer();
}

void MissionsManager::RegisterAutoShow() {
    EnsureInitialized();
    Manager::state().autoShowTimestamp = Now();
    Save();
}

bool MissionsManager::IsAutoShowNeeded() {
    EnsureInitialized();
    return Now() - Manager::state().autoShowTimestamp > timeBetweenAutoShows;
}

void MissionsManager::ActivateRandomMissions() {
    EnsureInitialized();
    State& s = Manager::state();
    std::vector<BaseMission*> regular;
    for (BaseMission* mission : s.loadOrder)
        if (!dynamic_cast<MasterMission*>(mission)) regular.push_back(mission);
    const auto count = static_cast<std::size_t>(s.missionConfig->activeMissionsCount);
    // Tested before the reset, so a failure leaves the current list untouched.
    if (count > regular.size()) throw Exception("Active missions count > all missions count");
    // Just the regular missions change; the master, the counters and the timer stay as they are.
    for (BaseMission* mission : s.activeMissions) mission->ResetMission();
    s.activeMissions.clear();
    const std::vector<BaseMission*> drawn = Shuffled(std::span<BaseMission* const>(regular));
    // Taking the first ones of a shuffled copy cannot draw the same mission twice.
    for (std::size_t i = 0; i < count; ++i) {
        drawn[i]->ActivateMission();
        s.activeMissions.push_back(drawn[i]);
    }
    Save();
}

void MissionsManager::Save() {
    EnsureInitialized();
    const State& s = Manager::state();
    // Missions outside the cycle are saved too, which is how the None of a silent reset reaches
    // the store.
    for (BaseMission* mission : s.loadOrder) mission->Save();
    WriteTime(autoShowTimestampStorageKey, s.autoShowTimestamp);
    WriteTime(missionsCreateTimeStorageKey, s.lastMissionsCreateTime);
    StorageManager::SetInt(missionsCircleCounterStorageKey, s.missionsCircleCounter);
    StorageManager::SetInt(passMissionCirclesCounterStorageKey, s.passMissionCirclesCounter);
    StorageManager::Save();
}

}  // namespace Tavrin::Application::Managers

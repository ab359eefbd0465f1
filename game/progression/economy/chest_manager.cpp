/*
 * Runs the chest room on one shared State: tables of chest types and coins, and counters for keys,
 * visits, turn and step. The tables are loaded from the authored file at start and may later be
 * replaced by a remote text; both have to pass CheckTables. Entering the room resets the counters
 * of the visit and shuffles the tables. Each opening reads the chest at the current turn and step,
 * then advances the step, while the turn moves in RestoreKeys. Keys and visits are stored; turn,
 * step and closed chests live in memory alone.
 */
#include "game/progression/economy/chest_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/data/data.h"
#include "framework/core/collections.h"
#include "framework/core/exception.h"
#include "framework/core/saturating.h"
#include "framework/core/state_subscriptions.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/managers/storage_manager.h"
#include "framework/resources/resource_text.h"
#include "game/events.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/items/items_manager.h"

namespace Tavrin::Application::Managers {

namespace {

using Tavrin::Managers::StorageManager;
using ChestData = ChestManager::ChestData;
using ChestType = ChestManager::ChestType;

constexpr std::string_view kName = "Tavrin.Application.Managers.ChestManager";

struct State {
    ChestData chestData;
    int currentKeysCount = 0;
    int currentClosedChestsCount = 0;
    // -1 stands for no visit yet: the first entry adds one, and the resulting 0 picks
    // currencies[0].
    int currentShowCount = -1;
    // Grows through the whole visit and is wrapped when read: after four openings it is 4, which
    // WrapStep turns into step 1.
    int currentStep = 0;
    // Raised by RestoreKeys, not by the third opening, so a fourth opening without it would read
    // step 0 of the same turn again.
    int currentTurn = 0;
};
using Manager = StaticManager<State>;

// t − floor(t / 3) · 3: the step within its turn, also for a count driven below zero.
int WrapStep(int step) {
    // Floor is used because % keeps the sign of a negative step: for -1 the floor of -0.33 is -1,
    // giving -1 + 3 = 2, where -1 % 3 would give -1.
    const int steps = ChestManager::stepsPerTurn;
    return step - static_cast<int>(std::floor(static_cast<double>(step) / steps)) * steps;
}

// Made for at(): the largest size_t lies past the end of a vector, so at() throws
// std::out_of_range.
std::size_t Index(int value) {
    // A negative index reads as out of range rather than wrapping to a huge one silently.
    return value < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(value);
}

// The state is touched only in the last line, so a text that fails on the way leaves the current
// tables in place. Turn and step are not reset by a replacement, and the new tables keep the
// text's order until the next entry shuffles them.
void OnRemoteParametersReceived(std::string text) {
    ChestManager::ChestDataContainer container;
    try {
        engine::data::ReadYaml(text, container, "RemoteParametersReceived");
    } catch (const std::exception& e) {
        spdlog::error("Chests: remote parameters are unreadable: {}", e.what());
        return;
    }
    // Tested before CheckTables, so tables not marked remote are ignored without an error in the
    // log.
    if (!container.chestData.isRemote) return;
    if (const std::optional<std::string> fault = ChestManager::CheckTables(container.chestData)) {
        spdlog::error("Chests: remote tables refused, the authored ones stay: {}", *fault);
        return;
    }
    Manager::state().chestData = std::move(container.chestData);
}

Subscriptions& Handlers() {
    static Subscriptions handlers(
        kName, {Subscriptions::On(Events::RemoteParametersReceived, &OnRemoteParametersReceived)});
    return handlers;
}

// Kept apart from Handlers because its lifetime differs: BindHandlers binds it and ForgetChests
// unbinds it.
StateSubscriptions& UIHandlers() {
    static StateSubscriptions handlers(kName, StateSubscriptions::kUIState,
                                       {{"UIStateChestEnter", &ChestManager::UIStateChestEnter}});
    return handlers;
}

// The reset hook of kManager. After it, BindHandlers has to run again before entering the room
// counts as a visit.
void ForgetChests(State&) {
    UIHandlers().Unbind();
}

constexpr Manager::Definition kManager{.handlers = &Handlers, .reset = &ForgetChests};

// Throws where the remote handler only logs, since at start there are no earlier tables to fall
// back on.
ChestData LoadTables() {
    const std::string path(ChestManager::dataFilePath);
    const std::optional<std::string> text = ResourceText::Read(path);
    if (!text) throw Exception("Chests: no tables at \"" + path + "\"");
    ChestData data;
    try {
        engine::data::ReadYaml(*text, data, path);
    } catch (const std::exception& e) {
        throw Exception("Chests: \"" + path + "\" is unreadable: " + e.what());
    }
    if (const std::optional<std::string> fault = ChestManager::CheckTables(data))
        throw Exception("Chests: \"" + path + "\": " + *fault);
    return data;
}

// Pairs each turn's types with this visit's coins position by position, shuffles the pairs and
// writes them back. Works on the tables in use, so the order carries over to the next visit.
void ResetChestsTypes() {
    ChestData& data = Manager::state().chestData;
    // Chosen through currentShowCount, so the visit must be counted before this runs. Only this
    // visit's coins are rearranged, while types is shared by all visits.
    std::vector<std::vector<int>>& coins =
        data.currencies.at(Index(ChestManager::GetCurrentTurnCurrenciesIndex()));
    for (std::size_t turn = 0; turn < data.types.size(); ++turn) {
        std::vector<ChestType>& types = data.types[turn];
        std::vector<int>& row = coins.at(turn);
        std::vector<std::pair<ChestType, int>> pairs;
        // CheckTables makes both rows 3 long; taking the shorter one keeps the indexes below valid
        // regardless.
        const std::size_t count = std::min(types.size(), row.size());
        for (std::size_t j = 0; j < count; ++j) pairs.emplace_back(types[j], row[j]);
        // Type and coins move as one: (Regular, 50), (Best, 0) can become (Best, 0), (Regular,
        // 50), but never (Regular, 0), (Best, 50).
        Shuffle(pairs);
        for (std::size_t j = 0; j < count; ++j) std::tie(types[j], row[j]) = pairs[j];
    }
}

}  // namespace

const engine::data::FieldTable<ChestData>& ChestData::Fields() {
    static const engine::data::FieldTable<ChestData> table{{"isRemote", &ChestData::isRemote},
                                                           {"types", &ChestData::types},
                                                           {"currencies", &ChestData::currencies}};
    return table;
}

const engine::data::FieldTable<ChestManager::ChestDataContainer>& ChestManager::ChestDataContainer::Fields() {
    static const engine::data::FieldTable<ChestDataContainer> table{
        {"chestData", &ChestDataContainer::chestData}};
    return table;
}

// Stops at the first fault. types goes first because its turn count is the measure for every
// visit: with 3 turns there, each currencies[show] needs 3 rows of 3 numbers.
std::optional<std::string> ChestManager::CheckShape(const ChestData& data) {
    const auto steps = static_cast<std::size_t>(stepsPerTurn);
    if (data.types.empty()) return "types has no turn";
    for (std::size_t turn = 0; turn < data.types.size(); ++turn)
        if (data.types[turn].size() != steps)
            return "types[" + std::to_string(turn) + "] has " + std::to_string(data.types[turn].size()) +
                   " steps, not " + std::to_string(steps);
    if (data.currencies.empty()) return "currencies has no visit";
    for (std::size_t show = 0; show < data.currencies.size(); ++show) {
        const auto& turns = data.currencies[show];
        if (turns.size() != data.types.size())
            return "currencies[" + std::to_string(show) + "] has " + std::to_string(turns.size()) +
                   " turns, types has " + std::to_string(data.types.size());
        for (std::size_t turn = 0; turn < turns.size(); ++turn)
            if (turns[turn].size() != steps)
                return "currencies[" + std::to_string(show) + "][" + std::to_string(turn) + "] has " +
                       std::to_string(turns[turn].size()) + " steps, not " + std::to_string(steps);
    }
    return std::nullopt;
}

std::optional<std::string> ChestManager::CheckRanges(const ChestData& data) {
    const auto outside = [](std::string what, std::size_t value, std::size_t min, std::size_t max) {
        return what + " " + std::to_string(value) + " is outside " + std::to_string(min) + " to " +
               std::to_string(max);
    };
    // turnsPlayed is 9 / 3 = 3, so 3 to 10 turns pass and 2 or 11 are refused. The lower bound
    // keeps turns 0 to 2, those of a full visit, inside the table.
    if (data.types.size() < turnsPlayed || data.types.size() > maxTurns)
        return outside("the count of turns", data.types.size(), turnsPlayed, maxTurns);
    // Only the upper limit is tested; the lower limit of 1 in the message is already ensured by
    // CheckShape, which refuses empty currencies.
    if (data.currencies.size() > maxVisits)
        return outside("the count of visits", data.currencies.size(), 1, maxVisits);
    for (std::size_t show = 0; show < data.currencies.size(); ++show)
        for (std::size_t turn = 0; turn < data.currencies[show].size(); ++turn)
            for (std::size_t step = 0; step < data.currencies[show][turn].size(); ++step) {
                const int coins = data.currencies[show][turn][step];
                if (coins < 0 || coins > maxChestCoins)
                    return "currencies[" + std::to_string(show) + "][" + std::to_string(turn) + "][" +
                           std::to_string(step) + "] " + std::to_string(coins) + " is outside 0 to " +
                           std::to_string(maxChestCoins);
            }
    return std::nullopt;
}

std::optional<std::string> ChestManager::CheckTables(const ChestData& data) {
    if (std::optional<std::string> fault = CheckShape(data)) return fault;
    return CheckRanges(data);
}

void ChestManager::EnsureInitialized() {
    Manager::StartOnceLoaded(kManager, [](State& s) {
        s.chestData = LoadTables();
        // Read through their ranges: a count below zero is a save no game of ours wrote.
        s.currentKeysCount = std::max(0, StorageManager::GetInt(keysStorageKey, 0));
        // The floor is -1, not 0 as for the keys: starting from 0, the first entry would count 1
        // and pass over the first row of coins.
        s.currentShowCount = std::max(-1, StorageManager::GetInt(showsStorageKey, -1));
    });
}

void ChestManager::BindHandlers() {
    EnsureInitialized();
    UIHandlers().Bind();
}

bool ChestManager::IsAvailable() {
    // Asks for the keys of a whole turn, as its three openings spend one each.
    return GetCurrentKeysCount() > 2;
}

// Sets no ceiling: keys above 3 stay counted and stored until entering the room or RestoreKeys
// sets the count to 3.
void ChestManager::AddKeys(int v) {
    EnsureInitialized();
    Manager::state().currentKeysCount = SaturatingAdd(Manager::state().currentKeysCount, v);
    Save();
}

// Does not stop at zero: taking 1 from 0 stores -1, which HaveKeys reports as no keys and the next
// start reads as 0.
void ChestManager::RemoveKeys(int v) {
    EnsureInitialized();
    Manager::state().currentKeysCount = SaturatingSub(Manager::state().currentKeysCount, v);
    Save();
}

// Moves the turn and leaves the step alone: after three openings the step is 3, which wraps to 0,
// so the next chest is types[1][0].
void ChestManager::RestoreKeys() {
    EnsureInitialized();
    Manager::state().currentTurn += 1;
    Manager::state().currentKeysCount = maxKeysCount;
    Save();
    Events::KeysRestored.Call();
}

ChestManager::ChestType ChestManager::OpenChest() {
    // Read before the step advances; afterwards GetCurrentChestType would name the next chest.
    const ChestType type = GetCurrentChestType();
    RemoveKeys(1);
    State& s = Manager::state();
    s.currentStep += 1;
    s.currentClosedChestsCount -= 1;
    if (type == ChestType::Best) {
        // With every driver skin unlocked the room has paid the chest's coins instead.
        if (IsBaseBestRewardAvailable()) UnlockBaseBestReward();
        Events::BestChestOpened.Call();
    }
    // Raised last, so listeners find the key spent, the step advanced and a Best chest's skin
    // already handled.
    Events::ChestOpened.Call();
    return type;
}

ChestManager::ChestInfo ChestManager::OpenChestAndPay() {
    // Opened first so that the saves made by CurrencyManager::Add and by RemoveKeys within
    // OpenChest both fall inside it.
    StorageManager::Transaction opening;
    ChestInfo opened = GetCurrentChestInfo();
    // Asked before OpenChest, which may unlock the last skin: with one still locked, asking
    // afterwards would find none and treat this chest as one that pays coins.
    if (opened.chestType == ChestType::Best && IsBaseBestRewardAvailable())
        opened.currency = 0;
    else
        CurrencyManager::Add(opened.currency);
    OpenChest();
    return opened;
}

// The step wraps but the turn does not: at() throws once currentTurn passes the last turn in the
// table.
ChestManager::ChestType ChestManager::GetCurrentChestType() {
    EnsureInitialized();
    const State& s = Manager::state();
    return s.chestData.types.at(Index(s.currentTurn)).at(Index(WrapStep(s.currentStep)));
}

int ChestManager::GetCurrentChestCurrency() {
    return GetCurrentTurnCurrencies().at(Index(WrapStep(Manager::state().currentStep)));
}

ChestManager::ChestInfo ChestManager::GetCurrentChestInfo() {
    return {GetCurrentChestType(), GetCurrentChestCurrency()};
}

// With 4 rows, a show count of -1 gives row 0, 2 gives row 2 and 9 gives row 3. CheckShape refuses
// empty currencies, which keeps the upper bound at 0 or more, as std::clamp requires.
int ChestManager::GetCurrentTurnCurrenciesIndex() {
    EnsureInitialized();
    const State& s = Manager::state();
    // Both ways: before the first visit (or from a save below it) the first row.
    return std::clamp(s.currentShowCount, 0, static_cast<int>(s.chestData.currencies.size()) - 1);
}

// Gives the whole visit's coins as [turn][step]; GetCurrentTurnCurrencies narrows them to one
// turn. The reference points into the tables in use, so it must not be held across a remote
// replacement.
const std::vector<std::vector<int>>& ChestManager::GetCurrentStepCurrencies() {
    return Manager::state().chestData.currencies.at(Index(GetCurrentTurnCurrenciesIndex()));
}

const std::vector<int>& ChestManager::GetCurrentTurnCurrencies() {
    return GetCurrentStepCurrencies().at(Index(Manager::state().currentTurn));
}

bool ChestManager::IsBaseBestRewardAvailable() {
    return ItemsManager::GetLockedDriverSkinsCount() > 0;
}

void ChestManager::UnlockBaseBestReward() {
    ItemsManager::UnlockNextDriverSkin();
}

bool ChestManager::HaveKeys() {
    return GetCurrentKeysCount() > 0;
}
bool ChestManager::HaveClosedChests() {
    return GetClosedChestsCount() > 0;
}
int ChestManager::GetCurrentKeysCount() {
    EnsureInitialized();
    return Manager::state().currentKeysCount;
}
int ChestManager::GetClosedChestsCount() {
    EnsureInitialized();
    return Manager::state().currentClosedChestsCount;
}
int ChestManager::GetCurrentTurn() {
    EnsureInitialized();
    return Manager::state().currentTurn;
}
int ChestManager::GetCurrentStepIndex() {
    EnsureInitialized();
    return WrapStep(Manager::state().currentStep);
}
int ChestManager::GetCurrentShowCount() {
    EnsureInitialized();
    return Manager::state().currentShowCount;
}
const ChestData& ChestManager::GetChestData() {
    EnsureInitialized();
    return Manager::state().chestData;
}

void ChestManager::Save() {
    EnsureInitialized();
    StorageManager::SetInt(keysStorageKey, Manager::state().currentKeysCount);
    StorageManager::SetInt(showsStorageKey, Manager::state().currentShowCount);
    StorageManager::Save();
}

void ChestManager::UIStateChestEnter() {
    EnsureInitialized();
    State& s = Manager::state();
    // Has to precede ResetChestsTypes, which picks the coins to shuffle by this count.
    s.currentShowCount = SaturatingAdd(s.currentShowCount, 1);
    s.currentTurn = 0;
    s.currentStep = 0;
    s.currentKeysCount = maxKeysCount;  // keys above 3 are dropped
    s.currentClosedChestsCount = maxChestsCount;
    ResetChestsTypes();
    // Saved on entry: a kill in the room must not hand the dropped keys back or replay the visit.
    Save();
}

}  // namespace Tavrin::Application::Managers

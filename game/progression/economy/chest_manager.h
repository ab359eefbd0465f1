#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/codec.h"
#include "engine/data/field_table.h"

namespace Tavrin::Application::Managers {

// The chest room: the keys collected one per level, and what each of the nine chests pays. The
// contents do not depend on the chest tapped: they come from authored tables, shuffled at every
// entry and taken one per opening. A turn is three openings; a rewarded ad gives three more keys
// and the next turn.
class ChestManager {
  public:
    enum class ChestType : std::int32_t { Regular = 0, Best = 1 };
    friend constexpr std::span<const engine::data::EnumName<ChestType>> EnumNames(ChestType) {
        return kChestTypeNames;
    }

    // The room's tables.
    struct ChestData {
        bool isRemote = false;                      // in a remote text: the tables replace the ones in use
        std::vector<std::vector<ChestType>> types;  // types[turn][step]
        std::vector<std::vector<std::vector<int>>> currencies;  // currencies[show][turn][step]
        static const engine::data::FieldTable<ChestData>& Fields();
    };
    // The shape looked for in a remote-parameters text.
    struct ChestDataContainer {
        ChestData chestData;
        static const engine::data::FieldTable<ChestDataContainer>& Fields();
    };
    struct ChestInfo {
        ChestType chestType = ChestType::Regular;
        int currency = 0;
    };

    static constexpr std::string_view dataFilePath = "Settings/settings.chest";
    static constexpr std::string_view showsStorageKey = "values.chest.shows";
    static constexpr std::string_view keysStorageKey = "values.keys";
    static constexpr int maxKeysCount = 3;
    static constexpr int maxChestsCount = 9;
    static constexpr int stepsPerTurn = 3;

    // Reads the tables and the stored keys (0 or more) and visits (-1 or more), then joins
    // RemoteParametersReceived, once.
    // Tables of the wrong shape fail naming the file and the row.
    static void EnsureInitialized();
    // Binds UIStateChestEnter to the UI machine's "Chest" state.
    static void BindHandlers();

    // What is wrong with the tables' shape (every turn with 3 steps, every visit with a coin row
    // per turn); nothing when they are sound.
    static std::optional<std::string> CheckShape(const ChestData& data);
    // Coins a chest may pay, and how many turns and visits the tables may hold.
    static constexpr int maxChestCoins = 100'000;
    static constexpr int turnsPlayed = maxChestsCount / stepsPerTurn;
    static constexpr int maxTurns = 10;
    static constexpr int maxVisits = 1000;
    // What is outside its range in tables of a sound shape (fewer turns than a visit plays, more
    // turns or visits than the limits, coins below 0 or above maxChestCoins), naming the first
    // place; nothing when every value is sane.
    static std::optional<std::string> CheckRanges(const ChestData& data);
    // The shape, then the ranges.
    static std::optional<std::string> CheckTables(const ChestData& data);

    static bool IsAvailable();  // more than 2 keys
    static void AddKeys(int v);
    static void RemoveKeys(int v);
    // The next turn with 3 keys, saved, then KeysRestored.
    static void RestoreKeys();
    // Spends a key and advances the step; a Best chest unlocks the next driver skin while one is
    // locked. Raises BestChestOpened (Best only) and ChestOpened; returns the type opened.
    static ChestType OpenChest();
    // An opening as the room makes it, in one write: the chest's coins paid (a Best chest with a
    // driver skin still locked gives the skin instead, and pays nothing), then OpenChest, so a kill
    // leaves the spent key and the prize together. Returns what was opened and paid.
    static ChestInfo OpenChestAndPay();

    static ChestType GetCurrentChestType();
    static int GetCurrentChestCurrency();
    static ChestInfo GetCurrentChestInfo();
    // visits - 1 held to the rows there are: the last row is the one every later visit keeps
    // paying, and a count below the first visit reads the first.
    static int GetCurrentTurnCurrenciesIndex();
    static const std::vector<std::vector<int>>& GetCurrentStepCurrencies();
    static const std::vector<int>& GetCurrentTurnCurrencies();

    static bool IsBaseBestRewardAvailable();
    static void UnlockBaseBestReward();

    static bool HaveKeys();
    static bool HaveClosedChests();
    static int GetCurrentKeysCount();
    static int GetClosedChestsCount();
    static int GetCurrentTurn();
    static int GetCurrentStepIndex();  // the step within the turn, 0 … 2
    static int GetCurrentShowCount();
    static const ChestData& GetChestData();

    // Writes the keys and the visit counter, then flushes.
    static void Save();

    // Entering the room: one more visit, turn and step 0, 3 keys, 9 closed chests, the tables
    // shuffled for this visit; saved at once.
    static void UIStateChestEnter();

  private:
    static constexpr engine::data::EnumName<ChestType> kChestTypeNamesData[] = {
        {"Regular", ChestType::Regular}, {"Best", ChestType::Best}};
    static constexpr std::span<const engine::data::EnumName<ChestType>> kChestTypeNames{kChestTypeNamesData};
};

}  // namespace Tavrin::Application::Managers

/*
 * Plays six kinds of player change against the game's managers, each as a flow that hands out one
 * tap at a time. MakeFlow installs the clock and picks the flow; its Start brings up the managers,
 * and then Next, the tap's make and State are called in turn. Next reads the current values and
 * writes down the state the tap should leave, while the change itself waits in the tap's lambda;
 * only the race of the finish flow is partly played inside Next. The flows share one clock, and
 * their states all open with the coin balance.
 */
#include "save_loop/flows.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/core/events.h"
#include "framework/core/times.h"
#include "framework/entities/node.h"
#include "framework/managers/rewards_manager.h"
#include "framework/managers/storage_manager.h"
#include "game/events.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/progression/economy/chest_manager.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/economy/upgrades.h"
#include "game/progression/economy/upgrades_manager.h"
#include "game/progression/items/groups.h"
#include "game/progression/items/items_manager.h"
#include "game/progression/missions/base_mission.h"
#include "game/progression/missions/missions_manager.h"
#include "game/progression/race_facts.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/locations_manager.h"
#include "game/world_events.h"

namespace tavrin::test::flow_loop {

namespace {

using namespace Tavrin::Application::Managers;
using Tavrin::Managers::RewardsManager;
using Tavrin::Managers::StorageManager;
namespace Items = Tavrin::Application::Items;

// The loop's wall clock, in seconds; each flow sets it where its taps need it.
std::int64_t nowSeconds = 1'800'000'000;

// The clock handed to the game counts milliseconds: 1800000000 seconds become 1800000000000, which
// needs the 64-bit type.
std::int64_t NowMs() {
    return nowSeconds * 1000;
}

// The leading space lets the pieces be chained, as in "coins=5 index=2". States are compared as
// whole text, so an expected state must list the same names in the same order as State does.
std::string Value(const char* name, long long value) {
    return std::string(" ") + name + "=" + std::to_string(value);
}

int Owned(Items::BaseGroup& group) {
    return static_cast<int>(group.GetUnlockedItems().size());
}

// ---- Daily claim -----------------------------------------------------------------------------
// The day passes, the step falls due, the player claims it; again and again through the circles.
class Daily : public Flow {
  public:
    void Start() override {
        ItemsManager::EnsureInitialized();
        CurrencyManager::EnsureInitialized();
        // The clock stands at the current step's due time: claimable when not claimed yet.
        const int due = StorageManager::GetInt(RewardsManager::latestTimeStorageKey, 0);
        // Zero means that no time is stored yet, and the default clock stays. The clock is moved
        // before RewardsManager starts, so a restart resumes at the stored step and not at the
        // default moment.
        if (due != 0) nowSeconds = due;
        RewardsManager::EnsureInitialized();
        Tavrin::Events::ApplicationLoaded.Call();
    }
    std::string State() override {
        return CoinsState() + Value("index", RewardsManager::GetCurrentIndex()) +
               Value("circle", RewardsManager::GetCurrentCircle()) +
               Value("received", RewardsManager::IsCurrentStepRewardReceived()) +
               Value("gliders", Owned(gliders()));
    }
    // Two taps alternate: while a reward is available it is claimed, otherwise time moves on until
    // the next step falls due.
    Tap Next() override {
        if (RewardsManager::GetState() != RewardsManager::State::Available) {
            // A day on, the next step falls due: the index moves on (into the next circle past the
            // last step) and waits to be claimed.
            int index = RewardsManager::GetCurrentIndex() + 1, circle = RewardsManager::GetCurrentCircle();
            // With seven steps, index 6 of circle 0 moves to 7, which is past the end, so index 0
            // of circle 1 is expected.
            if (index >= static_cast<int>(RewardsManager::GetRewardsData().stepValues.size())) {
                index = 0;
                ++circle;
            }
            const std::string expected = CoinsState() + Value("index", index) + Value("circle", circle) +
                                         Value("received", 0) + Value("gliders", Owned(gliders()));
            return {expected, [] {
                        // The clock jumps to exactly one interval after the stored time. CheckStep
                        // has to come after the jump, as it is the call that is expected to move
                        // the index.
                        nowSeconds = StorageManager::GetInt(RewardsManager::latestTimeStorageKey) +
                                     RewardsManager::GetRewardsData().timeBetweenSteps;
                        RewardsManager::CheckStep();
                    }};
        }
        // What the step's cell shows: its coins, or a daily glider while one is locked (coins
        // when every one is owned).
        const int step = RewardsManager::GetCurrentStepValue().stepRewardCurrency;
        // A step with a positive amount pays coins. At zero or below it gives a glider while one
        // is locked, and the default amount once none is. So a step of 0 expects one more glider
        // and no coins, or else defaultStepRewardCurrency.
        const bool glider = step <= 0 && !gliders().GetLockedItems().empty();
        const int coins = glider     ? 0
                          : step > 0 ? step
                                     : RewardsManager::GetRewardsData().defaultStepRewardCurrency;
        // A claim leaves the index and the circle alone; only the received mark and the reward
        // change.
        const std::string expected = "coins=" + std::to_string(CurrencyManager::Get() + coins) +
                                     Value("index", RewardsManager::GetCurrentIndex()) +
                                     Value("circle", RewardsManager::GetCurrentCircle()) +
                                     Value("received", 1) +
                                     Value("gliders", Owned(gliders()) + (glider ? 1 : 0));
        // The choice is captured by value, so the reward given is the one announced even though
        // the tap runs after Next has returned.
        return {expected, [glider, coins] {
                    RewardsManager::ReceiveReward([glider, coins] {
                        if (!glider) {
                            CurrencyManager::Add(coins);
                            return;
                        }
                        // The index is read before the unlock, since the unlocked item leaves the
                        // locked list and its front would then be another glider.
                        const int index = gliders().GetLockedItems().front()->index;
                        gliders().UnlockItem(index);
                        gliders().SelectItem(index);
                    });
                }};
    }

  private:
    static Items::DailyGliderSkinsGroup& gliders() {
        return ItemsManager::GetGroup<Items::DailyGliderSkinsGroup>();
    }
};

// ---- Finish payout ---------------------------------------------------------------------------
// A race: coins picked up, the landing counts the level, the panel's collect shows the coins.
class Finish : public Flow {
  public:
    // The quote in Next and the collection in the tap must use the same multiplier, or the coins
    // paid would differ from those announced.
    static constexpr float kMultiplier = 1.5f;

    void Start() override {
        Tavrin::Application::Progression::SetRaceFacts(
            {.playerCurrencyMultiplier = [] { return kMultiplier; }});
        Tavrin::Application::Controllers::GlobalStateMachine::CreateInstance();
        CurrencyManager::EnsureInitialized();
        LevelsManager::EnsureInitialized();
        LevelsManager::BindHandlers();
        LocationsManager::EnsureInitialized();
        Tavrin::Events::RequestReset();
    }
    std::string State() override {
        return CoinsState() + Value("level", LevelsManager::currentSavedLevelIndex());
    }
    // The race is reset, entered and its coins picked up here and not in the tap, because the
    // payout can be quoted only once the coins are collected.
    Tap Next() override {
        Tavrin::Events::RequestReset();
        StatesManager::ChangeGlobalState<Tavrin::Application::Controllers::GlobalStateMachine::Game>();
        // The count varies with the level, from 3 to 11: level 0 gives 3, level 8 gives 11 and
        // level 9 gives 3 again. It is never zero, so every race has coins to pay out.
        const int coins = 3 + LevelsManager::currentSavedLevelIndex() % 9;
        for (int i = 0; i < coins; ++i) Tavrin::Application::WorldEvents::CoinCollected.Call(nullptr);
        // What the finish panel will show and the landing pays.
        const int payout = CurrencyManager::GetLevelPayout(kMultiplier);
        const std::string expected = "coins=" + std::to_string(CurrencyManager::Get() + payout) +
                                     Value("level", LevelsManager::currentSavedLevelIndex() + 1);
        // One tap covers both the level count and the payout, so the expected state changes both
        // values together. The panel node lives only until the tap returns.
        return {expected, [] {
                    LevelsManager::PerformLevelSucceed();
                    Tavrin::Entities::Node panel;
                    CurrencyManager::CollectLevelPayout(kMultiplier, panel);
                }};
    }
};

// ---- Upgrade purchase ------------------------------------------------------------------------
// The cards' paid upgrades in turn, and coins from a win whenever the price is out of reach.
class Upgrade : public Flow {
  public:
    void Start() override {
        CurrencyManager::EnsureInitialized();
        UpgradesManager::GetUpgrade<BoostUpgrade>();
    }
    std::string State() override {
        return CoinsState() + Value("boost", boost().GetCurrentLevel()) +
               Value("score", score().GetCurrentLevel());
    }
    // The upgrade with the lower level is bought next, and boost goes first on a tie: from 0 and 0
    // boost is bought, from 1 and 0 score, and from 1 and 1 boost again.
    Tap Next() override {
        BaseUpgrade& sold = boost().GetCurrentLevel() <= score().GetCurrentLevel() ? boost() : score();
        const int cost = sold.GetCurrentUpgradeCost();
        const int balance = CurrencyManager::Get();
        // A balance equal to the price is enough to buy. One win need not cover the price: with
        // 1000 coins and a price of 12000, three taps in a row add 5000 each, and the purchase
        // follows at 16000.
        if (balance < cost) {
            constexpr int kWin = 5000;
            return {"coins=" + std::to_string(balance + kWin) + Value("boost", boost().GetCurrentLevel()) +
                        Value("score", score().GetCurrentLevel()),
                    [] { CurrencyManager::Add(kWin); }};
        }
        // Comparing addresses works because GetUpgrade returns a reference to the same object on
        // each call.
        const bool isBoost = &sold == &boost();
        const std::string expected = "coins=" + std::to_string(balance - cost) +
                                     Value("boost", boost().GetCurrentLevel() + (isBoost ? 1 : 0)) +
                                     Value("score", score().GetCurrentLevel() + (isBoost ? 0 : 1));
        // The capture refers to the manager's own upgrade and not to a local copy, so that object
        // must still exist when the tap is made.
        return {expected, [&sold] { sold.Purchase(); }};
    }

  private:
    static BaseUpgrade& boost() { return UpgradesManager::GetUpgrade<BoostUpgrade>(); }
    static BaseUpgrade& score() { return UpgradesManager::GetUpgrade<ScoreUpgrade>(); }
};

// ---- Chest room ------------------------------------------------------------------------------
// Keys from levels, a visit, every chest of the visit opened with the turns' keys.
class Chest : public Flow {
  public:
    void Start() override {
        ItemsManager::EnsureInitialized();
        CurrencyManager::EnsureInitialized();
        ChestManager::EnsureInitialized();
    }
    std::string State() override {
        return StateWith(CurrencyManager::Get(), ChestManager::GetCurrentKeysCount(),
                         ChestManager::GetCurrentShowCount(), Owned(drivers()));
    }
    // The order of the checks is the course of a visit: open chests while keys last, refill the
    // keys while turns remain, then leave, gather keys and enter again.
    Tap Next() override {
        const int coins = CurrencyManager::Get(), keys = ChestManager::GetCurrentKeysCount(),
                  shows = ChestManager::GetCurrentShowCount(), owned = Owned(drivers());
        // Being in the room is remembered only by this object. After a restart it is false, so the
        // first tap gathers keys or enters and does not open a chest, whatever the managers have
        // stored.
        if (inRoom_ && ChestManager::HaveKeys() && ChestManager::HaveClosedChests()) {
            // What the slot shows: the chest's coins, or a driver skin from a Best chest.
            const ChestManager::ChestInfo chest = ChestManager::GetCurrentChestInfo();
            // A Best chest gives a skin only while its base reward is available; otherwise it pays
            // its coins like other chests. Either way one key is spent, and just one of the two
            // values, coins or drivers, goes up.
            const bool skin =
                chest.chestType == ChestManager::ChestType::Best && ChestManager::IsBaseBestRewardAvailable();
            return {StateWith(coins + (skin ? 0 : chest.currency), keys - 1, shows, owned + (skin ? 1 : 0)),
                    [] { ChestManager::OpenChestAndPay(); }};
        }
        // With closed chests left, this is reached only when the keys have run out. The refill is
        // expected to set the count to the maximum. From turn 2 on there is no refill, and the
        // visit ends with chests still closed.
        if (inRoom_ && ChestManager::HaveClosedChests() && ChestManager::GetCurrentTurn() < 2)
            return {StateWith(coins, ChestManager::maxKeysCount, shows, owned),
                    [] { ChestManager::RestoreKeys(); }};
        inRoom_ = false;
        // The keys are added to those still held: with a maximum of 3 and 1 key left, 4 are
        // announced. The count is then at least the maximum, so the next tap enters the room.
        if (keys < ChestManager::maxKeysCount)
            return {StateWith(coins, keys + ChestManager::maxKeysCount, shows, owned),
                    [] { ChestManager::AddKeys(ChestManager::maxKeysCount); }};
        // Entering is expected to leave exactly the maximum number of keys, even when more were
        // held, and to count one more show.
        return {StateWith(coins, ChestManager::maxKeysCount, shows + 1, owned), [this] {
                    ChestManager::UIStateChestEnter();
                    // Set inside the tap and not in Next, so the flow counts itself in the room
                    // only after the visit has really begun. The captured pointer requires the
                    // flow to outlive the tap.
                    inRoom_ = true;
                }};
    }

  private:
    // State and Next both write through this function, which keeps the names and their order the
    // same on both sides of the comparison.
    static std::string StateWith(int coins, int keys, int shows, int owned) {
        return "coins=" + std::to_string(coins) + Value("keys", keys) + Value("shows", shows) +
               Value("drivers", owned);
    }
    static Items::DriverSkinsGroup& drivers() { return ItemsManager::GetGroup<Items::DriverSkinsGroup>(); }
    bool inRoom_ = false;
};

// ---- Mission claim ---------------------------------------------------------------------------
// Each mission of the day reaches its target and is claimed; then the next day's list.
class Mission : public Flow {
  public:
    void Start() override {
        // One moment for every start: the day's cycle never ends by itself here.
        nowSeconds = 1'800'000'000;
        ItemsManager::EnsureInitialized();
        CurrencyManager::EnsureInitialized();
        MissionsManager::EnsureInitialized();
    }
    // With a null pointer no mission is shown as claimed, so each one appears in its real state.
    std::string State() override { return StateWith(CurrencyManager::Get(), nullptr); }
    // The first unclaimed mission that pays coins is taken. When none is left, the tap asks for a
    // new list.
    Tap Next() override {
        for (BaseMission* mission : MissionsManager::GetActiveMissions()) {
            auto* paying = dynamic_cast<MissionWithCoinReward*>(mission);
            // Missions without a coin reward are passed over. They still appear in the state, but
            // do not hold back the next list.
            if (paying == nullptr || mission->IsMissionCompleted()) continue;
            // What the mission's row shows on its claim button.
            return {StateWith(CurrencyManager::Get() + paying->GetCoinsReward(), mission), [paying] {
                        // The call takes the amount still missing and not the target itself: a
                        // mission at 4 of 10 is given 6. One that is no longer in progress skips
                        // this and is only claimed.
                        if (paying->GetMissionState() == MissionState::InProgress)
                            paying->UpdateValue(paying->GetReachValue() - paying->GetCurrentValue());
                        paying->CompleteMission(nullptr);
                    }};
        }
        // The new list is unknown before the tap, so the star limits the comparison to the part
        // before the first space: "coins=120 *" accepts "coins=120 cycle=4" with whatever missions
        // follow.
        return {"coins=" + std::to_string(CurrencyManager::Get()) + " *",
                [] { MissionsManager::CreateNewActiveMissionsList(); }};
    }

  private:
    // The balance, the cycle, and each active mission's state by its name; `claimed` as Completed.
    static std::string StateWith(int coins, const BaseMission* claimed) {
        // The map sorts by name, so the text does not depend on the order in which the manager
        // lists the missions.
        std::map<std::string, int> states;
        for (const BaseMission* mission : MissionsManager::GetActiveMissions()) {
            const std::string& key = mission->currentStateKey();
            // Only the part after the last dot is kept: "a.b.Jump" becomes "Jump". A key without a
            // dot is kept whole, because npos plus one wraps to 0. Keys with the same ending would
            // share one entry.
            states[key.substr(key.rfind('.') + 1)] =
                static_cast<int>(mission == claimed ? MissionState::Completed : mission->GetMissionState());
        }
        std::string state =
            "coins=" + std::to_string(coins) + Value("cycle", MissionsManager::GetCurrentMissionsCircle());
        for (const auto& [name, value] : states) state += Value(name.c_str(), value);
        return state;
    }
};

// ---- Store ---------------------------------------------------------------------------------
// Gliders taken and worn in turn: a glider of the store's list, then a daily glider of the same
// kind, which takes the selection from the first, and back.
class Store : public Flow {
  public:
    void Start() override {
        CurrencyManager::EnsureInitialized();
        ItemsManager::EnsureInitialized();
    }
    std::string State() override {
        return StateWith(Owned(gliders()), Owned(daily()), Worn(gliders()), Worn(daily()));
    }
    // Each tap makes a single change. First a daily glider is unlocked, then store gliders until
    // two are owned, and from there on the selection moves back and forth between the two groups
    // without end.
    Tap Next() override {
        const int owned = Owned(gliders()), ownedDaily = Owned(daily());
        const int worn = Worn(gliders()), wornDaily = Worn(daily());
        // Unlocking is expected to leave both selections as they are; wearing the glider is a
        // separate tap.
        if (ownedDaily == 0) {
            const int index = daily().GetLockedItems().front()->index;
            return {StateWith(owned, 1, worn, wornDaily), [index] { daily().UnlockItem(index); }};
        }
        if (owned < 2) {
            const int index = gliders().GetLockedItems().front()->index;
            return {StateWith(owned + 1, ownedDaily, worn, wornDaily),
                    [index] { gliders().UnlockItem(index); }};
        }
        // An index of 0 or more means that a store glider is worn. Selecting a daily one must
        // clear that selection, so -1 is expected for the store group in the same tap.
        if (worn >= 0) {
            const int index = daily().GetUnlockedItems().front()->index;
            return {StateWith(owned, ownedDaily, -1, index), [index] { daily().SelectItem(index); }};
        }
        // Reached when no store glider is worn. The last unlocked one is selected, and now the
        // daily group is the one expected to fall to -1.
        const int index = gliders().GetUnlockedItems().back()->index;
        return {StateWith(owned, ownedDaily, index, -1), [index] { gliders().SelectItem(index); }};
    }

  private:
    static std::string StateWith(int owned, int ownedDaily, int worn, int wornDaily) {
        return CoinsState() + Value("owned", owned) + Value("dailyOwned", ownedDaily) + Value("worn", worn) +
               Value("dailyWorn", wornDaily);
    }
    static int Worn(Items::BaseGroup& group) { return group.GetSelectedItemIndex(); }
    static Items::GliderSkinsGroup& gliders() { return ItemsManager::GetGroup<Items::GliderSkinsGroup>(); }
    static Items::DailyGliderSkinsGroup& daily() {
        return ItemsManager::GetGroup<Items::DailyGliderSkinsGroup>();
    }
};

}  // namespace

// The coins come first in every state because Matches cuts at the first space when it compares
// coins only.
std::string CoinsState() {
    return "coins=" + std::to_string(CurrencyManager::Get());
}

// The names accepted here must agree with kFlows. An unknown name gives null, which the caller has
// to check.
std::unique_ptr<Flow> MakeFlow(std::string_view name) {
    // Installed before a flow exists, so the managers that its Start brings up already run on the
    // loop's clock and not on real time.
    Tavrin::Times::SetClock(&NowMs);
    if (name == "daily") return std::make_unique<Daily>();
    if (name == "finish") return std::make_unique<Finish>();
    if (name == "upgrade") return std::make_unique<Upgrade>();
    if (name == "chest") return std::make_unique<Chest>();
    if (name == "mission") return std::make_unique<Mission>();
    if (name == "store") return std::make_unique<Store>();
    return nullptr;
}

}  // namespace tavrin::test::flow_loop

#include "game/progression/economy/currency_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "framework/core/saturating.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/entities/canvas.h"
#include "framework/entities/ref.h"
#include "framework/managers/canvas_manager.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/storage_manager.h"
#include "game/events.h"
#include "game/progression/economy/particles_currency.h"
#include "game/progression/race_facts.h"
#include "game/world_events.h"

namespace Tavrin::Application::Managers {

namespace {

using Tavrin::Managers::StorageManager;

struct State {
    int value = 0;
    int valueDuringLevel = 0;
    bool levelFinished = false;    // the level's coins are counted: later pick-ups are not its
    std::optional<int> levelPaid;  // what the won level paid when it was counted, not yet shown
    Tavrin::Entities::Ref<Tavrin::Entities::Node> finishPoint;
};
using Manager = StaticManager<State>;

void OnPreReset() {
    State& s = Manager::state();
    s.valueDuringLevel = 0;
    s.levelFinished = false;
    s.levelPaid.reset();
}

// A won level's coins are the player's once the level is counted: they are paid with it, in the
// level's write, and the finish panel's collect only shows them flying in. Closing the game at the
// panel keeps them.
void OnLevelSucceed(int, int) {
    State& s = Manager::state();
    const int payout = CurrencyManager::Payout(s.valueDuringLevel, Progression::PlayerCurrencyMultiplier());
    s.value = SaturatingAdd(s.value, payout);
    s.levelPaid = payout;
    CurrencyManager::Save();
}

void OnLevelFinished(int) {
    Manager::state().levelFinished = true;
    CurrencyManager::Save();
}

// Coins picked up once the level is over (by bots still on the track) are no part of what the
// finish panel shows and pays.
void OnCoinCollected(Entities::Coin*) {
    if (!Manager::state().levelFinished) CurrencyManager::AddDuringLevel(1);
}

Subscriptions& Handlers() {
    static Subscriptions handlers("Tavrin.Application.Managers.CurrencyManager",
                                  {Subscriptions::On(Events::PreReset, &OnPreReset),
                                   Subscriptions::On(WorldEvents::CoinCollected, &OnCoinCollected),
                                   Subscriptions::On(Events::LevelSucceed, &OnLevelSucceed),
                                   Subscriptions::On(Events::LevelFinished, &OnLevelFinished)});
    return handlers;
}

constexpr Manager::Definition kManager{.handlers = &Handlers};

void OnFlightArrived() {
    Events::CurrencyAnimationFinished.Call();
    Events::CurrencyChanged.Call();
}

}  // namespace

void CurrencyManager::EnsureInitialized() {
    Manager::Start(kManager, [](State& s) { s.value = StorageManager::GetInt(currencyStorageKey, 0); });
}

int CurrencyManager::Get() {
    EnsureInitialized();
    return Manager::state().value;
}

int CurrencyManager::GetValueDuringLevel() {
    EnsureInitialized();
    return Manager::state().valueDuringLevel;
}

void CurrencyManager::Add(int v) {
    EnsureInitialized();
    Manager::state().value = SaturatingAdd(Manager::state().value, v);
    Events::CurrencyChanged.Call();
    Save();
}

void CurrencyManager::Remove(int v) {
    EnsureInitialized();
    Manager::state().value = SaturatingSub(Manager::state().value, v);
    Events::CurrencyChanged.Call();
}

void CurrencyManager::AddWithAnimation(int v, Tavrin::Entities::Node& targetNode) {
    EnsureInitialized();
    Manager::state().value = SaturatingAdd(Manager::state().value, v);
    Save();
    Fly(targetNode);
}

void CurrencyManager::CollectLevelPayout(float multiplier, Tavrin::Entities::Node& targetNode) {
    EnsureInitialized();
    State& s = Manager::state();
    if (s.levelPaid) {
        const int paid = *s.levelPaid;
        s.levelPaid = 0;  // shown once
        if (paid > 0) Fly(targetNode);
        return;
    }
    const int payout = GetLevelPayout(multiplier);
    if (payout > 0) AddWithAnimation(payout, targetNode);
}

void CurrencyManager::Fly(Tavrin::Entities::Node& targetNode) {
    Tavrin::Entities::Canvas* canvas = Tavrin::Managers::CanvasManager::canvas();
    Tavrin::Pool* pool = Tavrin::Managers::PoolsManager::Find(typeid(Entities::ParticlesCurrency));
    if (!canvas || !pool) {
        // No flight to show (no canvas, or no flight template): the counter updates at once.
        Events::CurrencyAnimationStarted.Call();
        OnFlightArrived();
        return;
    }
    auto place = [&](Tavrin::Entities::Node& element) {
        auto& flight = static_cast<Entities::ParticlesCurrency&>(element);
        // Over the paying widget, then on the canvas where it stands, so it flies above every panel.
        flight.SetParent(&targetNode, false);
        flight.SetLocalPosition(glm::vec3(0.f));
        flight.SetParent(canvas, true);
        flight.SetFinishAction(&OnFlightArrived);
    };
    pool->Create(place);
    Events::CurrencyAnimationStarted.Call();
}

void CurrencyManager::AddDuringLevel(int v) {
    EnsureInitialized();
    Manager::state().valueDuringLevel = SaturatingAdd(Manager::state().valueDuringLevel, v);
}

void CurrencyManager::Save() {
    EnsureInitialized();
    StorageManager::SetInt(currencyStorageKey, Manager::state().value);
    StorageManager::Save();
}

int CurrencyManager::GetLevelPayout(float multiplier) {
    return Payout(GetValueDuringLevel(), multiplier);
}

int CurrencyManager::Payout(int coins, float multiplier) {
    constexpr std::int64_t kScale = 10'000;           // ten-thousandths
    constexpr double kLargest = 1e5;                  // keeps coins × the scaled multiplier in 64 bits
    if (coins == 0 || !(multiplier > 0.f)) return 0;  // also not a number
    const auto scaled =
        static_cast<std::int64_t>(std::llround(std::min<double>(multiplier, kLargest) * kScale));
    const std::int64_t product = static_cast<std::int64_t>(coins) * scaled;
    std::int64_t whole = product / kScale;
    const std::int64_t rest = product % kScale;  // the sign of the product
    const std::int64_t twice = 2 * (rest < 0 ? -rest : rest);
    const std::int64_t away = product < 0 ? -1 : 1;
    // Past the half away from zero, at the half to the even neighbour: 3 × 1.5 pays 4, 5 × 1.5 pays 8.
    if (twice > kScale || (twice == kScale && whole % 2 != 0)) whole += away;
    return SaturatingInt(whole);
}

Tavrin::Entities::Node* CurrencyManager::currencyParticlesFinishPoint() {
    return Manager::state().finishPoint.Get();
}

void CurrencyManager::SetCurrencyParticlesFinishPoint(Tavrin::Entities::Node* point) {
    EnsureInitialized();
    Manager::state().finishPoint = Tavrin::Entities::Ref<Tavrin::Entities::Node>::To(point);
}

}  // namespace Tavrin::Application::Managers

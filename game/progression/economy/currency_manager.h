#pragma once

#include <string_view>

namespace Tavrin::Entities {
class Node;
}

namespace Tavrin::Application::Managers {

// The coin balance and the coins picked up during the level being played. Both stop at the ends
// of the int range: a balance at the top plus a win stays at the top.
class CurrencyManager {
  public:
    static constexpr std::string_view currencyStorageKey = "values.currency";

    // Reads the stored balance and subscribes, once. The balance is read here rather than at
    // ApplicationLoaded, so a payment made before the application has loaded adds to the saved
    // coins instead of overwriting them.
    static void EnsureInitialized();

    static int Get();
    static int GetValueDuringLevel();
    // Balance + v, CurrencyChanged, then Save.
    static void Add(int v);
    // Balance - v and CurrencyChanged; neither saved nor checked: the caller compares with Get()
    // first and saves afterwards.
    static void Remove(int v);
    // Balance + v and Save at once; a coin flight starts at targetNode and CurrencyChanged comes
    // when it reaches currencyParticlesFinishPoint. Without a flight to take, it comes at once.
    static void AddWithAnimation(int v, Tavrin::Entities::Node& targetNode);
    // The finish panel's collect. A won level paid its coins when it was counted (LevelSucceed, in
    // the level's write): their flight is shown now, once, and CurrencyChanged comes when it
    // lands. A lost level pays its coins at `multiplier` now, with AddWithAnimation.
    static void CollectLevelPayout(float multiplier, Tavrin::Entities::Node& targetNode);
    static void AddDuringLevel(int v);
    // Writes the balance under "values.currency" and flushes the store.
    static void Save();

    // What the level pays at the finish: Payout(the coins of the level, multiplier).
    static int GetLevelPayout(float multiplier);
    // multiplier × coins rounded to the nearest integer with halves to even, taken in decimal: the
    // multiplier is made of tenths (drums, upgrade steps) that a float holds only nearly, so it is
    // read as the decimal it stands for, to the ten-thousandth. 15 × 1.1 pays 16, 5 × 1.7 pays 8.
    // A multiplier below 0 (or not a number) pays nothing; the result stops at the int range.
    static int Payout(int coins, float multiplier);

    // The canvas point coin flights fly to; null until the currency panel sets it.
    static Tavrin::Entities::Node* currencyParticlesFinishPoint();
    static void SetCurrencyParticlesFinishPoint(Tavrin::Entities::Node* point);

  private:
    // A coin flight from targetNode to the counter; CurrencyChanged when it lands.
    static void Fly(Tavrin::Entities::Node& targetNode);
};

}  // namespace Tavrin::Application::Managers

#pragma once

#include <array>

#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"

namespace Tavrin::Application::Entities {

enum class DailyRewardsElementState { None, Coming, Complete, Current };

// One step of the daily grid: claimed, claimable now, or still to come, each its own look.
class DailyRewardsElement : public Tavrin::Entities::Node, public Tavrin::Entities::IPoolable {
  public:
    static const Templates::Children<DailyRewardsElement>& ChildTable();
    static constexpr float kPulse = 0.04f;
    static constexpr float kPulseTime = 0.25f;

    void Awake() override;
    void OnEnable() override;
    int GetPoolStartElementsCount() const override { return 5; }

    bool IsRewardAvailable() const;
    // Pays the step, then claims it on the timer.
    void ReceiveReward();
    void OnReceiveButtonPressed() { ReceiveReward(); }

    int GetIndex() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    int GetValue() const { return value_; }
    void SetValue(int value) { value_ = value; }
    DailyRewardsElementState state() const { return state_; }
    Tavrin::Entities::Node* runningContainer() const { return runningContainer_; }

  protected:
    virtual void OnRewardReceive() = 0;

  private:
    DailyRewardsElementState ActualState() const;
    void Enter(DailyRewardsElementState state);

    Tavrin::Entities::Node* comingContainer_ = nullptr;
    Tavrin::Entities::Node* completeContainer_ = nullptr;
    Tavrin::Entities::Node* currentContainer_ = nullptr;
    // Each state's look, by state; None has none.
    std::array<Tavrin::Entities::Node*, 4> containers_{};
    Tavrin::Entities::Node* runningContainer_ = nullptr;
    DailyRewardsElementState state_ = DailyRewardsElementState::None;
    int index_ = 0;
    int value_ = 0;
};

// Coins, in a row of two.
class DailyRewardsElementCurrency : public DailyRewardsElement {
  protected:
    void OnRewardReceive() override;
};
// Coins alone in their row.
class DailyRewardsElementCurrencyLarge : public DailyRewardsElementCurrency {};
// Coins alone in their row as the grid's third cell.
class DailyRewardsElementCurrencyWide : public DailyRewardsElementCurrencyLarge {};

// A daily glider, alone in its row: unlocked and worn on claim. One already owned pays the coins of
// a step without a value instead, so the step is never worth nothing.
class DailyRewardsElementItemLarge : public DailyRewardsElement {
  protected:
    void OnRewardReceive() override;
};

}  // namespace Tavrin::Application::Entities

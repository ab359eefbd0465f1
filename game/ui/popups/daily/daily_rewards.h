#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/ui/kit/countdown_text.h"
#include "game/ui/kit/shake.h"
#include "game/ui/popups/popups.h"

namespace Tavrin::Entities {
class Button;
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Entities {
class RendererPreview;
}

namespace Tavrin::Application::Popups {

// One circle of the daily rewards as a grid: coin cells two to a row, a glider cell alone in its
// row. The claim takes the step that is due; the countdown tells when the next one falls due.
class DailyRewards : public ButtonsPopup {
  public:
    static const Templates::Children<DailyRewards>& ChildTable();
    class Builder {
      public:
        static constexpr int maxRowSize = 2;
        enum class RewardType { Currency = 0, Item = 1 };
        struct CellData {
            RewardType type = RewardType::Currency;
            int value = 0;  // coins, or the item's index in the daily glider group
            bool operator==(const CellData&) const = default;
        };
        using Row = std::array<std::optional<CellData>, maxRowSize>;

        struct DataController {
            std::vector<Row> rows;

            // Each circle offers the next daily gliders in item order; once they are used up a
            // glider step pays defaultCurrency coins.
            static DataController Make(std::span<const int> stepValues, int defaultCurrency, int circle,
                                       int gliderCount);
            // From the timer's configuration and the daily glider group.
            static DataController FromGame();
        };

        void Build(Tavrin::Entities::Node& content);
        void Clear();
    };

    static constexpr float kButtonShowDelay = 0.5f;
    static constexpr float kButtonPopTime = 0.1f;

    void Awake() override;
    void Subscribe() override;

    glm::vec3 GetAnimationPosition() override;
    bool IsCloseable() override;
    void UpdateButtons() override;
    void OnResetButtonPressed() override;

    virtual void OnClaimButtonPressed() { ReceiveReward(); }
    virtual void OnNoneButtonPressed();
    virtual void ReceiveReward();
    void OnRewardStateChanged();

    Tavrin::Entities::Node* content() const { return content_; }

  protected:
    void OnStartShowing() override;
    void OnStartHiding() override;

  private:
    void Rebuild();
    void PopButtonIn(Tavrin::Entities::Button& button);

    Tavrin::Entities::Node* content_ = nullptr;
    Tavrin::Entities::Button* buttonClaim_ = nullptr;
    Tavrin::Entities::Button* buttonNone_ = nullptr;
    Builder builder_;
    Kit::Shake noneShake_;
};

// The daily rewards' classes for the templates.
void RegisterDailyRewardsTypes();

}  // namespace Tavrin::Application::Popups

namespace Tavrin::Application::Entities {

// One row of the daily grid.
class DailyRewardsGroup : public Tavrin::Entities::Node, public Tavrin::Entities::IPoolable {
  public:
    int GetPoolStartElementsCount() const override { return 4; }
};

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

// One look of a cell; its lights turn and breathe while it shows.
class DailyRewardsElementContainer : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<DailyRewardsElementContainer>& ChildTable();
    static constexpr float kLightsTurn = 50.f;  // degrees a second
    static constexpr float kLightsFade = 0.7f;
    static constexpr float kLightsFadeTime = 1.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    DailyRewardsElement* element() const { return element_; }

  protected:
    virtual void Show() {}

    Tavrin::Entities::Node* decorationLights1_ = nullptr;
    Tavrin::Entities::Node* decorationLights2_ = nullptr;
    Tavrin::Entities::Text* textDay_ = nullptr;
    DailyRewardsElement* element_ = nullptr;
};

class DailyRewardsElementContainerCurrency : public DailyRewardsElementContainer {
  public:
    static const Templates::Children<DailyRewardsElementContainerCurrency>& ChildTable();
    static constexpr const char* currencyIconsFileNamesPattern = "daily.reward.currency.{0}.{1}";
    // The sprite the pattern names, from the interface's atlas.
    static std::string IconPath(int kind, int index);

    void Awake() override;

  protected:
    void Show() override;
    virtual int IconKind() const { return 0; }

    Tavrin::Entities::Node* icon_ = nullptr;
    Tavrin::Entities::Text* textCurrency_ = nullptr;
};

class DailyRewardsElementContainerCurrencyComing : public DailyRewardsElementContainerCurrency {
  protected:
    int IconKind() const override { return 1; }
};
class DailyRewardsElementContainerCurrencyCurrent : public DailyRewardsElementContainerCurrency {
  protected:
    int IconKind() const override { return 1; }
};

// The glider of the cell, live in its preview.
class DailyRewardsElementContainerItem : public DailyRewardsElementContainer {
  public:
    static const Templates::Children<DailyRewardsElementContainerItem>& ChildTable();
    void Awake() override;
    RendererPreview* preview() const { return preview_; }

  protected:
    void Show() override;

  private:
    RendererPreview* preview_ = nullptr;
    int shownValue_ = -1;
};

// Hours, minutes and seconds until the next step falls due.
class DailyRewardsCounter : public Kit::CountdownText {
  protected:
    std::optional<std::int64_t> Target() const override;
};

}  // namespace Tavrin::Application::Entities

#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/ui/kit/shake.h"
#include "game/ui/popups/popups.h"

namespace Tavrin::Entities {
class Button;
}  // namespace Tavrin::Entities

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

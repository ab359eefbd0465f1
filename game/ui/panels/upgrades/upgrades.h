#pragma once

#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "engine/data/field_table.h"
#include "framework/core/hosted_state_machine.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/ui/screens/panel.h"

namespace engine::fx {
class ParticleSystem;
}

namespace Tavrin::Entities {
class Button;
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Managers {
class BaseUpgrade;
}

namespace Tavrin::Application::Entities {

class IncentivizedButton;

// One upgrade on sale: its value and the next level's gain in percent, its price, and one of three
// buttons: free (once per upgrade), paid (coins enough) or a rewarded ad (coins short). A button
// takes taps only while its own state runs, and one that takes another's place only after a
// moment, so the second tap of a double tap never buys on with the next button.
//
// Template children: "buttonFree", "buttonNormal", "buttonIncentivized", "textCost",
// "textProgressCurrent", "textProgressNext", and under "particles" the systems "free", "normal",
// "incentivized", "confetti" and "glow".
class UpgradesElement : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<UpgradesElement>& ChildTable();
    static constexpr std::string_view kFreeStateKey = "upgrade-free-state-";
    static constexpr float kNextTextX = 60.f;

    struct Values {
        std::string upgrade;  // the upgrade class's full dotted name
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    class UpgradesElementState : public State {
      public:
        UpgradesElement* host = ConstructingHost<UpgradesElement>();
        virtual void OnActionRequested() {}
        // The state's own button.
        virtual Tavrin::Entities::Button* button() const = 0;
        void OnExit(State* nextState) override;
    };
    class Free;
    class Incentivized;
    class Normal;
    using Machine = HostedStateMachine<UpgradesElementState>;

    UpgradesElement();
    ~UpgradesElement() override;

    std::string upgradeName;
    IncentivizedButton* buttonIncentivized = nullptr;
    Tavrin::Entities::Button* buttonNormal = nullptr;
    Tavrin::Entities::Button* buttonFree = nullptr;
    Tavrin::Entities::Text* textCost = nullptr;
    Tavrin::Entities::Text* textProgressCurrent = nullptr;
    Tavrin::Entities::Text* textProgressNext = nullptr;
    engine::fx::ParticleSystem* particleSystemFree = nullptr;
    engine::fx::ParticleSystem* particleSystemNormal = nullptr;
    engine::fx::ParticleSystem* particleSystemIncentivized = nullptr;
    engine::fx::ParticleSystem* particleSystemConfetti = nullptr;
    engine::fx::ParticleSystem* particleSystemGlow = nullptr;
    bool isFreeStateAvailable = false;

    Machine& states();
    // "Free", "Incentivized", "Normal", or "" before the first reset.
    std::string_view currentStateName() const;
    // The card's upgrade; null when the template names none that is loaded.
    Managers::BaseUpgrade* upgrade();

    void Awake() override;
    void Subscribe() override;
    void OnApplicationLoaded() override;
    void OnEnable() override;

    virtual void Load();
    virtual void Save();
    virtual void OnCurrencyChanged();
    virtual void Reset();
    virtual void Refresh();
    virtual void ResetState();
    virtual void RefreshState();
    virtual void ResetButtons();
    virtual void ResetTexts();
    virtual void RefreshTexts();
    virtual void Upgrade();
    virtual std::string_view GetActualState();
    virtual void OnActionRequested();

    std::string freeStateKey() const;

  private:
    // After a level up: texts and state refreshed, and the gain label's entrance replayed.
    void ShowUpgraded();
    friend class Free;
    friend class Normal;
    friend class Incentivized;

    void OnFreePressed();
    void OnNormalPressed();
    void OnIncentivizedWatched();
    // The entry pop of a state's button; the free and paid buttons pulse after it.
    void EnterButton(Tavrin::Entities::Button* button, State* previous, bool pulse, bool pauseAfterFade);
    float Draw(float min, float max);
    static void Play(engine::fx::ParticleSystem* system);

    std::unique_ptr<Machine> states_;
    Managers::BaseUpgrade* upgrade_ = nullptr;
    bool upgradeLooked_ = false;
    // The cards' own draws: the menu's animations leave the race's random stream alone.
    std::minstd_rand random_{0x5eed};
};

class UpgradesElement::Free : public UpgradesElementState {
  public:
    void OnEnter(State* previousState) override;
    void OnActionRequested() override;
    Tavrin::Entities::Button* button() const override;
};

class UpgradesElement::Incentivized : public UpgradesElementState {
  public:
    void OnEnter(State* previousState) override;
    Tavrin::Entities::Button* button() const override;
};

class UpgradesElement::Normal : public UpgradesElementState {
  public:
    void OnEnter(State* previousState) override;
    void OnActionRequested() override;
    Tavrin::Entities::Button* button() const override;
};

// The classes of the upgrades panel for the templates.
void RegisterUpgradesTypes();

}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Panels {

// The cards of the upgrades, sliding in from below on the menu once the level is past the
// setting's; it leaves fast when the store comes next.
class Upgrades : public Panel {
  public:
    static const Templates::Children<Upgrades>& ChildTable();
    static constexpr float backgroundHeight = 500.f;
    static constexpr float kStoreHidingTime = 0.2f;

    float defaultHidingTime = 0.f;

    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void ProceedStateChange(std::string_view screen, std::string_view popup) override;
    bool IsShowAvailable() override;

  protected:
    void OnStartShowing() override;
    void OnStartHiding() override;

  private:
    Tavrin::Entities::Node* background_ = nullptr;
};

}  // namespace Tavrin::Application::Panels

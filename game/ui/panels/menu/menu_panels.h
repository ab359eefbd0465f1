#pragma once

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/tween/sequence.h"
#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/ui/screens/panel.h"
#include "game/world/settings/character_types.h"

namespace Tavrin::Entities {
class Button;
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Entities {
class Coin;
}

namespace Tavrin::Application::Panels {

// The menu's way to the store, the missions and the daily rewards; the store and holder buttons
// slide in from the right.
class MenuButtons : public Panel {
  public:
    static const Templates::Children<MenuButtons>& ChildTable();
    static constexpr float kSlide = 200.f;

    void Awake() override;
    virtual void OnStoreButtonPressed();
    virtual void OnDailyRewardButtonPressed();
    virtual void OnMissionsButtonPressed();

  protected:
    void OnStartShowing() override;
    void OnStartHiding() override;

  private:
    Tavrin::Entities::Button* buttonStore_ = nullptr;
    Tavrin::Entities::Button* buttonMissions_ = nullptr;
    Tavrin::Entities::Button* buttonDailyRewards_ = nullptr;
    Tavrin::Entities::Button* buttonHolder_ = nullptr;
};

// The coin balance; coin flights of the game end on its point.
class Currency : public Panel {
  public:
    static const Templates::Children<Currency>& ChildTable();
    void Awake() override;
    void Subscribe() override;
    void OnDestroy() override;
    // Coins for testers, in develop mode only.
    virtual void OnDebugButtonPressed();

    void OnApplicationStarted();
    void OnCurrencyChanged() { UpdateText(); }
    void OnCoinCollected(Entities::Coin* coin);
    void OnDevelopChanged() { UpdateDebugButton(); }

  protected:
    void OnStartShowing() override;
    void OnFinishShowing() override;

  private:
    void UpdateText();
    void UpdateDebugButton();

    Tavrin::Entities::Text* text_ = nullptr;
    Tavrin::Entities::Node* icon_ = nullptr;
    Tavrin::Entities::Node* currencyParticlesPoint_ = nullptr;
    Tavrin::Entities::Button* buttonDebug_ = nullptr;
};

// The keys held toward the chest. A picked-up key shows it for a moment in the race; on the
// finish screen it shows only while no chest can be opened, and only its own handlers move it.
class Keys : public Panel {
  public:
    static constexpr float kShowDelay = 0.7f;
    static constexpr float kShowTime = 1.f;

    void Subscribe() override;
    void OnDestroy() override;
    bool IsShowAvailable() override;
    bool IsStateChangeProceedNeeded() override;
    std::vector<Attributes::StateMethod> UIStateMethods() override;

    void OnKeyCollected();
    void UIStateFinishEnter() { Show(); }
    // Drops a pending show of a picked-up key.
    void CancelKeyShow();

  protected:
    void OnStartShowing() override;

  private:
    engine::tween::Sequence keyShow_;
};

// The current level's number.
class Level : public Panel {
  public:
    static const Templates::Children<Level>& ChildTable();
    void Awake() override;

  protected:
    void OnStartShowing() override;

  private:
    Tavrin::Entities::Text* currentLevelText_ = nullptr;
};

// The base of the two energy panels.
class Energy : public Panel {
  public:
    static const Templates::Children<Energy>& ChildTable();
    void Awake() override;

  protected:
    Tavrin::Entities::Node* background_ = nullptr;
    Tavrin::Entities::Node* progress_ = nullptr;
};

class EnergyGlider : public Energy {
  public:
    glm::vec2 startBackgroundPosition{-80.f, -600.f};
    glm::vec2 targetBackgroundPosition{130.f, -600.f};

  protected:
    void OnStartShowing() override;
};

class EnergyJetpack : public Energy {};

// The current location's levels, one cell each, and the next location's icon.
class LocationsProgress : public Panel {
  public:
    static const Templates::Children<LocationsProgress>& ChildTable();
    static constexpr float kCellSpacing = 20.f;

    void Awake() override;
    Tavrin::Entities::Node* content() const { return content_; }

  protected:
    void OnStartShowing() override;
    void OnFinishHiding() override;

  private:
    void AddCells();

    Tavrin::Entities::Node* nextLocationIcon_ = nullptr;
    Tavrin::Entities::Node* background_ = nullptr;
    Tavrin::Entities::Node* content_ = nullptr;
};

// The banner of the location just reached.
class LocationUnlock : public Panel {
  public:
    static const Templates::Children<LocationUnlock>& ChildTable();
    void Awake() override;

  protected:
    void OnStartShowing() override;

  private:
    Tavrin::Entities::Node* background_ = nullptr;
    Tavrin::Entities::Node* icon_ = nullptr;
};

// Opens the settings. On the finish screen it stands in for the keys while a chest can be opened,
// and stays untappable while a skin unlock waits.
class SettingsButton : public Panel {
  public:
    static const Templates::Children<SettingsButton>& ChildTable();
    static constexpr float kInteractionDelay = 0.1f;

    void Awake() override;
    bool IsShowAvailable() override;
    std::vector<Attributes::StateMethod> UIStateMethods() override;
    void OnStateChanging(std::string_view screen, std::string_view popup) override;
    void OnStateUpdated(std::string_view screen, std::string_view popup) override;

    virtual void OnSettingsButtonPressed();
    void UIStateFinishEnter();

  protected:
    void OnFinishShowing() override;

  private:
    void UpdateInteraction();
    void UpdateInteractionLater();

    Tavrin::Entities::Button* settingsButton_ = nullptr;
};

// Shows the location's icon tinted in its colour: the icon's own sprite when the game has it,
// else the template's.
void ShowLocationIcon(Tavrin::Entities::Node& node, bool next);

}  // namespace Tavrin::Application::Panels

namespace Tavrin::Application::Entities {

// One key of a key display: its foreground shows while the key at its place is held.
class KeysKey : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<KeysKey>& ChildTable();
    void Awake() override;
    void OnEnable() override;
    // Shows whether the key at its place is held, once the game can tell.
    void Refresh();

  private:
    Tavrin::Entities::Node* background_ = nullptr;
    Tavrin::Entities::Node* foreground_ = nullptr;
};

class LocationsLevelElement;

// One look of a level cell; each becomes active only while its state runs.
class LocationsLevelElementContainer : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<LocationsLevelElementContainer>& ChildTable();
    void Awake() override;
    void OnEnable() override;

  protected:
    // The level of the cell this container belongs to; 0 outside a cell.
    int LevelIndex() const;
    virtual void Choose() {}
    void ShowBackground(Tavrin::Entities::Node* background, Tavrin::Entities::Node* notification);

    Tavrin::Entities::Node* backgroundSmall_ = nullptr;
    Tavrin::Entities::Node* backgroundLarge_ = nullptr;
    Tavrin::Entities::Node* notificationParachute_ = nullptr;
    Tavrin::Entities::Node* notificationDriver_ = nullptr;
    Tavrin::Entities::Node* backgroundCurrent_ = nullptr;
    Tavrin::Entities::Node* notificationCurrent_ = nullptr;
};

// A level ahead: a small mark with what it brings, or a large one for a glider level.
class LocationsLevelElementContainerComing : public LocationsLevelElementContainer {
  protected:
    void Choose() override;
};

// The level to play: the coming look, pulsing.
class LocationsLevelElementContainerCurrent : public LocationsLevelElementContainerComing {
  protected:
    void Choose() override;
};

class LocationsLevelElementContainerComplete : public LocationsLevelElementContainer {
  protected:
    void Choose() override;
};

enum class LocationsLevelElementState { None, Complete, Coming, Current };

// One cell of the location strip, taken from its pool while the strip shows. Its level follows
// its place in the strip; a just-won current level turns complete once.
class LocationsLevelElement : public Tavrin::Entities::Node, public Tavrin::Entities::IPoolable {
  public:
    static const Templates::Children<LocationsLevelElement>& ChildTable();
    static constexpr float kCompleteDelay = 1.f;

    void Awake() override;
    void OnEnable() override;
    int GetPoolStartElementsCount() const override { return 10; }

    virtual void Reset();
    virtual void ResetContainers();
    virtual void ResetState();
    virtual LocationsLevelElementState GetActualState();
    // The 1-based level number of this cell.
    virtual int GetCurrentLevelIndex();

    LocationsLevelElementState state() const { return state_; }
    Tavrin::Entities::Node* runningContainer() const { return runningContainer_; }

  private:
    void Enter(LocationsLevelElementState state);
    Tavrin::Entities::Node* ContainerOf(LocationsLevelElementState state) const;

    Tavrin::Entities::Node* completeContainer_ = nullptr;
    Tavrin::Entities::Node* comingContainer_ = nullptr;
    Tavrin::Entities::Node* currentContainer_ = nullptr;
    Tavrin::Entities::Node* runningContainer_ = nullptr;
    LocationsLevelElementState state_ = LocationsLevelElementState::None;
};

// The menu panels' classes for the templates.
void RegisterMenuTypes();

}  // namespace Tavrin::Application::Entities

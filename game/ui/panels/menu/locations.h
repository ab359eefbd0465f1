#pragma once

#include <string_view>
#include <vector>

#include "engine/tween/sequence.h"
#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/ui/screens/panel.h"

namespace Tavrin::Entities {
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Panels {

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

// Shows the location's icon tinted in its colour: the icon's own sprite when the game has it,
// else the template's.
void ShowLocationIcon(Tavrin::Entities::Node& node, bool next);

}  // namespace Tavrin::Application::Panels

namespace Tavrin::Application::Entities {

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

}  // namespace Tavrin::Application::Entities

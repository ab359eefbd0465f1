#pragma once

#include <memory>
#include <string_view>

#include "framework/core/hosted_state_machine.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"

namespace Tavrin::Application::Entities {

// The row of key icons: gone when the keys are, back with the next three.
class ChestKeysHolder : public Tavrin::Entities::Node {
  public:
    void Subscribe() override;

  private:
    void OnChestOpened();
    void OnKeysRestored();
};

// One key icon; it goes out with the opening that spends it.
class ChestKeysHolderElement : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<ChestKeysHolderElement>& ChildTable();
    class KeyState : public State {
      public:
        ChestKeysHolderElement* host = ConstructingHost<ChestKeysHolderElement>();
    };
    class Active;
    class Inactive;
    using Machine = HostedStateMachine<KeyState>;

    ChestKeysHolderElement();
    ~ChestKeysHolderElement() override;

    Tavrin::Entities::Node* foreground = nullptr;

    Machine& states();
    std::string_view currentStateName() const;

    void Awake() override;
    void OnEnable() override;
    void Subscribe() override;

  private:
    void OnChestOpened();

    std::unique_ptr<Machine> states_;
};

class ChestKeysHolderElement::Active : public KeyState {
  public:
    void OnEnter(State* previousState) override;
};
class ChestKeysHolderElement::Inactive : public KeyState {
  public:
    void OnEnter(State* previousState) override;
};

}  // namespace Tavrin::Application::Entities

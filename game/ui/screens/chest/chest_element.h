#pragma once

#include <memory>
#include <string_view>

#include "framework/core/hosted_state_machine.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/ui/screens/chest/chest_element_containers.h"
#include "game/ui/screens/chest/chest_preview_holder.h"

namespace Tavrin::Application::Entities {

class Chest;
class RendererPreview;

// One chest slot of the room. Template children: "preview" (its 3D chest), "previewHolder",
// "close" (with "close/background", the tap target), "currency" and "item".
class ChestElement : public Tavrin::Entities::Node {
  public:
    class ChestElementState : public State {
      public:
        ChestElement* host = ConstructingHost<ChestElement>();
    };
    class Close;
    class OpenWithCurrency;
    class OpenWithCurrencyBest;
    class OpenWithItem;
    using Machine = HostedStateMachine<ChestElementState>;

    ChestElement();
    ~ChestElement() override;
    static const Templates::Children<ChestElement>& ChildTable();

    RendererPreview* preview = nullptr;
    ChestPreviewHolder* previewHolder = nullptr;
    ChestElementContainerClose* containerClose = nullptr;
    ChestElementContainer* containerOpenWithCurrency = nullptr;
    ChestElementContainer* containerOpenWithItem = nullptr;
    ChestElementContainer* runningContainer = nullptr;
    // The coins of the chest this slot opened, read before the opening advanced the step.
    int openedCurrency = 0;

    Machine& states();
    std::string_view currentStateName() const;
    // The 3D chest drawn into this slot; null while none is.
    Chest* GetChestModel() const;

    // A tap on the closed chest: opens it with a key, else shakes it.
    virtual void OnAction();

    void OnEnable() override;

  private:
    void SwitchContainer(ChestElementContainer* next);

    std::unique_ptr<Machine> states_;
};

class ChestElement::Close : public ChestElementState {
  public:
    void OnEnter(State* previousState) override;
};
class ChestElement::OpenWithCurrency : public ChestElementState {
  public:
    void OnEnter(State* previousState) override;
};
class ChestElement::OpenWithCurrencyBest : public ChestElementState {
  public:
    void OnEnter(State* previousState) override;
};
class ChestElement::OpenWithItem : public ChestElementState {
  public:
    void OnEnter(State* previousState) override;
};

}  // namespace Tavrin::Application::Entities

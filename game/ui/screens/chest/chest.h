#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/random.h"
#include "framework/core/hosted_state_machine.h"
#include "framework/entities/button.h"
#include "framework/entities/node.h"
#include "framework/entities/tweener.h"
#include "framework/templates/children.h"
#include "game/ui/popups/popups.h"

namespace Tavrin::Entities {
class Text;
}

namespace Tavrin::Application::Entities {

class Chest;
class RendererPreview;
class ChestElement;

// The glow behind a prize: lights turning and breathing while it shows.
class ChestPreviewHolder : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<ChestPreviewHolder>& ChildTable();
    Tavrin::Entities::Node* decorationLights = nullptr;
    Tavrin::Entities::Node* decorationStart = nullptr;

    void Awake() override;
    void OnEnable() override;
};

// One content of a chest slot; it finds its slot when created.
class ChestElementContainer : public Tavrin::Entities::Node {
  public:
    ChestElement* element = nullptr;

    void Awake() override;
};

// The closed chest: its background is the slot's tap target.
class ChestElementContainerClose : public ChestElementContainer {
  public:
    static const Templates::Children<ChestElementContainerClose>& ChildTable();
    Tavrin::Entities::Button* background = nullptr;

    void Awake() override;
};

// The coins of an opened chest. Showing it pays the slot's coins, once per opening: showing it
// again (the slot's hierarchy switched off and on) shows the amount and pays nothing.
class ChestElementContainerOpenWithCurrency : public ChestElementContainer {
  public:
    static const Templates::Children<ChestElementContainerOpenWithCurrency>& ChildTable();
    Tavrin::Entities::Text* text = nullptr;
    Tavrin::Entities::Node* icon = nullptr;

    void Awake() override;
    void OnEnable() override;
};

// The driver skin a best chest gives, or the chest's top when none is locked.
class ChestElementContainerOpenWithItem : public ChestElementContainer {
  public:
    static const Templates::Children<ChestElementContainerOpenWithItem>& ChildTable();
    RendererPreview* preview = nullptr;

    void Awake() override;
    void OnEnable() override;
};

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

// The room's title: the best header takes over once the best chest is open.
class ChestHeaders : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<ChestHeaders>& ChildTable();
    Tavrin::Entities::Node* headerNormal = nullptr;
    Tavrin::Entities::Node* headerBest = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Subscribe() override;

  private:
    void OnBestChestOpened();
};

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

// Three more keys for a rewarded video, the placement named after the turn.
class ChestButtonMoreKeys : public Tavrin::Entities::Button {
  public:
    // The placement of a turn; a turn past the list asks with the last placement.
    static std::string_view TagForTurn(int turn);

  protected:
    void OnPointerClick() override;
};

}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Screens {

// The chest room over the finish screen: nine chests, three keys a turn, more keys by video.
// Template children under "foreground": "preview" (the prize), "keys", "headers", "chests" (the
// slots), "buttonCancel", "buttonClose", "buttonMoreKeys".
class Chest : public Popups::BasePopup {
  public:
    static const Templates::Children<Chest>& ChildTable();
    static constexpr float kIdleInterval = 2.f;
    static constexpr std::size_t kMaxSlots = 9;

    Entities::RendererPreview* preview = nullptr;
    Tavrin::Entities::Node* keysHolder = nullptr;
    Tavrin::Entities::Button* buttonCancel = nullptr;
    Tavrin::Entities::Button* buttonClose = nullptr;
    Entities::ChestButtonMoreKeys* buttonMoreKeys = nullptr;

    virtual void OnChestOpened();
    virtual void OnKeysRestored();
    virtual void StartChestsAnimation();
    virtual void RenderPreview();
    virtual void OnCancelButtonPressed();
    virtual void OnCloseButtonPressed();

    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void OnDestroy() override;

  protected:
    void OnStartShowing() override;
    void OnStartHiding() override;

  private:
    void PlayIdle();
    void CloseRoom();

    std::array<Entities::ChestElement*, kMaxSlots> elements_{};
    std::size_t elementCount_ = 0;
    Tavrin::Entities::TweenSequence idle_;
    // Its own stream: idling chests must not move the races' draws.
    engine::RandomStream idleRandom_{0x43686573u};
};

}  // namespace Tavrin::Application::Screens

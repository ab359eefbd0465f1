#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/base_global_state_machine.h"
#include "framework/core/delegate.h"
#include "framework/core/handler.h"
#include "framework/core/state_machine.h"
#include "framework/core/type_name.h"
#include "framework/core/ui_state.h"

namespace Tavrin::Presentations {
class Presentation;
}

namespace Tavrin::Controllers {

// The classes the UI machine is made of, in declaration order: the bare names of the screen and
// popup classes (each gets a plain UIState) and the UIState subclasses, which replace the plain
// state of their name or add a state without a presentation.
struct UIClassTables {
    std::span<const std::string_view> screens;
    std::span<const std::string_view> popups;
    StateTable<UIState> states;
};

// What the machine needs of a screen or popup to tie it to its state: its bare class name, its
// show and hide, run on the state's enter and exit, and a popup's answer to the back button.
struct PresentationLink {
    Presentations::Presentation* presentation = nullptr;
    std::string_view className;
    Handler<> show;
    Handler<> hide;
    UIState::BackAnswer back = nullptr;
};

// The UI machine's base: one current screen (the machine's current state) with a stack of popups
// over it. Panels follow the two notifications, whose popup argument is "null" without a popup.
class BaseUIStateMachine : private Detail::SingleInstance<BaseUIStateMachine>, public StateMachine<UIState> {
  public:
    // The popup argument of the notifications when no popup is shown.
    static constexpr std::string_view kNoPopup = "null";

    using StateMachine::ChangeState;

    ~BaseUIStateMachine() override;

    // The machine; fails when none exists.
    static BaseUIStateMachine& GetInstance();
    static bool HasInstance() { return instance_ != nullptr; }

    // Bare class names of the screens and popups, in declaration order.
    std::vector<std::string> GetScreenNames() const { return screenNames_; }
    std::vector<std::string> GetPopupNames() const { return popupNames_; }
    // The open popups, the newest last.
    const std::vector<UIState*>& popupsStack() const { return popupsStack_; }

    // Closes every popup, switches to the screen (remembering the one it leaves), then tells.
    void ChangeScreen(std::string_view screen);
    // The same, then opens the popup over the new screen.
    void ChangeScreen(std::string_view screen, std::string_view popup);
    template <class T>
    void ChangeScreen() {
        ChangeScreen(BareTypeName<T>());
    }
    template <class T, class K>
    void ChangeScreen() {
        ChangeScreen(BareTypeName<T>(), BareTypeName<K>());
    }

    // Tells, then pushes the popup and enters it; an open popup is pushed again.
    void ShowPopup(std::string_view popup);
    template <class K>
    void ShowPopup() {
        ShowPopup(BareTypeName<K>());
    }

    // Pops the top popup, tells with the new top, then exits the popup; nothing without a popup.
    void CloseCurrentPopup();
    // Exits every popup from the top down and empties the stack; tells nobody.
    void CloseAllPopups();
    // Closes every popup, leaves the screen through its state's CloseState, then tells.
    void BackToPreviousScreen();

    // Switches (remembering the state it leaves), then closes the popups, then tells.
    void ChangeState(std::string_view stateName) override;

    // Appends the presentation's show to its state's enter and its hide to the exit, and makes it
    // the state's screen. Fails when no UI state has the class's name; linking twice adds twice.
    void LinkToState(const PresentationLink& link);

    // (screen, popup) when the screen or the popup is about to change, or has by a forward move.
    Delegate<std::string_view, std::string_view> stateChanging;
    // (screen, popup) when a popup has been closed.
    Delegate<std::string_view, std::string_view> stateUpdated;

  protected:
    // Fails when a UI machine already exists, before subscribing or collecting anything.
    explicit BaseUIStateMachine(const UIClassTables& tables);

  private:
    void CollectStates(const UIClassTables& tables);
    void AddPlainState(std::string_view name);
    void NotifyChanging(std::string_view popup);

    static inline BaseUIStateMachine* instance_ = nullptr;

    std::vector<std::string> popupNames_;
    std::vector<UIState*> popupsStack_;
    std::vector<std::string> screenNames_;
};

}  // namespace Tavrin::Controllers

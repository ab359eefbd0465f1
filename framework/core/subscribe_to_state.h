#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/handler.h"
#include "framework/core/i_state_machine.h"

namespace Tavrin::Attributes {

// One state handler of a class: its method name ("UIStateChestEnter") and the method, bound to
// its object, or a static function.
struct StateMethod {
    std::string_view name;
    Handler<> handler;
};

// A handler name cut into its state and its event word: "GlobalStateChestRoomEnter" with the
// prefix "GlobalState" gives "ChestRoom" and "Enter".
struct StateMethodName {
    std::string state;
    std::string event;
    // The state's handler list the event word names: "Enter" -> "enter".
    std::string list() const;
};

// Nothing when the name does not start with the prefix.
std::optional<StateMethodName> SplitStateMethodName(std::string_view methodName, std::string_view prefix);

// Binds a handler by its name "<prefix><State><Event>" to that state's enter, exit or update
// list; a name without the prefix is ignored. Fails when the machine has no such state or the
// event word is not one of the lists. Only one-word events bind: "...LateUpdate" reads as the
// state "<State>Late".
void SubscribeMethod(IStateMachine& machine, std::string_view methodName, const Handler<>& handler,
                     std::string_view prefix);

// Handlers of the game-phase machine: "GlobalState<State><Event>".
class SubscribeToGlobalStateAttribute {
  public:
    static constexpr std::string_view prefix = "GlobalState";
    static void Subscribe(IStateMachine& machine, std::string_view methodName, const Handler<>& handler);
    // A class's table of handlers, bound in table order.
    static void Subscribe(IStateMachine& machine, std::initializer_list<StateMethod> methods);
};

// Handlers of the UI machine: "UIState<State><Event>".
class SubscribeToUIStateAttribute {
  public:
    static constexpr std::string_view prefix = "UIState";
    static void Subscribe(IStateMachine& machine, std::string_view methodName, const Handler<>& handler);
    static void Subscribe(IStateMachine& machine, std::initializer_list<StateMethod> methods);
};

}  // namespace Tavrin::Attributes

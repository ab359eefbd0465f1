/*
 * Registers one Update handler through StaticManager; its body is empty, so no input is read here.
 */
#include "game/racers/managers/input_manager.h"

#include <string_view>

#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"

namespace Tavrin::Application::Managers {

namespace {

void OnUpdate() {}

// The static is built on the first call, so each caller gets the same subscriptions.
Subscriptions& Handlers() {
    static Subscriptions handlers("Tavrin.Application.Managers.InputManager",
                                  {Subscriptions::On(Tavrin::Events::Update, &OnUpdate)});
    return handlers;
}

// Nothing but its handlers.
struct State {};
using Manager = StaticManager<State>;
constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

void InputManager::EnsureInitialized() {
    Manager::Start(kManager);
}

}  // namespace Tavrin::Application::Managers

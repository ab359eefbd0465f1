#include "game/racers/managers/input_manager.h"

#include <string_view>

#include "framework/core/events.h"
#include "framework/core/reset_registry.h"
#include "framework/core/subscriptions.h"

namespace Tavrin::Application::Managers {

namespace {

constexpr std::string_view kName = "Tavrin.Application.Managers.InputManager";

void OnUpdate() {}

Subscriptions& Handlers() {
    static Subscriptions handlers(kName, {Subscriptions::On(Tavrin::Events::Update, &OnUpdate)});
    return handlers;
}

void ResetManager() {
    Handlers().Unsubscribe();
}

}  // namespace

void InputManager::EnsureInitialized() {
    if (Handlers().subscribed()) return;
    ResetRegistry::Register(kName, &ResetManager);
    Handlers().Subscribe();
}

}  // namespace Tavrin::Application::Managers

#pragma once

#include <string_view>
#include <utility>

#include "framework/core/reset_registry.h"
#include "framework/core/state_subscriptions.h"
#include "framework/core/subscriptions.h"

namespace Tavrin {

// The skeleton every process-wide manager repeats, written once: its state, built on first use
// and wiped by its reset; whether it has started since that reset; the reset, registered as it
// starts; its handler list, subscribed as it starts and unsubscribed by the reset. A manager keeps
// its State type (one per manager: it keys the skeleton), its handler list and its own logic.
//
//   struct State { int resets = 0; };
//   using Manager = StaticManager<State>;
//   void OnPreReset() { ++Manager::state().resets; }
//   Subscriptions& Handlers() {
//       static Subscriptions handlers("Tavrin.Application.Managers.CounterManager",
//                                     {Subscriptions::On(Events::PreReset, &OnPreReset)});
//       return handlers;
//   }
//   constexpr Manager::Definition kManager{.handlers = &Handlers};
//
//   void CounterManager::EnsureInitialized() { Manager::Start(kManager); }
//
// Starting runs, in this order: marks it started, registers the reset, the manager's own start-up
// (`prepare`, given the state), subscribes the handlers. StartOnceLoaded marks it started only after
// its start-up returns, so a start-up that throws is tried again at the next use, while the reset
// registered already wipes what it left. The reset runs the manager's own part first (handlers
// still subscribed, state whole), then unsubscribes the handlers, unbinds the state handlers and
// wipes the state.
//
// A manager that subscribes nothing may say so (`StaticManager<State, ManagerHandlers::None>`): its
// skeleton then never reaches the event code, so a program built on that manager alone (the storage
// kill test's) links without it; the handler fields of its definition are ignored.
enum class ManagerHandlers { Listed, None };

template <class State, ManagerHandlers kHandlers = ManagerHandlers::Listed>
class StaticManager {
    static constexpr bool kListed = kHandlers == ManagerHandlers::Listed;

  public:
    struct Definition {
        // The manager's qualified name; left empty, the handler list's owner names it.
        std::string_view name = {};
        Subscriptions& (*handlers)() = nullptr;
        // Its state handlers: the manager binds them when it needs them, the reset unbinds them.
        StateSubscriptions& (*stateHandlers)() = nullptr;
        // The manager's own part of its reset, for what its state does not own.
        void (*reset)(State& state) = nullptr;
    };

    static State& state() { return Storage(); }
    static bool started() { return started_; }

    // Starts the manager unless it has started since its last reset; true when this call did.
    static bool Start(const Definition& definition) {
        return Start(definition, [](State&) {});
    }
    template <class Prepare>
    static bool Start(const Definition& definition, Prepare&& prepare) {
        if (started_) return false;
        started_ = true;
        RegisterReset(definition);
        std::forward<Prepare>(prepare)(Storage());
        if constexpr (kListed)
            if (definition.handlers) definition.handlers().Subscribe();
        return true;
    }
    template <class Load>
    static bool StartOnceLoaded(const Definition& definition, Load&& load) {
        if (started_) return false;
        RegisterReset(definition);
        std::forward<Load>(load)(Storage());
        started_ = true;
        if constexpr (kListed)
            if (definition.handlers) definition.handlers().Subscribe();
        return true;
    }

    // Registers the reset without starting, for a manager that binds handlers of its own before it
    // starts; a second registration keeps the first place.
    static void RegisterReset(const Definition& definition) {
        definition_ = definition;
        ResetRegistry::Register(Name(), &Reset);
    }

    // The reset the registry runs.
    static void Reset() {
        if (definition_.reset) definition_.reset(Storage());
        if constexpr (kListed) {
            if (definition_.handlers) definition_.handlers().Unsubscribe();
            if (definition_.stateHandlers) definition_.stateHandlers().Unbind();
        }
        Storage() = State{};
        started_ = false;
    }

  private:
    static State& Storage() {
        static State state;
        return state;
    }
    static std::string_view Name() {
        if constexpr (kListed)
            if (definition_.name.empty() && definition_.handlers) return definition_.handlers().owner();
        return definition_.name;
    }

    static inline bool started_ = false;
    static inline Definition definition_{};
};

}  // namespace Tavrin

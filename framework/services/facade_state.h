#pragma once

#include <string_view>

#include "framework/core/static_manager.h"

namespace Tavrin::Detail {

// The process-wide state of a service facade (its slots, its switch value, its pending
// callbacks), on the managers' skeleton: made on first use, its reset registered then, and made
// afresh by the reset, so whatever a binding or a test put into the slots does not outlive it.
// `onReset` runs first, for what the state does not hold itself (the facade's subscriptions).
template <class T>
class FacadeState {
  public:
    static T& Get(std::string_view facade, void (*onReset)() = nullptr) {
        if (!Manager::started()) onReset_ = onReset;
        Manager::Start({.name = facade, .reset = &RunOnReset});
        return Manager::state();
    }

  private:
    using Manager = StaticManager<T>;

    static void RunOnReset(T&) {
        void (*onReset)() = onReset_;
        onReset_ = nullptr;
        if (onReset) onReset();
    }

    static inline void (*onReset_)() = nullptr;
};

}  // namespace Tavrin::Detail

#pragma once

#include <string_view>

#include "framework/core/reset_registry.h"

namespace Tavrin::Detail {

// The process-wide state of a service facade (its slots, its switch value, its pending
// callbacks): made on first use, registered with the ResetRegistry then, and made afresh by the
// reset, so whatever a binding or a test put into the slots does not outlive it. `onReset` runs
// first, for what the state does not hold itself (the facade's subscriptions).
template <class T>
class FacadeState {
  public:
    static T& Get(std::string_view facade, void (*onReset)() = nullptr) {
        Holder& holder = Instance();
        if (!holder.registered) {
            holder.registered = true;
            holder.onReset = onReset;
            ResetRegistry::Register(facade, &Reset);
        }
        return holder.value;
    }

  private:
    struct Holder {
        T value{};
        bool registered = false;
        void (*onReset)() = nullptr;
    };

    static Holder& Instance() {
        static Holder holder;
        return holder;
    }

    static void Reset() {
        if (Instance().onReset) Instance().onReset();
        Instance() = Holder{};
    }
};

}  // namespace Tavrin::Detail

/*
 * Queues the start-up work of the bindings without running any of it. The initializers of the
 * service bindings go into the earliest load phase, and two descriptors of underlying dependencies
 * go into the phase after the first scene. Slots are therefore still unbound when
 * RegisterLoadPhases returns, and get filled once the load phases run.
 */
#include "bindings/registration.h"

#include "bindings/android/android_bindings.h"
#include "bindings/publisher/publisher_bindings.h"
#include "engine/core/load_phases.h"
#include "framework/managers/dependencies_manager.h"

namespace Tavrin::Bindings {

void RegisterLoadPhases() {
    // One row per binding. A plain function pointer is enough because RuntimeInitialize is a
    // static method in each of them. A new binding needs its own row, or nothing here will start
    // it.
    struct Entry {
        const char* name;
        void (*run)();
    };
    // Each writes its own slots, so their order does not matter; this is the declaration order.
    static constexpr Entry kBindings[] = {
        {"Tavrin._Analytics", &Analytics::RuntimeInitialize},
        {"Tavrin._Banner", &Banner::RuntimeInitialize},
        {"Tavrin._Interstitial", &Interstitial::RuntimeInitialize},
        {"Tavrin._Incentivized", &Incentivized::RuntimeInitialize},
        {"Tavrin._Permissions", &Permissions::RuntimeInitialize},
        {"Tavrin._Publisher", &Publisher::RuntimeInitialize},
        {"Tavrin._Square", &Square::RuntimeInitialize},
        {"Tavrin._Alert", &Alert::RuntimeInitialize},
        {"Tavrin._Internal", &Internal::RuntimeInitialize},
        {"Tavrin._Media", &Media::RuntimeInitialize},
        {"Tavrin._Music", &Music::RuntimeInitialize},
        {"Tavrin._Notifications", &Notifications::RuntimeInitialize},
        {"Tavrin._Purchases", &Purchases::RuntimeInitialize},
        {"Tavrin._Share", &Share::RuntimeInitialize},
        {"Tavrin._Vibration", &Vibration::RuntimeInitialize},
    };
    // The names are string literals and the functions are static, so both stay valid after this
    // function returns.
    for (const Entry& entry : kBindings)
        engine::LoadPhases::Register(engine::LoadPhase::Earliest, entry.name, entry.run);

    // The two descriptors of what the bindings stand on.
    using Managers::DependenciesManager;
    using Dependency = DependenciesManager::Dependency;
    // The descriptor is created inside the lambda, so it comes into being when the phase runs and
    // not during registration.
    engine::LoadPhases::Register(engine::LoadPhase::AfterFirstScene, "Tavrin.Dependencies.Dependency", [] {
        DependenciesManager::AddDependency(std::make_shared<Dependency>(
            "quorvane", "Mobile games publisher.", "20.07.13.1", "1.6.6", Dependency::Category::Publisher));
    });
    engine::LoadPhases::Register(
        engine::LoadPhase::AfterFirstScene, "Tavrin.Dependencies.Native.Android.Dependency", [] {
            // Same pattern as above, but filed under the Native category instead of Publisher.
            DependenciesManager::AddDependency(
                std::make_shared<Dependency>("native-android",
                                             "Some code base for <b>Android</b> written with <b>Java</b> for "
                                             "native functions implementation.",
                                             "1.0", "1.6", Dependency::Category::Native));
        });
}

}  // namespace Tavrin::Bindings

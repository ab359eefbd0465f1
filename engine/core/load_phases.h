#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The four start-up phases, run once and in this order before the first frame.
enum class LoadPhase {
    Earliest,          // before anything else: service bindings fill their slots
    AfterCodeLoaded,   // singletons that must exist before any scene content
    BeforeFirstScene,  // objects that live outside every scene
    AfterFirstScene,   // once the first scene's objects exist
};
inline constexpr int kLoadPhaseCount = 4;

const char* ToString(LoadPhase phase);

// Explicit registration tables: each layer contributes its hooks and the app runs the phases.
// Hooks of one phase run in registration order.
class LoadPhases {
  public:
    struct Hook {
        std::string name;
        std::function<void()> run;
    };

    static void Register(LoadPhase phase, std::string name, std::function<void()> run);
    static const std::vector<Hook>& Hooks(LoadPhase phase);
    // Runs one phase's hooks; a hook that throws is logged with its name and rethrown.
    static void Run(LoadPhase phase);
    // Runs all four phases in order.
    static void RunAll();
    // Forgets every phase's hooks, so the layers can register theirs again.
    static void Clear();
};

}  // namespace engine

#include "app/hud_stand_in.h"

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/load_phases.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/base_global_state_machine.h"
#include "framework/core/events.h"
#include "framework/core/reset_registry.h"

namespace app {

namespace {

constexpr std::array<std::string_view, 4> kScreens = {"Menu", "Game", "Jetpack", "Finish"};

class PhaseScreens : public Tavrin::Controllers::BaseUIStateMachine {
  public:
    PhaseScreens() : BaseUIStateMachine({kScreens, {}, {}}) {}
};

std::unique_ptr<PhaseScreens>& Machine() {
    static std::unique_ptr<PhaseScreens> machine;
    return machine;
}

Tavrin::Handler<>& Loaded() {
    static Tavrin::Handler<> handler;
    return handler;
}

// A run of the game in a test process ends with its machine.
void ResetStandIn() {
    Tavrin::Events::ApplicationLoaded -= Loaded();
    Loaded() = {};
    Machine().reset();
}

// Each phase's enter opens the screen of its name.
void FollowPhases() {
    if (!Machine() || !Tavrin::BaseGlobalStateMachine::HasInstance()) return;
    auto& phases = Tavrin::BaseGlobalStateMachine::GetInstance();
    for (std::string_view screen : kScreens) {
        if (!phases.ContainsState(screen)) continue;
        phases.GetState(screen).enter += Tavrin::Handler<>::FromCallable([screen] {
            if (Machine()) Machine()->ChangeScreen(screen);
        });
    }
}

void StartMachine() {
    if (Tavrin::Controllers::BaseUIStateMachine::HasInstance()) return;
    Machine() = std::make_unique<PhaseScreens>();
    Tavrin::ResetRegistry::Register("app.hudStandIn", &ResetStandIn);
    Loaded() = Tavrin::Events::ApplicationLoaded.Add(&FollowPhases);
}

}  // namespace

void RegisterHudStandIn() {
    // Before the first scene, whose start-up puts every presentation under the canvas.
    engine::LoadPhases::Register(engine::LoadPhase::BeforeFirstScene, "app.hudStandIn", &StartMachine);
}

}  // namespace app

#pragma once

#include <string>
#include <string_view>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/directors/director.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/templates/ui_component_types.h"
#include "game/phases/ui_states.h"
#include "game/racers/managers/field_fixture.h"
#include "game/ui/kit/registration.h"

namespace tavrin::test {

inline constexpr std::string_view kKitScreens[] = {"Menu", "Game", "Jetpack"};
// The game's own states of two of them, which the phases' questions know by type.
inline constexpr Tavrin::StateEntry<Tavrin::UIState> kKitStates[] = {
    Tavrin::StateEntry<Tavrin::UIState>::Of<Tavrin::Application::UIStates::Menu>(),
    Tavrin::StateEntry<Tavrin::UIState>::Of<Tavrin::Application::UIStates::Jetpack>()};

// A UI machine with the race's three screens and no popups.
class KitUIMachine : public Tavrin::Controllers::BaseUIStateMachine {
  public:
    KitUIMachine() : BaseUIStateMachine({kKitScreens, {}, Tavrin::StateTable<Tavrin::UIState>(kKitStates)}) {}
};

// A race field with the shipped kit panels over it: a 1080×1920 screen under a canvas of the same
// units, real taps through the event system, and frames of 1/100 s that run the tweens and the
// entities' updates (the director relays them to the race once it has started and reset).
class KitPanelFixture : public FieldRaceFixture {
  protected:
    void SetUp() override {
        FieldRaceFixture::SetUp();
        using Tavrin::Templates::ComponentTypes;
        if (!ComponentTypes::Find("Tavrin.Entities.Button")) Tavrin::Templates::RegisterUIComponentTypes();
        Game::Entities::RegisterKitTypes();
        engine::render::RenderSystem::SetScreenSize({1080, 1920});
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        engine::Time::Reset();
        canvas = engine::SceneObject::Create("canvas");
        canvas->AddComponent<engine::ui::Canvas>().referenceResolution = {1080, 1920};
        Tavrin::Directors::Director::CreateInstance();
    }
    void TearDown() override {
        FieldRaceFixture::TearDown();
        engine::Time::Reset();
    }

    // The shipped panel at "Prefabs/UI/Panels/<name>" under the canvas, after its first frame.
    template <class T>
    T& Panel(const char* name) {
        T& panel = Tavrin::Managers::PrefabsManager::Instantiate<T>(std::string("UI/Panels/") + name);
        panel.object().SetParent(canvas, false);
        scene.world.RunStarts();
        return panel;
    }
    // What start-up raises once every class is ready: the state handlers bind, then it starts.
    static void StartApplication() {
        Tavrin::Events::ApplicationLoaded.Call();
        Tavrin::Events::ApplicationStarted.Call();
    }

    // A tap at canvas units from the bottom-left corner.
    static void Tap(glm::vec2 at) {
        Press(at);
        Release(at);
    }
    static void Press(glm::vec2 at) { Pointer(engine::PointerEvent::Type::Down, at); }
    static void Release(glm::vec2 at) { Pointer(engine::PointerEvent::Type::Up, at); }

    void Run(float seconds) {
        constexpr float dt = 0.01f;
        engine::tween::Update(0.f, 0.f);
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) {
            engine::Time::BeginFrame(dt);
            engine::tween::Update(dt * engine::Time::timeScale(), dt);
            scene.world.RunStarts();
            scene.world.RunUpdate();
            scene.world.RunLateUpdate();
        }
    }

    KitUIMachine machine;
    engine::SceneObject* canvas = nullptr;

  private:
    static void Pointer(engine::PointerEvent::Type type, glm::vec2 at) {
        engine::Input::BeginFrame();
        engine::Input::PushPointer(type, at);
        engine::ui::EventSystem::Process();
    }
};

}  // namespace tavrin::test

/*
 * Moves an object of its own along the track and registers it as the generation anchor, so blocks
 * are laid and cleared without a race camera. Start() sets this up, and Update() does the moving.
 */
#include "game/world/generation/track_driver.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/world/generation/generation_anchor.h"

namespace Tavrin::Application::Generation {

TrackDriver::TrackDriver(float unitsPerSecond) : speed_(unitsPerSecond) {
    Wants(engine::kUpdate);
}

TrackDriver::~TrackDriver() {
    // Gives the anchor back to the main camera.
    GenerationAnchor::Follow(nullptr);
}

TrackDriver& TrackDriver::Start(float unitsPerSecond) {
    engine::SceneObject* object = engine::SceneObject::Create("track.driver");
    TrackDriver& driver = object->AddComponent<TrackDriver>(unitsPerSecond);
    GenerationAnchor::Follow(&object->transform());
    Managers::StatesManager::ChangeGlobalState<Controllers::GlobalStateMachine::Game>();
    return driver;
}

void TrackDriver::Update() {
    if (!Managers::StatesManager::IsGlobalStateGame() && !Managers::StatesManager::IsGlobalStateJetpack())
        return;
    engine::Transform& t = transform();
    // Scaled by frame time: speed 20 over 0.05 seconds moves it 1 unit.
    t.SetPosition(t.position() + glm::vec3(0, 0, speed_ * engine::Time::deltaTime()));
}

}  // namespace Tavrin::Application::Generation

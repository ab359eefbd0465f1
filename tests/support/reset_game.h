#pragma once

#include "engine/core/load_phases.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/core/reset_registry.h"
#include "framework/entities/node.h"

namespace tavrin::test {

// Every entity of the current world leaves the events and phases it joined. In the game the world
// lasts for the process; in a test it ends before the events do, and an entity still subscribed
// would be called after it is gone.
inline void LeaveEvents(engine::SceneObject& object) {
    for (const auto& component : object.components())
        if (auto* node = dynamic_cast<Tavrin::Entities::Node*>(component.get())) node->Unsubscribe();
    for (engine::SceneObject* child : object.children()) LeaveEvents(*child);
}

// The end of a test's game: the world's entities leave their events, then every manager is reset
// in one call, while the world still holds what the managers pointed at.
inline void ResetGame() {
    if (engine::World* world = engine::World::CurrentOrNull())
        for (engine::SceneObject* root : world->roots()) LeaveEvents(*root);
    Tavrin::ResetRegistry::ResetAll();
}

// After a whole game has run in this process (app::Run, whose world is gone by then): the managers
// and start-up tables are reset, and the engine's load-phase hooks forgotten, so the next run
// registers everything afresh as a new process would.
inline void EndGameRun() {
    ResetGame();
    engine::LoadPhases::Clear();
}

}  // namespace tavrin::test

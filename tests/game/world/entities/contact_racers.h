#pragma once

#include <glm/vec3.hpp>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/racers/character/character.h"

// Racers for world-object tests that touch objects through real physics contacts.
namespace tavrin::test {

// A racer body that physics moves: a small sphere on a kinematic body.
template <class R>
R& ContactRacer(const char* name, glm::vec3 at) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->transform().SetPosition(at);
    auto& body = o->AddComponent<engine::physics::RigidBody>();
    body.SetKinematic(true);
    o->AddComponent<engine::physics::SphereCollider>().SetRadius(0.4f);
    return o->AddComponent<R>();
}

// Slides the racer to `to` in small physics steps, so every object on the way reports it.
inline void Glide(Tavrin::Application::Entities::Character& racer, glm::vec3 to, int steps = 40) {
    const glm::vec3 from = racer.transform().position();
    for (int i = 1; i <= steps; ++i) {
        racer.GetComponent<engine::physics::RigidBody>()->MovePosition(from + (to - from) *
                                                                                  (float(i) / float(steps)));
        engine::physics::Step(0.02f);
    }
}

}  // namespace tavrin::test

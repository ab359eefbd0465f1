#include "game/world/entities/decor/planes_with_loops_spawner.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/world/entities/decor/particles_kinds.h"

namespace Tavrin::Application::Entities {

void PlanesWithLoopsSpawner::OnEnable() {
    Node::OnEnable();
    if (!loopsSpawnZone_) loopsSpawnZone_ = GetComponent<engine::physics::Collider>();
    // The zone is only a box to draw points from: racers and physics never meet it.
    if (loopsSpawnZone_) loopsSpawnZone_->SetEnabled(false);
    SpawnPlane();
}

void PlanesWithLoopsSpawner::SpawnPlane() {
    // Not under the spawner: its object is scaled to the zone's size.
    if (auto* plane = Particles::Take<ParticlesPlanesWithLoops>(nullptr)) {
        plane->Play(kPlaneLifetime);
        plane->SetPosition(RandomPointInZone());
    }
    // Disabling kills this entity's sequences, which ends the repeat.
    Sequence({Delay(delayBetweenPlanes, [this] { SpawnPlane(); })});
}

glm::vec3 PlanesWithLoopsSpawner::RandomPointInZone() {
    if (!loopsSpawnZone_) return GetPosition();
    const engine::physics::Bounds box = loopsSpawnZone_->bounds();
    glm::vec3 point;
    for (int axis = 0; axis < 3; ++axis)
        point[axis] = box.min[axis] + (box.max[axis] - box.min[axis]) * Random01();
    return point;
}

float PlanesWithLoopsSpawner::Random01() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

}  // namespace Tavrin::Application::Entities

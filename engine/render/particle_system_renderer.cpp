#include "engine/render/particle_system_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/fx/particle_system.h"

namespace engine::render {

void ParticleSystemRenderer::Submit(DrawQueue& queue, const Camera& camera) {
    // Gathered per camera: cheap next to drawing, and always what the system holds right now.
    quads().clear();
    if (const auto* system = object().GetComponent<fx::ParticleSystem>()) {
        const glm::mat4 toWorld = system->particleToWorld();
        for (const fx::Particle& p : system->particles())
            quads().push_back(
                {glm::vec3(toWorld * glm::vec4(p.position, 1.f)), glm::vec2(p.size), p.rotation, p.color});
    }
    if (!quads().empty()) QuadBatchRenderer::Submit(queue, camera);
}

}  // namespace engine::render

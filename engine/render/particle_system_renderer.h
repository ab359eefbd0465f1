#pragma once

#include "engine/render/quad_batch_renderer.h"

namespace engine::render {

// Draws the live particles of the ParticleSystem on the same object as camera-facing quads, in
// one draw with this renderer's material (the shared sprite material by default).
class ParticleSystemRenderer : public QuadBatchRenderer {
  public:
    void Submit(DrawQueue& queue, const Camera& camera) override;
};

}  // namespace engine::render

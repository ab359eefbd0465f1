#include "engine/render/skinned_mesh_renderer.h"

namespace engine::render {

void SkinnedMeshRenderer::Submit(DrawQueue& queue, const Camera&) {
    if (mesh_) SubmitMesh(queue, *mesh_, transform().localToWorld());
}

}  // namespace engine::render

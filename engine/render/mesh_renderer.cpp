/*
 * Queues the mesh of the object's MeshFilter at its world transform; without one, nothing is
 * drawn.
 */
#include "engine/render/mesh_renderer.h"

namespace engine::render {

void MeshRenderer::Submit(DrawQueue& queue, const Camera&) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    SubmitMesh(queue, *filter->sharedMesh(), transform().localToWorld());
}

}  // namespace engine::render

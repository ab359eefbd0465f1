/*
 * Merges static meshes into one and draws the result. Merge moves each piece's vertices into a
 * common space and gathers triangles per material, then joins those lists into one index buffer
 * with a sub-mesh for each. The renderer places the batch by its origin transform and queues one
 * draw per material that is not culled.
 */
#include "engine/render/static_batch.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/draw_queue.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine::render {

std::shared_ptr<const StaticBatch> StaticBatch::Merge(std::span<const StaticPiece> pieces, std::string name) {
    auto batch = std::make_shared<StaticBatch>();
    std::vector<Vertex> vertices;
    std::vector<std::vector<std::uint32_t>> perMaterial;
    for (const StaticPiece& piece : pieces) {
        if (!piece.mesh) continue;
        const Mesh& mesh = *piece.mesh;
        // Indices of a piece count from its own first vertex; after a piece of 4 vertices, index 2
        // of the next one becomes 6.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(piece.toOrigin)));
        for (const Vertex& v : mesh.vertices()) {
            Vertex moved = v;
            moved.position = glm::vec3(piece.toOrigin * glm::vec4(v.position, 1.f));
            moved.normal = normalMatrix * v.normal;
            vertices.push_back(moved);
        }
        // Scale (-1, 1, 1) has determinant -1, so triangle 0, 1, 2 is written as 0, 2, 1 and keeps
        // its front side.
        const bool mirrored = glm::determinant(glm::mat3(piece.toOrigin)) < 0.f;
        const std::span<const std::uint32_t> indices = mesh.indices();
        const int slots = std::min(mesh.subMeshCount(), static_cast<int>(piece.materials.size()));
        for (int slot = 0; slot < slots; ++slot) {
            const std::shared_ptr<Material>& material = piece.materials[static_cast<std::size_t>(slot)];
            if (!material) continue;
            // Materials match by pointer, so two equal but separate ones get separate sub-meshes.
            auto found = std::find(batch->materials.begin(), batch->materials.end(), material);
            if (found == batch->materials.end()) {
                batch->materials.push_back(material);
                // Grows in step with batch->materials: both lists share one index, which later is
                // also the sub-mesh number.
                perMaterial.emplace_back();
                // push_back may have moved the storage, so the iterator is taken again.
                found = batch->materials.end() - 1;
            }
            std::vector<std::uint32_t>& out =
                perMaterial[static_cast<std::size_t>(found - batch->materials.begin())];
            const SubMesh& range = mesh.subMeshes()[static_cast<std::size_t>(slot)];
            // Whole triangles only: with 7 indices, i takes 0 and 3 and the last index is left
            // out.
            for (std::uint32_t i = 0; i + 2 < range.indexCount; i += 3) {
                const std::uint32_t* t = &indices[range.indexStart + i];
                out.push_back(base + t[0]);
                out.push_back(base + (mirrored ? t[2] : t[1]));
                out.push_back(base + (mirrored ? t[1] : t[2]));
            }
        }
        ++batch->pieceCount;
    }
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    for (std::size_t m = 0; m < perMaterial.size(); ++m) {
        // The start is the index count before this list is appended: lists of 6 and 3 start at 0
        // and 6.
        subMeshes.push_back({batch->materials[m]->name(), static_cast<std::uint32_t>(indices.size()),
                             static_cast<std::uint32_t>(perMaterial[m].size())});
        indices.insert(indices.end(), perMaterial[m].begin(), perMaterial[m].end());
    }
    batch->mesh = Mesh::Create(std::move(name));
    batch->mesh->Set(std::move(vertices), std::move(indices), std::move(subMeshes));
    return batch;
}

// origin is not owned; it must outlive its use here, until Clear or another Set.
void StaticBatchRenderer::Set(std::shared_ptr<const StaticBatch> batch, const Transform* origin) {
    batch_ = std::move(batch);
    origin_ = origin;
}

void StaticBatchRenderer::Clear() {
    batch_.reset();
    origin_ = nullptr;
}

void StaticBatchRenderer::Submit(DrawQueue& queue, const Camera&) {
    if (!batch_ || !origin_ || batch_->materials.empty()) return;
    Mesh& mesh = *batch_->mesh;
    const glm::mat4& model = origin_->localToWorld();
    // Tests the box of the whole merged mesh, so unbent materials share one answer.
    const bool outside = queue.Culls(mesh.boundsMin(), mesh.boundsMax(), model);
    const glm::vec3 centre = glm::vec3(model * glm::vec4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.f));
    DrawItem item;
    item.model = model;
    item.mesh = &mesh;
    item.sortingOrder = sortingOrder;
    // Depth of the box centre along the view direction, the same for each sub-mesh.
    item.distance = glm::dot(centre - queue.cameraPosition, queue.cameraForward);
    for (std::size_t i = 0; i < batch_->materials.size(); ++i) {
        const WorldBend bend = BendOf(*batch_->materials[i], nullptr);
        // A bend moves what is drawn, so a bent material needs its own test with that bend.
        if (bend.enabled ? queue.Culls(mesh.boundsMin(), mesh.boundsMax(), model, bend) : outside) continue;
        item.material = batch_->materials[i].get();
        item.subMesh = static_cast<int>(i);
        queue.Add(item);
    }
}

}  // namespace engine::render

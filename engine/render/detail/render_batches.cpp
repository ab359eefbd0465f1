/*
 * Turns the queued draw items into sorted batches and issues the GL draws for them. BuildBatches
 * makes a sort entry per item, sorts the entries, joins equal neighbours into batches, sorts the
 * batches again so that near material groups come first, and uploads the matrices of batches with
 * two or more items. DrawInstanced reads those matrices from the instance buffer at a batch's
 * offset, so BuildBatches has to run before it. Draw handles a single item and needs no instance
 * data.
 */
#include "engine/render/detail/render_state.h"

#include <algorithm>
#include <cstddef>
#include <functional>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine::render::detail {
namespace {

// Whether two items can go in one instanced draw. Skinned items never can, since each needs its
// own bones. Flip counts because a mirrored model winds its triangles the other way. The sorting
// order is not compared here; BuildBatches checks it beside this call.
bool SameState(const SortEntry& a, const SortEntry& b) {
    return !a.skinned && !b.skinned && a.queue == b.queue && a.program == b.program &&
           a.material == b.material && a.rendererBlock == b.rendererBlock && a.slotBlock == b.slotBlock &&
           a.mainTexture == b.mainTexture && a.mesh == b.mesh && a.subMesh == b.subMesh && a.flip == b.flip;
}

// Opaque draws: by state, nearest first within it. Transparent ones: back to front.
bool EntryBefore(const SortEntry& a, const SortEntry& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    // State goes before distance here so that items able to share a batch become neighbours, as
    // BuildBatches joins nothing else. Pointers are compared with std::less, because a plain < on
    // unrelated objects has no guaranteed order.
    if (a.queue < 2500) {
        if (a.program != b.program) return a.program < b.program;
        if (a.material != b.material) return std::less<>()(a.material, b.material);
        if (a.rendererBlock != b.rendererBlock) return std::less<>()(a.rendererBlock, b.rendererBlock);
        if (a.slotBlock != b.slotBlock) return std::less<>()(a.slotBlock, b.slotBlock);
        if (a.mainTexture != b.mainTexture) return std::less<>()(a.mainTexture, b.mainTexture);
        if (a.mesh != b.mesh) return std::less<>()(a.mesh, b.mesh);
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        if (a.flip != b.flip) return a.flip < b.flip;
    }
    // The index settles ties, so the result does not depend on std::sort, which may reorder equal
    // entries.
    if (a.key != b.key) return a.key < b.key;
    return a.index < b.index;
}

}  // namespace

void Draw(State& s, Mesh& mesh, int subMesh) {
    // A submesh out of range or a mesh that fails to bind draws nothing and is not counted.
    if (subMesh < 0 || subMesh >= mesh.subMeshCount() || !mesh.Bind()) return;
    const SubMesh& range = mesh.subMeshes()[static_cast<size_t>(subMesh)];
    if (range.indexCount == 0) return;
    // The start is passed in bytes: index 36 becomes offset 144.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.indexStart) * sizeof(std::uint32_t)));
    ++s.counting.drawCalls;
    s.counting.triangles += static_cast<int>(range.indexCount / 3);
}

void DrawInstanced(State& s, Mesh& mesh, int subMesh, std::uint32_t instanceOffset, std::uint32_t count) {
    if (subMesh < 0 || subMesh >= mesh.subMeshCount() || !mesh.Bind()) return;
    const SubMesh& range = mesh.subMeshes()[static_cast<size_t>(subMesh)];
    if (range.indexCount == 0) return;
    // Bound after the mesh and before the pointers: glVertexAttribPointer records the buffer bound
    // at that moment in the current vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    // The batch is selected by moving the attribute pointers to its first matrix, so the draw
    // itself counts instances from 0.
    const std::uintptr_t base = instanceOffset * sizeof(InstanceData);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // A matrix attribute takes one location per column: 4 to 7 hold the model matrix, 8 to 10 the
    // normal matrix. Divisor 1 advances them once per instance instead of once per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        const std::uintptr_t at = base + offsetof(InstanceData, model) + column * sizeof(glm::vec4);
        glEnableVertexAttribArray(4 + column);
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(at));
        glVertexAttribDivisor(4 + column, 1);
    }
    for (GLuint column = 0; column < 3; ++column) {
        const std::uintptr_t at = base + offsetof(InstanceData, normalMatrix) + column * sizeof(glm::vec3);
        glEnableVertexAttribArray(8 + column);
        glVertexAttribPointer(8 + column, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(at));
        glVertexAttribDivisor(8 + column, 1);
    }
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.indexStart) * sizeof(std::uint32_t)),
        static_cast<GLsizei>(count));
    // The mesh's own draws elsewhere read no per-instance attributes.
    for (GLuint location = 4; location < 11; ++location) glDisableVertexAttribArray(location);
    ++s.counting.drawCalls;
    // 36 indices drawn 10 times count as 120 triangles but as one draw call.
    s.counting.triangles += static_cast<int>(range.indexCount / 3 * count);
}

void BuildBatches(State& s) {
    std::vector<DrawItem>& items = s.queue.items();
    s.order.clear();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const bool back = item.material->transparent();
        // The key sorts ascending either way: transparent items at distances 4 and 10 get -4 and
        // -10, so the farther one comes first. Opaque items get sorting order 0, so theirs has no
        // effect. A negative determinant marks a mirrored model.
        s.order.push_back({item.material->renderQueue(), ProgramOf(s, item, Textured(s, item)),
                           back ? item.sortingOrder : 0, item.material, item.rendererBlock, item.slotBlock,
                           item.mainTexture, item.mesh, item.subMesh,
                           glm::determinant(glm::mat3(item.model)) < 0.f, item.skinCount > 0,
                           back ? -item.distance : item.distance, i});
    }
    std::sort(s.order.begin(), s.order.end(), EntryBefore);
    s.batches.clear();
    for (std::uint32_t i = 0; i < s.order.size(); ++i) {
        const SortEntry& e = s.order[i];
        if (!s.batches.empty()) {
            // Comparing with the last batch's first entry is enough, since sorting has put equal
            // states side by side.
            Batch& last = s.batches.back();
            const SortEntry& head = s.order[last.first];
            if (SameState(head, e) && head.sortingOrder == e.sortingOrder) {
                ++last.count;
                continue;
            }
        }
        // The group starts as the batch's rank, 0, 1, 2 and so on, which lets transparent batches
        // keep their order through the second sort. The key of the first entry serves as nearest:
        // among opaque entries of one state it is the smallest.
        s.batches.push_back({e.queue, static_cast<float>(s.batches.size()), e.key, i, 1, 0});
    }
    // An opaque material's group distance is its nearest batch's.
    for (std::size_t b = 0; b < s.batches.size();) {
        const SortEntry& head = s.order[s.batches[b].first];
        std::size_t end = b;
        float nearest = s.batches[b].nearest;
        // The run begins with batch b itself, so an opaque batch moves end on by at least one. A
        // queue of 2500 or more stops at once and leaves end equal to b.
        while (end < s.batches.size()) {
            const SortEntry& other = s.order[s.batches[end].first];
            if (other.queue != head.queue || other.queue >= 2500 || other.program != head.program ||
                other.material != head.material)
                break;
            nearest = std::min(nearest, s.batches[end].nearest);
            ++end;
        }
        if (end == b) {  // transparent: keeps its rank
            ++b;
            continue;
        }
        for (; b < end; ++b) s.batches[b].group = nearest;
    }
    // Whole material groups are ordered by their nearest batch. With material A at 3 and 8 and
    // material B at 5, the groups are 3 and 5 and the order is A3, A8, B5: A is set up once,
    // though B5 is nearer than A8.
    std::sort(s.batches.begin(), s.batches.end(), [&](const Batch& a, const Batch& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.group != b.group) return a.group < b.group;
        const SortEntry& ea = s.order[a.first];
        const SortEntry& eb = s.order[b.first];
        // Two groups at the same distance would interleave without the program and material
        // comparisons.
        if (ea.program != eb.program) return ea.program < eb.program;
        if (ea.material != eb.material) return std::less<>()(ea.material, eb.material);
        if (a.nearest != b.nearest) return a.nearest < b.nearest;
        return a.first < b.first;
    });
    // Matrices of every instanced batch, sent in one upload.
    s.instances.clear();
    for (Batch& batch : s.batches) {
        // A batch of one takes no room in the instance buffer, and its offset stays 0.
        if (batch.count < 2) continue;
        batch.instanceOffset = static_cast<std::uint32_t>(s.instances.size());
        for (std::uint32_t k = 0; k < batch.count; ++k) {
            const glm::mat4& model = items[s.order[batch.first + k].index].model;
            // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
            // gives 0.5 for the normal's x. It needs a model matrix that can be inverted.
            s.instances.push_back({model, glm::transpose(glm::inverse(glm::mat3(model)))});
        }
    }
    if (s.instances.empty()) return;
    if (!s.instanceBuffer) glGenBuffers(1, &s.instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    // Fresh storage each pass: the draws of the pass before may still read the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.capacity() * sizeof(InstanceData)),
                 nullptr, GL_STREAM_DRAW);
    // The storage is sized by the vector's capacity, so this fills the used front part and the
    // rest stays undefined.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(s.instances.size() * sizeof(InstanceData)),
                    s.instances.data());
}

}  // namespace engine::render::detail

/*
 * Gathers coloured polygons into one mesh and records which index range uses which texture and
 * material. AddQuad and AddFan append vertices and indices, then call Extend, which grows the last
 * batch or opens a new one. Comparing with the last batch alone keeps the drawing order when an
 * earlier texture comes back.
 */
#include "engine/render/ui_draw_list.h"

namespace engine::render {

void UiDrawList::Clear() {
    mesh_.editVertices().clear();
    mesh_.editIndices().clear();
    batches_.clear();
}

void UiDrawList::Extend(Texture* texture, Material* material, std::uint32_t indexCount) {
    if (!batches_.empty() && batches_.back().texture == texture && batches_.back().material == material) {
        batches_.back().indexCount += indexCount;
        return;
    }
    // The caller must have added its indices already, so the start lies indexCount back: a third
    // quad begins at 18 - 6 = 12.
    auto start = static_cast<std::uint32_t>(mesh_.editIndices().size()) - indexCount;
    batches_.push_back({texture, material, start, indexCount});
}

void UiDrawList::AddQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
                         Texture* texture, Material* material) {
    auto& v = mesh_.editVertices();
    auto& idx = mesh_.editIndices();
    auto base = static_cast<std::uint32_t>(v.size());
    for (int i = 0; i < 4; ++i) v.push_back({corners[i], {0, 0, -1}, uvs[i], color});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    Extend(texture, material, 6);
}

void UiDrawList::AddFan(const glm::vec3* positions, const glm::vec2* uvs, int count, const glm::vec4& color,
                        Texture* texture, Material* material) {
    if (count < 3) return;
    auto& v = mesh_.editVertices();
    auto& idx = mesh_.editIndices();
    auto base = static_cast<std::uint32_t>(v.size());
    for (int i = 0; i < count; ++i) v.push_back({positions[i], {0, 0, -1}, uvs[i], color});
    // Five points give the triangles (0,1,2), (0,2,3) and (0,3,4) relative to base, which are the
    // (5 - 2) × 3 = 9 indices reported to Extend.
    for (int i = 1; i + 1 < count; ++i)
        idx.insert(idx.end(),
                   {base, base + static_cast<std::uint32_t>(i), base + static_cast<std::uint32_t>(i) + 1});
    Extend(texture, material, static_cast<std::uint32_t>(count - 2) * 3);
}

}  // namespace engine::render

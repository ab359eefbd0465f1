/*
 * Skins a mesh on the CPU with the matrices the renderer computes. SkinMatrix builds one matrix
 * per bone, BlendedSkin mixes up to four for a vertex, and SkinPositions applies that to the whole
 * mesh. SkinnedBounds works on one box per bone instead, so its cost follows the bone count, not
 * the vertex count.
 */
#include "engine/render/skinning.h"

namespace engine::render {

glm::mat4 SkinMatrix(const glm::mat4& rendererWorldToLocal, const glm::mat4& boneLocalToWorld,
                     const glm::mat4& bindPose) {
    return rendererWorldToLocal * boneLocalToWorld * bindPose;
}

glm::mat4 BlendedSkin(const BoneWeights& weights, std::span<const glm::mat4> skin) {
    glm::mat4 m(0.f);
    for (int i = 0; i < 4; ++i) {
        const float w = weights.weights[i];
        const auto bone = static_cast<std::size_t>(weights.indices[i]);
        // An index past the end of skin adds nothing, as if its weight were 0.
        if (w != 0.f && bone < skin.size()) m += skin[bone] * w;
    }
    return m;
}

void SkinPositions(const Mesh& mesh, std::span<const glm::mat4> skin, std::vector<glm::vec3>& out) {
    const auto vertices = mesh.vertices();
    const auto weights = mesh.boneWeights();
    out.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        out[i] = vertices[i].position;
        if (i < weights.size()) out[i] = glm::vec3(BlendedSkin(weights[i], skin) * glm::vec4(out[i], 1.f));
    }
}

// On false, min and max keep the caller's values.
bool SkinnedBounds(const Mesh& mesh, std::span<const glm::mat4> skin, glm::vec3& min, glm::vec3& max) {
    const auto bones = mesh.boneBounds();
    if (bones.empty() || skin.size() < bones.size()) return false;
    bool any = false;
    const auto add = [&](glm::vec3 lo, glm::vec3 hi) {
        min = any ? glm::min(min, lo) : lo;
        max = any ? glm::max(max, hi) : hi;
        any = true;
    };
    // A vertex is a weighted mean of where its bones take it, so it lies within their boxes; with
    // weights short of 1 the mean is drawn toward the origin.
    if (mesh.skinPullsTowardOrigin()) add(glm::vec3(0.f), glm::vec3(0.f));
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].empty) continue;
        // The box is moved as centre and half size; the absolute axis columns give the new
        // axis-aligned half size. A quarter turn about z takes half (2, 1, 0) to (1, 2, 0).
        const glm::vec3 centre = (bones[i].min + bones[i].max) * 0.5f,
                        half = (bones[i].max - bones[i].min) * 0.5f;
        const glm::mat4& m = skin[i];
        const glm::vec3 at(m * glm::vec4(centre, 1.f));
        const glm::mat3 turn(m);
        const glm::vec3 extent =
            glm::abs(turn[0]) * half.x + glm::abs(turn[1]) * half.y + glm::abs(turn[2]) * half.z;
        add(at - extent, at + extent);
    }
    if (!any) return false;
    // The GPU blends the matrices in its own order of rounding.
    const glm::vec3 slack = (max - min) * 1e-4f + 1e-5f;
    // The constant part gives even a flat box some thickness.
    min -= slack;
    max += slack;
    return true;
}

glm::mat4 BindPose(const glm::mat4& rendererLocalToWorld, const glm::mat4& boneLocalToWorld) {
    // Put into SkinMatrix with the same two poses, the bone and renderer matrices cancel to the
    // identity.
    return glm::inverse(boneLocalToWorld) * rendererLocalToWorld;
}

}  // namespace engine::render

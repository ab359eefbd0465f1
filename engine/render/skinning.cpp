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

glm::mat4 BindPose(const glm::mat4& rendererLocalToWorld, const glm::mat4& boneLocalToWorld) {
    return glm::inverse(boneLocalToWorld) * rendererLocalToWorld;
}

}  // namespace engine::render

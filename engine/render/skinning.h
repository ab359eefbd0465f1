#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace engine::render {

// The CPU twin of the skinned vertex stage. A skin matrix takes a vertex from the mesh as bound
// through its bone's current pose into the renderer's local space:
//   skin = rendererWorldToLocal × boneLocalToWorld × bindPose
// A bone at its bind pose gives the identity, so the vertex stays where it was modelled.
glm::mat4 SkinMatrix(const glm::mat4& rendererWorldToLocal, const glm::mat4& boneLocalToWorld,
                     const glm::mat4& bindPose);

// The weighted sum of the vertex's bone matrices.
glm::mat4 BlendedSkin(const BoneWeights& weights, std::span<const glm::mat4> skin);

// Every vertex position of a skinned mesh under skin (one matrix per mesh bone); a rigid mesh
// copies its positions. out is resized to the vertex count.
void SkinPositions(const Mesh& mesh, std::span<const glm::mat4> skin, std::vector<glm::vec3>& out);

// The local box that holds every vertex of a skinned mesh under skin (one matrix per mesh bone),
// from each bone's box of the vertices it moves. False when the mesh allows no such box (rigid, or
// weights that are negative or add up to more than 1) or skin is short of a bone.
bool SkinnedBounds(const Mesh& mesh, std::span<const glm::mat4> skin, glm::vec3& min, glm::vec3& max);

// Bind poses of bones standing at boneLocalToWorld while the mesh's renderer stands at
// rendererLocalToWorld: what the mesh format stores for a rig posed as modelled.
glm::mat4 BindPose(const glm::mat4& rendererLocalToWorld, const glm::mat4& boneLocalToWorld);

}  // namespace engine::render

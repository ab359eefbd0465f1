/*
 * Turns bone poses into skin matrices and queues the bent mesh. Submit compares skinFrame_ with
 * the frame count and runs UpdateSkin when they differ, then hands the matrices to SubmitMesh.
 * UpdateSkin may first fill bones by name, once per mesh. Setting a mesh or binding bones puts
 * skinFrame_ back to -1, so that the next Submit computes afresh.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/skinning.h"

namespace engine::render {
namespace {

// Depth-first, parent before children: with duplicate names the first match on that path wins.
SceneObject* FindBelow(SceneObject& o, const std::string& name) {
    if (o.name() == name) return &o;
    for (SceneObject* child : o.children())
        if (SceneObject* match = FindBelow(*child, name)) return match;
    return nullptr;
}

}  // namespace

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    skinFrame_ = -1;
    searched_ = false;
}

int SkinnedMeshRenderer::BindBonesByName(SceneObject& root) {
    bones.clear();
    if (!mesh_) return 0;
    int found = 0;
    for (const std::string& name : mesh_->boneNames()) {
        SceneObject* match = FindBelow(root, name);
        // A missing name still takes an entry, because bones[i] must line up with bindPoses[i].
        bones.push_back(match ? match->id() : ObjectId{});
        found += match ? 1 : 0;
    }
    skinFrame_ = -1;
    return found;
}

void SkinnedMeshRenderer::UpdateSkin() {
    skinFrame_ = Time::frameCount();
    skinCount_ = 0;
    // skinCount_ is already 0 here, so a rigid mesh yields an empty span even while skin_ holds
    // old matrices.
    if (!mesh_ || !mesh_->isSkinned()) return;
    if (bones.empty() && !searched_ && !mesh_->boneNames().empty()) {
        SceneObject* rig = object().parent();
        BindBonesByName(rig ? *rig : object());
    }
    searched_ = true;
    const auto bindPoses = mesh_->bindPoses();
    skinCount_ = bindPoses.size();
    if (skin_.size() < skinCount_) skin_.resize(Mesh::kMaxBones);
    const glm::mat4 worldToLocal = transform().worldToLocal();
    World& world = object().world();
    for (std::size_t i = 0; i < skinCount_; ++i) {
        SceneObject* bone = i < bones.size() ? world.Resolve(bones[i]) : nullptr;
        skin_[i] =
            bone ? SkinMatrix(worldToLocal, bone->transform().localToWorld(), bindPoses[i]) : glm::mat4(1.f);
    }
}

void SkinnedMeshRenderer::Submit(DrawQueue& queue, const Camera&) {
    if (!mesh_) return;
    if (forceMatrixRecalculationPerRender || skinFrame_ != Time::frameCount()) UpdateSkin();
    SubmitMesh(queue, *mesh_, transform().localToWorld(), nullptr, skinMatrices());
}

}  // namespace engine::render

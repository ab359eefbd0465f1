/*
 * Holds a mesh's geometry and optional skin on the CPU and mirrors them into OpenGL buffers on
 * demand. Set, Commit, SetSkin and RecalculateNormals change the CPU side and raise dirty_; Bind
 * later creates whatever GL objects are needed, refills them and clears the flag. The first three
 * also refresh the bounds, which depend on vertices and skin agreeing in count. GL names are tied
 * to a context generation, so a mesh can outlive its context and be uploaded again in a new one.
 */
#include "engine/render/mesh.h"

#include <cstddef>

#include "engine/render/detail/gl.h"

namespace engine::render {

Mesh::Mesh(std::string name) : name_(std::move(name)) {}

Mesh::~Mesh() {
    // Names from an earlier context are not deleted, since the same numbers could belong to other
    // objects in the current one.
    if (vao_ && contextGeneration_ == detail::GlGeneration()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ebo_);
        if (skinVbo_) glDeleteBuffers(1, &skinVbo_);
    }
}

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
    return std::make_shared<Mesh>(std::move(name));
}

int Mesh::FindSubMesh(std::string_view name) const {
    for (size_t i = 0; i < subMeshes_.size(); ++i)
        if (subMeshes_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Mesh::Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
               std::vector<SubMesh> subMeshes) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    subMeshes_ = std::move(subMeshes);
    if (subMeshes_.empty()) subMeshes_.push_back({name_, 0, static_cast<std::uint32_t>(indices_.size())});
    // The skin has to be checked before the bounds, because the per-bone boxes pair each weight
    // entry with the vertex at the same position.
    DropStaleSkin();
    RecalculateBounds();
    dirty_ = true;
}

bool Mesh::SetSkin(std::vector<BoneWeights> weights, std::vector<glm::mat4> bindPoses,
                   std::vector<std::string> boneNames) {
    const auto bones = static_cast<float>(bindPoses.size());
    bool valid = weights.size() == vertices_.size() && bindPoses.size() <= kMaxBones &&
                 (boneNames.empty() || boneNames.size() == bindPoses.size());
    // A slot with zero weight may hold any index, as it moves nothing. The first bad slot makes
    // valid false, which stops the remaining checks.
    for (const BoneWeights& w : weights)
        for (int i = 0; i < 4 && valid; ++i)
            valid = w.weights[i] == 0.f || (w.indices[i] >= 0.f && w.indices[i] < bones);
    // A rejected or empty skin clears all three lists together, so the mesh is never left with
    // weights but no bones.
    if (!valid || weights.empty() || bindPoses.empty()) {
        weights.clear();
        bindPoses.clear();
        boneNames.clear();
    }
    boneWeights_ = std::move(weights);
    bindPoses_ = std::move(bindPoses);
    boneNames_ = std::move(boneNames);
    RecalculateBoneBounds();
    dirty_ = true;
    return valid;
}

void Mesh::DropStaleSkin() {
    // Only the count is compared: new geometry with the same number of vertices keeps the old
    // weights, matched by position in the list.
    if (boneWeights_.size() == vertices_.size()) return;
    boneWeights_.clear();
    bindPoses_.clear();
    boneNames_.clear();
    boneBounds_.clear();
}

void Mesh::Commit() {
    // Shrinking keeps the first sub-mesh and its name; if there was none, an unnamed one is added.
    if (subMeshes_.size() != 1) subMeshes_.resize(1);
    subMeshes_[0].indexStart = 0;
    subMeshes_[0].indexCount = static_cast<std::uint32_t>(indices_.size());
    DropStaleSkin();
    RecalculateBounds();
    dirty_ = true;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        // An empty mesh gets a zero-size box at the origin.
        boundsMin_ = boundsMax_ = glm::vec3(0.f);
        return;
    }
    boundsMin_ = boundsMax_ = vertices_[0].position;
    for (const Vertex& v : vertices_) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
    RecalculateBoneBounds();
}

// A skinned vertex is a weighted sum of where its bones would each carry it. With non-negative
// weights adding up to 1, it stays within the combined extent of its bones' moved boxes. That is
// why each vertex widens the box of every bone with a share in it, and why the weights are checked
// along the way.
void Mesh::RecalculateBoneBounds() {
    boneBounds_.clear();
    skinPullsTowardOrigin_ = false;
    if (!isSkinned() || boneWeights_.size() != vertices_.size()) return;
    boneBounds_.resize(bindPoses_.size());
    for (std::size_t v = 0; v < vertices_.size(); ++v) {
        const BoneWeights& w = boneWeights_[v];
        float sum = 0.f;
        for (int i = 0; i < 4; ++i) {
            if (w.weights[i] < 0.f) {
                // One such vertex discards the boxes of all bones, since the set as a whole no
                // longer contains the mesh.
                boneBounds_.clear();
                return;
            }
            sum += w.weights[i];
            if (w.weights[i] == 0.f) continue;
            BoneBounds& box = boneBounds_[static_cast<std::size_t>(w.indices[i])];
            const glm::vec3& p = vertices_[v].position;
            box.min = box.empty ? p : glm::min(box.min, p);
            box.max = box.empty ? p : glm::max(box.max, p);
            box.empty = false;
        }
        // Allows for rounding: three weights of one third need not add up to exactly 1. A sum of
        // 0.8 lies outside the slack and sets the flag.
        constexpr float kSlack = 1e-5f;
        if (sum > 1.f + kSlack) {
            boneBounds_.clear();
            return;
        }
        if (sum < 1.f - kSlack) skinPullsTowardOrigin_ = true;
    }
}

void Mesh::RecalculateNormals() {
    for (Vertex& v : vertices_) v.normal = glm::vec3(0.f);
    // Stops before an incomplete last triangle: with 7 indices, only the first 6 are used.
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        Vertex& a = vertices_[indices_[i]];
        Vertex& b = vertices_[indices_[i + 1]];
        Vertex& c = vertices_[indices_[i + 2]];
        // Clockwise fronts in a left-handed space: (b-a)×(c-a) points outward.
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product is left unnormalised, so its length is twice the triangle's area and
        // larger triangles weigh more in a shared vertex's normal.
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (Vertex& v : vertices_) {
        float len = glm::length(v.normal);
        // Vertices in no triangle, or only in ones without area, get an upward normal instead of a
        // division by zero.
        v.normal = len > 0.f ? v.normal / len : glm::vec3(0, 1, 0);
    }
    dirty_ = true;
}

bool Mesh::Bind() {
    if (!detail::GlLive()) return false;
    if (contextGeneration_ != detail::GlGeneration()) {
        // The old names mean nothing in this context. Zeroing the capacities as well makes the
        // upload below allocate storage for the new buffers.
        vao_ = vbo_ = ebo_ = skinVbo_ = 0;
        vboCapacity_ = eboCapacity_ = skinCapacity_ = 0;
        dirty_ = true;
    }
    if (!vao_) {
        contextGeneration_ = detail::GlGeneration();
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ebo_);
        // The vertex array must be bound first: it records the index buffer binding and, for each
        // attribute, the array buffer bound at the time of the pointer call.
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        struct Attribute {
            GLint size;
            std::size_t offset;
        };
        const Attribute attributes[] = {{3, offsetof(Vertex, position)},
                                        {3, offsetof(Vertex, normal)},
                                        {2, offsetof(Vertex, uv)},
                                        {4, offsetof(Vertex, color)}};
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE,
                                  static_cast<GLsizei>(sizeof(Vertex)),
                                  reinterpret_cast<void*>(attributes[i].offset));
        }
    } else {
        glBindVertexArray(vao_);
    }
    // Bone indices and weights sit in their own buffer, so rigid meshes carry none of it.
    if (!boneWeights_.empty() && !skinVbo_) {
        glGenBuffers(1, &skinVbo_);
        glBindBuffer(GL_ARRAY_BUFFER, skinVbo_);
        // Locations 11 and 12: 4 to 10 carry the instance matrices of instanced draws.
        for (GLuint i = 0; i < 2; ++i) {
            glEnableVertexAttribArray(11 + i);
            glVertexAttribPointer(
                11 + i, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(BoneWeights)),
                reinterpret_cast<void*>(i ? offsetof(BoneWeights, weights) : offsetof(BoneWeights, indices)));
        }
        // The new buffer has no contents yet, even if the geometry was already uploaded, as when a
        // rigid mesh gains a skin.
        dirty_ = true;
    }
    if (dirty_) {
        // Meshes rebuilt every frame keep their buffers and only refill them.
        auto upload = [](GLenum target, GLuint buffer, const void* data, std::size_t bytes,
                         std::size_t& capacity) {
            glBindBuffer(target, buffer);
            // Storage only grows: after 4000 bytes, an upload of 3000 refills the front and one of
            // 5000 reallocates.
            if (bytes > capacity) {
                glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
                capacity = bytes;
            } else if (bytes) {
                glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
            }
        };
        upload(GL_ARRAY_BUFFER, vbo_, vertices_.data(), vertices_.size() * sizeof(Vertex), vboCapacity_);
        upload(GL_ELEMENT_ARRAY_BUFFER, ebo_, indices_.data(), indices_.size() * sizeof(std::uint32_t),
               eboCapacity_);
        if (skinVbo_)
            upload(GL_ARRAY_BUFFER, skinVbo_, boneWeights_.data(), boneWeights_.size() * sizeof(BoneWeights),
                   skinCapacity_);
        dirty_ = false;
    }
    return true;
}

}  // namespace engine::render

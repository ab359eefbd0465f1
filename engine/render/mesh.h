#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {

struct Vertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec2 uv{0.f};
    glm::vec4 color{1.f};
};

// Up to four bones moving one vertex. Indices are held as floats so they travel as a plain vertex
// attribute; weights add up to 1.
struct BoneWeights {
    glm::vec4 indices{0.f};
    glm::vec4 weights{1.f, 0.f, 0.f, 0.f};
};

// A named range of the index list drawn with one material slot.
struct SubMesh {
    std::string name;
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

// Triangles in the game's left-handed space: front faces wind clockwise seen from outside.
// The GPU copy follows edits at the next draw.
class Mesh {
  public:
    explicit Mesh(std::string name = {});
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    static std::shared_ptr<Mesh> Create(std::string name = {});

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    std::span<const Vertex> vertices() const { return vertices_; }
    std::span<const std::uint32_t> indices() const { return indices_; }
    std::span<const SubMesh> subMeshes() const { return subMeshes_; }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // The sub-mesh of that name, or -1.
    int FindSubMesh(std::string_view name) const;

    // Replaces the geometry; with no sub-meshes given, one covers every index.
    void Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
             std::vector<SubMesh> subMeshes = {});
    // Editable storage for meshes rebuilt every frame (text, trails); call Commit after editing.
    std::vector<Vertex>& editVertices() { return vertices_; }
    std::vector<std::uint32_t>& editIndices() { return indices_; }
    // Sets one sub-mesh over all indices, recomputes bounds and marks the GPU copy stale.
    void Commit();

    // Skinning data: one BoneWeights per vertex, and per bone its bind pose (mesh space to the
    // bone's space at bind time) and name. Empty for rigid meshes.
    static constexpr int kMaxBones = 32;
    bool isSkinned() const { return !bindPoses_.empty(); }
    std::span<const BoneWeights> boneWeights() const { return boneWeights_; }
    std::span<const glm::mat4> bindPoses() const { return bindPoses_; }
    std::span<const std::string> boneNames() const { return boneNames_; }
    int boneCount() const { return static_cast<int>(bindPoses_.size()); }
    // weights holds one entry per vertex (or none, to make the mesh rigid again); names may be
    // empty or one per bind pose. False, and the mesh left rigid, when the counts disagree, there
    // are more than kMaxBones bones or a weight names a bone that is not there. Replacing the
    // geometry with another vertex count drops the skin.
    bool SetSkin(std::vector<BoneWeights> weights, std::vector<glm::mat4> bindPoses,
                 std::vector<std::string> boneNames = {});

    // Axis-aligned bounds in local space.
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }
    // Per bone, the bind-space box of the vertices it moves (empty: it moves none), so a skinned
    // draw's box can follow its bones. Empty for a rigid mesh or one whose weights are negative or
    // add up to more than 1: its vertices may then lie outside every bone's box.
    struct BoneBounds {
        glm::vec3 min{0.f}, max{0.f};
        bool empty = true;
    };
    std::span<const BoneBounds> boneBounds() const { return boneBounds_; }
    // Whether some vertex's weights add up to less than 1, which pulls it toward the mesh's origin.
    bool skinPullsTowardOrigin() const { return skinPullsTowardOrigin_; }
    void RecalculateNormals();

    // Binds the vertex array, uploading first when stale; false without GL. Renderer use.
    bool Bind();

  private:
    void RecalculateBounds();
    void RecalculateBoneBounds();
    void DropStaleSkin();

    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    std::vector<BoneWeights> boneWeights_;
    std::vector<glm::mat4> bindPoses_;
    std::vector<std::string> boneNames_;
    glm::vec3 boundsMin_{0.f};
    glm::vec3 boundsMax_{0.f};
    std::vector<BoneBounds> boneBounds_;
    bool skinPullsTowardOrigin_ = false;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0, skinVbo_ = 0;
    std::size_t vboCapacity_ = 0, eboCapacity_ = 0, skinCapacity_ = 0;
    std::uint32_t contextGeneration_ = 0;
    bool dirty_ = true;
};

}  // namespace engine::render

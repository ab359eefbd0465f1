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

    // Axis-aligned bounds in local space.
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }
    void RecalculateNormals();

    // Binds the vertex array, uploading first when stale; false without GL. Renderer use.
    bool Bind();

  private:
    void RecalculateBounds();

    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    glm::vec3 boundsMin_{0.f};
    glm::vec3 boundsMax_{0.f};
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    std::size_t vboCapacity_ = 0, eboCapacity_ = 0;
    std::uint32_t contextGeneration_ = 0;
    bool dirty_ = true;
};

}  // namespace engine::render

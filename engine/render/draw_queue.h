#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::render {

class Material;
class Mesh;
class PropertySheet;
class Texture;

// The world's curvature as a draw's shader applies it: each vertex moves by -value * d², d its
// world z past z (none before it).
struct WorldBend {
    bool enabled = false;
    glm::vec3 value{0.f};
    float z = 0.f;
};

// One draw of one sub-mesh with one material, gathered per camera and sorted before drawing.
struct DrawItem {
    glm::mat4 model{1.f};
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    const PropertySheet* rendererBlock = nullptr;  // may be null
    const PropertySheet* slotBlock = nullptr;      // may be null; wins over rendererBlock
    Texture* mainTexture = nullptr;   // may be null; the renderer's own "_BaseMap" (sprites, text)
    const glm::mat4* skin = nullptr;  // may be null; skinCount bone matrices of a skinned mesh
    int skinCount = 0;
    int subMesh = 0;
    int sortingOrder = 0;
    float distance = 0.f;  // from the camera, along its view axis
};

// The draws of one camera pass. Capacity is kept between frames.
class DrawQueue {
  public:
    void Clear() {
        items_.clear();
        planeCount_ = 0;
    }
    void Add(const DrawItem& item) { items_.push_back(item); }
    std::vector<DrawItem>& items() { return items_; }
    // Where the camera stands and looks; renderers use it for distances and facing.
    glm::vec3 cameraPosition{0.f};
    glm::vec3 cameraForward{0, 0, 1};
    glm::vec3 cameraUp{0, 1, 0};
    glm::vec3 cameraRight{1, 0, 0};

    // What the pass can show: the camera's view volume (from its projection × view matrix) and,
    // when given, no farther than `farthest` along the view axis. Without a call nothing is culled.
    void SetVisibleVolume(const glm::mat4& viewProjection, float farthest = -1.f);
    // Whether a box (local bounds under model) lies wholly outside what the pass can show, wherever
    // the bend moves its points.
    bool Culls(const glm::vec3& boundsMin, const glm::vec3& boundsMax, const glm::mat4& model,
               const WorldBend& bend = {}) const;

  private:
    std::vector<DrawItem> items_;
    glm::vec4 planes_[7];  // inside where dot(xyz, p) + w >= 0
    int planeCount_ = 0;
};

}  // namespace engine::render

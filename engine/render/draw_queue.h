#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

namespace engine::render {

class Material;
class Mesh;
class PropertySheet;
class Texture;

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
    void Clear() { items_.clear(); }
    void Add(const DrawItem& item) { items_.push_back(item); }
    std::vector<DrawItem>& items() { return items_; }
    // Where the camera stands and looks; renderers use it for distances and facing.
    glm::vec3 cameraPosition{0.f};
    glm::vec3 cameraForward{0, 0, 1};
    glm::vec3 cameraUp{0, 1, 0};
    glm::vec3 cameraRight{1, 0, 0};

  private:
    std::vector<DrawItem> items_;
};

}  // namespace engine::render

#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/texture.h"

namespace engine::render {

// A named rectangle of a texture, in pixels from its bottom-left corner, with a pivot in 0..1
// of the rect and a world size of rect / pixelsPerUnit. A nine-slice border (left, bottom, right,
// top, in pixels of the rect) marks the edges that keep their size when an image is stretched.
class Sprite {
  public:
    Sprite(std::shared_ptr<Texture> texture, glm::vec4 rect, glm::vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.f, std::string name = {}, glm::vec4 border = glm::vec4(0.f));
    // A sprite over the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, std::string name = {});

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // x, y, width, height in pixels.
    glm::vec4 rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec4 border() const { return border_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Texture coordinates: min corner in xy, max corner in zw.
    glm::vec4 uvRect() const;
    // Size in world units.
    glm::vec2 worldSize() const { return glm::vec2(rect_.z, rect_.w) / pixelsPerUnit_; }

  private:
    std::shared_ptr<Texture> texture_;
    glm::vec4 rect_;
    glm::vec2 pivot_;
    float pixelsPerUnit_;
    std::string name_;
    glm::vec4 border_;
};

}  // namespace engine::render

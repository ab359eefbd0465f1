/*
 * Holds a texture rectangle and converts it from pixels to texture coordinates.
 */
#include "engine/render/sprite.h"

namespace engine::render {

Sprite::Sprite(std::shared_ptr<Texture> texture, glm::vec4 rect, glm::vec2 pivot, float pixelsPerUnit,
               std::string name, glm::vec4 border)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f),
      name_(std::move(name)),
      border_(border) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, std::string name) {
    // Read before the texture is moved from on the next line; no texture gives a 1 by 1 rect.
    glm::vec4 rect(0, 0, texture ? texture->width() : 1, texture ? texture->height() : 1);
    return std::make_shared<Sprite>(std::move(texture), rect, glm::vec2(0.5f), 100.f, std::move(name));
}

glm::vec4 Sprite::uvRect() const {
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // In a 256 by 128 texture, rect (64, 32, 64, 32) gives (0.25, 0.25, 0.5, 0.5).
    return {rect_.x / w, rect_.y / h, (rect_.x + rect_.z) / w, (rect_.y + rect_.w) / h};
}

}  // namespace engine::render

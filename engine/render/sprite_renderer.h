#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine::render {

// A sprite as a quad in its object's x/y plane (facing -z), sized by its pixels per unit, tinted by
// colour. Uses the shared sprite material unless given one.
class SpriteRenderer : public Renderer {
  public:
    SpriteRenderer();

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    glm::vec4 color{1.f};
    bool flipX = false;
    bool flipY = false;
    // World size of the sprite without scale: its rect over pixels per unit (zero without one).
    glm::vec2 size() const { return sprite_ ? sprite_->worldSize() : glm::vec2(0.f); }

    void Submit(DrawQueue& queue, const Camera& camera) override;

    // The material every sprite renderer starts with.
    static const std::shared_ptr<Material>& DefaultMaterial();

  private:
    std::shared_ptr<Sprite> sprite_;
    Mesh quad_{"sprite"};
};

}  // namespace engine::render

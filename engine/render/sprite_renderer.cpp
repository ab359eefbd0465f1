/*
 * Draws a sprite as four vertices and two triangles, rebuilt in the renderer's own quad_ at each
 * Submit. Colour and flips are therefore plain fields, picked up by the next draw. The sprite's
 * texture goes along as the main texture, which lets sprites with different textures share one
 * material.
 */
#include "engine/render/sprite_renderer.h"

namespace engine::render {

SpriteRenderer::SpriteRenderer() {
    SetSharedMaterial(DefaultMaterial());
}

const std::shared_ptr<Material>& SpriteRenderer::DefaultMaterial() {
    static const std::shared_ptr<Material> material = Material::Create(ShaderKind::Sprite, "Sprites-Default");
    return material;
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
}

void SpriteRenderer::Submit(DrawQueue& queue, const Camera&) {
    if (!sprite_ || color.a <= 0.f) return;
    glm::vec2 size = sprite_->worldSize();
    // The pivot lands on the object's origin: size (2, 1) with pivot (0.5, 0) spans (-1, 0) to (1,
    // 1).
    glm::vec2 min = -sprite_->pivot() * size, max = min + size;
    glm::vec4 uv = sprite_->uvRect();
    // Swapping texture coordinates, not corners, keeps the quad's place and winding.
    if (flipX) std::swap(uv.x, uv.z);
    if (flipY) std::swap(uv.y, uv.w);
    auto& v = quad_.editVertices();
    auto& idx = quad_.editIndices();
    v.clear();
    idx.clear();
    const glm::vec3 n(0, 0, -1);
    v.push_back({{min.x, min.y, 0}, n, {uv.x, uv.y}, color});
    v.push_back({{min.x, max.y, 0}, n, {uv.x, uv.w}, color});
    v.push_back({{max.x, max.y, 0}, n, {uv.z, uv.w}, color});
    v.push_back({{max.x, min.y, 0}, n, {uv.z, uv.y}, color});
    idx.insert(idx.end(), {0, 1, 2, 0, 2, 3});
    quad_.Commit();
    SubmitMesh(queue, quad_, transform().localToWorld(), sprite_->texture().get());
}

}  // namespace engine::render

/*
 * Draws one quad over the rect, showing the part of the texture that uvRect selects.
 */
#include "engine/ui/raw_image.h"

namespace engine::ui {

void RawImage::Populate(const glm::mat4& matrix, const glm::vec4& rect, float alpha,
                        render::UiDrawList& list) {
    glm::vec4 colour(glm::vec3(color), color.a * alpha);
    if (colour.a <= 0.f) return;
    // AddRect takes min and max corners: x 0.5 with width 0.5 becomes 0.5 to 1.
    glm::vec4 uv(uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w);
    AddRect(list, matrix, rect, uv, colour, texture.get(), material.get());
}

}  // namespace engine::ui

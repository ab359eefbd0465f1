#pragma once

#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

// A whole texture (or a render texture) in its rect; white without one.
class RawImage : public Graphic {
  public:
    std::shared_ptr<render::Texture> texture;
    // Part of the texture shown: x, y, width, height in uv units; outside 0..1 repeats.
    glm::vec4 uvRect{0.f, 0.f, 1.f, 1.f};

    void Populate(const glm::mat4& matrix, const glm::vec4& rect, float alpha,
                  render::UiDrawList& list) override;
};

}  // namespace engine::ui

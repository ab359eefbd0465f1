#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

// Sliced: nine-slice by the sprite's border, corners at their pixel size, edges and centre stretched.
enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite in its rect, tinted by colour; white without a sprite.
class Image : public Graphic {
  public:
    std::shared_ptr<render::Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0..1 of the image shown when Filled.
    float fillAmount = 1.f;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Fits the sprite's aspect inside the rect instead of stretching.
    bool preserveAspect = false;

    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();
    void SetFillAmount(float amount) { fillAmount = amount < 0.f ? 0.f : amount > 1.f ? 1.f : amount; }

    void Populate(const glm::mat4& matrix, const glm::vec4& rect, float alpha,
                  render::UiDrawList& list) override;
    bool HitLocal(const glm::vec2& local, const glm::vec4& rect) const override;

  private:
    glm::vec4 DrawRect(const glm::vec4& rect) const;
    void AddSliced(const glm::mat4& matrix, const glm::vec4& rect, const glm::vec4& uv,
                   const glm::vec4& colour, render::UiDrawList& list);
};

}  // namespace engine::ui

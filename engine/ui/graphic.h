#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine::render {
class Material;
class Texture;
class UiDrawList;
}  // namespace engine::render

namespace engine::ui {

// Something a canvas draws in its rect: images, raw images, texts.
class Graphic : public Component {
  public:
    Graphic();

    // Multiplies the graphic's own colours; alpha multiplies with the canvas groups above.
    glm::vec4 color{1.f};
    // Takes part in pointer hit tests.
    bool raycastTarget = true;
    // Optional; the default UI material otherwise.
    std::shared_ptr<render::Material> material;

    // Eases the colour toward target over duration seconds (0: at once), on unscaled time when
    // ignoreTimeScale; useAlpha false keeps the current alpha.
    void CrossFadeColor(const glm::vec4& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isFading() const { return fadeDuration_ > 0.f; }

    // Appends the geometry for one frame. matrix maps the local rect (min xy, max zw) to pixels.
    virtual void Populate(const glm::mat4& matrix, const glm::vec4& rect, float alpha,
                          render::UiDrawList& list) = 0;
    // Whether a local point inside the rect hits (a fill may leave parts empty). Default yes.
    virtual bool HitLocal(const glm::vec2& /*local*/, const glm::vec4& /*rect*/) const { return true; }

    void Update() override;

  protected:
    // One quad over a local rect with uvs (min xy, max zw).
    static void AddRect(render::UiDrawList& list, const glm::mat4& matrix, const glm::vec4& rect,
                        const glm::vec4& uv, const glm::vec4& colour, render::Texture* texture,
                        render::Material* material);

  private:
    glm::vec4 fadeFrom_{1.f}, fadeTo_{1.f};
    float fadeDuration_ = 0.f, fadeElapsed_ = 0.f;
    bool fadeUnscaled_ = true;
};

}  // namespace engine::ui

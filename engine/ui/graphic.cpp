/*
 * Fades a graphic's colour over time and turns a local rect into one textured quad for the draw
 * list. Starting a fade only records its two ends and its length; Update then moves color along
 * until the fade is done. A positive fadeDuration_ is what marks a fade as running.
 */
#include "engine/ui/graphic.h"

#include "engine/core/time.h"
#include "engine/render/ui_draw_list.h"

namespace engine::ui {

Graphic::Graphic() {
    Wants(kUpdate);
}

void Graphic::CrossFadeColor(const glm::vec4& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    glm::vec4 to = useAlpha ? target : glm::vec4(glm::vec3(target), color.a);
    // Zeroing the duration also stops a fade already running, which would otherwise overwrite this
    // colour at the next Update.
    if (duration <= 0.f) {
        color = to;
        fadeDuration_ = 0.f;
        return;
    }
    fadeFrom_ = color;
    fadeTo_ = to;
    fadeDuration_ = duration;
    fadeElapsed_ = 0.f;
    fadeUnscaled_ = ignoreTimeScale;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(glm::vec4(glm::vec3(color), alpha), duration, ignoreTimeScale, true);
}

void Graphic::Update() {
    if (fadeDuration_ <= 0.f) return;
    fadeElapsed_ += fadeUnscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime();
    // The clamp lands a late frame exactly on the target: 0.6 s into a 0.5 s fade gives 1, not
    // 1.2.
    float t = glm::clamp(fadeElapsed_ / fadeDuration_, 0.f, 1.f);
    color = glm::mix(fadeFrom_, fadeTo_, t);
    if (t >= 1.f) fadeDuration_ = 0.f;
}

void Graphic::AddRect(render::UiDrawList& list, const glm::mat4& matrix, const glm::vec4& rect,
                      const glm::vec4& uv, const glm::vec4& colour, render::Texture* texture,
                      render::Material* mat) {
    const glm::vec3 corners[4] = {glm::vec3(matrix * glm::vec4(rect.x, rect.y, 0, 1)),
                                  glm::vec3(matrix * glm::vec4(rect.x, rect.w, 0, 1)),
                                  glm::vec3(matrix * glm::vec4(rect.z, rect.w, 0, 1)),
                                  glm::vec3(matrix * glm::vec4(rect.z, rect.y, 0, 1))};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
    list.AddQuad(corners, uvs, colour, texture, mat);
}

}  // namespace engine::ui

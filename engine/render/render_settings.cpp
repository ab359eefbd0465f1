/*
 * Puts the shared ambient and fog values back to the numbers their in-class initialisers give
 * them.
 */
#include "engine/render/render_settings.h"

namespace engine::render {

void RenderSettings::Reset() {
    SetAmbientLight({0.5f, 0.5f, 0.5f, 1.f});
    fog_ = false;
    fogMode_ = FogMode::Linear;
    fogColor_ = {0.5f, 0.5f, 0.5f, 1.f};
    fogStart_ = 0.f;
    fogEnd_ = 300.f;
    fogDensity_ = 0.01f;
}

}  // namespace engine::render

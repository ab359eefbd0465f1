/*
 * Registers a light with the render system when enabled and unregisters it when disabled.
 */
#include "engine/render/light.h"

#include "engine/render/render_system.h"

namespace engine::render {

void Light::OnEnable() {
    RenderSystem::Register(this);
}
void Light::OnDisable() {
    RenderSystem::Unregister(this);
}

}  // namespace engine::render

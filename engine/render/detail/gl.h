#pragma once

// GL for the renderer's own sources; never included from a public header.
#include <epoxy/gl.h>

#include <cstdint>

namespace engine::render::detail {

// Counts GL contexts the renderer has started on; 0 while none is live. A GL object made under
// another generation is gone with its context and is never deleted again.
std::uint32_t GlGeneration();
void SetGlGeneration(std::uint32_t generation);
inline bool GlLive() {
    return GlGeneration() != 0;
}

}  // namespace engine::render::detail

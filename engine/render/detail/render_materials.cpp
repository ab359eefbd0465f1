/*
 * Sets the GL state and uniforms that a draw's material asks for, skipping what is already in
 * place. ApplyMaterial looks each property up through the override blocks, falls back to a
 * default, binds the texture and sets blending, depth writes and culling. The State remembers the
 * last material, blocks and texture, so code that changes these behind its back has to call
 * ResetMaterialCache. Textured and WeighsFinalColor answer questions about a draw by the same
 * lookups, without touching GL.
 */
#include "engine/render/detail/render_state.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine::render::detail {
namespace {

// Slot block, then renderer block, then the material.
const PropertyValue* Lookup(const DrawItem& item, int id) {
    if (item.slotBlock)
        if (const PropertyValue* v = item.slotBlock->Find(id)) return v;
    if (item.rendererBlock)
        if (const PropertyValue* v = item.rendererBlock->Find(id)) return v;
    return item.material->sheet().Find(id);
}

glm::vec4 LookupVector(const DrawItem& item, int id, glm::vec4 fallback) {
    const PropertyValue* v = Lookup(item, id);
    // An entry holding a texture counts as absent and gives the fallback, even when a lower level
    // has a vector.
    return v && v->type != PropertyType::Texture ? v->vector : fallback;
}

// The map a draw samples: blocks win over the renderer's own map, which wins over the material's.
// Null: white.
Texture* ResolveTexture(const State& s, const DrawItem& item) {
    const PropertyValue* map = nullptr;
    if (item.slotBlock) map = item.slotBlock->Find(s.ids.baseMap);
    if (!map && item.rendererBlock) map = item.rendererBlock->Find(s.ids.baseMap);
    // A block that has the entry decides, even with a null or non-texture value: the draw is then
    // white and does not fall back to the renderer's map.
    Texture* texture = map && map->type == PropertyType::Texture ? map->texture.get() : nullptr;
    if (!map && item.mainTexture) texture = item.mainTexture;
    if (!map && !item.mainTexture) {
        map = item.material->sheet().Find(s.ids.baseMap);
        texture = map && map->type == PropertyType::Texture ? map->texture.get() : nullptr;
    }
    return texture;
}

}  // namespace

void BindTexture(State& s, Texture* texture) {
    if (!texture) texture = Texture::White().get();
    GLuint id = texture->BindableId();
    // The id is compared rather than the pointer, so two textures with one GL id bind once.
    if (id != s.boundTexture) {
        glBindTexture(GL_TEXTURE_2D, id);
        s.boundTexture = id;
    }
}

void ApplyMaterial(State& s, const DrawItem& item) {
    // Uniform values belong to the program in use, and the blocks are compared by address, not
    // content. After a change of program or of a block's values, the cache must be reset or the
    // old values stay.
    if (item.material == s.lastMaterial && item.rendererBlock == s.lastRendererBlock &&
        item.slotBlock == s.lastSlotBlock && item.mainTexture == s.lastMainTexture)
        return;
    s.lastMainTexture = item.mainTexture;
    s.lastMaterial = item.material;
    s.lastRendererBlock = item.rendererBlock;
    s.lastSlotBlock = item.slotBlock;
    const ShaderKind kind = item.material->shader();
    glUniform4fv(s.u.baseColor, 1, glm::value_ptr(LookupVector(item, s.ids.baseColor, glm::vec4(1.f))));
    glUniform4fv(s.u.finalColor, 1,
                 glm::value_ptr(LookupVector(item, s.ids.finalColor, glm::vec4(1, 1, 1, 0))));
    glUniform4fv(s.u.baseMapSt, 1,
                 glm::value_ptr(LookupVector(item, s.ids.baseMapSt, glm::vec4(1, 1, 0, 0))));
    glUniform4fv(s.u.bendValue, 1, glm::value_ptr(LookupVector(item, s.ids.bendValue, glm::vec4(0.f))));
    glUniform4fv(s.u.bendPosition, 1, glm::value_ptr(LookupVector(item, s.ids.bendPosition, glm::vec4(0.f))));
    // The value is truncated before the comparison: 1.9 enables bending, 0.9 and 2 do not.
    glUniform1i(s.u.bendEnabled,
                static_cast<int>(LookupVector(item, s.ids.bendEnabled, glm::vec4(0.f)).x) == 1);
    glUniform1f(s.u.cutoff, LookupVector(item, s.ids.cutoff, glm::vec4(0.5f)).x);
    BindTexture(s, ResolveTexture(s, item));
    const bool blended = item.material->transparent();
    if (blended) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
        // 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // Blended draws leave depth alone, so they do not hide what is drawn behind them later. The
    // mask also holds for glClear, so it must be on again before depth is cleared.
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
    // Past the fog's end an opaque draw is the background's colour; a blended one is left whole.
    constexpr float kNowhere = 3e38f;
    glUniform1f(s.u.clipDepth, !blended && s.passClipDepth > 0.f ? s.passClipDepth : kNowhere);
    // Sprites and UI show both faces, so a mirrored one stays visible.
    if (kind == ShaderKind::Sprite || kind == ShaderKind::Ui)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void SetClipping(State& s, bool on) {
    if (on == s.clipping) return;
    if (on)
        glEnable(GL_CLIP_DISTANCE0);
    else
        glDisable(GL_CLIP_DISTANCE0);
    s.clipping = on;
}

void ResetMaterialCache(State& s) {
    // A null material matches no draw, since ApplyMaterial dereferences item.material, so the next
    // call sets everything.
    s.lastMaterial = nullptr;
    s.lastRendererBlock = s.lastSlotBlock = nullptr;
    s.lastMainTexture = nullptr;
    s.boundTexture = 0;
}

// An explicit white texture counts as none, as BindTexture puts white in for null anyway.
// BuildBatches chooses the program by this.
bool Textured(const State& s, const DrawItem& item) {
    const Texture* texture = ResolveTexture(s, item);
    return texture && texture != Texture::White().get();
}

bool WeighsFinalColor(const State& s, const DrawItem& item) {
    return LookupVector(item, s.ids.finalColor, glm::vec4(1, 1, 1, 0)).a != 0.f;
}

void UploadSkin(State& s, const DrawItem& item) {
    Program& program = s.programs[s.currentProgram];
    const bool skinned = item.skinCount > 0 && item.mesh->isSkinned();
    // A uniform keeps its value in its program across switches, so the last value sent is
    // remembered per program, not in the shared cache.
    if (skinned != program.skinned) {
        glUniform1i(s.u.skinned, skinned ? 1 : 0);
        program.skinned = skinned;
    }
    // Bones past kMaxBones are not sent, which keeps the upload to that many matrices.
    if (skinned)
        glUniformMatrix4fv(s.u.bones, std::min(item.skinCount, Mesh::kMaxBones), GL_FALSE,
                           glm::value_ptr(item.skin[0]));
}

}  // namespace engine::render::detail

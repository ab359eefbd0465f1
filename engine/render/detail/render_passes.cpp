/*
 * Draws one camera into the bound framebuffer, then its stacked cameras into the same target.
 * RenderWithStack picks the framebuffer and calls Pass for the base and for the active stack
 * cameras. Pass clears, fills the shared queue from the visible renderers, has it sorted into
 * batches, draws those and ends with the camera's overlays. The queue, batches and current program
 * live in State and are reused from pass to pass, so passes run one after another, not nested.
 */
#include "engine/render/detail/render_state.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace engine::render::detail {
namespace {

// The range test comes first because shifting a 32-bit mask by a negative count or by 32 or more
// is undefined. Layer 5 with mask 0x20 gives 1 and is drawn; layer 40 is not drawn under any mask.
bool Visible(const Component& c, std::uint32_t mask) {
    int layer = c.object().layer();
    return layer >= 0 && layer < 32 && (mask >> layer) & 1u;
}

// Past the end of linear fog everything is the fog's colour; where the camera clears to that
// very colour, what lies wholly past it cannot be seen and is not drawn.
bool FogHides(const Camera& camera, bool clearDepthOnly) {
    // A stacked camera keeps the colours already in the target, so its own background colour is
    // not what shows behind its draws.
    if (clearDepthOnly || camera.clearFlags != CameraClearFlags::SolidColor || !RenderSettings::fog() ||
        RenderSettings::fogMode() != FogMode::Linear)
        return false;
    const glm::vec3 fog(RenderSettings::fogColor());
    const glm::vec3 background(camera.backgroundColor);
    // Half a step of an 8-bit channel, about 0.00196: a difference of 0.001 still counts as equal,
    // one of 0.004 does not. Alpha is left out.
    return glm::all(glm::lessThanEqual(glm::abs(fog - background), glm::vec3(0.5f / 255.f)));
}

// One pass of one camera into the bound target.
void Pass(State& s, Camera& camera, glm::ivec2 full, bool clearDepthOnly) {
    glm::ivec2 size = camera.pixelSize();
    glm::ivec2 origin(glm::vec2(full) * glm::vec2(camera.rect.x, camera.rect.y));
    glViewport(origin.x, origin.y, size.x, size.y);
    // glClear ignores the viewport but obeys the scissor box, so this keeps the clear inside the
    // camera's own rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(origin.x, origin.y, size.x, size.y);
    // A depth clear obeys the depth mask: with writes left off by an earlier draw, it would do
    // nothing.
    glDepthMask(GL_TRUE);
    if (clearDepthOnly || camera.clearFlags == CameraClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const glm::vec4& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    ++s.counting.cameras;

    DrawQueue& queue = s.queue;
    queue.Clear();
    // Set before SetVisibleVolume, which builds the fog plane from cameraPosition and
    // cameraForward.
    queue.cameraPosition = camera.transform().position();
    queue.cameraForward = camera.transform().forward();
    queue.cameraUp = camera.transform().up();
    queue.cameraRight = camera.transform().right();
    // A negative distance adds no fog plane, leaving the six sides of the clip volume.
    const float fogEnd = FogHides(camera, clearDepthOnly) ? RenderSettings::fogEndDistance() : -1.f;
    queue.SetVisibleVolume(camera.projectionMatrix() * camera.worldToCameraMatrix(), fogEnd);
    for (size_t i = 0; i < s.renderers.size(); ++i) {
        Renderer* r = s.renderers[i];
        if (Visible(*r, camera.cullingMask)) r->Submit(queue, camera);
    }
    auto& items = queue.items();
    // ProgramOf reads the fog mode stored here, so the pass has to begin before variants are
    // chosen for its draws.
    BeginPass(s, camera.worldToCameraMatrix(), camera.projectionMatrix(), true, fogEnd > 0.f ? fogEnd : 0.f);
    BuildBatches(s);
    SetClipping(s, fogEnd > 0.f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    bool mirrored = false;
    for (const Batch& batch : s.batches) {
        // The head entry stands for the whole batch, whose entries share one state; its index
        // leads back to the item in the queue.
        const SortEntry& head = s.order[batch.first];
        const DrawItem& item = items[head.index];
        // A variant that does not build drops its batch, before the winding changes, so mirrored
        // still matches GL. With several draws, program 12 becomes 14.
        if (!UseProgram(s, head.program | (batch.count > 1 ? kInstancedProgram : 0))) continue;
        // Follows UseProgram, which changes the uniform locations and forgets the last material
        // sent.
        ApplyMaterial(s, item);
        // A mirroring scale turns the winding around.
        if (head.flip != mirrored) {
            glFrontFace(head.flip ? GL_CCW : GL_CW);
            mirrored = head.flip;
        }
        if (batch.count > 1) {
            DrawInstanced(s, *item.mesh, item.subMesh, batch.instanceOffset, batch.count);
            continue;
        }
        glUniformMatrix4fv(s.u.model, 1, GL_FALSE, glm::value_ptr(item.model));
        // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1,
        // 1) scales normals by (0.5, 1, 1).
        glUniformMatrix3fv(s.u.normalMatrix, 1, GL_FALSE,
                           glm::value_ptr(glm::transpose(glm::inverse(glm::mat3(item.model)))));
        UploadSkin(s, item);
        Draw(s, *item.mesh, item.subMesh);
    }
    glFrontFace(GL_CW);
    SetClipping(s, false);
    DrawOverlays(s, &camera, size, camera.cullingMask);
}

}  // namespace

GLuint ScreenFramebuffer(State& s) {
    if (!s.offscreen) return 0;
    if (!s.screenTarget || s.screenTarget->width() != s.screen.x || s.screenTarget->height() != s.screen.y)
        s.screenTarget = RenderTexture::Create(s.screen.x, s.screen.y, 24, "screen");
    return s.screenTarget->FramebufferId();
}

// With a null camera the mask is not consulted, and the overlays that have no camera are drawn.
void DrawOverlays(State& s, Camera* camera, glm::ivec2 size, std::uint32_t mask) {
    s.sortedOverlays.clear();
    for (RenderOverlay* o : s.overlays) {
        if (o->overlayCamera() != camera) continue;
        if (camera && !(o->overlayLayer() >= 0 && o->overlayLayer() < 32 && (mask >> o->overlayLayer()) & 1u))
            continue;
        s.sortedOverlays.push_back(o);
    }
    // std::sort with the registration slot as tie-break: stable without stable_sort's buffer.
    std::sort(s.sortedOverlays.begin(), s.sortedOverlays.end(),
              [](const RenderOverlay* a, const RenderOverlay* b) {
                  if (a->overlayOrder() != b->overlayOrder()) return a->overlayOrder() < b->overlayOrder();
                  return a->overlaySlot < b->overlaySlot;
              });
    // Overlays may register others while drawing; iterate over a stable count.
    const size_t count = s.sortedOverlays.size();
    for (size_t i = 0; i < count; ++i) s.sortedOverlays[i]->DrawOverlay(size);
}

void RenderWithStack(State& s, Camera& camera) {
    // Resolved once, so the base and its stack share one framebuffer.
    GLuint fbo = camera.targetTexture() ? camera.targetTexture()->FramebufferId() : ScreenFramebuffer(s);
    glm::ivec2 full = camera.targetTexture()
                          ? glm::ivec2(camera.targetTexture()->width(), camera.targetTexture()->height())
                          : s.screen;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    Pass(s, camera, full, false);
    for (int i = 0; i < camera.stackCount(); ++i) {
        Camera* overlay = camera.GetStacked(i);
        if (!overlay || !overlay->isActiveAndEnabled()) continue;
        // The overlay draws into its base camera's target.
        std::shared_ptr<RenderTexture> own = overlay->targetTexture();
        overlay->SetTargetTexture(camera.targetTexture());
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        Pass(s, *overlay, full, true);
        overlay->SetTargetTexture(std::move(own));
    }
}

}  // namespace engine::render::detail

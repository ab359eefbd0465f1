#include "engine/render/render_system.h"

#include <algorithm>
#include <vector>

#include <spdlog/spdlog.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/main_loop.h"
#include "engine/platform/gl_context.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/detail/gl.h"
#include "engine/render/detail/shader_source.h"
#include "engine/render/draw_queue.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"

namespace engine::render {

namespace detail {
namespace {
std::uint32_t g_generation = 0;
}
std::uint32_t GlGeneration() {
    return g_generation;
}
void SetGlGeneration(std::uint32_t generation) {
    g_generation = generation;
}
}  // namespace detail

namespace {

struct Uniforms {
    GLint model, view, proj, normalMatrix, baseMapSt, bendEnabled, bendValue, bendPosition;
    GLint baseMap, baseColor, finalColor, cutoff, alphaTest, lit;
    GLint lightDir, lightColor, ambientSky, ambientEquator, ambientGround, fogMode, fogColor, fogParams;
    GLint skinned, bones;
};

struct PropertyIds {
    int baseMap, baseColor, finalColor, cutoff, baseMapSt, bendEnabled, bendValue, bendPosition;
};

// Sort key of one queued draw; the items stay where they were queued.
struct SortEntry {
    int queue;
    int sortingOrder;
    float key;  // distance, negated for back-to-front
    std::uint32_t index;
};

struct State {
    bool initialized = false;
    bool loggedUnavailable = false;
    bool offscreen = false;
    GLsync frameFence = nullptr;  // off-screen: the end of the frame before
    glm::ivec2 screen{540, 960};
    std::shared_ptr<RenderTexture> screenTarget;
    GLuint program = 0;
    Uniforms u{};
    PropertyIds ids{};
    std::vector<Camera*> cameras;
    std::vector<std::pair<Camera*, size_t>> sortedCameras;  // with registration order
    std::vector<Renderer*> renderers;
    std::vector<Light*> lights;
    std::vector<RenderOverlay*> overlays;
    std::vector<RenderOverlay*> sortedOverlays;
    DrawQueue queue;
    std::vector<SortEntry> order;
    RenderStats stats;
    RenderStats counting;
    std::uint32_t nextGeneration = 1;
    std::unique_ptr<Material> uiMaterial;
    // The last material state sent, so runs of one material upload once.
    const Material* lastMaterial = nullptr;
    const PropertySheet* lastRendererBlock = nullptr;
    const PropertySheet* lastSlotBlock = nullptr;
    const Texture* lastMainTexture = nullptr;
    GLuint boundTexture = 0;
    bool skinned = false;  // the skinning switch as last sent
    Bitmap* capture = nullptr;
};

State& S() {
    static State state;
    return state;
}

GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        spdlog::error("render: shader does not compile: {}", log);
    }
    return shader;
}

bool BuildProgram(State& s) {
    GLuint vs = Compile(GL_VERTEX_SHADER, detail::kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, detail::kFragmentShader);
    s.program = glCreateProgram();
    glAttachShader(s.program, vs);
    glAttachShader(s.program, fs);
    glLinkProgram(s.program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(s.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(s.program, sizeof log, nullptr, log);
        spdlog::error("render: shader program does not link: {}", log);
        return false;
    }
    auto at = [&](const char* name) { return glGetUniformLocation(s.program, name); };
    s.u = Uniforms{
        at("uModel"),       at("uView"),       at("uProj"),           at("uNormalMatrix"),  at("_BaseMap_ST"),
        at("_BendEnabled"), at("_BendValue"),  at("_BendPosition"),   at("_BaseMap"),       at("_BaseColor"),
        at("_FinalColor"),  at("_Cutoff"),     at("uAlphaTest"),      at("uLit"),           at("uLightDir"),
        at("uLightColor"),  at("uAmbientSky"), at("uAmbientEquator"), at("uAmbientGround"), at("uFogMode"),
        at("uFogColor"),    at("uFogParams"),  at("uSkinned"),        at("uBones")};
    s.ids =
        PropertyIds{PropertyToId("_BaseMap"),   PropertyToId("_BaseColor"),   PropertyToId("_FinalColor"),
                    PropertyToId("_Cutoff"),    PropertyToId("_BaseMap_ST"),  PropertyToId("_BendEnabled"),
                    PropertyToId("_BendValue"), PropertyToId("_BendPosition")};
    return true;
}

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
    return v && v->type != PropertyType::Texture ? v->vector : fallback;
}

void BindTexture(State& s, Texture* texture) {
    if (!texture) texture = Texture::White().get();
    GLuint id = texture->BindableId();
    if (id != s.boundTexture) {
        glBindTexture(GL_TEXTURE_2D, id);
        s.boundTexture = id;
    }
}

void ApplyMaterial(State& s, const DrawItem& item) {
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
    glUniform1i(s.u.bendEnabled,
                static_cast<int>(LookupVector(item, s.ids.bendEnabled, glm::vec4(0.f)).x) == 1);
    glUniform1f(s.u.cutoff, LookupVector(item, s.ids.cutoff, glm::vec4(0.5f)).x);
    glUniform1i(s.u.alphaTest, item.material->IsKeywordEnabled("_ALPHATEST_ON") ? 1 : 0);
    glUniform1i(s.u.lit, kind == ShaderKind::Lit ? 1 : 0);
    // Blocks win over the renderer's own map, which wins over the material's.
    const PropertyValue* map = nullptr;
    if (item.slotBlock) map = item.slotBlock->Find(s.ids.baseMap);
    if (!map && item.rendererBlock) map = item.rendererBlock->Find(s.ids.baseMap);
    Texture* texture = map && map->type == PropertyType::Texture ? map->texture.get() : nullptr;
    if (!map && item.mainTexture) texture = item.mainTexture;
    if (!map && !item.mainTexture) {
        map = item.material->sheet().Find(s.ids.baseMap);
        texture = map && map->type == PropertyType::Texture ? map->texture.get() : nullptr;
    }
    BindTexture(s, texture);
    const bool blended = item.material->transparent();
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
    if (kind == ShaderKind::Sprite || kind == ShaderKind::Ui)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void ResetMaterialCache(State& s) {
    s.lastMaterial = nullptr;
    s.lastRendererBlock = s.lastSlotBlock = nullptr;
    s.lastMainTexture = nullptr;
    s.boundTexture = 0;
}

void SetSceneUniforms(State& s, bool fogged) {
    // The brightest directional light lights the scene.
    const Light* best = nullptr;
    float bestPower = -1.f;
    for (const Light* light : s.lights) {
        if (light->type != LightType::Directional) continue;
        float power = light->intensity * glm::dot(glm::vec3(light->color), glm::vec3(0.3f, 0.59f, 0.11f));
        if (power > bestPower) {
            bestPower = power;
            best = light;
        }
    }
    glm::vec3 dir(0, 0, 1), colour(0.f);
    if (best) {
        dir = glm::normalize(best->transform().forward());
        colour = glm::vec3(best->color) * best->intensity;
    }
    glUniform3fv(s.u.lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(s.u.lightColor, 1, glm::value_ptr(colour));
    glUniform3fv(s.u.ambientSky, 1, glm::value_ptr(glm::vec3(RenderSettings::ambientSkyColor())));
    glUniform3fv(s.u.ambientEquator, 1, glm::value_ptr(glm::vec3(RenderSettings::ambientEquatorColor())));
    glUniform3fv(s.u.ambientGround, 1, glm::value_ptr(glm::vec3(RenderSettings::ambientGroundColor())));
    int mode = 0;
    if (fogged && RenderSettings::fog()) mode = static_cast<int>(RenderSettings::fogMode()) + 1;
    glUniform1i(s.u.fogMode, mode);
    glUniform3fv(s.u.fogColor, 1, glm::value_ptr(glm::vec3(RenderSettings::fogColor())));
    glUniform3f(s.u.fogParams, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                RenderSettings::fogDensity());
}

// Bone matrices of a skinned draw; the switch is only sent when it changes.
void UploadSkin(State& s, const DrawItem& item) {
    const bool skinned = item.skinCount > 0 && item.mesh->isSkinned();
    if (skinned != s.skinned) {
        glUniform1i(s.u.skinned, skinned ? 1 : 0);
        s.skinned = skinned;
    }
    if (skinned)
        glUniformMatrix4fv(s.u.bones, std::min(item.skinCount, Mesh::kMaxBones), GL_FALSE,
                           glm::value_ptr(item.skin[0]));
}

void Draw(State& s, Mesh& mesh, int subMesh) {
    if (subMesh < 0 || subMesh >= mesh.subMeshCount() || !mesh.Bind()) return;
    const SubMesh& range = mesh.subMeshes()[static_cast<size_t>(subMesh)];
    if (range.indexCount == 0) return;
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.indexStart) * sizeof(std::uint32_t)));
    ++s.counting.drawCalls;
    s.counting.triangles += static_cast<int>(range.indexCount / 3);
}

bool Visible(const Component& c, std::uint32_t mask) {
    int layer = c.object().layer();
    return layer >= 0 && layer < 32 && (mask >> layer) & 1u;
}

GLuint ScreenFramebuffer(State& s) {
    if (!s.offscreen) return 0;
    if (!s.screenTarget || s.screenTarget->width() != s.screen.x || s.screenTarget->height() != s.screen.y)
        s.screenTarget = RenderTexture::Create(s.screen.x, s.screen.y, 24, "screen");
    return s.screenTarget->FramebufferId();
}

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

// One pass of one camera into the bound target.
void Pass(State& s, Camera& camera, glm::ivec2 full, bool clearDepthOnly) {
    glm::ivec2 size = camera.pixelSize();
    glm::ivec2 origin(glm::vec2(full) * glm::vec2(camera.rect.x, camera.rect.y));
    glViewport(origin.x, origin.y, size.x, size.y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(origin.x, origin.y, size.x, size.y);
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
    queue.cameraPosition = camera.transform().position();
    queue.cameraForward = camera.transform().forward();
    queue.cameraUp = camera.transform().up();
    queue.cameraRight = camera.transform().right();
    for (size_t i = 0; i < s.renderers.size(); ++i) {
        Renderer* r = s.renderers[i];
        if (Visible(*r, camera.cullingMask)) r->Submit(queue, camera);
    }
    auto& items = queue.items();
    s.order.clear();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const bool back = item.material->transparent();
        s.order.push_back({item.material->renderQueue(), back ? item.sortingOrder : 0,
                           back ? -item.distance : item.distance, i});
    }
    std::sort(s.order.begin(), s.order.end(), [](const SortEntry& a, const SortEntry& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.key < b.key;
    });

    glUseProgram(s.program);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    const glm::mat4 view = camera.worldToCameraMatrix();
    const glm::mat4 proj = camera.projectionMatrix();
    glUniformMatrix4fv(s.u.view, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(s.u.proj, 1, GL_FALSE, glm::value_ptr(proj));
    glUniform1i(s.u.baseMap, 0);
    glActiveTexture(GL_TEXTURE0);
    SetSceneUniforms(s, true);
    ResetMaterialCache(s);
    bool mirrored = false;
    for (const SortEntry& e : s.order) {
        const DrawItem& item = items[e.index];
        ApplyMaterial(s, item);
        glUniformMatrix4fv(s.u.model, 1, GL_FALSE, glm::value_ptr(item.model));
        const glm::mat3 linear(item.model);
        glUniformMatrix3fv(s.u.normalMatrix, 1, GL_FALSE,
                           glm::value_ptr(glm::transpose(glm::inverse(linear))));
        // A mirroring scale turns the winding around.
        const bool flip = glm::determinant(linear) < 0.f;
        if (flip != mirrored) {
            glFrontFace(flip ? GL_CCW : GL_CW);
            mirrored = flip;
        }
        UploadSkin(s, item);
        Draw(s, *item.mesh, item.subMesh);
    }
    if (s.skinned) glUniform1i(s.u.skinned, 0);
    s.skinned = false;
    glFrontFace(GL_CW);
    DrawOverlays(s, &camera, size, camera.cullingMask);
}

void RenderWithStack(State& s, Camera& camera) {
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

// Lists whose items remember their index, so removal needs no search.
template <class T>
void AddSlotted(std::vector<T*>& list, T* item, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(list.size());
    list.push_back(item);
}

template <class T>
void RemoveSlotted(std::vector<T*>& list, T* item, int T::*slot, bool keepOrder) {
    const int at = item->*slot;
    if (at < 0) return;
    if (keepOrder) {
        list.erase(list.begin() + at);
        for (size_t i = static_cast<size_t>(at); i < list.size(); ++i) list[i]->*slot = static_cast<int>(i);
    } else {
        list[static_cast<size_t>(at)] = list.back();
        list.pop_back();
        if (static_cast<size_t>(at) < list.size()) list[static_cast<size_t>(at)]->*slot = at;
    }
    item->*slot = -1;
}

template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

bool RenderSystem::Initialize(glm::ivec2 screenSize, bool offscreenScreen) {
    State& s = S();
    s.screen = glm::max(screenSize, glm::ivec2(1));
    s.offscreen = offscreenScreen;
    if (s.initialized) return true;
    if (!GlContextCurrent()) {
        if (!s.loggedUnavailable)
            spdlog::warn("render: no OpenGL context; the game runs but nothing is drawn");
        s.loggedUnavailable = true;
        return false;
    }
    detail::SetGlGeneration(s.nextGeneration++);
    if (!BuildProgram(s)) {
        detail::SetGlGeneration(0);
        return false;
    }
    s.uiMaterial = std::make_unique<Material>(ShaderKind::Ui, "ui");
    s.initialized = true;
    s.queue.items().reserve(4096);
    s.order.reserve(4096);
    return true;
}

void RenderSystem::Shutdown() {
    State& s = S();
    if (!s.initialized) return;
    if (s.frameFence) glDeleteSync(s.frameFence);
    s.frameFence = nullptr;
    s.screenTarget.reset();
    glDeleteProgram(s.program);
    s.program = 0;
    s.skinned = false;
    s.initialized = false;
    detail::SetGlGeneration(0);
}

bool RenderSystem::available() {
    return S().initialized;
}

void RenderSystem::Install(MainLoop& loop) {
    loop.AddHook(Stage::Render, "render", [&loop] {
        SetScreenSize(loop.platform().screenSize());
        RenderFrame();
    });
}

glm::ivec2 RenderSystem::screenSize() {
    return S().screen;
}
void RenderSystem::SetScreenSize(glm::ivec2 size) {
    S().screen = glm::max(size, glm::ivec2(1));
}

namespace {

// A window's swap makes the driver wait when frames pile up; off-screen nothing ever waits, and
// every frame drawn faster than the GPU finishes queues inside the driver with its buffers. So
// each off-screen frame waits for the one before it: one frame in flight, memory bounded.
void WaitForFrameBefore(State& s) {
    constexpr GLuint64 kTimeoutNs = 5'000'000'000;  // a lost GPU must not hang the run
    if (s.frameFence) {
        if (glClientWaitSync(s.frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, kTimeoutNs) == GL_TIMEOUT_EXPIRED)
            spdlog::warn("render: the GPU did not finish a frame within 5 s");
        glDeleteSync(s.frameFence);
    }
    s.frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace

void RenderSystem::RenderFrame() {
    State& s = S();
    s.counting = {};
    if (!s.initialized) {
        s.stats = s.counting;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer(s));
    glViewport(0, 0, s.screen.x, s.screen.y);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    s.sortedCameras.clear();
    for (size_t i = 0; i < s.cameras.size(); ++i)
        if (s.cameras[i]->renderType == CameraRenderType::Base) s.sortedCameras.push_back({s.cameras[i], i});
    std::sort(s.sortedCameras.begin(), s.sortedCameras.end(), [](const auto& a, const auto& b) {
        if (a.first->depth != b.first->depth) return a.first->depth < b.first->depth;
        return a.second < b.second;
    });
    const size_t count = s.sortedCameras.size();
    for (size_t i = 0; i < count; ++i) RenderWithStack(s, *s.sortedCameras[i].first);

    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer(s));
    glViewport(0, 0, s.screen.x, s.screen.y);
    DrawOverlays(s, nullptr, s.screen, ~0u);
    s.stats = s.counting;
    if (s.capture) {
        ReadScreen(*s.capture);
        s.capture = nullptr;
    }
    if (s.offscreen) WaitForFrameBefore(s);
}

void RenderSystem::CaptureNextFrame(Bitmap* out) {
    S().capture = out;
}

void RenderSystem::RenderCamera(Camera& camera) {
    State& s = S();
    if (!s.initialized) return;
    RenderStats outer = s.counting;
    RenderWithStack(s, camera);
    outer.drawCalls = s.counting.drawCalls;
    outer.triangles = s.counting.triangles;
    outer.cameras = s.counting.cameras;
    s.counting = outer;
    s.stats = s.counting;
}

bool RenderSystem::ReadScreen(Bitmap& out) {
    State& s = S();
    if (!s.initialized) return false;
    if (s.offscreen) return ScreenFramebuffer(s) && s.screenTarget->ReadPixels(out);
    out.Resize(s.screen.x, s.screen.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.screen.x, s.screen.y, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return true;
}

const RenderStats& RenderSystem::stats() {
    return S().stats;
}

void RenderSystem::DrawUi(UiDrawList& list, glm::ivec2 targetSize) {
    State& s = S();
    if (!s.initialized || list.empty()) return;
    Mesh& mesh = list.mesh();
    mesh.Commit();
    if (!mesh.Bind()) return;
    glUseProgram(s.program);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const glm::mat4 identity(1.f);
    const glm::mat4 proj = glm::ortho(0.f, static_cast<float>(targetSize.x), 0.f,
                                      static_cast<float>(targetSize.y), -1000.f, 1000.f);
    glUniformMatrix4fv(s.u.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix4fv(s.u.view, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix4fv(s.u.proj, 1, GL_FALSE, glm::value_ptr(proj));
    glUniformMatrix3fv(s.u.normalMatrix, 1, GL_FALSE, glm::value_ptr(glm::mat3(1.f)));
    glUniform1i(s.u.baseMap, 0);
    glActiveTexture(GL_TEXTURE0);
    SetSceneUniforms(s, false);
    ResetMaterialCache(s);
    for (const UiDrawList::Batch& batch : list.batches()) {
        DrawItem item;
        item.material = batch.material ? batch.material : s.uiMaterial.get();
        // The graphic's texture wins over the material's own map.
        ApplyMaterial(s, item);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        if (batch.texture || !batch.material) BindTexture(s, batch.texture);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.indexStart) * sizeof(std::uint32_t)));
        ++s.counting.drawCalls;
        s.counting.triangles += static_cast<int>(batch.indexCount / 3);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    ResetMaterialCache(s);
}

Camera* RenderSystem::MainCamera() {
    for (Camera* c : S().cameras)
        if (c->object().CompareTag("MainCamera")) return c;
    return nullptr;
}

void RenderSystem::Register(Camera* camera) {
    AddUnique(S().cameras, camera);
}
void RenderSystem::Unregister(Camera* camera) {
    RemoveFrom(S().cameras, camera);
}

void RenderSystem::Register(Renderer* renderer) {
    AddSlotted(S().renderers, renderer, renderer->registrySlot);
}
// Renderers are gathered and sorted every pass, so their list order does not matter.
void RenderSystem::Unregister(Renderer* renderer) {
    RemoveSlotted(S().renderers, renderer, &Renderer::registrySlot, false);
}

void RenderSystem::Register(Light* light) {
    AddUnique(S().lights, light);
}
void RenderSystem::Unregister(Light* light) {
    RemoveFrom(S().lights, light);
}

void RenderSystem::Register(RenderOverlay* overlay) {
    AddSlotted(S().overlays, overlay, overlay->overlaySlot);
}
// Overlays keep registration order: it breaks ties between equal orders.
void RenderSystem::Unregister(RenderOverlay* overlay) {
    RemoveSlotted(S().overlays, overlay, &RenderOverlay::overlaySlot, true);
}

}  // namespace engine::render

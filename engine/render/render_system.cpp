/*
 * Runs the frame and keeps the state behind it: one State object, reached through S(), holds the
 * registered cameras, renderers, lights and overlays together with the GL programs, the screen
 * target and the counters. Components can register before Initialize, since the lists are plain
 * pointers that need no GL. RenderFrame clears the screen, sends the base cameras in depth order
 * through RenderWithStack, draws the whole-screen overlays, then publishes the counts and serves a
 * pending capture. The lists do not own their items, so an item must unregister before it dies.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/main_loop.h"
#include "engine/platform/gl_context.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/detail/gl.h"
#include "engine/render/detail/render_state.h"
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
// Zero while the renderer is down. GL wrappers such as RenderTexture remember the number they were
// made under; a mismatch tells them their GL names are stale and must be forgotten, not deleted.
std::uint32_t g_generation = 0;
}
std::uint32_t GlGeneration() {
    return g_generation;
}
void SetGlGeneration(std::uint32_t generation) {
    g_generation = generation;
}

// Built on first use, so a component registering during start-up finds it ready.
State& S() {
    static State state;
    return state;
}
}  // namespace detail

using detail::Program;
using detail::S;
using detail::State;

namespace {

// Lists whose items remember their index, so removal needs no search.
template <class T>
void AddSlotted(std::vector<T*>& list, T* item, int& slot) {
    // A slot of 0 or more means the item is already listed, so registering twice changes nothing.
    if (slot >= 0) return;
    slot = static_cast<int>(list.size());
    list.push_back(item);
}

template <class T>
void RemoveSlotted(std::vector<T*>& list, T* item, int T::*slot, bool keepOrder) {
    const int at = item->*slot;
    if (at < 0) return;
    // Removing B from [A, B, C, D] in order gives [A, C, D] and renumbers C and D to 1 and 2. The
    // other way moves D into the gap, [A, D, C], and renumbers D alone, at constant cost.
    if (keepOrder) {
        list.erase(list.begin() + at);
        for (size_t i = static_cast<size_t>(at); i < list.size(); ++i) list[i]->*slot = static_cast<int>(i);
    } else {
        list[static_cast<size_t>(at)] = list.back();
        list.pop_back();
        // When the item was itself the last one, nothing moved into its place and there is no slot
        // to correct.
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
    // Size and mode are stored before the early returns, so a repeated call still changes both.
    // The minimum of 1 keeps a minimised window from giving an empty target.
    s.screen = glm::max(screenSize, glm::ivec2(1));
    s.offscreen = offscreenScreen;
    if (s.initialized) return true;
    if (!GlContextCurrent()) {
        if (!s.loggedUnavailable)
            spdlog::warn("render: no OpenGL context; the game runs but nothing is drawn");
        s.loggedUnavailable = true;
        return false;
    }
    // Each attempt takes a fresh number, so names made under an earlier context compare as stale.
    // A failed build puts it back to 0.
    detail::SetGlGeneration(s.nextGeneration++);
    if (!BuildPrograms(s)) {
        detail::SetGlGeneration(0);
        return false;
    }
    s.uiMaterial = std::make_unique<Material>(ShaderKind::Ui, "ui");
    s.initialized = true;
    s.queue.items().reserve(4096);
    s.order.reserve(4096);
    s.batches.reserve(4096);
    s.instances.reserve(4096);
    return true;
}

void RenderSystem::Shutdown() {
    State& s = S();
    if (!s.initialized) return;
    if (s.frameFence) glDeleteSync(s.frameFence);
    s.frameFence = nullptr;
    // The target deletes its GL objects only while its generation is still the current one, so
    // this must come before the generation drops to 0 below.
    s.screenTarget.reset();
    for (Program& program : s.programs) {
        glDeleteProgram(program.id);
        program = {};
    }
    s.currentProgram = -1;
    if (s.instanceBuffer) glDeleteBuffers(1, &s.instanceBuffer);
    s.instanceBuffer = 0;
    s.initialized = false;
    detail::SetGlGeneration(0);
}

bool RenderSystem::available() {
    return S().initialized;
}

void RenderSystem::Install(MainLoop& loop) {
    // The hook keeps a reference to the loop and asks for the size each frame, so a resized window
    // is followed without an event.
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
        // A timeout only warns. The old fence is deleted either way, and the new one marks the end
        // of this frame for the next call to wait on.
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
    // glClear obeys the depth mask: if a transparent draw had left it off, the old depth values
    // would survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    s.sortedCameras.clear();
    for (size_t i = 0; i < s.cameras.size(); ++i)
        if (s.cameras[i]->renderType == CameraRenderType::Base) s.sortedCameras.push_back({s.cameras[i], i});
    // std::sort may swap equal elements, so the registration index decides ties: A, B, C with
    // depths 1, 0, 0 draw as B, C, A.
    std::sort(s.sortedCameras.begin(), s.sortedCameras.end(), [](const auto& a, const auto& b) {
        if (a.first->depth != b.first->depth) return a.first->depth < b.first->depth;
        return a.second < b.second;
    });
    const size_t count = s.sortedCameras.size();
    for (size_t i = 0; i < count; ++i) RenderWithStack(s, *s.sortedCameras[i].first);

    // The camera passes may have left another target and viewport bound.
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer(s));
    glViewport(0, 0, s.screen.x, s.screen.y);
    DrawOverlays(s, nullptr, s.screen, ~0u);
    s.stats = s.counting;
    // Read after the overlays so that they are in the picture. Clearing the pointer makes a
    // request serve one frame, and out need not live longer.
    if (s.capture) {
        ReadScreen(*s.capture);
        s.capture = nullptr;
    }
    if (s.offscreen) WaitForFrameBefore(s);
}

// Only the last request is kept: a second call before the frame replaces the first, and null
// cancels it.
void RenderSystem::CaptureNextFrame(Bitmap* out) {
    S().capture = out;
}

void RenderSystem::RenderCamera(Camera& camera) {
    State& s = S();
    if (!s.initialized) return;
    // The counters are not zeroed here as RenderFrame does, and the result is published at once
    // instead of at the end of a frame.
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
    // ScreenFramebuffer has to run first: && stops on 0, so screenTarget is used only when there
    // is a framebuffer to read.
    if (s.offscreen) return ScreenFramebuffer(s) && s.screenTarget->ReadPixels(out);
    out.Resize(s.screen.x, s.screen.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must follow each other without gaps. An alignment of 8 left by other code would pad a
    // row of 3 pixels from 12 bytes to 16.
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
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Maps pixels to clip space with the origin at the bottom left: on a target 800 wide, x = 400
    // lands at 0 and x = 800 at 1.
    const glm::mat4 proj = glm::ortho(0.f, static_cast<float>(targetSize.x), 0.f,
                                      static_cast<float>(targetSize.y), -1000.f, 1000.f);
    glActiveTexture(GL_TEXTURE0);
    BeginPass(s, glm::mat4(1.f), proj, false);
    // Forgets which material state was last set, so the first batch does not rely on what an
    // earlier pass left. It is done again at the end because the loop changes blending and culling
    // behind the cache's back.
    ResetMaterialCache(s);
    for (const UiDrawList::Batch& batch : list.batches()) {
        DrawItem item;
        item.material = batch.material ? batch.material : s.uiMaterial.get();
        // Plain quads of the default material sample nothing: the untextured variant gives the
        // same colours without a texture fetch per pixel.
        const bool plain = !batch.texture && !batch.material;
        // An orthographic pass has nothing to correct for perspective in its interpolation.
        if (!UseProgram(s, ProgramOf(s, item, !plain) | detail::kFlatProjectionProgram)) continue;
        // The graphic's texture wins over the material's own map.
        ApplyMaterial(s, item);
        // Set after ApplyMaterial, so a batch's own material cannot turn off blending or cull
        // mirrored quads.
        glEnable(GL_BLEND);
        // Alpha takes factor ONE so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
        // 0.75, where SRC_ALPHA would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        if (batch.texture || !batch.material) BindTexture(s, batch.texture);
        // The last argument is a byte offset into the bound index buffer, not an address:
        // indexStart 6 becomes 24.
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
    // Searches in registration order, so the earliest registered of several tagged cameras wins.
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

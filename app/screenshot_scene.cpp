/*
 * Sets up rendering for a loop, builds a small demonstration scene and writes one frame of it as a
 * picture. InstallRenderer comes first, since it provides the context and hooks rendering into the
 * loop; BuildScreenshotScene then fills the world, and RenderScreenshot runs a frame with a bitmap
 * registered to receive it. The returned host must be kept for as long as frames are drawn,
 * because its destructor shuts the renderer down.
 */
#include "app/screenshot_scene.h"

#include <spdlog/spdlog.h>

#include "engine/core/layers.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/platform/gl_context.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace app {

using namespace engine;
using namespace engine::render;

RendererHost::RendererHost() = default;
// A destructor's body runs before its members are destroyed, which gives the needed order:
// Shutdown first, then headless_.
RendererHost::~RendererHost() {
    RenderSystem::Shutdown();
}
bool RendererHost::available() const {
    return RenderSystem::available();
}

std::unique_ptr<RendererHost> InstallRenderer(MainLoop& loop, const std::string& fontDirectory) {
    auto host = std::make_unique<RendererHost>();
    Font::SetSearchDirectory(fontDirectory);
    const bool windowed = loop.platform().hasWindow();
    if (!windowed) {
        std::string error;
        host->headless_ = HeadlessGlContext::Create(&error);
        if (!host->headless_) {
            // The one line that says why; the hooks below then draw nothing.
            spdlog::warn("render: no OpenGL context ({}); the game runs but nothing is drawn", error);
        }
    }
    // Skipped when no headless context could be made. The hooks are installed either way, so the
    // loop is put together the same with or without a context.
    if (windowed || host->headless_) RenderSystem::Initialize(loop.platform().screenSize(), !windowed);
    RenderSystem::Install(loop);
    ui::EventSystem::Install(loop);
    return host;
}

namespace {

SceneObject& Shape(PrimitiveType type, glm::vec3 position, glm::vec3 scale,
                   const std::shared_ptr<Material>& m) {
    SceneObject* o = SceneObject::Create(std::string("shape"));
    o->transform().SetPosition(position);
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshFilter>(GetPrimitiveMesh(type));
    o->AddComponent<MeshRenderer>(m);
    return *o;
}

// Each call makes a new material, so shapes can differ in colour, while the bend values are the
// same for them all; a shape with other values would part from the curved track.
std::shared_ptr<Material> Bent(glm::vec4 colour) {
    auto m = Material::Create(ShaderKind::Lit);
    m->SetColor(colour);
    m->SetInt("_BendEnabled", 1);
    m->SetVector("_BendValue", {0, 0.0015f, 0, 0});
    m->SetVector("_BendPosition", {0, 0, 12, 0});
    return m;
}

}  // namespace

void BuildScreenshotScene() {
    const glm::vec4 sky(0.62f, 0.82f, 0.98f, 1.f);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogColor(sky);
    // The camera stands at z -6 and the last block at z 69, some 75 units off, so the far end of
    // the track is past the fog's end. The fog has the background's colour, so the track fades
    // into the sky instead of stopping at a visible edge.
    RenderSettings::SetFogStartDistance(10.f);
    RenderSettings::SetFogEndDistance(70.f);
    RenderSettings::SetAmbientSkyColor({0.55f, 0.6f, 0.7f, 1});
    RenderSettings::SetAmbientEquatorColor({0.45f, 0.45f, 0.5f, 1});
    RenderSettings::SetAmbientGroundColor({0.3f, 0.3f, 0.3f, 1});

    SceneObject* cameraObject = SceneObject::Create("camera.main");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 3.5f, -6});
    cameraObject->transform().SetEulerAngles({14, 0, 0});
    auto& camera = cameraObject->AddComponent<Camera>();
    camera.backgroundColor = sky;
    // Everything but the UI layer; the overlay camera below has the opposite mask, so no layer is
    // drawn by both.
    camera.cullingMask = ~(1u << Layers::kUI);

    SceneObject* sun = SceneObject::Create("sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    auto& light = sun->AddComponent<Light>();
    light.color = {1, 0.96f, 0.88f, 1};
    light.intensity = 0.8f;

    // A track of pastel blocks running toward +z into the fog and over the bend.
    const glm::vec4 pastel[] = {
        {1, 0.6f, 0.7f, 1}, {0.6f, 0.85f, 1, 1}, {0.7f, 1, 0.7f, 1}, {1, 0.9f, 0.55f, 1}};
    // Blocks 2.9 long set 3 apart leave gaps of 0.1, and a block 1 high centred at y -0.5 has its
    // top at y 0. The colours repeat after four, so block 5 takes colour 1.
    for (int i = 0; i < 24; ++i)
        Shape(PrimitiveType::Cube, {0, -0.5f, 3.f * i}, {4, 1, 2.9f}, Bent(pastel[i % 4]));
    // The heights rest the shapes on the track's top at y 0: a sphere 1.2 across is centred at
    // 0.6.
    Shape(PrimitiveType::Sphere, {-0.9f, 0.6f, 3}, glm::vec3(1.2f), Bent({1, 0.45f, 0.35f, 1}));
    Shape(PrimitiveType::Capsule, {0.9f, 1, 6}, glm::vec3(1), Bent({0.45f, 0.55f, 1, 1}));
    Shape(PrimitiveType::Cylinder, {-1.2f, 0.5f, 12}, {0.8f, 0.5f, 0.8f}, Bent({1, 0.85f, 0.3f, 1}));
    Shape(PrimitiveType::Cube, {1.3f, 0.5f, 20}, glm::vec3(1), Bent({0.75f, 0.5f, 1, 1}));

    SceneObject* uiCameraObject = SceneObject::Create("camera.ui");
    auto& uiCamera = uiCameraObject->AddComponent<Camera>();
    uiCamera.renderType = CameraRenderType::Overlay;
    uiCamera.cullingMask = 1u << Layers::kUI;
    camera.AddToStack(&uiCamera);

    SceneObject* canvasObject = SceneObject::Create("canvas");
    canvasObject->SetLayer(Layers::kUI);
    auto& canvas = canvasObject->AddComponent<ui::Canvas>();
    canvas.renderMode = ui::CanvasRenderMode::ScreenSpaceCamera;
    canvas.SetWorldCamera(&uiCamera);

    SceneObject* banner = SceneObject::Create("banner", canvasObject);
    auto& bannerRect = banner->AddComponent<ui::RectTransform>();
    bannerRect.anchorMin = {0, 1};
    bannerRect.anchorMax = {1, 1};
    bannerRect.pivot = {0.5f, 1};
    bannerRect.anchoredPosition = {0, -80};
    // The anchors span the canvas width, so -120 leaves 60 free on each side; the banner is 220
    // high and hangs 80 below the top edge.
    bannerRect.sizeDelta = {-120, 220};
    banner->AddComponent<ui::Image>().color = {0.1f, 0.15f, 0.3f, 0.6f};

    SceneObject* title = SceneObject::Create("title", banner);
    auto& titleRect = title->AddComponent<ui::RectTransform>();
    titleRect.anchorMin = {0, 0};
    titleRect.anchorMax = {1, 1};
    // Anchors at opposite corners with no extra size make the title fill the banner.
    titleRect.sizeDelta = {0, 0};
    auto& text = title->AddComponent<ui::Text>();
    text.text = "<b>LEVEL 1</b>\n<color=#ffd24a>tap to race</color>";
    text.fontSize = 80;
    text.alignment = TextAnchor::MiddleCenter;
}

bool RenderScreenshot(MainLoop& loop, const std::string& path) {
    Bitmap pixels;
    // The request has to stand before the frame runs, as the bitmap is filled in the course of it.
    RenderSystem::CaptureNextFrame(&pixels);
    loop.RunFrame();
    // Withdraws the pointer, since a frame that drew nothing could leave the request open and the
    // bitmap is a local of this function.
    RenderSystem::CaptureNextFrame(nullptr);
    if (pixels.empty()) {
        spdlog::error("screenshot: nothing was drawn (no GL context); {} not written", path);
        return false;
    }
    if (!pixels.WritePng(path)) {
        spdlog::error("screenshot: cannot write {}", path);
        return false;
    }
    spdlog::info("screenshot: {} ({}x{})", path, pixels.width(), pixels.height());
    return true;
}

}  // namespace app

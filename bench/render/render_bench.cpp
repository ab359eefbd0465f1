/*
 * Times whole frames of a large mesh scene with a UI canvas on top, drawn through a headless GL
 * context. The context comes first, then the render system, then the world and its materials, and
 * they are taken down in the reverse order. A few untimed frames precede the loop, and each timed
 * frame waits for GL to finish.
 */
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/platform/gl_context.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using namespace engine;
using namespace engine::render;

// A race-sized scene: 2,000 mesh renderers over 20 lit, bent materials under fog, and a
// full-screen canvas of 50 images and 20 texts, drawn headless at 540×960.
void BM_RenderFrameHeadless(benchmark::State& state) {
    std::string error;
    auto context = HeadlessGlContext::Create(&error);
    if (!context) {
        // Without a context the benchmark is reported as skipped with the reason, and returns
        // before any GL call.
        state.SkipWithError(("no headless GL: " + error).c_str());
        return;
    }
    RenderSystem::Initialize({540, 960}, true);
    {
        // The inner block destroys the world and the local material handles before Shutdown runs,
        // while the GL context, declared outside it, still exists.
        World world;
        RenderSettings::SetFog(true);
        RenderSettings::SetFogEndDistance(120.f);
        SceneObject* cameraObject = SceneObject::Create("camera");
        cameraObject->transform().SetPosition({0, 4, -8});
        cameraObject->transform().SetEulerAngles({12, 0, 0});
        cameraObject->AddComponent<Camera>();
        SceneObject::Create("sun")->AddComponent<Light>();

        std::shared_ptr<Material> materials[20];
        for (int i = 0; i < 20; ++i) {
            materials[i] = Material::Create(ShaderKind::Lit);
            materials[i]->SetColor({0.3f + 0.035f * i, 0.8f - 0.02f * i, 0.6f, 1});
            materials[i]->SetInt("_BendEnabled", 1);
            materials[i]->SetVector("_BendValue", {0, 0.001f, 0, 0});
        }
        const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder};
        for (int i = 0; i < 2000; ++i) {
            SceneObject* o = SceneObject::Create("block");
            // Ten across, two high, 100 rows deep at 1.5 apart. Block 1234 lands at x = -0.5, y =
            // 1, z = 91.5. The last row, at z = 148.5, is past the fog's end distance of 120 from
            // the camera.
            o->transform().SetPosition({static_cast<float>(i % 10) - 4.5f, static_cast<float>((i / 10) % 2),
                                        static_cast<float>(i / 20) * 1.5f});
            o->transform().SetLocalScale(glm::vec3(0.8f));
            o->AddComponent<MeshFilter>(GetPrimitiveMesh(shapes[i % 3]));
            // 3 shapes and 20 materials share no factor, so all 60 pairings occur, and objects
            // created one after another differ in both mesh and material.
            o->AddComponent<MeshRenderer>(materials[i % 20]);
        }

        SceneObject* canvasObject = SceneObject::Create("canvas");
        canvasObject->SetLayer(Layers::kUI);
        canvasObject->AddComponent<ui::Canvas>();
        for (int i = 0; i < 70; ++i) {
            SceneObject* o = SceneObject::Create("widget", canvasObject);
            auto& rt = o->AddComponent<ui::RectTransform>();
            // Five columns, 200 apart, and 14 rows, 130 apart. Widget 52 is in column 2, row 10,
            // at x = 0, y = 450. The images fill the first ten rows and the texts the last four.
            rt.anchoredPosition = {static_cast<float>(i % 5) * 200.f - 400.f,
                                   static_cast<float>(i / 5) * 130.f - 850.f};
            rt.sizeDelta = {180, 110};
            if (i < 50) {
                o->AddComponent<ui::Image>().color = {1, 1, 1, 0.5f};
            } else {
                auto& text = o->AddComponent<ui::Text>();
                text.text = "<b>1st</b> 12345";
                text.fontSize = 40;
            }
        }

        // First-use work, such as uploads, falls in these frames instead of the timed ones.
        for (int warm = 0; warm < 3; ++warm) RenderSystem::RenderFrame();
        // Drains the warm-up's queued commands so the first iteration does not pay for them.
        glFinish();
        for (auto _ : state) {
            RenderSystem::RenderFrame();
            // GL calls may return before the drawing is done; waiting here makes the iteration
            // cover the frame's rendering, not just its submission.
            glFinish();
        }
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["draw_calls"] = RenderSystem::stats().drawCalls;
        state.counters["triangles"] = RenderSystem::stats().triangles;
    }
    RenderSystem::Shutdown();
}
// Wall-clock time is used because waiting on the GPU or on driver threads does not show in this
// thread's CPU time. The fps rate follows the same clock.
BENCHMARK(BM_RenderFrameHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

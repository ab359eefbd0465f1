/*
 * Builds a scene with many kinds of renderer and a canvas, runs it until its buffers have settled,
 * then checks that two further frames make no call to operator new. The lambda named frame stands
 * in for the game loop and is used both for warming up and for measuring, so the two do the same
 * work.
 */
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/render/quad_batch_renderer.h"
#include "engine/render/render_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/allocation_counter.h"

namespace engine::ui {
namespace {

using SteadyFrame = render::testing::RenderFixture;

TEST_F(SteadyFrame, DrawingAnUnchangedSceneAllocatesNothing) {
    using namespace render;
    Camera& camera = MakeCamera({0, 1, -5});
    SceneObject::Create("sun")->AddComponent<Light>();
    auto material = Flat({1, 1, 1, 1}, ShaderKind::Lit);
    // All spheres share one material. They stand five to a row and go back 0.5 units each.
    for (int i = 0; i < 20; ++i) MakeShape(PrimitiveType::Sphere, {i % 5 - 2.f, 0, i * 0.5f}, material);
    SceneObject* label = SceneObject::Create("label");
    label->AddComponent<TextMesh>().text = "2nd";
    SceneObject* trailObject = SceneObject::Create("trail");
    auto& trail = trailObject->AddComponent<TrailRenderer>();
    auto& quads = SceneObject::Create("fx")->AddComponent<QuadBatchRenderer>();
    for (int i = 0; i < 50; ++i) quads.quads().push_back({{i * 0.1f, 0, 3}, {0.2f, 0.2f}, 0.f, {1, 1, 1, 1}});
    auto& sprite = SceneObject::Create("sprite")->AddComponent<SpriteRenderer>();
    sprite.SetSprite(Sprite::Create(Texture::White()));

    SceneObject* canvasObject = SceneObject::Create("canvas");
    canvasObject->SetLayer(Layers::kUI);
    canvasObject->AddComponent<Canvas>();
    for (int i = 0; i < 10; ++i) {
        SceneObject* o = SceneObject::Create("widget", canvasObject);
        o->AddComponent<RectTransform>().anchoredPosition = {i * 50.f, 0};
        o->AddComponent<Image>();
        o->AddComponent<Text>().text = "<b>x</b>10";
    }
    // Every layer bit is set, so no object drops out of the measurement because of its layer.
    camera.cullingMask = ~0u;

    auto frame = [&] {
        Time::BeginFrame(1.f / 60.f);
        trailObject->transform().SetPosition({std::sin(static_cast<float>(Time::time())), 0, 2});
        // Nothing else here drives component updates, so the trail is advanced by hand, after its
        // object has moved and before the frame is drawn.
        trail.LateUpdate();
        Input::BeginFrame();
        EventSystem::Process();
        RenderSystem::RenderFrame();
    };
    // 300 frames at 1/60 s are five seconds of scene time.
    for (int i = 0; i < 300; ++i) frame();  // fills the trail and warms every buffer
    // The GL driver allocates as it draws, on its own terms: what counts is the renderer's own.
    const std::size_t before = tavrin::test::OperatorNewCount();
    frame();
    frame();
    EXPECT_EQ(tavrin::test::OperatorNewCount() - before, 0u);
    // Guards against an empty pass: a frame that drew nothing would allocate nothing either.
    EXPECT_GT(RenderSystem::stats().drawCalls, 20);
}

}  // namespace
}  // namespace engine::ui

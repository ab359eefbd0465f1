/*
 * Draws sprites, text, trails, camera-facing quads and particles into the fixture's small
 * off-screen frame and judges them by the pixels read back. A test sets up a camera and one
 * object, changes the component's public fields, then takes a frame, which renders the world as it
 * stands at that moment. Nothing ticks the world here, so the trail test advances time and calls
 * the update itself. Draw counts come from the render system's statistics, read after the frame
 * they describe.
 */
#include "render_fixture.h"

#include "engine/core/time.h"
#include "engine/fx/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/quad_batch_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"

namespace engine::render::testing {
namespace {

using DynamicRenderers = RenderFixture;

// Counts pixels whose red is above 64 of 255, so the black background and the faintest edges of a
// glyph do not count.
int InkPixels(const Bitmap& frame) {
    int ink = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) ink += frame.GetPixel(x, y).r > 64 ? 1 : 0;
    return ink;
}

TEST_F(DynamicRenderers, SpriteShowsItsRectTintedAndFlips) {
    // Left half red, right half green; the sprite is the whole 2×1 texture at 1 px per unit.
    Bitmap halves(2, 1);
    halves.SetPixel(0, 0, {255, 0, 0, 255});
    halves.SetPixel(1, 0, {0, 255, 0, 255});
    auto texture = Texture::FromBitmap(halves);
    texture->SetFilterMode(FilterMode::Point);
    // An orthographic size of 1 is half the view's height, so 64 pixels show 2 units, 32 pixels
    // each. The 2×1 sprite then fills the full width and rows 16 to 47, which puts x 16 in its
    // left half and x 48 in its right.
    Camera& camera = MakeCamera();
    camera.orthographic = true;
    camera.orthographicSize = 1.f;
    SceneObject* o = SceneObject::Create("sprite");
    o->transform().SetPosition({0, 0, 5});
    auto& sprite = o->AddComponent<SpriteRenderer>();
    sprite.SetSprite(std::make_shared<Sprite>(texture, glm::vec4(0, 0, 2, 1), glm::vec2(0.5f), 1.f));
    // Half alpha over the black background halves the colour: 1 × 0.5 + 0 × 0.5 = 0.5 in the
    // frame.
    sprite.color = {1, 1, 1, 0.5f};

    Bitmap frame = Frame();
    EXPECT_TRUE(Near(At(frame, 16, 32), {0.5f, 0, 0, 1}));
    EXPECT_TRUE(Near(At(frame, 48, 32), {0, 0.5f, 0, 1}));
    sprite.flipX = true;
    EXPECT_TRUE(Near(At(Frame(), 16, 32), {0, 0.5f, 0, 1}));
}

TEST_F(DynamicRenderers, TextMeshDrawsInkAroundItsAnchor) {
    MakeCamera();
    SceneObject* o = SceneObject::Create("label");
    o->transform().SetPosition({0, 0, 10});
    auto& label = o->AddComponent<TextMesh>();
    label.text = "1st";
    label.fontSize = 30;
    label.anchor = TextAnchor::MiddleCenter;
    ASSERT_NE(Font::Default(), nullptr);
    Bitmap frame = Frame();
    EXPECT_GT(InkPixels(frame), 30);
    EXPECT_EQ(frame.GetPixel(2, 2).r, 0) << "a centred label leaves the corners clear";
}

TEST_F(DynamicRenderers, TrailFollowsTheObjectAndFadesAway) {
    MakeCamera();
    SceneObject* o = SceneObject::Create("trail");
    auto& trail = o->AddComponent<TrailRenderer>();
    // The centre of the frame falls midway along the trail, so both ends get the same width and
    // the end colour is set to the white expected there.
    trail.startWidth = trail.endWidth = 0.5f;
    trail.endColor = {1, 1, 1, 1};
    trail.time = 1.f;
    // Eleven steps carry the object from x -1.5 to 1.5 in 0.3 strides. They take about half a
    // second, less than the trail's lifetime of 1, so its early points are still there at the
    // check.
    for (int i = 0; i <= 10; ++i) {
        Time::BeginFrame(0.05f);
        o->transform().SetPosition({-1.5f + 0.3f * i, 0, 6});
        trail.LateUpdate();
    }
    EXPECT_GT(trail.positionCount(), 5);
    EXPECT_TRUE(Near(Centre(Frame()), {1, 1, 1, 1}));

    // With emitting off no new points join, and 30 steps of 0.1 make 3 seconds, well past the
    // lifetime of 1, so the points already laid must all run out.
    trail.emitting = false;
    for (int i = 0; i < 30; ++i) {
        Time::BeginFrame(0.1f);
        trail.LateUpdate();
    }
    EXPECT_EQ(trail.positionCount(), 0);
    EXPECT_TRUE(Near(Centre(Frame()), {0, 0, 0, 1}));
}

TEST_F(DynamicRenderers, QuadBatchFacesTheCameraWhereverItLooks) {
    Camera& camera = MakeCamera({0, 0, 0});
    camera.transform().SetEulerAngles({0, 90, 0});  // looking down +x
    SceneObject* o = SceneObject::Create("particles");
    auto& batch = o->AddComponent<QuadBatchRenderer>();
    // The quad's 45 degree turn is about its own centre, which stays covered, so the middle pixel
    // is green whichever way the corners point.
    batch.quads().push_back({{5, 0, 0}, {1, 1}, 45.f, {0, 1, 0, 1}});
    batch.quads().push_back({{-5, 0, 0}, {1, 1}, 0.f, {1, 0, 0, 1}});  // behind
    Bitmap frame = Frame();
    EXPECT_TRUE(Near(Centre(frame), {0, 1, 0, 1}));
    EXPECT_EQ(RenderSystem::stats().drawCalls, 1) << "one draw for the whole batch";
}

TEST_F(DynamicRenderers, ParticlesOfTheSystemOnTheObjectAreDrawnWhereTheyLive) {
    MakeCamera({0, 0, 0});
    SceneObject* emitter = SceneObject::Create("sparks");
    emitter->transform().SetPosition({0, 0, 5});
    emitter->SetActive(false);  // configured before it wakes
    auto& system = emitter->AddComponent<fx::ParticleSystem>();
    system.settings().playOnAwake = false;
    // Zero speed and a point shape leave the particles at the emitter, 5 units ahead of the
    // camera, where their size of 2 covers the centre pixel.
    system.settings().startSpeed = fx::MinMax{0.f};
    system.settings().startSize = fx::MinMax{2.f};
    system.settings().shape = fx::EmitShape::Point;
    auto& renderer = emitter->AddComponent<ParticleSystemRenderer>();
    emitter->SetActive(true);
    EXPECT_TRUE(Near(Centre(Frame()), {0, 0, 0, 1})) << "no particle, nothing drawn";
    system.Emit(3);
    EXPECT_FALSE(Near(Centre(Frame()), {0, 0, 0, 1})) << "particles at the emitter cover the centre";
    EXPECT_EQ(renderer.quads().size(), 3u);
    EXPECT_EQ(RenderSystem::stats().drawCalls, 1);
}

}  // namespace
}  // namespace engine::render::testing

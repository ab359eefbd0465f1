/*
 * Renders small scenes and checks at chosen pixels what the render system promises: lighting,
 * depth order, blending, fog, world bend, per-renderer overrides, render textures, camera
 * stacking, and leaving out draws that cannot be seen. Settings such as fog are global, so tests
 * that loop over cases reset them and build a new world for each. Draw counts describe the latest
 * frame. The last test runs without the fixture and covers a render system that never found a GL
 * context.
 */
#include "render_fixture.h"

#include "engine/render/detail/gl.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace engine::render::testing {
namespace {

using RenderSystemTest = RenderFixture;

TEST_F(RenderSystemTest, LitCubeAtPlusZCoversTheCentreWithTheLitColour) {
    MakeCamera();
    RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
    SceneObject* sun = SceneObject::Create("sun");
    auto& light = sun->AddComponent<Light>();
    light.intensity = 0.5f;
    // Shining along +z, from behind the camera onto the face turned toward it.
    sun->transform().SetEulerAngles({0, 0, 0});
    MakeShape(PrimitiveType::Cube, {0, 0, 5}, Flat({1, 0.5f, 0.25f, 1}, ShaderKind::Lit));

    Bitmap frame = Frame();
    // Face normal -z, light along +z: full diffuse 0.5 plus ambient 0.2.
    EXPECT_TRUE(Near(Centre(frame), glm::vec4(0.7f, 0.35f, 0.175f, 1)));
    EXPECT_TRUE(Near(At(frame, 1, 1), glm::vec4(0, 0, 0, 1))) << "the background shows round the cube";
}

TEST_F(RenderSystemTest, ObjectBehindTheCameraIsNotDrawn) {
    MakeCamera();
    MakeShape(PrimitiveType::Cube, {0, 0, -5}, Flat({1, 1, 1, 1}));
    EXPECT_TRUE(Near(Centre(Frame()), glm::vec4(0, 0, 0, 1)));
}

TEST_F(RenderSystemTest, NearerOpaqueWinsAndTransparentBlendsOverIt) {
    MakeCamera();
    // Cubes are 1 unit wide, so the front faces are at 7.5 and 3.5. The nearer green one hides the
    // blue.
    MakeShape(PrimitiveType::Cube, {0, 0, 8}, Flat({0, 0, 1, 1}));
    MakeShape(PrimitiveType::Cube, {0, 0, 4}, Flat({0, 1, 0, 1}));
    // Queued after both, yet nearer: drawn last and blended half over green.
    MakeShape(PrimitiveType::Quad, {0, 0, 2}, Flat({1, 0, 0, 0.5f}, ShaderKind::Transparent));
    // Half red over green: 0.5 × (1, 0, 0) + 0.5 × (0, 1, 0) = (0.5, 0.5, 0). No blue may come
    // through.
    EXPECT_TRUE(Near(Centre(Frame()), glm::vec4(0.5f, 0.5f, 0, 1)));
}

// One fog mode with the share of the object's own colour that must be left; the fog's colour makes
// up the rest.
struct FogCase {
    const char* name;
    FogMode mode;
    float density;
    float objectShare;  // of the object's colour left at depth 10
};

class FogTest : public RenderFixture, public ::testing::WithParamInterface<FogCase> {};

TEST_P(FogTest, MixesAFarObjectTowardTheFogColour) {
    const FogCase& c = GetParam();
    MakeCamera();
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(c.mode);
    RenderSettings::SetFogColor({0, 0, 1, 1});
    // Start and end are used by the linear mode and the density by the two exponential ones, so
    // all of them can be set for every case.
    RenderSettings::SetFogStartDistance(0.f);
    RenderSettings::SetFogEndDistance(20.f);
    RenderSettings::SetFogDensity(c.density);
    // The front face sits at depth 10.
    MakeShape(PrimitiveType::Cube, {0, 0, 10.5f}, Flat({1, 0, 0, 1}));
    // The object is pure red and the fog pure blue, so red reads as the object's share and blue as
    // the fog's.
    EXPECT_TRUE(Near(Centre(Frame()), glm::vec4(c.objectShare, 0, 1 - c.objectShare, 1))) << c.name;
}

// The shares at depth 10 are (20 - 10) / (20 - 0) = 0.5 for linear, exp(-0.1 × 10) = exp(-1),
// about 0.37, for exponential, and exp(-(0.05 × 10)²) = exp(-0.25), about 0.78, for exponential
// squared.
INSTANTIATE_TEST_SUITE_P(
    Modes, FogTest,
    ::testing::Values(FogCase{"linear, halfway from start to end", FogMode::Linear, 0.f, 0.5f},
                      FogCase{"exponential", FogMode::Exponential, 0.1f, std::exp(-1.f)},
                      FogCase{"exponential squared", FogMode::ExponentialSquared, 0.05f, std::exp(-0.25f)}));

// Where the fog hides all past its end, opaque draws are cut off there: what shows must not move.
// A floor runs from under the camera far past the fog's end (10 to 20 away).
TEST_F(RenderSystemTest, CuttingDrawsOffAtTheFogsEndChangesNoPixel) {
    struct Case {
        const char* what;
        glm::vec4 background;
        glm::vec4 farAway;  // the floor 30 away
    };
    const glm::vec4 sky(0.2f, 0.4f, 0.8f, 1.f);
    const Case cases[] = {
        {"the fog's colour all round", sky, sky},
        {"another background: past the end the fog's colour is drawn", {0, 0, 0, 1}, sky},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old world is gone before the next is made, so two never exist at once, and the
        // camera and floor of the previous case go with it.
        world_.reset();
        world_ = std::make_unique<World>();
        RenderSettings::Reset();
        RenderSettings::SetFog(true);
        RenderSettings::SetFogColor(sky);
        RenderSettings::SetFogStartDistance(10.f);
        RenderSettings::SetFogEndDistance(20.f);
        Camera& camera = MakeCamera({0, 1, 0}, c.background);
        // Scaled to 40 × 0.1 × 80 around this centre, the cube has its top at height 0 and runs
        // from z 0 to z 80.
        SceneObject& floor = MakeShape(PrimitiveType::Cube, {0, -0.05f, 40}, Flat({1, 0, 0, 1}));
        floor.transform().SetLocalScale({40, 0.1f, 80});
        const Bitmap frame = Frame();
        // Finds the pixel that shows the floor at distance z by projecting that point with the
        // camera, so the checks do not depend on the field of view.
        const auto at = [&](float z) {
            const glm::vec3 p = camera.WorldToScreenPoint({0, 0, z});
            return At(frame, static_cast<int>(p.x), static_cast<int>(p.y));
        };
        // 15 is midway between 10 and 20, hence half fog and half red. One pixel spans a stretch
        // of floor at this shallow angle and the position is cut to whole pixels, so the tolerance
        // is wider than usual.
        EXPECT_TRUE(Near(at(15.f), glm::mix(sky, glm::vec4(1, 0, 0, 1), 0.5f), 0.1f))
            << "about halfway into the fog";
        // In the second case the fog's colour must appear although the background is black: a draw
        // cut off at the fog's end would leave a black hole here.
        EXPECT_TRUE(Near(at(30.f), c.farAway)) << "past its end";
    }
}

TEST_F(RenderSystemTest, FogOffLeavesColoursAlone) {
    MakeCamera();
    // Setting the fog's colour alone must not switch fog on. The cube is far away, where any fog
    // would show strongly.
    RenderSettings::SetFogColor({0, 0, 1, 1});
    MakeShape(PrimitiveType::Cube, {0, 0, 100}, Flat({1, 0, 0, 1}))
        .transform()
        .SetLocalScale(glm::vec3(10.f));
    EXPECT_TRUE(Near(Centre(Frame()), glm::vec4(1, 0, 0, 1)));
}

TEST_F(RenderSystemTest, WorldBendMovesAFarVertexDownByPowerTimesDistanceSquared) {
    // A thin wide bar far ahead; bent, it must drop by 0.02 × 10² = 2 units.
    Camera& camera = MakeCamera();
    camera.orthographic = true;
    camera.orthographicSize = 4.f;
    auto material = Flat({1, 1, 1, 1});
    material->SetInt("_BendEnabled", 1);
    material->SetVector("_BendValue", {0, 0.02f, 0, 0});
    // Distance is counted from this point along z, so the bar at z 20 is 10 units from it, the 10
    // in the sum above.
    material->SetVector("_BendPosition", {0, 0, 10, 0});
    SceneObject& bar = MakeShape(PrimitiveType::Cube, {0, 0, 20}, material);
    // Only 0.01 deep, so all its corners are bent by nearly the same amount and the bar keeps its
    // shape. At 8 pixels per unit its height of 0.5 covers 4 rows.
    bar.transform().SetLocalScale({8, 0.5f, 0.01f});

    Bitmap frame = Frame();
    // Ortho half-height 4 over 32 pixels: 8 px per unit. Unbent the bar spans rows 30..33.
    EXPECT_TRUE(Near(At(frame, 32, 32), glm::vec4(0, 0, 0, 1))) << "nothing left at the unbent place";
    EXPECT_TRUE(Near(At(frame, 32, 16), glm::vec4(1, 1, 1, 1))) << "2 units (16 px) lower";

    // Changed on the material the bar already uses, so the next frame must pick up the new value
    // without the renderer being touched.
    material->SetInt("_BendEnabled", 0);
    EXPECT_TRUE(Near(At(Frame(), 32, 32), glm::vec4(1, 1, 1, 1))) << "a material without the flag stays put";
}

TEST_F(RenderSystemTest, PropertyBlocksTintOneRendererWithoutTouchingTheSharedMaterial) {
    MakeCamera();
    auto shared = Flat({1, 1, 1, 1});
    SceneObject& left = MakeShape(PrimitiveType::Cube, {-1, 0, 5}, shared);
    MakeShape(PrimitiveType::Cube, {1, 0, 5}, shared);
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", {1, 0, 0, 1});
    // The block belongs to this renderer's material slot 0 and overrides the colour there. The
    // right cube uses the same material and must stay white.
    left.GetComponent<MeshRenderer>()->SetPropertyBlock(block, 0);

    Bitmap frame = Frame();
    EXPECT_TRUE(Near(At(frame, 22, 32), glm::vec4(1, 0, 0, 1)));
    EXPECT_TRUE(Near(At(frame, 42, 32), glm::vec4(1, 1, 1, 1)));
    EXPECT_EQ(shared->color(), glm::vec4(1.f));
}

TEST_F(RenderSystemTest, FinalColourBlendsOverTheResultByItsAlpha) {
    MakeCamera();
    auto m = Flat({1, 1, 1, 1});
    m->SetColor("_FinalColor", {0, 0, 0, 0.5f});
    MakeShape(PrimitiveType::Cube, {0, 0, 5}, m);
    // Half of the white result and half of the black final colour: 1 × 0.5 + 0 × 0.5 = 0.5.
    EXPECT_TRUE(Near(Centre(Frame()), glm::vec4(0.5f, 0.5f, 0.5f, 1)));
}

// Over a sampled map the final colour is added only where it weighs something: wherever it is set,
// on the material or on one renderer's block, and gone again once its alpha is back at zero.
TEST_F(RenderSystemTest, FinalColourOverAMapShowsWhereverItWeighs) {
    MakeCamera();
    auto shared = Flat({1, 1, 1, 1});
    shared->SetMainTexture(Texture::FromBitmap(Bitmap(1, 1, {51, 153, 255, 255}), "map"));
    SceneObject& left = MakeShape(PrimitiveType::Cube, {-1, 0, 5}, shared);
    MakeShape(PrimitiveType::Cube, {1, 0, 5}, shared);
    // The map's bytes 51, 153, 255 divided by 255 give 0.2, 0.6, 1. Half of that plus half of red
    // is (0.1 + 0.5, 0.3, 0.5), the flashed colour.
    const glm::vec4 map(0.2f, 0.6f, 1.f, 1), flashed(0.6f, 0.3f, 0.5f, 1);  // half map, half red
    const glm::vec4 red(1, 0, 0, 0.5f), weightless(1, 0, 0, 0);

    struct Case {
        const char* what;
        glm::vec4 onMaterial;
        glm::vec4 onLeftBlock;  // alpha 0: no block
        glm::vec4 left, right;
    };
    // The order matters: both renderers and the material are kept from case to case, and the last
    // case shows that the colour goes away after it was set on the material.
    const Case cases[] = {
        {"neither", weightless, weightless, map, map},
        {"on one renderer's block", weightless, red, flashed, map},
        {"on the shared material", red, weightless, flashed, flashed},
        {"back at zero weight", weightless, weightless, map, map},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shared->SetColor("_FinalColor", c.onMaterial);
        // A fresh block replaces the one from the case before, so an empty block takes an earlier
        // final colour off again.
        MaterialPropertyBlock block;
        if (c.onLeftBlock.a > 0.f) block.SetColor("_FinalColor", c.onLeftBlock);
        left.GetComponent<MeshRenderer>()->SetPropertyBlock(block, 0);
        Bitmap frame = Frame();
        EXPECT_TRUE(Near(At(frame, 22, 32), c.left));
        EXPECT_TRUE(Near(At(frame, 42, 32), c.right));
    }
}

TEST_F(RenderSystemTest, RenderTextureOfOneLayerHoldsOnlyThatLayersObject) {
    // The main camera sees everything; the preview camera only layer 9, into its own texture.
    MakeCamera();
    // Cleared to zero alpha, so a pixel nothing was drawn on reads as all zeros and can be told
    // from a black object.
    Camera& preview = MakeCamera({0, 0, 0}, {0, 0, 0, 0});
    auto target = RenderTexture::Create(64, 64, 16);  // previews use a 16-bit depth buffer
    preview.SetTargetTexture(target);
    preview.cullingMask = 1u << 9;
    SceneObject& model = MakeShape(PrimitiveType::Cube, {-1, 0, 5}, Flat({0, 1, 0, 1}));
    model.SetLayer(9);
    MakeShape(PrimitiveType::Cube, {1, 0, 5}, Flat({1, 0, 0, 1}));

    // Renders this one camera straight into its texture, without a frame of the whole system.
    preview.Render();
    Bitmap pixels;
    ASSERT_TRUE(target->ReadPixels(pixels));
    EXPECT_TRUE(Near(At(pixels, 22, 32), glm::vec4(0, 1, 0, 1)));
    EXPECT_EQ(pixels.GetPixel(42, 32), glm::u8vec4(0, 0, 0, 0)) << "the other layer's object is absent";

    Bitmap screen = Frame();
    EXPECT_TRUE(Near(At(screen, 42, 32), glm::vec4(1, 0, 0, 1))) << "the main camera still sees it";

    Bitmap decoded;
    std::vector<std::uint8_t> png = target->EncodePng();
    ASSERT_TRUE(decoded.Decode(png));
    EXPECT_EQ(decoded.GetPixel(22, 32), pixels.GetPixel(22, 32)) << "PNG round trip keeps rows in place";
}

TEST_F(RenderSystemTest, ATextureFirstAskedForMidPassLeavesThatPassDrawingWhereItWas) {
    // A widget shows a preview nothing has rendered into yet: its texture is made while the screen
    // is being drawn, and the rest of the screen must not land in it.
    auto target = RenderTexture::Create(64, 64, 16);
    GLint before = -1, after = -1, textureBefore = -1, textureAfter = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &textureBefore);
    // The first request makes the texture. Making it must leave the framebuffer and texture
    // bindings as they were, or the rest of the pass would go to the wrong target. Zero is GL's
    // name for no texture.
    ASSERT_NE(target->BindableId(), 0u);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &textureAfter);
    EXPECT_EQ(after, before);
    EXPECT_EQ(textureAfter, textureBefore);
    Bitmap pixels;
    ASSERT_TRUE(target->ReadPixels(pixels));
    EXPECT_EQ(pixels.GetPixel(32, 32), glm::u8vec4(0, 0, 0, 0)) << "made clear";
}

TEST_F(RenderSystemTest, StackedOverlayCameraDrawsOverTheBaseWithItsOwnDepth) {
    Camera& base = MakeCamera();
    Camera& overlay = MakeCamera();
    overlay.renderType = CameraRenderType::Overlay;
    // The two masks split the layers: the overlay camera sees layer 5 alone and the base camera
    // all the others, so no object is drawn by both.
    overlay.cullingMask = 1u << 5;
    base.cullingMask = ~(1u << 5);
    base.AddToStack(&overlay);
    MakeShape(PrimitiveType::Cube, {0, 0, 3}, Flat({1, 0, 0, 1}));
    // Further away, but its camera draws after the base one with depth cleared.
    SceneObject& far = MakeShape(PrimitiveType::Cube, {0, 0, 9}, Flat({0, 0, 1, 1}));
    far.SetLayer(5);
    EXPECT_TRUE(Near(Centre(Frame()), glm::vec4(0, 0, 1, 1)));

    // Gone while its base camera is off: the stack must not keep it.
    base.SetEnabled(false);
    // Destroyed at once, while the base camera is switched off and cannot notice through its own
    // drawing. The stack was given a plain pointer, so it has to drop the entry or it would point
    // at a dead camera.
    SceneObject::DestroyImmediate(&overlay.object());
    base.SetEnabled(true);
    EXPECT_EQ(base.GetStacked(0), nullptr);
    // The blue cube is still in the world, but layer 5 has no camera left to draw it, so the red
    // one shows.
    EXPECT_TRUE(Near(Centre(Frame()), glm::vec4(1, 0, 0, 1)));
}

TEST_F(RenderSystemTest, BaseCamerasDrawInAscendingDepth) {
    Camera& last = MakeCamera({0, 0, 0}, {0, 1, 0, 1});
    // Both cameras clear the whole screen, so the one drawn later decides its colour. This camera
    // is created first, which shows that depth and not creation order decides.
    last.depth = 1.f;
    MakeCamera({0, 0, 0}, {1, 0, 0, 1}).depth = 0.f;
    EXPECT_TRUE(Near(Centre(Frame()), glm::vec4(0, 1, 0, 1)));
    last.depth = -1.f;
    EXPECT_TRUE(Near(Centre(Frame()), glm::vec4(1, 0, 0, 1)));
}

TEST_F(RenderSystemTest, CountsDrawCallsOfTheFrame) {
    MakeCamera();
    // Each sphere has a material of its own and counts as one draw.
    for (int i = 0; i < 3; ++i) MakeShape(PrimitiveType::Sphere, {i - 1.f, 0, 6}, Flat({1, 1, 1, 1}));
    Frame();
    EXPECT_EQ(RenderSystem::stats().drawCalls, 3);
    EXPECT_EQ(RenderSystem::stats().cameras, 1);
}

// What no pixel of the pass could show is not drawn at all; what might be, is. A bent draw is
// judged where the shader's bend takes it, not where its bounds say.
TEST_F(RenderSystemTest, DrawsOnlyWhatThePassCanShow) {
    enum class BendFrom { None, Material, SlotBlock };
    // The fog flags choose between no fog, fog in the clear colour and fog in another colour; at
    // most one of them is set. The last field is the number of draws expected for the single cube.
    struct Case {
        const char* what;
        glm::vec3 position;
        float scale;
        bool fogMatchesBackground;  // fog on, ending at 20, in the camera's clear colour
        bool fogOtherThanBackground;
        BendFrom bendFrom;
        glm::vec3 bend;  // from z 0 on
        int drawCalls;
    };
    const glm::vec3 none(0.f);
    // A cube reaches half its scale either way, so the one at 24 with scale 10 starts at 19,
    // before the fog's end at 20, and must be drawn. The bend is subtracted and grows with the
    // square of the distance: -3 in y lifts the cube at 6 by about 3 × 6² = 108 units, out of
    // view, while 0.01 lowers it by about 0.36 and leaves it in view.
    const Case cases[] = {
        {"ahead", {0, 0, 6}, 1.f, false, false, BendFrom::None, none, 1},
        {"behind the camera", {0, 0, -6}, 1.f, false, false, BendFrom::None, none, 0},
        {"off to the side", {50, 0, 6}, 1.f, false, false, BendFrom::None, none, 0},
        {"mostly off to the side, one edge in view", {7, 0, 6}, 8.f, false, false, BendFrom::None, none, 1},
        {"past the fog's end, the fog's colour all round",
         {0, 0, 40},
         1.f,
         true,
         false,
         BendFrom::None,
         none,
         0},
        {"past the fog's end, before another background",
         {0, 0, 40},
         1.f,
         false,
         true,
         BendFrom::None,
         none,
         1},
        {"reaching back before the fog's end", {0, 0, 24}, 10.f, true, false, BendFrom::None, none, 1},
        // Moved by 1.4 × (5.5..6.5)² = 42..59 units toward -x.
        {"off to the side, bent into view",
         {50, 0, 6},
         1.f,
         false,
         false,
         BendFrom::Material,
         {1.4f, 0, 0},
         1},
        {"off to the side, bent into view by its slot's block",
         {50, 0, 6},
         1.f,
         false,
         false,
         BendFrom::SlotBlock,
         {1.4f, 0, 0},
         1},
        {"ahead, bent a little", {0, 0, 6}, 1.f, false, false, BendFrom::Material, {0, 0.01f, 0}, 1},
        {"ahead, bent wholly out of view", {0, 0, 6}, 1.f, false, false, BendFrom::Material, {0, -3.f, 0}, 0},
        {"off to the side with a bend that leaves it there",
         {50, 0, 6},
         1.f,
         false,
         false,
         BendFrom::Material,
         none,
         0},
        // Carried from 14.5..15.5 to 25..27.5 away.
        {"before the fog's end, bent past it",
         {0, 0, 15},
         1.f,
         true,
         false,
         BendFrom::Material,
         {0, 0, -0.05f},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts over for each case, so that no cube or fog setting from the one before changes
        // the count.
        world_.reset();
        world_ = std::make_unique<World>();
        RenderSettings::Reset();
        const glm::vec4 sky(0.2f, 0.4f, 0.8f, 1.f);
        MakeCamera({0, 0, 0}, c.fogOtherThanBackground ? glm::vec4(0, 0, 0, 1) : sky);
        if (c.fogMatchesBackground || c.fogOtherThanBackground) {
            RenderSettings::SetFog(true);
            RenderSettings::SetFogColor(sky);
            RenderSettings::SetFogStartDistance(0.f);
            RenderSettings::SetFogEndDistance(20.f);
        }
        auto material = Flat({1, 0, 0, 1});
        SceneObject& shape = MakeShape(PrimitiveType::Cube, c.position, material);
        shape.transform().SetLocalScale(glm::vec3(c.scale));
        // No bend position is given, so the distance is counted from z 0. The flag is set even for
        // a zero bend, which must still be left out when it stays off to the side.
        if (c.bendFrom == BendFrom::Material) {
            material->SetInt("_BendEnabled", 1);
            material->SetVector("_BendValue", glm::vec4(c.bend, 0));
        } else if (c.bendFrom == BendFrom::SlotBlock) {
            // The same bend set on the renderer's slot and not on the material, so the decision to
            // draw has to look at the block as well.
            MaterialPropertyBlock block;
            block.SetInt("_BendEnabled", 1);
            block.SetVector("_BendValue", glm::vec4(c.bend, 0));
            shape.GetComponent<MeshRenderer>()->SetPropertyBlock(block, 0);
        }
        Bitmap frame = Frame();
        EXPECT_EQ(RenderSystem::stats().drawCalls, c.drawCalls);
        if (c.fogOtherThanBackground) {
            // Shows why this draw may not be left out: the cube past the fog's end is a patch of
            // fog colour on a black background.
            EXPECT_TRUE(Near(Centre(frame), sky)) << "drawn all in fog against the black";
        }
    }
}

TEST_F(RenderSystemTest, WorldToViewportPointOfACentredObjectIsTheMiddle) {
    Camera& camera = MakeCamera({0, 0, -10});
    glm::vec3 v = camera.WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
    // z is the distance ahead of the camera in world units, here from -10 to 0, and not a depth
    // value between 0 and 1.
    EXPECT_NEAR(v.z, 10.f, 1e-4f);
    glm::vec3 right = camera.WorldToViewportPoint({1, 1, 0});
    EXPECT_GT(right.x, 0.5f) << "+x is to the right";
    EXPECT_GT(right.y, 0.5f) << "+y is up";
    // Takes the point back to the world through the same camera. The z from the first conversion
    // is needed for it, since x and y alone only give a direction.
    glm::vec3 back = camera.ViewportToWorldPoint(right);
    EXPECT_NEAR(back.x, 1.f, 1e-3f);
    EXPECT_NEAR(back.y, 1.f, 1e-3f);
    EXPECT_NEAR(back.z, 0.f, 1e-3f);
}

}  // namespace
}  // namespace engine::render::testing

namespace engine::render {
namespace {

// A plain test without the fixture, so no context is made. It needs the render system to be shut
// down, which the fixture's teardown does after each of its tests.
TEST(RenderSystemWithoutGl, DrawsNothingAndKeepsRunning) {
    ASSERT_FALSE(RenderSystem::available());
    EXPECT_FALSE(RenderSystem::Initialize({64, 64}, true));
    // The world has to exist before the object is created in it, and a camera is added so that the
    // frame has something it would otherwise draw.
    World world;
    SceneObject* o = SceneObject::Create("camera");
    o->AddComponent<Camera>();
    RenderSystem::RenderFrame();
    Bitmap out;
    EXPECT_FALSE(RenderSystem::ReadScreen(out));
    EXPECT_EQ(RenderSystem::stats().drawCalls, 0);
}

}  // namespace
}  // namespace engine::render

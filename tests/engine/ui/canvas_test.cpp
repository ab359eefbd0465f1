/*
 * Draws small canvases into a 64×64 frame and compares single pixels with colours worked out by
 * hand, then checks canvas scale and rectangle layout as plain numbers. The fixture tests build
 * objects with MakeCanvas and MakeGraphic, set the fields under test through the returned
 * reference, and only then call Frame, which renders and hands back a bitmap. Pixel rows count
 * from the bottom, so a graphic at canvas position (0, 16) is centred on row 48. The last two
 * tests render nothing: they set the screen size themselves and read scaleFactor or the world
 * corners directly.
 */
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/render/render_fixture.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {

using render::testing::Near;

// A 64×64 screen with a 1080×1920 reference canvas would letterbox; the canvas here uses a square
// reference so one canvas unit is one pixel unless a test says otherwise.
class CanvasTest : public render::testing::RenderFixture {
  protected:
    // The canvas goes on the UI layer because a camera's culling mask decides whether that camera
    // draws it. A reference equal to the screen gives scale 1; {128, 128} on the same screen gives
    // 0.5.
    Canvas& MakeCanvas(glm::vec2 reference = {64, 64}) {
        SceneObject* o = SceneObject::Create("canvas");
        o->SetLayer(Layers::kUI);
        auto& canvas = o->AddComponent<Canvas>();
        canvas.referenceResolution = reference;
        return canvas;
    }
    // Position is the offset of the graphic's centre from its parent's centre, as the rect keeps
    // its default anchors and pivot. With a 64-unit canvas, position (-16, 0) and size 16 cover x
    // 8..24 and y 24..40. Type, sprite, texture and the like are left to the caller.
    template <class G>
    G& MakeGraphic(SceneObject& parent, glm::vec2 position, glm::vec2 size, glm::vec4 colour) {
        SceneObject* o = SceneObject::Create("graphic", &parent);
        auto& rt = o->AddComponent<RectTransform>();
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        auto& g = o->AddComponent<G>();
        g.color = colour;
        return g;
    }
};

// The 8-pixel image covers 28..36 on both axes. The centre must therefore be blue, while column 39
// lies three pixels past its edge and still shows the red cube.
TEST_F(CanvasTest, ImageOverTheSceneWinsThePixel) {
    MakeCamera({0, 0, 0}, {0, 0, 0, 1});
    MakeShape(render::PrimitiveType::Cube, {0, 0, 3}, Flat({1, 0, 0, 1}));
    Canvas& canvas = MakeCanvas();
    MakeGraphic<Image>(canvas.object(), {0, 0}, {8, 8}, {0, 0, 1, 1});

    render::Bitmap frame = Frame();
    EXPECT_TRUE(Near(Centre(frame), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(At(frame, 32 + 7, 32), {1, 0, 0, 1})) << "outside the image the cube shows";
}

// The green image fills the whole canvas, so a canvas drawn to the wrong target would show at the
// centre of the screen. The screen stays black and only the camera's texture turns green.
TEST_F(CanvasTest, CameraCanvasDrawsAfterItsCameraAndOnlyThere) {
    render::Camera& camera = MakeCamera();
    auto target = render::RenderTexture::Create(64, 64);
    camera.SetTargetTexture(target);
    Canvas& canvas = MakeCanvas();
    canvas.renderMode = CanvasRenderMode::ScreenSpaceCamera;
    canvas.SetWorldCamera(&camera);
    MakeGraphic<Image>(canvas.object(), {0, 0}, {64, 64}, {0, 1, 0, 1});

    render::Bitmap screen = Frame();
    render::Bitmap texture;
    ASSERT_TRUE(target->ReadPixels(texture));
    EXPECT_TRUE(Near(Centre(texture), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(Centre(screen), {0, 0, 0, 1}));

    // Clearing the UI bit hides the canvas from its own camera, since MakeCanvas put it on that
    // layer. The second Frame has to run before the pixels are read again, or the texture would
    // still hold the green of the first.
    camera.cullingMask = ~(1u << Layers::kUI);
    Frame();
    ASSERT_TRUE(target->ReadPixels(texture));
    EXPECT_TRUE(Near(Centre(texture), {0, 0, 0, 1})) << "a camera that does not see the UI layer skips it";
}

// Images without a sprite show their colour alone, unless their own material brings a map.
TEST_F(CanvasTest, ImageWithoutASpriteSamplesOnlyItsMaterialsMap) {
    Canvas& canvas = MakeCanvas();
    // The map is a single red texel, so every UV samples the same colour and the result depends on
    // the multiplication alone: (1, 0, 0) times the image's (1, 1, 0) is (1, 0, 0).
    auto mapped = render::Material::Create(render::ShaderKind::Ui);
    mapped->SetMainTexture(render::Texture::FromBitmap(render::Bitmap(1, 1, {255, 0, 0, 255}), "red"));
    MakeGraphic<Image>(canvas.object(), {-16, 0}, {16, 16}, {1, 1, 0, 1});
    MakeGraphic<Image>(canvas.object(), {16, 0}, {16, 16}, {1, 1, 0, 1}).material = mapped;

    render::Bitmap frame = Frame();
    EXPECT_TRUE(Near(At(frame, 16, 32), {1, 1, 0, 1})) << "plain: its own colour";
    EXPECT_TRUE(Near(At(frame, 48, 32), {1, 0, 0, 1})) << "the material's red map times yellow";
}

// White at group alpha 0.5 over a black background blends to 0.5 grey. The panel has no graphic of
// its own, so what is lit comes from its children. The switched-off child would cover x 40..56,
// and the probe at 48 sits in its middle.
TEST_F(CanvasTest, GroupAlphaMultipliesDownTheTreeAndInactiveObjectsVanish) {
    Canvas& canvas = MakeCanvas();
    SceneObject* panel = SceneObject::Create("panel", &canvas.object());
    panel->AddComponent<RectTransform>().sizeDelta = {64, 64};
    panel->AddComponent<CanvasGroup>().alpha = 0.5f;
    MakeGraphic<Image>(*panel, {-16, 0}, {16, 16}, {1, 1, 1, 1});
    Image& hidden = MakeGraphic<Image>(*panel, {16, 0}, {16, 16}, {1, 1, 1, 1});
    hidden.object().SetActive(false);

    render::Bitmap frame = Frame();
    EXPECT_TRUE(Near(At(frame, 16, 32), {0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(Near(At(frame, 48, 32), {0, 0, 0, 1}));
}

TEST_F(CanvasTest, HorizontalAndRadialFillsCoverTheirShare) {
    Canvas& canvas = MakeCanvas();
    Image& bar = MakeGraphic<Image>(canvas.object(), {0, 16}, {40, 8}, {1, 1, 1, 1});
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.25f);
    Image& dial = MakeGraphic<Image>(canvas.object(), {0, -12}, {20, 20}, {1, 1, 1, 1});
    dial.type = ImageType::Filled;
    dial.fillMethod = FillMethod::Radial360;
    // The probes sit in three quadrants of the dial, 5 pixels from its centre on each axis. The
    // lower right one has to stay dark as well, which tells a quarter from a half turn that
    // started at the top.
    dial.fillOrigin = 2;  // top, clockwise: a quarter covers the upper-right quadrant
    dial.SetFillAmount(0.25f);

    render::Bitmap frame = Frame();
    // Bar spans x 12..52 at y 44..52; a quarter reaches x 22.
    EXPECT_TRUE(Near(At(frame, 16, 48), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(At(frame, 28, 48), {0, 0, 0, 1}));
    // Dial centre (32, 20): upper right lit, upper left not.
    EXPECT_TRUE(Near(At(frame, 37, 25), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(At(frame, 27, 25), {0, 0, 0, 1}));
    EXPECT_TRUE(Near(At(frame, 37, 15), {0, 0, 0, 1}));
}

// A 10×10 sprite whose border (left 1, bottom 2, right 3, top 4) is painted a colour a side, its
// centre green: sliced, each side keeps its pixel width however far the image is stretched.
TEST_F(CanvasTest, SlicedImageKeepsEachBorderAtItsPixelSize) {
    const glm::u8vec4 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255},
        white{255, 255, 255, 255}, green{0, 255, 0, 255};
    render::Bitmap pixels(10, 10, green);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // Rows are painted first and columns over them, so the corners end up red or white.
            // The probes stay on the middle of each side, away from the corners, where this order
            // does not matter.
            if (y < 2) pixels.SetPixel(x, y, blue);
            if (y >= 6) pixels.SetPixel(x, y, yellow);
            if (x < 1) pixels.SetPixel(x, y, red);
            if (x >= 7) pixels.SetPixel(x, y, white);
        }
    auto texture = render::Texture::FromBitmap(pixels);
    // Point filtering keeps neighbouring texels from blending. The probes sit directly on both
    // sides of each border and expect pure colours.
    texture->SetFilterMode(render::FilterMode::Point);
    auto sprite = std::make_shared<render::Sprite>(texture, glm::vec4(0, 0, 10, 10), glm::vec2(0.5f), 100.f,
                                                   "frame", glm::vec4(1, 2, 3, 4));
    Canvas& canvas = MakeCanvas();
    // Spans x 12..52, y 12..52.
    Image& image = MakeGraphic<Image>(canvas.object(), {0, 0}, {40, 40}, {1, 1, 1, 1});
    image.sprite = sprite;
    image.type = ImageType::Sliced;

    struct Probe {
        int x, y;
        glm::vec4 colour;
        const char* where;
    };
    const glm::vec4 r(1, 0, 0, 1), b(0, 0, 1, 1), yl(1, 1, 0, 1), w(1, 1, 1, 1), g(0, 1, 0, 1);
    // The image ends at 52 on both axes, so the 3-pixel right border fills columns 49..51 and the
    // 4-pixel top border rows 48..51. Left and bottom start at 12 and fill column 12 and rows
    // 12..13. Each border is probed on its innermost pixel and on the first green one beyond it.
    const Probe probes[] = {
        {12, 32, r, "left border, 1 px"},
        {13, 32, g, "just inside the left border"},
        {49, 32, w, "right border, 3 px"},
        {48, 32, g, "just inside the right border"},
        {51, 32, w, "right edge"},
        {32, 12, b, "bottom border, 2 px"},
        {32, 13, b, "bottom border's inner row"},
        {32, 14, g, "just above the bottom border"},
        {32, 48, yl, "top border, 4 px"},
        {32, 47, g, "just below the top border"},
        {20, 30, g, "the stretched centre"},
    };
    render::Bitmap frame = Frame();
    for (const Probe& p : probes) EXPECT_TRUE(Near(At(frame, p.x, p.y), p.colour)) << p.where;

    // Simple stretches the whole sprite: its 1 px left border becomes 4 px wide.
    image.type = ImageType::Simple;
    // Ten texels over 40 pixels make each texel 4 pixels wide, so red fills columns 12..15. Column
    // 14 was green while the image was sliced, which shows that the change of type took effect.
    EXPECT_TRUE(Near(At(Frame(), 14, 32), r));

    // Lower than its borders (4 px for 2 + 4): both shrink to two thirds instead of the top folding
    // over the bottom. Rows 30..33: bottom 1.33 px blue, then yellow, no centre.
    image.type = ImageType::Sliced;
    // Height 4 leaves 4 / (2 + 4) = 2/3 of each border: 1.33 pixels of blue and 2.67 of yellow.
    // Row 30 is sampled at 0.5 above the lower edge and is blue; row 31 is sampled at 1.5, already
    // past 1.33, and is yellow.
    image.GetComponent<RectTransform>()->sizeDelta = {40, 4};
    frame = Frame();
    EXPECT_TRUE(Near(At(frame, 32, 30), b)) << "the shrunk bottom border";
    EXPECT_TRUE(Near(At(frame, 32, 31), yl)) << "the shrunk top border";
    EXPECT_TRUE(Near(At(frame, 32, 33), yl));
}

TEST_F(CanvasTest, RawImageShowsItsUvRectOfTheTexture) {
    Canvas& canvas = MakeCanvas();
    render::Bitmap halves(2, 1);
    halves.SetPixel(0, 0, {255, 0, 0, 255});
    halves.SetPixel(1, 0, {0, 255, 0, 255});
    auto texture = render::Texture::FromBitmap(halves);
    texture->SetFilterMode(render::FilterMode::Point);
    RawImage& raw = MakeGraphic<RawImage>(canvas.object(), {0, 0}, {64, 64}, {1, 1, 1, 1});
    raw.texture = texture;
    // The rectangle is x, y, width, height: it starts at u 0.5 and is 0.5 wide, which is the green
    // texel alone. Column 10 would be red if the whole texture were shown.
    raw.uvRect = {0.5f, 0, 0.5f, 1};
    EXPECT_TRUE(Near(At(Frame(), 10, 32), {0, 1, 0, 1}));
}

TEST_F(CanvasTest, RawImageShowsWhatAPreviewCameraRenderedThisFrame) {
    // A model on its own layer, seen only by the preview camera, shown through a raw image.
    render::Camera& preview = MakeCamera();
    // The preview camera draws layer 9 alone, so the canvas on the UI layer never enters its
    // texture. One Frame call has to both fill the texture and show it.
    preview.cullingMask = 1u << 9;
    preview.depth = -1;  // renders before the canvas is drawn
    auto target = render::RenderTexture::Create(32, 32);
    preview.SetTargetTexture(target);
    MakeShape(render::PrimitiveType::Cube, {0, 0, 2}, Flat({1, 1, 0, 1})).SetLayer(9);
    Canvas& canvas = MakeCanvas();
    RawImage& raw = MakeGraphic<RawImage>(canvas.object(), {0, 0}, {32, 32}, {1, 1, 1, 1});
    raw.texture = target;
    EXPECT_TRUE(Near(Centre(Frame()), {1, 1, 0, 1}));
}

TEST_F(CanvasTest, TextDrawsInkInsideItsRectOnly) {
    Canvas& canvas = MakeCanvas({128, 128});  // 0.5 px per canvas unit
    Text& text = MakeGraphic<Text>(canvas.object(), {0, 0}, {120, 50}, {1, 1, 1, 1});
    text.text = "<b>Go!</b> 42";
    text.fontSize = 28;
    text.alignment = render::TextAnchor::MiddleCenter;
    // Without a default font no ink could appear, so the test stops here with a clear cause
    // instead of failing on the pixel counts.
    ASSERT_NE(render::Font::Default(), nullptr);

    render::Bitmap frame = Frame();
    int inside = 0, outside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Faint antialiased pixels of 64 or less do not count as ink. The rect really spans y
            // 19.5..44.5; the bounds used here round outwards, so a half-covered row still counts
            // as inside.
            bool ink = frame.GetPixel(x, y).r > 64;
            // The rect is 60×25 px centred on (32, 32).
            bool inRect = x >= 2 && x < 62 && y >= 19 && y < 45;
            (inRect ? inside : outside) += ink ? 1 : 0;
        }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
}

// One screen size and match value with the scale expected for a canvas that keeps its default
// 1080×1920 reference.
struct ScaleCase {
    glm::ivec2 screen;
    float match;
    float scale;
};

// For a 1080×1080 screen the width ratio is 1 and the height ratio 1080 / 1920 = 0.5625. Halfway
// in log space is the square root of their product, 0.75, whereas a linear blend would give
// 0.78125. One canvas serves all cases, so scaleFactor has to follow each new screen size and
// match value.
TEST(CanvasScale, BlendsWidthAndHeightRatiosInLogSpace) {
    const ScaleCase cases[] = {
        {{540, 960}, 0.5f, 0.5f},      // same aspect as the reference
        {{1080, 1080}, 0.f, 1.f},      // by width
        {{1080, 1080}, 1.f, 0.5625f},  // by height
        {{1080, 1080}, 0.5f, 0.75f},   // geometric mean
    };
    World world;
    SceneObject* o = SceneObject::Create("canvas");
    auto& canvas = o->AddComponent<Canvas>();
    for (const ScaleCase& c : cases) {
        render::RenderSystem::SetScreenSize(c.screen);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(RectTransformLayout, AnchorsPivotAndSizeGiveTheScreenCorners) {
    World world;
    render::RenderSystem::SetScreenSize({540, 960});
    SceneObject* root = SceneObject::Create("canvas");
    root->AddComponent<Canvas>();  // 1080×1920 units at scale 0.5
    SceneObject* bar = SceneObject::Create("bar", root);
    auto& rt = bar->AddComponent<RectTransform>();
    // Stretched across the top with 20-unit margins, 100 units tall, pivot at its top.
    rt.anchorMin = {0, 1};
    // The anchors span the full width, so sizeDelta.x is added to the parent's: 1080 - 40 = 1040
    // units. Both anchors have the same y, so sizeDelta.y is the height itself.
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {-40, 100};
    rt.anchoredPosition = {0, -10};
    glm::vec3 corners[4];
    rt.GetWorldCorners(corners);
    // Corner 0 is the lower left and corner 2 the upper right, in screen pixels, while size()
    // stays in canvas units. At scale 0.5 the 1040 units are 520 pixels, from 10 to 530. The top
    // lies 10 units, or 5 pixels, below 960, and the bottom another 50 pixels lower.
    EXPECT_NEAR(corners[0].x, 10.f, 1e-3f);
    EXPECT_NEAR(corners[0].y, 960.f - 5.f - 50.f, 1e-3f);
    EXPECT_NEAR(corners[2].x, 530.f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 955.f, 1e-3f);
    EXPECT_NEAR(rt.size().x, 1040.f, 1e-3f);

    // A scaled child grows about its pivot.
    SceneObject* child = SceneObject::Create("child", bar);
    auto& crt = child->AddComponent<RectTransform>();
    // 100 units times the local scale 2 times the canvas scale 0.5 make 100 pixels. Only the width
    // is checked, not where the pivot puts the corners.
    crt.sizeDelta = {100, 100};
    child->transform().SetLocalScale({2, 2, 1});
    crt.GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x - corners[0].x, 100.f, 1e-3f);
}

}  // namespace
}  // namespace engine::ui

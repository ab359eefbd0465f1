/*
 * Renders the start-up scene off-screen and compares single pixels with the colours that blending
 * should give. The GL context and the render system are made once for the whole suite, while each
 * test builds its own world through the UI scene base class. The test starts the scenes, raises
 * the director event, runs the starts and shows a screen before it draws, because the canvas needs
 * its camera and its screen by then.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/gl_context.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_system.h"
#include "framework/core/events.h"
#include "framework/managers/camera_manager.h"
#include "framework/managers/canvas_manager.h"
#include "framework/managers/scenes_manager.h"
#include "framework/ui_scene.h"

namespace {

using Tavrin::Managers::ScenesManager;

// Turns channels of 0 to 255 into 0 to 1, the scale of the expected colours.
glm::vec4 At(const engine::render::Bitmap& b, int x, int y) {
    return glm::vec4(b.GetPixel(x, y)) / 255.f;
}

::testing::AssertionResult Near(glm::vec4 actual, glm::vec4 expected) {
    // Compares red, green and blue and leaves alpha out. The tolerance of 0.03 is about seven
    // steps of 255 and absorbs rounding in the blend.
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > 0.03f)
            return ::testing::AssertionFailure()
                   << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ") want (" << expected.r
                   << ", " << expected.g << ", " << expected.b << ")";
    return ::testing::AssertionSuccess();
}

// The start-up scene drawn off-screen: the main camera clears to the sky and the UI camera draws
// the canvas with the shown test screen over it. Skips without any GL.
class SceneRenderTest : public tavrin::test::UiSceneTest {
  protected:
    // The context outlives each test's world, whose objects release GL resources as they go.
    static void SetUpTestSuite() {
        context = engine::HeadlessGlContext::Create(&error);
        if (context) engine::render::RenderSystem::Initialize({100, 100}, true);
    }
    static void TearDownTestSuite() {
        // Shut down before the context is released, since freeing GL resources needs a context.
        engine::render::RenderSystem::Shutdown();
        context.reset();
    }
    void SetUp() override {
        if (!context) GTEST_SKIP() << "no headless GL: " << error;
        ASSERT_TRUE(engine::render::RenderSystem::available());
        UiSceneTest::SetUp();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a skip in SetUp. Without a context the base SetUp
        // did not run, so there is nothing for the base to take down.
        if (!context) return;
        UiSceneTest::TearDown();
    }
    engine::render::Bitmap Frame() {
        engine::render::RenderSystem::RenderFrame();
        engine::render::Bitmap pixels;
        EXPECT_TRUE(engine::render::RenderSystem::ReadScreen(pixels));
        return pixels;
    }

    static inline std::unique_ptr<engine::HeadlessGlContext> context;
    static inline std::string error;
};

TEST_F(SceneRenderTest, TheCanvasDrawsOverTheClearedMainCamera) {
    ScenesManager::EnsureInitialized();
    // Gives the canvas the UI camera, which draws it over the main camera's picture.
    Tavrin::Events::DirectorStarted.Call();
    world.RunStarts();
    machine.ChangeScreen("TestScreen");
    world.RunStarts();

    engine::render::Bitmap pixels = Frame();
    // Writes the picture to the named path when the variable is set, for viewing by eye; otherwise
    // the test goes straight on to the colours.
    if (const char* path = std::getenv("TAVRIN_UI_SCREENSHOT")) {
        EXPECT_TRUE(pixels.WritePng(path));
    }
    const glm::vec4 sky(0.62f, 0.82f, 0.98f, 1.f);
    const glm::vec4 backdrop(0.1f, 0.15f, 0.3f, 0.8f);
    // Usual alpha blending of the backdrop over the sky: red is 0.1 * 0.8 + 0.62 * 0.2 = 0.204,
    // green 0.284 and blue 0.436.
    const glm::vec4 overSky = backdrop * backdrop.a + sky * (1.f - backdrop.a);
    EXPECT_TRUE(Near(At(pixels, 5, 50), overSky)) << "the screen over the sky";
    EXPECT_TRUE(Near(At(pixels, 50, 30), {1.f, 0.82f, 0.29f, 1.f})) << "the play button";

    machine.ChangeScreen("Other");
    // Lets 0.6 seconds pass so that the screen has finished hiding before the second frame is
    // drawn.
    Advance(0.6f);
    pixels = Frame();
    EXPECT_TRUE(Near(At(pixels, 5, 50), sky)) << "nothing but the cleared main camera once hidden";
}

}  // namespace

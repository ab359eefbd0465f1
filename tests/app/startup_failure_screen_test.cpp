#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/screenshot_scene.h"
#include "app/startup_failure_screen.h"
#include "engine/core/main_loop.h"
#include "engine/core/platform.h"
#include "engine/core/world.h"
#include "engine/platform/gl_context.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_system.h"

namespace {

// Bright pixels (the screen's white text) in the rows from `from` to `to` (fractions of the height).
int BrightPixels(const engine::render::Bitmap& picture, float from, float to) {
    int bright = 0;
    for (int y = static_cast<int>(from * picture.height()); y < static_cast<int>(to * picture.height()); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const glm::u8vec4 p = picture.GetPixel(x, y);
            bright += p.r > 200 && p.g > 200 && p.b > 200;
        }
    return bright;
}

// What a windowed start-up failure shows, drawn off-screen: the cause across the middle of the
// screen, over a backdrop that hides the half-built game, until the player clicks, presses a key
// or closes the window, each of which ends it in the frame it comes.
TEST(StartupFailureScreen, ShowsTheCauseUntilAClickAKeyOrTheWindowsClose) {
    std::string error;
    if (!engine::HeadlessGlContext::Create(&error)) GTEST_SKIP() << "no headless GL: " << error;
    engine::World world;
    engine::HeadlessPlatform platform;
    engine::MainLoop host(world, platform, engine::LoopSettings{});
    const auto renderer = app::InstallRenderer(host, std::string(TAVRIN_ASSET_DIR) + "/Fonts");
    ASSERT_TRUE(renderer->available());
    const glm::vec2 centre = glm::vec2(platform.screenSize()) * 0.5f;
    struct Case {
        const char* label;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a click",
         [&] {
             platform.PushPointer({engine::PointerEvent::Type::Down, centre});
             platform.PushPointer({engine::PointerEvent::Type::Up, centre});
         }},
        {"a key", [&] { platform.PushKey(engine::Key::Other); }},
        {"the window's close", [&] { platform.Push({engine::PlatformEvent::Type::Quit}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.act();
        engine::render::Bitmap picture;
        engine::render::RenderSystem::CaptureNextFrame(&picture);
        EXPECT_EQ(app::ShowStartupFailure(platform,
                                          "asset \"Settings/settings.application\": rateLevel: 0 is "
                                          "outside 1 to 10 <and no markup>"),
                  1);
        ASSERT_FALSE(picture.empty());
        EXPECT_GT(BrightPixels(picture, 0.42f, 0.58f), 200) << "the cause, across the middle";
        EXPECT_EQ(BrightPixels(picture, 0.f, 0.1f) + BrightPixels(picture, 0.9f, 1.f), 0)
            << "the backdrop covers the edges";
    }
}

}  // namespace

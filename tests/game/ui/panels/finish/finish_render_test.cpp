#include <cstdlib>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/render_system.h"
#include "game/progression/economy/currency_manager.h"
#include "game/ui/controllers/flow_scene.h"
#include "game/ui/controllers/screen_render.h"

namespace {

using tavrin::test::FakeGame;

// A rectangle of screen pixels, origin bottom left.
struct Box {
    int x0, y0, x1, y1;
};

// How many pixels of the box are within 0.1 per channel of the colour.
int CountNear(const engine::render::Bitmap& b, Box box, glm::vec3 colour) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const glm::vec3 p = glm::vec3(b.GetPixel(x, y)) / 255.f;
            if (glm::all(glm::lessThan(glm::abs(p - colour), glm::vec3(0.1f)))) ++n;
        }
    return n;
}

// The box of a canvas object on the screen.
Box ScreenBox(const engine::SceneObject& object) {
    glm::vec3 c[4];
    object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
    return {static_cast<int>(c[0].x), static_cast<int>(c[0].y), static_cast<int>(c[2].x),
            static_cast<int>(c[2].y)};
}

// The finish panel of a won level drawn off-screen at the window's size. Skips without any GL.
using FinishRenderTest = tavrin::test::ScreenRender<tavrin::test::FlowScene>;

TEST_F(FinishRenderTest, TheWonPanelShowsItsPlaceCoinsAndAGreenCollectWithAWhiteLabel) {
    FakeGame::position = 3;
    FakeGame::multiplier = 1.5f;
    Tavrin::Application::Managers::CurrencyManager::AddDuringLevel(12);
    PlayToFinish();
    Step(3.5f);
    engine::render::RenderSystem::RenderFrame();
    engine::render::Bitmap pixels;
    ASSERT_TRUE(engine::render::RenderSystem::ReadScreen(pixels));
    if (const char* path = std::getenv("TAVRIN_UI_FINISH_SCREENSHOT")) {
        EXPECT_TRUE(pixels.WritePng(path));
    }

    // The headline's green, and the body of the kit's green button.
    const glm::vec3 green(0.30f, 0.78f, 0.31f), buttonGreen(0.30f, 0.82f, 0.42f), white(1.f),
        gold(1.f, 0.82f, 0.29f);
    const Box collect = ScreenBox(*Find("finish.succeed/buttons/collect"));
    const int area = (collect.x1 - collect.x0) * (collect.y1 - collect.y0);
    EXPECT_GT(area, 20000) << "a button a thumb can hit";
    EXPECT_GT(CountNear(pixels, collect, buttonGreen), area / 3) << "the collect button is green";
    EXPECT_GT(CountNear(pixels, ScreenBox(*Find("finish.succeed/buttons/collect/label")), white), 300)
        << "its label is inked";
    EXPECT_GT(CountNear(pixels, ScreenBox(*Find("finish.succeed/headline")), green), 500) << "the headline";
    EXPECT_GT(CountNear(pixels, ScreenBox(*Find("finish.succeed/position/value")), gold), 500) << "the place";
    EXPECT_GT(CountNear(pixels, ScreenBox(*Find("reward/container/coins")), gold), 300) << "the coins";
    EXPECT_GT(CountNear(pixels, ScreenBox(*Find("reward/container/multiplier")), white), 200)
        << "the multiplier";
    EXPECT_EQ(CountNear(pixels, ScreenBox(*Find("reward/container/multiplier")), gold), 0)
        << "the coins do not run into the multiplier";
    EXPECT_LE(ScreenBox(*Find("reward/container/coins")).x1,
              ScreenBox(*Find("reward/container/separator")).x0);
    // The place sits above the coins, the coins above the button.
    EXPECT_GT(ScreenBox(*Find("finish.succeed/position")).y0, ScreenBox(*Find("reward/container")).y1);
    EXPECT_GT(ScreenBox(*Find("reward/container")).y0, collect.y1);
    EXPECT_EQ(
        CountNear(pixels, ScreenBox(*Find("finish.succeed/buttons/currency")), glm::vec3(1.f, 0.6f, 0.1f)), 0)
        << "no rewarded offer on this level";
}

}  // namespace

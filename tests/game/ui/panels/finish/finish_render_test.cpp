/*
 * Plays a level to a won finish, draws the result off-screen and checks the picture. The level's
 * outcome is set first, then time runs on, then a single shot is taken. Colour checks count pixels
 * near an expected colour inside an object's screen box, and layout checks compare the boxes
 * themselves.
 */
#include <cstdlib>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/render_system.h"
#include "game/progression/economy/currency_manager.h"
#include "game/ui/controllers/flow_scene.h"
#include "game/ui/controllers/rendered_scene.h"

namespace {

using tavrin::test::Box;
using tavrin::test::CountNear;
using tavrin::test::FakeGame;
using tavrin::test::ScreenBox;

// The finish panel of a won level drawn off-screen at the window's size.
using FinishRenderTest = tavrin::test::Rendered<tavrin::test::FlowScene>;

TEST_F(FinishRenderTest, TheWonPanelShowsItsPlaceCoinsAndAGreenCollectWithAWhiteLabel) {
    // Place, multiplier and coins are set before the level is played out, so they are there when
    // the finish panel is built up.
    FakeGame::position = 3;
    FakeGame::multiplier = 1.5f;
    Tavrin::Application::Managers::CurrencyManager::AddDuringLevel(12);
    PlayToFinish();
    Step(3.5f);
    const engine::render::Bitmap pixels = Shot("TAVRIN_UI_FINISH_SCREENSHOT");

    // The headline's green, and the body of the kit's green button.
    const glm::vec3 green(0.30f, 0.78f, 0.31f), buttonGreen(0.30f, 0.82f, 0.42f), white(1.f),
        gold(1.f, 0.82f, 0.29f);
    const Box collect = ScreenBox(*Find("finish.succeed/buttons/collect"));
    // Width times height in pixels; 200 by 100 makes exactly 20000 and would still fail the check
    // below.
    const int area = (collect.x1 - collect.x0) * (collect.y1 - collect.y0);
    EXPECT_GT(area, 20000) << "a button a thumb can hit";
    // A third of the box is enough, since the label covers part of the face.
    EXPECT_GT(CountNear(pixels, collect, buttonGreen), area / 3) << "the collect button is green";
    EXPECT_GT(CountNear(pixels, ScreenBox(*Find("finish.succeed/buttons/collect/label")), white), 300)
        << "its label is inked";
    EXPECT_GT(CountNear(pixels, ScreenBox(*Find("finish.succeed/headline")), green), 500) << "the headline";
    EXPECT_GT(CountNear(pixels, ScreenBox(*Find("finish.succeed/position/value")), gold), 500) << "the place";
    EXPECT_GT(CountNear(pixels, ScreenBox(*Find("reward/container/coins")), gold), 300) << "the coins";
    EXPECT_GT(CountNear(pixels, ScreenBox(*Find("reward/container/multiplier")), white), 200)
        << "the multiplier";
    // Coins are gold and the multiplier white, so a single gold pixel in this box means the coin
    // text has spilled over.
    EXPECT_EQ(CountNear(pixels, ScreenBox(*Find("reward/container/multiplier")), gold), 0)
        << "the coins do not run into the multiplier";
    EXPECT_LE(ScreenBox(*Find("reward/container/coins")).x1,
              ScreenBox(*Find("reward/container/separator")).x0);
    // The place sits above the coins, the coins above the button.
    EXPECT_GT(ScreenBox(*Find("finish.succeed/position")).y0, ScreenBox(*Find("reward/container")).y1);
    // Screen y grows upwards, so a bottom edge y0 above another box's top edge y1 means the two do
    // not overlap.
    EXPECT_GT(ScreenBox(*Find("reward/container")).y0, collect.y1);
    EXPECT_EQ(
        CountNear(pixels, ScreenBox(*Find("finish.succeed/buttons/currency")), glm::vec3(1.f, 0.6f, 0.1f)), 0)
        << "no rewarded offer on this level";
}

}  // namespace

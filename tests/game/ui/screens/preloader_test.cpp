/*
 * Startup steps are fed in by hand and must come out as the bar's fill; the started event must
 * then take the overlay away and let touches pass through the canvas.
 */
#include "game/ui/screens/screens.h"

#include "engine/ui/image.h"
#include "game/ui/controllers/flow_scene.h"
#include "game/ui/startup.h"

namespace {

class PreloaderTest : public tavrin::test::FlowScene {
  protected:
    // Cleared in the constructor, which runs before SetUp, so the test itself decides when
    // ApplicationStarted is raised.
    PreloaderTest() { startApplication = false; }
};

TEST_F(PreloaderTest, TheBarFollowsTheWalkWithoutClassNamesAndGoesOnceStarted) {
    engine::SceneObject* preloader = Find("preloader");
    ASSERT_TRUE(preloader->activeSelf()) << "up from the first frame";
    EXPECT_FALSE(Find("preloader/description")->activeSelf()) << "class names only in develop mode";
    const auto* bar = Find("preloader/bar/foreground")->GetComponent<engine::ui::Image>();
    for (float progress : {0.f, 0.25f, 0.5f, 0.96f}) {
        Tavrin::Application::ReportStartupStep(progress, "Tavrin.Managers.SomeManager");
        EXPECT_FLOAT_EQ(bar->fillAmount, progress);
    }
    EXPECT_NE(engine::ui::EventSystem::Raycast({270, 480}), nullptr) << "it takes the taps while loading";

    Tavrin::Events::ApplicationStarted.Call();
    Step(0.5f);
    EXPECT_FALSE(preloader->activeSelf());
    // The race's touches go to the surface behind the canvas.
    for (const char* shown : {"Menu", "Game", "Jetpack"}) {
        // Raycast returning null at the point that was blocked during loading shows that neither
        // the overlay nor these screens catch the touch there.
        machine().ChangeScreen(shown);
        Step(0.5f);
        EXPECT_EQ(engine::ui::EventSystem::Raycast({270, 480}), nullptr) << shown;
    }
}

}  // namespace

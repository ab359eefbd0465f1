#include <string>

#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "game/ui/controllers/rendered_scene.h"
#include "game/ui/previews/renderer_manager.h"
#include "game/ui/unlock/unlock_fixture.h"

namespace {

using tavrin::test::Box;
using tavrin::test::CountNear;
using tavrin::test::ScreenBox;

// The glider offer over the finish panel, with its model preview, drawn off-screen.
class UnlockRenderTest : public tavrin::test::Rendered<tavrin::test::UnlockTest> {};

TEST_F(UnlockRenderTest, TheFreeGliderOfferShowsTheModelAndAGreenButtonWithAWhiteLabel) {
    // The light the previews are seen in: some ambient and a sun from the upper left.
    engine::render::RenderSettings::SetAmbientLight({0.6f, 0.6f, 0.6f, 1});
    engine::SceneObject* sun = engine::SceneObject::Create("sun");
    sun->AddComponent<engine::render::Light>().intensity = 0.6f;
    sun->transform().SetEulerAngles({40, -30, 0});
    SetProgress<Tavrin::Application::Items::GliderSkin>(0.5f, 1.f);
    PlayToFinish();
    Step(6.f);
    ASSERT_EQ(popup(), "UnlockGlider");
    // The preview's first frame since the popup came, then late in the frame every preview draws
    // its model into its texture.
    world->RunStarts();
    Tavrin::Application::Managers::RendererManager::RenderAll();
    const engine::render::Bitmap pixels = Shot("TAVRIN_UI_UNLOCK_SCREENSHOT");
    const glm::vec3 white(1.f), buttonGreen(0.30f, 0.82f, 0.42f), ink(0.17f, 0.21f, 0.39f);
    const Box free = ScreenBox(*Find("unlock.glider/foreground/free"));
    EXPECT_GT(free.area(), 20000) << "a button a thumb can hit";
    EXPECT_GT(CountNear(pixels, free, buttonGreen), free.area() / 3) << "the free button is green";
    EXPECT_GT(CountNear(pixels, ScreenBox(*Find("unlock.glider/foreground/free/label")), white), 300)
        << "its label is inked";
    EXPECT_GT(CountNear(pixels, ScreenBox(*Find("unlock.glider/foreground/title")), ink), 300) << "the title";
    EXPECT_FALSE(Active("unlock.glider/foreground/incentivized"));
    EXPECT_FALSE(Active("unlock.glider/foreground/cancel"));
    // The model: the preview's middle is neither the white body nor the rays behind it alone.
    const Box model = ScreenBox(*Find("unlock.glider/foreground/preview"));
    const Box middle{model.x0 + (model.x1 - model.x0) / 4, model.y0 + (model.y1 - model.y0) / 4,
                     model.x1 - (model.x1 - model.x0) / 4, model.y1 - (model.y1 - model.y0) / 4};
    const int plain =
        CountNear(pixels, middle, white) + CountNear(pixels, middle, glm::vec3(1.f, 0.95f, 0.8f));
    EXPECT_LT(plain, middle.area() * 9 / 10) << "a glider is drawn in the preview";
    EXPECT_GT(Tavrin::Application::Managers::RendererManager::renderCount(), 0);
}

}  // namespace

/*
 * Renders the chest entity through preview widgets and checks the pictures and the clips. One test
 * draws the slot and the top into two textures, reads them back and counts covered and gold
 * pixels; the other drives the chest's clips and states by hand. Both set the render delegate
 * first and activate the widget after Start, which is what gives it a renderer and a model.
 */
#include <gtest/gtest.h>

#include "engine/render/bitmap.h"
#include "game/ui/previews/previews_fixture.h"
#include "game/ui/previews/renderer_helper.h"
#include "game/ui/screens/chest/chest_model.h"
#include "game/ui/screens/chest/registration.h"

namespace {

using Tavrin::Application::Entities::Chest;

class ChestPreviews : public tavrin::test::PreviewsTest {
  protected:
    void SetUp() override {
        PreviewsTest::SetUp();
        Tavrin::Application::Entities::RegisterChestTypes();
    }
};

// Pixels of a texture that the chest covers, and of them the gold of its bands and lock.
struct Coverage {
    int covered = 0, gold = 0;
};

Coverage Cover(engine::render::RenderTexture& texture) {
    engine::render::Bitmap bitmap;
    EXPECT_TRUE(texture.ReadPixels(bitmap));
    Coverage c;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const glm::vec4 p = glm::vec4(bitmap.GetPixel(x, y)) / 255.f;
            // Alpha is a byte over 255, so values 0 to 2 count as clear and 3 (about 0.012) is
            // covered.
            if (p.a < 0.01f) continue;
            ++c.covered;
            // For example (220, 160, 60) gives about 0.86, 0.63 and 0.24 and counts as gold; white
            // fails on its blue.
            if (p.r > 0.7f && p.g > 0.5f && p.b < 0.4f) ++c.gold;
        }
    return c;
}

TEST_F(ChestPreviews, TheSlotAndTheTopDrawTheChestEachAtItsOwnPlacement) {
    if (!context) GTEST_SKIP() << "no headless GL: " << glError;
    Start();
    Preview& item = MakePreview();
    Preview& top = MakePreview();
    item.SetRenderDelegate([&item] { return Manager::RenderChestItem(item.GetTexture()); });
    top.SetRenderDelegate([&top] { return Manager::RenderChestTop(top.GetTexture()); });
    item.object().SetActive(true);
    top.object().SetActive(true);
    // Activation only registers the renderers; the textures get their picture in a frame.
    Frame();

    const Coverage slot = Cover(*item.GetTexture());
    const Coverage prize = Cover(*top.GetTexture());
    // Of 4096 pixels the two limits come to 409 and 3686, so 410 to 3685 pass.
    EXPECT_GT(slot.covered, 64 * 64 / 10) << "the slot's texture is not blank";
    EXPECT_LT(slot.covered, 64 * 64 * 9 / 10) << "the chest sits on a clear background";
    EXPECT_GT(slot.gold, 10) << "its gold bands show";
    EXPECT_GT(prize.covered, slot.covered) << "the top is drawn closer";
    EXPECT_GT(prize.gold, 10);

    auto* model = dynamic_cast<Chest*>(item.GetRenderer()->GetElement());
    ASSERT_NE(model, nullptr) << "the renderer made the chest entity";
    EXPECT_EQ(item.GetRenderer()->settings.scale, model->locationItem.scale);
    EXPECT_EQ(top.GetRenderer()->settings.scale,
              dynamic_cast<Chest*>(top.GetRenderer()->GetElement())->locationTop.scale);
    EXPECT_EQ(model->object().parent(), &Manager::helper().parents.chest->object());
}

TEST_F(ChestPreviews, TheChestPlaysItsFourClipsByName) {
    wantsGl = false;
    Start();
    Preview& item = MakePreview();
    item.SetRenderDelegate([&item] { return Manager::RenderChestItem(item.GetTexture()); });
    item.object().SetActive(true);
    auto* chest = dynamic_cast<Chest*>(item.GetRenderer()->GetElement());
    ASSERT_NE(chest, nullptr);
    for (std::string_view clip :
         {Chest::clipIdle, Chest::clipAppear, Chest::clipUnlock, Chest::clipNotUnlockable}) {
        SCOPED_TRACE(clip);
        chest->Play(clip);
        EXPECT_TRUE(chest->IsPlaying(clip));
    }
    chest->states().Init("Hidden");
    EXPECT_EQ(chest->model->GetScaleX(), 0.f) << "hidden: the model has no size";
    chest->states().ChangeState("Normal");
    EXPECT_TRUE(chest->IsPlaying(Chest::clipAppear)) << "it appears";
    // No frame runs in this test, so the clip is moved on by hand.
    chest->animation->Advance(1.f);
    EXPECT_FLOAT_EQ(chest->model->GetScaleX(), 1.f) << "and ends at its size";
}

}  // namespace

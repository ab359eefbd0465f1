#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include "game/ui/controllers/rendered_scene.h"
#include "game/ui/menu/menu_fixture.h"

namespace {

using tavrin::test::Box;
using tavrin::test::CountNear;
using tavrin::test::ScreenBox;

// The menu screen with its panels drawn off-screen at the window's size.
class MenuRenderTest : public tavrin::test::Rendered<tavrin::test::MenuPanelsTest> {
  protected:
    Box BoxOf(std::string_view path) const {
        engine::SceneObject* object = Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? ScreenBox(*object) : Box{0, 0, 0, 0};
    }
};

TEST_F(MenuRenderTest, TheMenuShowsItsTitleLevelAndButtonsInkedInTheirColoursAndPlaces) {
    tavrin::test::FakeMenu::level = 3;
    EnterMenu();
    Step(1.f);
    const engine::render::Bitmap pixels = Shot("TAVRIN_UI_MENU_SCREENSHOT");

    const glm::vec3 white(1.f), gold(1.f, 0.82f, 0.29f), blue(0.31f, 0.70f, 1.f), orange(1.f, 0.65f, 0.23f),
        green(0.30f, 0.82f, 0.42f);
    // Texts with ink.
    EXPECT_GT(CountNear(pixels, BoxOf("menu/titleBack/title"), gold), 800) << "the title";
    EXPECT_GT(CountNear(pixels, BoxOf("menu/hintBack/hint"), white), 500) << "the play hint";
    EXPECT_GT(CountNear(pixels, BoxOf("level/caption"), white), 200) << "LEVEL";
    EXPECT_GT(CountNear(pixels, BoxOf("level/currentLevelText"), gold), 150) << "its number";
    EXPECT_EQ(TextOf("level/currentLevelText"), "3");
    EXPECT_GT(CountNear(pixels, BoxOf("currency/text"), white), 60) << "the coins";
    // Button faces in the kit's colours, each big enough for a thumb.
    struct Face {
        const char* path;
        glm::vec3 colour;
    };
    for (const Face& face :
         {Face{"menu_buttons/holder/button", blue}, Face{"menu_buttons/store/button", orange},
          Face{"settings_button/settingsButton", blue}}) {
        SCOPED_TRACE(face.path);
        const Box box = BoxOf(face.path);
        EXPECT_GT(box.area(), 3000);
        EXPECT_GT(CountNear(pixels, box, face.colour), box.area() / 4);
    }
    // The captions of the side buttons under them, readable.
    EXPECT_GT(CountNear(pixels, BoxOf("menu_buttons/store/button/caption"), white), 80) << "STORE";
    // Where they belong: title over the level over the hint; the store on the right with the
    // holder of the side buttons under it; the coins at the top left.
    EXPECT_GT(BoxOf("menu/titleBack/title").y0, BoxOf("level/caption").y1);
    EXPECT_GT(BoxOf("level/caption").y0, BoxOf("menu/hintBack").y1);
    EXPECT_GT(BoxOf("menu_buttons/store/button").x0, 540 / 2);
    EXPECT_LT(BoxOf("menu_buttons/holder/button").y1, BoxOf("menu_buttons/store/button").y0);
    EXPECT_LT(BoxOf("currency/text").x1, 540 / 2);
    EXPECT_GT(BoxOf("currency/text").y0, 960 * 3 / 4);
    // Not blank: with no race behind it, the menu itself covers a good part of the screen.
    const Box screen{0, 0, 540, 960};
    EXPECT_GT(screen.area() - CountNear(pixels, screen, glm::vec3(0.f)), screen.area() / 10);
}

// What a person reads against: the relative luminance of an sRGB colour, and the contrast of two.
float Luminance(glm::vec3 srgb) {
    const auto linear = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(srgb.r) + 0.7152f * linear(srgb.g) + 0.0722f * linear(srgb.b);
}

float Contrast(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Over the pale sky of a location the gold title stands on a plate dark enough to read it at 4.5 : 1
// at least (bare on the sky it read at about 1.2 : 1).
TEST_F(MenuRenderTest, TheTitleReadsAgainstThePaleSky) {
    engine::SceneObject* sky = engine::SceneObject::Create("sky", &canvas->object());
    auto& rect = sky->AddComponent<engine::ui::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    sky->AddComponent<engine::ui::Image>().color = {0.72f, 0.86f, 1.f, 1.f};
    sky->SetSiblingIndex(0);
    EnterMenu();
    Step(1.f);
    const engine::render::Bitmap pixels = Shot("TAVRIN_UI_MENU_TITLE_SCREENSHOT");
    const glm::vec3 gold(1.f, 0.82f, 0.29f);
    const Box title = BoxOf("menu/titleBack/title");
    ASSERT_GT(CountNear(pixels, title, gold), 800) << "the title is inked";
    // Its ground: a strip at the left of its box, left of the first letter.
    glm::vec3 sum(0.f);
    int n = 0;
    for (int y = title.y0; y < title.y1; ++y)
        for (int x = title.x0 + 2; x < title.x0 + 12; ++x, ++n)
            sum += glm::vec3(pixels.GetPixel(x, y)) / 255.f;
    const glm::vec3 ground = sum / static_cast<float>(n);
    EXPECT_GE(Contrast(gold, ground), 4.5f) << "ground " << ground.r << " " << ground.g << " " << ground.b;
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/layers.h"
#include "engine/platform/gl_context.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/entities/text.h"
#include "framework/templates/component_types.h"
#include "framework/templates/object_template.h"
#include "framework/templates/ui_component_types.h"
#include "game/ui/kit/registration.h"
#include "game/ui/kit/rocket_button.h"
#include "game/ui/kit/tutorial.h"
#include "support/reset_game.h"

namespace {

using engine::SceneObject;
namespace ui = engine::ui;

constexpr glm::ivec2 kScreen{540, 960};  // half the 1080×1920 reference
const glm::vec4 kSky{0.55f, 0.78f, 0.95f, 1.f};

// The shipped atlas and kit templates drawn by the renderer on a half-size portrait screen. With
// TAVRIN_UI_KIT_PICTURE set to a file name, the frame is also written there as a PNG.
class KitPixelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        context_ = engine::HeadlessGlContext::Create(&error);
        if (!context_) GTEST_SKIP() << "no headless GL: " << error;
        ASSERT_TRUE(engine::render::RenderSystem::Initialize(kScreen, true));
        engine::render::RenderSettings::Reset();
        world_ = std::make_unique<engine::World>();
        store_ =
            std::make_unique<engine::assets::AssetStore>(std::string(TAVRIN_TEST_FIXTURES) + "/../../assets");
        engine::render::RegisterRenderLoaders(*store_);
        Tavrin::Templates::Template::RegisterLoader(*store_);
        engine::assets::AssetStore::SetMain(store_.get());
        using Tavrin::Templates::ComponentTypes;
        ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
        Tavrin::Templates::RegisterUIComponentTypes();
        Tavrin::Application::Entities::RegisterKitTypes();

        SceneObject* camera = SceneObject::Create("camera");
        camera->AddComponent<engine::render::Camera>().backgroundColor = kSky;
        canvas_ = SceneObject::Create("canvas");
        canvas_->SetLayer(engine::Layers::kUI);
        canvas_->AddComponent<ui::Canvas>().referenceResolution = {1080, 1920};
    }
    void TearDown() override {
        if (!world_) return;
        tavrin::test::ResetGame();
        world_.reset();
        engine::assets::AssetStore::SetMain(nullptr);
        engine::render::RenderSystem::Shutdown();
        context_.reset();
    }

    SceneObject& Rect(const char* name, glm::vec2 at, glm::vec2 size, SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent ? parent : canvas_);
        o->SetLayer(engine::Layers::kUI);
        auto& rect = o->AddComponent<ui::RectTransform>();
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return *o;
    }
    ui::Image& Sprite(const char* name, const char* sprite, glm::vec2 at, glm::vec2 size,
                      SceneObject* parent = nullptr) {
        auto& image = Rect(name, at, size, parent).AddComponent<ui::Image>();
        image.sprite = store_->Load<engine::render::Sprite>(std::string("UI/kit%") + sprite);
        image.type = image.sprite->border() != glm::vec4(0.f) ? ui::ImageType::Sliced : ui::ImageType::Simple;
        image.preserveAspect = image.type == ui::ImageType::Simple;
        return image;
    }
    ui::Text& Label(SceneObject& parent, const char* text, float size, glm::vec4 colour = glm::vec4(1.f)) {
        SceneObject& o = Rect("label", {0, 8}, {0, 0}, &parent);
        auto& rect = *o.GetComponent<ui::RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        auto& label = o.AddComponent<ui::Text>();
        label.text = text;
        label.fontSize = size;
        label.bold = true;
        label.wrap = false;
        label.alignment = engine::render::TextAnchor::MiddleCenter;
        label.color = colour;
        return label;
    }
    // A template of the kit under the canvas, built as the start-up would.
    SceneObject& Template(const char* path) {
        auto prefab = store_->Load<Tavrin::Templates::Template>(path);
        SceneObject& built = *prefab->Build(canvas_);
        built.SetActive(true);
        return built;
    }
    // Screen pixels of a canvas point (centre origin, canvas units).
    static glm::vec4 At(const engine::render::Bitmap& frame, glm::vec2 canvas) {
        const glm::vec2 p = (canvas + glm::vec2(540.f, 960.f)) * 0.5f;
        return glm::vec4(frame.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y))) / 255.f;
    }
    static bool Near(glm::vec4 a, glm::vec4 b, float tolerance = 0.06f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
               std::abs(a.b - b.b) < tolerance;
    }
    // How many pixels of a canvas rect are close to the colour.
    static int Count(const engine::render::Bitmap& frame, glm::vec2 centre, glm::vec2 size,
                     glm::vec4 colour) {
        int n = 0;
        for (float y = centre.y - size.y / 2; y < centre.y + size.y / 2; y += 2.f)
            for (float x = centre.x - size.x / 2; x < centre.x + size.x / 2; x += 2.f)
                if (Near(At(frame, {x, y}), colour)) ++n;
        return n;
    }
    engine::render::Bitmap Frame() {
        engine::render::RenderSystem::RenderFrame();
        engine::render::Bitmap frame;
        EXPECT_TRUE(engine::render::RenderSystem::ReadScreen(frame));
        if (const char* path = std::getenv("TAVRIN_UI_KIT_PICTURE")) {
            EXPECT_TRUE(frame.WritePng(path));
        }
        return frame;
    }

    SceneObject* canvas_ = nullptr;
    std::unique_ptr<engine::assets::AssetStore> store_;

  private:
    std::unique_ptr<engine::HeadlessGlContext> context_;
    std::unique_ptr<engine::World> world_;
};

TEST_F(KitPixelsTest, TheAtlasButtonsAndHintsDrawReadablyInTheirPlaces) {
    // The whole atlas over the top half, as the tool packed it.
    auto& sheet = Rect("atlas", {0, 440}, {960, 960}).AddComponent<ui::RawImage>();
    sheet.texture = store_->Load<engine::render::Texture>("Textures/UI/kit");

    // Buttons: a wide labelled one, a square icon one, and a frame with a number on it.
    SceneObject& play = Sprite("play", "button_green", {-300, -330}, {400, 160}).object();
    Label(play, "PLAY", 72);
    SceneObject& settings = Sprite("settings", "button_blue", {-420, -560}, {170, 170}).object();
    Sprite("icon", "icon_settings", {0, 8}, {110, 110}, &settings);
    SceneObject& frame = Sprite("coins", "panel", {0, -860}, {900, 150}).object();
    Sprite("coin", "icon_coin", {-360, 4}, {100, 100}, &frame);
    Label(frame, "1250", 80, {0.17f, 0.21f, 0.39f, 1.f});

    // The shipped rocket button, ready, and the menu hint with its caption.
    SceneObject& rocket = Template("Prefabs/UI/Panels/rocket");
    auto* button = rocket.FindChild("button")->GetComponent<Tavrin::Application::Entities::ButtonRocket>();
    button->ResetContainers();
    button->states().Init("Available");
    SceneObject& hint = Template("Prefabs/UI/Panels/tutorial.menu");
    hint.FindChild("caption/text")->GetComponent<ui::Text>()->text = "HOLD TO FLY";

    const engine::render::Bitmap shot = Frame();

    // Button faces keep their colour (green, blue, orange) and the frame is white.
    EXPECT_TRUE(Near(At(shot, {-460, -330}), {0.30f, 0.82f, 0.42f, 1})) << "green face left of the label";
    EXPECT_TRUE(Near(At(shot, {-490, -560}), {0.31f, 0.70f, 1.f, 1})) << "blue face beside the icon";
    EXPECT_TRUE(Near(At(shot, {1080 / 2 - 170 - 85, -960 + 560 + 60}), {1.f, 0.65f, 0.23f, 1}))
        << "orange rocket button's face";
    EXPECT_TRUE(Near(At(shot, {200, -880}), {1, 1, 1, 1})) << "the white frame";
    // Rounded corners stay round at any size: the sky shows just inside a wide button's corner.
    EXPECT_TRUE(Near(At(shot, {-300 - 200 + 4, -330 + 80 - 4}), kSky));
    // Texts have ink: white on the green button, dark blue on the frame, white in the caption.
    EXPECT_GT(Count(shot, {-300, -322}, {220, 60}, {1, 1, 1, 1}), 60) << "PLAY";
    EXPECT_GT(Count(shot, {0, -856}, {260, 70}, {0.17f, 0.21f, 0.39f, 1}), 60) << "1250";
    EXPECT_GT(Count(shot, {0, -408}, {600, 70}, {1, 1, 1, 1}), 80) << "HOLD TO FLY";
    // The hand's skin below its fingertip, the coin's gold beside its number.
    EXPECT_GT(Count(shot, {10, -160}, {120, 160}, {1.f, 0.82f, 0.66f, 1}), 100) << "the hand";
    EXPECT_GT(Count(shot, {-360, -856}, {80, 80}, {1.f, 0.79f, 0.16f, 1}), 100) << "the coin";
    EXPECT_GT(Count(shot, {0, 440}, {900, 900}, kSky), 1000) << "the atlas is mostly see-through";
}

}  // namespace

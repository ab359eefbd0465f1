#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/platform/gl_context.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/ui/raw_image.h"
#include "framework/core/events.h"
#include "framework/directors/director.h"
#include "framework/templates/ui_component_types.h"
#include "game/layers.h"
#include "game/progression/items/skins.h"
#include "game/racers/character/shipped_rider_fixture.h"
#include "game/ui/previews/registration.h"
#include "game/ui/previews/renderer_manager.h"
#include "game/ui/previews/renderer_preview.h"

namespace tavrin::test {

// The shipped templates, the preview classes, a started and reset application and, when the
// machine has it, a headless GL context. Frame() runs one frame of the world.
class PreviewsTest : public ShippedRiderTest {
  protected:
    using Manager = Tavrin::Application::Managers::RendererManager;
    using Preview = Tavrin::Application::Entities::RendererPreview;
    using Location = Manager::LocationSettings;

    void SetUp() override {
        ShippedRiderTest::SetUp();
        Tavrin::Application::NameGameLayers();
        Tavrin::Templates::RegisterUIComponentTypes();
        Tavrin::Application::Entities::RegisterPreviewTypes();
        if (wantsGl) context = engine::HeadlessGlContext::Create(&glError);
        if (context && !engine::render::RenderSystem::Initialize({64, 64}, true)) context.reset();
        engine::render::RenderSettings::Reset();
        engine::render::RenderSettings::SetAmbientLight({1, 1, 1, 1});
        Tavrin::Directors::Director::CreateInstance();
    }
    void TearDown() override {
        ShippedRiderTest::TearDown();
        if (context) engine::render::RenderSystem::Shutdown();
        context.reset();
    }

    // The game's start: loaded, started and reset.
    static void Start() {
        Tavrin::Events::ApplicationStarted.Call();
        Tavrin::Events::PostReset.Call();
    }
    void Frame() {
        world.RunStarts();
        world.RunUpdate();
        world.RunLateUpdate();
        world.FlushDestroyed();
    }

    // A widget on a raw image, small enough to read back quickly.
    static Preview& MakePreview(int size = 64) {
        engine::SceneObject* object = engine::SceneObject::Create("preview");
        object->SetActive(false);
        object->AddComponent<engine::ui::RawImage>();
        Preview& preview = object->AddComponent<Preview>();
        preview.ApplyValues({size, size});
        return preview;
    }

    template <class Skin>
    static Skin MakeSkin(std::string name, std::string prefab, Location location = {}) {
        Skin skin;
        skin.name = std::move(name);
        if constexpr (requires { skin.prefab; }) skin.prefab = std::move(prefab);
        skin.locationOnUnlockScreen = skin.locationOnStorePreview = skin.locationOnDailyScreen =
            skin.locationOnMissionsScreen = location;
        return skin;
    }

    // Off for a test that needs no pixels.
    bool wantsGl = true;
    std::unique_ptr<engine::HeadlessGlContext> context;
    std::string glError = "not asked for";
};

}  // namespace tavrin::test

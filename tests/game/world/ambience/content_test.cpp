/*
 * Loads the real level pack and builds the background of every location in it, so that missing or
 * broken content fails a test. SetUp makes the game's asset folder the main store and registers
 * the loaders and type names that the content needs. The test then follows the chain from pack to
 * location, settings and template, builds the object and inspects its renderers. Each built object
 * is destroyed before the next location is taken.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "framework/core/data_asset.h"
#include "framework/entities/node.h"
#include "framework/templates/component_types.h"
#include "framework/templates/object_template.h"
#include "game/world/ambience/background.h"
#include "game/world/ambience/background_cartoon.h"
#include "game/world/ambience/registration.h"
#include "game/world/entities/registration.h"
#include "game/world/settings/location.h"
#include "game/world/settings/location_settings.h"
#include "game/world/settings/locations_pack.h"
#include "game/world/settings/registration.h"
#include "serializer/startup.h"
#include "support/reset_game.h"

namespace {

namespace S = Tavrin::Application::Settings;
using Tavrin::Application::Entities::Background;
using Tavrin::Application::Entities::BackgroundCartoon;

// The shipped level pack over the game's asset folder.
class AmbienceContent : public ::testing::Test {
  protected:
    // Everything has to be registered before the first load: a template can name render assets,
    // data assets and component types, and each kind is resolved through its own registration.
    void SetUp() override {
        engine::assets::AssetStore::SetMain(&store);
        engine::render::RegisterRenderLoaders(store);
        engine::audio::RegisterAssetLoaders(store);
        Tavrin::DataAssets::RegisterLoader(store);
        Tavrin::Templates::Template::RegisterLoader(store);
        S::RegisterDataAssets();
        Tavrin::Templates::ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
        Tavrin::Application::Entities::RegisterWorldEntityTypes();
        Tavrin::Application::Ambience::RegisterAmbienceTypes();
        Tavrin::Serialization::RegisterSerializerStartup();
    }
    // The main store points at a member of this fixture, so it is cleared before that member is
    // destroyed, and after the game reset, which may still need it.
    void TearDown() override {
        tavrin::test::ResetGame();
        engine::assets::AssetStore::SetMain(nullptr);
    }

    engine::World world;
    // The path climbs two levels from the test fixtures folder to reach the assets, so moving
    // either folder breaks it.
    engine::assets::AssetStore store{std::string(TAVRIN_TEST_FIXTURES) + "/../../assets"};
};

// A location whose template is missing or broken only logs at every reset, so nothing else in a
// run would notice: build each one here, with its meshes and materials.
TEST_F(AmbienceContent, EveryLocationOfThePackHasABackgroundThatBuilds) {
    // Load returns a general data asset; the cast yields null for another class, so the check
    // below also catches a pack of the wrong type.
    auto pack = std::dynamic_pointer_cast<S::LocationsPack>(
        Tavrin::DataAssets::Load("Locations/LevelPacks/pack.001"));
    ASSERT_NE(pack, nullptr);
    ASSERT_FALSE(pack->locations.empty());
    for (const auto& location : pack->locations) {
        // Adds the location's path to any failure in this pass of the loop, which would otherwise
        // not say which location is at fault.
        SCOPED_TRACE(location.path());
        const std::shared_ptr<S::LocationSettings> settings = location.Get()->settings.Get();
        ASSERT_FALSE(settings->background.empty());
        // Declared outside the macro, because ASSERT_NO_THROW runs its statement in a scope of its
        // own and the result is needed afterwards.
        std::shared_ptr<Tavrin::Templates::Template> scenery;
        ASSERT_NO_THROW(scenery = store.Load<Tavrin::Templates::Template>(settings->background));
        engine::SceneObject* root = nullptr;
        ASSERT_NO_THROW(root = scenery->Build());
        // The ASSERT checks up to here end the test, as nothing further can be inspected without a
        // background. The renderer checks use EXPECT, so one run lists every bad mesh and material
        // of a location.
        auto* background = root->GetComponent<Background>();
        ASSERT_NE(background, nullptr) << "the scene manager makes it as a Background";
        std::vector<engine::render::MeshRenderer*> renderers;
        root->GetComponentsInChildren(renderers, true);
        for (const engine::render::MeshRenderer* renderer : renderers) {
            const std::string& name = renderer->object().name();
            const auto* filter = renderer->object().GetComponent<engine::render::MeshFilter>();
            // The filter is tested first, so a renderer without one is reported by name instead of
            // being dereferenced.
            EXPECT_TRUE(filter && filter->sharedMesh()) << name;
            EXPECT_FALSE(renderer->sharedMaterials().empty()) << name;
            for (const auto& material : renderer->sharedMaterials()) EXPECT_NE(material, nullptr) << name;
        }
        const auto drawn = renderers.size();
        EXPECT_GT(drawn, 0) << "some scenery to see";
        // The container of a cartoon background is checked after this call, in the state the
        // background has once it is created.
        background->Create(true);
        if (auto* cartoon = dynamic_cast<BackgroundCartoon*>(background)) {
            EXPECT_NE(cartoon->flyingObjectsContainer, nullptr) << "its flying objects move";
        }
        // Destroyed at once rather than at a later flush, so that locations do not pile up in the
        // world.
        engine::SceneObject::DestroyImmediate(root);
    }
}

}  // namespace

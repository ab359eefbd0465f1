/*
 * Starts the renderer on a headless GL context, loads game content from an asset folder, lists its
 * skins and renders them one at a time into bitmaps. The constructor brings up the context, then
 * the renderer, then the content classes, and only then the light, which is itself loaded content.
 * Skins pairs a skin with the sprite name cut from its icon path, and Draw takes such a skin. The
 * renderer, its settings and the main store are reached through static calls, so they are shared
 * by the whole process and the destructor has to undo them.
 */
#include "tools/icon_tool/icon_scene.h"

#include <memory>
#include <set>
#include <stdexcept>

#include "engine/audio/audio.h"
#include "engine/core/scene_object.h"
#include "engine/fx/fx.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "framework/core/data_asset.h"
#include "framework/core/reset_registry.h"
#include "framework/entities/node.h"
#include "framework/templates/component_types.h"
#include "framework/templates/object_template.h"
#include "framework/templates/ui_component_types.h"
#include "game/layers.h"
#include "game/progression/items/base_group.h"
#include "game/progression/items/groups.h"
#include "game/racers/registration.h"
#include "game/ui/previews/registration.h"
#include "game/ui/previews/renderer_manager.h"
#include "game/world/ambience/registration.h"
#include "game/world/entities/registration.h"
#include "game/world/settings/registration.h"
#include "game/world/settings/scheme.h"
#include "serializer/startup.h"

namespace icon_tool {

namespace {

using Tavrin::Application::Items::BaseGroup;
using Tavrin::Application::Items::BaseSkinWithUnlockProgress;
using Tavrin::Application::Managers::RendererManager;

// The scene's sun and the first location's sky light: the previews' light in the game's menu.
constexpr const char* kEnvironment = "Prefabs/Misc/environment";
constexpr const char* kScheme = "Locations/Meadow/scheme";

void RegisterContentClasses(engine::assets::AssetStore& store) {
    engine::assets::AssetStore::SetMain(&store);
    engine::render::RegisterRenderLoaders(store);
    engine::fx::RegisterAssetLoaders(store);
    engine::audio::RegisterAssetLoaders(store);
    Tavrin::Templates::Template::RegisterLoader(store);
    Tavrin::Serialization::RegisterSerializerStartup();
    using Tavrin::Templates::ComponentTypes;
    // Registered only when the name is still unknown, so building another scene in the same
    // process does not register this type twice.
    if (!ComponentTypes::Find("Tavrin.Entities.Node"))
        ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
    Tavrin::Application::Entities::RegisterWorldEntityTypes();
    Tavrin::Application::Ambience::RegisterAmbienceTypes();
    Tavrin::Application::Entities::RegisterRacerTypes();
    Tavrin::Application::NameGameLayers();
    Tavrin::Templates::RegisterUIComponentTypes();
    Tavrin::Application::Entities::RegisterPreviewTypes();
    Tavrin::Application::Items::RegisterDataAssets();
    Tavrin::Application::Settings::RegisterDataAssets();
}

void Light(engine::assets::AssetStore& store) {
    using engine::render::RenderSettings;
    // Clears what earlier rendering left in the shared settings before the scheme's three ambient
    // colours go in.
    RenderSettings::Reset();
    // The cast gives null for an asset of another class as well as for a null result, so both end
    // in the throw below.
    const auto scheme =
        std::dynamic_pointer_cast<Tavrin::Application::Settings::Scheme>(Tavrin::DataAssets::Load(kScheme));
    if (!scheme) throw std::runtime_error(std::string(kScheme) + " is not a colour scheme");
    RenderSettings::SetAmbientSkyColor(scheme->ambientSkyColor);
    RenderSettings::SetAmbientEquatorColor(scheme->ambientEquatorColor);
    RenderSettings::SetAmbientGroundColor(scheme->ambientGroundColor);
    store.Load<Tavrin::Templates::Template>(kEnvironment)->Build();
}

}  // namespace

IconScene::IconScene(const std::string& assetFolder) : store_(assetFolder) {
    std::string error;
    // The renderer needs a GL context, so this comes first. Failures here and in the renderer's
    // start are NoGl, which main turns into a skip under --check; content that fails to load
    // counts as a real error.
    gl_ = engine::HeadlessGlContext::Create(&error);
    if (!gl_) throw NoGl("no headless GL: " + error);
    if (!engine::render::RenderSystem::Initialize({64, 64}, true))
        throw NoGl("the renderer does not start on the headless GL context");
    RegisterContentClasses(store_);
    // Needs the registrations above, since it loads a data asset and a template.
    Light(store_);
}

IconScene::~IconScene() {
    // The body runs before the members are destroyed, so the GL context still exists while the
    // renderer shuts down, and the main store pointer is cleared before store_ goes.
    Tavrin::ResetRegistry::ResetAll();
    engine::render::RenderSystem::Shutdown();
    engine::assets::AssetStore::SetMain(nullptr);
}

std::vector<SkinIcon> IconScene::Skins(const std::string& atlasPath) const {
    const std::string prefix = atlasPath + "%";
    std::vector<SkinIcon> skins;
    // Shared by all groups, so two skins in different groups cannot claim one sprite either.
    std::set<std::string> taken;
    for (const auto& asset : Tavrin::DataAssets::LoadAll("Items")) {
        const auto group = std::dynamic_pointer_cast<BaseGroup>(asset);
        // Assets under "Items" that are not groups are passed over, whereas an item that is not a
        // skin stops the run.
        if (!group) continue;
        for (Tavrin::Application::Items::SimpleItem* item : group->GetAllItems()) {
            const std::string where = "item " + item->name + " of group " + group->GetGroupName();
            const auto* skin = dynamic_cast<const BaseSkinWithUnlockProgress*>(item);
            if (skin == nullptr)
                throw std::runtime_error(where + " is not a skin; the store shows skins only");
            // With the atlas "UI/items", "UI/items%rider" passes and yields "rider"; a bare
            // "UI/items%" is refused because it names no sprite.
            if (!skin->icon.starts_with(prefix) || skin->icon.size() == prefix.size())
                throw std::runtime_error(where + ": icon \"" + skin->icon + "\" is not a sprite of " +
                                         atlasPath);
            std::string sprite = skin->icon.substr(prefix.size());
            if (!taken.insert(sprite).second)
                throw std::runtime_error(where + ": icon \"" + skin->icon + "\" is another skin's already");
            // The set keeps its own copy of the name, so sprite can be moved from here.
            skins.push_back({group->GetGroupName(), skin, std::move(sprite)});
        }
    }
    return skins;
}

engine::render::Bitmap IconScene::Draw(const BaseSkinWithUnlockProgress& skin, int side) {
    auto texture = engine::render::RenderTexture::Create(side, side, 24);
    const auto renderer = RendererManager::RenderStore(texture, skin);
    renderer->Render();
    engine::render::Bitmap pixels;
    const bool read = texture->ReadPixels(pixels);
    // Comes after the pixels are read but before a failed read is reported, so the renderer is
    // reset on both paths.
    renderer->Reset();
    if (!read) throw std::runtime_error("the preview of " + skin.name + " could not be read back");
    return pixels;
}

}  // namespace icon_tool

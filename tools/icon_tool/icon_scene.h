#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/world.h"
#include "engine/platform/gl_context.h"
#include "engine/render/bitmap.h"
#include "game/progression/items/skins.h"

namespace icon_tool {

// The machine has no headless GL to draw with.
class NoGl : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A skin of the shipped item groups and the sprite its store cell asks for.
struct SkinIcon {
    std::string group;
    const Tavrin::Application::Items::BaseSkinWithUnlockProgress* skin = nullptr;
    std::string sprite;  // the name after the atlas path and '%'
};

// The game's own previews, off-screen: the asset folder as the main store, the classes its skin
// templates name, the location's light and the preview rig. Draws a skin as the store's preview
// shows it, once, into a bitmap with a clear background.
class IconScene {
  public:
    // Throws NoGl without a headless GL, std::runtime_error when the content does not load.
    explicit IconScene(const std::string& assetFolder);
    ~IconScene();
    IconScene(const IconScene&) = delete;
    IconScene& operator=(const IconScene&) = delete;

    // Every skin of every group under "Items", in the groups' load order; a skin whose icon is not
    // a sprite of atlasPath, or names a sprite another skin already took, fails naming it.
    std::vector<SkinIcon> Skins(const std::string& atlasPath) const;

    // side x side pixels of the skin's store model on its store placement, the rig unturned.
    engine::render::Bitmap Draw(const Tavrin::Application::Items::BaseSkinWithUnlockProgress& skin, int side);

  private:
    engine::World world_;
    engine::assets::AssetStore store_;
    std::unique_ptr<engine::HeadlessGlContext> gl_;
};

}  // namespace icon_tool

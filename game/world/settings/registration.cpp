/*
 * Ties the data-asset classes of the game settings to the full names that data files use for them.
 * RegisterDataAssets makes one Register call per class, and RegisterWorldStartup runs it ahead of
 * its other registrations.
 */
#include "game/world/settings/registration.h"

#include "framework/core/data_asset.h"
#include "game/world/settings/application.h"
#include "game/world/settings/camera.h"
#include "game/world/settings/level.h"
#include "game/world/settings/location.h"
#include "game/world/settings/location_levels.h"
#include "game/world/settings/location_settings.h"
#include "game/world/settings/locations_pack.h"
#include "game/world/settings/music.h"
#include "game/world/settings/part.h"
#include "game/world/settings/scheme.h"
#include "game/world/settings/sound.h"

namespace Tavrin::Application::Settings {

// The names are written out by hand, so renaming a class or namespace leaves them as they are and
// existing files still match. A new data-asset class needs its own line here.
void RegisterDataAssets() {
    DataAssets::Register<Application>("Tavrin.Application.Settings.Application");
    DataAssets::Register<Camera>("Tavrin.Application.Settings.Camera");
    DataAssets::Register<Music>("Tavrin.Application.Settings.Music");
    DataAssets::Register<Sound>("Tavrin.Application.Settings.Sound");
    DataAssets::Register<Part>("Tavrin.Application.Settings.Part");
    // Level derives from Part but is registered separately, so a file can name either one.
    DataAssets::Register<Level>("Tavrin.Application.Settings.Level");
    DataAssets::Register<Location>("Tavrin.Application.Settings.Location");
    DataAssets::Register<LocationLevels>("Tavrin.Application.Settings.LocationLevels");
    DataAssets::Register<LocationSettings>("Tavrin.Application.Settings.LocationSettings");
    DataAssets::Register<LocationsPack>("Tavrin.Application.Settings.LocationsPack");
    DataAssets::Register<Scheme>("Tavrin.Application.Settings.Scheme");
}

}  // namespace Tavrin::Application::Settings

#pragma once

#include "engine/data/field_table.h"
#include "game/progression/items/group_with_unlock_progress.h"
#include "game/progression/items/items_group.h"
#include "game/progression/items/skins.h"

namespace Tavrin::Application::Items {

// The six groups the game ships, one asset of each under "Items".

// Rider skins, given by Best chests.
class DriverSkinsGroup : public ItemsGroup<DriverSkin> {
  public:
    static const engine::data::FieldTable<DriverSkinsGroup>& Fields();
};

// Gliders earned by progress per won level.
class GliderSkinsGroup : public GroupWithUnlockProgress<GliderSkin> {
  public:
    static const engine::data::FieldTable<GliderSkinsGroup>& Fields();
};

// Jetpacks earned by progress per won level.
class JetPackSkinsGroup : public GroupWithUnlockProgress<JetPackSkin> {
  public:
    static const engine::data::FieldTable<JetPackSkinsGroup>& Fields();
};

// Parachutes offered at menu entry once their stored progress is complete.
class ParachuteSkinsGroup : public GroupWithUnlockProgress<ParachuteSkin> {
  public:
    static const engine::data::FieldTable<ParachuteSkinsGroup>& Fields();
};

// Gliders of the daily rewards.
class DailyGliderSkinsGroup : public ItemsGroup<GliderSkin> {
  public:
    static const engine::data::FieldTable<DailyGliderSkinsGroup>& Fields();
};

// Gliders the skin master mission gives.
class MissionGliderSkinsGroup : public ItemsGroup<GliderSkin> {
  public:
    static const engine::data::FieldTable<MissionGliderSkinsGroup>& Fields();
};

// Lets the "Items" assets name the six group classes.
void RegisterDataAssets();

}  // namespace Tavrin::Application::Items

/*
 * Supplies the field tables of the item groups and registers the groups as data assets. Two helper
 * templates build the tables: one with the common group fields, one that adds the field of groups
 * with an unlock target. A Fields method picks the helper that suits its class, and
 * RegisterDataAssets ties the classes to the names they are registered under.
 */
#include "game/progression/items/groups.h"

#include "framework/core/data_asset.h"

namespace Tavrin::Application::Items {

namespace {

// The static lives in a function template, so each group class gets a table of its own, built on
// first use and valid until the program ends.
template <class G>
const engine::data::FieldTable<G>& PlainTable() {
    static const engine::data::FieldTable<G> table(G::template GroupFields<G>());
    return table;
}

// Takes the common fields plus unlockIncentivizedTag. A group that has an unlock target must use
// this helper, or its table would lack that field.
template <class G>
const engine::data::FieldTable<G>& UnlockTable() {
    static const engine::data::FieldTable<G> table(G::template UnlockGroupFields<G>());
    return table;
}

}  // namespace

const engine::data::FieldTable<DriverSkinsGroup>& DriverSkinsGroup::Fields() {
    return PlainTable<DriverSkinsGroup>();
}
const engine::data::FieldTable<GliderSkinsGroup>& GliderSkinsGroup::Fields() {
    return UnlockTable<GliderSkinsGroup>();
}
const engine::data::FieldTable<JetPackSkinsGroup>& JetPackSkinsGroup::Fields() {
    return UnlockTable<JetPackSkinsGroup>();
}
const engine::data::FieldTable<ParachuteSkinsGroup>& ParachuteSkinsGroup::Fields() {
    return UnlockTable<ParachuteSkinsGroup>();
}
// Uses the plain table although it holds gliders: the choice follows whether the group has an
// unlock target, not the item type.
const engine::data::FieldTable<DailyGliderSkinsGroup>& DailyGliderSkinsGroup::Fields() {
    return PlainTable<DailyGliderSkinsGroup>();
}
const engine::data::FieldTable<MissionGliderSkinsGroup>& MissionGliderSkinsGroup::Fields() {
    return PlainTable<MissionGliderSkinsGroup>();
}

// Needed before assets of these classes are loaded. The names are plain literals, so renaming a
// class in C++ does not change the name it is registered under, and a new group class needs its
// own line here.
void RegisterDataAssets() {
    DataAssets::Register<DriverSkinsGroup>("Tavrin.Application.Items.DriverSkinsGroup");
    DataAssets::Register<GliderSkinsGroup>("Tavrin.Application.Items.GliderSkinsGroup");
    DataAssets::Register<JetPackSkinsGroup>("Tavrin.Application.Items.JetPackSkinsGroup");
    DataAssets::Register<ParachuteSkinsGroup>("Tavrin.Application.Items.ParachuteSkinsGroup");
    DataAssets::Register<DailyGliderSkinsGroup>("Tavrin.Application.Items.DailyGliderSkinsGroup");
    DataAssets::Register<MissionGliderSkinsGroup>("Tavrin.Application.Items.MissionGliderSkinsGroup");
}

}  // namespace Tavrin::Application::Items

/*
 * Holds the item groups in one shared state and makes the choices that span them. Start-up has a
 * fixed order: load each group from storage, register it, subscribe the groups, then repair
 * missing selections. Lookups go through AllGroups, which starts the manager on first use, so
 * callers need no explicit start. Unlocking and selecting are left to the group, which saves
 * itself and raises the events; this code picks the item and remembers the index of the last
 * mission glider.
 */
#include "game/progression/items/items_manager.h"

#include <cstdint>
#include <stdexcept>

#include "framework/core/collections.h"
#include "framework/core/static_manager.h"
#include "framework/managers/storage_manager.h"
#include "game/world/managers/levels_manager.h"

namespace Tavrin::Application::Managers {

namespace {

using Items::BaseGroup;
using Items::GliderSkin;
using Items::SimpleItem;
using Tavrin::Managers::StorageManager;

// Bots fly the first glider on the first levels, so a new player sees one look at the start.
constexpr int kFirstLevelOfBotGliderChoice = 3;

struct State {
    ItemsManager::Data data;
    int previousMissionsGliderIndex = 0;
    // Null until the missions hand in a source; GetNextMissionGlider then counts with zeros.
    ItemsManager::MissionCountersSource missionCounters = nullptr;
};
using Manager = StaticManager<State>;

// The name is claimed in the map first, so a duplicate throws before the list changes and the
// earlier group stays registered. The map holds plain pointers that live only as long as the
// shared pointers in itemGroups, so a group must never leave one without the other.
void Register(std::shared_ptr<BaseGroup> group) {
    ItemsManager::Data& data = Manager::state().data;
    const std::string& name = group->GetGroupName();
    if (!data.byName.emplace(name, group.get()).second)
        throw std::invalid_argument("An item with the same key has already been added. Key: " + name +
                                    " (item group " + group->path() + ")");
    data.itemGroups.push_back(std::move(group));
}

// Fails with std::out_of_range when the index is outside the list, which for index 0 means an
// empty group.
template <class T>
T& ItemAt(Items::ItemsGroup<T>& group, int index) {
    return group.GetItem(index);
}

// A null target means the group has nothing left to unlock; it becomes an exception here so that
// callers can return a reference.
template <class T>
T& Target(Items::GroupWithUnlockProgress<T>& group, const char* message) {
    T* target = group.GetCurrentUnlockedItem();
    if (target == nullptr) throw Exception(message);
    return *target;
}

// In 64 bits: the counters come from the save and may be anything.
int Wrap(std::int64_t value, int count) {
    // The remainder takes the sign of the value: -1 with count 3 gives -1, which becomes 2, the
    // last position. The count must be positive, so callers rule out an empty list first.
    const auto r = static_cast<int>(value % count);
    return r < 0 ? r + count : r;
}

constexpr Manager::Definition kManager{.name = "Tavrin.Application.Managers.ItemsManager"};

}  // namespace

void ItemsManager::EnsureInitialized() {
    // CheckSelectInaccessibility comes back here through AllGroups while Start is still running
    // its callback, so started() has to be true by then or the assets would be loaded again.
    if (Manager::started()) return;
    std::vector<std::shared_ptr<BaseGroup>> groups;
    for (const std::shared_ptr<DataAsset>& asset : DataAssets::LoadAll(pathToItems)) {
        // The whole list is checked before Start is called, so an asset of the wrong kind fails
        // before any group is registered.
        auto group = std::dynamic_pointer_cast<BaseGroup>(asset);
        if (!group) throw Exception("The asset " + asset->path() + " under Items is not an item group.");
        groups.push_back(std::move(group));
    }
    InitializeWith(std::move(groups));
}

void ItemsManager::InitializeWith(std::vector<std::shared_ptr<BaseGroup>> groups) {
    Manager::Start(kManager, [&groups](State& s) {
        for (std::shared_ptr<BaseGroup>& group : groups) {
            // Load comes before Register because it checks the group name that becomes the
            // registry key, and it gives the items the index and group name that their storage
            // keys need.
            group->Load();
            Register(std::move(group));
        }
        s.previousMissionsGliderIndex = StorageManager::GetInt(previousMissionsGliderIndexKey, 0);
        // Runs over the registered list, since the pointers in the parameter were moved out above.
        // Subscribing waits until every group is loaded and registered, so a handler that looks up
        // another group can find it.
        for (const std::shared_ptr<BaseGroup>& group : s.data.itemGroups) group->Subscribe();
        // A group that starts with nothing selected (defaultCount 0, or a list that lost its selected
        // item) would leave the player without a skin to spawn with.
        for (const std::type_info* type : {&typeid(Items::DriverSkin), &typeid(Items::GliderSkin),
                                           &typeid(Items::JetPackSkin), &typeid(Items::ParachuteSkin)})
            CheckSelectInaccessibility(*type);
    });
}

// Only the function is kept, and it is asked anew on each GetNextMissionGlider call, so changed
// counters need no second call here.
void ItemsManager::SetMissionCountersSource(MissionCountersSource source) {
    Manager::RegisterReset(kManager);
    Manager::state().missionCounters = source;
}

const std::vector<std::shared_ptr<BaseGroup>>& ItemsManager::AllGroups() {
    EnsureInitialized();
    return Manager::state().data.itemGroups;
}

BaseGroup& ItemsManager::GetGroup(std::string_view groupName) {
    EnsureInitialized();
    const auto& byName = Manager::state().data.byName;
    // The map's transparent comparison lets a string_view be looked up without building a string.
    const auto found = byName.find(groupName);
    if (found == byName.end())
        throw std::out_of_range("The given key '" + std::string(groupName) +
                                "' was not present in the item groups.");
    return *found->second;
}

BaseGroup& ItemsManager::GetGroup(const ItemData& data) {
    return GetGroup(data.groupName);
}

SimpleItem& ItemsManager::GetItem(const ItemData& data) {
    return GetGroup(data.groupName).GetSimpleItem(data.itemIndex);
}

ItemData ItemsManager::CreateItemData(const BaseGroup& group, const SimpleItem& item) {
    return ItemData{group.GetGroupName(), item.name, item.index};
}

// Registration order decides when several groups have a selection of the type. The type must match
// exactly, which is what makes the static_cast in the typed overload valid.
SimpleItem& ItemsManager::GetSelectedElementOfType(const std::type_info& type) {
    for (const std::shared_ptr<BaseGroup>& group : AllGroups()) {
        if (!group->IsStoredItemTypeOf(type) || group->GetSelectedItemIndex() < 0) continue;
        return *group->GetSelectedSimpleItem();
    }
    throw std::out_of_range("Selected item " + TypeName(type) + " not found");
}

void ItemsManager::OnSelectedChanged(const ItemData& data) {
    for (const std::shared_ptr<BaseGroup>& group : AllGroups()) group->OnSelectedChanged(data);
}

// One selection anywhere is enough for the type: a worn mission glider keeps the daily and the
// progress gliders from being touched. If no group of the type owns an item, nothing is selected
// and GetSelectedElementOfType will throw.
void ItemsManager::CheckSelectInaccessibility(const std::type_info& type) {
    for (const std::shared_ptr<BaseGroup>& group : AllGroups())
        if (group->IsStoredItemTypeOf(type) && group->GetSelectedItemIndex() >= 0) return;
    for (const std::shared_ptr<BaseGroup>& group : AllGroups()) {
        if (!group->IsStoredItemTypeOf(type)) continue;
        const std::vector<SimpleItem*> unlocked = group->GetUnlockedItems();
        if (unlocked.empty()) continue;
        // Does more than set an index: the group saves itself and raises ItemSelected, even when
        // this runs during start-up.
        group->SelectItem(unlocked.front()->index);
        return;
    }
}

void ItemsManager::Save() {
    for (const std::shared_ptr<BaseGroup>& group : AllGroups()) group->Save();
    StorageManager::SetInt(previousMissionsGliderIndexKey, Manager::state().previousMissionsGliderIndex);
}

// Item 0 is the default whatever its lock state or the current selection. The returned string
// belongs to the item in the group.
const std::string& ItemsManager::GetDefaultGliderSkin() {
    return ItemAt(GetGroup<Items::GliderSkinsGroup>(), 0).prefab;
}
Items::JetPackSkin& ItemsManager::GetDefaultJetPackSkin() {
    return ItemAt(GetGroup<Items::JetPackSkinsGroup>(), 0);
}
Items::ParachuteSkin& ItemsManager::GetDefaultParachuteSkin() {
    return ItemAt(GetGroup<Items::ParachuteSkinsGroup>(), 0);
}
Items::DriverSkin& ItemsManager::GetDefaultDriverSkin() {
    return ItemAt(GetGroup<Items::DriverSkinsGroup>(), 0);
}

Items::GliderSkin& ItemsManager::GetSelectedGliderSkin() {
    return GetSelectedElementOfType<Items::GliderSkin>();
}
Items::JetPackSkin& ItemsManager::GetSelectedJetpackSkin() {
    return GetSelectedElementOfType<Items::JetPackSkin>();
}
Items::ParachuteSkin& ItemsManager::GetSelectedParachuteSkin() {
    return GetSelectedElementOfType<Items::ParachuteSkin>();
}
Items::DriverSkin& ItemsManager::GetSelectedDriverSkin() {
    return GetSelectedElementOfType<Items::DriverSkin>();
}

GliderSkin& ItemsManager::GetBotGliderSkin() {
    Items::GliderSkinsGroup& gliders = GetGroup<Items::GliderSkinsGroup>();
    // Level indexes 0 to 2 give item 0; the random choice begins at index 3.
    if (LevelsManager::currentLevelIndex() < kFirstLevelOfBotGliderChoice) return ItemAt(gliders, 0);
    return RandomElement(gliders.GetAllTypedItems());
}

GliderSkin& ItemsManager::GetUnlockInProgressGlider() {
    return Target(GetGroup<Items::GliderSkinsGroup>(), "Try to show new glider when all gliders unlocked");
}
Items::JetPackSkin& ItemsManager::GetUnlockInProgressJetPack() {
    return Target(GetGroup<Items::JetPackSkinsGroup>(), "Try to show new jetpack when all jetpacks unlocked");
}
Items::ParachuteSkin& ItemsManager::GetUnlockInProgressParachute() {
    return Target(GetGroup<Items::ParachuteSkinsGroup>(),
                  "Try to show new parachute when all parachutes unlocked");
}

int ItemsManager::GetLockedDriverSkinsCount() {
    return static_cast<int>(GetGroup<Items::DriverSkinsGroup>().GetLockedItems().size());
}

Items::DriverSkin& ItemsManager::GetNextDriverSkin() {
    const std::vector<SimpleItem*> locked = GetGroup<Items::DriverSkinsGroup>().GetLockedItems();
    if (locked.empty()) throw Exception("Driver skin index > locked skins count");
    // The downcast holds because this group's list stores DriverSkin objects and the pointers lead
    // straight into it.
    return static_cast<Items::DriverSkin&>(*locked.front());
}

void ItemsManager::UnlockNextDriverSkin() {
    // Fetched once and kept: after the unlock GetNextDriverSkin would return the following locked
    // skin, or throw if this was the last. The reference stays valid because unlocking does not
    // resize the list.
    Items::DriverSkin& skin = GetNextDriverSkin();
    Items::DriverSkinsGroup& drivers = GetGroup<Items::DriverSkinsGroup>();
    drivers.UnlockItem(skin);
    drivers.SelectItem(skin);
}

int ItemsManager::GetDailyGlidersCount() {
    return static_cast<int>(GetGroup<Items::DailyGliderSkinsGroup>().items.size());
}
int ItemsManager::GetDailyLockedGlidersCount() {
    return static_cast<int>(GetGroup<Items::DailyGliderSkinsGroup>().GetLockedItems().size());
}

// The index counts locked gliders, not list entries. With items 0 and 2 owned out of four, the
// locked list is items 1 and 3, so index 1 returns item 3. Each unlock shifts the later positions
// down.
GliderSkin& ItemsManager::GetNextDailyGlider(int index) {
    const std::vector<SimpleItem*> locked = GetGroup<Items::DailyGliderSkinsGroup>().GetLockedItems();
    if (index < 0 || index >= static_cast<int>(locked.size()))
        throw std::out_of_range("Daily glider index > locked skins count");
    return static_cast<GliderSkin&>(*locked[static_cast<std::size_t>(index)]);
}

int ItemsManager::GetMissionsGlidersCount() {
    return static_cast<int>(GetGroup<Items::MissionGliderSkinsGroup>().items.size());
}
int ItemsManager::GetMissionsLockedGlidersCount() {
    return static_cast<int>(GetGroup<Items::MissionGliderSkinsGroup>().GetLockedItems().size());
}

GliderSkin* ItemsManager::GetNextMissionGlider() {
    const std::vector<SimpleItem*> locked = GetGroup<Items::MissionGliderSkinsGroup>().GetLockedItems();
    // Also keeps a count of zero away from the division in Wrap.
    if (locked.empty()) return nullptr;
    const MissionCountersSource source = Manager::state().missionCounters;
    // With counters 5 and 2 and three locked gliders the position is 5 - 2 - 1 = 2. Without a
    // source it is -1, which wraps to the last locked glider. The list shrinks with each unlock,
    // so the same counters can later point at another glider.
    const MissionCircleCounters counters = source != nullptr ? source() : MissionCircleCounters{};
    // One step behind the circle counter, less the circles passed, wrapped into the locked list.
    const int position =
        Wrap(std::int64_t{counters.missionsCircleCounter} - counters.passMissionCirclesCounter - 1,
             static_cast<int>(locked.size()));
    return static_cast<GliderSkin*>(locked[static_cast<std::size_t>(position)]);
}

// With no stored index this is item 0; an index beyond the current list throws.
GliderSkin& ItemsManager::GetPreviousMissionGlider() {
    return ItemAt(GetGroup<Items::MissionGliderSkinsGroup>(), previousMissionsGliderIndex());
}

void ItemsManager::UnlockNextMissionGlider() {
    GliderSkin* next = GetNextMissionGlider();
    if (next == nullptr) return;
    // Must be set before GetPreviousMissionGlider is called below, which reads it to return this
    // same glider.
    Manager::state().previousMissionsGliderIndex = next->index;
    // Written ahead of UnlockItem so that the storage save made there covers the index together
    // with the unlock.
    StorageManager::SetInt(previousMissionsGliderIndexKey, next->index);
    Items::MissionGliderSkinsGroup& missions = GetGroup<Items::MissionGliderSkinsGroup>();
    GliderSkin& glider = GetPreviousMissionGlider();
    missions.UnlockItem(glider);
    missions.SelectItem(glider);
}

int ItemsManager::previousMissionsGliderIndex() {
    // Brings in the stored index first; before start-up the state would still hold 0.
    EnsureInitialized();
    return Manager::state().previousMissionsGliderIndex;
}

}  // namespace Tavrin::Application::Managers

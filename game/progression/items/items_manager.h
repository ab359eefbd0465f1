#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/core/exception.h"
#include "framework/core/item_data.h"
#include "framework/core/type_name.h"
#include "game/progression/items/group_with_unlock_progress.h"
#include "game/progression/items/groups.h"

namespace Tavrin::Application::Managers {

// The registry of the item groups, in the order the asset store gave them, and the item logic that
// spans groups: which skin each racer wears, the next driver skin for a Best chest, the next
// mission glider, and one selection per item type.
class ItemsManager {
  public:
    static constexpr std::string_view pathToItems = "Items";
    static constexpr std::string_view previousMissionsGliderIndexKey = "previousMissionsGliderIndex";

    // The registry: groups by name, enumerated in registration order.
    struct Data {
        std::vector<std::shared_ptr<Items::BaseGroup>> itemGroups;
        std::map<std::string, Items::BaseGroup*, std::less<>> byName;
    };

    // The missions' two cycle counters, which pick the next mission glider.
    struct MissionCircleCounters {
        int missionsCircleCounter = 0;
        int passMissionCirclesCounter = 0;
    };
    using MissionCountersSource = MissionCircleCounters (*)();

    // Loads every group under "Items" once, then selects an owned item for any skin type left
    // without a selection.
    static void EnsureInitialized();
    // The same start-up over groups built in memory (tests); replaces nothing once initialized.
    static void InitializeWith(std::vector<std::shared_ptr<Items::BaseGroup>> groups);
    // The missions hand in their counters; without a source both are 0.
    static void SetMissionCountersSource(MissionCountersSource source);

    // ---- Registry ----
    // Unknown names fail with std::out_of_range.
    static Items::BaseGroup& GetGroup(std::string_view groupName);
    static Items::BaseGroup& GetGroup(const ItemData& data);
    // The first group that is a G (or derives from it); none fails with "Structure {0} not found".
    template <class G>
    static G& GetGroup() {
        for (const std::shared_ptr<Items::BaseGroup>& group : AllGroups())
            if (auto* typed = dynamic_cast<G*>(group.get())) return *typed;
        throw Exception("Structure " + std::string(TypeName<G>()) + " not found");
    }
    template <class T>
    static Items::GroupWithUnlockProgress<T>& GetUnlockProgressGroup() {
        return GetGroup<Items::GroupWithUnlockProgress<T>>();
    }
    static const std::vector<std::shared_ptr<Items::BaseGroup>>& GetAllGroups() { return AllGroups(); }
    template <class G>
    static std::vector<G*> GetGroups() {
        std::vector<G*> result;
        for (const std::shared_ptr<Items::BaseGroup>& group : AllGroups())
            if (auto* typed = dynamic_cast<G*>(group.get())) result.push_back(typed);
        return result;
    }
    // By group name and index; the item name plays no part.
    static Items::SimpleItem& GetItem(const ItemData& data);
    static ItemData CreateItemData(const Items::BaseGroup& group, const Items::SimpleItem& item);

    // The selected item of the first group storing exactly that type with a selection; none fails
    // with std::out_of_range "Selected item {0} not found".
    static Items::SimpleItem& GetSelectedElementOfType(const std::type_info& type);
    template <class T>
    static T& GetSelectedElementOfType() {
        return static_cast<T&>(GetSelectedElementOfType(typeid(T)));
    }
    // Every group, in registration order, reacts to a new selection.
    static void OnSelectedChanged(const ItemData& data);
    // Without a selection of the type, selects the first owned item of the first group storing it.
    static void CheckSelectInaccessibility(const std::type_info& type);
    // Every group, then "previousMissionsGliderIndex".
    static void Save();

    // ---- Skins ----
    static const std::string& GetDefaultGliderSkin();
    static Items::JetPackSkin& GetDefaultJetPackSkin();
    static Items::ParachuteSkin& GetDefaultParachuteSkin();
    static Items::DriverSkin& GetDefaultDriverSkin();
    static Items::GliderSkin& GetSelectedGliderSkin();
    static Items::JetPackSkin& GetSelectedJetpackSkin();
    static Items::ParachuteSkin& GetSelectedParachuteSkin();
    static Items::DriverSkin& GetSelectedDriverSkin();
    // Item 0 before level 3; from then on any glider of the group, locked ones included.
    static Items::GliderSkin& GetBotGliderSkin();
    // The unlock targets; without one they fail with the fixed messages.
    static Items::GliderSkin& GetUnlockInProgressGlider();
    static Items::JetPackSkin& GetUnlockInProgressJetPack();
    static Items::ParachuteSkin& GetUnlockInProgressParachute();

    static int GetLockedDriverSkinsCount();
    // The first locked driver skin; none fails with "Driver skin index > locked skins count".
    static Items::DriverSkin& GetNextDriverSkin();
    // Unlocks and selects GetNextDriverSkin.
    static void UnlockNextDriverSkin();

    static int GetDailyGlidersCount();
    static int GetDailyLockedGlidersCount();
    // Position `index` of the locked daily gliders; beyond them fails with
    // "Daily glider index > locked skins count".
    static Items::GliderSkin& GetNextDailyGlider(int index);

    static int GetMissionsGlidersCount();
    static int GetMissionsLockedGlidersCount();
    // The locked mission glider the missions' counters point at; null when none is locked.
    static Items::GliderSkin* GetNextMissionGlider();
    static Items::GliderSkin& GetPreviousMissionGlider();
    // Stores the next mission glider's index, then unlocks and selects it; nothing when none is
    // locked.
    static void UnlockNextMissionGlider();
    static int previousMissionsGliderIndex();

  private:
    static const std::vector<std::shared_ptr<Items::BaseGroup>>& AllGroups();
};

}  // namespace Tavrin::Application::Managers

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/events.h"
#include "framework/managers/storage_manager.h"
#include "game/progression/items/groups.h"
#include "game/progression/items/items_manager.h"
#include "game/world/managers/level_pack_fixture.h"

namespace tavrin::test {

// A group of `count` items named "<group>.<i>", built in memory as an asset would be.
template <class G>
std::shared_ptr<G> MakeGroup(const std::string& name, int count, int defaultCount) {
    auto group = std::make_shared<G>();
    group->groupName = name;
    group->defaultCount = defaultCount;
    group->items.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        group->items[static_cast<std::size_t>(i)].name = name + "." + std::to_string(i);
    return group;
}

// The item events in the order raised, as "Unlocked Gliders 2".
class ItemEventLog {
  public:
    ItemEventLog()
        : unlocked_(
              Tavrin::Events::ItemUnlocked.Add([this](const Tavrin::ItemData& d) { Note("Unlocked", d); })),
          rejected_(
              Tavrin::Events::ItemRejected.Add([this](const Tavrin::ItemData& d) { Note("Rejected", d); })),
          selected_(
              Tavrin::Events::ItemSelected.Add([this](const Tavrin::ItemData& d) { Note("Selected", d); })) {}
    ~ItemEventLog() {
        Tavrin::Events::ItemUnlocked -= unlocked_;
        Tavrin::Events::ItemRejected -= rejected_;
        Tavrin::Events::ItemSelected -= selected_;
    }
    ItemEventLog(const ItemEventLog&) = delete;
    ItemEventLog& operator=(const ItemEventLog&) = delete;

    // The events since the last call.
    std::vector<std::string> Take() { return std::move(seen_); }

  private:
    void Note(const char* kind, const Tavrin::ItemData& data) {
        seen_.push_back(std::string(kind) + " " + data.groupName + " " + std::to_string(data.itemIndex));
    }
    std::vector<std::string> seen_;
    Tavrin::Event<Tavrin::ItemData>::Subscriber unlocked_, rejected_, selected_;
};

// Levels, settings and a save folder of the test's own; groups are registered by Start.
class ItemsTest : public LevelsTest {
  protected:
    void SetUp() override {
        LevelsTest::SetUp();
        Tavrin::Application::Items::RegisterDataAssets();
        Open({}, false);
    }

    static void Start(std::vector<std::shared_ptr<Tavrin::Application::Items::BaseGroup>> groups) {
        Tavrin::Application::Managers::ItemsManager::InitializeWith(std::move(groups));
    }

    // What a killed process leaves: only what was flushed, read by fresh managers.
    void Kill() {
        Restart();
        Tavrin::Managers::StorageManager::SetFolder(saveFolder_.string());
    }
};

}  // namespace tavrin::test

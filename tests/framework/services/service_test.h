#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/device.h"
#include "engine/native/main_thread_queue.h"
#include "framework/core/events.h"
#include "framework/managers/storage_manager.h"
#include "framework/resources/resource_text.h"
#include "framework/services/service_settings.h"
#include "support/case_folder.h"
#include "support/reset_game.h"

namespace Tavrin::Testing {

// The names of watched events in the order they were raised. One log per process: event
// subscriptions cannot be taken back, so the log outlives every test.
class EventLog {
  public:
    static EventLog& Instance() {
        static EventLog log;
        return log;
    }
    void Watch(std::initializer_list<std::string_view> names) {
        for (std::string_view name : names) {
            if (!watched_.insert(std::string(name)).second) continue;
            Events::Get(name).Subscribe([this, name = std::string(name)] { raised.push_back(name); });
        }
    }
    std::vector<std::string> raised;

  private:
    std::set<std::string> watched_;
};

// Every manager and facade reset, a fresh store in a folder of its own, the network up, default
// settings and an empty queue.
class ServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = tavrin::test::CaseFolder(
            "tavrin-services-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()));
        std::filesystem::remove_all(folder);
        tavrin::test::ResetGame();
        Managers::StorageManager::SetFolder(folder.string());
        engine::device::SetPersistentDataFolder(folder);
        engine::device::OverrideReachability(engine::device::Reachability::ReachableViaLocalAreaNetwork);
        engine::native::MainThreadQueue::Clear();
        log().raised.clear();
    }
    void TearDown() override {
        engine::device::OverrideReachability(std::nullopt);
        engine::device::SetPersistentDataFolder({});
        engine::native::MainThreadQueue::Clear();
        tavrin::test::ResetGame();
        std::filesystem::remove_all(folder);
    }

    static EventLog& log() { return EventLog::Instance(); }
    static void GoOffline() {
        engine::device::OverrideReachability(engine::device::Reachability::NotReachable);
    }
    // The stored integer, as a fresh process would read it after the last save.
    int Stored(std::string_view key, int fallback = -1) {
        Managers::StorageManager::Reset();
        Managers::StorageManager::SetFolder(folder.string());
        return Managers::StorageManager::GetInt(key, fallback);
    }

    std::filesystem::path folder;
};

}  // namespace Tavrin::Testing

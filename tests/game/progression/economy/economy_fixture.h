#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "framework/core/event.h"
#include "framework/managers/storage_manager.h"
#include "framework/settings/asset_folder.h"
#include "support/reset_game.h"

namespace tavrin::test {

// The names of the watched events in the order they were raised; leaves them when destroyed.
class EventLog {
  public:
    template <class... Args>
    void Watch(Tavrin::Event<Args...>& event) {
        const auto handler = Tavrin::Handler<Args...>::FromCallable(
            [this, name = std::string(event.name())](const Args&...) { lines.push_back(name); });
        event += handler;
        unwatch_.push_back([&event, handler] { event -= handler; });
    }
    ~EventLog() {
        for (auto& unwatch : unwatch_) unwatch();
    }

    std::vector<std::string> lines;

  private:
    std::vector<std::function<void()>> unwatch_;
};

// The economy's managers on a save folder of their own and a small asset folder (the upgrades a
// test names). Restart() is a relaunch: every manager resets, unflushed writes are dropped as a
// kill would drop them, and the same save folder opens again.
class EconomyTest : public ::testing::Test {
  public:
    void SetUp() override {
        saveFolder_ =
            std::filesystem::temp_directory_path() / ("tavrin-economy-" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveFolder_);
        Tavrin::Managers::StorageManager::SetFolder(saveFolder_.string());
        folder_ = std::make_unique<TavrinTests::AssetFolder>(Content());
    }

    void TearDown() override {
        ResetGame();
        folder_.reset();
        std::filesystem::remove_all(saveFolder_);
    }

    void Restart() {
        ResetGame();
        Tavrin::Managers::StorageManager::SetFolder(saveFolder_.string());
    }

    // One upgrade asset of each kind with the default pricing.
    virtual TavrinTests::Files Content() {
        TavrinTests::Files files;
        for (const char* kind : {"Boost", "Score", "Speed"})
            files[std::string("Upgrades/upgrade.") + kind + ".json"] =
                std::string(R"({"type": "Tavrin.Application.Managers.)") + kind + R"(Upgrade"})";
        return files;
    }

    engine::World world;

  protected:
    std::filesystem::path saveFolder_;
    std::unique_ptr<TavrinTests::AssetFolder> folder_;
};

}  // namespace tavrin::test

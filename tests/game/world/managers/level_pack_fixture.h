#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/events.h"
#include "framework/managers/settings_manager.h"
#include "framework/managers/storage_manager.h"
#include "framework/settings/asset_folder.h"
#include "game/events.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/registration.h"
#include "support/reset_game.h"

namespace tavrin::test {

// Files of level pack `pack` ("Locations/LevelPacks/pack.00N"): one location per entry of `sizes`,
// with that many levels, numbered through the pack, plus a tutorial level in the first location.
// Levels carry an entry for every pack up to theirs, as shared level data must.
inline void AddPack(TavrinTests::Files& files, int pack, const std::vector<int>& sizes) {
    const std::string name = "pack.00" + std::to_string(pack);
    auto repeat = [pack](const std::string& item) {
        std::string list = item;
        for (int i = 1; i < pack; ++i) list += ", " + item;
        return list;
    };
    const std::string root = "Locations/" + name + "/";
    std::string locations;
    int number = 0;
    for (std::size_t l = 0; l < sizes.size(); ++l) {
        const std::string location = root + "L" + std::to_string(l);
        std::string levels;
        for (int i = 0; i < sizes[l]; ++i) {
            const std::string level = location + "/level." + std::to_string(++number);
            files[level + ".json"] = R"({"type": "Tavrin.Application.Settings.Level", "distance": )" +
                                     std::to_string(100 * number) + R"(, "indexes": [)" +
                                     repeat(std::to_string(number)) + R"(], "locations": [)" +
                                     repeat("\"" + location + "/location\"") + "]}";
            levels += (levels.empty() ? "\"" : ", \"") + level + "\"";
        }
        files[location + "/levels.json"] =
            R"({"type": "Tavrin.Application.Settings.LocationLevels", "levels": [)" + levels + "]}";
        files[location + "/location.json"] =
            R"({"type": "Tavrin.Application.Settings.Location", "indexes": [)" + std::to_string(l) +
            R"(], "levels": ")" + location + R"(/levels"})";
        locations += (locations.empty() ? "\"" : ", \"") + location + "/location\"";
    }
    files[root + "tutorial.json"] = R"({"type": "Tavrin.Application.Settings.Level", "distance": 50,)"
                                    R"( "indexes": [)" +
                                    repeat("1") + R"(], "locations": [)" +
                                    repeat("\"" + root + "L0/location\"") + "]}";
    files["Locations/LevelPacks/" + name + ".json"] =
        R"({"type": "Tavrin.Application.Settings.LocationsPack",)"
        R"( "locations": [)" +
        locations + R"(], "tutorial": ")" + root + R"(tutorial"})";
}

// Managers of levels and phases over a throw-away asset folder and save file.
class LevelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Tavrin::Application::Settings::RegisterDataAssets();
        saveFolder_ =
            std::filesystem::temp_directory_path() / ("tavrin-levels-" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveFolder_);
        tavrin::test::ResetGame();
        Tavrin::Managers::StorageManager::SetFolder(saveFolder_.string());
        Tavrin::Application::Controllers::GlobalStateMachine::CreateInstance();
    }
    void TearDown() override {
        tavrin::test::ResetGame();
        folder_.reset();
        std::filesystem::remove_all(saveFolder_);
    }

    // Managers and the phase machine as a fresh process has them; the save folder is the test's
    // to set again.
    static void Restart() {
        tavrin::test::ResetGame();
        Tavrin::Application::Controllers::GlobalStateMachine::CreateInstance();
    }

    // Opens the files, with a tuning record of these values, as the main store.
    void Open(TavrinTests::Files files, bool tutorial, int pack = 1) {
        files["Settings/settings.application.json"] =
            R"({"type": "Tavrin.Application.Settings.Application", "rateLevel": 3, "levelPackIndex": )" +
            std::to_string(pack) + R"(, "isTutorialEnabled": )" + (tutorial ? "true" : "false") + "}";
        files["Settings/settings.yaml"] = "data: {index: v1}\n";
        folder_.reset();  // its destructor clears the main store
        folder_ = std::make_unique<TavrinTests::AssetFolder>(files);
    }

    // Starts the managers as start-up does and runs the first reset.
    static void Start() {
        Tavrin::Application::Managers::LevelsManager::EnsureInitialized();
        Tavrin::Application::Managers::LevelsManager::BindHandlers();
        Tavrin::Application::Managers::LocationsManager::EnsureInitialized();
        Tavrin::Events::RequestReset();
    }

    std::filesystem::path saveFolder_;
    std::unique_ptr<TavrinTests::AssetFolder> folder_;
};

}  // namespace tavrin::test

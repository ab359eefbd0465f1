// The chest and reward tables (YAML), read and checked as the two managers do with the remote
// parameters and with the shipped chest tables.
#include "engine/data/data.h"
#include "framework/managers/rewards_manager.h"
#include "game/progression/economy/chest_manager.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLogs();
    const std::string_view text = fuzz::Text(data, size);
    try {
        Tavrin::Managers::RewardsManager::RewardsDataContainer rewards;
        engine::data::ReadYaml(text, rewards, "RemoteParametersReceived");
    } catch (const engine::data::DataError&) {
    }
    try {
        Tavrin::Application::Managers::ChestManager::ChestDataContainer chests;
        engine::data::ReadYaml(text, chests, "RemoteParametersReceived");
        (void)Tavrin::Application::Managers::ChestManager::CheckShape(chests.chestData);
    } catch (const engine::data::DataError&) {
    }
    try {
        Tavrin::Application::Managers::ChestManager::ChestData tables;
        engine::data::ReadYaml(text, tables, "Settings/settings.chest");
        (void)Tavrin::Application::Managers::ChestManager::CheckShape(tables);
    } catch (const engine::data::DataError&) {
    }
    return 0;
}

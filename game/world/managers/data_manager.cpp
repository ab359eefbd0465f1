#include "game/world/managers/data_manager.h"

#include <cmath>
#include <string>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "framework/core/data_asset.h"
#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "game/world/generation/active_zone.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/settings/level.h"
#include "game/world/settings/location_settings.h"
#include "serializer/poolable_block.h"
#include "serializer/serialized_block_data.h"

namespace Tavrin::Application::Managers {

namespace {

struct State {
    std::vector<DataManager::BlockPtr> level;
    std::vector<DataManager::BlockPtr> finish;
};
using Manager = StaticManager<State>;

DataManager::BlockPtr LoadBlock(std::string_view path) {
    auto block = std::dynamic_pointer_cast<Serialization::SerializedBlockData>(DataAssets::Load(path));
    if (!block) throw Exception("Block " + std::string(path) + " is not a stored block.");
    return block;
}

// Subscribed to Reset, not PostReset: the blocks are ready before generation restarts. A bad block
// must not leave the reset half done (PostReset skipped): it is logged and the reset goes on.
void OnReset() {
    try {
        DataManager::LoadData();
        DataManager::InitData();
    } catch (const std::exception& e) {
        spdlog::error("DataManager: the level's blocks could not be loaded: {}", e.what());
    }
}

Subscriptions& Handlers() {
    static Subscriptions handlers("Tavrin.Application.Managers.DataManager",
                                  {Subscriptions::On(Events::Reset, &OnReset)});
    return handlers;
}

constexpr Manager::Definition kManager{.handlers = &Handlers};

// The block lists are also set without initializing (tests, tools): any change registers the reset.
State& Changed() {
    Manager::RegisterReset(kManager);
    return Manager::state();
}

}  // namespace

void DataManager::Reset() {
    Manager::Reset();
}

void DataManager::EnsureInitialized() {
    Manager::Start(kManager);
}

void DataManager::LoadData() {
    static const std::vector<std::string> none;
    const auto& level = LevelsManager::currentLevel();
    std::string folder(finishBlocksDataPath);
    if (auto location = LocationsManager::GetCurrentLocationSettings())
        folder += location->jetpackBlocksFolder;
    LoadData(level ? level->GetBlocksData() : none, folder);
}

namespace {

void LoadBlocks(const std::vector<std::string>& levelBlocks, std::string_view finishFolder,
                std::vector<DataManager::BlockPtr>& level, std::vector<DataManager::BlockPtr>& finish) {
    for (const std::string& path : levelBlocks) level.push_back(LoadBlock(path));
    for (const auto& asset : DataAssets::LoadAll(finishFolder))
        if (auto block = std::dynamic_pointer_cast<Serialization::SerializedBlockData>(asset))
            finish.push_back(std::move(block));
    // Cycling over nothing has no answer; say which folder is empty while the reset builds the race.
    if (finish.empty()) throw Exception("No finish blocks in " + std::string(finishFolder) + ".");
}

// Longest block side, units. A block longer than this (or of no length, or negative) would make
// the laying either jump past the whole race or stack blocks at one z until the pass limit.
constexpr float kMaxBlockSize = 10000.f;

void CheckSize(const Serialization::SerializedBlockData& block) {
    const glm::vec4& size = block.size;
    const bool sane = size.z > 0.f && size.z <= kMaxBlockSize && std::abs(size.x) <= kMaxBlockSize &&
                      std::abs(size.y) <= kMaxBlockSize;  // NaN fails every comparison
    if (!sane)
        throw Exception(
            fmt::format("Block {}: size [{}, {}, {}] is out of range (length above 0 and every "
                        "side up to {})",
                        block.path(), size.x, size.y, size.z, kMaxBlockSize));
}

// A block the store hands out again is prepared already, unless the pools it resolved were reset
// since: preparing it anew would give the same records, assets and pools.
void Prepare(Serialization::SerializedBlockData& block) {
    if (!block.isPrepared()) block.Initialize();
}

void PrepareBlocks(const std::vector<DataManager::BlockPtr>& level,
                   const std::vector<DataManager::BlockPtr>& finish) {
    for (const DataManager::BlockPtr& block : finish) CheckSize(*block);
    for (const DataManager::BlockPtr& block : level) {
        CheckSize(*block);
        Prepare(*block);
        // Caught here, a block without a zone would otherwise be laid again on every frame.
        if (!Generation::ActiveZone::IsStoredIn(*block))
            throw Exception("Block " + block->path() +
                            " has no active zone: " + std::string(Generation::ActiveZone::kMissingMessage));
    }
    for (const DataManager::BlockPtr& block : finish) Prepare(*block);
}

}  // namespace

void DataManager::LoadData(const std::vector<std::string>& levelBlocks, std::string_view finishFolder) {
    State& s = Changed();
    s.level.clear();
    s.finish.clear();
    LoadBlocks(levelBlocks, finishFolder, s.level, s.finish);
}

void DataManager::InitData() {
    PrepareBlocks(Manager::state().level, Manager::state().finish);
    // Merged while the race is set up, not at a block's first lay in it.
    for (const auto* blocks : {&Manager::state().level, &Manager::state().finish})
        for (const BlockPtr& block : *blocks) Serialization::PoolableBlock::PrepareStaticGeometry(*block);
}

void DataManager::CheckBlocks(const std::vector<std::string>& levelBlocks, std::string_view finishFolder) {
    std::vector<BlockPtr> level, finish;
    LoadBlocks(levelBlocks, finishFolder, level, finish);
    PrepareBlocks(level, finish);
}

const std::vector<DataManager::BlockPtr>& DataManager::levelBlocksData() {
    return Manager::state().level;
}

const std::vector<DataManager::BlockPtr>& DataManager::finishBlocksData() {
    return Manager::state().finish;
}

const Serialization::SerializedBlockData& DataManager::GetJetpackBlock(int index) {
    const auto& finish = Manager::state().finish;
    if (finish.empty()) throw Exception("No finish blocks prepared.");
    const int count = static_cast<int>(finish.size());
    const int position = ((index % count) + count) % count;
    return *finish[static_cast<std::size_t>(position)];
}

void DataManager::SetBlocksData(std::vector<BlockPtr> level, std::vector<BlockPtr> finish) {
    State& s = Changed();
    s.level = std::move(level);
    s.finish = std::move(finish);
}

}  // namespace Tavrin::Application::Managers

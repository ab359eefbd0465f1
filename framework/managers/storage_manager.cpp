#include "framework/managers/storage_manager.h"

#include <spdlog/spdlog.h>
#include <memory>
#include <utility>

#include "engine/prefs/prefs_store.h"
#include "framework/core/saturating.h"
#include "framework/core/static_manager.h"

namespace Tavrin::Managers {
namespace {

std::uint64_t& SaveCount() {
    static std::uint64_t count = 0;
    return count;
}

struct Pending {
    int depth = 0;         // open transactions
    bool saveDue = false;  // a Save asked for inside them
};

// What the game's reset wipes: the open store, its folder and the transactions open on it.
struct State {
    Pending open;
    std::string folder;
    std::unique_ptr<engine::prefs::PrefsStore> store;
};
using Manager = StaticManager<State, ManagerHandlers::None>;
constexpr Manager::Definition kManager{.name = "Tavrin.Managers.StorageManager"};

Pending& Open() {
    return Manager::state().open;
}

std::function<void()>& OnWrite() {
    static std::function<void()> onWrite;
    return onWrite;
}

bool Write() {
    const engine::prefs::SaveResult result = StorageManager::store().Save();
    if (result.unchanged) return true;
    ++SaveCount();
    if (OnWrite()) OnWrite()();
    return result.ok;
}

std::string& Folder() {
    return Manager::state().folder;
}

std::unique_ptr<engine::prefs::PrefsStore>& Store() {
    return Manager::state().store;
}

void Touched() {
    Manager::RegisterReset(kManager);
}

}  // namespace

void StorageManager::SetFolder(std::string folder) {
    Touched();
    Folder() = std::move(folder);
}

void StorageManager::EnsureInitialized() {
    if (Store()) return;
    Touched();
    Store() = std::make_unique<engine::prefs::PrefsStore>(engine::prefs::DataFolder(Folder()));
}

engine::prefs::PrefsStore& StorageManager::store() {
    EnsureInitialized();
    return *Store();
}

int StorageManager::GetInt(std::string_view key, int value) {
    return store().GetInt(key, value);
}

float StorageManager::GetFloat(std::string_view key, float value) {
    return store().GetFloat(key, value);
}

std::string StorageManager::GetString(std::string_view key, std::string_view value) {
    return store().GetString(key, value);
}

bool StorageManager::GetBool(std::string_view key, bool value) {
    return GetInt(key, value ? 1 : 0) == 1;
}

void StorageManager::SetInt(std::string_view key, int value) {
    store().SetInt(key, value);
}

void StorageManager::SetFloat(std::string_view key, float value) {
    store().SetFloat(key, value);
}

void StorageManager::SetString(std::string_view key, std::string_view value) {
    store().SetString(key, value);
}

void StorageManager::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

void StorageManager::IncreaseInt(std::string_view key, int value) {
    SetInt(key, SaturatingAdd(GetInt(key, 0), value));
}

void StorageManager::DecreaseInt(std::string_view key, int value) {
    SetInt(key, SaturatingSub(GetInt(key, 0), value));
}

bool StorageManager::HasKey(std::string_view key) {
    return store().Has(key);
}

bool StorageManager::HasString(std::string_view key) {
    return store().HasString(key);
}

void StorageManager::Remove(std::string_view key) {
    store().Remove(key);
}

void StorageManager::Clear() {
    store().Clear();
    Save();
}

bool StorageManager::Save() {
    if (Open().depth > 0) {
        Open().saveDue = true;
        return true;
    }
    return Write();
}

StorageManager::Transaction::Transaction() {
    ++Open().depth;
}

StorageManager::Transaction::~Transaction() {
    Pending& pending = Open();
    // A reset of the store while this one was open has dropped what it would have written.
    if (pending.depth == 0) return;
    if (--pending.depth > 0 || !pending.saveDue) return;
    pending.saveDue = false;
    // Also when the action ended in an exception: what it changed is in memory and would reach
    // the disk with the next save anyway; writing it now keeps the store's parts together.
    Write();
}

bool StorageManager::InTransaction() {
    return Open().depth > 0;
}

std::uint64_t StorageManager::saveCount() {
    return SaveCount();
}

void StorageManager::SetOnWrite(std::function<void()> onWrite) {
    OnWrite() = std::move(onWrite);
}

void StorageManager::Reset() {
    Manager::Reset();
}

}  // namespace Tavrin::Managers

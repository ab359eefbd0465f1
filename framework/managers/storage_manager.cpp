#include "framework/managers/storage_manager.h"

#include <spdlog/spdlog.h>
#include <memory>

#include "engine/prefs/prefs_store.h"
#include "framework/core/reset_registry.h"

namespace Tavrin::Managers {
namespace {

std::uint64_t& SaveCount() {
    static std::uint64_t count = 0;
    return count;
}

std::string& Folder() {
    static std::string folder;
    return folder;
}

std::unique_ptr<engine::prefs::PrefsStore>& Store() {
    static std::unique_ptr<engine::prefs::PrefsStore> store;
    return store;
}

// 32-bit wrap-around without signed overflow.
int WrappingAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

void Touched() {
    ResetRegistry::Register("Tavrin.Managers.StorageManager", &StorageManager::ResetForTests);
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
    SetInt(key, WrappingAdd(GetInt(key, 0), value));
}

void StorageManager::DecreaseInt(std::string_view key, int value) {
    SetInt(key, WrappingAdd(GetInt(key, 0), static_cast<int>(0u - static_cast<std::uint32_t>(value))));
}

bool StorageManager::HasKey(std::string_view key) {
    return store().Has(key);
}

void StorageManager::Remove(std::string_view key) {
    store().Remove(key);
}

void StorageManager::Clear() {
    store().Clear();
    Save();
}

bool StorageManager::Save() {
    ++SaveCount();
    engine::prefs::SaveResult result = store().Save();
    return result.ok;
}

std::uint64_t StorageManager::saveCount() {
    return SaveCount();
}

void StorageManager::ResetForTests() {
    Store().reset();
    Folder().clear();
}

}  // namespace Tavrin::Managers

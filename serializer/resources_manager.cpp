#include "serializer/resources_manager.h"

#include <cxxabi.h>

#include <cstdlib>

#include "framework/core/exception.h"

namespace Tavrin::Serialization {
namespace {

using Container = std::map<std::string, std::shared_ptr<void>, std::less<>>;

std::map<std::string, Container, std::less<>>& LoadedObjects() {
    static std::map<std::string, Container, std::less<>> loaded;
    return loaded;
}

}  // namespace

std::shared_ptr<void> ResourcesManager::LoadErased(std::string_view path, std::string_view typeName,
                                                   LoadFn plain, LoadFn sub) {
    if (path.empty()) return nullptr;
    const std::size_t separator = path.rfind(kSubAssetSeparator);
    if (separator == std::string_view::npos) return plain(path);

    const std::string_view container = path.substr(0, separator);
    const std::string key = std::string(path.substr(separator + 1)) + "_" + std::string(typeName);
    auto& loaded = LoadedObjects();
    auto it = loaded.find(container);
    if (it == loaded.end()) it = loaded.emplace(std::string(container), Container{}).first;
    if (auto found = it->second.find(key); found != it->second.end()) return found->second;
    std::shared_ptr<void> asset;
    try {
        asset = sub(path);
    } catch (const std::exception& error) {
        throw Exception("The given key '" + key + "' was not present in " + std::string(container) + ": " +
                        error.what());
    }
    it->second.emplace(key, asset);
    return asset;
}

std::string ResourcesManager::ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (std::size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

std::size_t ResourcesManager::LoadedCount(std::string_view container) {
    auto it = LoadedObjects().find(container);
    return it == LoadedObjects().end() ? 0 : it->second.size();
}

void ResourcesManager::ClearForTests() {
    LoadedObjects().clear();
}

}  // namespace Tavrin::Serialization

/*
 * Keeps a registry of dependencies under the names they report, and builds the errors thrown when
 * a needed one is absent. Adding a duplicate or fetching an unknown name throws, while
 * IsDependencyIncluded lets a caller ask first.
 */
#include "framework/managers/dependencies_manager.h"

#include "framework/core/static_manager.h"

namespace Tavrin::Managers {

namespace {

struct State {
    // The transparent std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::shared_ptr<const DependenciesManager::Dependency>, std::less<>> dependencies;
};
using Manager = StaticManager<State>;
constexpr Manager::Definition kManager{.name = "Tavrin.Managers.DependenciesManager"};

}  // namespace

std::map<std::string, std::shared_ptr<const DependenciesManager::Dependency>, std::less<>>&
DependenciesManager::Dependencies() {
    return Manager::state().dependencies;
}

void DependenciesManager::AddDependency(std::shared_ptr<const Dependency> dependency) {
    Manager::RegisterReset(kManager);
    // The name is copied before dependency is moved into the map, and the error message below
    // still needs it.
    const std::string name = dependency->GetName();
    // emplace leaves an existing entry in place, so a duplicate throws without replacing the first
    // registration.
    if (!Dependencies().emplace(name, std::move(dependency)).second)
        throw Exception("A dependency named <b>" + name + "</b> is already registered.");
}

const DependenciesManager::Dependency& DependenciesManager::GetDependencyByName(std::string_view name) {
    auto it = Dependencies().find(name);
    if (it == Dependencies().end())
        throw Exception("There is no dependency named <b>" + std::string(name) + "</b>.");
    // The caller gets a reference, not a share of ownership, so it must not outlast the map's
    // entry.
    return *it->second;
}

bool DependenciesManager::IsDependencyIncluded(std::string_view name) {
    return Dependencies().find(name) != Dependencies().end();
}

}  // namespace Tavrin::Managers

namespace Tavrin::Exceptions {
namespace {

std::string NotSupportedMessage(std::span<const std::string_view> dependencies) {
    std::string message =
        "This method is not supported.\nConsider to add one of the following dependencies:\n";
    // Each name is preceded by a line break, so the native pair gives a blank line, "native-ios",
    // then "native-android" with no break after it.
    for (std::string_view name : dependencies) {
        message.push_back('\n');
        message.append(name);
    }
    return message;
}

constexpr std::string_view kNativePackages[] = {"native-ios", "native-android"};
constexpr std::string_view kPublisherPackages[] = {"quorvane"};

}  // namespace

NotSupportedDependency::NotSupportedDependency(std::span<const std::string_view> dependencies)
    : Exception(NotSupportedMessage(dependencies)) {}

NotSupportedNativeDependency::NotSupportedNativeDependency() : NotSupportedDependency(kNativePackages) {}

NotSupportedPublisherDependency::NotSupportedPublisherDependency()
    : NotSupportedDependency(kPublisherPackages) {}

}  // namespace Tavrin::Exceptions

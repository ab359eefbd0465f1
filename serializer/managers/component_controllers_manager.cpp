#include "serializer/managers/component_controllers_manager.h"

#include <spdlog/spdlog.h>

#include <optional>

#include "framework/core/reset_registry.h"

namespace Tavrin::Managers {
namespace {

using Group = ComponentControllersManager::ComponentsControllerGroup;

std::optional<std::unordered_map<const engine::SceneObject*, std::unique_ptr<Group>>>& Controllers() {
    static std::optional<std::unordered_map<const engine::SceneObject*, std::unique_ptr<Group>>> map;
    return map;
}

std::unordered_map<const engine::SceneObject*, std::unique_ptr<Group>>& Map() {
    ComponentControllersManager::EnsureInitialized();
    return *Controllers();
}

void PreOrder(engine::SceneObject& object, std::vector<engine::SceneObject*>& out) {
    out.push_back(&object);
    for (engine::SceneObject* child : object.children()) PreOrder(*child, out);
}

}  // namespace

void ComponentControllersManager::EnsureInitialized() {
    if (Controllers()) return;
    Controllers().emplace();
    ResetRegistry::Register("Tavrin.Managers.ComponentControllersManager",
                            &ComponentControllersManager::ClearForTests);
}

void Group::SetValues(const std::vector<Serialization::MaskElementData>& data, engine::Transform& root) {
    if (controllers_.size() != data.size()) {
        spdlog::error("Not suitable data to set for ComponentsControllerGroup {}",
                      main_->gameObject().name());
        return;
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        controllers_[i]->root = &root;
        controllers_[i]->SetValues(data[i]);
    }
}

Serialization::ComponentsController& ComponentControllersManager::GetNewMaskElementController(
    engine::SceneObject& object, std::string_view mask) {
    auto group = std::make_unique<Group>();
    group->ownMain_ =
        std::make_unique<Serialization::ComponentsController>(Serialization::ComponentsMask(mask), object);
    group->main_ = group->ownMain_.get();
    Serialization::ComponentsController& main = *group->main_;
    Map()[&object] = std::move(group);
    return main;
}

Group& ComponentControllersManager::GetComponentsControllerGroup(engine::SceneObject& object) {
    auto& map = Map();
    if (auto it = map.find(&object); it != map.end()) return *it->second;
    return AddController(object);
}

Group& ComponentControllersManager::AddController(engine::SceneObject& object) {
    auto group = std::make_unique<Group>();
    std::vector<engine::SceneObject*> objects;
    PreOrder(object, objects);
    for (engine::SceneObject* o : objects)
        group->controllers_.push_back(std::make_unique<Serialization::ComponentsController>(*o));
    group->main_ = group->controllers_.front().get();
    Group& result = *group;
    Map()[&object] = std::move(group);
    return result;
}

Serialization::ComponentsController& ComponentControllersManager::GetMainController(
    engine::SceneObject& object) {
    auto& map = Map();
    auto it = map.find(&object);
    if (it == map.end())
        throw std::out_of_range("No components controller is registered for " + object.name());
    return *it->second->main_;
}

void ComponentControllersManager::ClearForTests() {
    Controllers().reset();
}

}  // namespace Tavrin::Managers

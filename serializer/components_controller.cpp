#include "serializer/components_controller.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <typeindex>

#include "framework/entities/node.h"
#include "serializer/serialization_config_manager.h"
#include "serializer/transform_helper.h"

namespace Tavrin::Serialization {

ComponentsController::ComponentsController(const ComponentsMask& mask, engine::SceneObject& object)
    : object_(&object), keyMask_(mask), keyMaskText_(mask.ToString()) {
    for (const ComponentType* type : mask.GetContainedTypes())
        AddComponent(*type, SerializersManager::GetOrAdd(object, *type));
}

ComponentsController::ComponentsController(engine::SceneObject& object) : object_(&object) {
    std::vector<std::type_index> types{typeid(engine::Transform)};
    AddComponent(ComponentType{std::string(SerializersManager::kTransformFullName), "Transform",
                               typeid(engine::Transform), true, false},
                 {&object, nullptr});
    for (const ComponentType& type : SerializationConfigManager::GetSerializationTypes()) {
        if (type.isTransform) continue;
        ComponentRef found = SerializersManager::Find(object, type);
        if (!found.component) continue;
        AddComponent(type, found);
        types.push_back(type.type);
    }
    // A component outside the serialization types cannot be in a mask.
    for (const auto& component : object.components()) {
        bool known = false;
        for (const auto& [name, ref] : componentsDict_) known = known || ref.component == component.get();
        if (!known) ComponentsMask().Add(typeid(*component));
    }
    keyMask_ = ComponentsMask(types);
    keyMaskText_ = keyMask_.ToString();
}

void ComponentsController::AddComponent(const ComponentType& type, ComponentRef component) {
    if (!componentsDict_.emplace(type.shortName, component).second)
        throw Exception("An object carries two components of type " + type.shortName + ": " +
                        object_->name());
    if (type.isNode) node_ = dynamic_cast<Entities::Node*>(component.component);
}

void ComponentsController::SetHierarchy(engine::Transform& newRoot, std::span<const int> path) {
    TransformHelper::RestoreHierarchy(newRoot, transform(), path);
    root = &newRoot;
}

void ComponentsController::SetValues(const MaskElementData& data) {
    if (data.componentsMaskStr != keyMaskText_) {
        spdlog::error("You are trying to set element data with wrong components mask!");
        return;
    }
    for (const ComponentData& component : data.componentsInfo) {
        auto it = componentsDict_.find(component.componentName);
        if (it == componentsDict_.end())
            throw std::out_of_range("The given key '" + component.componentName +
                                    "' was not present in the dictionary.");
        component.Deserialize(it->second, root ? *root : transform());
    }
}

void ComponentsController::Create() {
    if (!node_) return;
    node_->Create(true);
    node_->Subscribe();
}

void ComponentsController::Destroy() {
    if (!node_) return;
    node_->Dispose(true);
    node_->Unsubscribe();
}

}  // namespace Tavrin::Serialization

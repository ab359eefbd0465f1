#pragma once

#include <functional>
#include <string>

#include "engine/core/scene_object.h"
#include "framework/core/type_name.h"
#include "framework/entities/node.h"

namespace tavrin::test {

// A node that counts its lifecycle hooks; onDispose runs inside OnDispose.
class ProbeNode : public Tavrin::Entities::Node {
  public:
    int created = 0, disposed = 0, subscribed = 0, unsubscribed = 0, loaded = 0;
    std::function<void()> onDispose;

    void Subscribe() override {
        Node::Subscribe();
        ++subscribed;
    }
    void Unsubscribe() override {
        Node::Unsubscribe();
        ++unsubscribed;
    }
    void OnApplicationLoaded() override {
        Node::OnApplicationLoaded();
        ++loaded;
    }

  protected:
    void OnCreate() override { ++created; }
    void OnDispose() override {
        ++disposed;
        if (onDispose) onDispose();
    }
};

// A fresh instance as pools and templates make it: on a new object of the class's name, inactive.
template <class T>
T* Fresh() {
    engine::SceneObject* object = engine::SceneObject::Create(std::string(Tavrin::BareTypeName<T>()));
    T& node = object->AddComponent<T>();
    object->SetActive(false);
    return &node;
}

}  // namespace tavrin::test

#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "framework/core/exception.h"
#include "framework/core/type_name.h"
#include "framework/entities/node.h"
#include "framework/templates/object_template.h"

namespace Tavrin::Managers {

// Finds the object templates under "Prefabs" and makes live, subscribed entities from them,
// keeping a registry of the instances it made.
class PrefabsManager {
  public:
    static constexpr std::string_view prefabsPath = "Prefabs";
    using TemplatePtr = std::shared_ptr<const Templates::Template>;

    static void EnsureInitialized() {}

    // Every template whose entity is of class T (or derives from it) under "Prefabs/" + each path
    // (with sub-folders), path by path in the store's order. No paths: all of "Prefabs".
    template <class T = Entities::Node>
    static std::vector<TemplatePtr> GetPrefabs(std::initializer_list<std::string_view> paths = {""}) {
        return GetPrefabs(typeid(T), std::vector<std::string_view>(paths));
    }
    static std::vector<TemplatePtr> GetPrefabs(std::type_index type,
                                               const std::vector<std::string_view>& paths);

    // A live entity from the template: built, named like the template, created and subscribed.
    template <class T>
    static T& Instantiate(const Templates::Template& prefab) {
        return dynamic_cast<T&>(InstantiateNode(prefab, typeid(T), BareTypeName<T>()));
    }
    // From the first template of class T under "Prefabs".
    template <class T>
    static T& Instantiate() {
        auto prefabs = GetPrefabs<T>();
        if (prefabs.empty())
            throw Exception("There is no template of class <b>" + std::string(BareTypeName<T>()) + "</b>.");
        return Instantiate<T>(*prefabs.front());
    }
    // From the template at "Prefabs/" + path.
    template <class T>
    static T& Instantiate(std::string_view path) {
        return Instantiate<T>(*Load(path));
    }

    // Unsubscribes and disposes the entity, destroys its object and forgets it.
    static void DestroyElement(Entities::Node& element);
    // DestroyElement on every instance of class T or a subclass.
    template <class T>
    static void ClearPrefabs() {
        ClearPrefabs([](Entities::Node& node) {
            if constexpr (std::is_base_of_v<T, Entities::Node>)
                return true;
            else
                return dynamic_cast<T*>(&node) != nullptr;
        });
    }
    // The instances still there, in creation order: one destroyed by someone else (its object, or
    // the entity removed from it) is forgotten.
    static const std::vector<Entities::Node*>& instances();
    // Hands every template of a poolable class to the pools, in the store's order; each pool
    // element is a fresh inactive build of its template. A class whose pool is registered already
    // is left as it is.
    static void RegisterPoolTemplates();
    // Runs RegisterPoolTemplates once the first scene has loaded, before start-up reaches the pools.
    static void RegisterLoadPhase();
    // The template at "Prefabs/" + path; throws when there is none.
    static TemplatePtr Load(std::string_view path);

  private:
    using IsA = bool (*)(Entities::Node& node);
    static void ClearPrefabs(IsA isA);
    // Checks the template's class before anything is built.
    static Entities::Node& InstantiateNode(const Templates::Template& prefab, std::type_index type,
                                           std::string_view typeName);
};

}  // namespace Tavrin::Managers

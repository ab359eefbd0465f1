#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/core/collections.h"
#include "framework/entities/node.h"
#include "framework/pools/pool.h"

namespace Tavrin::Managers {

// One poolable template class as the template loader hands it over.
struct PoolTemplate {
    // Full dotted class name, "Tavrin.Audio.Entities.Sound"; used in messages.
    std::string className;
    // Makes a fresh inactive instance of the class's template.
    PoolFactory create;
    // The template itself (gives the class and the start count). Null: one instance made with
    // `create` stands in for it and is never handed out.
    Entities::Node* reference = nullptr;
};

// One pool per poolable template class, found by the exact class or by a base class of templates.
// Templates register before start-up's walk reaches this manager (a later one gets its pool at
// once); the pools are built at the first use, in registration order. The pools belong to the scene
// they were built in: once it ends they are forgotten (their elements died with it) and built again
// from the same registrations at the next use.
class PoolsManager {
  public:
    static void RegisterTemplate(PoolTemplate poolTemplate);
    // Whether a template of that class name was registered since the last reset.
    static bool IsRegistered(std::string_view className);
    static void EnsureInitialized();

    // The pool of exactly that class; fails with "Pool of type <b>…</b> is not found.".
    static Pool& GetPool(const std::type_info& type);
    // The same by type index (classes found by name through the component registry).
    static Pool& GetPoolByIndex(std::type_index type);
    // The pool of exactly that class; null when none.
    static Pool* Find(std::type_index type);
    // The pool of exactly T; a class without one is a missing key (std::out_of_range).
    template <class T>
    static Pool& GetPool();

    // Create(preCreate) / CreateWithoutEvents() on the pool of exactly that class.
    static Entities::Node& CreateElement(const std::type_info& type, PoolPreCreate preCreate = {});
    template <class T>
    static T& CreateElement(PoolPreCreate preCreate = {}) {
        return static_cast<T&>(GetPool<T>().Create(preCreate));
    }
    static Entities::Node& CreateElementWithoutEvents(const std::type_info& type);

    // Pools whose template class is T or derives from T, in registration order (kept once built).
    template <class T>
    static const std::vector<Pool*>& GetPools() {
        return PoolsOf(typeid(T),
                       [](Entities::Node& reference) { return dynamic_cast<T*>(&reference) != nullptr; });
    }
    // One of GetPools<T>() drawn uniformly; an empty collection is an index error.
    template <class T>
    static Pool& GetRandomPool() {
        return *RandomElement(GetPools<T>());
    }
    template <class T>
    static T& CreateRandomElement() {
        return static_cast<T&>(GetRandomPool<T>().Create());
    }

    // All elements (dormant ones included) / the handed-out ones of the pool of exactly T.
    template <class T>
    static std::vector<T*> GetPoolElements() {
        return Cast<T>(GetPool<T>().GetElements());
    }
    template <class T>
    static std::vector<T*> GetPoolActiveElements() {
        return Cast<T>(GetPool<T>().GetActiveElements());
    }
    // The same over every pool of T and its subclasses, pool by pool.
    template <class T>
    static std::vector<T*> GetPoolsElements() {
        std::vector<T*> out;
        for (Pool* pool : GetPools<T>()) AppendCast<T>(pool->GetElements(), out);
        return out;
    }
    template <class T>
    static std::vector<T*> GetPoolsActiveElements() {
        std::vector<T*> out;
        for (Pool* pool : GetPools<T>()) AppendCast<T>(pool->GetActiveElements(), out);
        return out;
    }
    // A uniformly drawn handed-out element; none handed out is an index error.
    template <class T>
    static T& GetPoolRandomActiveElement() {
        return static_cast<T&>(*RandomElement(GetPool<T>().GetActiveElements()));
    }
    template <class T>
    static T& GetPoolsRandomActiveElement() {
        const std::vector<T*> all = GetPoolsActiveElements<T>();
        return *RandomElement(all);
    }

    // Clear() on the pool of exactly T / on every pool of T and its subclasses.
    template <class T>
    static void ClearPool() {
        GetPool<T>().Clear();
    }
    template <class T>
    static void ClearPools() {
        for (Pool* pool : GetPools<T>()) pool->Clear();
    }

    // Every pool, in registration order.
    static const std::vector<Pool*>& GetAllPools();
    // Forgets pools and registrations (the elements stay in their world); registered with the
    // ResetRegistry.
    static void Reset();
    // Counts the resets and the ends of scenes: a pool found before one is gone after it, so
    // whoever keeps pools found once compares this first.
    static std::uint32_t generation();

  private:
    using IsA = bool (*)(Entities::Node& reference);
    static Pool& FindOrMissingKey(const std::type_info& type);
    static const std::vector<Pool*>& PoolsOf(std::type_index type, IsA isA);

    template <class T>
    static void AppendCast(const std::vector<Entities::Node*>& from, std::vector<T*>& out) {
        out.reserve(out.size() + from.size());
        for (Entities::Node* node : from) out.push_back(static_cast<T*>(node));
    }
    template <class T>
    static std::vector<T*> Cast(const std::vector<Entities::Node*>& from) {
        std::vector<T*> out;
        AppendCast<T>(from, out);
        return out;
    }
};

template <class T>
Pool& PoolsManager::GetPool() {
    return FindOrMissingKey(typeid(T));
}

}  // namespace Tavrin::Managers

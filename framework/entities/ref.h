#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/assert.h"
#include "engine/core/object_id.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/entities/node.h"

namespace Tavrin::Entities {

namespace detail {
// Whether `component` is still one of the object's components, wherever it has moved.
bool IsAttachedElsewhere(const engine::SceneObject& object, const engine::Component* component);
// The component's index among the object's components.
std::uint32_t SlotOf(const engine::SceneObject& object, const engine::Component* component);
}  // namespace detail

// How long a reference to an entity holds.
enum class RefScope {
    // The pool hand-out it was taken in: once the pool hands the entity to someone else, it is gone
    // for the holder. For whoever uses the entity on its owner's behalf.
    HandOut,
    // The object's whole life, whoever it serves: for links of the scene's structure (a saved
    // parent), which do not change with the owner.
    Lifetime,
};

// A scene object, its transform or one of its components, held across frames by whoever does not
// own it: the object's generational id, the component's place on the object, and for an entity the
// pool hand-out it was taken in. Get() answers null once the object is destroyed, the component
// removed, or (in the HandOut scope) a pool has handed the entity to someone else since; like a
// pointer, it still answers during the frame the object is destroyed in (until the world frees it).
// An entity back in its pool and not yet handed out again still answers. Resolved through the
// current world at each call, without allocating: cheap enough for every frame.
template <class T, RefScope kScope = RefScope::HandOut>
class Ref {
    using Bare = std::remove_const_t<T>;
    // Functions, not constants: a holder may declare a Ref before T is complete.
    static constexpr bool IsObject() { return std::is_same_v<Bare, engine::SceneObject>; }
    static constexpr bool IsTransform() { return std::is_same_v<Bare, engine::Transform>; }
    static constexpr bool IsComponent() { return !IsObject() && !IsTransform(); }
    static constexpr bool IsHandOut() { return kScope == RefScope::HandOut && std::is_base_of_v<Node, Bare>; }

  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: a null reference reads as nullptr
    explicit Ref(T& target) : target_(&target) {
        const engine::SceneObject& object = ObjectOf(target);
        object_ = object.id();
        if constexpr (IsComponent()) slot_ = detail::SlotOf(object, &target);
        if constexpr (IsHandOut()) handOut_ = target.GetPoolGeneration();
    }
    // Null for null.
    static Ref To(T* target) { return target ? Ref(*target) : Ref(); }

    // The target, or null when it is gone.
    T* Get() const {
        if (!target_) return nullptr;
        const engine::World* world = engine::World::CurrentOrNull();
        const engine::SceneObject* object = world ? world->Resolve(object_) : nullptr;
        if (!object) return nullptr;
        if constexpr (IsComponent()) {
            const auto components = object->components();
            const engine::Component* component = target_;
            if ((slot_ >= components.size() || components[slot_].get() != component) &&
                !detail::IsAttachedElsewhere(*object, component))
                return nullptr;
        }
        if constexpr (IsHandOut())
            if (target_->GetPoolGeneration() != handOut_) return nullptr;
        return target_;
    }
    bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }
    // The target, which must not be gone.
    T* operator->() const {
        T* target = Get();
        ENGINE_ASSERT(target, "reference to an object that is gone");
        return target;
    }
    T& operator*() const { return *operator->(); }
    void Reset() { *this = Ref(); }

    // Compared by what they resolve to now: a gone target equals null and nothing else. Against a
    // pointer the address is compared first, so searching a list of references resolves one.
    bool operator==(const T* other) const {
        return other ? target_ == other && Get() != nullptr : !IsValid();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }

  private:
    static const engine::SceneObject& ObjectOf(const Bare& target) {
        if constexpr (IsObject())
            return target;
        else
            return target.object();
    }

    T* target_ = nullptr;
    engine::ObjectId object_;
    std::uint32_t slot_ = 0;     // index among the object's components
    std::uint32_t handOut_ = 0;  // the entity's pool generation when taken
};

template <class T>
using LifetimeRef = Ref<T, RefScope::Lifetime>;

}  // namespace Tavrin::Entities

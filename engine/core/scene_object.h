#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_id.h"
#include "engine/core/transform.h"

namespace engine {

// A node of the scene graph: name, parent and children, transform, active flag, layer, tag and the
// components it owns. Created and destroyed through the world; pointers stay valid until the end of
// the frame in which the object is destroyed, ids stay safe forever.
class SceneObject {
  public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    // New active object in the current world, appended under parent (or as a root).
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    static void Destroy(SceneObject* object);
    // Destroys the object and its children now.
    static void DestroyImmediate(SceneObject* object);
    // First active object with that name, roots first in creation order, depth first.
    static SceneObject* Find(std::string_view name);

    ObjectId id() const { return id_; }
    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    // Both keep their buffer: a pooled object named again for its next use allocates nothing.
    void SetName(std::string_view name) {
        if (name != name_) ++hierarchyChanges_;
        name_.assign(name);
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Inline: pools and serializers switch every laid and returned object.
    void SetActive(bool active) {
        if (activeSelf_ == active || pendingDestroy_) return;
        activeSelf_ = active;
        PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
    }
    // Scheduled for destruction (Destroy called) or already torn down.
    bool isDestroyed() const { return pendingDestroy_; }

    int layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer != layer_) ++layerChanges_;
        layer_ = layer;
    }
    // Sets the layer here and on every descendant.
    void SetLayerRecursively(int layer);
    // Grows whenever any object's layer changes: what is filed by layer knows when to look again.
    static std::uint64_t layerChanges() { return layerChanges_; }
    // Grows whenever what Find answers, or what a held object resolves to, may change, in any
    // world: an object made, destroyed, renamed, re-parented, moved among its siblings, switched
    // on or off in the hierarchy, or a component removed.
    static std::uint64_t hierarchyChanges() { return hierarchyChanges_; }
    // Grows whenever an object is destroyed or scheduled to be, in any world: whoever holds objects
    // knows whether any of them can be gone since it last looked.
    static std::uint64_t destructions() { return destructions_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_.assign(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    std::span<SceneObject* const> children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Room for that many children, so parenting up to them allocates nothing.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    SceneObject* GetChild(int index) const;
    // Re-parents (nullptr: to the roots). worldPositionStays keeps the world pose.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Child by name, or a "/"-separated path of child names.
    SceneObject* FindChild(std::string_view path) const;
    bool IsChildOf(const SceneObject* ancestor) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // Appends matches of this object and its descendants, depth first, to out.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    std::span<const std::unique_ptr<Component>> components() const { return components_; }
    // Every contact callback some component of this object has taken since the object was made
    // (ContactCallbacks bits; removing a component leaves its bits).
    std::uint8_t contactCallbacks() const { return contactCallbacks_; }
    // Every Component::Groups bit of a component this object has carried (removing one leaves them).
    std::uint8_t groups() const { return groups_; }
    // Runs OnDisable/OnDestroy and removes the component now.
    void DestroyComponent(Component* component);

  private:
    friend class World;
    friend class Component;
    SceneObject(World& world, ObjectId id, std::string name);

    Component& Attach(std::unique_ptr<Component> component);
    // Every change to the component list, or to which components count, goes through here.
    void ForgetLookups() const { lookups_.fill({}); }
    // Inline: most calls (every re-parenting, every switch under an inactive parent) change nothing.
    void PropagateActive(bool parentActive) {
        if ((parentActive && activeSelf_) != activeInHierarchy_) SwitchActive(!activeInHierarchy_);
    }
    // Switches this object's components and then its subtree to nowActive.
    void SwitchActive(bool nowActive);
    void SwitchComponents(bool nowActive);
    // Brings each child, and its subtree, to what this object now is.
    void SwitchChildren();
    void RemoveChild(SceneObject* child);
    // Takes this object from its parent's children (or the roots) to the new parent's.
    void Move(SceneObject* parent);
    void MoveKeepingWorldPose(SceneObject* parent);

    World* world_;
    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline std::uint64_t layerChanges_ = 0;
    static inline std::uint64_t hierarchyChanges_ = 0;
    static inline std::uint64_t destructions_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    std::uint8_t contactCallbacks_ = kNoContacts;
    std::uint8_t groups_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};

    // GetComponent answers, misses included, by type: the scan is a dynamic_cast per component, and a
    // 3D object asked every frame for a component it lacks pays it in full. Fixed size so lookups
    // never allocate; the oldest answer makes room.
    struct Lookup {
        const void* type = nullptr;
        void* found = nullptr;
        // found is every match there is (none when null): GetComponents can answer from it too.
        bool all = false;
    };
    static constexpr std::size_t kLookups = 8;
    mutable std::array<Lookup, kLookups> lookups_{};
    mutable std::uint8_t nextLookup_ = 0;
    template <class T>
    [[gnu::noinline]] void GetComponentsBelow(std::vector<T*>& out, bool includeInactive) const;
    // GetComponents without a remembered answer: out of line, so the answered ask stays small.
    template <class T>
    [[gnu::noinline]] void ScanComponents(std::vector<T*>& out) const;
    void Remember(const void* type, void* found, bool all) const {
        lookups_[nextLookup_] = {type, found, all};
        nextLookup_ = static_cast<std::uint8_t>((nextLookup_ + 1) % kLookups);
    }
};

namespace detail {
// One address per type, the key of the lookups above.
template <class T>
inline constexpr char kLookupKey = 0;

// dynamic_cast<T*> by a component's dynamic type, remembered: a type's answer (and where its T
// part sits) never changes, and a failed cast walks the type's bases comparing names, which
// made the walks over a block's components most of laying and disposing it. Four ways a set,
// spread by a multiplicative hash: an object's types that share a set must all fit, or a walk
// over them in turn pushes out each answer just before it is asked for again.
template <class T>
struct CastMemo {
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = kNotA;
    };
    static constexpr std::size_t kWays = 4;
    static constexpr int kSetBits = 4;
    using Set = std::array<Entry, kWays>;
    static inline std::array<Set, std::size_t{1} << kSetBits> sets{};
    // Casts worked out in full rather than remembered.
    static inline std::size_t workedOut = 0;
    static Set& SetOf(const std::type_info* type) {
        const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type));
        return sets[static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSetBits))];
    }
};

template <class T>
T* CastComponent(Component* c) {
    using Memo = CastMemo<T>;
    const std::type_info* type = &typeid(*c);
    typename Memo::Set& set = Memo::SetOf(type);
    for (const typename Memo::Entry& entry : set) {
        if (entry.type != type) continue;
        return entry.offset == Memo::kNotA ? nullptr
                                           : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + entry.offset);
    }
    T* t = dynamic_cast<T*>(c);
    ++Memo::workedOut;
    // The newest answer goes first and the oldest makes room.
    for (std::size_t i = Memo::kWays - 1; i > 0; --i) set[i] = set[i - 1];
    set[0] = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : Memo::kNotA};
    return t;
}
}  // namespace detail

namespace detail {
// The contact callbacks T overrides. Where T does not, its name still means Component's member, of
// Component's member type; one T cannot take the address of (a private override) counts as taken.
template <class T>
constexpr std::uint8_t ContactCallbacksOf() {
    using Collision = void (Component::*)(const physics::Collision&);
    using Trigger = void (Component::*)(physics::Collider&);
    std::uint8_t bits = kNoContacts;
    const auto take = [&bits](bool kept, ContactCallbacks bit) {
        if (!kept) bits = static_cast<std::uint8_t>(bits | bit);
    };
    take(
        requires { requires std::is_same_v<decltype(&T::OnCollisionEnter), Collision>; }, kCollisionEnter);
    take(
        requires { requires std::is_same_v<decltype(&T::OnCollisionStay), Collision>; }, kCollisionStay);
    take(
        requires { requires std::is_same_v<decltype(&T::OnCollisionExit), Collision>; }, kCollisionExit);
    take(
        requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), Trigger>; }, kTriggerEnter);
    take(
        requires { requires std::is_same_v<decltype(&T::OnTriggerStay), Trigger>; }, kTriggerStay);
    take(
        requires { requires std::is_same_v<decltype(&T::OnTriggerExit), Trigger>; }, kTriggerExit);
    return bits;
}
}  // namespace detail

namespace detail {
// Whether T overrides Start, told as ContactCallbacksOf tells the contact callbacks.
template <class T>
constexpr bool OverridesStart() {
    return !requires {
        requires std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    };
}
}  // namespace detail

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    static_cast<Component&>(ref).contactCallbacks_ = detail::ContactCallbacksOf<T>();
    // A class without a Start of its own counts as started: switching it on then queues nothing.
    if constexpr (!detail::OverridesStart<T>())
        static_cast<Component&>(ref).SetLife(Component::Life::kStarted, true);
    Attach(std::move(component));
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    const void* type = &detail::kLookupKey<T>;
    for (const Lookup& l : lookups_)
        if (l.type == type) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (const auto& c : components_)
        if (!c->InLife(Component::Life::kDestroyed))
            if (auto* t = detail::CastComponent<T>(c.get())) {
                found = t;
                break;
            }
    Remember(type, const_cast<void*>(static_cast<const void*>(found)), found == nullptr);
    return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    // Most objects carry at most one of a kind: physics asks each body's object for its colliders
    // at every lay, and the answer stands until the component list changes.
    const void* type = &detail::kLookupKey<T>;
    for (const Lookup& l : lookups_)
        if (l.type == type) {
            if (!l.all) break;
            if (l.found) out.push_back(static_cast<T*>(l.found));
            return;
        }
    ScanComponents<T>(out);
}

template <class T>
void SceneObject::ScanComponents(std::vector<T*>& out) const {
    const std::size_t before = out.size();
    for (const auto& c : components_)
        if (!c->InLife(Component::Life::kDestroyed))
            if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    if (out.size() - before > 1) return;
    const void* type = &detail::kLookupKey<T>;
    void* found = out.size() > before ? const_cast<void*>(static_cast<const void*>(out.back())) : nullptr;
    // GetComponent's answer, if it gave one, is the same match, now known to be the only one. No
    // answer is added: one more would push out another, which its next ask would pay to find.
    for (Lookup& l : lookups_)
        if (l.type == type) {
            l = {type, found, true};
            return;
        }
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    // A leaf (a body's own object, mostly) is answered inline.
    if (!children_.empty()) GetComponentsBelow<T>(out, includeInactive);
}

template <class T>
void SceneObject::GetComponentsBelow(std::vector<T*>& out, bool includeInactive) const {
    for (SceneObject* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

// Inline: bodies, colliders and renderers ask for these many times a lay.
inline Transform& Component::transform() const {
    return object_->transform();
}

inline World& Component::world() const {
    return object_->world();
}

inline bool Component::isActiveAndEnabled() const {
    return InLife(Life::kEnabled) && object_ && object_->activeInHierarchy();
}

}  // namespace engine

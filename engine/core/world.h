#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/core/routine.h"

namespace engine {

class Component;
class SceneObject;

// Owns every scene object and drives the component lifecycle and the routines. One world is
// current at a time; SceneObject::Create and friends use it.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();
    // A number no other world of the process has had; never 0. Whoever keeps objects of a world
    // past a frame can keep its serial and ask whether that world still exists.
    std::uint64_t serial() const { return serial_; }
    static bool IsAlive(std::uint64_t serial);

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // The object behind an id, or nullptr when it is gone.
    SceneObject* Resolve(ObjectId id) const;
    std::span<SceneObject* const> roots() const { return roots_; }
    void Destroy(SceneObject* object);
    void DestroyImmediate(SceneObject* object);
    std::size_t objectCount() const { return liveObjects_; }

    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    std::size_t routineCount() const { return liveRoutines_; }

    // Frame steps, called by the main loop in its fixed order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void FlushDestroyed();
    // While paused, the fixed step calls no component's FixedUpdate: for a world that nobody watches
    // and no rule reads. Default: not paused.
    void SetFixedUpdatesPaused(bool paused) { fixedUpdatesPaused_ = paused; }
    bool fixedUpdatesPaused() const { return fixedUpdatesPaused_; }
    void BroadcastFocus(bool hasFocus);
    void BroadcastPause(bool paused);
    void BroadcastQuit();

  private:
    friend class SceneObject;
    friend class Component;

    enum List { kUpdateList, kLateList, kFixedList, kAppList, kListCount };
    static constexpr std::size_t kListReserve = 2048;

    void Register(Component& c);
    void Unregister(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void Compact(List list);
    void AddRoot(SceneObject* o);
    void RemoveRoot(SceneObject* o);
    void Free(SceneObject* o);
    template <class Fn>
    void ForEachIn(List list, Fn&& fn);

    struct RoutineSlot {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 1;
        bool running = false;
        bool stopRequested = false;
        // Counted in its owner's routines_: until it ends or is asked to stop, while the owner
        // surely stands.
        bool counted = false;
    };
    void EndRoutine(std::size_t index);
    // Runs a routine until its next wait; ends it when it finishes or throws.
    void Step(std::size_t index);

    std::vector<std::unique_ptr<SceneObject>> slots_;
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveObjects_ = 0;
    std::vector<SceneObject*> roots_;
    std::vector<ObjectId> pendingDestroy_;

    std::vector<Component*> lists_[kListCount];
    bool listDirty_[kListCount] = {};
    std::vector<Component*> pendingStart_;

    std::vector<RoutineSlot> routines_;
    std::vector<std::uint32_t> freeRoutines_;
    std::size_t liveRoutines_ = 0;

    World* previous_ = nullptr;
    std::uint64_t serial_ = 0;
    bool fixedUpdatesPaused_ = false;
};

// Here so that every reference's read inlines it: refs are resolved many times a frame.
inline SceneObject* World::Resolve(ObjectId id) const {
    if (!id.IsValid() || id.index >= slots_.size() || generations_[id.index] != id.generation) return nullptr;
    return slots_[id.index].get();
}

}  // namespace engine

#include "engine/core/component.h"

namespace engine {

// Here so that switching an object on or off inlines them: a block's lay and disposal switch every
// one of its components, and most of them take no per-frame call.
inline void World::Enable(Component& c) {
    c.SetLife(Component::Life::kLive, true);
    if (c.callbacks_ != kNoCallbacks) Register(c);
    if (!c.InLife(Component::Life::kStarted)) pendingStart_.push_back(&c);
    c.OnEnable();
}

inline void World::Disable(Component& c) {
    c.SetLife(Component::Life::kLive, false);
    if (c.callbacks_ != kNoCallbacks) Unregister(c);
    c.OnDisable();
}

}  // namespace engine

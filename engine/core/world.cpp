/*
 * Creates and frees scene objects, calls component callbacks phase by phase and resumes coroutines
 * once their wait is over. Objects and routines live in reusable slots whose generation number
 * moves on when the occupant goes, so an old id no longer matches. Destroy only marks and queues
 * an object; FlushDestroyed later hands it to DestroyImmediate, which runs the callbacks before
 * Free releases the memory. Callbacks may change the lists being walked: a removal leaves a null
 * in place, and the gaps close after the walk.
 */
#include "engine/core/world.h"

#include <spdlog/spdlog.h>
#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/slots.h"
#include "engine/core/time.h"

namespace engine {
namespace {
World* g_current = nullptr;
std::uint64_t g_lastSerial = 0;

// The serials of the worlds that exist now: one, or a few in tests.
std::vector<std::uint64_t>& LiveSerials() {
    static std::vector<std::uint64_t> serials;
    return serials;
}
}  // namespace

World::World() : previous_(g_current), serial_(++g_lastSerial) {
    // Room for a race's worth of live components, so a busier stretch than any before it does not
    // grow the lists mid-race.
    for (auto& list : lists_) list.reserve(kListReserve);
    pendingStart_.reserve(kListReserve);
    g_current = this;
    LiveSerials().push_back(serial_);
}

// Each pass removes one root with its subtree, and a root created by a callback is picked up too.
// Routines go afterwards because freeing a component still reads the routine slots.
World::~World() {
    while (!roots_.empty()) DestroyImmediate(roots_.back());
    for (auto& slot : routines_)
        if (slot.handle) slot.handle.destroy();
    if (g_current == this) g_current = previous_;
    std::erase(LiveSerials(), serial_);
}

bool World::IsAlive(std::uint64_t serial) {
    const auto& live = LiveSerials();
    return std::find(live.begin(), live.end(), serial) != live.end();
}

World& World::Current() {
    ENGINE_ASSERT(g_current, "no world is current");
    return *g_current;
}

World* World::CurrentOrNull() {
    return g_current;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    const std::uint32_t index = TakeSlot(freeSlots_, slots_);
    if (index == generations_.size()) generations_.push_back(0);
    std::uint32_t generation = ++generations_[index];
    if (generation == 0) generation = ++generations_[index];  // 0 stays the null id
    slots_[index].reset(new SceneObject(*this, ObjectId{index, generation}, std::move(name)));
    SceneObject* object = slots_[index].get();
    ++liveObjects_;
    ++SceneObject::hierarchyChanges_;
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(object);
        object->activeInHierarchy_ = parent->activeInHierarchy_;
        object->layer_ = parent->layer_;
    } else {
        AddRoot(object);
    }
    return object;
}

void World::AddRoot(SceneObject* o) {
    roots_.push_back(o);
}

void World::RemoveRoot(SceneObject* o) {
    auto it = std::find(roots_.begin(), roots_.end(), o);
    if (it != roots_.end()) roots_.erase(it);
}

void World::Destroy(SceneObject* object) {
    if (!object || object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    ++SceneObject::hierarchyChanges_;
    ++SceneObject::destructions_;
    // The id is queued, not the pointer: if the object is freed before its turn in the flush, as a
    // child queued along with its parent is, the id resolves to nullptr and is skipped.
    pendingDestroy_.push_back(object->id());
}

void World::DestroyImmediate(SceneObject* object) {
    if (!object) return;
    object->pendingDestroy_ = true;
    ++SceneObject::hierarchyChanges_;
    ++SceneObject::destructions_;
    // Leave the hierarchy first so OnDisable sees the object as going away.
    if (object->activeInHierarchy_) {
        object->activeSelf_ = false;
        object->PropagateActive(false);
    }
    struct Walk {
        static void Destroy(SceneObject* o) {
            for (auto& c : o->components_) {
                if (c->InLife(Component::Life::kDestroyed)) continue;
                // Marked before OnDestroy runs, so a nested destruction that reaches this
                // component again skips it.
                c->SetLife(Component::Life::kDestroyed, true);
                o->ForgetLookups();
                if (c->InLife(Component::Life::kAwoken)) c->OnDestroy();
            }
            // The size is read again on each turn, so a child added by an OnDestroy is destroyed
            // too.
            for (std::size_t i = 0; i < o->children_.size(); ++i) Destroy(o->children_[i]);
        }
    };
    Walk::Destroy(object);
    if (object->parent_)
        object->parent_->RemoveChild(object);
    else
        RemoveRoot(object);
    object->parent_ = nullptr;
    Free(object);
}

void World::Free(SceneObject* o) {
    for (SceneObject* child : o->children_) {
        child->parent_ = nullptr;
        Free(child);
    }
    o->children_.clear();
    for (auto& c : o->components_) {
        StopRoutines(*c);
        // Nulled, not erased, because RunStarts may be walking this list by index. This list and
        // the routine slots hold raw component pointers, which must go before the slot is reset
        // below.
        std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(), static_cast<Component*>(nullptr));
    }
    std::uint32_t index = o->id().index;
    slots_[index].reset();
    // For example, the first object in slot 5 has generation 1; freeing it stores 2 and the next
    // object gets 3, so the id {5, 1} does not resolve to the newcomer.
    ++generations_[index];
    freeSlots_.push_back(index);
    --liveObjects_;
}

void World::FlushDestroyed() {
    // Destroying may schedule more destruction; take the list as it grows.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i)
        if (SceneObject* o = Resolve(pendingDestroy_[i])) DestroyImmediate(o);
    pendingDestroy_.clear();
}

void World::Register(Component& c) {
    // Must follow the order of the List enum, since k indexes this table, lists_ and listSlot_
    // alike.
    static constexpr std::uint32_t kBits[kListCount] = {kUpdate, kLateUpdate, kFixedUpdate,
                                                        kApplicationEvents};
    for (int k = 0; k < kListCount; ++k) {
        if ((c.callbacks_ & kBits[k]) && c.listSlot_[k] < 0) {
            c.listSlot_[k] = static_cast<int>(lists_[k].size());
            lists_[k].push_back(&c);
        }
    }
}

void World::Unregister(Component& c) {
    for (int k = 0; k < kListCount; ++k) {
        if (c.listSlot_[k] >= 0) {
            lists_[k][c.listSlot_[k]] = nullptr;
            c.listSlot_[k] = -1;
            listDirty_[k] = true;
        }
    }
}

// Keeps the order and rewrites each stored slot to match: [A, null, B] becomes [A, B], and B's
// slot goes from 2 to 1.
void World::Compact(List list) {
    auto& v = lists_[list];
    std::size_t out = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i]) continue;
        v[i]->listSlot_[list] = static_cast<int>(out);
        v[out++] = v[i];
    }
    v.resize(out);
    listDirty_[list] = false;
}

template <class Fn>
void World::ForEachIn(List list, Fn&& fn) {
    auto& v = lists_[list];
    // Components registered during the walk lie past n and wait for the next one. The check
    // against v.size() is needed because a nested walk of the same list may compact it.
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n && i < v.size(); ++i)
        if (Component* c = v[i]) fn(*c);
    if (listDirty_[list]) Compact(list);
}

void World::RunStarts() {
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // Passes only a component that is live and not yet started. One enabled, disabled and
        // enabled again is queued twice, and its second entry fails here. One that is disabled now
        // is dropped; Enable queues it again.
        if (!c || (c->life_ & (Component::Life::kLive | Component::Life::kStarted)) != Component::Life::kLive)
            continue;
        c->SetLife(Component::Life::kStarted, true);
        c->Start();
    }
    pendingStart_.clear();
}

void World::RunFixedUpdate() {
    if (fixedUpdatesPaused_) return;
    ForEachIn(kFixedList, [](Component& c) { c.FixedUpdate(); });
}

void World::RunUpdate() {
    ForEachIn(kUpdateList, [](Component& c) { c.Update(); });
}

void World::RunLateUpdate() {
    ForEachIn(kLateList, [](Component& c) { c.LateUpdate(); });
}

void World::BroadcastFocus(bool hasFocus) {
    ForEachIn(kAppList, [&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void World::BroadcastPause(bool paused) {
    ForEachIn(kAppList, [&](Component& c) { c.OnApplicationPause(paused); });
}

void World::BroadcastQuit() {
    ForEachIn(kAppList, [](Component& c) { c.OnApplicationQuit(); });
}

RoutineId World::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const std::size_t index = TakeSlot(freeRoutines_, routines_);
    RoutineSlot& slot = routines_[index];
    slot.handle = handle;
    slot.owner = &owner;
    slot.counted = true;
    ++owner.routines_;
    ++liveRoutines_;
    // Taken before Step, which may finish the routine and raise the slot's generation, so the id
    // returned can already be out of date.
    RoutineId id{static_cast<std::uint32_t>(index), slot.generation};
    Step(index);
    return id;
}

void World::Step(std::size_t index) {
    Routine::Handle handle = routines_[index].handle;
    routines_[index].running = true;
    handle.resume();
    // Fetched again after the resume: a routine that starts another can grow routines_ and leave
    // an earlier reference dangling.
    RoutineSlot& slot = routines_[index];
    slot.running = false;
    auto& promise = handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            spdlog::error("routine on <b>{}</b> failed: {}", slot.owner ? slot.owner->object().name() : "?",
                          e.what());
        } catch (...) {
            spdlog::error("routine on <b>{}</b> failed", slot.owner ? slot.owner->object().name() : "?");
        }
        EndRoutine(index);
    } else if (handle.done() || slot.stopRequested) {
        EndRoutine(index);
    }
}

void World::EndRoutine(std::size_t index) {
    RoutineSlot& slot = routines_[index];
    if (!slot.handle) return;
    // The count drops before the running check because a routine stopped from inside itself may
    // outlive its owner; clearing counted keeps the later call from touching that owner.
    if (slot.counted) {
        --slot.owner->routines_;
        slot.counted = false;
    }
    if (slot.running) {
        // Stopped from inside itself: finish once it suspends.
        slot.stopRequested = true;
        return;
    }
    slot.handle.destroy();
    slot.handle = {};
    slot.owner = nullptr;
    slot.stopRequested = false;
    if (++slot.generation == 0) slot.generation = 1;
    freeRoutines_.push_back(static_cast<std::uint32_t>(index));
    --liveRoutines_;
}

void World::StopRoutine(RoutineId id) {
    if (id.index < routines_.size() && routines_[id.index].generation == id.generation) EndRoutine(id.index);
}

void World::StopRoutines(const Component& owner) {
    // The owner's count ends the scan early: with no routines it looks at no slot, and with two it
    // stops after the second.
    for (std::size_t i = 0; i < routines_.size() && owner.routines_ > 0; ++i)
        if (routines_[i].handle && routines_[i].owner == &owner) EndRoutine(i);
}

void World::RunRoutines() {
    const std::int64_t frame = Time::frameCount();
    const double time = Time::time();
    const double unscaled = Time::unscaledTime();
    // A routine started during this pass has already run to its first wait. In a slot past n it is
    // next checked in the following call; in a reused slot further on, still in this one.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineSlot& slot = routines_[i];
        if (slot.handle && !slot.running && slot.handle.promise().Ready(frame, time, unscaled)) Step(i);
    }
}

}  // namespace engine

#pragma once

#include <cstdint>

#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
namespace physics {
struct Collision;
class Collider;
}  // namespace physics

// Which per-frame calls a component takes part in; set in the constructor with Wants().
enum Callbacks : std::uint32_t {
    kNoCallbacks = 0,
    kUpdate = 1u << 0,
    kLateUpdate = 1u << 1,
    kFixedUpdate = 1u << 2,
    kApplicationEvents = 1u << 3,  // focus, pause, quit
};

// The contact callbacks a component's class overrides: physics delivers a contact only to the
// components that take its kind. AddComponent reads them off the class.
enum ContactCallbacks : std::uint8_t {
    kNoContacts = 0,
    kCollisionEnter = 1u << 0,
    kCollisionStay = 1u << 1,
    kCollisionExit = 1u << 2,
    kTriggerEnter = 1u << 3,
    kTriggerStay = 1u << 4,
    kTriggerExit = 1u << 5,
};

// A piece of behaviour or data on one scene object. The object owns it. Lifecycle, in order:
// Awake (the first time the object is active), OnEnable, Start (before its first update), the
// per-frame calls it Wants(), OnDisable (object deactivated, component disabled or destroyed), and
// OnDestroy (only when Awake ran).
class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    inline Transform& transform() const;
    inline World& world() const;

    bool enabled() const { return InLife(Life::kEnabled); }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    inline bool isActiveAndEnabled() const;
    // The contact callbacks this component's class overrides (ContactCallbacks bits).
    std::uint8_t contactCallbacks() const { return contactCallbacks_; }
    // Bits a higher layer gives kinds of its own, gathered on the object as the component joins
    // it (SceneObject::groups): a walk for one kind passes over objects that never carried it.
    virtual std::uint8_t Groups() const { return 0; }

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component: it runs now up to its first wait, then resumes
    // once per frame after the update step. It ends with the routine, StopRoutine, or when the
    // object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnCollisionEnter(const physics::Collision&) {}
    virtual void OnCollisionStay(const physics::Collision&) {}
    virtual void OnCollisionExit(const physics::Collision&) {}
    virtual void OnTriggerEnter(physics::Collider&) {}
    virtual void OnTriggerStay(physics::Collider&) {}
    virtual void OnTriggerExit(physics::Collider&) {}

    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  protected:
    void Wants(std::uint32_t callbacks) { callbacks_ |= callbacks; }

  private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    std::uint32_t callbacks_ = kNoCallbacks;
    std::uint8_t contactCallbacks_ = kNoContacts;
    // The lifecycle in one byte: switching an object on or off tells with one test whether a
    // component only needs its OnEnable or OnDisable.
    struct Life {
        static constexpr std::uint8_t kEnabled = 1u << 0;
        static constexpr std::uint8_t kAwoken = 1u << 1;
        static constexpr std::uint8_t kStarted = 1u << 2;
        static constexpr std::uint8_t kLive = 1u << 3;  // between OnEnable and OnDisable
        static constexpr std::uint8_t kDestroyed = 1u << 4;
    };
    bool InLife(std::uint8_t flag) const { return (life_ & flag) != 0; }
    void SetLife(std::uint8_t flag, bool on) {
        life_ = static_cast<std::uint8_t>(on ? life_ | flag : life_ & ~flag);
    }
    std::uint8_t life_ = Life::kEnabled;
    // Positions in the world's per-frame lists, -1 when absent.
    int listSlot_[4] = {-1, -1, -1, -1};
    // Routines it owns that are neither ended nor asked to stop: switching off a component without
    // any looks through no routine.
    std::uint32_t routines_ = 0;
};

}  // namespace engine

// Components are always used with their objects; this keeps either include order complete.
#include "engine/core/scene_object.h"

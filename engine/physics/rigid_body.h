#pragma once

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine::physics {

namespace detail {
struct BodyState;
class BulletWorld;
}  // namespace detail

// Axes a body may not move or turn along; combine with |.
enum Constraints : std::uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// How AddForce and friends treat their vector.
enum class ForceMode {
    Force,           // N, spread over the step
    Acceleration,    // m/s², ignores mass, over the step
    Impulse,         // N·s, at once
    VelocityChange,  // m/s, at once, ignores mass
};

// How the transform shows a dynamic body between physics steps: at the last step's pose, between
// the last two steps (one step behind), or ahead along its velocity.
enum class Interpolation { None, Interpolate, Extrapolate };

// Discrete tests overlaps once per step; the continuous modes sweep fast bodies so they cannot pass
// through thin geometry in one step.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// A simulated body: the colliders on its object and on descendants without a body of their own move
// with it. Dynamic bodies are moved by the simulation and write their pose back to the transform
// after each step; kinematic bodies follow their transform and push dynamic ones. Moving the
// transform of either kind teleports the body at the next step.
class RigidBody : public Component {
  public:
    RigidBody();
    ~RigidBody() override;

    // kg, > 0. Default 1.
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear damping per second, ≥ 0. Default 0.
    float drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag < 0.f ? 0.f : drag; }
    // Angular damping per second, ≥ 0. Default 0.05.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag < 0.f ? 0.f : drag; }
    // Default true.
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Moved by its transform, not by forces. Default false.
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    // Off: the body's colliders touch nothing and casts still see them. Default true.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect);
    std::uint32_t constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t constraints);
    bool freezeRotation() const { return (constraints_ & kFreezeRotation) == kFreezeRotation; }
    void SetFreezeRotation(bool freeze);
    Interpolation interpolation() const { return interpolation_; }
    void SetInterpolation(Interpolation mode) { interpolation_ = mode; }
    // Default Discrete.
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // rad/s cap of the angular speed. Default 7.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float value) { maxAngularVelocity_ = value; }
    // Speeds (m/s, rad/s) below which the body may fall asleep. Default 0.005 (energy per kg as speed²).
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float value);

    // World m/s.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    // World rad/s.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    // Local position of the centre of mass; computed from the colliders until set.
    glm::vec3 centerOfMass() const;
    void SetCenterOfMass(const glm::vec3& local);
    glm::vec3 worldCenterOfMass() const;
    // Back to the centre of mass of the colliders' volumes.
    void ResetCenterOfMass();
    // Diagonal inertia (kg·m²) about the centre of mass; computed from the colliders until set.
    glm::vec3 inertiaTensor() const;
    void SetInertiaTensor(const glm::vec3& diagonal);
    void ResetInertiaTensor();

    // Pose of the body as the simulation has it (equals the transform after each step).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Teleports the body (and its transform) now.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // Pushes away from `position` with `force` falling off linearly to zero at `radius` (0: no
    // falloff); upwardsModifier lowers the apparent centre so the push lifts.
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class detail::BulletWorld;
    void Apply();  // pushes the settings above into Bullet

    std::unique_ptr<detail::BodyState> state_;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.f;
    float sleepThreshold_ = 0.005f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    bool customCenterOfMass_ = false;
    bool customInertia_ = false;
    std::uint32_t constraints_ = kConstraintsNone;
    Interpolation interpolation_ = Interpolation::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
    glm::vec3 velocity_{0.f};
    glm::vec3 angularVelocity_{0.f};
    glm::vec3 centerOfMass_{0.f};
    glm::vec3 inertia_{1.f};
};

}  // namespace engine::physics

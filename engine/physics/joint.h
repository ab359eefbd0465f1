#pragma once

#include <limits>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine::physics {

class RigidBody;
namespace detail {
struct JointState;
class BulletWorld;
}  // namespace detail

// A limit of a joint axis: degrees for angles, units for distances.
struct SoftJointLimit {
    float limit = 0.f;
    float bounciness = 0.f;       // 0..1
    float contactDistance = 0.f;  // stored
};

// Springiness of a limit (stored; Bullet limits are stiff).
struct SoftJointLimitSpring {
    float spring = 0.f;
    float damper = 0.f;
};

struct JointLimits {
    float min = 0.f;  // degrees
    float max = 0.f;  // degrees
    float bounciness = 0.f;
    float bounceMinVelocity = 0.f;
    float contactDistance = 0.f;
};

// Pulls a hinge toward targetPosition (degrees) with up to spring (N·m per degree of error); it
// closes spring/damper of the error per second. Ignored while the motor is on.
struct JointSpring {
    float spring = 0.f;
    float damper = 0.f;
    float targetPosition = 0.f;
};

// Drives a hinge at targetVelocity (degrees/s) with at most `force` (N·m).
struct JointMotor {
    float targetVelocity = 0.f;
    float force = 0.f;
    bool freeSpin = false;
};

struct JointDrive {
    float positionSpring = 0.f;
    float positionDamper = 0.f;
    float maximumForce = std::numeric_limits<float>::max();
};

// Ties the body on this object to connectedBody (nullptr: to the world). Anchors are in the local
// space of each object; with autoConfigureConnectedAnchor the connected anchor is taken from where
// the anchor is when the joint is built. Changing a setting rebuilds the joint at the next step.
class Joint : public Component {
  public:
    Joint();
    ~Joint() override;

    RigidBody* connectedBody() const { return connectedBody_; }
    void SetConnectedBody(RigidBody* body);
    // Local to this object. Default zero.
    const glm::vec3& anchor() const { return anchor_; }
    void SetAnchor(const glm::vec3& anchor);
    // Local to the connected body's object, or world when there is none.
    const glm::vec3& connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const glm::vec3& anchor);
    // Default true.
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    // Primary axis, local to this object. Default (1, 0, 0).
    const glm::vec3& axis() const { return axis_; }
    void SetAxis(const glm::vec3& axis);
    // The joint breaks (and disables itself) above this force (N) or torque (N·m). Default infinite.
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float force);
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float torque);
    // Whether the two joined bodies collide with each other. Default false.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);
    // Stored for content.
    bool enablePreprocessing = true;
    float massScale = 1.f;
    float connectedMassScale = 1.f;

    // True once the joint broke; it stays disabled.
    bool broken() const { return broken_; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    void Rebuild();
    detail::JointState& jointState() const { return *state_; }

  private:
    friend class detail::BulletWorld;
    std::unique_ptr<detail::JointState> state_;
    RigidBody* connectedBody_ = nullptr;
    glm::vec3 anchor_{0.f};
    glm::vec3 connectedAnchor_{0.f};
    glm::vec3 axis_{1.f, 0.f, 0.f};
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    bool broken_ = false;
};

class FixedJoint : public Joint {};

// One rotational degree of freedom about `axis`.
class HingeJoint : public Joint {
  public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    const JointLimits& limits() const { return limits_; }
    void SetLimits(const JointLimits& limits);
    bool useSpring() const { return useSpring_; }
    void SetUseSpring(bool use);
    const JointSpring& spring() const { return spring_; }
    void SetSpring(const JointSpring& spring) { spring_ = spring; }
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    const JointMotor& motor() const { return motor_; }
    void SetMotor(const JointMotor& motor);
    // Current angle in degrees from the pose the joint was built in.
    float angle() const;
    // Degrees per second about the axis.
    float velocity() const;

  private:
    friend class detail::BulletWorld;
    JointLimits limits_;
    JointSpring spring_;
    JointMotor motor_;
    bool useLimits_ = false;
    bool useSpring_ = false;
    bool useMotor_ = false;
};

// Ragdoll limb: twist about `axis` within [lowTwistLimit, highTwistLimit], swing within
// swing1Limit about swingAxis and swing2Limit about the third axis. Degrees.
class CharacterJoint : public Joint {
  public:
    CharacterJoint();
    const glm::vec3& swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const glm::vec3& axis);
    SoftJointLimit lowTwistLimit{-20.f};
    SoftJointLimit highTwistLimit{70.f};
    SoftJointLimit swing1Limit{40.f};
    SoftJointLimit swing2Limit{40.f};
    SoftJointLimitSpring twistLimitSpring;
    SoftJointLimitSpring swingLimitSpring;
    bool enableProjection = false;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.f;
    // Call after changing the limits above.
    void LimitsChanged() { Rebuild(); }

  private:
    glm::vec3 swingAxis_{0.f, 1.f, 0.f};
};

enum class JointMotion { Locked, Limited, Free };

// Six degrees of freedom, each locked, limited or free, in the frame of axis and secondaryAxis.
// Drives are stored for content; limits are simulated.
class ConfigurableJoint : public Joint {
  public:
    glm::vec3 secondaryAxis{0.f, 1.f, 0.f};
    JointMotion xMotion = JointMotion::Free;
    JointMotion yMotion = JointMotion::Free;
    JointMotion zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;
    SoftJointLimit linearLimit;
    SoftJointLimit lowAngularXLimit;
    SoftJointLimit highAngularXLimit;
    SoftJointLimit angularYLimit;
    SoftJointLimit angularZLimit;
    SoftJointLimitSpring linearLimitSpring;
    SoftJointLimitSpring angularXLimitSpring;
    SoftJointLimitSpring angularYZLimitSpring;
    JointDrive xDrive, yDrive, zDrive, angularXDrive, angularYZDrive, slerpDrive;
    glm::vec3 targetPosition{0.f};
    glm::vec3 targetVelocity{0.f};
    glm::quat targetRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 targetAngularVelocity{0.f};
    int rotationDriveMode = 0;  // 0 X and YZ, 1 slerp
    int projectionMode = 0;     // 0 none, 1 position and rotation
    float projectionDistance = 0.1f;
    float projectionAngle = 180.f;
    bool configuredInWorldSpace = false;
    bool swapBodies = false;
    // Call after changing the motions or limits above.
    void SettingsChanged() { Rebuild(); }
};

}  // namespace engine::physics

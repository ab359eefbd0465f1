#pragma once

#include <limits>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh.h"
#include "serializer/base_serializer.h"
#include "serializer/engine_serializers/value_groups.h"

namespace Tavrin::Serialization {

// The keys every collider record stores. The physics material path is stored and inert: our
// colliders take friction and bounciness values, not material assets.
struct ColliderKeys {
    bool enabled = true;
    bool isTrigger = false;
    float contactOffset = 0.01f;
    std::string sharedMaterialPath;
    std::string tag = "Untagged";
    std::string name;
};

class BoxColliderSerializer : public SerializerOf<BoxColliderSerializer, engine::physics::BoxCollider>,
                              public ColliderKeys {
  public:
    static constexpr const char* kKey = "BoxCollider";
    static constexpr bool kAuthored = true;
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};

    static const ComponentTable<BoxColliderSerializer, Component>& Table();
    // The table's application written out (see SerializerOf::Deserialize).
    void ApplyTo(engine::physics::BoxCollider& collider, bool textsInPlace) const;
};

// Inline, so the record's Deserialize takes it in: applied to every piece at every lay.
inline void BoxColliderSerializer::ApplyTo(engine::physics::BoxCollider& collider, bool textsInPlace) const {
    if (collider.center() != center) collider.SetCenter(center);
    if (collider.size() != size) collider.SetSize(size);
    collider.SetEnabled(enabled);
    if (collider.isTrigger() != isTrigger) collider.SetTrigger(isTrigger);
    collider.SetContactOffset(contactOffset);
    if (textsInPlace) return;
    ObjectTag().Set(collider, tag);
    ObjectName().Set(collider, name);
}

class SphereColliderSerializer
    : public SerializerOf<SphereColliderSerializer, engine::physics::SphereCollider>,
      public ColliderKeys {
  public:
    static constexpr const char* kKey = "SphereCollider";
    static constexpr bool kAuthored = true;
    glm::vec3 center{0.f};
    float radius = 0.5f;

    static const ComponentTable<SphereColliderSerializer, Component>& Table();
};

class CapsuleColliderSerializer
    : public SerializerOf<CapsuleColliderSerializer, engine::physics::CapsuleCollider>,
      public ColliderKeys {
  public:
    static constexpr const char* kKey = "CapsuleCollider";
    static constexpr bool kAuthored = true;
    glm::vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    static const ComponentTable<CapsuleColliderSerializer, Component>& Table();
};

// A rigid body. The stored centre of mass and inertia are inert: Finish resets them to what the
// colliders give; maxDepenetrationVelocity and the solver iteration counts are stored and inert.
class RigidBodySerializer : public SerializerOf<RigidBodySerializer, engine::physics::RigidBody> {
  public:
    static constexpr const char* kKey = "RigidBody";
    static constexpr bool kAuthored = true;
    glm::vec3 velocity{0.f};
    glm::vec3 angularVelocity{0.f};
    float drag = 0.f;
    float angularDrag = 0.05f;
    float mass = 1.f;
    bool useGravity = true;
    float maxDepenetrationVelocity = 1e32f;
    bool isKinematic = false;
    bool freezeRotation = false;
    std::uint32_t constraints = 0;
    int collisionDetectionMode = 0;
    glm::vec3 centerOfMass{0.f};
    glm::quat inertiaTensorRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 inertiaTensor{1.f};
    bool detectCollisions = true;
    int interpolation = 0;
    int solverIterations = 6;
    float sleepThreshold = 0.005f;
    float maxAngularVelocity = 7.f;
    int solverVelocityIterations = 1;
    std::string tag = "Untagged";
    std::string name;

    static const ComponentTable<RigidBodySerializer, Component>& Table();
    // The table's application written out (see SerializerOf::Deserialize).
    void ApplyTo(engine::physics::RigidBody& body, bool textsInPlace) const;
    void Finish(engine::physics::RigidBody& body) {
        body.ResetCenterOfMass();
        body.ResetInertiaTensor();
    }
};

inline void RigidBodySerializer::ApplyTo(engine::physics::RigidBody& body, bool textsInPlace) const {
    using engine::physics::CollisionDetectionMode;
    using engine::physics::Interpolation;
    body.SetVelocity(velocity);
    body.SetAngularVelocity(angularVelocity);
    body.SetDrag(drag);
    body.SetAngularDrag(angularDrag);
    body.SetMass(mass);
    body.SetUseGravity(useGravity);
    body.SetKinematic(isKinematic);
    body.SetConstraints(constraints);
    body.SetFreezeRotation(freezeRotation);
    body.SetCollisionDetectionMode(static_cast<CollisionDetectionMode>(collisionDetectionMode));
    body.SetDetectCollisions(detectCollisions);
    body.SetInterpolation(static_cast<Interpolation>(interpolation));
    body.SetSleepThreshold(sleepThreshold);
    body.SetMaxAngularVelocity(maxAngularVelocity);
    if (textsInPlace) return;
    ObjectTag().Set(body, tag);
    ObjectName().Set(body, name);
}

// The mesh of a render mesh asset as collision triangles; convex and the mesh reach our collider,
// cookingOptions is stored and inert.
class MeshColliderSerializer : public SerializerOf<MeshColliderSerializer, engine::physics::MeshCollider>,
                               public ColliderKeys {
  public:
    static constexpr const char* kKey = "MeshCollider";
    std::string sharedMeshPath;
    bool convex = false;
    int cookingOptions = 30;
    std::shared_ptr<const engine::physics::CollisionMesh> sharedMesh;

    // Loads the render mesh and copies its triangles once per preparation.
    void Load() override;
    void Unload() override { sharedMesh.reset(); }
    static const ComponentTable<MeshColliderSerializer, Component>& Table();
};

// The keys every joint record stores; massScale, connectedMassScale and enablePreprocessing are
// kept on our joint but not simulated.
struct JointKeys {
    Path connectedBody;
    glm::vec3 axis{1.f, 0.f, 0.f};
    glm::vec3 anchor{0.f};
    glm::vec3 connectedAnchor{0.f};
    bool autoConfigureConnectedAnchor = true;
    // JSON has no infinity: the largest float stands for "never breaks".
    float breakForce = std::numeric_limits<float>::max();
    float breakTorque = std::numeric_limits<float>::max();
    bool enableCollision = false;
    bool enablePreprocessing = true;
    float massScale = 1.f;
    float connectedMassScale = 1.f;
    std::string tag = "Untagged";
    std::string name;
};

class FixedJointSerializer : public SerializerOf<FixedJointSerializer, engine::physics::FixedJoint>,
                             public JointKeys {
  public:
    static constexpr const char* kKey = "FixedJoint";
    static const ComponentTable<FixedJointSerializer, Component>& Table();
};

// The hinge limits are stored flat and set as one value after the joint keys.
class HingeJointSerializer : public SerializerOf<HingeJointSerializer, engine::physics::HingeJoint>,
                             public JointKeys {
  public:
    static constexpr const char* kKey = "HingeJoint";
    JointMotorValue motor;
    JointSpringValue spring;
    bool useMotor = false;
    bool useLimits = false;
    bool useSpring = false;
    float limits_Min = 0.f;
    float limits_Max = 0.f;
    float limits_Bounciness = 0.f;
    float limits_BounceMinVelocity = 0.f;
    float limits_ContactDistance = 0.f;

    static const ComponentTable<HingeJointSerializer, Component>& Table();
};

class CharacterJointSerializer
    : public SerializerOf<CharacterJointSerializer, engine::physics::CharacterJoint>,
      public JointKeys {
  public:
    static constexpr const char* kKey = "CharacterJoint";
    glm::vec3 swingAxis{0.f, 1.f, 0.f};
    SoftJointLimitSpringValue twistLimitSpring;
    SoftJointLimitSpringValue swingLimitSpring;
    SoftJointLimitValue lowTwistLimit{-20.f};
    SoftJointLimitValue highTwistLimit{70.f};
    SoftJointLimitValue swing1Limit{40.f};
    SoftJointLimitValue swing2Limit{40.f};
    bool enableProjection = false;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.f;

    static const ComponentTable<CharacterJointSerializer, Component>& Table();
    void Finish(engine::physics::CharacterJoint& joint) { joint.LimitsChanged(); }
};

// Motions are our codes (0 locked, 1 limited, 2 free); projection and drives are kept on our joint.
class ConfigurableJointSerializer
    : public SerializerOf<ConfigurableJointSerializer, engine::physics::ConfigurableJoint>,
      public JointKeys {
  public:
    static constexpr const char* kKey = "ConfigurableJoint";
    glm::vec3 secondaryAxis{0.f, 1.f, 0.f};
    int xMotion = 2, yMotion = 2, zMotion = 2;
    int angularXMotion = 2, angularYMotion = 2, angularZMotion = 2;
    SoftJointLimitSpringValue linearLimitSpring, angularXLimitSpring, angularYZLimitSpring;
    SoftJointLimitValue linearLimit, lowAngularXLimit, highAngularXLimit, angularYLimit, angularZLimit;
    glm::vec3 targetPosition{0.f};
    glm::vec3 targetVelocity{0.f};
    JointDriveValue xDrive, yDrive, zDrive;
    glm::quat targetRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 targetAngularVelocity{0.f};
    int rotationDriveMode = 0;
    JointDriveValue angularXDrive, angularYZDrive, slerpDrive;
    int projectionMode = 0;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.f;
    bool configuredInWorldSpace = false;
    bool swapBodies = false;

    static const ComponentTable<ConfigurableJointSerializer, Component>& Table();
    void Finish(engine::physics::ConfigurableJoint& joint) { joint.SettingsChanged(); }
};

}  // namespace Tavrin::Serialization

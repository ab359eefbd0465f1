#include "serializer/engine_serializers/physics_serializers.h"

#include "serializer/engine_serializers/apply.h"

// The collider and joint key groups in their stored order.
#define TAVRIN_COLLIDER_KEYS(K)                                                                   \
    {"enabled", &K::enabled}, {"isTrigger", &K::isTrigger}, {"contactOffset", &K::contactOffset}, \
        {"sharedMaterialPath", &K::sharedMaterialPath}, {"tag", &K::tag}, {                       \
        "name", &K::name                                                                          \
    }
#define TAVRIN_JOINT_KEYS(K)                                                                                \
    {"connectedBody", &K::connectedBody}, {"axis", &K::axis}, {"anchor", &K::anchor},                       \
        {"connectedAnchor", &K::connectedAnchor},                                                           \
        {"autoConfigureConnectedAnchor", &K::autoConfigureConnectedAnchor}, {"breakForce", &K::breakForce}, \
        {"breakTorque", &K::breakTorque}, {"enableCollision", &K::enableCollision},                         \
        {"enablePreprocessing", &K::enablePreprocessing}, {"massScale", &K::massScale},                     \
        {"connectedMassScale", &K::connectedMassScale}, {"tag", &K::tag}, {                                 \
        "name", &K::name                                                                                    \
    }

namespace Tavrin::Serialization {

void ColliderKeys::ApplyTo(engine::physics::Collider& collider) const {
    collider.SetEnabled(enabled);
    if (collider.isTrigger() != isTrigger) collider.SetTrigger(isTrigger);
    collider.SetContactOffset(contactOffset);
    SetTagAndName(collider.object(), tag, name);
}

void ColliderKeys::CaptureFrom(const engine::physics::Collider& collider) {
    enabled = collider.enabled();
    isTrigger = collider.isTrigger();
    contactOffset = collider.contactOffset();
    tag = collider.object().tag();
    name = collider.object().name();
}

const engine::data::FieldTable<BoxColliderSerializer>& BoxColliderSerializer::Fields() {
    using S = BoxColliderSerializer;
    using K = ColliderKeys;
    static const engine::data::FieldTable<S> table{
        {"center", &S::center}, {"size", &S::size}, TAVRIN_COLLIDER_KEYS(K)};
    return table;
}

void BoxColliderSerializer::Apply(engine::physics::BoxCollider& collider) {
    if (collider.center() != center) collider.SetCenter(center);
    if (collider.size() != size) collider.SetSize(size);
    ApplyTo(collider);
}

void BoxColliderSerializer::Capture(const engine::physics::BoxCollider& collider) {
    center = collider.center();
    size = collider.size();
    CaptureFrom(collider);
}

const engine::data::FieldTable<SphereColliderSerializer>& SphereColliderSerializer::Fields() {
    using S = SphereColliderSerializer;
    using K = ColliderKeys;
    static const engine::data::FieldTable<S> table{
        {"center", &S::center}, {"radius", &S::radius}, TAVRIN_COLLIDER_KEYS(K)};
    return table;
}

void SphereColliderSerializer::Apply(engine::physics::SphereCollider& collider) {
    if (collider.center() != center) collider.SetCenter(center);
    if (collider.radius() != radius) collider.SetRadius(radius);
    ApplyTo(collider);
}

void SphereColliderSerializer::Capture(const engine::physics::SphereCollider& collider) {
    center = collider.center();
    radius = collider.radius();
    CaptureFrom(collider);
}

const engine::data::FieldTable<CapsuleColliderSerializer>& CapsuleColliderSerializer::Fields() {
    using S = CapsuleColliderSerializer;
    using K = ColliderKeys;
    static const engine::data::FieldTable<S> table{{"center", &S::center},
                                                   {"radius", &S::radius},
                                                   {"height", &S::height},
                                                   {"direction", &S::direction},
                                                   TAVRIN_COLLIDER_KEYS(K)};
    return table;
}

void CapsuleColliderSerializer::Apply(engine::physics::CapsuleCollider& collider) {
    if (collider.center() != center) collider.SetCenter(center);
    if (collider.radius() != radius) collider.SetRadius(radius);
    if (collider.height() != height) collider.SetHeight(height);
    if (collider.direction() != direction) collider.SetDirection(direction);
    ApplyTo(collider);
}

void CapsuleColliderSerializer::Capture(const engine::physics::CapsuleCollider& collider) {
    center = collider.center();
    radius = collider.radius();
    height = collider.height();
    direction = collider.direction();
    CaptureFrom(collider);
}

const engine::data::FieldTable<RigidBodySerializer>& RigidBodySerializer::Fields() {
    using S = RigidBodySerializer;
    static const engine::data::FieldTable<S> table{{"velocity", &S::velocity},
                                                   {"angularVelocity", &S::angularVelocity},
                                                   {"drag", &S::drag},
                                                   {"angularDrag", &S::angularDrag},
                                                   {"mass", &S::mass},
                                                   {"useGravity", &S::useGravity},
                                                   {"maxDepenetrationVelocity", &S::maxDepenetrationVelocity},
                                                   {"isKinematic", &S::isKinematic},
                                                   {"freezeRotation", &S::freezeRotation},
                                                   {"constraints", &S::constraints},
                                                   {"collisionDetectionMode", &S::collisionDetectionMode},
                                                   {"centerOfMass", &S::centerOfMass},
                                                   {"inertiaTensorRotation", &S::inertiaTensorRotation},
                                                   {"inertiaTensor", &S::inertiaTensor},
                                                   {"detectCollisions", &S::detectCollisions},
                                                   {"interpolation", &S::interpolation},
                                                   {"solverIterations", &S::solverIterations},
                                                   {"sleepThreshold", &S::sleepThreshold},
                                                   {"maxAngularVelocity", &S::maxAngularVelocity},
                                                   {"solverVelocityIterations", &S::solverVelocityIterations},
                                                   {"tag", &S::tag},
                                                   {"name", &S::name}};
    return table;
}

void RigidBodySerializer::Apply(engine::physics::RigidBody& body) {
    body.SetVelocity(velocity);
    body.SetAngularVelocity(angularVelocity);
    body.SetDrag(drag);
    body.SetAngularDrag(angularDrag);
    body.SetMass(mass);
    body.SetUseGravity(useGravity);
    body.SetKinematic(isKinematic);
    body.SetConstraints(constraints);
    body.SetFreezeRotation(freezeRotation);
    body.SetCollisionDetectionMode(
        static_cast<engine::physics::CollisionDetectionMode>(collisionDetectionMode));
    body.SetDetectCollisions(detectCollisions);
    body.SetInterpolation(static_cast<engine::physics::Interpolation>(interpolation));
    body.SetSleepThreshold(sleepThreshold);
    body.SetMaxAngularVelocity(maxAngularVelocity);
    SetTagAndName(body.object(), tag, name);
    body.ResetCenterOfMass();
    body.ResetInertiaTensor();
}

// ---- MeshCollider -----------------------------------------------------------------------------

const engine::data::FieldTable<MeshColliderSerializer>& MeshColliderSerializer::Fields() {
    using S = MeshColliderSerializer;
    using K = ColliderKeys;
    static const engine::data::FieldTable<S> table{{"sharedMeshPath", &S::sharedMeshPath},
                                                   {"convex", &S::convex},
                                                   {"cookingOptions", &S::cookingOptions},
                                                   TAVRIN_COLLIDER_KEYS(K)};
    return table;
}

void MeshColliderSerializer::Load() {
    std::shared_ptr<engine::render::Mesh> mesh = ResourcesManager::Load<engine::render::Mesh>(sharedMeshPath);
    if (!mesh) {
        sharedMesh.reset();
        return;
    }
    auto triangles = std::make_shared<engine::physics::CollisionMesh>();
    triangles->vertices.reserve(mesh->vertices().size());
    for (const auto& vertex : mesh->vertices()) triangles->vertices.push_back(vertex.position);
    triangles->indices.assign(mesh->indices().begin(), mesh->indices().end());
    sharedMesh = std::move(triangles);
}

void MeshColliderSerializer::Apply(engine::physics::MeshCollider& collider) {
    if (collider.sharedMesh() != sharedMesh) collider.SetSharedMesh(sharedMesh);
    if (collider.convex() != convex) collider.SetConvex(convex);
    ApplyTo(collider);
}

// ---- Joints -----------------------------------------------------------------------------------

namespace {

float Unlimited(float value) {
    return value >= std::numeric_limits<float>::max() ? std::numeric_limits<float>::infinity() : value;
}

engine::physics::SoftJointLimit ToLimit(const SoftJointLimitValue& v) {
    return {v.m_Limit, v.m_Bounciness, v.m_ContactDistance};
}
engine::physics::SoftJointLimitSpring ToSpring(const SoftJointLimitSpringValue& v) {
    return {v.m_Spring, v.m_Damper};
}
engine::physics::JointDrive ToDrive(const JointDriveValue& v) {
    return {v.m_PositionSpring, v.m_PositionDamper, v.m_MaximumForce};
}

}  // namespace

void JointKeys::ApplyTo(const BaseSerializer& record, engine::physics::Joint& joint) const {
    joint.SetConnectedBody(Resolve<engine::physics::RigidBody>(record, connectedBody));
    if (joint.axis() != axis) joint.SetAxis(axis);
    if (joint.anchor() != anchor) joint.SetAnchor(anchor);
    if (joint.autoConfigureConnectedAnchor() != autoConfigureConnectedAnchor)
        joint.SetAutoConfigureConnectedAnchor(autoConfigureConnectedAnchor);
    if (joint.connectedAnchor() != connectedAnchor) joint.SetConnectedAnchor(connectedAnchor);
    joint.SetBreakForce(Unlimited(breakForce));
    joint.SetBreakTorque(Unlimited(breakTorque));
    if (joint.enableCollision() != enableCollision) joint.SetEnableCollision(enableCollision);
    joint.enablePreprocessing = enablePreprocessing;
    joint.massScale = massScale;
    joint.connectedMassScale = connectedMassScale;
    SetTagAndName(joint.object(), tag, name);
}

const engine::data::FieldTable<FixedJointSerializer>& FixedJointSerializer::Fields() {
    using K = JointKeys;
    static const engine::data::FieldTable<FixedJointSerializer> table{TAVRIN_JOINT_KEYS(K)};
    return table;
}

const engine::data::FieldTable<HingeJointSerializer>& HingeJointSerializer::Fields() {
    using S = HingeJointSerializer;
    using K = JointKeys;
    static const engine::data::FieldTable<S> table{{"motor", &S::motor},
                                                   {"spring", &S::spring},
                                                   {"useMotor", &S::useMotor},
                                                   {"useLimits", &S::useLimits},
                                                   {"useSpring", &S::useSpring},
                                                   TAVRIN_JOINT_KEYS(K),
                                                   {"limits_Min", &S::limits_Min},
                                                   {"limits_Max", &S::limits_Max},
                                                   {"limits_Bounciness", &S::limits_Bounciness},
                                                   {"limits_BounceMinVelocity", &S::limits_BounceMinVelocity},
                                                   {"limits_ContactDistance", &S::limits_ContactDistance}};
    return table;
}

void HingeJointSerializer::Apply(engine::physics::HingeJoint& joint) {
    joint.SetMotor({motor.m_TargetVelocity, motor.m_Force, motor.m_FreeSpin != 0});
    joint.SetSpring({spring.spring, spring.damper, spring.targetPosition});
    joint.SetUseMotor(useMotor);
    joint.SetUseLimits(useLimits);
    joint.SetUseSpring(useSpring);
    ApplyTo(*this, joint);
    joint.SetLimits(
        {limits_Min, limits_Max, limits_Bounciness, limits_BounceMinVelocity, limits_ContactDistance});
}

const engine::data::FieldTable<CharacterJointSerializer>& CharacterJointSerializer::Fields() {
    using S = CharacterJointSerializer;
    using K = JointKeys;
    static const engine::data::FieldTable<S> table{{"swingAxis", &S::swingAxis},
                                                   {"twistLimitSpring", &S::twistLimitSpring},
                                                   {"swingLimitSpring", &S::swingLimitSpring},
                                                   {"lowTwistLimit", &S::lowTwistLimit},
                                                   {"highTwistLimit", &S::highTwistLimit},
                                                   {"swing1Limit", &S::swing1Limit},
                                                   {"swing2Limit", &S::swing2Limit},
                                                   {"enableProjection", &S::enableProjection},
                                                   {"projectionDistance", &S::projectionDistance},
                                                   {"projectionAngle", &S::projectionAngle},
                                                   TAVRIN_JOINT_KEYS(K)};
    return table;
}

void CharacterJointSerializer::Apply(engine::physics::CharacterJoint& joint) {
    if (joint.swingAxis() != swingAxis) joint.SetSwingAxis(swingAxis);
    joint.twistLimitSpring = ToSpring(twistLimitSpring);
    joint.swingLimitSpring = ToSpring(swingLimitSpring);
    joint.lowTwistLimit = ToLimit(lowTwistLimit);
    joint.highTwistLimit = ToLimit(highTwistLimit);
    joint.swing1Limit = ToLimit(swing1Limit);
    joint.swing2Limit = ToLimit(swing2Limit);
    joint.enableProjection = enableProjection;
    joint.projectionDistance = projectionDistance;
    joint.projectionAngle = projectionAngle;
    ApplyTo(*this, joint);
    joint.LimitsChanged();
}

const engine::data::FieldTable<ConfigurableJointSerializer>& ConfigurableJointSerializer::Fields() {
    using S = ConfigurableJointSerializer;
    using K = JointKeys;
    static const engine::data::FieldTable<S> table{{"secondaryAxis", &S::secondaryAxis},
                                                   {"xMotion", &S::xMotion},
                                                   {"yMotion", &S::yMotion},
                                                   {"zMotion", &S::zMotion},
                                                   {"angularXMotion", &S::angularXMotion},
                                                   {"angularYMotion", &S::angularYMotion},
                                                   {"angularZMotion", &S::angularZMotion},
                                                   {"linearLimitSpring", &S::linearLimitSpring},
                                                   {"angularXLimitSpring", &S::angularXLimitSpring},
                                                   {"angularYZLimitSpring", &S::angularYZLimitSpring},
                                                   {"linearLimit", &S::linearLimit},
                                                   {"lowAngularXLimit", &S::lowAngularXLimit},
                                                   {"highAngularXLimit", &S::highAngularXLimit},
                                                   {"angularYLimit", &S::angularYLimit},
                                                   {"angularZLimit", &S::angularZLimit},
                                                   {"targetPosition", &S::targetPosition},
                                                   {"targetVelocity", &S::targetVelocity},
                                                   {"xDrive", &S::xDrive},
                                                   {"yDrive", &S::yDrive},
                                                   {"zDrive", &S::zDrive},
                                                   {"targetRotation", &S::targetRotation},
                                                   {"targetAngularVelocity", &S::targetAngularVelocity},
                                                   {"rotationDriveMode", &S::rotationDriveMode},
                                                   {"angularXDrive", &S::angularXDrive},
                                                   {"angularYZDrive", &S::angularYZDrive},
                                                   {"slerpDrive", &S::slerpDrive},
                                                   {"projectionMode", &S::projectionMode},
                                                   {"projectionDistance", &S::projectionDistance},
                                                   {"projectionAngle", &S::projectionAngle},
                                                   {"configuredInWorldSpace", &S::configuredInWorldSpace},
                                                   {"swapBodies", &S::swapBodies},
                                                   TAVRIN_JOINT_KEYS(K)};
    return table;
}

void ConfigurableJointSerializer::Apply(engine::physics::ConfigurableJoint& joint) {
    using engine::physics::JointMotion;
    joint.secondaryAxis = secondaryAxis;
    joint.xMotion = static_cast<JointMotion>(xMotion);
    joint.yMotion = static_cast<JointMotion>(yMotion);
    joint.zMotion = static_cast<JointMotion>(zMotion);
    joint.angularXMotion = static_cast<JointMotion>(angularXMotion);
    joint.angularYMotion = static_cast<JointMotion>(angularYMotion);
    joint.angularZMotion = static_cast<JointMotion>(angularZMotion);
    joint.linearLimitSpring = ToSpring(linearLimitSpring);
    joint.angularXLimitSpring = ToSpring(angularXLimitSpring);
    joint.angularYZLimitSpring = ToSpring(angularYZLimitSpring);
    joint.linearLimit = ToLimit(linearLimit);
    joint.lowAngularXLimit = ToLimit(lowAngularXLimit);
    joint.highAngularXLimit = ToLimit(highAngularXLimit);
    joint.angularYLimit = ToLimit(angularYLimit);
    joint.angularZLimit = ToLimit(angularZLimit);
    joint.targetPosition = targetPosition;
    joint.targetVelocity = targetVelocity;
    joint.xDrive = ToDrive(xDrive);
    joint.yDrive = ToDrive(yDrive);
    joint.zDrive = ToDrive(zDrive);
    joint.targetRotation = targetRotation;
    joint.targetAngularVelocity = targetAngularVelocity;
    joint.rotationDriveMode = rotationDriveMode;
    joint.angularXDrive = ToDrive(angularXDrive);
    joint.angularYZDrive = ToDrive(angularYZDrive);
    joint.slerpDrive = ToDrive(slerpDrive);
    joint.projectionMode = projectionMode;
    joint.projectionDistance = projectionDistance;
    joint.projectionAngle = projectionAngle;
    joint.configuredInWorldSpace = configuredInWorldSpace;
    joint.swapBodies = swapBodies;
    ApplyTo(*this, joint);
    joint.SettingsChanged();
}

}  // namespace Tavrin::Serialization

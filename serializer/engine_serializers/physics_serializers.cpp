/*
 * Maps stored physics records to live rigid bodies, colliders and joints through one field table
 * per record type. A row names a stored key, the record member that holds it and, unless it is
 * inert, how the live component is reached. Colliders and joints add shared rows from
 * ColliderEntries and JointEntries to their own. Joint value groups differ in type between record
 * and component, and the ToLive and ToStored overloads convert them. A mesh collider needs Load
 * before its table is applied, because Load builds the collision mesh that its row hands over.
 */
#include "serializer/engine_serializers/physics_serializers.h"

#include "serializer/engine_serializers/apply.h"

namespace Tavrin::Serialization {

// The joint value groups as our joint takes them.
inline engine::physics::SoftJointLimit ToLive(const SoftJointLimitValue& v) {
    // Filled by position: limit, bounciness, contact distance. Swapping two of them could still
    // compile, so this order has to follow the engine struct.
    return {v.m_Limit, v.m_Bounciness, v.m_ContactDistance};
}
// The unnamed second argument carries no data. It names the stored type wanted, because C++ can't
// choose an overload by its return type; the other ToStored overloads follow the same pattern.
inline SoftJointLimitValue ToStored(const engine::physics::SoftJointLimit& v,
                                    std::type_identity<SoftJointLimitValue>) {
    return {v.limit, v.bounciness, v.contactDistance};
}
// Spring first, then damper, matching the order in which ToStored below reads them back.
inline engine::physics::SoftJointLimitSpring ToLive(const SoftJointLimitSpringValue& v) {
    return {v.m_Spring, v.m_Damper};
}
inline SoftJointLimitSpringValue ToStored(const engine::physics::SoftJointLimitSpring& v,
                                          std::type_identity<SoftJointLimitSpringValue>) {
    return {v.spring, v.damper};
}
// The maximum force is passed on as it is; the infinity conversion used for break forces further
// down does not apply to drives.
inline engine::physics::JointDrive ToLive(const JointDriveValue& v) {
    return {v.m_PositionSpring, v.m_PositionDamper, v.m_MaximumForce};
}
inline JointDriveValue ToStored(const engine::physics::JointDrive& v, std::type_identity<JointDriveValue>) {
    return {v.positionSpring, v.positionDamper, v.maximumForce};
}
inline engine::physics::JointMotor ToLive(const JointMotorValue& v) {
    // The stored flag is a number and the live one a bool, so any non-zero value turns free spin
    // on.
    return {v.m_TargetVelocity, v.m_Force, v.m_FreeSpin != 0};
}
inline JointMotorValue ToStored(const engine::physics::JointMotor& v, std::type_identity<JointMotorValue>) {
    // Writes only 1 or 0, so a flag stored as 5 is applied as true and comes back as 1.
    return {v.targetVelocity, v.force, v.freeSpin ? 1 : 0};
}
// The stored members carry no m_ prefix here, unlike those of the other joint groups. As they are
// the record's own member names, don't rename them just to match.
inline engine::physics::JointSpring ToLive(const JointSpringValue& v) {
    return {v.spring, v.damper, v.targetPosition};
}
inline JointSpringValue ToStored(const engine::physics::JointSpring& v,
                                 std::type_identity<JointSpringValue>) {
    return {v.spring, v.damper, v.targetPosition};
}

namespace {

using engine::physics::Collider;
using engine::physics::Joint;

// JSON has no infinity; the largest float stores it.
float Unlimited(float value) {
    // Used when applying: the largest float, or infinity itself, becomes infinity, and a smaller
    // value such as 1000 passes unchanged.
    return value >= std::numeric_limits<float>::max() ? std::numeric_limits<float>::infinity() : value;
}
// Used when capturing, as the inverse of Unlimited. An unbreakable joint goes from infinity to the
// largest float in the record and back to infinity when applied. Finite values are left alone.
float Limited(float value) {
    return value >= std::numeric_limits<float>::infinity() ? std::numeric_limits<float>::max() : value;
}

// After each collider's own keys; the physics material path is stored and inert.
template <class S, class C>
std::vector<ComponentField<S, C>> ColliderEntries() {
    using F = FieldsOf<S, C>;
    using K = ColliderKeys;
    // The member pointers belong to ColliderKeys and Collider, the parts that the collider records
    // and components share, so one list serves each pair of S and C. It is returned as a vector
    // that a table takes in alongside single rows.
    return {
        F::Bound("enabled", &K::enabled, Sets(&Collider::enabled, &Collider::SetEnabled)),
        F::Bound("isTrigger", &K::isTrigger, SetsWhenChanged(&Collider::isTrigger, &Collider::SetTrigger)),
        F::Bound("contactOffset", &K::contactOffset,
                 Sets(&Collider::contactOffset, &Collider::SetContactOffset)),
        F::Inert("sharedMaterialPath", &K::sharedMaterialPath),
        F::Bound("tag", &K::tag, ObjectTag()),
        F::Bound("name", &K::name, ObjectName())};
}

// The connected anchor is applied after its automatic flag, which rebuilds the joint around it.
template <class S, class C>
std::vector<ComponentField<S, C>> JointEntries() {
    using F = FieldsOf<S, C>;
    using K = JointKeys;
    using engine::physics::RigidBody;
    // The connected body is a reference to another object, so the record holds a path instead of a
    // pointer. Resolve finds the body from the record's side when applying, and PathTo turns the
    // live body back into a path when capturing. The break force and torque rows go through
    // Limited and Unlimited, which keeps infinity out of JSON. AppliedAfter finds the other row by
    // its key, so renaming autoConfigureConnectedAnchor means changing both strings.
    return {F::Custom(
                "connectedBody", &K::connectedBody,
                [](const S& r, C& joint) { joint.SetConnectedBody(Resolve<RigidBody>(r, r.connectedBody)); },
                [](S& r, const C& joint) { r.connectedBody = PathTo(r, joint.connectedBody()); }),
            F::Bound("axis", &K::axis, SetsWhenChanged(&Joint::axis, &Joint::SetAxis)),
            F::Bound("anchor", &K::anchor, SetsWhenChanged(&Joint::anchor, &Joint::SetAnchor)),
            F::Bound("connectedAnchor", &K::connectedAnchor,
                     SetsWhenChanged(&Joint::connectedAnchor, &Joint::SetConnectedAnchor))
                .AppliedAfter("autoConfigureConnectedAnchor"),
            F::Bound("autoConfigureConnectedAnchor", &K::autoConfigureConnectedAnchor,
                     SetsWhenChanged(&Joint::autoConfigureConnectedAnchor,
                                     &Joint::SetAutoConfigureConnectedAnchor)),
            F::Bound("breakForce", &K::breakForce,
                     Via([](const C& joint) { return Limited(joint.breakForce()); },
                         [](C& joint, float force) { joint.SetBreakForce(Unlimited(force)); })),
            F::Bound("breakTorque", &K::breakTorque,
                     Via([](const C& joint) { return Limited(joint.breakTorque()); },
                         [](C& joint, float torque) { joint.SetBreakTorque(Unlimited(torque)); })),
            F::Bound("enableCollision", &K::enableCollision,
                     SetsWhenChanged(&Joint::enableCollision, &Joint::SetEnableCollision)),
            F::Bound("enablePreprocessing", &K::enablePreprocessing, Assigns(&Joint::enablePreprocessing)),
            F::Bound("massScale", &K::massScale, Assigns(&Joint::massScale)),
            F::Bound("connectedMassScale", &K::connectedMassScale, Assigns(&Joint::connectedMassScale)),
            F::Bound("tag", &K::tag, ObjectTag()),
            F::Bound("name", &K::name, ObjectName())};
}

}  // namespace

const ComponentTable<BoxColliderSerializer, BoxColliderSerializer::Component>&
BoxColliderSerializer::Table() {
    using S = BoxColliderSerializer;
    using C = engine::physics::BoxCollider;
    using F = FieldsOf<S, C>;
    // The box's own rows come first and the shared collider rows are appended, so a key common to
    // all colliders belongs in ColliderEntries and not here.
    static const ComponentTable<S, C> table{
        F::Bound("center", &S::center, SetsWhenChanged(&C::center, &C::SetCenter)),
        F::Bound("size", &S::size, SetsWhenChanged(&C::size, &C::SetSize)), ColliderEntries<S, C>()};
    return table;
}

const ComponentTable<SphereColliderSerializer, SphereColliderSerializer::Component>&
SphereColliderSerializer::Table() {
    using S = SphereColliderSerializer;
    using C = engine::physics::SphereCollider;
    using F = FieldsOf<S, C>;
    // Has the same layout as the box table, with a radius in place of the size.
    static const ComponentTable<S, C> table{
        F::Bound("center", &S::center, SetsWhenChanged(&C::center, &C::SetCenter)),
        F::Bound("radius", &S::radius, SetsWhenChanged(&C::radius, &C::SetRadius)), ColliderEntries<S, C>()};
    return table;
}

const ComponentTable<CapsuleColliderSerializer, CapsuleColliderSerializer::Component>&
CapsuleColliderSerializer::Table() {
    using S = CapsuleColliderSerializer;
    using C = engine::physics::CapsuleCollider;
    using F = FieldsOf<S, C>;
    // Radius, height and direction are separate rows with separate setters, so the capsule can
    // pass through a mix of old and new dimensions while a record is applied.
    static const ComponentTable<S, C> table{
        F::Bound("center", &S::center, SetsWhenChanged(&C::center, &C::SetCenter)),
        F::Bound("radius", &S::radius, SetsWhenChanged(&C::radius, &C::SetRadius)),
        F::Bound("height", &S::height, SetsWhenChanged(&C::height, &C::SetHeight)),
        F::Bound("direction", &S::direction, SetsWhenChanged(&C::direction, &C::SetDirection)),
        ColliderEntries<S, C>()};
    return table;
}

// Freezing rotation edits the constraint bits, so it is applied after them.
const ComponentTable<RigidBodySerializer, RigidBodySerializer::Component>& RigidBodySerializer::Table() {
    using S = RigidBodySerializer;
    using C = engine::physics::RigidBody;
    using F = FieldsOf<S, C>;
    // An Inert row names a key and a record member but no accessor of the body. Values such as
    // centerOfMass, inertiaTensor and solverIterations therefore stay in the record and don't
    // affect the simulation. The freezeRotation row is listed before constraints, so its
    // AppliedAfter is what puts the two in the right order; without it the stored constraints
    // could overwrite the bits that freezing had just edited.
    static const ComponentTable<S, C> table{
        F::Bound("velocity", &S::velocity, Sets(&C::velocity, &C::SetVelocity)),
        F::Bound("angularVelocity", &S::angularVelocity, Sets(&C::angularVelocity, &C::SetAngularVelocity)),
        F::Bound("drag", &S::drag, Sets(&C::drag, &C::SetDrag)),
        F::Bound("angularDrag", &S::angularDrag, Sets(&C::angularDrag, &C::SetAngularDrag)),
        F::Bound("mass", &S::mass, Sets(&C::mass, &C::SetMass)),
        F::Bound("useGravity", &S::useGravity, Sets(&C::useGravity, &C::SetUseGravity)),
        F::Inert("maxDepenetrationVelocity", &S::maxDepenetrationVelocity),
        F::Bound("isKinematic", &S::isKinematic, Sets(&C::isKinematic, &C::SetKinematic)),
        F::Bound("freezeRotation", &S::freezeRotation, Sets(&C::freezeRotation, &C::SetFreezeRotation))
            .AppliedAfter("constraints"),
        F::Bound("constraints", &S::constraints, Sets(&C::constraints, &C::SetConstraints)),
        F::Bound("collisionDetectionMode", &S::collisionDetectionMode,
                 Sets(&C::collisionDetectionMode, &C::SetCollisionDetectionMode)),
        F::Inert("centerOfMass", &S::centerOfMass),
        F::Inert("inertiaTensorRotation", &S::inertiaTensorRotation),
        F::Inert("inertiaTensor", &S::inertiaTensor),
        F::Bound("detectCollisions", &S::detectCollisions,
                 Sets(&C::detectCollisions, &C::SetDetectCollisions)),
        F::Bound("interpolation", &S::interpolation, Sets(&C::interpolation, &C::SetInterpolation)),
        F::Inert("solverIterations", &S::solverIterations),
        F::Bound("sleepThreshold", &S::sleepThreshold, Sets(&C::sleepThreshold, &C::SetSleepThreshold)),
        F::Bound("maxAngularVelocity", &S::maxAngularVelocity,
                 Sets(&C::maxAngularVelocity, &C::SetMaxAngularVelocity)),
        F::Inert("solverVelocityIterations", &S::solverVelocityIterations),
        F::Bound("tag", &S::tag, ObjectTag()),
        F::Bound("name", &S::name, ObjectName())};
    return table;
}

// ---- MeshCollider -----------------------------------------------------------------------------

// The collider's triangles are copied from the render mesh at Load, so no path leads back to them.
const ComponentTable<MeshColliderSerializer, MeshColliderSerializer::Component>&
MeshColliderSerializer::Table() {
    using S = MeshColliderSerializer;
    using C = engine::physics::MeshCollider;
    using F = FieldsOf<S, C>;
    // ApplyOnly takes a single function, for the record-to-collider direction. The row is keyed by
    // the path, yet what it applies is the sharedMesh pointer that Load left in the record.
    static const ComponentTable<S, C> table{
        F::ApplyOnly("sharedMeshPath", &S::sharedMeshPath,
                     [](const S& r, C& collider) {
                         // Compares pointers, not triangles. Applying the same record again
                         // without a new Load skips the setter, while each successful Load makes a
                         // new mesh object and so leads to a fresh SetSharedMesh, even for an
                         // unchanged path. A null mesh also goes through when the collider still
                         // holds one, which clears it.
                         if (collider.sharedMesh() != r.sharedMesh) collider.SetSharedMesh(r.sharedMesh);
                     }),
        F::Bound("convex", &S::convex, SetsWhenChanged(&C::convex, &C::SetConvex)),
        F::Inert("cookingOptions", &S::cookingOptions), ColliderEntries<S, C>()};
    return table;
}

// Has to run before the table is applied, since the sharedMeshPath row reads only its result. It
// touches the record alone and not the collider.
void MeshColliderSerializer::Load() {
    std::shared_ptr<engine::render::Mesh> mesh = ResourcesManager::Load<engine::render::Mesh>(sharedMeshPath);
    // A path that gives no mesh is not an error here. The old pointer is dropped so that triangles
    // from an earlier path can't be applied under the new one.
    if (!mesh) {
        sharedMesh.reset();
        return;
    }
    auto triangles = std::make_shared<engine::physics::CollisionMesh>();
    // The vertex count is known, so one allocation is enough for the loop below.
    triangles->vertices.reserve(mesh->vertices().size());
    // Only positions are kept, since collision has no use for the other vertex data. Vertices stay
    // in their order and duplicates are not merged, which is what keeps the copied indices valid:
    // index 2 still means the third vertex.
    for (const auto& vertex : mesh->vertices()) triangles->vertices.push_back(vertex.position);
    triangles->indices.assign(mesh->indices().begin(), mesh->indices().end());
    // Stored last, when the vertices and indices are both complete. The result holds its own
    // copies and does not depend on the render mesh staying loaded.
    sharedMesh = std::move(triangles);
}

// ---- Joints -----------------------------------------------------------------------------------

const ComponentTable<FixedJointSerializer, FixedJointSerializer::Component>& FixedJointSerializer::Table() {
    // A fixed joint has no settings of its own, so its table is just the shared joint rows.
    // Component can be written without its class name here because the body is in the scope of the
    // class; the return type above is not.
    static const ComponentTable<FixedJointSerializer, Component> table{
        JointEntries<FixedJointSerializer, Component>()};
    return table;
}

const ComponentTable<HingeJointSerializer, HingeJointSerializer::Component>& HingeJointSerializer::Table() {
    using S = HingeJointSerializer;
    using C = engine::physics::HingeJoint;
    using F = FieldsOf<S, C>;
    using engine::physics::JointLimits;
    // The live joint exposes its limits as one JointLimits value, while the record keeps them as
    // separate limits_ keys. Combined joins the two: each Into row ties one key to one member, and
    // the whole value goes through SetLimits. A limits_Min of -30 and a limits_Max of 30 thus
    // arrive together as one range, and no half-updated pair is set in between. The motor and
    // spring rows rely on the ToLive and ToStored overloads for their types.
    static const ComponentTable<S, C> table{
        F::Bound("motor", &S::motor, Sets(&C::motor, &C::SetMotor)),
        F::Bound("spring", &S::spring, Sets(&C::spring, &C::SetSpring)),
        F::Bound("useMotor", &S::useMotor, Sets(&C::useMotor, &C::SetUseMotor)),
        F::Bound("useLimits", &S::useLimits, Sets(&C::useLimits, &C::SetUseLimits)),
        F::Bound("useSpring", &S::useSpring, Sets(&C::useSpring, &C::SetUseSpring)),
        JointEntries<S, C>(),
        F::Combined(
            &C::limits, &C::SetLimits, F::Into("limits_Min", &S::limits_Min, &JointLimits::min),
            F::Into("limits_Max", &S::limits_Max, &JointLimits::max),
            F::Into("limits_Bounciness", &S::limits_Bounciness, &JointLimits::bounciness),
            F::Into("limits_BounceMinVelocity", &S::limits_BounceMinVelocity,
                    &JointLimits::bounceMinVelocity),
            F::Into("limits_ContactDistance", &S::limits_ContactDistance, &JointLimits::contactDistance))};
    return table;
}

// The limits are plain values on our joint; Finish rebuilds it once they are all set.
const ComponentTable<CharacterJointSerializer, CharacterJointSerializer::Component>&
CharacterJointSerializer::Table() {
    using S = CharacterJointSerializer;
    using C = engine::physics::CharacterJoint;
    using F = FieldsOf<S, C>;
    // Apart from swingAxis, which has a setter, the joint's own rows write data members directly,
    // and such a write doesn't notify the joint. That is why the rebuild has to come after the
    // whole table. The limit and limit spring rows convert between the stored and engine structs.
    static const ComponentTable<S, C> table{
        F::Bound("swingAxis", &S::swingAxis, SetsWhenChanged(&C::swingAxis, &C::SetSwingAxis)),
        F::Bound("twistLimitSpring", &S::twistLimitSpring, Assigns(&C::twistLimitSpring)),
        F::Bound("swingLimitSpring", &S::swingLimitSpring, Assigns(&C::swingLimitSpring)),
        F::Bound("lowTwistLimit", &S::lowTwistLimit, Assigns(&C::lowTwistLimit)),
        F::Bound("highTwistLimit", &S::highTwistLimit, Assigns(&C::highTwistLimit)),
        F::Bound("swing1Limit", &S::swing1Limit, Assigns(&C::swing1Limit)),
        F::Bound("swing2Limit", &S::swing2Limit, Assigns(&C::swing2Limit)),
        F::Bound("enableProjection", &S::enableProjection, Assigns(&C::enableProjection)),
        F::Bound("projectionDistance", &S::projectionDistance, Assigns(&C::projectionDistance)),
        F::Bound("projectionAngle", &S::projectionAngle, Assigns(&C::projectionAngle)),
        JointEntries<S, C>()};
    return table;
}

// Every setting is a plain value on our joint; Finish rebuilds it once they are all set.
const ComponentTable<ConfigurableJointSerializer, ConfigurableJointSerializer::Component>&
ConfigurableJointSerializer::Table() {
    using S = ConfigurableJointSerializer;
    using C = engine::physics::ConfigurableJoint;
    using F = FieldsOf<S, C>;
    // The joint's own rows all write data members, secondaryAxis included, although the character
    // joint's swingAxis uses a setter. None of them notifies the joint, so a value changed after
    // the final rebuild would need another one. The limit, spring and drive rows use the same
    // conversions as the other joints, and the shared rows at the end bring in the connected body,
    // anchors and break limits.
    static const ComponentTable<S, C> table{
        F::Bound("secondaryAxis", &S::secondaryAxis, Assigns(&C::secondaryAxis)),
        F::Bound("xMotion", &S::xMotion, Assigns(&C::xMotion)),
        F::Bound("yMotion", &S::yMotion, Assigns(&C::yMotion)),
        F::Bound("zMotion", &S::zMotion, Assigns(&C::zMotion)),
        F::Bound("angularXMotion", &S::angularXMotion, Assigns(&C::angularXMotion)),
        F::Bound("angularYMotion", &S::angularYMotion, Assigns(&C::angularYMotion)),
        F::Bound("angularZMotion", &S::angularZMotion, Assigns(&C::angularZMotion)),
        F::Bound("linearLimitSpring", &S::linearLimitSpring, Assigns(&C::linearLimitSpring)),
        F::Bound("angularXLimitSpring", &S::angularXLimitSpring, Assigns(&C::angularXLimitSpring)),
        F::Bound("angularYZLimitSpring", &S::angularYZLimitSpring, Assigns(&C::angularYZLimitSpring)),
        F::Bound("linearLimit", &S::linearLimit, Assigns(&C::linearLimit)),
        F::Bound("lowAngularXLimit", &S::lowAngularXLimit, Assigns(&C::lowAngularXLimit)),
        F::Bound("highAngularXLimit", &S::highAngularXLimit, Assigns(&C::highAngularXLimit)),
        F::Bound("angularYLimit", &S::angularYLimit, Assigns(&C::angularYLimit)),
        F::Bound("angularZLimit", &S::angularZLimit, Assigns(&C::angularZLimit)),
        F::Bound("targetPosition", &S::targetPosition, Assigns(&C::targetPosition)),
        F::Bound("targetVelocity", &S::targetVelocity, Assigns(&C::targetVelocity)),
        F::Bound("xDrive", &S::xDrive, Assigns(&C::xDrive)),
        F::Bound("yDrive", &S::yDrive, Assigns(&C::yDrive)),
        F::Bound("zDrive", &S::zDrive, Assigns(&C::zDrive)),
        F::Bound("targetRotation", &S::targetRotation, Assigns(&C::targetRotation)),
        F::Bound("targetAngularVelocity", &S::targetAngularVelocity, Assigns(&C::targetAngularVelocity)),
        F::Bound("rotationDriveMode", &S::rotationDriveMode, Assigns(&C::rotationDriveMode)),
        F::Bound("angularXDrive", &S::angularXDrive, Assigns(&C::angularXDrive)),
        F::Bound("angularYZDrive", &S::angularYZDrive, Assigns(&C::angularYZDrive)),
        F::Bound("slerpDrive", &S::slerpDrive, Assigns(&C::slerpDrive)),
        F::Bound("projectionMode", &S::projectionMode, Assigns(&C::projectionMode)),
        F::Bound("projectionDistance", &S::projectionDistance, Assigns(&C::projectionDistance)),
        F::Bound("projectionAngle", &S::projectionAngle, Assigns(&C::projectionAngle)),
        F::Bound("configuredInWorldSpace", &S::configuredInWorldSpace, Assigns(&C::configuredInWorldSpace)),
        F::Bound("swapBodies", &S::swapBodies, Assigns(&C::swapBodies)),
        JointEntries<S, C>()};
    return table;
}

}  // namespace Tavrin::Serialization

/*
 * Ties collider components to the Bullet world and describes their shapes to it. Each collider
 * owns a state record that it shares with the world; enabling and disabling add and remove the
 * collider there. Shape setters go through SetShapeValue, which marks the description as changed
 * only for a differing value and then has a registered collider rebuilt. The subclasses store
 * their parameters and hand them over as a ShapeDesc in local space.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/detail/bullet_world.h"

namespace engine::physics {

using detail::BulletWorld;

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {
    state_->ref = BulletWorld::Get().Allocate(*this);
}

// The collider leaves the world before its ref is freed, and state_ outlives both calls because
// members are destroyed after this body.
Collider::~Collider() {
    auto& world = BulletWorld::Get();
    world.RemoveCollider(*this);
    world.Free(state_->ref);
}

void Collider::OnEnable() {
    BulletWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    BulletWorld::Get().RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (state_->registered) BulletWorld::Get().ColliderChanged(*this);
}

void Collider::DescriptionChanged() {
    state_->descChanged = true;
}

// Neither the trigger flag nor the material is part of ShapeDesc, so both ask for a rebuild
// without marking the description as changed.
void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    SetShapeValue(center_, center);
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    material_ = material;
    ShapeChanged();
}

// While registered, the answer is the body the world chose; otherwise it is the nearest one found
// walking up from the collider's own object.
RigidBody* Collider::attachedRigidbody() const {
    if (state_->registered) return state_->body;
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (auto* rb = o->GetComponent<RigidBody>()) return rb;
    return nullptr;
}

// Boxes the shape in local space, then boxes the eight transformed corners, so the result can be
// larger than the shape: a sphere of radius 0.5 turned 45 degrees about y gets a width of about
// 1.41, not 1.
Bounds Collider::bounds() const {
    const ShapeDesc d = shape();
    glm::vec3 lo(0.f), hi(0.f);
    switch (d.kind) {
        case ShapeDesc::Kind::Box:
            lo = d.center - glm::abs(d.size) * 0.5f;
            hi = d.center + glm::abs(d.size) * 0.5f;
            break;
        case ShapeDesc::Kind::Sphere:
            lo = d.center - glm::vec3(d.radius);
            hi = d.center + glm::vec3(d.radius);
            break;
        case ShapeDesc::Kind::Capsule: {
            glm::vec3 half(d.radius);
            // Radius 0.5, height 2 and direction 1 give half extents (0.5, 1, 0.5).
            half[std::clamp(d.direction, 0, 2)] = std::max(d.radius, d.height * 0.5f);
            lo = d.center - half;
            hi = d.center + half;
            break;
        }
        case ShapeDesc::Kind::Mesh:
            if (d.mesh && !d.mesh->vertices.empty()) {
                lo = hi = d.mesh->vertices.front();
                for (const auto& v : d.mesh->vertices) {
                    lo = glm::min(lo, v);
                    hi = glm::max(hi, v);
                }
            }
            break;
    }
    const glm::mat4& m = transform().localToWorld();
    Bounds b;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one side: i = 5 takes hi.x, lo.y, hi.z.
        glm::vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        glm::vec3 w(m * glm::vec4(corner, 1.f));
        // The first corner replaces the default zeros, which would otherwise pull the world origin
        // into every box.
        b.min = i == 0 ? w : glm::min(b.min, w);
        b.max = i == 0 ? w : glm::max(b.max, w);
    }
    return b;
}

void BoxCollider::SetSize(const glm::vec3& size) {
    SetShapeValue(size_, size);
}

ShapeDesc BoxCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.center = center();
    d.size = size_;
    return d;
}

void SphereCollider::SetRadius(float radius) {
    SetShapeValue(radius_, radius);
}

ShapeDesc SphereCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.center = center();
    d.radius = radius_;
    return d;
}

void CapsuleCollider::SetRadius(float radius) {
    SetShapeValue(radius_, radius);
}

void CapsuleCollider::SetHeight(float height) {
    SetShapeValue(height_, height);
}

void CapsuleCollider::SetDirection(int axis) {
    SetShapeValue(direction_, std::clamp(axis, 0, 2));
}

ShapeDesc CapsuleCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = center();
    d.radius = radius_;
    // The stored height stays as set; radius 0.5 with height 0.6 is described as height 1.
    d.height = std::max(height_, 2.f * radius_);
    d.direction = direction_;
    return d;
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    SetShapeValue(mesh_, std::move(mesh));
}

void MeshCollider::SetConvex(bool convex) {
    SetShapeValue(convex_, convex);
}

ShapeDesc MeshCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Mesh;
    // A borrowed pointer: mesh_ keeps the data alive, so the description must not outlast it.
    d.mesh = mesh_.get();
    d.convex = convex_;
    return d;
}

}  // namespace engine::physics

#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine::physics {

class RigidBody;
namespace detail {
struct ColliderState;
class BulletWorld;
}  // namespace detail

// Surface response of a collider; the pair uses the mean friction and the larger bounciness.
struct PhysicsMaterial {
    float friction = 0.6f;   // 0 (ice) ..1
    float bounciness = 0.f;  // 0 (no bounce) ..1
};

// Triangle data of a mesh collider, in the object's local space; shared between colliders.
struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

// World-space axis-aligned box.
struct Bounds {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

// Shape of one collider in its object's local space (scale applied by the physics world).
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};  // box: full extents
    float radius = 0.5f;  // sphere, capsule
    float height = 2.f;   // capsule: end to end, caps included
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    const CollisionMesh* mesh = nullptr;
    bool convex = false;
    friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

// A collision shape on a scene object. Without a rigid body in its object or ancestors it is static
// geometry; otherwise it is part of the nearest such body. A trigger reports overlaps but does not
// push; solid colliders report contacts. Contact and trigger callbacks reach the components of the
// collider's object and, when the body sits on an ancestor, of the body's object too.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    // Reports overlaps instead of colliding. Default false.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape in the object's local space. Default zero.
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    // Kept for content; Bullet uses its own margins. Default 0.01.
    float contactOffset() const { return contactOffset_; }
    void SetContactOffset(float offset) { contactOffset_ = offset; }
    const PhysicsMaterial& material() const { return material_; }
    void SetMaterial(const PhysicsMaterial& material);

    // The body this collider moves with, nullptr for static geometry.
    RigidBody* attachedRigidbody() const;
    // World-space box around the shape, from the scene transform.
    Bounds bounds() const;

    virtual ShapeDesc shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Rebuilds the Bullet side after a change of shape parameters.
    void ShapeChanged();
    // Sets one value of the shape's description, noting a real change for the shape cache, and
    // rebuilds.
    template <class T>
    void SetShapeValue(T& field, T value) {
        if (!(field == value)) DescriptionChanged();
        field = std::move(value);
        ShapeChanged();
    }

  private:
    void DescriptionChanged();

    friend class detail::BulletWorld;
    std::unique_ptr<detail::ColliderState> state_;
    glm::vec3 center_{0.f};
    float contactOffset_ = 0.01f;
    PhysicsMaterial material_;
    bool isTrigger_ = false;
};

class BoxCollider : public Collider {
  public:
    // Full extents in local units. Default (1, 1, 1).
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);
    ShapeDesc shape() const override;

  private:
    glm::vec3 size_{1.f};
};

class SphereCollider : public Collider {
  public:
    // Default 0.5.
    float radius() const { return radius_; }
    void SetRadius(float radius);
    ShapeDesc shape() const override;

  private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
  public:
    // Default 0.5.
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, caps included; never less than twice the radius. Default 2.
    float height() const { return height_; }
    void SetHeight(float height);
    // Axis of the capsule: 0 x, 1 y, 2 z. Default 1.
    int direction() const { return direction_; }
    void SetDirection(int axis);
    ShapeDesc shape() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

// Triangle mesh. Concave meshes only collide as static or kinematic geometry; on a moving body the
// mesh's convex hull is used.
class MeshCollider : public Collider {
  public:
    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
    // Use the convex hull of the vertices. Default false.
    bool convex() const { return convex_; }
    void SetConvex(bool convex);
    ShapeDesc shape() const override;

  private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine::physics

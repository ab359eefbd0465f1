#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::physics {

class Collider;
class RigidBody;

// One point of a contact between two colliders, seen from the collider that receives it.
struct ContactPoint {
    glm::vec3 point{0.f};    // world position
    glm::vec3 normal{0.f};   // unit, pointing from the other collider toward this one
    float separation = 0.f;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A physical contact as OnCollisionEnter/Stay/Exit see it. Valid during the callback only.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;    // the other collider
    RigidBody* rigidbody = nullptr;  // the other collider's body, nullptr for static geometry
    SceneObject* gameObject = nullptr;
    glm::vec3 relativeVelocity{0.f};  // other's velocity minus this one's at the first contact
    glm::vec3 impulse{0.f};           // total impulse the solver applied this step (N·s)
    std::array<ContactPoint, kMaxContacts> contactStorage{};
    int contactCount = 0;  // 0 for exits

    Transform& transform() const;
    std::span<const ContactPoint> contacts() const {
        return {contactStorage.data(), std::size_t(contactCount)};
    }
    const ContactPoint& GetContact(int index) const { return contactStorage[std::size_t(index)]; }
};

// Whether a query sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

// The nearest hit of a ray or shape cast.
struct RaycastHit {
    glm::vec3 point{0.f};   // world position of the hit
    glm::vec3 normal{0.f};  // surface normal at the hit
    float distance = 0.f;   // along the cast from its origin
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;  // the collider's body, nullptr for static geometry

    Transform* transform() const;
};

}  // namespace engine::physics

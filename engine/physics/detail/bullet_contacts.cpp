// Contacts: after a step, one record per touching collider pair from Bullet's manifolds, compared
// with the last step's records into enter, stay and exit events, then delivered to the components
// of both sides that take that kind of contact.

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/detail/bullet_world.h"

namespace engine::physics::detail {
namespace {

// Bullet keeps points until they drift this far apart; closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;

// Index of the manifold's first point close enough to touch, or -1.
int FirstTouching(const btPersistentManifold& m) {
    for (int k = 0; k < m.getNumContacts(); ++k)
        if (m.getContactPoint(k).getDistance() <= kTouchDistance) return k;
    return -1;
}

glm::vec3 VelocityOf(const btCollisionObject* o) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    return rb ? ToGlm(rb->getLinearVelocity()) : glm::vec3(0.f);
}

// The touching points of the manifold, up to Collision::kMaxContacts, with normals toward a (sign
// turns Bullet's when a is body1), and the impulse they put on a.
void CopyContacts(const btPersistentManifold& m, float sign, Collider* self, Collider* other,
                  PairRecord& rec) {
    for (int k = 0; k < m.getNumContacts() && rec.count < Collision::kMaxContacts; ++k) {
        const btManifoldPoint& p = m.getContactPoint(k);
        if (p.getDistance() > kTouchDistance) continue;
        ContactPoint& cp = rec.points[rec.count++];
        cp.point = ToGlm(p.getPositionWorldOnB());
        cp.normal = ToGlm(p.m_normalWorldOnB) * sign;
        cp.separation = p.getDistance();
        cp.thisCollider = self;
        cp.otherCollider = other;
        rec.impulse += cp.normal * p.getAppliedImpulse();
    }
}

// The order of pair records; an object rather than a function, so that the sort inlines it.
constexpr auto PairBefore = [](const PairRecord& x, const PairRecord& y) {
    return x.key() < y.key() || (x.key() == y.key() && x.b.index < y.b.index);
};

// Sorted by pair, and one record per collider pair even when compounds give several manifolds.
void SortAndMerge(std::vector<PairRecord>& pairs) {
    std::sort(pairs.begin(), pairs.end(), PairBefore);
    pairs.erase(
        std::unique(pairs.begin(), pairs.end(),
                    [](const PairRecord& x, const PairRecord& y) { return x.a == y.a && x.b == y.b; }),
        pairs.end());
}

}  // namespace

void BulletWorld::PurgePairs(Collider& c) {
    // A block's pieces leave together, most of them touching nothing: a pass over every record for
    // each would cost as much as the rest of their leaving in a crowded race. One recorded since
    // (a box trigger pair of the step under way) may be in them still.
    if (c.state_->recorded < gathered_) return;
    const ColliderRef ref = c.state_->ref;
    std::erase_if(previous_, [&](const PairRecord& p) { return p.a == ref || p.b == ref; });
}

// The record of a manifold whose colliders touch, for this step.
void BulletWorld::RecordPair(const btPersistentManifold& m) {
    const int first = FirstTouching(m);
    if (first < 0) return;
    const btManifoldPoint& p0 = m.getContactPoint(first);
    Collider* c0 = ColliderOf(m.getBody0(), p0.m_index0);
    Collider* c1 = ColliderOf(m.getBody1(), p0.m_index1);
    if (!c0 || !c1 || c0 == c1) return;
    PairRecord rec;
    rec.a = c0->state_->ref;
    rec.b = c1->state_->ref;
    const auto* p0x = static_cast<const Proxy*>(m.getBody0()->getUserPointer());
    const auto* p1x = static_cast<const Proxy*>(m.getBody1()->getUserPointer());
    rec.trigger = p0x->kind == Proxy::Kind::Trigger || p1x->kind == Proxy::Kind::Trigger;
    // Normals point from body1 to body0, toward a.
    float sign = 1.f;
    if (rec.b.index < rec.a.index) {
        std::swap(rec.a, rec.b);
        std::swap(c0, c1);
        sign = -1.f;
    }
    CopyContacts(m, sign, c0, c1, rec);
    const btCollisionObject* objA = sign > 0.f ? m.getBody0() : m.getBody1();
    const btCollisionObject* objB = sign > 0.f ? m.getBody1() : m.getBody0();
    rec.relativeVelocity = VelocityOf(objB) - VelocityOf(objA);
    current_.push_back(rec);
    c0->state_->recorded = c1->state_->recorded = gathered_ + 1;
}

void BulletWorld::GatherPairs() {
    current_.assign(boxTriggers_.begin(), boxTriggers_.end());
    boxTriggers_.clear();
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) RecordPair(*dispatcher_->getManifoldByIndexInternal(i));
    SortAndMerge(current_);
    ListContactEvents();
    std::swap(previous_, current_);
    ++gathered_;
}

// Both steps' records are sorted: one walk gives exits, enters and stays in pair order.
void BulletWorld::ListContactEvents() {
    events_.clear();
    std::size_t i = 0, k = 0;
    while (i < previous_.size() || k < current_.size()) {
        if (k == current_.size() || (i < previous_.size() && PairBefore(previous_[i], current_[k]))) {
            events_.push_back({Event::Type::Exit, previous_[i++]});
        } else if (i == previous_.size() || PairBefore(current_[k], previous_[i])) {
            events_.push_back({Event::Type::Enter, current_[k++]});
        } else {
            // Same slots may hold new colliders, and a collider that turned solid starts a new contact.
            const bool same = previous_[i].a == current_[k].a && previous_[i].b == current_[k].b &&
                              previous_[i].trigger == current_[k].trigger;
            if (same) {
                events_.push_back({Event::Type::Stay, current_[k]});
            } else {
                events_.push_back({Event::Type::Exit, previous_[i]});
                events_.push_back({Event::Type::Enter, current_[k]});
            }
            ++i;
            ++k;
        }
    }
}

namespace {
// The ContactCallbacks bit of an enter, stay or exit (type 0, 1, 2) of a trigger or a collision.
std::uint8_t CallbackBit(bool trigger, int type) {
    return static_cast<std::uint8_t>(1u << ((trigger ? 3 : 0) + type));
}

// The objects whose components hear of self's contacts: its own, then its body's when that is
// another; null where there is none.
std::array<SceneObject*, 2> TargetsOf(Collider& self) {
    std::array<SceneObject*, 2> targets{&self.object(), nullptr};
    if (RigidBody* body = self.attachedRigidbody(); body && &body->object() != &self.object())
        targets[1] = &body->object();
    return targets;
}

bool AnyTakes(const std::array<SceneObject*, 2>& targets, std::uint8_t bit) {
    return std::ranges::any_of(targets,
                               [bit](const SceneObject* o) { return o && (o->contactCallbacks() & bit); });
}

// The enter, stay or exit callback (type 0, 1, 2, whose bit is bit) on every enabled component of
// self's objects (TargetsOf), that takes it.
void Deliver(const std::array<SceneObject*, 2>& objects, std::uint8_t bit, ColliderRef selfRef,
             Collider& other, ColliderRef otherRef, bool trigger, int type, const Collision& collision,
             const BulletWorld& bw) {
    World& world = objects[0]->world();
    ObjectId targets[2] = {};
    for (std::size_t t = 0; t < 2; ++t)
        if (objects[t]) targets[t] = objects[t]->id();
    for (ObjectId id : targets) {
        if (!id.IsValid()) continue;
        for (std::size_t k = 0;; ++k) {
            // Every callback may deactivate or destroy anything; look everything up again.
            if (!bw.Resolve(selfRef) || !bw.Resolve(otherRef)) return;
            SceneObject* o = world.Resolve(id);
            if (!o || !o->activeInHierarchy() || o->isDestroyed() || !(o->contactCallbacks() & bit)) break;
            auto comps = o->components();
            if (k >= comps.size()) break;
            Component* c = comps[k].get();
            if (!(c->contactCallbacks() & bit) || !c->isActiveAndEnabled()) continue;
            if (trigger) {
                if (type == 0)
                    c->OnTriggerEnter(other);
                else if (type == 1)
                    c->OnTriggerStay(other);
                else
                    c->OnTriggerExit(other);
            } else {
                if (type == 0)
                    c->OnCollisionEnter(collision);
                else if (type == 1)
                    c->OnCollisionStay(collision);
                else
                    c->OnCollisionExit(collision);
            }
        }
    }
}
}  // namespace

void BulletWorld::Dispatch() {
    dispatching_ = true;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event& ev = events_[i];
        const int type = ev.type == Event::Type::Enter ? 0 : ev.type == Event::Type::Stay ? 1 : 2;
        for (int side = 0; side < 2; ++side) {
            const ColliderRef selfRef = side == 0 ? ev.pair.a : ev.pair.b;
            const ColliderRef otherRef = side == 0 ? ev.pair.b : ev.pair.a;
            Collider* self = Resolve(selfRef);
            Collider* other = Resolve(otherRef);
            if (!self || !other) break;
            // A collider that left the world gets no more news of it.
            if (!self->state_->registered || (type == 2 && !other->state_->registered)) continue;
            // Most contacts (the floor under every racer) reach nobody who takes them.
            const std::array<SceneObject*, 2> targets = TargetsOf(*self);
            const std::uint8_t bit = CallbackBit(ev.pair.trigger, type);
            if (!AnyTakes(targets, bit)) continue;
            Collision collision;
            if (!ev.pair.trigger) {
                const float sign = side == 0 ? 1.f : -1.f;
                collision.collider = other;
                collision.rigidbody = other->attachedRigidbody();
                collision.gameObject = &other->object();
                collision.relativeVelocity = ev.pair.relativeVelocity * sign;
                collision.impulse = ev.pair.impulse * sign;
                collision.contactCount = type == 2 ? 0 : ev.pair.count;
                for (int k = 0; k < collision.contactCount; ++k) {
                    ContactPoint cp = ev.pair.points[k];
                    cp.normal *= sign;
                    cp.thisCollider = self;
                    cp.otherCollider = other;
                    collision.contactStorage[std::size_t(k)] = cp;
                }
            }
            Deliver(targets, bit, selfRef, *other, otherRef, ev.pair.trigger, type, collision, *this);
        }
    }
    dispatching_ = false;
}

}  // namespace engine::physics::detail

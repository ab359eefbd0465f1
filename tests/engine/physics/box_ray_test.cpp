/*
 * Casts the same rays through RayEntersBox and through a Bullet collision world built from the
 * same boxes, then compares hit or miss, distance and surface normal. CastExact tries the boxes
 * one by one and keeps the nearest entry, while BulletBoxes wraps Bullet's closest-hit query. Each
 * case also states whether it should hit, so the two cannot pass by being wrong together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/box_ray.h"

namespace {

using engine::physics::detail::RayEntersBox;

struct Box {
    btTransform pose;
    btVector3 half;
};

btTransform Pose(const btVector3& centre, const btQuaternion& turn = btQuaternion::getIdentity()) {
    return btTransform(turn, centre);
}

// A collision world of the boxes alone, to ask Bullet's own ray test.
class BulletBoxes {
  public:
    explicit BulletBoxes(const std::vector<Box>& boxes)
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_) {
        for (const Box& box : boxes) {
            auto shape = std::make_unique<btBoxShape>(box.half);
            // Bullet counts a box's margin inside its half extents, so the outer faces stay at
            // box.half.
            shape->setMargin(0.04f);
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setWorldTransform(box.pose);
            world_.addCollisionObject(object.get());
            shapes_.push_back(std::move(shape));
            objects_.push_back(std::move(object));
        }
    }
    // The world holds plain pointers, and objects_ and shapes_ are destroyed before world_.
    // Objects left in it would be freed by the time the world's own destructor walks its list.
    ~BulletBoxes() {
        for (auto& object : objects_) world_.removeCollisionObject(object.get());
    }
    bool Cast(const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) {
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        world_.rayTest(from, to, result);
        if (!result.hasHit()) return false;
        fraction = result.m_closestHitFraction;
        normal = result.m_hitNormalWorld.normalized();
        return true;
    }

  private:
    // The world is built on the three members above it, so they must be declared first.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

// The nearest entry among the boxes, by the exact test.
bool CastExact(const std::vector<Box>& boxes, const btVector3& from, const btVector3& to, btScalar& fraction,
               btVector3& normal) {
    bool found = false;
    fraction = 1;
    for (const Box& box : boxes) {
        btScalar f = 0;
        btVector3 n(0, 0, 0);
        // The !found test lets in an entry at fraction 1, the very end of the ray, which f <
        // fraction alone would reject. On a tie the earlier box stays.
        if (RayEntersBox(box.pose, box.half, from, to, f, n) && (!found || f < fraction)) {
            found = true;
            fraction = f;
            normal = n;
        }
    }
    return found;
}

// The exact box test meets a track of floors, a gap, a slope and a turned box where Bullet's ray
// test does, within the convex cast's tolerance, and misses where Bullet misses: past edges, in
// gaps, from inside a box and short of one.
TEST(RayEntersBox, AgreesWithBulletOverFloorsEdgesGapsAndSlopes) {
    // Turning by -slope about x raises the +z end. The ramp's low top edge lies near z 35.4, so
    // the ray at z 36 lands just inside it.
    const btScalar slope = btRadians(20);
    const std::vector<Box> track = {
        {Pose({0, -0.5f, 0}), {5, 0.5f, 10}},                                         // floor, z -10..10
        {Pose({0, -0.5f, 22}), {5, 0.5f, 10}},                                        // floor after a gap
        {Pose({0, 1, 45}, btQuaternion(btVector3(1, 0, 0), -slope)), {5, 0.5f, 10}},  // ramp up
        {Pose({20, 0, 0}, btQuaternion(btVector3(0, 1, 0), btRadians(35))), {1, 1, 1}},
    };
    struct Case {
        const char* name;
        btVector3 from, to;
        bool hits;
    };
    // Floor tops are at y 0, their sides at x ±5, and the gap runs from z 10 to 12. The edge cases
    // pass 0.01 to either side of those borders.
    const Case cases[] = {
        {"down on a floor's middle", {0, 1, 0}, {0, -3, 0}, true},
        {"down just inside the side edge", {4.99f, 1, 3}, {4.99f, -3, 3}, true},
        {"down just past the side edge", {5.01f, 1, 3}, {5.01f, -3, 3}, false},
        {"down just before the gap", {1, 1, 9.99f}, {1, -3, 9.99f}, true},
        {"down in the gap", {1, 1, 11}, {1, -3, 11}, false},
        {"down just after the gap", {1, 1, 12.01f}, {1, -3, 12.01f}, true},
        {"down on the ramp", {2, 10, 45}, {2, -10, 45}, true},
        {"down on the ramp's low end", {-3, 10, 36}, {-3, -10, 36}, true},
        {"slanting onto a floor", {0, 4, -4}, {0, -4, 4}, true},
        {"sideways into a floor's side", {-9, -0.5f, 0}, {0, -0.5f, 0}, true},
        {"into the turned box", {20.3f, 5, 0.2f}, {20.3f, -5, 0.2f}, true},
        {"at the turned box's corner side", {10, 0.5f, 0.3f}, {30, 0.5f, 0.3f}, true},
        {"from inside a floor", {0, -0.5f, 0}, {0, -3, 0}, false},
        {"ending short of the floor", {0, 5, 0}, {0, 1, 0}, false},
        {"level above the floor", {-9, 0.2f, 0}, {9, 0.2f, 0}, false},
        {"a long ray down from high up", {1, 1000, 5}, {1, -1000, 5}, true},
    };
    BulletBoxes bullet(track);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        btScalar bulletFraction = 0, exactFraction = 0;
        btVector3 bulletNormal(0, 0, 0), exactNormal(0, 0, 0);
        const bool bulletHit = bullet.Cast(c.from, c.to, bulletFraction, bulletNormal);
        const bool exactHit = CastExact(track, c.from, c.to, exactFraction, exactNormal);
        // Bullet is checked against the table first, so a wrong expectation is not blamed on
        // RayEntersBox.
        ASSERT_EQ(bulletHit, c.hits) << "the table is wrong about Bullet";
        ASSERT_EQ(exactHit, c.hits);
        if (!c.hits) continue;
        // Fractions are compared as distances, so the tolerance means the same for every ray. On
        // the 2000-unit ray, 5e-3 units is a fraction of only 2.5e-6.
        const btScalar length = (c.to - c.from).length();
        // Bullet's convex cast stops within a few millimetres of a face it meets at a slant.
        EXPECT_NEAR(exactFraction * length, bulletFraction * length, 5e-3f);
        // A dot product within 1e-4 of 1 allows unit normals to differ by about 0.8 degrees. It
        // proves direction only if exactNormal has unit length, hence the next check.
        EXPECT_NEAR(exactNormal.dot(bulletNormal), 1, 1e-4f);
        EXPECT_NEAR(exactNormal.length(), 1, 1e-5f);
    }
}

}  // namespace

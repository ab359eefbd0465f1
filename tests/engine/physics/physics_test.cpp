#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/drawing.h"
#include "engine/core/layers.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "support/allocation_counter.h"

namespace {

using engine::SceneObject;
namespace physics = engine::physics;

constexpr float kStep = 0.02f;

// Counts the callbacks its object receives.
struct Recorder : engine::Component {
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    glm::vec3 lastNormal{0.f};
    std::string lastOther;
    bool deactivateOnEnter = false;
    bool destroyOtherOnTrigger = false;

    void OnCollisionEnter(const physics::Collision& c) override {
        ++collisionEnter;
        lastOther = c.gameObject->name();
        if (c.contactCount > 0) lastNormal = c.GetContact(0).normal;
        if (deactivateOnEnter) object().SetActive(false);
    }
    void OnCollisionStay(const physics::Collision&) override { ++collisionStay; }
    void OnCollisionExit(const physics::Collision&) override { ++collisionExit; }
    void OnTriggerEnter(physics::Collider& other) override {
        ++triggerEnter;
        lastOther = other.object().name();
        if (deactivateOnEnter) object().SetActive(false);
        if (destroyOtherOnTrigger) SceneObject::DestroyImmediate(&other.object());
    }
    void OnTriggerStay(physics::Collider&) override { ++triggerStay; }
    void OnTriggerExit(physics::Collider&) override { ++triggerExit; }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        physics::ResetLayerCollisions();
        physics::SetGravity({0.f, -9.81f, 0.f});
        engine::Layers::SetName(8, "Interactable");
        engine::Layers::SetName(9, "Ground");
    }

    SceneObject* Box(const char* name, glm::vec3 pos, glm::vec3 size, int layer = 0, bool trigger = false) {
        SceneObject* o = SceneObject::Create(name);
        o->SetLayer(layer);
        o->transform().SetPosition(pos);
        auto& box = o->AddComponent<physics::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return o;
    }

    SceneObject* Ball(const char* name, glm::vec3 pos, float radius = 0.5f) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(pos);
        o->AddComponent<physics::SphereCollider>().SetRadius(radius);
        o->AddComponent<physics::RigidBody>();
        return o;
    }

    static void Run(int steps) {
        for (int i = 0; i < steps; ++i) physics::Step(kStep);
    }

    // A deterministic loop of `frameDelta` frames with the physics hooks installed.
    engine::MainLoop Loop(float frameDelta) {
        engine::LoopSettings settings;
        settings.deterministic = true;
        settings.frameDelta = frameDelta;
        engine::MainLoop loop(world, platform, settings);
        physics::Install(loop);
        return loop;
    }

    engine::World world;
    engine::HeadlessPlatform platform;
};

TEST_F(PhysicsTest, SphereDroppedOnBoxComesToRestOnItsTop) {
    SceneObject* ground = Box("ground", {0, 0, 0}, {10, 1, 10});
    auto& groundLog = ground->AddComponent<Recorder>();
    SceneObject* ball = Ball("ball", {0, 3, 0});
    auto& ballLog = ball->AddComponent<Recorder>();

    Run(150);  // 3 s

    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);  // box top 0.5 + radius 0.5
    EXPECT_NEAR(glm::length(ball->GetComponent<physics::RigidBody>()->velocity()), 0.f, 0.05f);
    EXPECT_EQ(ballLog.collisionEnter, 1);
    EXPECT_EQ(groundLog.collisionEnter, 1);
    EXPECT_GT(ballLog.collisionStay, 10);
    EXPECT_EQ(ballLog.lastOther, "ground");
    // Normals point from the other collider toward the receiver.
    EXPECT_GT(ballLog.lastNormal.y, 0.9f);
    EXPECT_LT(groundLog.lastNormal.y, -0.9f);
}

TEST_F(PhysicsTest, RaycastSeesOnlyTheLayersAndTriggersItAsksFor) {
    Box("near-trigger", {0, 0, 5}, {2, 2, 1}, 0, /*trigger=*/true);
    Box("middle-interactable", {0, 0, 10}, {2, 2, 1}, 8);
    Box("far-ground", {0, 0, 20}, {2, 2, 1}, 9);
    struct Case {
        std::uint32_t mask;
        physics::QueryTriggers triggers;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const std::uint32_t all = physics::kAllLayers;
    const Case cases[] = {
        {all, physics::QueryTriggers::Collide, "near-trigger", 4.5f},
        {all, physics::QueryTriggers::Ignore, "middle-interactable", 9.5f},
        {engine::Layers::GetMask({"Ground"}), physics::QueryTriggers::Collide, "far-ground", 19.5f},
        {engine::Layers::GetMask({"Interactable", "Ground"}), physics::QueryTriggers::Collide,
         "middle-interactable", 9.5f},
        {engine::Layers::GetMask({"Water"}), physics::QueryTriggers::Collide, nullptr, 0.f},
    };
    for (const Case& c : cases) {
        physics::RaycastHit hit;
        bool found = physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, physics::kInfinity, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr) << c.mask;
        if (!found) continue;
        EXPECT_EQ(hit.collider->object().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    }
    physics::RaycastHit hit;
    EXPECT_FALSE(physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.f)) << "beyond maxDistance";
}

// A body is seen through the layers of its colliders, not of the object that holds the body.
TEST_F(PhysicsTest, RaycastSeesABodyByItsCollidersLayers) {
    SceneObject* body = SceneObject::Create("body");
    body->transform().SetPosition({0, 0, 10});
    body->AddComponent<physics::RigidBody>().SetKinematic(true);
    body->AddComponent<physics::BoxCollider>();  // Default layer
    SceneObject* part = SceneObject::Create("part", body);
    part->SetLayer(9);
    part->transform().SetLocalPosition({0, 0, 5});
    part->AddComponent<physics::BoxCollider>();
    Box("far-interactable", {0, 0, 30}, {2, 2, 1}, 8);
    physics::Step(kStep);
    struct Case {
        std::uint32_t mask;
        const char* expected;
        float distance;
    };
    const Case cases[] = {
        {physics::kAllLayers, "body", 9.5f},
        {engine::Layers::GetMask({"Ground"}), "part", 14.5f},
        {engine::Layers::GetMask({"Interactable"}), "far-interactable", 29.5f},
    };
    for (const Case& c : cases) {
        physics::RaycastHit hit;
        ASSERT_TRUE(physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, physics::kInfinity, c.mask)) << c.expected;
        EXPECT_EQ(hit.collider->object().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

// Rays down and along the track meet what Bullet's whole walk would, wherever the boxes lie (a
// floor longer than the filing reaches, boxes behind the start and far down the track, one moved
// down the track, one put back in its pool) and whatever else is on the layer asked for (a ball, a
// body's box moved onto it without a step in between).
TEST_F(PhysicsTest, RaysFindTheNearestHitWhereverTheBoxesLieAndWhateverJoinsTheirLayer) {
    const std::uint32_t ground = engine::Layers::GetMask({"Ground"});
    Box("long-floor", {0, 0, 500}, {4, 1, 2000}, 9);  // top 0.5, z -500 to 1500
    Box("behind", {0, 2, -300}, {4, 1, 4}, 9);        // the small boxes' tops are at 2.5
    Box("far", {0, 2, 3000}, {4, 1, 4}, 9);
    SceneObject* moved = Box("moved", {0, 2, 40}, {4, 1, 4}, 9);
    SceneObject* pooled = Box("pooled", {0, 2, 80}, {4, 1, 4}, 9);
    SceneObject* rider = SceneObject::Create("rider");
    rider->transform().SetPosition({0, 4, 160});
    rider->AddComponent<physics::RigidBody>().SetKinematic(true);
    SceneObject* seat = SceneObject::Create("seat", rider);
    seat->AddComponent<physics::BoxCollider>();  // Default layer, top 4.5
    physics::Step(kStep);

    struct Ray {
        glm::vec3 from, direction;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const auto check = [&](const char* when, std::initializer_list<Ray> rays) {
        SCOPED_TRACE(when);
        for (const Ray& r : rays) {
            physics::RaycastHit hit;
            const bool found = physics::Raycast(r.from, r.direction, hit, 5000.f, ground);
            ASSERT_EQ(found, r.expected != nullptr) << r.from.z;
            if (!found) continue;
            EXPECT_EQ(hit.collider->object().name(), r.expected) << r.from.z;
            EXPECT_NEAR(hit.distance, r.distance, 1e-3f) << r.from.z;
        }
    };
    const glm::vec3 down{0, -1, 0}, ahead{0, 0, 1};
    check("as laid", {{{0, 10, -300}, down, "behind", 7.5f},
                      {{0, 10, -600}, down, nullptr, 0.f},
                      {{0, 10, 0}, down, "long-floor", 9.5f},
                      {{0, 10, 1400}, down, "long-floor", 9.5f},
                      {{0, 10, 3000}, down, "far", 7.5f},
                      {{0, 10, 40}, down, "moved", 7.5f},
                      {{0, 10, 80}, down, "pooled", 7.5f},
                      {{0, 10, 160}, down, "long-floor", 9.5f},
                      {{0, 2, -400}, ahead, "behind", 98.f},
                      {{0, 2, 50}, ahead, "pooled", 28.f},
                      {{0, 2, 2000}, ahead, "far", 998.f}});

    moved->transform().SetPosition({0, 2, 200});
    pooled->SetActive(false);
    physics::Step(kStep);
    check("moved and pooled", {{{0, 10, 40}, down, "long-floor", 9.5f},
                               {{0, 10, 200}, down, "moved", 7.5f},
                               {{0, 10, 80}, down, "long-floor", 9.5f},
                               {{0, 2, 50}, ahead, "moved", 148.f}});

    seat->SetLayer(9);  // seen at once, as Bullet's walk sees it
    check("a body's box on the layer", {{{0, 10, 160}, down, "seat", 5.5f}});
    seat->SetLayer(0);
    SceneObject* ball = SceneObject::Create("ball");
    ball->SetLayer(9);
    ball->transform().SetPosition({0, 3, 600});
    ball->AddComponent<physics::SphereCollider>().SetRadius(1.f);
    physics::Step(kStep);
    check("a ball on the layer",
          {{{0, 10, 600}, down, "ball", 6.f}, {{0, 10, 160}, down, "long-floor", 9.5f}});
    SceneObject::DestroyImmediate(ball);
    pooled->SetActive(true);
    check("the ball gone, the box back",
          {{{0, 10, 600}, down, "long-floor", 9.5f}, {{0, 10, 80}, down, "pooled", 7.5f}});
}

// A trigger turned between steps, as a spinning coin is, is met where it turned to, by rays that
// look at triggers and by bodies, and rays that ignore triggers never see it.
TEST_F(PhysicsTest, ATriggerTurnedBetweenStepsIsMetWhereItTurnedTo) {
    SceneObject* blade = Box("blade", {0, 0, 20}, {8, 1, 0.5f}, 8, /*trigger=*/true);
    blade->AddComponent<Recorder>();
    Box("wall", {0, 0, 30}, {10, 2, 1}, 9);
    physics::Step(kStep);
    const glm::quat across(1, 0, 0, 0), along = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    struct Ray {
        glm::vec3 from;
        physics::QueryTriggers triggers;
        const char* expected;
        float distance;
    };
    const auto check = [&](const char* when, std::initializer_list<Ray> rays) {
        SCOPED_TRACE(when);
        for (const Ray& r : rays) {
            physics::RaycastHit hit;
            ASSERT_TRUE(physics::Raycast(r.from, {0, 0, 1}, hit, 100.f, physics::kAllLayers, r.triggers));
            EXPECT_EQ(hit.collider->object().name(), r.expected) << r.from.x;
            EXPECT_NEAR(hit.distance, r.distance, 1e-3f) << r.from.x;
        }
    };
    const auto acrossRays = {Ray{{3, 0, 0}, physics::QueryTriggers::Collide, "blade", 19.75f},
                             Ray{{0, 0, 0}, physics::QueryTriggers::Collide, "blade", 19.75f},
                             Ray{{0, 0, 0}, physics::QueryTriggers::Ignore, "wall", 29.5f}};
    const auto alongRays = {Ray{{3, 0, 0}, physics::QueryTriggers::Collide, "wall", 29.5f},
                            Ray{{0, 0, 0}, physics::QueryTriggers::Collide, "blade", 16.f},
                            Ray{{0, 0, 0}, physics::QueryTriggers::Ignore, "wall", 29.5f}};
    check("as laid", acrossRays);
    for (int turn = 0; turn < 3; ++turn) {
        blade->transform().SetRotation(turn % 2 == 0 ? along : across);
        physics::Step(kStep);
        check(turn % 2 == 0 ? "turned along" : "turned back", turn % 2 == 0 ? alongRays : acrossRays);
    }
    blade->SetActive(false);
    blade->SetActive(true);
    physics::Step(kStep);
    check("pooled and back", alongRays);

    // A ball rolling along x at z 17 passes it only while it lies along z.
    SceneObject* ball = Ball("ball", {-6, 0, 17}, 0.2f);
    auto& body = *ball->GetComponent<physics::RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity({10, 0, 0});
    Run(60);
    EXPECT_EQ(blade->GetComponent<Recorder>()->triggerEnter, 1);
}

// A block's boxes share stretches of track: each leaves and comes back whatever its place among
// the boxes filed with it, and the boxes beside it are still found.
TEST_F(PhysicsTest, RaysFindTheBoxesLeftWhenBoxesSharingAStretchLeaveInAnyOrder) {
    const std::uint32_t ground = engine::Layers::GetMask({"Ground"});
    Box("floor", {0, 0, 40}, {4, 1, 80}, 9);  // top 0.5
    // Steps 12 units long, 6 apart, so every stretch holds two or three of them; step i tops at i + 1.5.
    std::vector<SceneObject*> steps;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "step." + std::to_string(i);
        steps.push_back(Box(name.c_str(), {0, 1.f + float(i), 9.f + 6.f * float(i)}, {4, 1, 12}, 9));
    }
    physics::Step(kStep);
    // The highest step standing over each step's far end, or the floor.
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int i = 0; i < 8; ++i) {
            const float z = 14.f + 6.f * float(i);
            std::string expected = "floor";
            for (int j = 7; j >= 0; --j)
                if (steps[std::size_t(j)]->activeSelf() && std::abs(z - (9.f + 6.f * float(j))) < 6.f) {
                    expected = "step." + std::to_string(j);
                    break;
                }
            physics::RaycastHit hit;
            ASSERT_TRUE(physics::Raycast({0, 20, z}, {0, -1, 0}, hit, 100.f, ground)) << z;
            EXPECT_EQ(hit.collider->object().name(), expected) << z;
        }
    };
    check("as laid");
    struct Change {
        const char* when;
        std::vector<int> off, on;
    };
    for (const Change& change : std::vector<Change>{{"the first filed off", {0, 1, 2}, {}},
                                                    {"every other off", {4, 6}, {}},
                                                    {"back in another order", {}, {2, 0, 6}},
                                                    {"the last filed off", {7, 5}, {}},
                                                    {"all back", {}, {1, 4, 5, 7}}}) {
        for (int i : change.off) steps[std::size_t(i)]->SetActive(false);
        for (int i : change.on) steps[std::size_t(i)]->SetActive(true);
        physics::Step(kStep);
        check(change.when);
    }
}

TEST_F(PhysicsTest, SphereCastDownFindsTheInteractableBelowNotTheOtherLayer) {
    // A ground slab on top of a drum: the cast passes the slab because it asks only for the drum's layer.
    Box("slab", {0, -2, 0}, {6, 0.5f, 6}, 9);
    SceneObject* drum = Box("drum", {1.5f, -8, 0}, {1, 1, 1}, 8);
    drum->AddComponent<physics::RigidBody>().SetKinematic(true);
    physics::RaycastHit hit;
    ASSERT_TRUE(physics::SphereCast({0, 3, 0}, 2.f, {0, -1, 0}, hit, physics::kInfinity,
                                    engine::Layers::GetMask({"Interactable"})));
    EXPECT_EQ(&hit.collider->object(), drum);
    EXPECT_EQ(hit.rigidbody, drum->GetComponent<physics::RigidBody>());
    // Sphere of radius 2 centred at x = 0 touches the drum's top edge at x = 1 before its centre gets down
    // there.
    EXPECT_GT(hit.distance, 8.f);
    EXPECT_LT(hit.distance, 10.5f);
    EXPECT_TRUE(physics::SphereCast({0, 3, 0}, 2.f, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->object().name(), "slab");
    EXPECT_FALSE(physics::SphereCast({0, 3, 0}, 2.f, {0, -1, 0}, hit, physics::kInfinity,
                                     engine::Layers::GetMask({"Water"})));
}

TEST_F(PhysicsTest, BodyPassingThroughATriggerEntersAndExitsOnce) {
    SceneObject* gate = Box("gate", {0, 0, 5}, {4, 4, 1}, 8, /*trigger=*/true);
    gate->AddComponent<physics::RigidBody>().SetKinematic(true);
    auto& gateLog = gate->AddComponent<Recorder>();
    SceneObject* racer = SceneObject::Create("racer");
    auto& capsule = racer->AddComponent<physics::CapsuleCollider>();
    capsule.SetDirection(2);
    auto& body = racer->AddComponent<physics::RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 10});
    auto& racerLog = racer->AddComponent<Recorder>();

    Run(100);  // 2 s: from z 0 to 20

    EXPECT_GT(racer->transform().position().z, 15.f);
    EXPECT_NEAR(racer->transform().position().y, 0.f, 1e-3f) << "a trigger does not push";
    for (const Recorder* r : {&gateLog, &racerLog}) {
        EXPECT_EQ(r->triggerEnter, 1);
        EXPECT_EQ(r->triggerExit, 1);
        EXPECT_GT(r->triggerStay, 0);
        EXPECT_EQ(r->collisionEnter, 0);
    }
    EXPECT_EQ(gateLog.lastOther, "racer");
}

// Two boxes of which one is a trigger are told apart by their faces and edges, not by their
// bounds: a turned box whose bounds reach over the floor's corner, but not the box itself, is
// not touching it.
TEST_F(PhysicsTest, ABoxTriggerTouchesABoxOnlyWhereTheBoxesThemselvesMeet) {
    struct Case {
        const char* what;
        glm::vec3 place;
        float turn;  // degrees about y
        bool touches;
    };
    const Case cases[] = {
        {"sunk into the top", {0.f, 0.9f, 0.f}, 0.f, true},
        {"resting on the top", {0.f, 1.f, 0.f}, 0.f, true},
        {"above the top", {0.f, 1.2f, 0.f}, 0.f, false},
        {"turned over the corner", {2.3f, 0.f, 2.3f}, 45.f, true},
        {"turned beside the corner, bounds overlapping", {2.6f, 0.f, 2.6f}, 45.f, false},
        {"far beside", {5.f, 0.f, 0.f}, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;
        Box("floor", {0, 0, 0}, {4, 1, 4}, 9);
        SceneObject* crate = Box("crate", c.place, {1, 1, 1}, 8, /*trigger=*/true);
        crate->transform().SetEulerAngles({0.f, c.turn, 0.f});
        crate->AddComponent<physics::RigidBody>().SetKinematic(true);
        auto& log = crate->AddComponent<Recorder>();
        Run(3);
        EXPECT_EQ(log.triggerEnter, c.touches ? 1 : 0);
        EXPECT_EQ(log.triggerStay, c.touches ? 2 : 0);
        crate->transform().SetPosition({0.f, 10.f, 0.f});
        Run(2);
        EXPECT_EQ(log.triggerExit, c.touches ? 1 : 0);
        EXPECT_EQ(log.collisionEnter, 0);
    }
}

// A trigger carried by a kinematic body that the game moves step by step meets what it passes
// where it is now, not where it was made: its bounds follow it.
TEST_F(PhysicsTest, ATriggerMovedWithItsBodyMeetsWhatItPasses) {
    SceneObject* ball = Ball("ball", {0, 0, 5});
    ball->GetComponent<physics::RigidBody>()->SetUseGravity(false);
    SceneObject* sweep = Box("sweep", {0, 0, 0}, {2, 2, 1}, 8, /*trigger=*/true);
    sweep->AddComponent<physics::RigidBody>().SetKinematic(true);
    auto& log = sweep->AddComponent<Recorder>();
    for (int step = 0; step < 50; ++step) {
        sweep->transform().SetPosition({0.f, 0.f, 0.2f * static_cast<float>(step)});
        Run(1);
    }
    EXPECT_EQ(log.triggerEnter, 1);
    EXPECT_EQ(log.triggerExit, 1);
    EXPECT_EQ(log.lastOther, "ball");
    EXPECT_NEAR(ball->transform().position().z, 5.f, 1e-3f) << "a trigger does not push";
}

// Solid pairs still get their true depth: a ball started with its centre inside the ground, off
// the ground's centre, comes out upward, not toward the side.
TEST_F(PhysicsTest, BallStartedInsideTheGroundComesOutOnTop) {
    Box("ground", {0, 0, 0}, {10, 1, 10});
    SceneObject* ball = Ball("ball", {3, 0.3f, 0});
    Run(100);
    const glm::vec3 p = ball->transform().position();
    EXPECT_NEAR(p.y, 1.f, 0.05f);
    EXPECT_NEAR(p.x, 3.f, 0.05f);
}

// Deep inside a trigger, where only the overlap is worked out and no depth: still touching every
// step, whatever the shape, until moved out.
TEST_F(PhysicsTest, BodyDeepInsideATriggerStaysUntilMovedOut) {
    enum class Shape { Capsule, Ball, Box };
    for (Shape shape : {Shape::Capsule, Shape::Ball, Shape::Box}) {
        SCOPED_TRACE(static_cast<int>(shape));
        engine::World world;
        SceneObject* zone = Box("zone", {0, 0, 0}, {10, 10, 10}, 8, /*trigger=*/true);
        auto& zoneLog = zone->AddComponent<Recorder>();
        SceneObject* racer = SceneObject::Create("racer");
        racer->transform().SetPosition({0.3f, -0.2f, 0.1f});
        if (shape == Shape::Capsule) racer->AddComponent<physics::CapsuleCollider>().SetDirection(2);
        if (shape == Shape::Ball) racer->AddComponent<physics::SphereCollider>();
        if (shape == Shape::Box) racer->AddComponent<physics::BoxCollider>();
        auto& body = racer->AddComponent<physics::RigidBody>();
        body.SetUseGravity(false);
        auto& racerLog = racer->AddComponent<Recorder>();

        Run(20);
        for (const Recorder* r : {&zoneLog, &racerLog}) {
            EXPECT_EQ(r->triggerEnter, 1);
            EXPECT_EQ(r->triggerStay, 19);
            EXPECT_EQ(r->triggerExit, 0);
        }
        racer->transform().SetPosition({0, 0, 20});
        Run(2);
        EXPECT_EQ(zoneLog.triggerExit, 1);
        EXPECT_EQ(racerLog.triggerExit, 1);
        EXPECT_NEAR(racer->transform().position().z, 20.f, 1e-3f) << "a trigger does not push";
    }
}

TEST_F(PhysicsTest, CallbackThatDeactivatesItsObjectNeitherCrashesNorFiresAgain) {
    Box("ground", {0, 0, 0}, {10, 1, 10});
    SceneObject* ball = Ball("ball", {0, 2, 0});
    auto& log = ball->AddComponent<Recorder>();
    log.deactivateOnEnter = true;
    SceneObject* coin = Box("coin", {5, 1.5f, 0}, {1, 1, 1}, 8, true);
    auto& coinLog = coin->AddComponent<Recorder>();
    coinLog.deactivateOnEnter = true;
    SceneObject* racer = Ball("racer", {5, 3, 0});
    auto& racerLog = racer->AddComponent<Recorder>();

    Run(100);

    EXPECT_FALSE(ball->activeSelf());
    EXPECT_EQ(log.collisionEnter, 1);
    EXPECT_EQ(log.collisionExit, 0);
    // The coin disabled itself on its enter; the racer still heard of the touch, once.
    EXPECT_EQ(coinLog.triggerEnter, 1);
    EXPECT_EQ(racerLog.triggerEnter, 1);
    EXPECT_EQ(racerLog.triggerExit, 0);

    // Reactivated while still touching: a fresh enter, not a stay of the old contact.
    log.deactivateOnEnter = false;
    ball->transform().SetPosition({0, 1, 0});
    ball->SetActive(true);
    Run(5);
    EXPECT_EQ(log.collisionEnter, 2);
}

TEST_F(PhysicsTest, DestroyingTheOtherObjectInsideACallbackIsSafe) {
    SceneObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto& zoneLog = zone->AddComponent<Recorder>();
    zoneLog.destroyOtherOnTrigger = true;
    Ball("a", {0, 3, 0});
    Ball("b", {0.2f, 3, 0});
    Run(50);
    EXPECT_EQ(zoneLog.triggerEnter, 2);
    EXPECT_EQ(physics::bodyCount(), 0);
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(PhysicsTest, ColliderOnAChildMovesWithTheParentsBodyAndReportsToBoth) {
    Box("ground", {0, 0, 0}, {10, 1, 10});
    SceneObject* rider = SceneObject::Create("rider");
    rider->transform().SetPosition({0, 4, 0});
    auto& riderLog = rider->AddComponent<Recorder>();
    SceneObject* feet = SceneObject::Create("feet", rider);
    feet->transform().SetLocalPosition({0, -1, 0});
    feet->AddComponent<physics::SphereCollider>();
    auto& feetLog = feet->AddComponent<Recorder>();
    // The body comes after its child's collider, which must leave static geometry for it.
    auto& body = rider->AddComponent<physics::RigidBody>();

    Run(150);

    EXPECT_EQ(feet->GetComponent<physics::Collider>()->attachedRigidbody(), &body);
    EXPECT_NEAR(rider->transform().position().y, 2.0f, 0.05f);  // feet centre at 1, rider 1 above
    EXPECT_EQ(riderLog.collisionEnter, 1);
    EXPECT_EQ(feetLog.collisionEnter, 1);
}

// Contact takers of several shapes: a class that takes nothing, one that inherits its taker's
// override, one that keeps its override private, and one that takes only stays.
struct TakesNothing : engine::Component {
    void Update() override {}
};
struct NamedEnterLog : engine::Component {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnCollisionEnter(const physics::Collision&) override { log->push_back(name); }
};
struct InheritsEnter : NamedEnterLog {};
class PrivateTriggerExit : public engine::Component {
    void OnTriggerExit(physics::Collider&) override {}
};
struct StayCounter : engine::Component {
    int stays = 0;
    void OnCollisionStay(const physics::Collision&) override { ++stays; }
};

TEST_F(PhysicsTest, ComponentsAreMarkedWithTheContactCallbacksTheirClassesTake) {
    SceneObject* o = SceneObject::Create("o");
    const struct {
        const char* what;
        std::uint8_t bits;
        std::uint8_t expected;
    } cases[] = {
        {"none", o->AddComponent<TakesNothing>().contactCallbacks(), engine::kNoContacts},
        {"every one", o->AddComponent<Recorder>().contactCallbacks(), 0x3f},
        {"inherited", o->AddComponent<InheritsEnter>().contactCallbacks(), engine::kCollisionEnter},
        {"private", o->AddComponent<PrivateTriggerExit>().contactCallbacks(), engine::kTriggerExit},
        {"stay", o->AddComponent<StayCounter>().contactCallbacks(), engine::kCollisionStay},
        {"collider", o->AddComponent<physics::BoxCollider>().contactCallbacks(), engine::kNoContacts},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bits, c.expected) << c.what;
    EXPECT_EQ(o->contactCallbacks(), 0x3f);
    EXPECT_EQ(SceneObject::Create("bare")->contactCallbacks(), engine::kNoContacts);
}

// Components that take no contact are passed over; those that do hear of it in component order,
// on the collider's object and then on its body's.
TEST_F(PhysicsTest, ContactsReachTheComponentsThatTakeThemInComponentOrder) {
    std::vector<std::string> log;
    Box("ground", {0, 0, 0}, {10, 1, 10});
    SceneObject* rider = SceneObject::Create("rider");
    rider->transform().SetPosition({0, 4, 0});
    auto& riderEnter = rider->AddComponent<InheritsEnter>();
    riderEnter.log = &log;
    riderEnter.name = "rider";
    auto& riderStays = rider->AddComponent<StayCounter>();
    SceneObject* feet = SceneObject::Create("feet", rider);
    feet->transform().SetLocalPosition({0, -1, 0});
    feet->AddComponent<physics::SphereCollider>();
    for (const char* name : {"feet.first", "feet.second"}) {
        feet->AddComponent<TakesNothing>();
        auto& enter = feet->AddComponent<NamedEnterLog>();
        enter.log = &log;
        enter.name = name;
    }
    rider->AddComponent<physics::RigidBody>();

    Run(150);

    EXPECT_EQ(log, (std::vector<std::string>{"feet.first", "feet.second", "rider"}));
    EXPECT_GT(riderStays.stays, 50);
}

TEST_F(PhysicsTest, TriggerThatTurnsSolidStopsWhatItLetThroughBefore) {
    // A box in the track is a trigger on a kinematic body until a racer touches it; then it is solid.
    SceneObject* crate = Box("crate", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto& crateBody = crate->AddComponent<physics::RigidBody>();
    crateBody.SetKinematic(true);
    SceneObject* ball = Ball("ball", {0, 3, 0});
    Run(30);
    EXPECT_LT(ball->transform().position().y, 1.5f) << "fell into the trigger";

    auto& log = ball->AddComponent<Recorder>();
    ball->transform().SetPosition({0, 4, 0});
    ball->GetComponent<physics::RigidBody>()->SetVelocity({0, 0, 0});
    crate->GetComponent<physics::Collider>()->SetTrigger(false);
    Run(100);
    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.05f) << "rests on the kinematic crate";
    EXPECT_EQ(log.collisionEnter, 1) << "the solid crate is a new contact";

    crateBody.SetKinematic(false);
    crateBody.SetUseGravity(false);
    ball->GetComponent<physics::RigidBody>()->SetVelocity({0, -20, 0});
    Run(10);
    EXPECT_LT(crate->transform().position().y, -0.1f) << "a dynamic crate is pushed";
}

TEST_F(PhysicsTest, LayerPairSwitchedOffLetsBodiesPass) {
    Box("ground", {0, 0, 0}, {10, 1, 10}, 9);
    SceneObject* ball = Ball("ball", {0, 2, 0});
    ball->SetLayer(8);
    physics::SetLayerCollision(8, 9, false);
    EXPECT_FALSE(physics::GetLayerCollision(9, 8));
    EXPECT_EQ(physics::GetLayerCollisionMask(8) & (1u << 9), 0u);
    Run(60);
    EXPECT_LT(ball->transform().position().y, -2.f);

    physics::SetLayerCollision(8, 9, true);
    ball->transform().SetPosition({0, 2, 0});
    ball->GetComponent<physics::RigidBody>()->SetVelocity({0, 0, 0});
    Run(100);
    EXPECT_NEAR(ball->transform().position().y, 1.f, 0.05f);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsBodiesAndStaticColliders) {
    SceneObject* ground = Box("ground", {0, 0, 0}, {4, 1, 4});
    SceneObject* ball = Ball("ball", {0, 2, 0});
    auto& body = *ball->GetComponent<physics::RigidBody>();
    Run(100);
    ASSERT_NEAR(ball->transform().position().y, 1.f, 0.05f);

    // Lay the ground elsewhere and put the ball above it, keeping its velocity.
    ground->transform().SetPosition({50, 0, 0});
    ball->transform().SetPosition({50, 2, 0});
    body.SetVelocity({0, 0, 0});
    Run(100);
    EXPECT_NEAR(ball->transform().position().x, 50.f, 1e-3f);
    EXPECT_NEAR(ball->transform().position().y, 1.f, 0.05f);

    physics::RaycastHit hit;
    EXPECT_FALSE(physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.f)) << "nothing left at the old place";
    ASSERT_TRUE(physics::Raycast({50, 5, 0}, {0, -1, 0}, hit, 10.f));
    EXPECT_EQ(&hit.collider->object(), ball);
}

TEST_F(PhysicsTest, ContinuousDetectionStopsFastBodiesAtThinWalls) {
    Box("wall", {0, 0, 5}, {4, 4, 0.1f});
    for (auto mode :
         {physics::CollisionDetectionMode::Discrete, physics::CollisionDetectionMode::Continuous}) {
        SceneObject* bullet = Ball("pellet", {0, 0, 0}, 0.1f);
        auto& body = *bullet->GetComponent<physics::RigidBody>();
        body.SetUseGravity(false);
        body.SetCollisionDetectionMode(mode);
        body.SetVelocity({0, 0, 300});  // 6 units per step
        Run(3);
        const bool through = bullet->transform().position().z > 5.f;
        EXPECT_EQ(through, mode == physics::CollisionDetectionMode::Discrete);
        SceneObject::DestroyImmediate(bullet);
    }
}

TEST_F(PhysicsTest, PooledGroundComesBackWhereItIsPutAndMeshesCollide) {
    // A triangle-mesh ramp floor: two triangles of a 10 × 10 square at y = 0.
    auto mesh = std::make_shared<physics::CollisionMesh>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    SceneObject* floor = SceneObject::Create("floor");
    floor->AddComponent<physics::MeshCollider>().SetSharedMesh(mesh);
    SceneObject* ball = Ball("ball", {0, 2, 0});
    Run(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);

    // Returned to its pool and laid again further down the track.
    floor->SetActive(false);
    floor->transform().SetPosition({0, 0, 100});
    floor->SetActive(true);
    physics::RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({0, 5, 100}, {0, -1, 0}, hit, 10.f));
    EXPECT_EQ(&hit.collider->object(), floor);
    EXPECT_NEAR(hit.distance, 5.f, 1e-3f);
    EXPECT_FALSE(physics::Raycast({2, 5, 0}, {0, -1, 0}, hit, 10.f));
}

// A pooled box is laid as pieces of other sizes (a masked pool hands out any piece with its
// components): each time it meets rays and bodies at the size it has now.
TEST_F(PhysicsTest, APooledBoxLaidAtAnotherSizeHasThatSize) {
    SceneObject* piece = Box("piece", {0, 0, 0}, {2, 2, 2});
    auto& box = *piece->GetComponent<physics::BoxCollider>();
    const glm::vec3 sizes[] = {
        {0.6f, 1.2f, 3.f}, {18, 1, 80}, {1.6f, 1.6f, 1.6f}, {0.05f, 4, 0.3f}, {2, 2, 2}};
    for (const glm::vec3& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y << " x " << size.z);
        piece->SetActive(false);
        box.SetSize(size);
        piece->SetActive(true);
        physics::RaycastHit hit;
        ASSERT_TRUE(physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.f));
        EXPECT_NEAR(hit.distance, 10.f - size.y * 0.5f, 1e-4f);
        ASSERT_TRUE(physics::Raycast({-50, 0, 0}, {1, 0, 0}, hit, 100.f));
        EXPECT_NEAR(hit.distance, 50.f - size.x * 0.5f, 1e-4f);
        SceneObject* ball = Ball("ball", {0, size.y * 0.5f + 1.f, 0}, 0.25f);
        Run(60);
        EXPECT_NEAR(ball->transform().position().y, size.y * 0.5f + 0.25f, 0.05f) << "rests on its top";
        SceneObject::DestroyImmediate(ball);
    }
}

// A pooled collider changed while switched off comes back at its new shape, whichever value of
// the shape changed; one set to the values it had keeps them.
TEST_F(PhysicsTest, APooledColliderChangedWhileOffComesBackAtItsNewShape) {
    struct Case {
        const char* name;
        void (*change)(SceneObject&);
        float top;  // of the shape, over the object at the origin
    };
    const Case cases[] = {
        {"box moved up its object",
         [](SceneObject& o) {
             o.GetComponent<physics::BoxCollider>()->SetCenter({0, 1, 0});
         },
         2.f},
        {"box given its own values again",
         [](SceneObject& o) {
             auto& box = *o.GetComponent<physics::BoxCollider>();
             box.SetSize(box.size());
             box.SetCenter(box.center());
         },
         1.f},
        {"sphere grown", [](SceneObject& o) { o.GetComponent<physics::SphereCollider>()->SetRadius(1.5f); },
         1.5f},
        {"capsule lengthened",
         [](SceneObject& o) { o.GetComponent<physics::CapsuleCollider>()->SetHeight(4.f); }, 2.f},
        {"capsule laid along x",
         [](SceneObject& o) { o.GetComponent<physics::CapsuleCollider>()->SetDirection(0); }, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* piece = SceneObject::Create("piece");
        const std::string name = c.name;
        if (name.starts_with("box"))
            piece->AddComponent<physics::BoxCollider>().SetSize({2, 2, 2});
        else if (name.starts_with("sphere"))
            piece->AddComponent<physics::SphereCollider>().SetRadius(1.f);
        else
            piece->AddComponent<physics::CapsuleCollider>();  // radius 0.5, height 2, along y
        piece->SetActive(false);
        c.change(*piece);
        piece->SetActive(true);
        physics::RaycastHit hit;
        ASSERT_TRUE(physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.f));
        EXPECT_NEAR(hit.distance, 10.f - c.top, 1e-3f);
        SceneObject::DestroyImmediate(piece);
    }
}

TEST_F(PhysicsTest, HingeSwingsButStaysWithinItsLimits) {
    // An arm hinged at the origin about z, starting horizontal toward +x; gravity swings it down.
    SceneObject* arm = SceneObject::Create("arm");
    arm->transform().SetPosition({1, 0, 0});
    arm->AddComponent<physics::BoxCollider>().SetSize({2, 0.2f, 0.2f});
    arm->AddComponent<physics::RigidBody>();
    auto& hinge = arm->AddComponent<physics::HingeJoint>();
    hinge.SetAnchor({-1, 0, 0});
    hinge.SetAxis({0, 0, 1});
    hinge.SetLimits({.min = -30.f, .max = 45.f});
    hinge.SetUseLimits(true);

    float lowest = 0.f, highest = 0.f;
    for (int i = 0; i < 200; ++i) {
        physics::Step(kStep);
        const glm::vec3 tip = arm->transform().TransformPoint({1, 0, 0});
        const float angle = glm::degrees(std::atan2(tip.y, tip.x));
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
        // The pivot holds.
        ASSERT_LT(glm::length(arm->transform().TransformPoint({-1, 0, 0})), 0.05f) << i;
    }
    EXPECT_LT(lowest, -25.f) << "it did swing";
    EXPECT_GT(lowest, -33.f);
    EXPECT_LT(highest, 1.f);
    EXPECT_NEAR(std::abs(hinge.angle()), 30.f, 3.f);
}

TEST_F(PhysicsTest, JointsKeepALimbOnItsAnchor) {
    // A ragdoll forearm hanging from a kinematic upper arm, pushed sideways: whatever the joint kind,
    // the elbow holds; the kinds differ in how far the forearm may turn.
    struct Case {
        const char* kind;
        float maxTurn;  // degrees the forearm may end up from hanging straight down
    };
    const Case cases[] = {{"fixed", 3.f}, {"character", 44.f}, {"configurable", 23.f}, {"hinge", 34.f}};
    for (const Case& c : cases) {
        SceneObject* upper = Box("upper", {0, 5, 0}, {0.3f, 1, 0.3f});
        upper->AddComponent<physics::RigidBody>().SetKinematic(true);
        SceneObject* fore = Box("fore", {0, 3.9f, 0}, {0.25f, 1, 0.25f});
        auto& body = fore->AddComponent<physics::RigidBody>();
        physics::Joint* joint = nullptr;
        if (std::string(c.kind) == "fixed") {
            joint = &fore->AddComponent<physics::FixedJoint>();
        } else if (std::string(c.kind) == "character") {
            auto& cj = fore->AddComponent<physics::CharacterJoint>();
            cj.lowTwistLimit.limit = -10.f;
            cj.highTwistLimit.limit = 10.f;
            cj.swing1Limit.limit = cj.swing2Limit.limit = 40.f;
            cj.LimitsChanged();
            joint = &cj;
        } else if (std::string(c.kind) == "configurable") {
            auto& g = fore->AddComponent<physics::ConfigurableJoint>();
            g.xMotion = g.yMotion = g.zMotion = physics::JointMotion::Locked;
            g.angularXMotion = g.angularYMotion = g.angularZMotion = physics::JointMotion::Limited;
            g.lowAngularXLimit.limit = -20.f;
            g.highAngularXLimit.limit = 20.f;
            g.angularYLimit.limit = g.angularZLimit.limit = 20.f;
            g.SettingsChanged();
            joint = &g;
        } else {
            auto& h = fore->AddComponent<physics::HingeJoint>();
            h.SetAxis({0, 0, 1});
            h.SetLimits({.min = -30.f, .max = 30.f});
            h.SetUseLimits(true);
            joint = &h;
        }
        joint->SetConnectedBody(upper->GetComponent<physics::RigidBody>());
        joint->SetAnchor({0, 0.55f, 0});
        physics::Step(kStep);
        body.AddForceAtPosition({6, 0, 0}, fore->transform().TransformPoint({0, -0.5f, 0}),
                                physics::ForceMode::Impulse);
        float turn = 0.f, drift = 0.f;
        for (int i = 0; i < 150; ++i) {
            physics::Step(kStep);
            const glm::vec3 elbow = fore->transform().TransformPoint({0, 0.55f, 0});
            drift = std::max(drift, glm::distance(elbow, glm::vec3(0, 4.45f, 0)));
            const glm::vec3 down = fore->transform().TransformDirection({0, -1, 0});
            turn = std::max(turn, glm::degrees(std::acos(std::clamp(-down.y, -1.f, 1.f))));
        }
        EXPECT_LT(drift, 0.1f) << c.kind;
        EXPECT_LT(turn, c.maxTurn) << c.kind;
        if (c.maxTurn > 10.f) {
            EXPECT_GT(turn, c.maxTurn * 0.7f) << c.kind << " was pushed to its limit";
        }
        SceneObject::DestroyImmediate(fore);
        SceneObject::DestroyImmediate(upper);
    }
    EXPECT_EQ(physics::bodyCount(), 0);
}

TEST_F(PhysicsTest, ABoneOfARiggedLimbTurnsOnWhereItsRigCarriedIt) {
    // A ragdoll limb off (kinematic bones without colliders) rides on a rig the game moves every
    // step; a body joining the world meanwhile rebuilds the elbow. Turned on, the forearm hangs from
    // the upper arm where the rig took them, drawn or not.
    struct Restore {
        ~Restore() { engine::SetNothingIsDrawn(false); }
    } restore;
    for (const bool nothingDrawn : {false, true}) {
        engine::SetNothingIsDrawn(nothingDrawn);
        SceneObject* rig = SceneObject::Create("rig");
        auto bone = [](const char* name, SceneObject* parent, glm::vec3 local, glm::vec3 size) {
            SceneObject* o = SceneObject::Create(name, parent);
            o->transform().SetLocalPosition(local);
            auto& box = o->AddComponent<physics::BoxCollider>();
            box.SetSize(size);
            box.SetEnabled(false);
            o->AddComponent<physics::RigidBody>().SetKinematic(true);
            return o;
        };
        SceneObject* upper = bone("upper", rig, {0, 5, 0}, {0.3f, 1, 0.3f});
        SceneObject* fore = bone("fore", upper, {0, -1.1f, 0}, {0.25f, 1, 0.25f});
        auto& elbow = fore->AddComponent<physics::CharacterJoint>();
        elbow.SetConnectedBody(upper->GetComponent<physics::RigidBody>());
        elbow.SetAnchor({0, 0.55f, 0});
        SceneObject* visitor = nullptr;
        for (int i = 1; i <= 40; ++i) {
            rig->transform().SetPosition({0.5f * static_cast<float>(i), 0, 0});
            if (i == 20) visitor = Ball("visitor", {-30, 0, 0});
            physics::Step(kStep);
        }
        auto& foreBody = *fore->GetComponent<physics::RigidBody>();
        EXPECT_LT(glm::distance(foreBody.position(), fore->transform().position()), 1e-4f) << nothingDrawn;

        upper->GetComponent<physics::BoxCollider>()->SetEnabled(true);
        fore->GetComponent<physics::BoxCollider>()->SetEnabled(true);
        foreBody.SetKinematic(false);
        float drift = 0.f;
        for (int i = 0; i < 50; ++i) {
            physics::Step(kStep);
            const glm::vec3 hinge = fore->transform().TransformPoint({0, 0.55f, 0});
            drift = std::max(drift, glm::distance(hinge, upper->transform().TransformPoint({0, -0.55f, 0})));
        }
        EXPECT_LT(drift, 0.1f) << nothingDrawn;
        EXPECT_NEAR(fore->transform().position().x, 20.f, 0.3f) << nothingDrawn;
        SceneObject::DestroyImmediate(visitor);
        SceneObject::DestroyImmediate(rig);
    }
    EXPECT_EQ(physics::bodyCount(), 0);
}

TEST_F(PhysicsTest, HingeMotorTurnsAtItsSpeedAndSpringSettlesOnItsTarget) {
    physics::SetGravity({0, 0, 0});
    SceneObject* wheel = Box("wheel", {0, 0, 0}, {1, 1, 0.2f});
    wheel->AddComponent<physics::RigidBody>().SetAngularDrag(0.f);
    auto& motorised = wheel->AddComponent<physics::HingeJoint>();
    motorised.SetAxis({0, 0, 1});
    motorised.SetMotor({.targetVelocity = 90.f, .force = 100.f});
    motorised.SetUseMotor(true);
    Run(50);
    EXPECT_NEAR(motorised.velocity(), 90.f, 2.f);
    EXPECT_NEAR(motorised.angle(), 90.f * (50 - 1) * kStep, 10.f);

    SceneObject* door = Box("door", {5, 0, 0}, {1, 1, 0.2f});
    door->AddComponent<physics::RigidBody>();
    auto& sprung = door->AddComponent<physics::HingeJoint>();
    sprung.SetAxis({0, 1, 0});
    sprung.SetSpring({.spring = 2.f, .damper = 0.5f, .targetPosition = 40.f});
    sprung.SetUseSpring(true);
    Run(300);
    EXPECT_NEAR(sprung.angle(), 40.f, 2.f);
    EXPECT_NEAR(sprung.velocity(), 0.f, 2.f);
}

TEST_F(PhysicsTest, FixedJointHoldsABodyToTheWorldUntilItBreaks) {
    SceneObject* lamp = Ball("lamp", {0, 5, 0});
    auto& joint = lamp->AddComponent<physics::FixedJoint>();
    joint.SetBreakForce(200.f);
    Run(100);
    EXPECT_NEAR(lamp->transform().position().y, 5.f, 0.05f);
    EXPECT_FALSE(joint.broken());
    lamp->GetComponent<physics::RigidBody>()->AddForce({0, -50, 0}, physics::ForceMode::VelocityChange);
    Run(50);
    EXPECT_TRUE(joint.broken());
    EXPECT_FALSE(joint.enabled());
    EXPECT_LT(lamp->transform().position().y, 0.f);
}

TEST_F(PhysicsTest, HalvingTheTimeScaleHalvesTheFallPerSecondOfFrameTime) {
    // One second of frames; the ball either falls freely from rest or already at its terminal 10 m/s.
    auto fallInOneSecond = [this](float timeScale, bool freeFall) {
        engine::Time::Reset();
        engine::Time::SetTimeScale(timeScale);
        engine::MainLoop loop = Loop(1.f / 60.f);
        SceneObject* ball = Ball("ball", {0, 100, 0});
        auto& body = *ball->GetComponent<physics::RigidBody>();
        if (!freeFall) {
            body.SetUseGravity(false);
            body.SetVelocity({0, -10, 0});
        }
        for (int i = 0; i < 60; ++i) loop.RunFrame();
        float fallen = 100.f - ball->transform().position().y;
        SceneObject::DestroyImmediate(ball);
        return fallen;
    };
    EXPECT_NEAR(fallInOneSecond(1.f, false), 10.f, 1e-3f);
    EXPECT_NEAR(fallInOneSecond(0.5f, false), 5.f, 1e-3f);
    // From rest, half the simulated time under gravity falls a quarter as far.
    const float full = fallInOneSecond(1.f, true);
    EXPECT_NEAR(full, 0.5f * 9.81f, 0.3f);
    EXPECT_NEAR(fallInOneSecond(0.5f, true) / full, 0.25f, 0.05f);
}

// Where LateUpdate sees a body gliding at 10 m/s, 60 frames a second over 50 steps a second.
struct PoseProbe : engine::Component {
    std::vector<float> z, time;
    PoseProbe() { Wants(engine::kLateUpdate); }
    void LateUpdate() override {
        z.push_back(transform().position().z);
        time.push_back(float(engine::Time::time()));
    }
};

TEST_F(PhysicsTest, InterpolationShowsBodiesBetweenSteps) {
    struct Case {
        physics::Interpolation mode;
        float lag;        // seconds behind the frame's time the pose should be
        float tolerance;  // largest miss allowed
    };
    const Case cases[] = {{physics::Interpolation::Extrapolate, 0.f, 1e-3f},
                          {physics::Interpolation::Interpolate, 0.02f, 1e-3f},
                          {physics::Interpolation::None, 0.f, 0.2f}};
    for (const Case& c : cases) {
        engine::Time::Reset();
        engine::MainLoop loop = Loop(1.f / 60.f);
        SceneObject* glider = Ball("glider", {0, 0, 0});
        auto& body = *glider->GetComponent<physics::RigidBody>();
        body.SetUseGravity(false);
        body.SetInterpolation(c.mode);
        body.SetVelocity({0, 0, 10});
        auto& probe = glider->AddComponent<PoseProbe>();
        for (int i = 0; i < 30; ++i) loop.RunFrame();
        float worst = 0.f;
        for (std::size_t i = 5; i < probe.z.size(); ++i)
            worst = std::max(worst, std::abs(probe.z[i] - 10.f * (probe.time[i] - c.lag)));
        EXPECT_LT(worst, c.tolerance) << int(c.mode);
        if (c.mode == physics::Interpolation::None) {
            EXPECT_GT(worst, 0.05f) << "without it the pose steps";
        }
        // The simulation itself never ran ahead: the body is where 50 Hz steps put it.
        EXPECT_NEAR(body.position().z, 10.f * float(engine::Time::fixedTime()), 1e-3f);

        // Moved by the game mid-frame, the new place wins over the shown one.
        glider->transform().SetPosition({0, 0, 100});
        loop.RunFrame();
        EXPECT_GT(glider->transform().position().z, 99.9f);
        EXPECT_LT(glider->transform().position().z, 100.5f);
        SceneObject::DestroyImmediate(glider);
    }
}

TEST_F(PhysicsTest, ChangedFixedStepTakesEffectAtTheNextStep) {
    engine::MainLoop loop = Loop(0.02f);
    SceneObject* ball = Ball("ball", {0, 0, 0});
    auto& body = *ball->GetComponent<physics::RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 10});
    loop.RunFrame();
    EXPECT_NEAR(ball->transform().position().z, 0.2f, 1e-3f);
    engine::Time::SetFixedDeltaTime(1.f / 60.f);
    loop.RunFrame();  // one step of 1/60 s, the remainder is carried
    EXPECT_NEAR(ball->transform().position().z, 0.2f + 10.f / 60.f, 1e-3f);
}

TEST_F(PhysicsTest, OverlapQueriesFindCollidersOnceEach) {
    Box("a", {0, 0, 0}, {1, 1, 1}, 8);
    Box("b", {1.5f, 0, 0}, {1, 1, 1}, 9);
    Box("zone", {0, 0, 0}, {1, 1, 1}, 8, true);
    Box("far", {10, 0, 0}, {1, 1, 1}, 8);
    std::vector<physics::Collider*> found;
    EXPECT_EQ(physics::OverlapSphere({0, 0, 0}, 1.2f, found), 3);
    found.clear();
    EXPECT_EQ(physics::OverlapSphere({0, 0, 0}, 1.2f, found, engine::Layers::GetMask({"Interactable"}),
                                     physics::QueryTriggers::Ignore),
              1);
    EXPECT_EQ(found.at(0)->object().name(), "a");
    found.clear();
    EXPECT_EQ(physics::OverlapBox({10, 0, 0}, {0.2f, 0.2f, 0.2f}, glm::quat(1, 0, 0, 0), found), 1);
}

// While only static boxes lie on the layers an overlap asks for, it is answered from the boxes
// filed along the track; it must find what Bullet's walk over everything finds, at faces, edges
// and corners, on a turned box across two stretches of the filing and on a box longer than any
// stretch.
TEST_F(PhysicsTest, OverlapsFindTheSameWhetherOrNotOnlyStaticBoxesLieOnTheirLayers) {
    Box("long-floor", {0, 0, 500}, {4, 1, 2000}, 9);  // top 0.5, x -2 to 2, z -500 to 1500
    Box("turned", {0, 1.5f, 8}, {2, 2, 2}, 9)->transform().SetRotation(engine::EulerToQuat({30, 45, 10}));
    Box("post", {2.5f, 1, -4}, {0.2f, 3, 0.2f}, 9);
    Box("zone", {0, 1, 3}, {2, 2, 2}, 9, /*trigger=*/true);
    Box("other-layer", {1, 1, 1}, {1, 1, 1}, 8);
    physics::Step(kStep);

    const std::uint32_t ground = engine::Layers::GetMask({"Ground"});
    const float xs[] = {-2.6f, -2.05f, -1.f, 0.f, 1.f, 1.99f, 2.04f, 2.42f, 2.55f, 2.62f};
    const float ys[] = {0.3f, 0.5f, 0.52f, 0.56f, 1.5f, 2.3f, 2.6f};
    const float zs[] = {-500.1f, -4.12f, -3.9f, 0.f,  1.9f,    3.f,     4.05f,
                        6.3f,    7.9f,   8.f,   9.4f, 1499.9f, 1500.05f};
    const float radii[] = {0.01f, 0.3f};
    const auto answers = [&] {
        std::vector<std::vector<std::string>> all;
        std::vector<physics::Collider*> found;
        for (float x : xs)
            for (float y : ys)
                for (float z : zs)
                    for (float r : radii)
                        for (auto triggers :
                             {physics::QueryTriggers::Ignore, physics::QueryTriggers::Collide}) {
                            found.clear();
                            physics::OverlapSphere({x, y, z}, r, found, ground, triggers);
                            physics::OverlapBox({x, y, z}, glm::vec3(r), engine::EulerToQuat({0, 30, 0}),
                                                found, ground, triggers);
                            std::vector<std::string> names;
                            for (const physics::Collider* c : found) names.push_back(c->object().name());
                            std::sort(names.begin(), names.end());
                            all.push_back(names);
                        }
        return all;
    };
    const auto filed = answers();
    // A body on the layer sends every overlap through Bullet's broadphase.
    SceneObject* far = Ball("far-body", {0, 1000, -5000});
    far->SetLayer(9);
    far->GetComponent<physics::RigidBody>()->SetUseGravity(false);
    physics::Step(kStep);
    const auto walked = answers();
    ASSERT_EQ(filed.size(), walked.size());
    int touching = 0;
    for (std::size_t i = 0; i < filed.size(); ++i) {
        EXPECT_EQ(filed[i], walked[i]) << "probe " << i;
        touching += filed[i].empty() ? 0 : 1;
    }
    // Both answers are worth comparing: many probes touch something, many touch nothing.
    EXPECT_GT(touching, int(filed.size()) / 4);
    EXPECT_LT(touching, int(filed.size()) * 3 / 4);
}

TEST_F(PhysicsTest, CentreOfMassFollowsTheCollidersUntilSet) {
    SceneObject* o = SceneObject::Create("dumbbell");
    SceneObject* heavy = SceneObject::Create("heavy", o);
    heavy->transform().SetLocalPosition({2, 0, 0});
    heavy->AddComponent<physics::BoxCollider>().SetSize({2, 2, 2});
    auto& body = o->AddComponent<physics::RigidBody>();
    EXPECT_NEAR(body.centerOfMass().x, 2.f, 1e-4f);
    body.SetCenterOfMass({0, 1, 0});
    EXPECT_NEAR(body.centerOfMass().y, 1.f, 1e-4f);
    body.ResetCenterOfMass();
    EXPECT_NEAR(body.centerOfMass().x, 2.f, 1e-4f);
    EXPECT_NEAR(body.centerOfMass().y, 0.f, 1e-4f);
    // Simulating with an off-centre mass leaves the transform where the colliders say.
    body.SetUseGravity(false);
    physics::Step(kStep);
    EXPECT_NEAR(o->transform().position().x, 0.f, 1e-4f);
}

TEST_F(PhysicsTest, ExplosionPushesBodiesAwayWithinItsRadius) {
    SceneObject* nearBall = Ball("near", {2, 0, 0});
    SceneObject* farBall = Ball("far", {20, 0, 0});
    for (SceneObject* o : {nearBall, farBall}) o->GetComponent<physics::RigidBody>()->SetUseGravity(false);
    for (SceneObject* o : {nearBall, farBall})
        o->GetComponent<physics::RigidBody>()->AddExplosionForce(10.f, {0, 0, 0}, 10.f, 0.f,
                                                                 physics::ForceMode::Impulse);
    EXPECT_NEAR(nearBall->GetComponent<physics::RigidBody>()->velocity().x, 8.f, 1e-3f);
    EXPECT_EQ(farBall->GetComponent<physics::RigidBody>()->velocity(), glm::vec3(0.f));
}

// Pooled objects enter and leave the world all race long: a block's pieces and trigger laid and
// disposed, a racer spawning with its colliders reshaped as its vehicle changes, a piece losing a
// collider as it breaks. Once each has been in the world, or from the start for a plain shape,
// none of it allocates, Bullet's side included (its proxies, tree nodes, compounds and shapes).
TEST_F(PhysicsTest, PooledObjectsEnterAndLeaveTheWorldWithoutAllocating) {
    Box("ground", {0, 0, 0}, {40, 1, 200}, 9);
    std::vector<SceneObject*> block;
    for (int i = 0; i < 8; ++i) block.push_back(Box("piece", {float(i % 4) - 2.f, 1.5f, 5.f + i}, {1, 1, 1}));
    block.push_back(Box("gate", {0, 2, 12}, {6, 3, 1}, 8, true));

    SceneObject* racer = SceneObject::Create("racer");
    racer->transform().SetPosition({0, 2, 0});
    auto& capsule = racer->AddComponent<physics::CapsuleCollider>();
    racer->AddComponent<physics::RigidBody>();
    SceneObject* wing = SceneObject::Create("wing", racer);
    wing->transform().SetLocalPosition({0, 0.5f, 0});
    wing->AddComponent<physics::BoxCollider>().SetSize({2, 0.1f, 0.5f});
    SceneObject* sensor = SceneObject::Create("sensor", racer);
    sensor->AddComponent<physics::SphereCollider>().SetTrigger(true);

    SceneObject* crate = Ball("crate", {3, 2, 8});
    SceneObject* shard = SceneObject::Create("shard", crate);
    shard->transform().SetLocalPosition({0.3f, 0, 0});
    auto& shardBox = shard->AddComponent<physics::BoxCollider>();
    // Made with the pools but first in the world in a later round, as a glider dropped at the finish.
    SceneObject* glider = SceneObject::Create("glider");
    glider->SetActive(false);
    glider->transform().SetPosition({-3, 3, 4});
    glider->AddComponent<physics::BoxCollider>().SetSize({3, 0.1f, 1});

    auto round = [&](int i) {
        for (SceneObject* o : block) o->SetActive(false);
        racer->SetActive(false);
        crate->SetActive(false);
        Run(3);
        // Laid and spawned where they were the round before, as a pooled block and racer are.
        racer->transform().SetPosition({0, 2, 0});
        racer->transform().SetRotation(glm::quat(1, 0, 0, 0));
        crate->transform().SetPosition({3, 2, 8});
        crate->transform().SetRotation(glm::quat(1, 0, 0, 0));
        for (SceneObject* o : block) o->SetActive(true);
        racer->SetActive(true);
        crate->SetActive(true);
        capsule.SetRadius(i % 2 == 0 ? 0.3f : 0.5f);  // glider and runner shapes
        capsule.SetHeight(i % 2 == 0 ? 1.f : 2.f);
        racer->GetComponent<physics::RigidBody>()->SetKinematic(i % 2 == 0);
        racer->GetComponent<physics::RigidBody>()->SetVelocity({0, 0, 8});
        Run(10);
        shardBox.SetEnabled(false);  // it breaks off
        Run(10);
        shardBox.SetEnabled(true);
        if (i == 5) glider->SetActive(true);
    };
    round(0);
    round(1);
    const auto before = tavrin::test::AllocationCount();
    for (int i = 2; i < 8; ++i) round(i);
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u);
}

// A pooled object switched on files each of its Bullet objects once, whichever of its collider
// and body comes first, and the body still carries its collider.
TEST_F(PhysicsTest, AnObjectSwitchedOnEntersTheBroadphaseOnceForEachOfItsBulletObjects) {
    struct Case {
        const char* name;
        bool trigger;
        bool colliderOnChild;  // else the collider comes before the body on the body's own object
        std::uint64_t entries;
    };
    const Case cases[] = {
        {"solid collider, then its body", false, false, 1},  // the body's shape is the collider's
        // The trigger keeps an object of its own; its kinematic body, with nothing solid, stays out.
        {"trigger, then its body", true, false, 1},
        {"body with a trigger below", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* crate = SceneObject::Create("crate");
        crate->SetActive(false);
        crate->transform().SetPosition({0, 0, 10});
        SceneObject* holder = c.colliderOnChild ? SceneObject::Create("part", crate) : crate;
        if (c.colliderOnChild) crate->AddComponent<physics::RigidBody>().SetKinematic(true);
        holder->AddComponent<physics::BoxCollider>().SetTrigger(c.trigger);
        if (!c.colliderOnChild) crate->AddComponent<physics::RigidBody>().SetKinematic(true);
        for (int lap = 0; lap < 2; ++lap) {
            const std::uint64_t before = physics::broadphaseEntries();
            crate->SetActive(true);
            EXPECT_EQ(physics::broadphaseEntries() - before, c.entries) << "lap " << lap;
            physics::RaycastHit hit;
            ASSERT_TRUE(physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
            EXPECT_EQ(&hit.collider->object(), holder);
            EXPECT_EQ(hit.rigidbody, crate->GetComponent<physics::RigidBody>());
            crate->SetActive(false);
        }
        SceneObject::DestroyImmediate(crate);
    }
}

// A pooled body switched on again takes in every collider its object has in the world, whatever
// changed on the object while it was off or since its last lay.
TEST_F(PhysicsTest, APooledBodyTakesInEveryColliderOfItsObject) {
    struct Case {
        const char* name;
        void (*whileOff)(SceneObject&);
        void (*afterOn)(SceneObject&);
    };
    const auto nothing = [](SceneObject&) {};
    const Case cases[] = {
        {"laid again as it was", nothing, nothing},
        {"a second collider added", [](SceneObject& o) { o.AddComponent<physics::SphereCollider>(); },
         nothing},
        {"its collider switched off",
         [](SceneObject& o) { o.GetComponent<physics::BoxCollider>()->SetEnabled(false); },
         [](SceneObject& o) { o.GetComponent<physics::BoxCollider>()->SetEnabled(true); }},
        {"its body switched on after its collider",
         [](SceneObject& o) { o.GetComponent<physics::RigidBody>()->SetEnabled(false); },
         [](SceneObject& o) { o.GetComponent<physics::RigidBody>()->SetEnabled(true); }},
        {"its collider switched off and on under the body", nothing,
         [](SceneObject& o) {
             o.GetComponent<physics::BoxCollider>()->SetEnabled(false);
             o.GetComponent<physics::BoxCollider>()->SetEnabled(true);
         }},
        {"a child with a collider added",
         [](SceneObject& o) { SceneObject::Create("part", &o)->AddComponent<physics::BoxCollider>(); },
         nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* piece = SceneObject::Create("piece");
        piece->SetActive(false);
        piece->AddComponent<physics::BoxCollider>().SetTrigger(true);
        auto& body = piece->AddComponent<physics::RigidBody>();
        body.SetKinematic(true);
        // Laid once as made, then changed and laid again, and again as the change left it.
        for (int lap = 0; lap < 3; ++lap) {
            SCOPED_TRACE(testing::Message() << "lap " << lap);
            if (lap == 1) c.whileOff(*piece);
            piece->SetActive(true);
            if (lap == 1) c.afterOn(*piece);
            std::vector<physics::Collider*> colliders;
            piece->GetComponentsInChildren<physics::Collider>(colliders);
            int inWorld = 0;
            for (physics::Collider* collider : colliders) {
                if (!collider->isActiveAndEnabled()) continue;
                ++inWorld;
                EXPECT_EQ(collider->attachedRigidbody(), &body) << collider->object().name();
            }
            EXPECT_EQ(physics::colliderCount(), inWorld);
            piece->SetActive(false);
        }
        SceneObject::DestroyImmediate(piece);
        EXPECT_TRUE(physics::StartAfresh()) << "nothing is left in the world";
    }
}

// A crate on the track is a kinematic body whose only collider is a trigger until a racer touches
// it. Bullet's broadphase has no use for such a body: only its trigger is filed. It still meets
// what passes through, and turned solid and let go it starts where its transform is, at rest, and
// moves as a body that was solid all along. Laid again from its pool it is left out again; nothing
// of it is left in the world.
TEST_F(PhysicsTest, AKinematicBodyWithOnlyTriggersIsFiledWhenItTurnsSolid) {
    struct Case {
        const char* name;
        bool colliderOnChild;
        bool letGoFirst;  // SetKinematic(false) before SetTrigger(false)
    };
    const Case cases[] = {
        {"trigger on the body's object, turned solid then let go", false, false},
        {"trigger on the body's object, let go then turned solid", false, true},
        {"trigger on a child of the body", true, false},
    };
    const glm::vec3 laid{0, 1, 10}, moved{1, 2, 14}, away{100, 0, 0};
    const glm::quat turned = glm::angleAxis(glm::radians(30.f), glm::vec3(0, 1, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* crate = SceneObject::Create("crate");
        crate->SetActive(false);
        crate->transform().SetPosition(laid);
        SceneObject* holder = c.colliderOnChild ? SceneObject::Create("part", crate) : crate;
        auto& box = holder->AddComponent<physics::BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetTrigger(true);
        auto& body = crate->AddComponent<physics::RigidBody>();
        body.SetKinematic(true);
        auto& log = crate->AddComponent<Recorder>();
        SceneObject* racer = Ball("racer", {0, 1, 0});
        auto& racerBody = *racer->GetComponent<physics::RigidBody>();
        racerBody.SetUseGravity(false);

        for (int lap = 0; lap < 2; ++lap) {
            SCOPED_TRACE(lap == 0 ? "made" : "from the pool");
            const std::uint64_t before = physics::broadphaseEntries();
            crate->SetActive(true);
            EXPECT_EQ(physics::broadphaseEntries() - before, 1u) << "only the trigger is filed";
            racer->transform().SetPosition({0, 1, 0});
            racerBody.SetVelocity({0, 0, 10});
            Run(75);
            EXPECT_EQ(log.triggerEnter, lap + 1) << "it meets what passes through";
            EXPECT_EQ(log.triggerExit, lap + 1);
            racer->transform().SetPosition({0, 1, -50});
            racerBody.SetVelocity({0, 0, 0});

            // Moved while kinematic, and given a speed a kinematic body does not take.
            crate->transform().SetPositionAndRotation(moved, turned);
            body.SetVelocity({5, 0, 0});
            Run(1);
            if (c.letGoFirst) body.SetKinematic(false);
            box.SetTrigger(false);
            body.SetKinematic(false);
            EXPECT_GT(physics::broadphaseEntries() - before, 1u) << "the body entered";
            EXPECT_LT(glm::distance(body.position(), moved), 1e-5f);
            EXPECT_GT(std::abs(glm::dot(body.rotation(), turned)), 1.f - 1e-6f);
            EXPECT_EQ(body.velocity(), glm::vec3(0.f));
            EXPECT_EQ(body.angularVelocity(), glm::vec3(0.f));

            SceneObject* reference = Box("reference", moved + away, {2, 2, 2});
            reference->transform().SetRotation(turned);
            reference->AddComponent<physics::RigidBody>();
            Run(20);
            const glm::vec3 fell = reference->transform().position() - away;
            EXPECT_LT(fell.y, moved.y - 0.5f) << "the reference falls";
            EXPECT_LT(glm::distance(crate->transform().position(), fell), 1e-4f);
            EXPECT_GT(std::abs(glm::dot(crate->transform().rotation(), reference->transform().rotation())),
                      1.f - 1e-6f);
            SceneObject::DestroyImmediate(reference);

            // Taken apart, and put back as its pool does before the next lay.
            crate->SetActive(false);
            EXPECT_EQ(physics::bodyCount(), 1) << "only the racer";
            box.SetTrigger(true);
            body.SetKinematic(true);
            crate->transform().SetPositionAndRotation(laid, glm::quat(1, 0, 0, 0));
        }
        SceneObject::DestroyImmediate(racer);
        SceneObject::DestroyImmediate(crate);
        EXPECT_TRUE(physics::StartAfresh()) << "nothing is left in the world";
    }
}

// What touches a piece that is switched off hears no exit from it, nor the piece from it, and
// both meet again when it is laid again, even before the next step; what touches nothing leaves
// the rest's contacts as they were.
TEST_F(PhysicsTest, APieceSwitchedOffWhileTouchedLeavesNoExitBehind) {
    struct Case {
        const char* name;
        bool offIsTrigger;  // the trigger piece is switched off, else the racer
    };
    for (const Case c : {Case{"trigger piece switched off", true}, Case{"racer switched off", false}}) {
        SCOPED_TRACE(c.name);
        SceneObject* piece = Box("piece", {0, 0, 0}, {2, 2, 2}, 8, /*trigger=*/true);
        piece->AddComponent<physics::RigidBody>().SetKinematic(true);
        auto& pieceLog = piece->AddComponent<Recorder>();
        SceneObject* racer = Ball("racer", {0, 0, 0}, 0.3f);
        racer->GetComponent<physics::RigidBody>()->SetUseGravity(false);
        auto& racerLog = racer->AddComponent<Recorder>();
        SceneObject* loner = Box("loner", {0, 0, 50}, {1, 1, 1}, 8, /*trigger=*/true);
        loner->AddComponent<physics::RigidBody>().SetKinematic(true);
        Run(2);
        ASSERT_EQ(racerLog.triggerEnter, 1);
        ASSERT_EQ(pieceLog.triggerEnter, 1);
        loner->SetActive(false);  // touches nothing
        Run(2);
        EXPECT_EQ(racerLog.triggerExit, 0);
        EXPECT_EQ(racerLog.triggerStay, 3);
        SceneObject* off = c.offIsTrigger ? piece : racer;
        off->SetActive(false);
        Run(2);
        EXPECT_EQ(racerLog.triggerExit, 0);
        EXPECT_EQ(pieceLog.triggerExit, 0);
        off->SetActive(true);
        Run(1);
        EXPECT_EQ(racerLog.triggerEnter, 2);
        EXPECT_EQ(pieceLog.triggerEnter, 2);
        // Taken back to its pool and laid again before the next step: a new meeting all the same.
        off->SetActive(false);
        off->SetActive(true);
        Run(1);
        EXPECT_EQ(racerLog.triggerEnter, 3);
        EXPECT_EQ(pieceLog.triggerEnter, 3);
        for (SceneObject* o : {piece, racer, loner}) SceneObject::DestroyImmediate(o);
    }
}

// A row of trigger pieces, each overlapping its neighbours as a block's crates do, taken apart in
// any order and laid again: every piece meets its neighbours anew on each lay, and none is left
// paired with a piece that left.
TEST_F(PhysicsTest, OverlappingTriggerPiecesLeaveInAnyOrderAndMeetAgainWhenLaid) {
    constexpr int kPieces = 4;
    std::vector<SceneObject*> pieces;
    std::vector<Recorder*> logs;
    for (int i = 0; i < kPieces; ++i) {
        SceneObject* piece = Box("piece", {0.8f * float(i), 0.f, 0.f}, {1, 1, 1}, 8, /*trigger=*/true);
        piece->SetActive(false);
        piece->AddComponent<physics::RigidBody>().SetKinematic(true);
        logs.push_back(&piece->AddComponent<Recorder>());
        pieces.push_back(piece);
    }
    const int orders[][kPieces] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}, {2, 0, 3, 1}};
    int lays = 0;
    for (const auto& order : orders) {
        for (SceneObject* piece : pieces) piece->SetActive(true);
        ++lays;
        Run(2);
        for (int i = 0; i < kPieces; ++i) {
            const int neighbours = (i > 0) + (i < kPieces - 1);
            EXPECT_EQ(logs[std::size_t(i)]->triggerEnter, lays * neighbours)
                << "piece " << i << ", lay " << lays;
        }
        for (int i : order) {
            pieces[std::size_t(i)]->SetActive(false);
            Run(1);  // the rest step on with the pairs of the ones gone
        }
    }
    for (SceneObject* piece : pieces) SceneObject::DestroyImmediate(piece);
    EXPECT_TRUE(physics::StartAfresh());
}

// Bodies leave and come back in any order, between steps and without a step between: each
// switched off stays where it is, each still on falls, and the world counts the ones on.
TEST_F(PhysicsTest, BodiesSwitchedOffInAnyOrderLeaveTheRestSimulated) {
    std::vector<SceneObject*> balls;
    for (int i = 0; i < 6; ++i) balls.push_back(Ball("ball", {3.f * float(i), 10.f, 0.f}));
    const auto off = [&](int i) { balls[std::size_t(i)]->SetActive(false); };
    const auto on = [&](int i) { balls[std::size_t(i)]->SetActive(true); };
    off(1);
    off(3);
    on(1);  // back at the end of the world's list
    Run(1);
    off(4);
    off(0);
    off(5);
    on(3);
    off(1);  // a body that came back leaves from its new place
    EXPECT_EQ(physics::bodyCount(), 2);
    Run(10);
    const bool falling[] = {false, false, true, true, false, false};
    for (int i = 0; i < 6; ++i) {
        const float y = balls[std::size_t(i)]->transform().position().y;
        if (falling[i])
            EXPECT_LT(y, 9.9f) << "ball " << i;
        else
            EXPECT_GT(y, 9.9f) << "ball " << i;
    }
    for (SceneObject* b : balls) SceneObject::DestroyImmediate(b);
    EXPECT_EQ(physics::bodyCount(), 0);
}

// A weight hung from a kinematic body with only a trigger, which has no broadphase entry, goes
// where the game carries the hook; a hook from a pool, let go and weighted in an earlier lay,
// holds it exactly as a new one does.
TEST_F(PhysicsTest, AJointHoldsToAKinematicBodyWithOnlyATrigger) {
    auto swing = [&](bool letGoBefore) {
        SceneObject* hook = Box("hook", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, 0, true);
        hook->SetActive(false);  // switched on kinematic, as a laid piece is
        auto& hookBody = hook->AddComponent<physics::RigidBody>();
        hookBody.SetKinematic(true);
        if (letGoBefore) {
            hook->SetActive(true);
            hookBody.SetMass(40.f);
            hook->GetComponent<physics::BoxCollider>()->SetTrigger(false);
            hookBody.SetKinematic(false);
            Run(10);
            hook->SetActive(false);
            hook->GetComponent<physics::BoxCollider>()->SetTrigger(true);
            hookBody.SetKinematic(true);
            hook->transform().SetPositionAndRotation({0, 5, 0}, glm::quat(1, 0, 0, 0));
        }
        hook->SetActive(true);
        SceneObject* weight = Ball("weight", {0, 4, 0}, 0.3f);
        auto& joint = weight->AddComponent<physics::FixedJoint>();
        joint.SetConnectedBody(&hookBody);
        std::vector<std::string> poses;
        for (int i = 1; i <= 100; ++i) {
            if (i <= 50) hook->transform().SetPosition({0.02f * float(i), 5, 0});
            Run(1);
            const glm::vec3 p = weight->transform().position();
            char pose[96];
            std::snprintf(pose, sizeof pose, "%a %a %a", double(p.x), double(p.y), double(p.z));
            poses.push_back(pose);
        }
        EXPECT_NEAR(weight->transform().position().x, 1.f, 0.05f);
        EXPECT_NEAR(weight->transform().position().y, 4.f, 0.05f);
        SceneObject::DestroyImmediate(weight);
        SceneObject::DestroyImmediate(hook);
        return poses;
    };
    const std::vector<std::string> fresh = swing(false);
    EXPECT_EQ(swing(true), fresh);
}

TEST_F(PhysicsTest, SteadyStateStepsCastsAndCallbacksAllocateNothing) {
    Box("ground", {0, 0, 0}, {40, 1, 40}, 9);
    Box("gate", {0, 2, 5}, {6, 3, 1}, 8, true)->AddComponent<Recorder>();
    std::vector<physics::RigidBody*> racers;
    for (int i = 0; i < 6; ++i) {
        SceneObject* r = Ball("racer", {float(i) - 3.f, 1.f, 0});
        r->AddComponent<Recorder>();
        racers.push_back(r->GetComponent<physics::RigidBody>());
    }
    physics::RaycastHit hit;
    auto frame = [&](int i) {
        for (physics::RigidBody* b : racers) {
            // Run through the gate and back, again and again: enters, stays and exits every lap.
            if (i % 50 == 0) b->MovePosition({b->position().x, 1.f, 0.f});
            b->SetVelocity({0, b->velocity().y, 10});
            physics::Raycast(b->position() + glm::vec3(0, 1, 0), {0, -1, 0}, hit, 3.f,
                             engine::Layers::GetMask({"Ground"}));
        }
        physics::SphereCast({0, 10, 0}, 2.f, {0, -1, 0}, hit);
        physics::Step(kStep);
    };
    for (int i = 0; i < 200; ++i) frame(i);
    const auto before = tavrin::test::AllocationCount();
    for (int i = 200; i < 500; ++i) frame(i);
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u);
    EXPECT_GT(racers[0]->GetComponent<Recorder>()->triggerEnter, 5);
}

// Writes every collision enter its object gets into a shared log, in delivery order.
struct EnterLog : engine::Component {
    std::vector<std::string>* log = nullptr;
    void OnCollisionEnter(const physics::Collision& c) override {
        log->push_back(object().name() + ">" + c.gameObject->name());
    }
};

// A pile of balls dropped onto each other and a ground: where the solver's order of work shows in
// the poses and in the order of the contacts. Poses in hexadecimal, so any bit that differs shows.
std::vector<std::string> PileUp() {
    std::vector<std::string> log;
    std::vector<SceneObject*> objects;
    SceneObject* ground = SceneObject::Create("ground");
    ground->AddComponent<physics::BoxCollider>().SetSize({6, 1, 6});
    objects.push_back(ground);
    for (int i = 0; i < 24; ++i) {
        SceneObject* ball = SceneObject::Create("ball" + std::to_string(i));
        // Three layers of a 3 by 3 grid, a little apart and off centre, so they meet all at once.
        const int cell = i % 9;
        ball->transform().SetPosition({1.02f * float(cell % 3) - 1.f + 0.05f * float(i / 9),
                                       1.f + 1.1f * float(i / 9), 1.02f * float(cell / 3) - 1.f});
        ball->AddComponent<physics::SphereCollider>().SetRadius(0.5f);
        ball->AddComponent<physics::RigidBody>();
        ball->AddComponent<EnterLog>().log = &log;
        objects.push_back(ball);
    }
    for (int i = 0; i < 120; ++i) physics::Step(kStep);
    for (SceneObject* o : objects) {
        const glm::vec3 p = o->transform().position();
        char pose[96];
        std::snprintf(pose, sizeof pose, "%s %a %a %a", o->name().c_str(), double(p.x), double(p.y),
                      double(p.z));
        log.push_back(pose);
    }
    for (SceneObject* o : objects) SceneObject::DestroyImmediate(o);
    return log;
}

// Runs of the game in one process (tests, benchmarks) each start from an empty world; the second
// must step as the first did, whatever came between.
TEST_F(PhysicsTest, AnEmptyWorldStartedAfreshStepsAsANewOneWould) {
    ASSERT_TRUE(physics::StartAfresh());
    const std::vector<std::string> first = PileUp();

    // Between the runs: colliders and bodies come and go out of order, and are stepped.
    std::vector<SceneObject*> between;
    for (int i = 0; i < 40; ++i)
        between.push_back(
            Ball("between", {float(i % 5) * 0.6f - 1.f, 2.f + float(i) * 0.7f, float(i % 3) * 0.4f}));
    Box("floor", {0, 0, 0}, {8, 1, 8});
    Run(150);
    for (std::size_t i = 0; i < between.size(); i += 2) SceneObject::DestroyImmediate(between[i]);
    Run(10);
    for (std::size_t i = 1; i < between.size(); i += 2) SceneObject::DestroyImmediate(between[i]);
    SceneObject::DestroyImmediate(SceneObject::Find("floor"));

    ASSERT_TRUE(physics::StartAfresh());
    EXPECT_EQ(PileUp(), first);
}

TEST_F(PhysicsTest, AWorldWithAnythingInItIsNotStartedAfresh) {
    SceneObject* ground = Box("ground", {0, 0, 0}, {10, 1, 10});
    SceneObject* ball = Ball("ball", {0, 3, 0});
    auto& ballLog = ball->AddComponent<Recorder>();
    Run(10);
    EXPECT_FALSE(physics::StartAfresh());
    Run(140);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f) << "it still lands on the ground";
    EXPECT_EQ(ballLog.collisionEnter, 1);

    // A disabled collider holds its place too: its object may enable it again.
    SceneObject::DestroyImmediate(ball);
    ground->GetComponent<physics::BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(physics::StartAfresh());
    SceneObject::DestroyImmediate(ground);
    EXPECT_TRUE(physics::StartAfresh());
}

}  // namespace

namespace {

// Paused steps freeze the world whole: a falling body stays where it was and a trigger it would
// have entered hears nothing; resumed, it falls on from there. A new loop starts unpaused.
TEST_F(PhysicsTest, PausedStepsLeaveTheWorldAsItWas) {
    SceneObject* sensor = Box("sensor", {0, 0, 0}, {4, 1, 4}, 0, true);
    auto& sensorLog = sensor->AddComponent<Recorder>();
    SceneObject* ball = Ball("ball", {0, 1.2f, 0}, 0.5f);
    {
        engine::MainLoop loop = Loop(1.f / 60.f);
        loop.RunFrame();
        const float before = ball->transform().position().y;
        physics::SetStepsPaused(true);
        for (int i = 0; i < 60; ++i) loop.RunFrame();
        EXPECT_EQ(ball->transform().position().y, before);
        EXPECT_EQ(sensorLog.triggerEnter, 0);
        physics::SetStepsPaused(false);
        for (int i = 0; i < 30; ++i) loop.RunFrame();
        EXPECT_LT(ball->transform().position().y, before);
        EXPECT_EQ(sensorLog.triggerEnter, 1);
        physics::SetStepsPaused(true);
    }
    engine::MainLoop next = Loop(1.f / 60.f);
    EXPECT_FALSE(physics::stepsPaused());
}

}  // namespace

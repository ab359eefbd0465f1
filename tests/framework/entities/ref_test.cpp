/*
 * Checks when a Ref still resolves to its target and when it turns to null: after immediate and
 * deferred destruction, component removal, reuse through a pool and the end of the world itself.
 * The fixture supplies a live world holding one object with a Node; the tests take references, end
 * or recycle the target, then resolve again. References are compared with raw pointers saved
 * earlier, so a reused slot or address cannot pass for the old target.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "framework/entities/i_poolable.h"
#include "framework/entities/probe_node.h"
#include "framework/entities/ref.h"
#include "framework/pools/pool.h"
#include "support/allocation_counter.h"

namespace reftest {

using Tavrin::Pool;
using Tavrin::Entities::Node;
using Tavrin::Entities::Ref;

class Crate : public tavrin::test::ProbeNode, public Tavrin::Entities::IPoolable {};

Node* FreshCrate() {
    return tavrin::test::Fresh<Crate>();
}

class RefTest : public ::testing::Test {
  protected:
    // Members initialise in declaration order, so the world exists before the object is created in
    // it. After DestroyImmediate both object and node dangle and may only be compared, not read.
    engine::World world;
    engine::SceneObject* object = engine::SceneObject::Create("held");
    Node& node = object->AddComponent<Node>();
};

TEST_F(RefTest, ANullReferenceResolvesToNothing) {
    const Ref<Node> none;
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_FALSE(none.IsValid());
    EXPECT_TRUE(none == nullptr);
    EXPECT_TRUE(Ref<Node>::To(nullptr) == none);
}

// Every kind of target goes away with its object, and a new object in the freed slot is not it.
TEST_F(RefTest, EveryKindOfTargetGoesAwayWithItsObject) {
    const Ref<Node> component(node);
    const Ref<const engine::Transform> transform(object->transform());
    const Ref<engine::SceneObject> itself(*object);
    ASSERT_EQ(component.Get(), &node);
    ASSERT_EQ(transform.Get(), &object->transform());
    ASSERT_EQ(itself.Get(), object);

    // The index is copied now because the object cannot be read once destroyed. The later
    // assertion that the successor has the same index matters: without reuse, the null results
    // would not show that generations are told apart.
    const std::uint32_t slot = object->id().index;
    engine::SceneObject::DestroyImmediate(object);
    engine::SceneObject* successor = engine::SceneObject::Create("successor");
    successor->AddComponent<Node>();
    ASSERT_EQ(successor->id().index, slot) << "the freed slot is taken again, in a new generation";

    EXPECT_EQ(component.Get(), nullptr);
    EXPECT_EQ(transform.Get(), nullptr);
    EXPECT_EQ(itself.Get(), nullptr);
    EXPECT_FALSE(component.IsValid());
}

TEST_F(RefTest, ADeferredDestructionAnswersUntilTheWorldFreesTheObject) {
    const Ref<Node> held(node);
    engine::SceneObject::Destroy(object);
    EXPECT_EQ(held.Get(), &node) << "as a pointer would, until the end of the frame";
    world.FlushDestroyed();
    EXPECT_EQ(held.Get(), nullptr);
}

TEST_F(RefTest, ARemovedComponentGoesAwayAndOneMovedDownASlotStays) {
    auto& first = object->AddComponent<engine::physics::BoxCollider>();
    auto& second = object->AddComponent<engine::physics::SphereCollider>();
    const Ref<engine::physics::BoxCollider> removed(first);
    const Ref<const engine::physics::Collider> moved(second);
    // Removing the box shifts the sphere to a lower position, so the second reference has to find
    // its target by more than the position it was taken at.
    object->DestroyComponent(&first);
    EXPECT_EQ(removed.Get(), nullptr);
    EXPECT_EQ(moved.Get(), &second);
    EXPECT_EQ(Ref<Node>(node).Get(), &node) << "an earlier component keeps its slot";
}

TEST_F(RefTest, APooledEntityHandedToAnotherOwnerIsNoLongerTheFirstOnes) {
    Pool pool{*FreshCrate(), &FreshCrate};
    Node& crate = pool.Create();
    // Both references are taken during the first ownership. The pool then hands out the same
    // address again, so only the reference itself can tell the two owners apart.
    const Ref<Node> first(crate);
    const Tavrin::Entities::LifetimeRef<Node> link(crate);
    crate.Dispose();
    EXPECT_EQ(first.Get(), &crate) << "back in its pool, not anyone else's yet";

    Node& again = pool.Create();
    ASSERT_EQ(&again, &crate) << "last in, first out";
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_FALSE(first == Ref<Node>(again)) << "the old owner's reference is not the new one's";
    EXPECT_EQ(Ref<Node>(again).Get(), &crate);
    EXPECT_EQ(link.Get(), &crate) << "a structural link serves every owner";
}

TEST(RefWithoutWorld, AReferenceOutlivingItsWorldResolvesToNothing) {
    Ref<engine::SceneObject> held;
    {
        engine::World world;
        held = Ref<engine::SceneObject>(*engine::SceneObject::Create("short-lived"));
        EXPECT_TRUE(held.IsValid());
    }
    EXPECT_EQ(held.Get(), nullptr);
}

TEST_F(RefTest, ResolvingAllocatesNothing) {
    const Ref<Node> held(node);
    const Ref<const engine::Transform> transform(object->transform());
    // Counted after both references are built, so only resolving is measured. Two successes in
    // each of 1000 rounds give 2000, which proves that the loop resolved live targets.
    const std::size_t before = tavrin::test::AllocationCount();
    int live = 0;
    for (int i = 0; i < 1000; ++i) live += (held.IsValid() ? 1 : 0) + (transform.Get() != nullptr ? 1 : 0);
    EXPECT_EQ(tavrin::test::AllocationCount(), before);
    EXPECT_EQ(live, 2000);
}

}  // namespace reftest

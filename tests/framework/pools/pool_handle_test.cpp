#include <gtest/gtest.h>

#include <array>

#include "engine/core/world.h"
#include "framework/entities/i_poolable.h"
#include "framework/entities/probe_node.h"
#include "framework/pools/pool.h"
#include "support/allocation_counter.h"

namespace poolhandletest {

using Tavrin::Pool;
using Tavrin::PoolHandle;
using Tavrin::PoolPreCreate;
using Tavrin::Entities::Node;

class Crate : public tavrin::test::ProbeNode, public Tavrin::Entities::IPoolable {
  public:
    int GetPoolStartElementsCount() const override { return 2; }
};

Node* FreshCrate() {
    return tavrin::test::Fresh<Crate>();
}

class PoolHandleTest : public ::testing::Test {
  protected:
    engine::World world;
    Pool pool{*FreshCrate(), &FreshCrate};
};

TEST_F(PoolHandleTest, AHandleStaysCurrentUntilTheElementIsHandedOutAgain) {
    Node& crate = pool.Create();
    const PoolHandle first = PoolHandle::Of(crate);
    EXPECT_TRUE(first.IsCurrent());

    crate.Dispose();
    EXPECT_TRUE(first.IsCurrent()) << "back in the pool, not anyone else's yet";

    // Last in, first out: the same crate serves the next hand-out, in a new generation.
    Node& again = pool.Create();
    ASSERT_EQ(&again, &crate);
    EXPECT_FALSE(first.IsCurrent());
    EXPECT_TRUE(PoolHandle::Of(again).IsCurrent());

    // Handing out without events starts a generation too.
    again.Dispose();
    EXPECT_EQ(&pool.CreateWithoutEvents(), &crate);
    EXPECT_NE(PoolHandle::Of(again).generation, first.generation);
    EXPECT_FALSE(PoolHandle{}.IsCurrent()) << "the null handle";
}

TEST_F(PoolHandleTest, ElementIdsFollowTheMakingOrderWhileSlotsMove) {
    Node& a = pool.Create();
    Node& b = pool.Create();
    Node& c = pool.Create();  // made on demand, past the two made up front
    const std::array<int, 3> ids{a.GetPoolElementId(), b.GetPoolElementId(), c.GetPoolElementId()};
    a.Dispose();  // c takes a's slot
    EXPECT_EQ(c.GetPoolIndex(), 0);
    EXPECT_EQ(ids, (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ((std::array<int, 3>{a.GetPoolElementId(), b.GetPoolElementId(), c.GetPoolElementId()}), ids);
}

TEST_F(PoolHandleTest, TheSetUpActionReachesItsContextWithoutAllocating) {
    // More than a function object keeps in place: a copying callable would go to the heap.
    struct Placement {
        std::array<float, 16> pose{};
        int calls = 0;
    } placement;
    placement.pose[14] = 42.f;
    auto allocationsOf = [](auto&& handOut) {
        const std::size_t before = tavrin::test::AllocationCount();
        handOut();
        return tavrin::test::AllocationCount() - before;
    };
    for (int warm = 0; warm < 2; ++warm) pool.Create().Dispose();
    const std::size_t withAction = allocationsOf([&] {
        Node& crate = pool.Create([placement, &calls = placement.calls](Node& element) {
            ++calls;
            element.transform().SetPosition({0.f, 0.f, placement.pose[14]});
        });
        EXPECT_EQ(crate.transform().position().z, 42.f);
        crate.Dispose();
    });
    EXPECT_EQ(withAction, 0u);
    EXPECT_EQ(placement.calls, 1);

    // The plain form: a context and a function.
    int calls = 0;
    pool.Create(PoolPreCreate(&calls, [](void* context, Node&) { ++*static_cast<int*>(context); }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(PoolPreCreate{}) << "no action by default";
}

}  // namespace poolhandletest

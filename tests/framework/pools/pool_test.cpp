/*
 * Checks a pool of reusable elements and the static manager that finds pools by class. A pool
 * keeps its handed-out elements in the slots from 0 to index() and the dormant ones behind them,
 * and each element knows its own slot. Create takes the first dormant slot or builds a new
 * element, releasing swaps the element with the last one handed out, and Clear releases what is
 * out. Cases that disturb this order finish with ExpectSlotsConsistent. The manager cases register
 * templates, from which the pools are made, and teardown resets the game's shared state.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"
#include "framework/entities/probe_node.h"
#include "framework/managers/pools_manager.h"
#include "framework/pools/pool.h"
#include "support/allocation_counter.h"
#include "support/destroy_behind.h"
#include "support/reset_game.h"

// Named, so the class names in messages read like the game's.
namespace pooltest {

using Tavrin::Pool;
using Tavrin::Entities::IPoolable;
using Tavrin::Entities::Node;
using Tavrin::Managers::PoolsManager;
using Tavrin::Managers::PoolTemplate;

// The common base of the test classes, so a lookup by Element reaches the pools of Block, Ramp and
// Coin alike. It leaves the start count at its default, which gives a Coin pool no elements up
// front.
class Element : public tavrin::test::ProbeNode, public IPoolable {};

class Block : public Element {
  public:
    int GetPoolStartElementsCount() const override { return 3; }
};
// Inherits the start count of 3 and is a Block as well, so lookups by exact class and by base
// class give different answers.
class Ramp : public Block {};
class Coin : public Element {};

// A factory of the pool's kind: the node as its base.
template <class T>
Node* Fresh() {
    return tavrin::test::Fresh<T>();
}

// The name comes from the class itself, so it is the one the manager's messages print, such as
// pooltest.Block.
template <class T>
PoolTemplate TemplateOf() {
    return {std::string(Tavrin::TypeName<T>()), &Fresh<T>, nullptr};
}

class PoolTest : public ::testing::Test {
  protected:
    void TearDown() override { tavrin::test::ResetGame(); }

    // The slot of every element matches its pool index.
    static void ExpectSlotsConsistent(const Pool& pool) {
        for (int slot = 0; slot < pool.capacity(); ++slot)
            EXPECT_EQ(pool.Element(slot).GetPoolIndex(), slot) << "slot " << slot;
        // With nothing handed out, count() is 0 and index() is -1.
        EXPECT_EQ(static_cast<int>(pool.GetActiveElements().size()), pool.count());
        EXPECT_EQ(pool.index(), pool.count() - 1);
        // Created elements must form an unbroken run at the front: with count 2 and capacity 3,
        // slots 0 and 1 are created and slot 2 is not.
        for (int slot = 0; slot < pool.capacity(); ++slot)
            EXPECT_EQ(pool.Element(slot).isCreated(), slot <= pool.index()) << "slot " << slot;
    }

    // A member of the fixture, so it exists before the pools a case builds as locals and is still
    // there when they are destroyed.
    engine::World world;
};

TEST_F(PoolTest, StartCountIsMadeDormantAndCountZeroWaitsForTheFirstAsk) {
    Pool blocks(*Fresh<Block>(), &Fresh<Block>);
    EXPECT_EQ(blocks.capacity(), 3);
    for (Node* element : blocks.GetElements()) {
        EXPECT_FALSE(element->object().activeSelf());
        EXPECT_FALSE(element->isCreated());
    }

    Pool coins(*Fresh<Coin>(), &Fresh<Coin>);
    // The prototype passed to the constructor is not counted as an element, so the capacity goes
    // from 0 to 1 at the first Create.
    EXPECT_EQ(coins.capacity(), 0);
    Element& coin = static_cast<Element&>(coins.Create());
    EXPECT_EQ(coins.capacity(), 1);
    EXPECT_TRUE(coin.object().activeSelf());
    EXPECT_EQ(coin.created, 1);
    EXPECT_EQ(coin.subscribed, 1);
    EXPECT_TRUE(coin.isPooled());
    EXPECT_EQ(coin.GetPool(), &coins);
}

// Pools go with their scene; an element still held past that must not call into the pool.
TEST_F(PoolTest, AnElementThatOutlivesItsPoolIsDisposedWithoutReachingIt) {
    Node* coin = nullptr;
    {
        Pool coins(*Fresh<Coin>(), &Fresh<Coin>);
        coin = &coins.Create();
        EXPECT_EQ(coin->GetPool(), &coins);
    }
    EXPECT_EQ(coin->GetPool(), nullptr);
    Pool next(*Fresh<Coin>(), &Fresh<Coin>);  // may take the old pool's slot
    EXPECT_EQ(coin->GetPool(), nullptr);
    // With its pool gone, the element must still shut down by itself. The capacity of 0 below
    // shows that it did not land in the newer pool either.
    coin->Dispose();
    EXPECT_FALSE(coin->isCreated());
    EXPECT_EQ(next.capacity(), 0);
}

TEST_F(PoolTest, ReleasingSwapsWithTheLastHandedOutAndIsHandedOutNext) {
    Pool pool(*Fresh<Coin>(), &Fresh<Coin>);
    Node& first = pool.Create();
    Node& second = pool.Create();
    Node& third = pool.Create();
    // Slots first, second, third become third, second, first, and index() drops from 2 to 1.
    first.Dispose();
    EXPECT_EQ(&pool.Element(0), &third);
    EXPECT_EQ(&pool.Element(1), &second);
    EXPECT_EQ(&pool.Element(2), &first);
    // The list reads second, third while the slots hold third, second, so a position in this list
    // is not a slot number.
    EXPECT_EQ(pool.GetActiveElements(), (std::vector<Node*>{&second, &third}));
    ExpectSlotsConsistent(pool);

    // The released element sits in slot 2, the first dormant one, so it is handed out again and
    // nothing new is built.
    EXPECT_EQ(&pool.Create(), &first);
    EXPECT_EQ(pool.capacity(), 3);
    ExpectSlotsConsistent(pool);
}

// A race reserves what it plays at most at once: handing that many out, and clearing them, then
// builds nothing and, from the second round on, allocates nothing.
TEST_F(PoolTest, AReservedPoolHandsOutAndClearsItsRoomWithoutBuildingOrAllocating) {
    Pool coins(*Fresh<Coin>(), &Fresh<Coin>);
    coins.Reserve(4);
    EXPECT_EQ(coins.capacity(), 4);
    for (Node* element : coins.GetElements()) EXPECT_FALSE(element->isCreated());
    // The argument is a total, not an addition: after room for 4, asking for 2 changes nothing.
    coins.Reserve(2);
    EXPECT_EQ(coins.capacity(), 4) << "a smaller reserve keeps what is made";

    const auto round = [&] {
        for (int i = 0; i < 4; ++i) coins.Create();
        coins.Clear();
    };
    // A warm-up round, so that one-time allocations fall outside the count taken below.
    round();
    const std::size_t before = tavrin::test::AllocationCount();
    round();
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u);
    EXPECT_EQ(coins.capacity(), 4);
    EXPECT_EQ(coins.count(), 0);
    ExpectSlotsConsistent(coins);
}

TEST_F(PoolTest, ReleasingWhatIsNotHandedOutLeavesThePoolIntact) {
    Pool pool(*Fresh<Coin>(), &Fresh<Coin>);
    Node& a = pool.Create();
    Node& b = pool.Create();
    pool.Create();
    // Releasing slot 0 of three moves this element to slot 2 and leaves two handed out; slot 2 is
    // then the first bad case below.
    a.Dispose();
    // A copy, so the comparison below would notice any slot the bad calls changed.
    const std::vector<Node*> slots = pool.GetElements();
    const struct {
        const char* what;
        int slot;
    } cases[] = {
        {"the released element again", a.GetPoolIndex()}, {"a negative slot", -1}, {"past capacity", 7}};
    // A bad slot throws in builds with assertions on and is ignored under NDEBUG; in both the
    // slots and the count must stay as they were.
    for (const auto& c : cases) {
#ifdef NDEBUG
        pool.Dispose(c.slot);
#else
        EXPECT_THROW(pool.Dispose(c.slot), std::logic_error) << c.what;
#endif
        EXPECT_EQ(pool.GetElements(), slots) << c.what;
        EXPECT_EQ(pool.count(), 2) << c.what;
        ExpectSlotsConsistent(pool);
    }
    // Dispose(false) goes on for an uncreated element; a released one must not reach the pool again.
    a.Dispose(false);
    EXPECT_EQ(pool.count(), 2);
    EXPECT_TRUE(b.isCreated());
    ExpectSlotsConsistent(pool);
}

// However a pooled entity goes behind its pool's back (its object destroyed now or at the frame's
// end, or the entity's component removed), handed out or dormant, the pool forgets it: the next
// Clear and the next hand-outs reach only live elements, and the slots stay consistent.
TEST_F(PoolTest, AnElementDestroyedBehindThePoolsBackIsForgotten) {
    for (const tavrin::test::DestroyWay& way : tavrin::test::kDestroyWays)
        for (const bool handedOut : {true, false}) {
            SCOPED_TRACE(std::string(way.what) + (handedOut ? ", handed out" : ", dormant"));
            Pool pool(*Fresh<Coin>(), &Fresh<Coin>);
            Element& first = static_cast<Element&>(pool.Create());
            Node& doomed = pool.Create();
            Element& last = static_cast<Element&>(pool.Create());
            // A dormant victim has first been swapped to slot 2, behind the last element; a
            // handed-out one is still in slot 1, between two live neighbours.
            if (!handedOut) doomed.Dispose();
            way.destroy(doomed);

            // Both variants end with the same numbers: three handed out less one, or two handed
            // out and the dormant one gone.
            EXPECT_EQ(pool.capacity(), 2);
            EXPECT_EQ(pool.count(), 2);
            ExpectSlotsConsistent(pool);
            pool.Clear();
            // Exactly one disposal each: the gap must make Clear neither skip a survivor nor
            // release it twice.
            EXPECT_EQ(first.disposed, 1);
            EXPECT_EQ(last.disposed, 1);
            ExpectSlotsConsistent(pool);

            std::vector<Node*> next{&pool.Create(), &pool.Create(), &pool.Create()};
            EXPECT_EQ(pool.capacity(), 3) << "one new element stands in for the lost one";
            for (Node* element : next) EXPECT_TRUE(element->object().activeSelf());
            ExpectSlotsConsistent(pool);
            pool.Clear();
        }
}

// Releasing one element may take another down with it (an owner destroying what hangs below it):
// the clear in progress skips what went.
TEST_F(PoolTest, AnElementDestroyedWhileThePoolClearsIsSkipped) {
    Pool pool(*Fresh<Coin>(), &Fresh<Coin>);
    Element& first = static_cast<Element&>(pool.Create());
    Node& second = pool.Create();
    Element& third = static_cast<Element&>(pool.Create());
    // This runs inside Clear, while it is releasing the first element, so the pool's slots shrink
    // under the loop.
    first.onDispose = [&] { engine::SceneObject::DestroyImmediate(&second.object()); };
    pool.Clear();
    // The third element must still be released once, although the loss of the second changed the
    // slots.
    EXPECT_EQ(third.disposed, 1);
    EXPECT_EQ(pool.capacity(), 2);
    ExpectSlotsConsistent(pool);
}

// An object destroyed at the frame's end is still there until then; the pool never hands it out.
TEST_F(PoolTest, AnElementDueForDestructionIsNotHandedOut) {
    Pool pool(*Fresh<Coin>(), &Fresh<Coin>);
    Node& doomed = pool.Create();
    doomed.Dispose();
    // The object is only marked here and goes at the flush below. Being the last one released, it
    // would otherwise be the next to be handed out.
    engine::SceneObject::Destroy(&doomed.object());
    Node& next = pool.Create();
    EXPECT_NE(&next, &doomed);
    EXPECT_TRUE(next.object().activeSelf());
    // Now the marked element really goes, and the pool is left with just the one built in its
    // place.
    engine::World::Current().FlushDestroyed();
    EXPECT_EQ(pool.capacity(), 1);
    ExpectSlotsConsistent(pool);
}

TEST_F(PoolTest, PreCreateSeesTheElementInactive) {
    Pool pool(*Fresh<Coin>(), &Fresh<Coin>);
    // Both variables start at values the checks reject, so an action that was never called fails
    // the case too.
    bool wasActive = true;
    int createdBefore = -1;
    Node& e = pool.Create([&](Node& element) {
        wasActive = element.object().activeSelf();
        createdBefore = static_cast<Element&>(element).created;
    });
    EXPECT_FALSE(wasActive);
    EXPECT_EQ(createdBefore, 0);
    EXPECT_EQ(static_cast<Element&>(e).created, 1);
}

TEST_F(PoolTest, AnElementWithoutEventsWaitsForItsUserAndClearTakesItBack) {
    Pool pool(*Fresh<Coin>(), &Fresh<Coin>);
    // It takes a slot like any handed-out element, but stays inactive and unsubscribed until its
    // user wakes it.
    Element& quiet = static_cast<Element&>(pool.CreateWithoutEvents());
    EXPECT_FALSE(quiet.object().activeSelf());
    EXPECT_EQ(quiet.subscribed, 0);
    EXPECT_TRUE(quiet.isPooled());
    Element& live = static_cast<Element&>(pool.Create());

    // One element never got its events and the other did; Clear has to take back both, and the
    // live one is unsubscribed once.
    pool.Clear();
    EXPECT_EQ(pool.count(), 0);
    EXPECT_EQ(pool.index(), -1);
    EXPECT_TRUE(pool.GetActiveElements().empty());
    EXPECT_FALSE(live.object().activeSelf());
    EXPECT_EQ(live.unsubscribed, 1);
    ExpectSlotsConsistent(pool);
    EXPECT_EQ(pool.Create().GetPoolIndex(), 0);
}

TEST_F(PoolTest, ManagerFindsPoolsByExactClassAndByBaseClass) {
    PoolsManager::RegisterTemplate(TemplateOf<Block>());
    PoolsManager::RegisterTemplate(TemplateOf<Ramp>());
    PoolsManager::RegisterTemplate(TemplateOf<Coin>());
    EXPECT_EQ(PoolsManager::GetAllPools().size(), 3u);
    // Pools are listed in the order their templates were registered, which the indexes here rely
    // on: Block, Ramp, Coin.
    EXPECT_EQ(&PoolsManager::GetPool<Block>(), PoolsManager::GetAllPools()[0]);
    EXPECT_EQ(&PoolsManager::GetPool(typeid(Ramp)), PoolsManager::GetAllPools()[1]);
    // A lookup by base class includes the class itself, so Block finds its own pool and Ramp's but
    // not Coin's.
    EXPECT_EQ(PoolsManager::GetPools<Block>(),
              (std::vector<Pool*>{PoolsManager::GetAllPools()[0], PoolsManager::GetAllPools()[1]}));
    EXPECT_EQ(PoolsManager::GetPools<Element>().size(), 3u);

    Ramp& ramp = PoolsManager::CreateElement<Ramp>();
    EXPECT_EQ(ramp.GetPool(), &PoolsManager::GetPool<Ramp>());
    // Three were made up front and one of them was handed out, so the full list holds 3 and the
    // active list holds 1.
    EXPECT_EQ(PoolsManager::GetPoolElements<Ramp>().size(), 3u) << "dormant ones included";
    EXPECT_EQ(PoolsManager::GetPoolActiveElements<Ramp>(), std::vector<Ramp*>{&ramp});
    EXPECT_EQ(PoolsManager::GetPoolsActiveElements<Block>(), std::vector<Block*>{&ramp});
    // With a single active element among the Block pools, the random pick can have just one
    // result.
    EXPECT_EQ(&PoolsManager::GetPoolsRandomActiveElement<Block>(), &ramp);
}

TEST_F(PoolTest, ManagerErrorsNameTheMissingClass) {
    PoolsManager::RegisterTemplate(TemplateOf<Coin>());
    try {
        PoolsManager::GetPool(typeid(Block));
        FAIL() << "no pool for Block";
    } catch (const Tavrin::Exception& e) {
        EXPECT_STREQ(e.what(), "Pool of type <b>pooltest.Block</b> is not found.");
    }
    // The template forms report a missing pool as std::out_of_range, while the typeid form above
    // throws the game's own exception with the class name.
    EXPECT_THROW(PoolsManager::GetPool<Block>(), std::out_of_range);
    EXPECT_THROW(PoolsManager::GetRandomPool<Block>(), std::out_of_range);
}

TEST_F(PoolTest, ClearPoolsOnABaseClassClearsEverySubclassPool) {
    PoolsManager::RegisterTemplate(TemplateOf<Block>());
    PoolsManager::RegisterTemplate(TemplateOf<Ramp>());
    PoolsManager::RegisterTemplate(TemplateOf<Coin>());
    PoolsManager::CreateElement<Block>();
    PoolsManager::CreateElement<Ramp>();
    PoolsManager::CreateElement<Coin>();
    // Block and Ramp are emptied through their common base; Coin shares only Element with them and
    // keeps its one element.
    PoolsManager::ClearPools<Block>();
    EXPECT_EQ(PoolsManager::GetPool<Block>().count(), 0);
    EXPECT_EQ(PoolsManager::GetPool<Ramp>().count(), 0);
    EXPECT_EQ(PoolsManager::GetPool<Coin>().count(), 1);
}

TEST_F(PoolTest, RandomElementsComeFromEveryPoolOfTheClass) {
    PoolsManager::RegisterTemplate(TemplateOf<Block>());
    PoolsManager::RegisterTemplate(TemplateOf<Ramp>());
    // A fixed seed makes the picks repeat from run to run, so the bounds below cannot fail by
    // chance.
    engine::Random::InitState(7);
    int ramps = 0;
    // Nothing is released in the loop. The two pools start with 3 elements each, so at least 34 of
    // the 40 are built on demand.
    for (int i = 0; i < 40; ++i)
        if (dynamic_cast<Ramp*>(&PoolsManager::CreateRandomElement<Block>())) ++ramps;
    // A count strictly between 0 and 40 means that both pools were drawn from.
    EXPECT_GT(ramps, 0);
    EXPECT_LT(ramps, 40);
}

TEST_F(PoolTest, ATemplateRegisteredAfterStartUpGetsItsPoolAtOnce) {
    // Start-up is finished with no templates registered. Asking for Block before the Ramp template
    // arrives also shows that an earlier empty answer does not stick.
    PoolsManager::EnsureInitialized();
    EXPECT_TRUE(PoolsManager::GetPools<Block>().empty());
    PoolsManager::RegisterTemplate(TemplateOf<Ramp>());
    EXPECT_EQ(PoolsManager::GetPools<Block>().size(), 1u) << "collections by class see the new pool";
}

}  // namespace pooltest

/*
 * Exercises pools whose registrations outlive the scene that their elements live in. A template is
 * registered as a name, a factory and an optional reference object, and a request by class hands
 * out an element in the current world. Once that world has ended, the next request rebuilds the
 * pool from the same registration, and the changed generation number marks pools found earlier as
 * stale. A world has to exist before a factory runs or an element is requested.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/world.h"
#include "framework/entities/i_poolable.h"
#include "framework/entities/probe_node.h"
#include "framework/managers/pools_manager.h"
#include "framework/pools/pool.h"

namespace poolscenetest {

using Tavrin::Entities::Node;
using Tavrin::Managers::PoolsManager;

class Gate : public tavrin::test::ProbeNode, public Tavrin::Entities::IPoolable {
  public:
    // Two elements are made up front, so the rebuilt pool reports a capacity of 2 while its count
    // is 1 after one request.
    int GetPoolStartElementsCount() const override { return 2; }
};
class Flag : public tavrin::test::ProbeNode, public Tavrin::Entities::IPoolable {};

Node* FreshGate() {
    return tavrin::test::Fresh<Gate>();
}
Node* FreshFlag() {
    return tavrin::test::Fresh<Flag>();
}

// Pools are kept for the process while scenes come and go, as levels of a run do and as test cases
// in one process do.
class PoolSceneTest : public ::testing::Test {
  protected:
    // The worlds are locals of the test bodies and already gone here, so the static registrations
    // are dropped after the scenes that used them.
    void TearDown() override { PoolsManager::Reset(); }
};

TEST_F(PoolSceneTest, PoolsOfAnEndedSceneAreBuiltAgainInTheNextOneFromTheSameRegistrations) {
    // The optional lets the test end this world halfway through, before the second one is
    // constructed.
    std::optional<engine::World> first(std::in_place);
    PoolsManager::RegisterTemplate({"Game.Gate", &FreshGate, nullptr});
    // Registered with its template object as reference: that object dies with the scene too.
    PoolsManager::RegisterTemplate({"Game.Flag", &FreshFlag, FreshFlag()});
    Gate& before = PoolsManager::CreateElement<Gate>();
    EXPECT_EQ(&before.object().world(), &*first);
    const auto generation = PoolsManager::generation();
    first.reset();

    engine::World second;
    // Handing out an element of the ended scene would touch freed memory.
    Gate& gate = PoolsManager::CreateElement<Gate>();
    EXPECT_EQ(&gate.object().world(), &second);
    EXPECT_TRUE(gate.isCreated());
    EXPECT_EQ(gate.created, 1);
    EXPECT_EQ(PoolsManager::GetPool<Gate>().count(), 1);
    EXPECT_EQ(PoolsManager::GetPool<Gate>().capacity(), 2) << "made up front again, in this scene";
    EXPECT_NE(PoolsManager::generation(), generation) << "pools found in the ended scene are stale";
    EXPECT_TRUE(PoolsManager::IsRegistered("Game.Gate"));

    Flag& flag = PoolsManager::CreateElement<Flag>();
    EXPECT_EQ(&flag.object().world(), &second);
    EXPECT_EQ(&PoolsManager::GetPool<Flag>().GetReference().object().world(), &second)
        << "the factory stands in for the dead reference";
    ASSERT_EQ(PoolsManager::GetPools<Gate>().size(), 1u);
    EXPECT_EQ(PoolsManager::GetPools<Gate>().front(), &PoolsManager::GetPool<Gate>());
    EXPECT_EQ(PoolsManager::GetAllPools().size(), 2u);
}

TEST_F(PoolSceneTest, ASceneThatEndsInsideThePoolsSceneLeavesThemAlone) {
    engine::World outer;
    PoolsManager::RegisterTemplate({"Game.Gate", &FreshGate, nullptr});
    Gate& gate = PoolsManager::CreateElement<Gate>();
    const auto generation = PoolsManager::generation();
    { engine::World inner; }
    EXPECT_EQ(PoolsManager::generation(), generation);
    EXPECT_EQ(PoolsManager::GetPool<Gate>().GetActiveElements().front(), &gate);
    // With two elements made up front the other one is free too, so the address check also settles
    // the order: the element returned last is handed out first.
    gate.Dispose();
    EXPECT_EQ(&PoolsManager::CreateElement<Gate>(), &gate) << "the same pool hands it out again";
}

}  // namespace poolscenetest

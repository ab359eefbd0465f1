#include <gtest/gtest.h>

#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"
#include "framework/managers/pools_manager.h"
#include "serializer/managers/masked_pool.h"
#include "serializer/poolable_block.h"
#include "serializer_fixture.h"
#include "support/destroy_behind.h"

namespace {

using Tavrin::Managers::MaskedPool;
using Tavrin::Managers::PoolsManager;
using Tavrin::Serialization::PoolableBlock;
using Tavrin::Serialization::SerializedBlockData;

struct Crate : Tavrin::Entities::Node, Tavrin::Entities::IPoolable {};

// Counts how often its object is switched on or off: the physics and game components of pooled
// objects do real work there.
struct Switches : engine::Component {
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class OwnershipTest : public SerializerTest {
  protected:
    void SetUp() override {
        SerializerTest::SetUp();
        Tavrin::Templates::ComponentTypes::Register<Crate>("Game.Crate");
        PoolsManager::RegisterTemplate(
            {"Game.Crate", [] {
                 engine::SceneObject* object = engine::SceneObject::Create("crate");
                 object->SetActive(false);
                 return static_cast<Tavrin::Entities::Node*>(&object->AddComponent<Crate>());
             }});
        engine::data::ReadJson(R"({"maskElementsData": [
            {"pathToRootTransform": [-1], "componentsMaskStr": "\u0101", "componentsInfo": [
              {"componentName": "Transform", "fullComponentName": "engine.Transform", "values": {"name": "yard"}}]}],
          "poolableElementsData": [{"pathToRootTransform": [0], "typeName": "Game.Crate",
            "transformData": {"name": "crate.a", "localPosition": [1, 0, 2]}}]})",
                               data);
        data.Initialize();
    }
    SerializedBlockData data;
};

TEST_F(OwnershipTest, AnEntityPlacedByTheBlockIsCreatedAndGoesBackWithIt) {
    PoolableBlock& block = PoolableBlock::Create({0, 0, 10}, data);
    ASSERT_EQ(block.nodePoolElements().size(), 1u);
    Tavrin::Entities::Node& crate = *block.nodePoolElements()[0];
    EXPECT_TRUE(crate.isCreated());
    EXPECT_EQ(crate.object().name(), "crate.a");
    EXPECT_EQ(crate.object().parent(), &block.root()->object());
    EXPECT_EQ(crate.transform().position(), glm::vec3(1, 0, 12)) << "placed before the block moved";
    block.Dispose();
    EXPECT_FALSE(crate.isCreated());
    EXPECT_EQ(PoolsManager::GetPool<Crate>().count(), 0);
}

TEST_F(OwnershipTest, AnEntityThatLeftAndServesAnotherBlockIsNotDisposedByTheFirst) {
    PoolableBlock& first = PoolableBlock::Create({0, 0, 0}, data);
    Tavrin::Entities::Node& crate = *first.nodePoolElements()[0];
    crate.Dispose();  // collected, say: back to its pool on its own
    PoolableBlock& second = PoolableBlock::Create({0, 0, 50}, data);
    ASSERT_EQ(second.nodePoolElements()[0], &crate) << "the pool hands the same crate out again";
    first.Dispose();
    EXPECT_TRUE(crate.isCreated()) << "the second block still owns it";
    EXPECT_EQ(crate.object().parent(), &second.root()->object());
    second.Dispose();
    EXPECT_FALSE(crate.isCreated());
}

// An entity of the block destroyed by someone else meanwhile is gone for the block too: taking the
// block apart passes it by, and its pool makes another for the next lay.
TEST_F(OwnershipTest, AnEntityDestroyedWhileItsBlockStandsIsPassedByWhenTheBlockGoes) {
    for (const tavrin::test::DestroyWay& way : tavrin::test::kDestroyWays) {
        SCOPED_TRACE(way.what);
        PoolableBlock& block = PoolableBlock::Create({0, 0, 0}, data);
        way.destroy(*block.nodePoolElements()[0]);
        block.Dispose();
        EXPECT_EQ(PoolsManager::GetPool<Crate>().count(), 0);
        PoolableBlock& next = PoolableBlock::Create({0, 0, 50}, data);
        EXPECT_TRUE(next.nodePoolElements()[0]->isCreated());
        next.Dispose();
    }
}

// A bare object of the block destroyed by someone else meanwhile, with the entity below it, is gone
// for the block and for its masked pool: taking the block apart passes both by, and the next lay
// gets a new bare object and a new entity.
TEST_F(OwnershipTest, ABareObjectDestroyedWhileItsBlockStandsIsPassedByWhenTheBlockGoes) {
    for (const bool now : {true, false}) {
        SCOPED_TRACE(now ? "destroyed now" : "destroyed at the frame's end");
        PoolableBlock& block = PoolableBlock::Create({0, 0, 0}, data);
        engine::SceneObject& yard = block.root()->object();
        MaskedPool& pool = *block.maskPoolControllers()[0]->pool();
        const int free = pool.freeCount(), made = pool.createdCount();
        if (now) {
            engine::SceneObject::DestroyImmediate(&yard);
        } else {
            engine::SceneObject::Destroy(&yard);
            yard.world().FlushDestroyed();
        }
        block.Dispose();
        EXPECT_EQ(pool.freeCount(), free) << "the destroyed one does not come back";
        EXPECT_EQ(PoolsManager::GetPool<Crate>().count(), 0);
        for (int lay = 0; lay < 3; ++lay) {
            PoolableBlock& next = PoolableBlock::Create({0, 0, 50}, data);
            EXPECT_EQ(next.root()->object().name(), "yard");
            EXPECT_TRUE(next.root()->object().activeInHierarchy());
            EXPECT_TRUE(next.nodePoolElements()[0]->isCreated());
            next.Dispose();
        }
        EXPECT_EQ(pool.freeCount(), free + pool.createdCount() - made) << "every live one is back";
        pool.ReserveChildren(4);
    }
}

TEST_F(OwnershipTest, AnEmptyPoolMakesAnActiveTopLevelObjectAndLeftoverChildrenAreDetached) {
    MaskedPool pool("\u0101", 0);
    auto& made = pool.Take();
    EXPECT_TRUE(made.gameObject().activeSelf());
    EXPECT_EQ(made.gameObject().parent(), nullptr);
    for (const char* name : {"a", "b", "c"}) engine::SceneObject::Create(name, &made.gameObject());
    pool.Put(made);
    EXPECT_FALSE(made.gameObject().activeSelf());
    auto& again = pool.Take();
    EXPECT_EQ(&again, &made);
    EXPECT_EQ(again.gameObject().childCount(), 0);
    EXPECT_EQ(pool.createdCount(), 1);
}

TEST_F(OwnershipTest, ElementsPutBackBelowASwitchedOffElementAreNotSwitchedOnAgain) {
    MaskedPool pool("\u0101", 0);
    auto& outer = pool.Take();
    auto& inner = pool.Take();
    inner.gameObject().SetParent(&outer.gameObject(), false);
    Switches& switches = inner.gameObject().AddComponent<Switches>();
    ASSERT_EQ(switches.enables, 1);
    // A block's elements go back outermost first: the rest are already off by then.
    pool.Put(outer);
    pool.Put(inner);
    EXPECT_EQ(switches.enables, 1);
    EXPECT_EQ(switches.disables, 1);
    EXPECT_FALSE(inner.gameObject().activeInHierarchy());
    EXPECT_EQ(inner.gameObject().parent(), &pool.parent().object());
}

}  // namespace

/*
 * Follows prefab templates from a folder of test data through lookup by class, instantiation,
 * clearing and pooling. SetUp registers the component classes with their bases, then the template
 * loader, then the main asset store, and the lookups depend on all three. Instances are kept in
 * one static registry, which shrinks both when a class is cleared and when an instance is
 * destroyed from outside. Objects themselves go later, when the world flushes what was destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/world.h"
#include "framework/core/exception.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/templates/component_types.h"
#include "support/destroy_behind.h"
#include "support/reset_game.h"

namespace {

using Tavrin::Entities::Node;
using Tavrin::Managers::PrefabsManager;
using Tavrin::Templates::ComponentTypes;

// Counts the lifecycle calls, so a second creation or subscription of the same instance shows up
// as a 2. Subscribe calls the Node version first to keep the base behaviour.
struct Racer : Node {
    int created = 0;
    int subscribed = 0;
    void OnCreate() override { ++created; }
    void Subscribe() override {
        Node::Subscribe();
        ++subscribed;
    }
};
struct Player : Racer {};
// The one poolable class among those registered below, so a pool is expected for it and none for
// Racer.
struct Spark : Node, Tavrin::Entities::IPoolable {
    int GetPoolStartElementsCount() const override { return 3; }
};

class PrefabsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The registrations are static, so those of an earlier test are dropped first. The second
        // template argument repeats the direct base from the declarations above and has to change
        // with them.
        ComponentTypes::Reset();
        ComponentTypes::Register<Node>("Tavrin.Entities.Node");
        ComponentTypes::Register<Racer, Node>("Test.Racer");
        ComponentTypes::Register<Player, Racer>("Test.Player");
        ComponentTypes::Register<Spark, Node>("Test.Spark");
        Tavrin::Templates::Template::RegisterLoader(store);
        engine::assets::AssetStore::SetMain(&store);
    }
    void TearDown() override {
        // Runs while the world exists and the store is still the main one; the members are
        // destroyed only after TearDown has returned.
        tavrin::test::ResetGame();
        engine::assets::AssetStore::SetMain(nullptr);
    }
    // The world is declared after the store and therefore destroyed before it, so its objects go
    // while the store still exists.
    engine::assets::AssetStore store{std::string(TAVRIN_TEST_FIXTURES) + "/prefabs"};
    engine::World world;
};

// Keeps the order of the list, so the comparisons check the order of the templates as well as
// which ones were found.
std::vector<std::string> Names(const std::vector<PrefabsManager::TemplatePtr>& prefabs) {
    std::vector<std::string> names;
    for (const auto& p : prefabs) names.push_back(p->root().name);
    return names;
}

TEST_F(PrefabsManagerTest, TemplatesAreFoundByClassIncludingSubclasses) {
    EXPECT_EQ(Names(PrefabsManager::GetPrefabs<Racer>()),
              (std::vector<std::string>{"racer.bot", "racer.player"}));
    EXPECT_EQ(Names(PrefabsManager::GetPrefabs<Player>()), (std::vector<std::string>{"racer.player"}));
    EXPECT_EQ(Names(PrefabsManager::GetPrefabs<Node>({"UI", "Racers"})),
              (std::vector<std::string>{"label", "racer.bot", "racer.player"}))
        << "path by path; plain objects without an entity are no Node templates";
}

TEST_F(PrefabsManagerTest, InstancesCarryTheTemplateNameAndAreCreatedAndSubscribedOnce) {
    Racer& a = PrefabsManager::Instantiate<Racer>("Racers/racer.bot");
    Racer& b = PrefabsManager::Instantiate<Racer>("Racers/racer.bot");
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.object().name(), "racer.bot");
    EXPECT_EQ(b.object().name(), "racer.bot");
    EXPECT_TRUE(a.object().activeSelf());
    EXPECT_TRUE(a.isCreated());
    EXPECT_EQ(a.created, 1);
    EXPECT_EQ(a.subscribed, 1);
    EXPECT_EQ(PrefabsManager::instances().size(), 2u);
}

TEST_F(PrefabsManagerTest, WrongClassFailsBeforeAnythingIsBuilt) {
    try {
        PrefabsManager::Instantiate<Player>("Racers/racer.bot");
        FAIL();
    } catch (const Tavrin::Exception& e) {
        // The message gives the path with the Prefabs/ folder in front, although the caller passed
        // only Racers/racer.bot, and names the class Player rather than by its registered name
        // Test.Player.
        EXPECT_STREQ(e.what(), "Template <b>Prefabs/Racers/racer.bot</b> is not a <b>Player</b>.");
    }
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_TRUE(PrefabsManager::instances().empty());
}

TEST_F(PrefabsManagerTest, ClearPrefabsDestroysOnlyThatClassAndItsSubclasses) {
    PrefabsManager::Instantiate<Racer>("Racers/racer.bot");
    // No path is given, so the template is chosen by class; racer.player is the single match for
    // Player.
    Player& player = PrefabsManager::Instantiate<Player>();
    Node& label = PrefabsManager::Instantiate<Node>("UI/label");
    PrefabsManager::ClearPrefabs<Player>();
    EXPECT_EQ(PrefabsManager::instances().size(), 2u);
    // The player can still be read here because its object is removed only by the flush below.
    // After the flush the reference must not be used.
    EXPECT_FALSE(player.isCreated());
    world.FlushDestroyed();
    EXPECT_EQ(world.objectCount(), 2u + 1u) << "the bot with its child, and the label";
    PrefabsManager::ClearPrefabs<Node>();
    EXPECT_TRUE(PrefabsManager::instances().empty());
    (void)label;
}

// An instance destroyed by someone else (its object, alone or with an instance it hangs under, or
// the entity removed from it) leaves the registry: the next clear reaches only what is there.
TEST_F(PrefabsManagerTest, AnInstanceDestroyedBehindTheRegistrysBackIsForgotten) {
    for (const tavrin::test::DestroyWay& way : tavrin::test::kDestroyWays) {
        SCOPED_TRACE(way.what);
        Racer& gone = PrefabsManager::Instantiate<Racer>("Racers/racer.bot");
        Node& kept = PrefabsManager::Instantiate<Node>("UI/label");
        way.destroy(gone);
        EXPECT_EQ(PrefabsManager::instances(), std::vector<Node*>{&kept});
        // Takes the remaining label out, and the flush after it empties the world, so the next way
        // of destroying starts from nothing.
        PrefabsManager::ClearPrefabs<Node>();
        EXPECT_TRUE(PrefabsManager::instances().empty());
        world.FlushDestroyed();
    }
    Node& holder = PrefabsManager::Instantiate<Node>("UI/label");
    PrefabsManager::Instantiate<Racer>("Racers/racer.bot").SetParent(&holder, false);
    PrefabsManager::DestroyElement(holder);
    world.FlushDestroyed();
    EXPECT_TRUE(PrefabsManager::instances().empty()) << "the bot went with the label it hung under";
    // The flush has already removed the bot's object, so an entry left in the registry would make
    // this clear follow a dangling pointer.
    PrefabsManager::ClearPrefabs<Racer>();
}

TEST_F(PrefabsManagerTest, PoolableTemplatesFeedTheirPools) {
    // The poolable templates have to be registered with the pools before an element is requested,
    // since CreateElement takes only the class and finds the template through its registration.
    PrefabsManager::RegisterPoolTemplates();
    Tavrin::Managers::PoolsManager::EnsureInitialized();
    Spark& spark = Tavrin::Managers::PoolsManager::CreateElement<Spark>();
    EXPECT_EQ(spark.object().name(), "spark");
    EXPECT_TRUE(spark.isCreated());
    EXPECT_TRUE(spark.isPooled());
    // Racer has a registered class and templates, yet asking for its pool throws instead of making
    // an empty one.
    EXPECT_THROW(Tavrin::Managers::PoolsManager::GetPool<Racer>(), std::out_of_range)
        << "racers are not poolable";
}

}  // namespace

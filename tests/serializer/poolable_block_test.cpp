/*
 * Lays blocks from block data and takes them apart again, checking that the tree carries the
 * stored values and that its objects return to their pools and are reused. The bare objects come
 * from pools that MaskedPoolsManager finds by component mask, and the tests compare the free and
 * created counts of those pools around a lay. The data goes through Initialize() before Create(),
 * and Dispose() ends each lay; where reuse is measured, a Frame() separates one lay from the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "framework/managers/pools_manager.h"
#include "serializer/poolable_block.h"
#include "serializer_fixture.h"
#include "support/allocation_counter.h"

namespace {

using Tavrin::Managers::MaskedPoolsManager;
using Tavrin::Serialization::PoolableBlock;
using Tavrin::Serialization::SerializedBlockData;

class PoolableBlockTest : public SerializerTest {
  protected:
    std::shared_ptr<SerializedBlockData> Prepared() {
        auto block =
            std::dynamic_pointer_cast<SerializedBlockData>(Tavrin::DataAssets::Load("Data/Blocks/straight"));
        block->Initialize();
        return block;
    }
};

TEST_F(PoolableBlockTest, AssemblesTheTreeWithItsValuesAndGivesEveryObjectBack) {
    auto data = Prepared();
    MaskedPoolsManager::EnsureInitialized();
    PoolableBlock& block = PoolableBlock::Create({0, 0, 100}, *data);
    engine::Transform* root = block.root();
    ASSERT_NE(root, nullptr);
    engine::SceneObject& r = root->object();
    EXPECT_EQ(r.name(), "straight");
    ASSERT_EQ(r.childCount(), 2);
    engine::SceneObject* floor = r.GetChild(0);
    EXPECT_EQ(floor->name(), "floor");
    EXPECT_EQ(floor->transform().localScale(), glm::vec3(10, 1, 30));
    // World position: the block's z of 100 plus the 15 that the stored local positions add.
    EXPECT_EQ(floor->transform().position(), glm::vec3(0, -0.5f, 115));
    ASSERT_NE(floor->GetComponent<engine::render::MeshRenderer>(), nullptr);
    EXPECT_EQ(floor->GetComponent<engine::render::MeshRenderer>()->sortingOrder, 3);
    ASSERT_EQ(floor->childCount(), 1);
    EXPECT_FALSE(floor->GetChild(0)->activeSelf());
    auto* zone = r.GetChild(1)->GetComponent<engine::physics::BoxCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isTrigger());
    EXPECT_EQ(zone->size(), glm::vec3(10, 4, 30));
    EXPECT_EQ(block.size().z, 30.f);

    // Taken while the block stands, to show at the end that two further lays made no new object in
    // the root's pool.
    const int created = MaskedPoolsManager::Find(data->maskElementsData[0].componentsMaskStr)->createdCount();
    block.Dispose();
    // A disposed block lets go of its pieces and returns to the origin, so its next user starts
    // from a neutral state.
    EXPECT_TRUE(block.maskPoolControllers().empty());
    EXPECT_EQ(block.transform().position(), glm::vec3(0.f));
    // rfind with position 0 tries index 0 only, which makes it a test for the prefix. The
    // reference r is still good here because the pool keeps the object alive.
    EXPECT_EQ(r.parent()->name().rfind("masked_pool_", 0), 0u) << "back under its pool";
    EXPECT_FALSE(r.activeSelf());

    // Warm pools (each bare object has played each of its roles once): laying the same block again
    // makes no object and allocates nothing.
    Frame();
    PoolableBlock::Create({0, 0, 130}, *data).Dispose();
    Frame();
    // The counter is read after the warm-up lay and compared as a difference, since earlier
    // allocations are in it too. The measured stretch holds no assertions, only Create(),
    // Dispose() and one Frame().
    const std::size_t before = tavrin::test::AllocationCount();
    PoolableBlock& again = PoolableBlock::Create({0, 0, 160}, *data);
    again.Dispose();
    Frame();
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u);
    EXPECT_EQ(MaskedPoolsManager::Find(data->maskElementsData[0].componentsMaskStr)->createdCount(), created);
}

TEST_F(PoolableBlockTest, DisposalFreesEveryObjectAndTheBlockTakesOtherDataFromScratch) {
    auto data = Prepared();
    MaskedPoolsManager::EnsureInitialized();
    // Free counts of the three pools the straight block draws from: transform only, with mesh and
    // renderer, and with box collider.
    std::vector<int> freeBefore;
    for (const char* mask : {"\u0101", "\u0107", "\u0109"})
        freeBefore.push_back(MaskedPoolsManager::Find(mask)->freeCount());
    // Turned by 90 degrees about Y, so that the check for zero angles after disposal has something
    // to undo.
    PoolableBlock& block = PoolableBlock::Create({0, 0, 0}, {0, 90, 0}, *data);
    // One controller for each masked element: the root, the floor, the object below the floor and
    // the zone.
    EXPECT_EQ(block.maskPoolControllers().size(), 4u);
    block.Dispose();
    std::vector<int> freeAfter;
    for (const char* mask : {"\u0101", "\u0107", "\u0109"})
        freeAfter.push_back(MaskedPoolsManager::Find(mask)->freeCount());
    // Compared pool by pool, so an object returned to the wrong pool is noticed even though the
    // total would be right.
    EXPECT_EQ(freeAfter, freeBefore);
    EXPECT_EQ(block.transform().eulerAngles(), glm::vec3(0.f));

    SerializedBlockData rootOnly;
    engine::data::ReadJson(R"({"size": [0, 0, 5, 0], "maskElementsData": [{"pathToRootTransform": [-1],
        "componentsMaskStr": "\u0101", "componentsInfo": [{"componentName": "Transform",
        "fullComponentName": "engine.Transform", "values": {"name": "lonely"}}]}]})",
                           rootOnly);
    rootOnly.Initialize();
    ASSERT_EQ(rootOnly.elementsData.size(), 1u);
    PoolableBlock& again = PoolableBlock::Create(rootOnly);
    EXPECT_EQ(&again, &block) << "the pool hands the same block out";
    // One child, the new root: nothing of the straight block laid before may still hang below the
    // reused block.
    ASSERT_EQ(again.object().childCount(), 1);
    EXPECT_EQ(again.root()->object().name(), "lonely");
    EXPECT_EQ(again.root()->object().childCount(), 0);
    EXPECT_EQ(again.size().z, 5.f);
    again.Dispose();
}

// A block laid again gives each piece the object it had at its last lay, in its own place: the
// pieces come back to their pool first to last, and handing them out in the same order would turn
// every object to another piece's values at each lay.
TEST_F(PoolableBlockTest, ABlockLaidAgainGivesEachPieceTheObjectItHadBefore) {
    SerializedBlockData row;
    // Builds the JSON of one masked element. The path and name are pasted in unescaped, so they
    // must be valid JSON as they stand. The raw string before the name ends inside an open quote,
    // and the one after it starts by closing that quote.
    const auto element = [](const char* path, const char* name) {
        return std::string(R"({"pathToRootTransform": )") + path +
               R"(, "componentsMaskStr": "\u0101", "componentsInfo": [{"componentName": "Transform",
            "fullComponentName": "engine.Transform", "values": {"name": ")" +
               name + R"("}}]})";
    };
    // All four elements have the same mask and so draw on one pool, which is what makes the order
    // of handing out matter.
    engine::data::ReadJson(R"({"size": [0, 0, 5, 0], "maskElementsData": [)" + element("[-1]", "row") + "," +
                               element("[0]", "a") + "," + element("[1]", "b") + "," + element("[2]", "c") +
                               "]}",
                           row);
    row.Initialize();
    MaskedPoolsManager::EnsureInitialized();
    using Pieces = std::vector<std::pair<std::string, const engine::SceneObject*>>;
    // Pairs each name with the address of its object, the root first and then its children in
    // order. Comparing two such lists checks both that a piece kept its object and that the
    // siblings kept their places.
    const auto piecesOf = [](PoolableBlock& block) {
        Pieces pieces{{block.root()->object().name(), &block.root()->object()}};
        for (const engine::SceneObject* child : block.root()->object().children())
            pieces.emplace_back(child->name(), child);
        return pieces;
    };
    PoolableBlock& first = PoolableBlock::Create(row);
    const Pieces before = piecesOf(first);
    // The root "row" at index 0, then a, b and c at 1 to 3.
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(before[1].first, "a");
    EXPECT_EQ(before[3].first, "c");
    first.Dispose();
    Frame();
    // Both lays are compared with the first one, so a shift that only appears after a further
    // round is caught as well.
    for (int lay = 0; lay < 2; ++lay) {
        SCOPED_TRACE(lay);
        PoolableBlock& again = PoolableBlock::Create(row);
        EXPECT_EQ(piecesOf(again), before);
        again.Dispose();
        Frame();
    }
}

// Every record of an object may carry its tag and name: the last one given wins, empty ones
// leave them, and an object handed out again takes the new block's texts.
TEST_F(PoolableBlockTest, TheLastTagAndNameGivenByAnObjectsRecordsWin) {
    MaskedPoolsManager::EnsureInitialized();
    struct Case {
        const char* transformTexts;  // JSON members of the Transform record
        const char* colliderTexts;   // and of the BoxCollider record after it
        const char* name;
        const char* tag;
    };
    const Case cases[] = {
        {R"("name": "zone", "tag": "Untagged")", R"("name": "", "tag": "")", "zone", "Untagged"},
        {R"("name": "", "tag": "")", R"("name": "gate", "tag": "Player")", "gate", "Player"},
        {R"("name": "zone", "tag": "Untagged")", R"("name": "zone", "tag": "Untagged")", "zone", "Untagged"},
        {R"("name": "zone", "tag": "Untagged")", R"("name": "gate", "tag": "Finish")", "gate", "Finish"},
        {R"("name": "zone", "tag": "Finish")", R"("name": "gate", "tag": "Finish")", "gate", "Finish"},
    };
    // The order of the cases matters, as the pooled object brings along the texts of the case
    // before: the third receives one left as "gate" and "Player" and has to end as "zone" and
    // "Untagged".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.transformTexts) + " then " + c.colliderTexts);
        SerializedBlockData data;
        engine::data::ReadJson(
            std::string(R"({"size": [0, 0, 5, 0], "maskElementsData": [{"pathToRootTransform": [-1],
            "componentsMaskStr": "\u0109", "componentsInfo": [{"componentName": "Transform",
            "fullComponentName": "engine.Transform", "values": {)") +
                c.transformTexts + R"(}}, {"componentName": "BoxCollider",
            "fullComponentName": "engine.physics.BoxCollider", "values": {)" +
                c.colliderTexts + "}}]}]}",
            data);
        data.Initialize();
        // Twice: the second lay gets the object the first gave back, named by the case before.
        for (int lay = 0; lay < 2; ++lay) {
            PoolableBlock& block = PoolableBlock::Create(data);
            EXPECT_EQ(block.root()->object().name(), c.name);
            EXPECT_EQ(block.root()->object().tag(), c.tag);
            block.Dispose();
            Frame();
        }
    }
}

TEST_F(PoolableBlockTest, AMaskWithoutAPoolNamesItsTypes) {
    MaskedPoolsManager::EnsureInitialized();
    try {
        // The low bits are 2 + 8 = 10, hexadecimal A. Bit 0, the transform, is missing, unlike in
        // the masks used above. The message lists the types in bit order, one to a line with a
        // newline after the last.
        MaskedPoolsManager::Take("\u010A");  // MeshFilter + BoxCollider
        // Returns from the test when nothing was thrown; it raises no exception itself, so the
        // catch below cannot swallow it.
        FAIL();
    } catch (const Tavrin::Exception& error) {
        EXPECT_STREQ(error.what(), "No pool found for mask with components:\nMeshFilter\nBoxCollider\n");
    }
}

}  // namespace

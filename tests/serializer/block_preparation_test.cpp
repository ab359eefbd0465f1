/*
 * Follows a block from stored data to laid objects. Initialize parses values still held as text,
 * links each element to the pool for its mask and gives each component the slot its values go to;
 * PoolableBlock::Create then lays the block from those pools and Dispose takes it down. The pools
 * are static state outside the block, so a reset makes an earlier preparation stale, and
 * Initialize has to run again before the next Create.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/collider.h"
#include "serializer/block_writer.h"
#include "serializer/poolable_block.h"
#include "serializer_fixture.h"

namespace {

using Tavrin::Managers::MaskedPoolsManager;
using Tavrin::Serialization::BlockWriter;
using Tavrin::Serialization::ComponentData;
using Tavrin::Serialization::PoolableBlock;
using Tavrin::Serialization::SerializedBlockData;

// A root and a zone below it, the zone's values in the text form.
constexpr const char* kTextForm = R"({"size": [0, 0, 8, 0], "maskElementsData": [
    {"pathToRootTransform": [-1], "componentsMaskStr": "\u0101", "componentsInfo": [
      {"componentName": "Transform", "fullComponentName": "engine.Transform", "values": {"name": "pad"}}]},
    {"pathToRootTransform": [0], "componentsMaskStr": "\u0109", "componentsInfo": [
      {"componentName": "BoxCollider", "fullComponentName": "engine.physics.BoxCollider",
       "serializedJson": "{\"size\": [2, 3, 4]}"},
      {"componentName": "Transform", "fullComponentName": "engine.Transform",
       "serializedJson": "{\"name\": \"zone\"}"}]}]})";

// Shipped returns a block loaded from a file and already prepared, TextForm one that is not, so a
// test can look at it before and after Initialize.
class BlockPreparationTest : public SerializerTest {
  protected:
    std::shared_ptr<SerializedBlockData> Shipped() {
        auto block =
            std::dynamic_pointer_cast<SerializedBlockData>(Tavrin::DataAssets::Load("Data/Blocks/straight"));
        block->Initialize();
        return block;
    }
    static SerializedBlockData TextForm() {
        SerializedBlockData block;
        engine::data::ReadJson(kTextForm, block);
        return block;
    }
    // The zone's path is [0], so it is the root's first child; the block must be laid when this is
    // called.
    static const engine::physics::BoxCollider& ZoneCollider(const PoolableBlock& block) {
        return *block.root()->object().GetChild(0)->GetComponent<engine::physics::BoxCollider>();
    }
};

TEST_F(BlockPreparationTest, EveryElementKnowsItsPoolAndEveryComponentItsSlot) {
    auto block = Shipped();
    for (const auto& element : block->maskElementsData) {
        ASSERT_EQ(element.pool, MaskedPoolsManager::Find(element.componentsMaskStr))
            << element.componentsMaskStr;
        // The expected slots come from a controller of the same pool, borrowed for the comparison
        // and put back afterwards.
        auto& controller = element.pool->Take();
        for (const ComponentData& component : element.componentsInfo)
            EXPECT_EQ(component.slot, controller.FindSlot(component.componentName))
                << component.componentName;
        element.pool->Put(controller);
    }
    // Slots follow the configured order of the mask's types, not the stored order of the records.
    auto text = TextForm();
    text.Initialize();
    // U+0109 is byte 9, bits 0 and 3: Transform takes slot 0 and BoxCollider slot 1, although the
    // text stores BoxCollider first.
    EXPECT_EQ(text.maskElementsData[1].componentsInfo[0].slot, 1) << "BoxCollider after Transform";
    EXPECT_EQ(text.maskElementsData[1].componentsInfo[1].slot, 0);
}

TEST_F(BlockPreparationTest, RecordsAreParsedOnceInWhicheverFormTheFileHolds) {
    auto shipped = Shipped();
    const ComponentData& floorRenderer = shipped->maskElementsData[1].componentsInfo[2];
    ASSERT_EQ(floorRenderer.componentName, "MeshRenderer");
    EXPECT_TRUE(floorRenderer.serializedJson.empty()) << "read as an object, never turned into text";
    // The address stands for the parsed record: finding it unchanged after another Initialize
    // shows that the record was not replaced.
    const auto* record = floorRenderer.serializer.get();
    ASSERT_NE(record, nullptr) << "parsed with the file";
    shipped->Initialize();
    EXPECT_EQ(floorRenderer.serializer.get(), record) << "preparing again keeps the record";
    EXPECT_NE(floorRenderer.ValuesText().find("sortingOrder"), std::string::npos)
        << floorRenderer.ValuesText();

    auto text = TextForm();
    const ComponentData& zone = text.maskElementsData[1].componentsInfo[0];
    EXPECT_EQ(zone.serializer, nullptr) << "text is parsed by Initialize, where errors name the element";
    text.Initialize();
    const auto* parsed = zone.serializer.get();
    ASSERT_NE(parsed, nullptr);
    text.Initialize();
    EXPECT_EQ(zone.serializer.get(), parsed);

    // Each form is written back as it was read.
    const std::string written = BlockWriter::ToText(text);
    // The zone has a parsed record by now, yet its values must go out as the escaped text they
    // came in.
    EXPECT_NE(written.find(R"("serializedJson": "{\"size\": [2, 3, 4]}")"), std::string::npos) << written;
    EXPECT_NE(written.find(R"("values": {)"), std::string::npos) << "the root's values stay an object";
    // Reading the output and writing it again must give the same text, so neither form drifts into
    // the other over repeated saves.
    SerializedBlockData reread;
    engine::data::ReadJson(written, reread);
    EXPECT_EQ(BlockWriter::ToText(reread), written);
}

TEST_F(BlockPreparationTest, EditedTextIsParsedAgainAndLaidWithTheNewValues) {
    auto text = TextForm();
    text.Initialize();
    MaskedPoolsManager::EnsureInitialized();
    PoolableBlock& first = PoolableBlock::Create(text);
    EXPECT_EQ(ZoneCollider(first).size(), glm::vec3(2, 3, 4));
    first.Dispose();

    // Initialize leaves a record alone once it is parsed, so setting new text has to make the old
    // record count as out of date; otherwise the second laying would still give 2, 3, 4.
    ComponentData& zone = text.maskElementsData[1].componentsInfo[0];
    zone.SetValuesText(R"({"size": [5, 6, 7]})");
    text.Initialize();
    PoolableBlock& second = PoolableBlock::Create(text);
    EXPECT_EQ(ZoneCollider(second).size(), glm::vec3(5, 6, 7));
    second.Dispose();
}

TEST_F(BlockPreparationTest, PoolsResetAfterPreparationAreNeverUsedAndPreparingAgainFindsTheNewOnes) {
    auto block = Shipped();
    ASSERT_TRUE(block->isPrepared());
    // The block itself is not touched here, and its elements were linked to the pools from before
    // the reset. Create must notice this and throw rather than take objects from them.
    MaskedPoolsManager::Reset();
    EXPECT_FALSE(block->isPrepared());
    EXPECT_THROW(PoolableBlock::Create(*block), Tavrin::Exception);

    block->Initialize();
    EXPECT_TRUE(block->isPrepared());
    EXPECT_EQ(block->maskElementsData[0].pool,
              MaskedPoolsManager::Find(block->maskElementsData[0].componentsMaskStr));
    PoolableBlock& laid = PoolableBlock::Create(*block);
    EXPECT_EQ(laid.root()->object().name(), "straight");
    laid.Dispose();
}

TEST_F(BlockPreparationTest, AMaskWithoutAPoolStillPreparesAndFailsWhenLaidNamingItsTypes) {
    // U+010A is byte 10, bits 1 and 3, so the error lists MeshFilter and then BoxCollider.
    // Preparing accepts the mask and leaves the pool null; the failure comes only when the block
    // is laid.
    SerializedBlockData block;
    engine::data::ReadJson(
        R"({"maskElementsData": [{"pathToRootTransform": [-1], "componentsMaskStr": "\u010A",
        "componentsInfo": []}]})",
        block);
    ASSERT_NO_THROW(block.Initialize());
    EXPECT_EQ(block.maskElementsData[0].pool, nullptr);
    try {
        PoolableBlock::Create(block);
        ADD_FAILURE() << "no error";
    } catch (const Tavrin::Exception& error) {
        EXPECT_STREQ(error.what(), "No pool found for mask with components:\nMeshFilter\nBoxCollider\n");
    }
}

}  // namespace

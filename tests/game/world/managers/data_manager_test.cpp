/*
 * Exercises how block data is loaded, prepared and handed out by the data manager. Blocks arrive
 * either from folders through LoadData or directly through SetBlocksData; InitData then prepares
 * those that cannot be laid as they stand. Preparation ties a block to its own element lists and
 * to the current masked pools, so copying the block or resetting the pools undoes it.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/core/exception.h"
#include "game/world/generation/generation_fixture.h"
#include "game/world/managers/data_manager.h"
#include "serializer/managers/masked_pools_manager.h"
#include "serializer/serialized_block_data.h"

namespace {

using Tavrin::Application::Managers::DataManager;
using Tavrin::Serialization::SerializedBlockData;

// Whether every element the block lays points into the block's own element lists.
bool LaysItsOwnElements(const SerializedBlockData& block) {
    // Compares addresses, not values: a copied block has equal elements, yet its pointers may
    // still lead into the original's lists.
    for (const auto* element : block.elementsData) {
        bool own = false;
        for (const auto& mask : block.maskElementsData) own = own || element == &mask;
        for (const auto& poolable : block.poolableElementsData) own = own || element == &poolable;
        if (!own) return false;
    }
    // A block that lays nothing fails too, otherwise the loop would accept it without checking
    // anything.
    return !block.elementsData.empty();
}

class DataManagerTest : public tavrin::test::GenerationTest {
  protected:
    // Takes a plain function pointer, so only lambdas without captures fit. The fallback text
    // makes a missing exception show up as a string mismatch.
    static std::string FailureOf(void (*call)()) {
        try {
            call();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no failure";
    }
};

TEST_F(DataManagerTest, FinishBlocksComeFromTheLocationFolderInNameOrderAndCycle) {
    DataManager::LoadData({"Data/Blocks/Track/hills"}, "Data/Blocks/Jetpack/Meadow");
    ASSERT_EQ(DataManager::finishBlocksData().size(), 2u);
    // With two blocks the index wraps: 5 leaves 1, giving finish.b. -1 must also give finish.b,
    // though the C++ remainder of -1 by 2 is -1, which is no valid index.
    const struct {
        int index;
        const char* block;
    } cases[] = {{0, "finish.a"}, {1, "finish.b"}, {2, "finish.a"}, {5, "finish.b"}, {-1, "finish.b"}};
    for (const auto& c : cases)
        EXPECT_TRUE(DataManager::GetJetpackBlock(c.index).path().ends_with(c.block)) << c.index;
}

TEST_F(DataManagerTest, NoFinishBlocksIsAnErrorNamingTheFolderNotADivisionByZero) {
    EXPECT_EQ(
        FailureOf([] { DataManager::LoadData({"Data/Blocks/Track/hills"}, "Data/Blocks/Jetpack/Nowhere"); }),
        "No finish blocks in Data/Blocks/Jetpack/Nowhere.");
    // Empty lists are accepted here; the error comes only when a finish block is asked for.
    DataManager::SetBlocksData({}, {});
    EXPECT_EQ(FailureOf([] { (void)DataManager::GetJetpackBlock(3); }), "No finish blocks prepared.");
}

// Blocks the store hands out again are kept as they were prepared; what a race cannot lay as it
// stands is prepared again: a copy of a prepared block (an edited one) and a block whose pools were
// reset since.
TEST_F(DataManagerTest, PreparesAgainWhatCouldNotBeLaidAsItStands) {
    const tavrin::test::Block shipped = Load("Track/hills");
    auto copy = std::make_shared<SerializedBlockData>(*shipped);
    // Writes the same text back, so the component counts as edited while its values stay equal.
    copy->maskElementsData.back().componentsInfo.front().SetValuesText(
        copy->maskElementsData.back().componentsInfo.front().ValuesText());
    EXPECT_FALSE(copy->isPrepared()) << "a copy still points into the original's elements";
    DataManager::SetBlocksData({copy}, LoadAll({"Jetpack/Meadow/finish.a"}));
    DataManager::InitData();
    EXPECT_TRUE(copy->isPrepared());
    EXPECT_TRUE(LaysItsOwnElements(*copy));
    EXPECT_NE(copy->maskElementsData.back().componentsInfo.front().serializer, nullptr);

    // The block itself is not touched: replacing the pools is enough to make it unprepared.
    Tavrin::Managers::MaskedPoolsManager::Reset();
    Tavrin::Managers::MaskedPoolsManager::EnsureInitialized();
    ASSERT_FALSE(shipped->isPrepared());
    DataManager::SetBlocksData({shipped}, LoadAll({"Jetpack/Meadow/finish.a"}));
    DataManager::InitData();
    EXPECT_TRUE(shipped->isPrepared());
    const auto& root = shipped->maskElementsData.front();
    // Compares with the pool now registered under the mask, because a pointer kept from before the
    // reset would also be non-null.
    EXPECT_EQ(root.pool, Tavrin::Managers::MaskedPoolsManager::Find(root.componentsMaskStr));
}

}  // namespace

/*
 * Loads Level records from fixture files through an AssetStore and checks fields, defaults,
 * sharing and the error text of a malformed file.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "engine/data/record_asset.h"
#include "records.h"

namespace {

using records::Level;

TEST(RecordAssetTest, JsonAndYamlFilesLoadThroughTheTable) {
    engine::assets::AssetStore store(std::string(TAVRIN_TEST_FIXTURES) + "/data");
    engine::data::RegisterRecordAsset<Level>(store, "Level");

    auto meadow = store.Load<Level>("Levels/meadow");
    EXPECT_EQ(meadow->name, "Meadow");
    ASSERT_EQ(meadow->blocks.size(), 2u);
    EXPECT_EQ(meadow->blocks[1].shape, records::Shape::Jump);
    EXPECT_EQ(store.Load<Level>("Levels/cave")->tint, glm::vec4(0.2f, 0.2f, 0.3f, 1.f));
    // Compares the two handles, not the records behind them: a second load of a key must give back
    // the object that meadow still holds.
    EXPECT_EQ(store.Load<Level>("Levels/meadow"), meadow);

    try {
        store.Load<Level>("Levels/broken");
        FAIL();
    } catch (const engine::assets::AssetError& error) {
        EXPECT_STREQ(
            error.what(),
            "asset \"Levels/broken\": malformed Level: blocks[1].size: expected a list of 3 numbers or an "
            "object with x, y, z (or r, g, b)");
    }
}

}  // namespace

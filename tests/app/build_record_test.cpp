#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "framework/services/build.h"
#include "support/reset_game.h"

namespace {

// The build lays its own record beside the content, so build info works in every build: the
// project's version and the commit the binaries come from.
TEST(BuildRecord, TheBuildShipsItsVersionAndCommit) {
    engine::assets::AssetStore store(TAVRIN_ASSET_DIR);
    engine::assets::AssetStore::SetMain(&store);
    ASSERT_TRUE(Tavrin::Build::info().has_value()) << "no Settings/build in " << TAVRIN_ASSET_DIR;
    const Tavrin::Build::Info& info = Tavrin::Build::GetInfo();
    EXPECT_EQ(info.version, TAVRIN_VERSION);
    EXPECT_GT(info.number, 0) << "the commit count of the checkout";
    EXPECT_EQ(info.id, info.number);
    EXPECT_GE(info.commit.size(), 7u) << info.commit;
    EXPECT_FALSE(info.branch.empty());
    tavrin::test::ResetGame();
    engine::assets::AssetStore::SetMain(nullptr);
}

}  // namespace

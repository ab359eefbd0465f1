#include <gtest/gtest.h>

#include <string>

#include "framework/core/exception.h"
#include "game/world/generation/generation_fixture.h"
#include "game/world/managers/data_manager.h"

namespace {

using Tavrin::Application::Managers::DataManager;

class DataManagerTest : public tavrin::test::GenerationTest {
  protected:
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
    DataManager::SetBlocksData({}, {});
    EXPECT_EQ(FailureOf([] { (void)DataManager::GetJetpackBlock(3); }), "No finish blocks prepared.");
}

}  // namespace

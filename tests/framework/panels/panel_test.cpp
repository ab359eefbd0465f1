/*
 * Follows one panel from its prefab through changes of screen and popup in the UI machine. The
 * fixture instantiates it and runs the starts, after which it is already hidden; the cases then
 * change the machine and advance time to let animations end.
 */
#include "framework/panels/panel.h"

#include <set>
#include <string>
#include <utility>

#include "framework/managers/prefabs_manager.h"
#include "framework/ui_scene.h"

namespace {

using Tavrin::Managers::PrefabsManager;
using tavrin::test::TestPanel;

class PanelTest : public tavrin::test::UiSceneTest {
  protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        panel = &PrefabsManager::Instantiate<TestPanel>("UI/Panels/test.panel");
        world.RunStarts();
    }
    TestPanel* panel = nullptr;
};

TEST_F(PanelTest, ReadsItsPairsFromTheDataNamesAndSkipsShortOnes) {
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(panel->states(), (std::set<Pair>{{"TestScreen", "null"}, {"TestScreen", "TestPopup"}}))
        << "another panel's names are not read; a name of two parts is skipped";
    EXPECT_FALSE(panel->isCreated()) << "hidden after its first frame";
}

TEST_F(PanelTest, FollowsTheUIMachineAndStaysUpAcrossTwoOfItsPairs) {
    machine.ChangeScreen("TestScreen");
    EXPECT_TRUE(panel->isCreated());
    Advance(0.6f);
    EXPECT_EQ(panel->showings, 1);

    // The machine goes from TestScreen with no popup to TestPopup and back. Both pairs belong to
    // the panel, so neither step may start a hide or a second showing.
    machine.ShowPopup("TestPopup");
    machine.CloseCurrentPopup();
    Advance(0.6f);
    EXPECT_TRUE(panel->isCreated());
    EXPECT_FALSE(panel->isHideAnimationRunning());
    EXPECT_EQ(panel->showings, 1) << "not shown again";

    machine.ChangeScreen("Other");
    EXPECT_TRUE(panel->isHideAnimationRunning());
    // Leaving the pairs only starts the hide animation; the panel stops being created once it has
    // run out.
    Advance(0.6f);
    EXPECT_FALSE(panel->isCreated());
    EXPECT_TRUE(panel->IsShowAvailableWithStates("TestScreen", "null"));
    EXPECT_FALSE(panel->IsShowAvailableWithStates());
}

}  // namespace

/*
 * Drives the generation manager through game events and checks which blocks are on the track. A
 * reset lays the start of the track, and Update then lays blocks ahead of the anchor and clears
 * those behind it, but only in the Game phase. Level blocks and finish blocks have separate
 * controllers, with the finish one at index 1 of controllers(). The tests move the anchor by hand
 * or let the track driver carry it.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "framework/core/events.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/world/generation/blocks_controller.h"
#include "game/world/generation/generation_fixture.h"
#include "game/world/generation/track_driver.h"
#include "game/world/managers/generation_manager.h"

namespace {

using Machine = Tavrin::Application::Controllers::GlobalStateMachine;
using Tavrin::Application::Managers::DataManager;
using Tavrin::Application::Managers::GenerationManager;
using Tavrin::Application::Managers::StatesManager;

class GenerationManagerTest : public tavrin::test::GenerationTest {
  protected:
    void SetUp() override {
        // The base fixture comes first and the phase machine exists before the managers start;
        // TearDown resets the generation manager before the base is taken down.
        GenerationTest::SetUp();
        Machine::CreateInstance();
        StatesManager::EnsureInitialized();
        GenerationManager::EnsureInitialized();
        DataManager::SetBlocksData(LoadAll({"Track/hills", "Track/canyon", "Track/ramps", "Track/bridge",
                                            "Track/rings", "Track/hills", "Track/canyon"}),
                                   LoadAll({"Jetpack/Meadow/finish.a", "Jetpack/Meadow/finish.b"}));
    }
    void TearDown() override {
        GenerationManager::Reset();
        GenerationTest::TearDown();
    }
    // Counts level blocks only; finish blocks belong to the other controller.
    static std::size_t Live() {
        return GenerationManager::GetBlocksController().GetBlocksGenerator().elements().size();
    }
};

TEST_F(GenerationManagerTest, TheTrackGrowsAndShrinksOnlyInTheRace) {
    Tavrin::Events::RequestReset();
    ASSERT_TRUE(StatesManager::IsGlobalStateMenu());
    EXPECT_EQ(Live(), 5u) << "hills 0, canyon 90, ramps 190, bridge 270, rings 360";

    // At 400 the bridge, which ends at 360, is later kept while ramps, ending at 270, goes:
    // clearing trails the anchor by at least 40 units.
    MoveAnchor(400);
    Tavrin::Events::Update.Call();
    EXPECT_EQ(Live(), 5u) << "the menu keeps the start of the track as it is";

    StatesManager::ChangeGlobalState<Machine::Game>();
    Tavrin::Events::Update.Call();
    // Lays the last two level blocks, then clears hills, canyon and ramps (ends 90, 190, 270).
    EXPECT_EQ(Live(), 4u);
    EXPECT_TRUE(GenerationManager::GetBlocksController().IsGenerationFinished());
    EXPECT_GT(GenerationManager::controllers()[1]->currentBlockIndex(), 0) << "finish blocks already in Game";

    // The anchor goes back before the reset, so that the start is laid around 0 rather than 400.
    MoveAnchor(0);
    Tavrin::Events::RequestReset();
    EXPECT_EQ(Live(), 5u) << "a reset lays the start again";
    EXPECT_EQ(GenerationManager::controllers()[1]->currentBlockIndex(), 0);
}

TEST_F(GenerationManagerTest, AFailingControllerIsLoggedAndTheRestStillRuns) {
    int after = 0;
    // Added after SetUp has started the manager, so it runs behind the manager's own handler. It
    // captures a local by reference and must be removed before the test returns.
    auto token = Tavrin::Events::PostReset.Add([&] { ++after; });
    DataManager::SetBlocksData(LoadAll({"Track/hills"}), {});  // no finish block to lay
    EXPECT_NO_THROW(Tavrin::Events::RequestReset());
    // The level controller still laid its single block although the finish controller had none to
    // lay.
    EXPECT_EQ(Live(), 1u);
    EXPECT_EQ(after, 1) << "later PostReset handlers still ran";
    Tavrin::Events::PostReset -= token;
}

TEST_F(GenerationManagerTest, TheTrackDriverRunsTheRaceAlongTheTrack) {
    Tavrin::Events::RequestReset();
    Tavrin::Application::Generation::TrackDriver::Start(60.f);
    EXPECT_TRUE(StatesManager::IsGlobalStateGame());
    // Each frame sets the time step, then moves the driver, then raises Update, so generation sees
    // the position of the same frame. 600 frames of 1/60 s at 60 units per second make 600 units;
    // the tolerance of 1 equals one frame's travel.
    for (int frame = 0; frame < 600; ++frame) {  // ten seconds at 60 units per second
        engine::Time::BeginFrame(1.f / 60.f);
        scene.world.RunStarts();
        scene.world.RunUpdate();
        Tavrin::Events::Update.Call();
    }
    EXPECT_NEAR(Tavrin::Application::Generation::GenerationAnchor::z(), 600.f, 1.f);
    // The level is laid and its first blocks cleared; finish blocks reach 400 ahead.
    EXPECT_TRUE(GenerationManager::GetBlocksController().IsGenerationFinished());
    // Seven level blocks were given and all are laid by now, so a smaller count proves that some
    // were cleared.
    EXPECT_LT(Live(), 7u);
    // 600 travelled plus 400 ahead gives 1000.
    EXPECT_GE(GenerationManager::controllers()[1]->GetCurrentGenerationPosition().z, 1000.f);
}

}  // namespace

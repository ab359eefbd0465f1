/*
 * Drives the phase machine through resets, race events and direct phase changes, and checks it in
 * two ways: by the phase questions of the states manager and by a log of enter and exit handlers.
 * The fixture creates the one machine instance and attaches the handlers before any phase is
 * entered, so the log starts with the first reset. Teardown resets the game, because the machine
 * and the events are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "game/events.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/racer_events.h"
#include "support/reset_game.h"

namespace {

using Machine = Tavrin::Application::Controllers::GlobalStateMachine;
using Tavrin::Application::Managers::StatesManager;

// The phase machine with a log of every phase's enter and exit handlers.
class GlobalStateMachineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Machine::CreateInstance();
        auto& machine = StatesManager::globalStateMachine();
        for (const char* phase : {"Menu", "Game", "Jetpack", "Finish"}) {
            machine.GetState(phase).enter += Log("enter " + std::string(phase));
            machine.GetState(phase).exit += Log("exit " + std::string(phase));
        }
    }
    void TearDown() override { tavrin::test::ResetGame(); }

    // The line is copied into the handler, but the log is reached through this, so the handlers
    // must not be called once the fixture is gone.
    Tavrin::Handler<> Log(std::string line) {
        return Tavrin::Handler<>::FromCallable([this, line] { log.push_back(line); });
    }

    std::vector<std::string> log;
};

// The normal course of a race: a reset enters Menu, PlayerFinished takes Game to Jetpack, and the
// change to Finish is asked for directly.
TEST_F(GlobalStateMachineTest, PhasesFollowResetsFinishAndLanding) {
    EXPECT_FALSE(StatesManager::IsGlobalStateMenu()) << "no phase before the first reset";
    Tavrin::Events::RequestReset();
    EXPECT_TRUE(StatesManager::IsGlobalStateMenu());
    StatesManager::ChangeGlobalState<Machine::Game>();
    Tavrin::Application::RacerEvents::PlayerFinished.Call(nullptr);
    // The phase is Jetpack by now, so the second call must leave it and the log alone.
    Tavrin::Application::RacerEvents::PlayerFinished.Call(nullptr);
    EXPECT_TRUE(StatesManager::IsGlobalStateJetpack());
    StatesManager::ChangeGlobalState<Machine::Finish>();
    EXPECT_TRUE(StatesManager::IsGlobalStateFinish());
    // The three parts of a reset are raised one by one here, so the state between them can be
    // checked: Finish is already left and Menu is not yet entered.
    Tavrin::Events::PreReset.Call();
    EXPECT_FALSE(StatesManager::IsGlobalStateFinish() || StatesManager::IsGlobalStateMenu());
    Tavrin::Events::Reset.Call();
    Tavrin::Events::PostReset.Call();

    EXPECT_EQ(log, (std::vector<std::string>{"enter Menu", "exit Menu", "enter Game", "exit Game",
                                             "enter Jetpack", "exit Jetpack", "enter Finish", "enter Menu"}))
        << "PlayerFinished switches once; a reset runs no exit handler";
}

TEST_F(GlobalStateMachineTest, AFailureDuringTheRaceSkipsTheJetpack) {
    Tavrin::Events::RequestReset();
    StatesManager::ChangeGlobalState<Machine::Game>();
    StatesManager::ChangeGlobalState<Machine::Finish>();
    Tavrin::Application::RacerEvents::PlayerFinished.Call(nullptr);  // a late finish of the lost race
    EXPECT_TRUE(StatesManager::IsGlobalStateFinish());
    // The log ends at Finish: the late event neither left that phase nor entered Jetpack.
    EXPECT_EQ(log, (std::vector<std::string>{"enter Menu", "exit Menu", "enter Game", "exit Game",
                                             "enter Finish"}));
}

TEST_F(GlobalStateMachineTest, TheFrameTicksTheCurrentPhaseOnly) {
    int menuUpdates = 0, gameUpdates = 0;
    auto& machine = StatesManager::globalStateMachine();
    machine.GetState("Menu").update += Tavrin::Handler<>::FromCallable([&] { ++menuUpdates; });
    machine.GetState("Game").update += Tavrin::Handler<>::FromCallable([&] { ++gameUpdates; });
    // No phase exists before the first reset, so this tick must count for neither. One tick then
    // falls in Menu and two in Game, which gives the 1 and 2 expected below.
    Tavrin::Events::Update.Call();
    Tavrin::Events::RequestReset();
    Tavrin::Events::Update.Call();
    StatesManager::ChangeGlobalState<Machine::Game>();
    Tavrin::Events::Update.Call();
    Tavrin::Events::Update.Call();
    EXPECT_EQ(menuUpdates, 1);
    EXPECT_EQ(gameUpdates, 2);
}

// The answers follow every way the phase changes, asked after each step, a new machine included.
TEST_F(GlobalStateMachineTest, PhaseQuestionsFollowEveryChange) {
    // Asks the four questions afresh at each call, in the order Menu, Game, Jetpack, Finish, so an
    // answer left over from an earlier phase shows up as a second true or a wrong position.
    const auto phases = [] {
        return std::vector<bool>{StatesManager::IsGlobalStateMenu(), StatesManager::IsGlobalStateGame(),
                                 StatesManager::IsGlobalStateJetpack(), StatesManager::IsGlobalStateFinish()};
    };
    using Phases = std::vector<bool>;
    Tavrin::Events::RequestReset();
    EXPECT_EQ(phases(), (Phases{true, false, false, false}));
    StatesManager::ChangeGlobalState<Machine::Game>();
    EXPECT_EQ(phases(), (Phases{false, true, false, false}));
    StatesManager::globalStateMachine().BackToPreviousState();
    EXPECT_EQ(phases(), (Phases{true, false, false, false})) << "back to the menu";
    StatesManager::ChangeGlobalState<Machine::Jetpack>();
    EXPECT_EQ(phases(), (Phases{false, false, true, false}));
    Tavrin::Events::PreReset.Call();
    EXPECT_EQ(phases(), (Phases{false, false, false, false})) << "a reset leaves no phase";
    // Init enters a phase by name from the empty state that PreReset left, without the rest of the
    // reset.
    StatesManager::globalStateMachine().Init("Finish");
    EXPECT_EQ(phases(), (Phases{false, false, false, true}));

    // The questions must also answer without an instance, and the Finish phase of the destroyed
    // machine must not carry over to the next one.
    Machine::DestroyInstance();
    EXPECT_EQ(phases(), (Phases{false, false, false, false})) << "no machine, no phase";
    Machine::CreateInstance();
    EXPECT_EQ(phases(), (Phases{false, false, false, false})) << "a new machine has no phase yet";
}

TEST_F(GlobalStateMachineTest, ASecondMachineIsRefused) {
    // Constructing a machine directly throws while one exists, whereas CreateInstance accepts the
    // call and leaves the existing one in place.
    EXPECT_THROW(Machine second, Tavrin::Exception);
    Machine::CreateInstance();  // keeps the one there is
    EXPECT_NO_THROW(StatesManager::globalStateMachine());
}

}  // namespace

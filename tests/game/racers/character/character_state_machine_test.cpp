/*
 * Drives a racer's state machine by the calls and flags the game would give it, and checks the
 * name of the state it ends in. Most tests start from Racing(), which brings a new racer through
 * Menu into Game, so that it begins in Fall on its glider. Time moves only through Advance, so
 * timers such as the boost's two seconds end at known points. The table tests build a new racer
 * for each row and return to Menu after it. The later tests look at the behaviour object behind
 * the state, at trigger contacts and at the states a player puts in place of the racer's.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/racer_events.h"
#include "game/racers/character/character_behaviours.h"
#include "game/racers/character/character_fixture.h"
#include "game/racers/character/movement_state.h"
#include "game/racers/character/player.h"
#include "game/world/entities/breakables/mine.h"

namespace {

using namespace Tavrin::Application::Entities;
using tavrin::test::CharacterTest;

// Adds nothing to Character, so these tests see the racer's own states; the player's replacements
// are checked in the last test.
struct TestRacer : Character {};
struct TestMine : Mine {
    // Empty, so the upward kick measured in the collider test cannot come from here.
    void OnBlow(Character&) override {}
};

class CharacterStateMachineTest : public CharacterTest {
  protected:
    // A racer on its glider in the race: the start vehicle's zero-length transition has run out
    // in Menu, then the phase entered Game.
    TestRacer& Racing() {
        TestRacer& racer = Make<TestRacer>();
        EnterPhase("Menu");
        Advance(0.05f);
        EnterPhase("Game");
        return racer;
    }
    // Static, so it can be passed as a Step next to the lambdas.
    static void UpdateVelocity(Character& racer) { racer.GetCurrentState()->UpdateVelocity(); }
};

TEST_F(CharacterStateMachineTest, EveryTriggerLeadsToItsState) {
    using Step = std::function<void(Character&)>;
    const Step none = [](Character&) {};
    const auto grounded = [](bool on) { return [on](Character& r) { r.movement().isGrounded = on; }; };
    // Runs a, then b. The order matters: the grounded flag has to be set before the update that
    // reads it. Both steps are captured by copy, so the result can outlive the arguments.
    const auto then = [](Step a, Step b) { return [a, b](Character& r) { a(r), b(r); }; };
    const Step frame = [](Character& r) { r.GetCharacterStateMachine().Update(); };
    const Step control = [](Character& r) { r.StartControlling(); };
    const Step release = [](Character& r) { r.StopControlling(); };
    const Step boost = [](Character& r) { r.Boosted(); };
    const Step finish = [](Character& r) { r.Finish(); };
    const Step lose = [](Character& r) { r.Lose(); };
    const Step power = [](Character& r) { r.SetFinishPower(0.5f); };
    // The two finish flights land through the state's velocity update, whereas a fall or a run
    // notices the ground in the machine's per-frame Update, as in toRun.
    const Step land = then(grounded(true), UpdateVelocity);
    const Step toRun = then(grounded(true), frame);
    struct Case {
        const char* name;
        Step prepare;  // from Fall in the race
        Step act;
        const char* expected;
    };
    // Each row is prepare, then act, then the expected state. "The jetpack flight lands", for
    // example, goes Fall, Finished, Jetpack in prepare and reaches Landed in act.
    const Case cases[] = {
        {"fall lands and runs", none, toRun, "Run"},
        {"run leaves the ground", toRun, then(grounded(false), frame), "Fall"},
        {"a press in fall flies", none, control, "Fly"},
        {"a press while running flies", toRun, control, "Fly"},
        {"a release in fly falls", control, release, "Fall"},
        {"a boost object boosts", none, boost, "Boost"},
        {"the finish line from a boost", boost, finish, "Finished"},
        {"a loss while flying", control, lose, "Losed"},
        {"the power bar from the finish", finish, power, "Jetpack"},
        {"the finish glide lands", finish, land, "Landed"},
        {"the jetpack flight lands", then(finish, power), land, "Landed"},
        {"the power bar after landing changes nothing", then(finish, land), power, "Landed"},
        {"leaving the glider transitions", none, [](Character& r) { r.ExitFromVehicle(); },
         "MechanicTransition"},
        {"the transition ends in fall during the race", [](Character& r) { r.ExitFromVehicle(); },
         [](Character&) { Advance(0.05f); }, "Fall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRacer& racer = Racing();
        // A wrong starting state would make the row meaningless, so this stops the test instead of
        // going on.
        ASSERT_EQ(StateOf(racer), "Fall");
        c.prepare(racer);
        c.act(racer);
        EXPECT_EQ(StateOf(racer), c.expected);
        // Checked on every row, so the flag must be false in all the other states too. The
        // std::string makes == compare the text; two char pointers would compare addresses.
        EXPECT_EQ(racer.IsJetpackState(), std::string(c.expected) == "Jetpack");
        // Leaves Game, so the next row's racer is made outside the race.
        EnterPhase("Menu");
    }
}

TEST_F(CharacterStateMachineTest, OutsideTheRaceTheStartVehicleSettlesInIdleAndTheRaceStartsFalling) {
    TestRacer& racer = Make<TestRacer>();
    EXPECT_EQ(StateOf(racer), "MechanicTransition") << "the start vehicle was mounted by the reset";
    EXPECT_EQ(racer.vehicleType, VehicleType::Glider);
    EnterPhase("Menu");
    // Enough for the zero-length transition to run out. Its end depends on the phase: Idle here in
    // Menu, Fall when the same happens during Game.
    Advance(0.05f);
    EXPECT_EQ(StateOf(racer), "Idle");
    EnterPhase("Game");
    EXPECT_EQ(StateOf(racer), "Fall");
    // No time passes after the phase change, so the speed and the acceleration flag are already in
    // place when Game has been entered.
    EXPECT_FLOAT_EQ(racer.movement().currentSpeed, 30.f);
    EXPECT_TRUE(racer.movement().baseSpeedMod.isAccelerate);
}

// The vehicle decides the behaviour's class while racing: glider first, then on foot after the
// exit. Finish and jetpack flight bring their own classes.
TEST_F(CharacterStateMachineTest, EveryEnterMakesAFreshBehaviourOfTheVehiclesClass) {
    TestRacer& racer = Racing();
    EXPECT_NE(dynamic_cast<Character::CharacterBehaviourGlider*>(racer.GetCurrentBehaviour()), nullptr);
    racer.ExitFromVehicle();
    Advance(0.05f);
    EXPECT_NE(dynamic_cast<Character::CharacterBehaviourDriver*>(racer.GetCurrentBehaviour()), nullptr);
    // The link has to name the state just entered; a behaviour kept from the transition would
    // still point at the old one.
    EXPECT_EQ(racer.GetCurrentBehaviour()->linkedState, racer.GetCurrentState());
    racer.Finish();
    // typeid asks for the exact class, where the dynamic_cast above would also accept a subclass.
    EXPECT_EQ(typeid(*racer.GetCurrentBehaviour()), typeid(Character::CharacterBehaviourFinish));
    racer.SetFinishPower(1.f);
    EXPECT_EQ(typeid(*racer.GetCurrentBehaviour()), typeid(Character::CharacterBehaviourFinishJetpack));
}

TEST_F(CharacterStateMachineTest, ABoostHitWhileBoostedRestartsTheTwoSeconds) {
    TestRacer& racer = Racing();
    racer.Boosted();
    Advance(1.5f);
    ASSERT_EQ(StateOf(racer), "Boost");
    racer.ResetBoost();  // what a second boost object does first
    EXPECT_EQ(StateOf(racer), "Fall");
    racer.Boosted();
    // 2.5 s after the first boost, whose end was due at 2 s, but only 1 s into the second.
    Advance(1.f);
    EXPECT_EQ(StateOf(racer), "Boost") << "the first timer is gone";
    EXPECT_TRUE(racer.isBoosted);
    // Now 2.1 s into the second boost, just past its end.
    Advance(1.1f);
    EXPECT_EQ(StateOf(racer), "Fall");
    EXPECT_FALSE(racer.isBoosted);
}

// The boost's end picks Fly or Fall by the pointer, but must not pull the racer out of a state it
// reached in the meantime. In all rows isBoosted is cleared, even where the state stays.
TEST_F(CharacterStateMachineTest, TheBoostEndFollowsThePointerUnlessTheRacerFinishedLostOrTransitions) {
    struct Case {
        const char* name;
        bool pointerDown;
        std::function<void(Character&)> meanwhile;
        const char* expected;
    };
    const Case cases[] = {
        {"released", false, [](Character&) {}, "Fall"},
        {"held", true, [](Character&) {}, "Fly"},
        {"finished", false, [](Character& r) { r.Finish(); }, "Finished"},
        {"lost", false, [](Character& r) { r.Lose(); }, "Losed"},
        {"transitioning", false,
         [](Character& r) {
             // Longer than the 2.1 s advanced below, so the transition is still running when the
             // boost ends.
             r.transitionTime = 5.f;
             r.ExitFromVehicle();
         },
         "MechanicTransition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRacer& racer = Racing();
        racer.Boosted();
        // Set after Boosted, as the pointer is read when the boost ends.
        Control::isPointerDown = c.pointerDown;
        c.meanwhile(racer);
        Advance(2.1f);
        EXPECT_EQ(StateOf(racer), c.expected);
        EXPECT_FALSE(racer.isBoosted);
        // The flag is static and outlives the racer, so it is put back before the next row.
        Control::isPointerDown = false;
        EnterPhase("Menu");
    }
}

// Each handled mine contact kicks the racer up by 20, so the kick counts the contacts handled.
TEST_F(CharacterStateMachineTest, TheSameColliderIsHandledOnceInARowAndNothingAfterTheFinish) {
    // The mine and its collider share one object, since the racer is handed only the collider and
    // has to reach the mine from it.
    const auto mine = [](const char* name) -> engine::physics::Collider& {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->AddComponent<TestMine>();
        return o->AddComponent<engine::physics::SphereCollider>();
    };
    engine::physics::Collider& a = mine("a");
    engine::physics::Collider& b = mine("b");
    TestRacer& racer = Racing();
    // Only a repeat of the last collider is skipped: the second A is dropped, while the final A
    // counts again because B came between. That gives 3 × 20 = 60.
    for (engine::physics::Collider* contact : {&a, &a, &b, &a}) racer.OnTriggerEnter(*contact);
    EXPECT_FLOAT_EQ(racer.movement().currentVelocityY, 60.f) << "A, A, B, A: three contacts handled";
    EXPECT_EQ(racer.previousInteraction.last(), &a);

    racer.Finish();
    const float after = racer.movement().currentVelocityY;
    // B differs from the last collider, A, so the repeat rule would let it through; it is the
    // finish that stops the kick.
    racer.OnTriggerEnter(b);
    EXPECT_FLOAT_EQ(racer.movement().currentVelocityY, after);
    EXPECT_EQ(racer.previousInteraction.last(), &b) << "remembered even when ignored";
}

TEST_F(CharacterStateMachineTest, APlayersMachineUsesThePlayersStates) {
    std::vector<std::string> log;
    const auto logged = [&log](const char* line) {
        return Tavrin::Handler<Player*>::FromCallable([&log, line](Player*) { log.push_back(line); });
    };
    // Kept in variables because the same handlers are needed again to unsubscribe.
    const auto finished = logged("finished");
    const auto boosted = logged("boosted");
    Tavrin::Application::RacerEvents::PlayerFinished += finished;
    Tavrin::Application::RacerEvents::PlayerBoosted += boosted;
    Player& player = Make<Player>("player");
    EnterPhase("Menu");
    Advance(0.05f);
    EnterPhase("Game");
    player.Boosted();
    player.Finish();
    EXPECT_EQ(typeid(*player.GetCurrentState()), typeid(Player::Finished));
    EXPECT_EQ(typeid(player.GetCharacterStateMachine().GetState("Idle")), typeid(Character::Idle))
        << "a state the player does not define stays the racer's";
    EXPECT_EQ(log, (std::vector<std::string>{"boosted", "finished"}));
    player.SetFinishPower(0.5f);
    EXPECT_EQ(typeid(*player.GetCurrentState()), typeid(Player::Jetpack));
    EXPECT_TRUE(player.IsJetpackState()) << "the player's own flight is a jetpack flight";
    // The events outlive this test and the handlers hold a reference to the local log, so they
    // must be removed before it goes. An ASSERT above would return early and leave them
    // subscribed.
    Tavrin::Application::RacerEvents::PlayerFinished -= finished;
    Tavrin::Application::RacerEvents::PlayerBoosted -= boosted;
}

}  // namespace

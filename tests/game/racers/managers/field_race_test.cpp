/*
 * Runs the race field through resets, phases and frames and checks the start line-up, race order,
 * bot spawning, reach, multipliers and progress. Tests place racers by hand and then call a frame,
 * a bot's update or a manager directly, so the outcome hangs on the positions given and not on
 * simulated driving. The racer list is the shared state behind most checks: it is kept in race
 * order with the leader first, and a reference to it changes under the test whenever the order is
 * updated. Bots still to spawn count as ahead of those present.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "game/layers.h"
#include "game/phases/states_manager.h"
#include "game/progression/economy/upgrades.h"
#include "game/progression/economy/upgrades_manager.h"
#include "game/racers/character/movement_state.h"
#include "game/racers/managers/field_fixture.h"

namespace {

using namespace tavrin::test;

using FieldRace = FieldRaceFixture;

// Compares each axis on its own within a thousandth, so a failure shows which coordinate is off.
void ExpectAt(const Character& racer, glm::vec3 at) {
    const glm::vec3 p = racer.GetPosition();
    EXPECT_NEAR(p.x, at.x, 1e-3f);
    EXPECT_NEAR(p.y, at.y, 1e-3f);
    EXPECT_NEAR(p.z, at.z, 1e-3f);
}

TEST_F(FieldRace, AResetLinesUpTheStartBotsAndPutsThePlayerBehindThem) {
    Reset();
    // A reference to the live list. Nothing re-sorts it between here and the checks, so the
    // indices still match the lanes.
    const auto& field = CharactersManager::GetAllCharacters();
    ASSERT_EQ(field.size(), 4u);
    EXPECT_EQ(field.back(), CharactersManager::GetPlayer()) << "the player comes last";
    for (int lane = 0; lane < 3; ++lane) {
        SCOPED_TRACE(lane);
        auto* bot = dynamic_cast<Bot*>(field[lane].Get());
        ASSERT_NE(bot, nullptr);
        ExpectAt(*bot, CharactersManager::LanePosition(lane, 3));
        EXPECT_EQ(bot->skinIndex, lane + 1);
        EXPECT_EQ(CharactersManager::GetCharacterMultiplier(*bot), 0.f);
    }
    ExpectAt(player(), {6.375f, 0.52f, -18.f});
    // The target is taken from the position during the racer's own reset. A racer placed after
    // that reset would still steer for its old x.
    EXPECT_FLOAT_EQ(player().movement().targetPositionX, 6.375f) << "placed before its reset ran";
    EXPECT_EQ(BotsManager::GetNotSpawnedBotsCount(), 2);

    // The next race starts from a fresh field.
    Reset();
    EXPECT_EQ(CharactersManager::GetAllCharacters().size(), 4u);
    // Three and not six: the first field's bots went back to the pool before the second was laid
    // out.
    EXPECT_EQ(Tavrin::Managers::PoolsManager::GetPool<Bot>().count(), 3);
    EXPECT_EQ(Tavrin::Managers::PoolsManager::GetPool<Player>().count(), 1);
}

TEST_F(FieldRace, LevelsThatDoNotStartOnAGliderHaveNoStartBots) {
    struct Case {
        const char* name;
        CharacterVehicleType start;
        bool tutorial;
    };
    // The tutorial row keeps the glider start, so the flag alone has to remove the bots.
    const Case cases[] = {
        {"parachute start", CharacterVehicleType::Parachute, false},
        {"on foot", CharacterVehicleType::None, false},
        {"tutorial", CharacterVehicleType::Glider, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().isTutorialEnabled = c.tutorial;
        UseLevel(800.f, c.start);
        Reset();
        EXPECT_EQ(BotCount(), 0);
        ExpectAt(player(), {6.375f, 0.52f, -18.f});  // still the lane behind the start rows
    }
}

TEST_F(FieldRace, TheTutorialHasNoExtraBotsAndThePlayerIsAlwaysFirst) {
    settings().isTutorialEnabled = true;
    Reset();
    StartRace();
    // From here both extra bots would be due in an ordinary race, and five frames are more than
    // the two they would need at one a frame.
    player().SetPosition({0.f, 0.52f, 700.f});
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(BotCount(), 0);
    EXPECT_EQ(CharactersManager::GetPlayerPosition(), 1);
}

TEST_F(FieldRace, UnspawnedBotsCountAsAheadOfEveryone) {
    Reset();
    // Stays bound to the live list, so after the update below index 1 means the player and no
    // longer the second bot.
    const auto& field = CharactersManager::GetAllCharacters();
    // The player overtakes two start bots: it is second of four, with two extra bots to come.
    field[0]->SetPosition({0.f, 0.52f, 100.f});
    player().SetPosition({0.f, 0.52f, 50.f});
    // Called directly because the race has not been started, and a frame outside it leaves the
    // order alone.
    CharactersManager::UpdatePositions();
    ASSERT_EQ(field[1], CharactersManager::GetPlayer());
    // Second in the list is place 2, and the two bots still to come make it 4. The leader in the
    // list gets 1 + 2 = 3 by the same sum.
    EXPECT_EQ(CharactersManager::GetPlayerPosition(), 1 + 3);
    EXPECT_EQ(CharactersManager::GetCharacterPosition(*field[0]), 3);
}

TEST_F(FieldRace, TheRaceOrderFollowsTheGameAndJetpackFramesOnly) {
    Reset();
    player().SetPosition({0.f, 0.52f, 100.f});
    // The player is far ahead by now but stays last in the list, since the phase is still the
    // menu.
    Frame();
    EXPECT_EQ(CharactersManager::GetAllCharacters().back(), CharactersManager::GetPlayer())
        << "menu: no order";
    StartRace();
    player().SetPosition({0.f, 0.52f, 100.f});
    Frame();
    EXPECT_EQ(CharactersManager::GetAllCharacters().front(), CharactersManager::GetPlayer());
    Game::Managers::StatesManager::ChangeGlobalState<Game::Controllers::GlobalStateMachine::Jetpack>();
    // The player leads the list at this point, so index 2 is a bot; at 200 it passes the player's
    // 100.
    CharactersManager::GetAllCharacters()[2]->SetPosition({0.f, 0.52f, 200.f});
    Frame();
    EXPECT_NE(CharactersManager::GetAllCharacters().front(), CharactersManager::GetPlayer());
}

// A race the player wins in third place: the flight past the two who finished first, and a bot who
// finishes later and glides past the landed player, change no one's place.
TEST_F(FieldRace, APlaceTakenAtTheFinishLineStaysThroughTheFlightAndTheLanding) {
    Reset();
    StartRace();
    const auto& field = CharactersManager::GetAllCharacters();
    // Plain pointers are taken before the first frame because the list is re-sorted as racers
    // cross, and field[1] would soon mean somebody else.
    Character* first = field[0].Get();
    Character* second = field[1].Get();
    Character* last = field[2].Get();
    // Each crossing gets a frame of its own, so the racers finish one after another and not
    // together.
    const auto cross = [](Character& racer, float z) {
        racer.SetPosition({0.f, 0.52f, z});
        racer.Finish();
        Frame();
    };
    last->SetPosition({0.f, 0.52f, 780.f});
    cross(*first, 801.f);
    cross(*second, 800.5f);
    cross(player(), 800.2f);
    const int place = CharactersManager::GetPlayerPosition();
    // The number of bots still to come is read and not written as 2, so the check holds if the
    // frame near the finish has brought one in.
    EXPECT_EQ(place, 3 + BotsManager::GetNotSpawnedBotsCount());

    Game::Managers::StatesManager::ChangeGlobalState<Game::Controllers::GlobalStateMachine::Jetpack>();
    // Well past the two finished bots at 801 and 800.5; an order going by position alone would put
    // the player first.
    player().SetPosition({0.f, 0.52f, 990.f});
    Frame();
    EXPECT_EQ(CharactersManager::GetPlayerPosition(), place) << "the flight passes no finished bot";
    cross(*last, 800.1f);
    // Ten units beyond the landed player, yet it finished after the player and must keep the place
    // behind.
    last->SetPosition({0.f, 0.52f, 1000.f});
    Frame();
    EXPECT_EQ(CharactersManager::GetPlayerPosition(), place);
    EXPECT_EQ(CharactersManager::GetCharacterPosition(*last), place + 1);
}

// Out of reach is the layer that meets only the ground: the bot neither touches the player and the
// pick-ups nor passes into solid track. It goes out and comes back with the distance, and the next
// race starts every bot in reach.
TEST_F(FieldRace, OutOfReachMeetsOnlyTheGroundAndABotComesBackWhenItCatchesUp) {
    using Game::kOutOfReachLayer;
    namespace physics = engine::physics;
    // The names must exist before NameToLayer can look them up.
    Game::NameGameLayers();
    EXPECT_TRUE(physics::GetLayerCollision(kOutOfReachLayer, engine::Layers::NameToLayer("Ground")));
    // The layer itself is on the list: bots out of reach do not collide with one another either.
    for (const char* other : {"Default", "Interactable", "Vehicles", "OutOfReach"})
        EXPECT_FALSE(physics::GetLayerCollision(kOutOfReachLayer, engine::Layers::NameToLayer(other)))
            << other;

    Reset();
    StartRace();
    auto* bot = dynamic_cast<Bot*>(CharactersManager::GetAllCharacters()[0].Get());
    ASSERT_NE(bot, nullptr);
    const int own = bot->object().layer();
    // If both layers were the same, the changes checked below could not be seen.
    ASSERT_NE(own, kOutOfReachLayer);
    player().SetPosition({0.f, 5.f, 100.f});
    // The player is at 100, so the bot is 5, 11, 9 and 40 behind: in reach, out, back in, out
    // again. The order matters, because the same bot has to return, and because the last step
    // leaves it out of reach for the reset below to undo.
    for (const auto& [botZ, outOfReach] :
         {std::pair{95.f, false}, std::pair{89.f, true}, std::pair{91.f, false}, std::pair{60.f, true}}) {
        SCOPED_TRACE(botZ);
        bot->SetPosition({0.f, 5.f, botZ});
        bot->Update();
        EXPECT_EQ(bot->object().layer(), outOfReach ? kOutOfReachLayer : own);
    }
    Reset();
    for (const auto& racer : CharactersManager::GetAllCharacters())
        EXPECT_NE(racer->object().layer(), kOutOfReachLayer) << "a new race starts every bot in reach";
}

// Kept outside the test so that the lambda given to the static factory captures nothing and cannot
// refer to a local that is gone. Its contents outlive the test body, hence the clear at the start.
std::vector<Bot*> labelled;  // the extra bots in the order the HUD was asked to label them

TEST_F(FieldRace, ExtraBotsSpawnOneAFrameAheadOfThePlayerOverTheGround) {
    Ground(10.f);
    labelled.clear();
    BotsManager::positionLabelFactory = [](Bot& bot) { labelled.push_back(&bot); };
    Reset();  // 800 long, 100 before the finish: extra bots at 350 and 700
    StartRace();
    engine::physics::Step(0.02f);  // the ground joins the physics world

    player().SetPosition({0.f, 0.52f, 250.f});
    Frame();
    EXPECT_EQ(BotCount(), 3) << "350 is not yet within 50 of 250";

    // 350 and 700 are both due from here, which is what makes the limit of one a frame visible.
    player().SetPosition({0.f, 0.52f, 690.f});  // both are within reach now
    Frame();
    ASSERT_EQ(BotCount(), 4) << "one a frame";
    ASSERT_EQ(labelled.size(), 1u) << "each extra bot gets its position label";
    const Bot& first = *labelled[0];
    // The height is the ground's top at 10 plus one unit; x comes from the lane and z from the
    // schedule.
    ExpectAt(first, {CharactersManager::LanePosition(1, 3).x, 11.f, 350.f});
    EXPECT_EQ(first.skinIndex, 2) << "lane 4 mod 3 = 1 wears Bot.2";
    EXPECT_EQ(BotsManager::GetNotSpawnedBotsCount(), 1);
    EXPECT_EQ(const_cast<Bot&>(first).GetCharacterStateMachine().currentStateName(), "Fall")
        << "started at once in Game";

    Frame();
    ASSERT_EQ(BotCount(), 5);
    ASSERT_EQ(labelled.size(), 2u);
    // The second extra bot has lane 5, and 5 mod 3 = 2.
    ExpectAt(*labelled[1], {CharactersManager::LanePosition(2, 3).x, 11.f, 700.f});
    // One frame more than there are bots to spawn shows that spawning stops.
    Frame();
    EXPECT_EQ(BotCount(), 5) << "all spawned";
    EXPECT_EQ(BotsManager::GetNotSpawnedBotsCount(), 0);
}

// The reset makes every bot the race may field, start and joining alike: a pool grown only to the
// bots one race got to would build the rest mid-race in a later, longer one.
TEST_F(FieldRace, AResetMakesEveryBotTheRaceCanFieldBeforeItStarts) {
    struct Case {
        const char* name;
        CharacterVehicleType start;
        int field;
    };
    // The smaller field comes first on purpose: a pool already grown to five would meet the second
    // row without the reset making anything.
    const Case cases[] = {
        {"parachute start: the two that join", CharacterVehicleType::Parachute, 2},
        {"glider start: three at the start and two that join", CharacterVehicleType::Glider, 5},
    };
    Ground(10.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseLevel(800.f, c.start);
        Reset();
        // Read between the reset and the start. At least and not exactly the field, since a pool
        // may hold more racers than this race needs.
        const int made = Tavrin::Managers::PoolsManager::GetPool<Bot>().capacity();
        EXPECT_GE(made, c.field);
        StartRace();
        engine::physics::Step(0.02f);
        player().SetPosition({0.f, 0.52f, 750.f});
        // Two frames bring in both extra bots, and the third shows that no further one is built.
        for (int frame = 0; frame < 3; ++frame) Frame();
        EXPECT_EQ(BotCount(), c.field);
        EXPECT_EQ(Tavrin::Managers::PoolsManager::GetPool<Bot>().capacity(), made)
            << "none built in the race";
    }
}

TEST_F(FieldRace, TheNearestBotIsTheClosestLivingOneAhead) {
    struct Racer {
        glm::vec3 at;
        bool alive = true;
    };
    struct Case {
        const char* name;
        std::vector<Racer> bots;  // the start bots in list order
        int nearest;              // index, -1 for none
    };
    // The player stands at z 10 and must be strictly passed in z to have a bot ahead. In the
    // straight-line row the second bot is just 1 ahead but 15 aside, about 15.03 away, so the
    // first at 10 wins. In the tie both are 3 aside and 4 ahead, 5 away each.
    const Case cases[] = {
        {"all behind", {{{0, 0, -10}}, {{0, 0, -1}}, {{0, 0, 0}}}, -1},
        {"the only one ahead is down", {{{0, 0, 20}, false}, {{0, 0, -5}}, {{0, 0, -6}}}, -1},
        {"the closest ahead", {{{0, 0, 40}}, {{0, 0, 12}}, {{0, 0, -2}}}, 1},
        {"straight-line distance, not z", {{{0, 0, 20}}, {{15, 0, 11}}, {{0, 0, -2}}}, 0},
        {"a tie goes to the earlier", {{{3, 0, 14}}, {{-3, 0, 14}}, {{0, 0, 30}}}, 0},
        {"a dead bot is skipped", {{{0, 0, 11}, false}, {{0, 0, 30}}, {{0, 0, 2}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        player().SetPosition({0.f, 0.f, 10.f});
        // A copy, so the indices keep meaning the start order whatever happens to the manager's
        // list. The player is last, which leaves 0 to 2 for the bots.
        const auto field = CharactersManager::GetAllCharacters();
        for (std::size_t i = 0; i < c.bots.size(); ++i) {
            field[i]->SetPosition(c.bots[i].at);
            field[i]->isAlive = c.bots[i].alive;
        }
        Bot* expected = c.nearest < 0 ? nullptr : dynamic_cast<Bot*>(field[c.nearest].Get());
        EXPECT_EQ(CharactersManager::GetNearestBot(), expected);
    }
}

// No reset has run, so there is no player. Each query gives a neutral value instead of failing:
// first place, no progress, and a multiplier of 1 so that a product stays unchanged.
TEST_F(FieldRace, WithoutAPlayerTheQueriesAnswerNone) {
    EXPECT_EQ(CharactersManager::GetPlayer(), nullptr);
    EXPECT_EQ(CharactersManager::GetNearestBot(), nullptr);
    EXPECT_EQ(CharactersManager::GetPlayerPosition(), 1);
    EXPECT_EQ(CharactersManager::GetPlayerProgress(), 0.f);
    EXPECT_EQ(CharactersManager::GetPlayerHeight(), 0.f);
    EXPECT_FALSE(CharactersManager::IsPlayerVehicle(CharacterVehicleType::Glider));
    EXPECT_EQ(CharactersManager::GetPlayerMultiplier(), 1.f);
    CharactersManager::SetPlayerFinishPower(0.7f);  // nothing to hand it to
}

// The player is asked for hundreds of times a frame and answered from memory: the answer still
// turns to none the moment its pool hands it to someone else, however that went. (Objects
// destroyed or stripped of a component count among the engine's hierarchy changes.)
TEST_F(FieldRace, ThePlayerAnsweredFromMemoryIsNoneOnceItIsGone) {
    const struct {
        const char* what;
        void (*go)(Player&);
    } cases[] = {
        {"handed out by its pool again", [](Player& p) { p.AdvancePoolGeneration(); }},
        {"given back and taken again",
         [](Player& p) {
             // The pool may hand out the very same object again, in which case its address alone
             // could not tell the old player from the new one.
             p.Dispose();
             Tavrin::Managers::PoolsManager::CreateElement<Player>();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Player& racer = player();
        // player() asked once already, so this second question is the one the remembered answer
        // serves.
        ASSERT_EQ(CharactersManager::GetPlayer(), &racer) << "asked twice, answered from memory";
        c.go(racer);
        EXPECT_EQ(CharactersManager::GetPlayer(), nullptr);
        EXPECT_EQ(CharactersManager::GetPlayerHeight(), 0.f);
    }
    Reset();
    EXPECT_NE(CharactersManager::GetPlayer(), nullptr) << "the next race's player";
}

TEST_F(FieldRace, MultipliersStartAtZeroAndOnlyRacersInTheRaceHaveOne) {
    Reset();
    // The stored multiplier is 0 after a reset; the player's query raises it to 1.
    EXPECT_EQ(CharactersManager::GetPlayerMultiplier(), 1.f) << "at least 1";
    CharactersManager::SetCharacterMultiplier(player(), 1.4f);
    EXPECT_FLOAT_EQ(CharactersManager::GetPlayerMultiplier(), 1.4f);
    EXPECT_FLOAT_EQ(CharactersManager::GetCurrentPlayerCurrencyMultiplier(), 1.4f);

    // It comes from the pool but not through the characters manager, which therefore has no
    // multiplier for it and throws instead of inventing one.
    Bot& stray = Tavrin::Managers::PoolsManager::CreateElement<Bot>();  // never added to the race
    EXPECT_THROW(CharactersManager::GetCharacterMultiplier(stray), std::out_of_range);
    Reset();
    EXPECT_EQ(CharactersManager::GetCharacterMultiplier(player()), 0.f) << "a reset clears them";
}

// Far behind the player a racing bot goes out of reach; once it finished, or the race is over,
// distance no longer moves it. Its collider stays on throughout.
TEST_F(FieldRace, DistanceTakesABotOutOfReachOnlyWhileItIsStillInTheRace) {
    struct Case {
        const char* name;
        const char* phase;
        bool finished;
        bool outOfReach;
    };
    // Just the first row has both a racer still running and the Game phase. Each of the others
    // changes one of these and must leave the bot on its layer.
    const Case cases[] = {
        {"racing far behind", "Game", false, true},
        {"finished far behind", "Game", true, false},
        {"far behind after the race", "Finish", false, false},
        {"far behind in the jetpack flight", "Jetpack", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Tavrin::Application::Managers::StatesManager::globalStateMachine().ChangeState(c.phase);
        Bot* bot = nullptr;
        for (const CharactersManager::Racer& racer : CharactersManager::GetAllCharacters())
            if (!bot) bot = dynamic_cast<Bot*>(racer.Get());
        ASSERT_NE(bot, nullptr);
        ASSERT_NE(bot->collider, nullptr);
        bot->isFinished = c.finished;
        player().SetPosition({0.f, 0.52f, 500.f});
        // Twice the limit behind, so the result does not depend on how the exact boundary is
        // treated.
        bot->SetPosition({0.f, 0.52f, 500.f - 2.f * Bot::kColliderBehindDistance});
        bot->Update();
        // Compares two truth values, so one line covers the rows that expect the layer and those
        // that do not.
        EXPECT_EQ(bot->object().layer() == Game::kOutOfReachLayer, c.outOfReach);
        // Going out of reach is a change of layer alone; switching the collider off would let the
        // bot fall through the ground.
        EXPECT_TRUE(bot->collider->enabled());
    }
}

TEST_F(FieldRace, TheCoinMultiplierIsTheDrumTimesTheScoreUpgradeValue) {
    using Tavrin::Application::Managers::ScoreUpgrade;
    using Tavrin::Application::Managers::UpgradesManager;
    Reset();
    struct Case {
        float drum;
        int scoreLevel;  // value 1 + 0.1 (level - 1)
        float multiplier;
    } const cases[] = {{1.3f, 3, 1.56f}, {1.3f, 1, 1.3f}, {0.f, 3, 1.2f}, {0.f, 1, 1.f}};
    // With a drum of 1.3 at level 3 the result is 1.3 * 1.2 = 1.56. A drum of 0 counts as 1, which
    // leaves the upgrade value of 1.2.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drum " << c.drum << ", score level " << c.scoreLevel);
        CharactersManager::SetCharacterMultiplier(player(), c.drum);
        UpgradesManager::GetUpgrade<ScoreUpgrade>().currentLevel = c.scoreLevel;
        EXPECT_NEAR(CharactersManager::GetCurrentPlayerCurrencyMultiplier(), c.multiplier, 1e-5f);
    }
}

TEST_F(FieldRace, ProgressIsTheShareOfTheLevelCovered) {
    Reset();
    struct Case {
        float z, progress;
    };
    // On the 800 long level 200 gives 200 / 800 = 0.25. The start line at -18 would come out
    // negative and is held at 0, and 900 is held at 1.
    for (const Case& c : {Case{-18.f, 0.f}, Case{200.f, 0.25f}, Case{800.f, 1.f}, Case{900.f, 1.f}}) {
        player().SetPosition({0.f, 0.52f, c.z});
        EXPECT_FLOAT_EQ(CharactersManager::GetPlayerProgress(), c.progress) << c.z;
    }
    // Relies on the last row, which left the player at 900, past the finish.
    EXPECT_TRUE(CharactersManager::IsPlayerFinished());
    EXPECT_TRUE(CharactersManager::IsPlayerVehicle(CharacterVehicleType::Glider));
    EXPECT_TRUE(CharactersManager::IsPlayerStartVehicle(CharacterVehicleType::Glider));
    EXPECT_FALSE(CharactersManager::IsPlayerStartVehicle(CharacterVehicleType::Parachute));
}

}  // namespace

namespace {

TEST_F(FieldRace, ThePowerBarFollowsThePlayersVerticalSpeed) {
    using Tavrin::Application::Entities::Control;
    // Has to run before Reset(), while there is no player; the bar then rests in the middle.
    Control::CalculateScaleRelativeToPlayer();
    EXPECT_FLOAT_EQ(Control::scalePower, 0.5f) << "no player yet";
    settings().gliderSettings.characterMaxFallSpeed = 15.f;
    settings().gliderSettings.characterMaxUpSpeed = 10.f;
    Reset();
    // The limits set above belong to the glider. Were the player on other settings, the powers
    // below would follow different speeds.
    ASSERT_EQ(player().GetCurrentSettings(), &settings().gliderSettings);
    // The bar maps the range from -15 to 10 onto 0 to 1, so standing still gives 15 / 25 = 0.6 and
    // not one half. Falling at 40 is beyond the range and stays at 0.
    for (const auto& [velocity, power] :
         {std::pair{0.f, 0.6f}, std::pair{-15.f, 0.f}, std::pair{10.f, 1.f}, std::pair{-40.f, 0.f}}) {
        player().movement().currentVelocityY = velocity;
        Control::CalculateScaleRelativeToPlayer();
        EXPECT_FLOAT_EQ(Control::scalePower, power) << velocity;
    }
}

}  // namespace

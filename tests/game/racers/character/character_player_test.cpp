/*
 * Follows a player through a race: pointer control, contacts with world objects, triggers, the
 * jetpack finish, landing records and the end of the level. The fixture subscribes to game events
 * and turns them into short text lines in a log, so a test can compare what was raised and in
 * which order. A typical test brings a player into the race, calls a contact or input by hand,
 * advances time, and then reads the state name and the log. Settings, records and upgrades are
 * reached through their managers, so the tests set the values they depend on before the step that
 * reads them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/animation.h"
#include "engine/fx/animation_clip.h"
#include "engine/physics/collider.h"
#include "framework/core/events.h"
#include "framework/entities/i_poolable.h"
#include "framework/pools/pool.h"
#include "game/events.h"
#include "game/layers.h"
#include "game/progression/economy/records_manager.h"
#include "game/progression/economy/upgrades.h"
#include "game/progression/economy/upgrades_manager.h"
#include "game/racer_events.h"
#include "game/racers/character/character_fixture.h"
#include "game/racers/character/movement_state.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "game/world/entities/block.h"
#include "game/world/entities/breakables/mine.h"
#include "game/world/entities/decor/new_record_flag.h"
#include "game/world/entities/obstacles/box.h"
#include "game/world/entities/obstacles/obstacle.h"
#include "game/world/entities/triggers/change_mechanic_trigger.h"
#include "game/world/entities/triggers/change_position_x_trigger.h"
#include "game/world/entities/triggers/controll_disable_trigger.h"
#include "game/world/settings/application.h"

namespace {

using namespace Tavrin::Application::Entities;
using GameEvents = Tavrin::Application::Events;
using Tavrin::Application::Managers::SettingsManager;
using tavrin::test::CharacterTest;

// The empty body keeps the mine's own blow out of the test, which leaves the player's reaction to
// the contact as the thing measured.
struct TestMine : Mine {
    void OnBlow(Character&) override {}
};

// A player in the race with a log of its game events and of the level's end.
class PlayerTest : public CharacterTest {
  public:
    // The texts given here are the vocabulary of the expected logs below. An event that isn't
    // watched leaves no line, so a log comparison says nothing about it.
    void SetUp() override {
        CharacterTest::SetUp();
        Watch(Tavrin::Application::RacerEvents::PlayerFinished, "finished");
        Watch(Tavrin::Application::RacerEvents::PlayerLanded, "landed");
        Watch(Tavrin::Application::RacerEvents::PlayerFlyStarted, "fly");
        Watch(Tavrin::Application::RacerEvents::PlayerFlyFinished, "fly end");
        Watch(GameEvents::PlayerJetpackStarted, "jetpack");
        Watch(GameEvents::PlayerJetpackFinished, "jetpack end");
        Watch(GameEvents::PlayerDiedFromExplosion, "explosion");
        Watch(GameEvents::PlayerInteractedWithInteractable, "interacted");
        Watch(GameEvents::PlayerHitedPhysicObject, "hit");
        Watch(Tavrin::Events::LevelSucceed, "level succeed");
        Watch(Tavrin::Events::LevelFailed, "level failed");
    }
    // The handlers hold a pointer to this fixture and the events live outside it. They have to be
    // taken off before the fixture is destroyed, or a later event would write into a dead log.
    void TearDown() override {
        for (auto& unwatch : unwatch_) unwatch();
        CharacterTest::TearDown();
    }

    // Brings a new player through the menu into the running race. The log is cleared last, so the
    // lines a test reads come from its own steps and not from the start. Calling it again in the
    // same test gives another player and an empty log.
    Player& Racing() {
        Player& player = Make<Player>("player");
        EnterPhase("Menu");
        Advance(0.05f);
        EnterPhase("Game");
        log.clear();
        return player;
    }

    // Makes an object with a T and a sphere collider and returns the collider, which is what the
    // trigger callbacks take. The component itself comes back through `out` when a test has to set
    // its fields. Being static, it can be called from lambdas that capture nothing.
    template <class T>
    static engine::physics::Collider& Touchable(const char* name, T** out = nullptr) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        T& x = o->AddComponent<T>();
        if (out) *out = &x;
        return o->AddComponent<engine::physics::SphereCollider>();
    }

    std::vector<std::string> log;

  private:
    template <class... Args>
    void Watch(Tavrin::Event<Args...>& event, const char* line) {
        // The handler is kept in a variable because the same one is needed for adding and for
        // removing. It stores `line` as a bare pointer, so the text must outlive the subscription;
        // string literals do.
        const auto handler =
            Tavrin::Handler<Args...>::FromCallable([this, line](const Args&...) { log.push_back(line); });
        event += handler;
        unwatch_.push_back([&event, handler] { event -= handler; });
    }
    // One closure for each Watch call, run in TearDown.
    std::vector<std::function<void()>> unwatch_;
};

TEST_F(PlayerTest, PointerControlsOnlyDuringTheRaceAndAHeldPressIsPickedUpAfterTheStart) {
    Player& player = Make<Player>("player");
    EnterPhase("Menu");
    Advance(0.05f);
    // A press before the race must leave no trace: the state stays Idle, and the log at the end
    // has no line for it.
    GameEvents::PointerDown.Call();
    EXPECT_EQ(StateOf(player), "Idle");
    // Sets the flag without raising PointerDown, as for a finger that went down earlier and never
    // came up. The player can therefore learn of it only by reading the flag.
    Control::isPointerDown = true;  // the press that starts the race stays held
    EnterPhase("Game");
    EXPECT_EQ(StateOf(player), "Fall");
    // Time enough for the held press to be noticed: the state goes from Fall to Fly with no new
    // pointer event.
    Advance(0.25f);
    EXPECT_EQ(StateOf(player), "Fly");
    EXPECT_TRUE(player.isControlled);
    GameEvents::PointerUp.Call();
    EXPECT_EQ(StateOf(player), "Fall");
    GameEvents::PointerDown.Call();
    EXPECT_EQ(StateOf(player), "Fly");
    // The first "fly" is the held press, "fly end" its release, and the last "fly" the new press.
    EXPECT_EQ(log, (std::vector<std::string>{"fly", "fly end", "fly"}));
}

TEST_F(PlayerTest, AControlDisableTriggerReleasesAndRefusesPressesUntilTheFrameAfterLeavingIt) {
    Player& player = Racing();
    engine::physics::Collider& zone = Touchable<ControllDisableTrigger>("zone");
    GameEvents::PointerDown.Call();
    Advance(0.05f);
    ASSERT_TRUE(player.isControlled);
    // Reports the contact by hand. It ends the flight that is under way and makes the player
    // refuse the next press.
    player.OnTriggerStay(zone);
    EXPECT_EQ(StateOf(player), "Fall");
    GameEvents::PointerDown.Call();
    EXPECT_EQ(StateOf(player), "Fall") << "refused inside the zone";
    // Ends the refusal. No new OnTriggerStay comes before the press that follows, just as in a
    // frame after leaving the zone.
    player.LateUpdate();
    GameEvents::PointerDown.Call();
    EXPECT_EQ(StateOf(player), "Fly");
}

// Runs one contact per row and compares survival, death reason and the exact event list. The two
// settings decide whether obstacles and explosions kill; the events "interacted" and "hit" don't
// depend on them.
TEST_F(PlayerTest, ContactsKillAndRaiseEventsByKindAndSettings) {
    struct Case {
        const char* name;
        bool obstaclesDeadly;
        bool explosionsDeadly;
        std::function<engine::physics::Collider&()> make;
        bool alive;
        CharacterDeathReason reason;
        std::vector<std::string> events;
    };
    // std::ref is needed here: a lambda with a deduced return type would return the collider by
    // value, while the wrapper converts to the reference that `make` promises.
    const auto deadly = [] {
        Obstacle* o = nullptr;
        engine::physics::Collider& c = Touchable<Obstacle>("deadly", &o);
        o->isDeadly = true;
        return std::ref(c);
    };
    // Both dangers in one object. With explosions deadly the reason must be Explosion and must not
    // be overwritten afterwards; with explosions harmless the deadly flag still kills, as a
    // Collision.
    const auto deadlyMine = [] {
        TestMine* m = nullptr;
        engine::physics::Collider& c = Touchable<TestMine>("deadly mine", &m);
        m->isDeadly = true;
        return std::ref(c);
    };
    const Case cases[] = {
        {"a deadly obstacle", true, false, deadly, false, CharacterDeathReason::Collision, {"interacted"}},
        {"a deadly obstacle while obstacles are harmless",
         false,
         false,
         deadly,
         true,
         CharacterDeathReason::None,
         {"interacted"}},
        {"a mine",
         false,
         true,
         [] { return std::ref(Touchable<TestMine>("mine")); },
         false,
         CharacterDeathReason::Explosion,
         {"explosion", "interacted"}},
        {"a mine while explosions are harmless",
         true,
         false,
         [] { return std::ref(Touchable<TestMine>("mine")); },
         true,
         CharacterDeathReason::None,
         {"interacted"}},
        {"a deadly mine dies of the explosion, not of the collision after it",
         true,
         true,
         deadlyMine,
         false,
         CharacterDeathReason::Explosion,
         {"explosion", "interacted"}},
        {"a deadly mine while explosions are harmless",
         true,
         false,
         deadlyMine,
         false,
         CharacterDeathReason::Collision,
         {"interacted"}},
        {"a box",
         true,
         true,
         [] { return std::ref(Touchable<Box>("box")); },
         true,
         CharacterDeathReason::None,
         {"hit", "interacted"}},
        {"a trigger",
         true,
         true,
         [] { return std::ref(Touchable<ControllDisableTrigger>("trigger")); },
         true,
         CharacterDeathReason::None,
         {}},
    };
    // A reference to the shared settings, so writing to it changes what the player reads. Both
    // flags are written in every pass, and no row depends on the one before it.
    auto& settings = SettingsManager::settings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.isObstaclesDeadly = c.obstaclesDeadly;
        settings.isExplosionsDeadly = c.explosionsDeadly;
        Player& player = Racing();
        // The object is made here, after the race has started, so the player has not touched it
        // before.
        player.OnTriggerEnter(c.make());
        EXPECT_EQ(player.isAlive, c.alive);
        EXPECT_EQ(player.deathReason, c.reason);
        EXPECT_EQ(log, c.events);
        EnterPhase("Menu");
    }
}

// The player remembers the last object it hit and not the collider. Touching b in between makes a
// count as new again, which shows that the memory is one object deep.
TEST_F(PlayerTest, APhysicObjectHitRaisesItsEventOncePerObjectInARow) {
    Player& player = Racing();
    Box* box = nullptr;
    engine::physics::Collider& a = Touchable<Box>("a", &box);
    engine::physics::Collider& otherColliderOfA = box->object().AddComponent<engine::physics::BoxCollider>();
    engine::physics::Collider& b = Touchable<Box>("b");
    for (engine::physics::Collider* contact : {&a, &otherColliderOfA, &b, &a})
        player.OnTriggerEnter(*contact);
    int hits = 0;
    // A comparison adds 1 or 0, and other lines such as "interacted" are passed over.
    for (const std::string& line : log) hits += line == "hit";
    EXPECT_EQ(hits, 3) << "a, a again through its second collider (no event), b, a";
}

// Blocks are pooled: a box laid again further on is another object to the player, even at the same
// address, and its first hit raises the event again.
TEST_F(PlayerTest, APooledPhysicObjectLaidAgainIsHitAsANewOne) {
    struct PooledBox : Box, Tavrin::Entities::IPoolable {};
    // Makes the pool's boxes, inactive until they are handed out. It serves twice below: once for
    // the box passed to the pool directly and then as the pool's factory.
    const auto fresh = []() -> Tavrin::Entities::Node* {
        engine::SceneObject* o = engine::SceneObject::Create("box");
        o->SetActive(false);
        o->AddComponent<engine::physics::SphereCollider>();
        return &o->AddComponent<PooledBox>();
    };
    Tavrin::Pool pool{*fresh(), fresh};
    Player& player = Racing();
    // A contact in between, so the racer's contact memory lets the box's collider through again.
    engine::physics::Collider& between =
        engine::SceneObject::Create("between")->AddComponent<engine::physics::SphereCollider>();
    Tavrin::Entities::Node& first = pool.Create();
    auto& collider = *first.GetComponent<engine::physics::Collider>();
    player.OnTriggerEnter(collider);
    player.OnTriggerEnter(between);
    // Gives the box back to the pool, so the next Create can hand out the same object.
    first.Dispose();
    // Fatal on purpose: with a different box the second hit would be new anyway and the test would
    // prove nothing.
    ASSERT_EQ(&pool.Create(), &first) << "the same box, handed out again";
    player.OnTriggerEnter(collider);
    int hits = 0;
    for (const std::string& line : log) hits += line == "hit";
    EXPECT_EQ(hits, 2);
}

TEST_F(PlayerTest, TriggersMoveThePlayerSidewaysAndChangeItsVehicle) {
    Player& player = Racing();
    ChangePositionXTrigger* side = nullptr;
    engine::physics::Collider& sideways = Touchable<ChangePositionXTrigger>("side", &side);
    // The distance is the way still to go: from x 1 to the needed 5 is 4. The move is merely
    // started by the contact, hence the check of `active` and not of the position.
    side->neededX = 5.f;
    player.SetPositionX(1.f);
    player.OnTriggerEnter(sideways);
    EXPECT_TRUE(player.positionXMove.active);
    EXPECT_FLOAT_EQ(player.positionXMove.distance, 4.f);

    ChangeMechanicTrigger* change = nullptr;
    engine::physics::Collider& toFoot = Touchable<ChangeMechanicTrigger>("foot", &change);
    // The vehicle type changes with the contact itself, while the state is still the transition.
    change->entryVehicle = VehicleType::None;
    player.OnTriggerEnter(toFoot);
    EXPECT_EQ(player.vehicleType, VehicleType::None);
    EXPECT_EQ(StateOf(player), "MechanicTransition");
}

TEST_F(PlayerTest, TheFinishJetpackAndLandingSucceedTheLevelHalfASecondAfterTouchDown) {
    Player& player = Racing();
    player.Finish();
    // Full power. Without an upgrade the jetpack maximum is 3, and the speed modifier has to
    // arrive there within the next 0.2 seconds.
    player.SetFinishPower(1.f);
    EXPECT_FLOAT_EQ(player.GetJetpackMaxSpeed(), 3.f);
    Advance(0.2f);
    EXPECT_NEAR(player.movement().baseSpeedMod.currentValue, 3.f, 1e-4f) << "full power: the jetpack maximum";
    // Together 1.6 seconds since the power was set, by which time the flight has ended: "jetpack
    // end" comes before "landed" in the log.
    Advance(1.4f);
    // Puts the player on the ground without needing a floor; the state then notices it in
    // UpdateVelocity and changes to Landed.
    player.movement().isGrounded = true;
    player.GetCurrentState()->UpdateVelocity();
    EXPECT_EQ(StateOf(player), "Landed");
    // At 0.4 seconds after the landing the level is still open, at 0.6 it has succeeded, which
    // brackets the half second.
    Advance(0.4f);
    EXPECT_EQ(log, (std::vector<std::string>{"finished", "jetpack", "jetpack end", "landed"}));
    Advance(0.2f);
    EXPECT_EQ(log.back(), "level succeed");
    EXPECT_TRUE(Tavrin::Application::Managers::StatesManager::IsGlobalStateFinish());
}

// One landing and its outcome. The flag in the world and the best held by the manager are listed
// apart because they can differ: on a plain floor no flag is shown, yet the best from before the
// race still counts as reached.
struct RecordLanding {
    const char* name;
    float best;        // the best landing multiplier before the race
    float multiplier;  // the drum multiplier of this landing
    bool onStage;      // the pad below belongs to a stage block
    bool flagShown;
    bool bestReached;
    float bestAfter;
};

class PlayerRecordLandingTest : public PlayerTest, public ::testing::WithParamInterface<RecordLanding> {};

// A jetpack landing on a finish pad, found by the ground ray as in a race: the stage raises its
// flag where the player came down only for a landing above the best.
TEST_P(PlayerRecordLandingTest, TheStageRaisesItsFlagOnlyForALandingAboveTheBest) {
    namespace M = Tavrin::Application::Managers;
    const RecordLanding& c = GetParam();
    Player& player = Racing();
    // Called for its effect and not for its answer: it stores the best that the landing has to
    // beat.
    M::RecordsManager::IsNewRecord(c.best);  // from no best: this one is the best, flag up

    engine::SceneObject* block = engine::SceneObject::Create("finish");
    engine::SceneObject* pad = engine::SceneObject::Create("pad", block);
    pad->SetLayer(Tavrin::Application::kGroundLayer);
    // The box is 1 high around y -0.5, so its top lies at 0. Along z it reaches from 0 to 60, and
    // the landing point at z 7 is above it.
    pad->transform().SetLocalPosition({0.f, -0.5f, 30.f});
    pad->AddComponent<engine::physics::BoxCollider>().SetSize({24.f, 1.f, 60.f});
    engine::SceneObject* flagObject = engine::SceneObject::Create("flag", block);
    // Starts hidden, so a visible flag at the end can come only from the landing.
    flagObject->SetActive(false);
    flagObject->transform().SetLocalPosition({10.f, 0.f, 30.f});
    auto& flag = flagObject->AddComponent<NewRecordFlag>();
    auto& raise = flagObject->AddComponent<engine::fx::Animation>();
    // Without this, showing the flag could start the clip by itself, and IsPlaying would no longer
    // prove that the flag was raised.
    raise.playAutomatically = false;
    raise.AddClip(std::make_shared<engine::fx::AnimationClip>("raise", 1.f), "Finish.Flag.Raise");
    flag.animation = &raise;
    // The one difference between a stage and a plain floor: the pad is the same, but its block has
    // no BlockStage.
    if (c.onStage) block->AddComponent<BlockStage>().newRecordFlag = &flag;

    player.Finish();
    player.SetFinishPower(1.f);
    Advance(1.6f);
    // Must be in place before the touch-down, since the landing compares this multiplier with the
    // best.
    M::CharactersManager::SetCharacterMultiplier(player, c.multiplier);
    player.transform().SetPosition({0.f, 0.3f, 7.f});
    // The ray finds the pad 0.3 below the player first; UpdateVelocity then reacts to the ground
    // it found. In the opposite order the state would not know of the pad yet.
    player.RayCastGround();
    player.GetCurrentState()->UpdateVelocity();
    ASSERT_EQ(StateOf(player), "Landed");

    EXPECT_EQ(flag.isCreated(), c.flagShown);
    EXPECT_EQ(flagObject->activeSelf(), c.flagShown);
    EXPECT_EQ(raise.IsPlaying("Finish.Flag.Raise"), c.flagShown);
    if (c.flagShown) {
        // The flag was built at z 30 and is moved to the player's 7, while its x stays at 10,
        // beside the track of a player at 0.
        EXPECT_FLOAT_EQ(flagObject->transform().position().z, 7.f);
        EXPECT_FLOAT_EQ(flagObject->transform().position().x, 10.f);
    }
    EXPECT_EQ(M::RecordsManager::IsBestDistanceReached(), c.bestReached);
    EXPECT_FLOAT_EQ(M::RecordsManager::GetBestDistance(), c.bestAfter);
    // Removed at once, so that the pad and flag of one row are not in the way of the next.
    engine::SceneObject::DestroyImmediate(block);
}

// The names become part of the test names, where GoogleTest accepts no spaces, so they are written
// in one word.
INSTANTIATE_TEST_SUITE_P(
    Landings, PlayerRecordLandingTest,
    ::testing::Values(RecordLanding{"AboveTheBest", 1.5f, 2.f, true, true, true, 2.f},
                      // Equal is no record, and it clears the flag the best set before the race.
                      RecordLanding{"EqualToTheBest", 2.f, 2.f, true, false, false, 2.f},
                      RecordLanding{"BelowTheBest", 2.5f, 2.f, true, false, false, 2.5f},
                      // Off a stage the record is not even asked: the best and its flag stay.
                      RecordLanding{"OnAPlainFloor", 1.5f, 2.f, false, false, true, 1.5f}),
    [](const ::testing::TestParamInfo<RecordLanding>& landing) { return std::string(landing.param.name); });

// At level 2 the boost is 1 + 0.5 = 1.5 and the maximum 3.5. Level 19 gives exactly 10 and so 12;
// level 21 would give 11, which the clamp brings back to 10, so the result stays 12.
TEST_F(PlayerTest, TheJetpackMaximumAddsTheBoostUpgradeClampedToTen) {
    struct Case {
        int level;
        float maxSpeed;  // 2 + clamp(1 + 0.5 (level - 1), 1, 10)
    } const cases[] = {{1, 3.f}, {2, 3.5f}, {19, 12.f}, {21, 12.f}};
    const Player& player = Make<Player>("player");
    // A reference into the manager: a new level takes effect at the next call, with no new player
    // or reset.
    auto& upgrade = Tavrin::Application::Managers::UpgradesManager::GetUpgrade<
        Tavrin::Application::Managers::BoostUpgrade>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        upgrade.currentLevel = c.level;
        EXPECT_FLOAT_EQ(player.GetJetpackMaxSpeed(), c.maxSpeed);
    }
}

TEST_F(PlayerTest, AnExplosionFailsTheLevelAfterTheLoseTimeAnyOtherLossAtOnce) {
    Player& player = Racing();
    // Set before Lose, which chooses by this reason between failing later and failing at once.
    player.deathReason = CharacterDeathReason::Explosion;
    player.Lose();
    // The level is still open after 0.9 seconds and has failed after 1.1, so the lose time lies
    // between the two.
    Advance(0.9f);
    EXPECT_EQ(log, (std::vector<std::string>{"explosion"}));
    Advance(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"explosion", "level failed"}));

    // A second player with a cleared log. The rocket hit must fail the level within one short step
    // and raise no "explosion".
    Player& second = Racing();
    second.RocketHit();
    Advance(0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"level failed"}));
}

}  // namespace

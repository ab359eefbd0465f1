/*
 * Runs breakable and explosive world objects against racers in a small physics world and checks
 * which events are raised, what stays created and when pieces and delayed explosions end. The
 * fixture sets up game state, settings and a race link, and builds objects inactive before
 * enabling them. Contacts come either from gliding a racer through the object or from calling its
 * interaction method directly. Physics steps and tween time move separately, so a test decides
 * whether a fall or a delay goes on. Tally records the events, and loops that reuse the world
 * destroy their objects after each round.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/fx/animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tweens.h"
#include "framework/managers/pools_manager.h"
#include "framework/settings/asset_folder.h"
#include "game/events.h"
#include "game/layers.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/racers/character/character.h"
#include "game/racers/character/player.h"
#include "game/world/entities/breakables/aerostat_asian.h"
#include "game/world/entities/breakables/barrel.h"
#include "game/world/entities/breakables/barrel_part.h"
#include "game/world/entities/breakables/mine.h"
#include "game/world/entities/breakables/rope_window.h"
#include "game/world/entities/breakables/window.h"
#include "game/world/entities/contact_racers.h"
#include "game/world/entities/contacts/interactable_part.h"
#include "game/world/entities/decor/particles.h"
#include "game/world/entities/obstacles/box.h"
#include "game/world/entities/obstacles/road_limiter.h"
#include "game/world/entities/race_link.h"
#include "game/world/settings/registration.h"
#include "game/world_events.h"
#include "support/reset_game.h"

namespace {

namespace physics = engine::physics;
namespace Entities = Tavrin::Application::Entities;
using engine::SceneObject;
using Entities::Character;
using Tavrin::Application::Events;
using Tavrin::Application::WorldEvents;

// Neither a Player nor derived from one, so the race link's asPlayer cast gives null and this
// racer counts as a bot.
struct TestRacer : Character {};
// Derives from Player, so the asPlayer cast finds it and the events ending in FromPlayer are
// expected for it.
struct TestPlayer : Entities::Player {};

// Counts how often its Action runs.
struct CountingPart : Entities::InteractablePart {
    int actions = 0;
    void Action() override { ++actions; }
};

// Every event the breakables and blowables raise, counted while the tally lives.
struct Tally {
    int windows = 0, ropeWindows = 0, hits = 0;
    std::vector<Entities::Mine*> mines, minesFromPlayer;
    std::vector<Entities::Barrel*> barrels, barrelsFromPlayer;
    std::vector<Entities::AerostatSimple*> balloons, balloonsFromPlayer;

    Tally() {
        // The order matters: the destructor removes these by index, 0 for windows, 1 for rope
        // windows and 2 for hits.
        subscriptions_ = {
            Events::WindowBroked.Add([this] { ++windows; }),
            Events::RopeWindowBroked.Add([this] { ++ropeWindows; }),
            Events::PlayerHitedPhysicObject.Add([this] { ++hits; }),
        };
        mine_ = WorldEvents::MineBlow.Add([this](Entities::Mine* m) { mines.push_back(m); });
        minePlayer_ =
            WorldEvents::MineBlowFromPlayer.Add([this](Entities::Mine* m) { minesFromPlayer.push_back(m); });
        barrel_ = WorldEvents::BarrelBlow.Add([this](Entities::Barrel* b) { barrels.push_back(b); });
        barrelPlayer_ = WorldEvents::BarrelBlowFromPlayer.Add(
            [this](Entities::Barrel* b) { barrelsFromPlayer.push_back(b); });
        balloon_ =
            WorldEvents::AerostatBlow.Add([this](Entities::AerostatSimple* a) { balloons.push_back(a); });
        balloonPlayer_ = WorldEvents::AerostatBlowFromPlayer.Add(
            [this](Entities::AerostatSimple* a) { balloonsFromPlayer.push_back(a); });
    }
    // The handlers capture this, so they must be gone before the tally is; otherwise the next
    // event would write into a destroyed object.
    ~Tally() {
        Events::WindowBroked -= subscriptions_[0];
        Events::RopeWindowBroked -= subscriptions_[1];
        Events::PlayerHitedPhysicObject -= subscriptions_[2];
        WorldEvents::MineBlow -= mine_;
        WorldEvents::MineBlowFromPlayer -= minePlayer_;
        WorldEvents::BarrelBlow -= barrel_;
        WorldEvents::BarrelBlowFromPlayer -= barrelPlayer_;
        WorldEvents::AerostatBlow -= balloon_;
        WorldEvents::AerostatBlowFromPlayer -= balloonPlayer_;
    }
    // A copy would share the subscriptions while the handlers still fill the first object, and its
    // destructor would remove them a second time.
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;

  private:
    std::vector<decltype(Events::WindowBroked)::Subscriber> subscriptions_;
    decltype(WorldEvents::MineBlow)::Subscriber mine_, minePlayer_;
    decltype(WorldEvents::BarrelBlow)::Subscriber barrel_, barrelPlayer_;
    decltype(WorldEvents::AerostatBlow)::Subscriber balloon_, balloonPlayer_;
};

// A small world with gravity, the Game phase and a race link that tells racers and the player apart.
class BreakablesTest : public ::testing::Test {
  public:
    void SetUp() override {
        // Game state, time, tweens and layer collisions are global, so each test begins by
        // resetting them rather than relying on the one before.
        tavrin::test::ResetGame();
        engine::Time::Reset();
        engine::tween::Reset();
        physics::ResetLayerCollisions();
        physics::SetGravity({0.f, -9.81f, 0.f});
        Tavrin::Application::NameGameLayers();
        // Asset types are registered before the folder is set up, since its settings file names
        // one of them by type.
        Tavrin::Application::Settings::RegisterDataAssets();
        folder_ = std::make_unique<TavrinTests::AssetFolder>(TavrinTests::Files{
            {"Settings/settings.yaml", "data: {index: v1}\n"},
            {"Settings/settings.application.json",
             R"({"type": "Tavrin.Application.Settings.Application", "isExplosionsDeadly": false})"}});
        Tavrin::Application::Controllers::GlobalStateMachine::CreateInstance();
        Tavrin::Application::Managers::StatesManager::ChangeGlobalState<
            Tavrin::Application::Controllers::GlobalStateMachine::Game>();
        // player returns nothing, so code asking for the current player finds none; the other two
        // use dynamic_cast, which gives null for a racer or element of another type.
        Entities::SetRaceLink({
            .player = []() -> std::optional<Entities::RaceLink::PlayerView> { return std::nullopt; },
            .asPlayer = [](Character& racer) { return dynamic_cast<Entities::Player*>(&racer); },
            .asRacer = [](Entities::Element& element) { return dynamic_cast<Character*>(&element); },
        });
    }
    void TearDown() override {
        // The link is removed and pending tweens are dropped before the game is reset; the world
        // is a member and outlives this method.
        Entities::SetRaceLink({});
        engine::tween::Reset();
        tavrin::test::ResetGame();
        folder_.reset();
    }

    // A world object as a block lays it: a box collider and a rigid body on its own object, on the
    // layer Interactable, built inactive, then enabled and created.
    template <class T>
    T& Object(const char* name, glm::vec3 at, SceneObject* parent = nullptr, bool body = true,
              std::vector<SceneObject*>* pieces = nullptr, int pieceCount = 0) {
        SceneObject* o = SceneObject::Create(name, parent);
        // Inactive while being built, so collider, body, pieces and T are all present when the
        // object is first enabled; Create comes after that.
        o->SetActive(false);
        o->SetLayer(Tavrin::Application::kInteractableLayer);
        // The position is in world space even when there is a parent: a barrel at y = 1 under a
        // balloon at y = 4 hangs 3 below it.
        o->transform().SetPosition(at);
        o->AddComponent<physics::BoxCollider>().SetSize(glm::vec3(1.f));
        if (body) o->AddComponent<physics::RigidBody>();
        // pieces may be null as long as pieceCount is 0, because it is dereferenced inside the
        // loop alone.
        for (int i = 0; i < pieceCount; ++i) pieces->push_back(&Piece(*o, i));
        T& x = o->AddComponent<T>();
        o->SetActive(true);
        x.Create(true);
        return x;
    }

    // An inactive broken-off piece below `owner`, waiting for the break.
    static SceneObject& Piece(SceneObject& owner, int index) {
        SceneObject* piece = SceneObject::Create("piece." + std::to_string(index), &owner);
        // Pieces stand 0.3 apart along x and 0.5 above the owner's origin, so index 2 is at x =
        // 0.6.
        piece->transform().SetLocalPosition({0.3f * float(index), 0.5f, 0.f});
        piece->AddComponent<Entities::BrakeablePart>();
        piece->SetActive(false);
        return *piece;
    }

    template <class R>
    R& Racer(const char* name, glm::vec3 at) {
        return tavrin::test::ContactRacer<R>(name, at);
    }
    static void Glide(Character& racer, glm::vec3 to, int steps = 40) {
        tavrin::test::Glide(racer, to, steps);
    }

    // Scaled time for the tweens, in steps of 0.01 s.
    static void Advance(float seconds) {
        // Equal game and real steps, so time runs at normal speed; physics is not stepped here, so
        // a falling body does not move on.
        for (float t = 0.f; t < seconds - 1e-4f; t += 0.01f) engine::tween::Update(0.01f, 0.01f);
    }

    engine::World world;

  private:
    std::unique_ptr<TavrinTests::AssetFolder> folder_;
};

// Racers pass through a box until the first one touches it; a dropped barrel falling through it,
// however often it reaches the box's parts, leaves it a trigger. A road limiter behaves the same.
TEST_F(BreakablesTest, AnObjectStaysATriggerUntilARacerNotABarrelTouchesIt) {
    for (bool limiter : {false, true}) {
        SCOPED_TRACE(limiter ? "road limiter" : "box");
        SceneObject* holder = SceneObject::Create("holder");
        // The cast gives both branches a common type; Box is then converted to the base reference,
        // and the checks below serve either class.
        Entities::TriggerPhysicObject& box = limiter
                                                 ? static_cast<Entities::TriggerPhysicObject&>(
                                                       Object<Entities::RoadLimiter>("x", {0, 1, 5}, holder))
                                                 : Object<Entities::Box>("x", {0, 1, 5}, holder);
        auto& part = box.object().AddComponent<CountingPart>();
        box.object().SetActive(false);
        box.object().SetActive(true);  // the parts list takes the counter
        EXPECT_TRUE(box.isTrigger());
        EXPECT_TRUE(box.rigidbody->isKinematic());

        TestRacer& bot = Racer<TestRacer>("bot", {0, 1, 0});
        Entities::Barrel& barrel = Object<Entities::Barrel>("barrel", {0, 2.2f, 5});
        barrel.Detach(bot);  // it falls into the box and blows up on the way
        // 15 steps are 0.3 s, a free fall of about 0.44, while the gap from the barrel's underside
        // at 1.7 to the box's top at 1.5 is 0.2.
        for (int i = 0; i < 15; ++i) physics::Step(0.02f);
        EXPECT_GE(part.actions, 1) << "the barrel reached the box";
        EXPECT_TRUE(box.isTrigger());
        EXPECT_TRUE(box.rigidbody->isKinematic());

        // Passing z = 5 brings the racer itself into contact, which must turn the trigger into a
        // solid, moving body.
        Glide(bot, {0, 1, 10});
        EXPECT_FALSE(box.isTrigger());
        EXPECT_FALSE(box.rigidbody->isKinematic());
        SceneObject::DestroyImmediate(&bot.object());
        SceneObject::DestroyImmediate(holder);
        SceneObject::DestroyImmediate(&barrel.object());
        for (int i = 0; i < 5; ++i) physics::Step(0.02f);
    }
}

// The player flying through each breakable, there and back: which events, whether the object
// stays, and that a broken object breaks only once.
TEST_F(BreakablesTest, EachBreakableBreaksOnceAndRaisesItsOwnEvents) {
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas capture nothing, so the fixture and the list of
        // pieces are handed in.
        Entities::Brakeable& (*make)(BreakablesTest&, std::vector<SceneObject*>&);
        int windows, ropeWindows, hits;
        // Whether the object is still created after the break: the window and the plain breakable
        // go, the rope window stays.
        bool stays;
    };
    const Case cases[] = {
        {"Window",
         [](BreakablesTest& t, std::vector<SceneObject*>& p) -> Entities::Brakeable& {
             return t.Object<Entities::Window>("w", {0, 1, 5}, nullptr, true, &p, 2);
         },
         1, 0, 0, false},
        {"RopeWindow, without a body as content hangs it",
         [](BreakablesTest& t, std::vector<SceneObject*>& p) -> Entities::Brakeable& {
             return t.Object<Entities::RopeWindow>("w", {0, 1, 5}, nullptr, false, &p, 2);
         },
         0, 1, 0, true},
        {"Brakeable",
         [](BreakablesTest& t, std::vector<SceneObject*>& p) -> Entities::Brakeable& {
             return t.Object<Entities::Brakeable>("w", {0, 1, 5}, nullptr, true, &p, 2);
         },
         0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tally per round, so counts start at zero and the handlers of the last round are
        // gone.
        Tally tally;
        std::vector<SceneObject*> pieces;
        Entities::Brakeable& x = c.make(*this, pieces);
        // Beyond it, another collider: the racer touches something else before coming back.
        SceneObject* marker = SceneObject::Create("marker");
        // At z = 12 the marker lies between the breakable at 5 and the turning point at 14, so the
        // racer crosses it on both ways.
        marker->transform().SetPosition({0, 1, 12});
        marker->AddComponent<physics::BoxCollider>().SetTrigger(true);
        TestPlayer& player = Racer<TestPlayer>("player", {0, 1, 0});
        physics::Step(0.02f);
        Glide(player, {0, 1, 14});
        // The rope window is still there and is touched again, yet its count must stay 1.
        Glide(player, {0, 1, 0});  // and back through whatever stayed
        EXPECT_EQ(tally.windows, c.windows);
        EXPECT_EQ(tally.ropeWindows, c.ropeWindows);
        EXPECT_EQ(tally.hits, c.hits);
        EXPECT_EQ(x.isCreated(), c.stays);
        for (SceneObject* piece : pieces) {
            EXPECT_EQ(piece->parent(), nullptr) << "the pieces leave their owner";
            EXPECT_TRUE(piece->activeSelf());
        }
        SceneObject::DestroyImmediate(&player.object());
        SceneObject::DestroyImmediate(marker);
        // The pieces have left their owner, so destroying it would not take them along.
        for (SceneObject* piece : pieces) SceneObject::DestroyImmediate(piece);
        SceneObject::DestroyImmediate(&x.object());
        // Drops the pending waits and shrinks of the destroyed pieces before the next round.
        engine::tween::Reset();
    }
}

// Pieces in nested and inactive objects alike are created on the break, keep their world place,
// and are gone between 3 and 5 s later: a 2-4 s wait, then a 1 s shrink.
TEST_F(BreakablesTest, BrokenPiecesKeepTheirPlaceAndAreGoneBetweenThreeAndFiveSeconds) {
    std::vector<SceneObject*> pieces;
    Entities::Window& window = Object<Entities::Window>("window", {2, 1, 5}, nullptr, true, &pieces, 3);
    SceneObject* frame = SceneObject::Create("frame", &window.object());
    // This piece sits one level deeper in an inactive object, so the break has to reach nested and
    // inactive children to find it.
    frame->SetActive(false);
    pieces.push_back(&Piece(*frame, 3));
    std::vector<Entities::BrakeablePart*> parts;
    for (SceneObject* piece : pieces) parts.push_back(piece->GetComponent<Entities::BrakeablePart>());
    // Taken before the break, since afterwards the piece has no parent and its world position is
    // what must match.
    const glm::vec3 nestedAt = pieces.back()->transform().position();
    EXPECT_FALSE(parts.back()->isCreated());

    TestRacer& bot = Racer<TestRacer>("bot", {0, 1, 5});
    // Called directly, without a physics step, so the pieces have not moved when their position is
    // compared.
    window.OnInteractionWithCharacter(bot);
    EXPECT_FALSE(window.isCreated());
    for (Entities::BrakeablePart* part : parts) EXPECT_TRUE(part->isCreated());
    EXPECT_EQ(pieces.back()->parent(), nullptr);
    EXPECT_NEAR(glm::distance(pieces.back()->transform().position(), nestedAt), 0.f, 1e-4f);
    EXPECT_TRUE(pieces.back()->activeInHierarchy());

    // The shortest life is 2 + 1 = 3 s, so at 2.95 s each piece still exists and its shrink has
    // not reached zero.
    Advance(2.95f);
    for (Entities::BrakeablePart* part : parts) {
        EXPECT_TRUE(part->isCreated());
        EXPECT_GT(part->GetScaleX(), 0.f);
    }
    // 2.95 + 2.1 = 5.05 s, just past the longest life of 4 + 1 = 5 s.
    Advance(2.1f);
    for (Entities::BrakeablePart* part : parts) EXPECT_FALSE(part->isCreated());
}

// A barrel hanging under a balloon, hit directly: one explosion each, both broken, and nothing
// more when the racer comes back.
TEST_F(BreakablesTest, ABarrelUnderABalloonHitDirectlyBlowsItAndTheBalloonUpOnce) {
    Tally tally;
    Entities::AerostatAsian& balloon = Object<Entities::AerostatAsian>("balloon", {0, 4, 5});
    // At y = 1 the barrel is in the flight path while the balloon at y = 4 is above it, so the
    // balloon is expected to blow up through the barrel, not by contact.
    Entities::Barrel& barrel = Object<Entities::Barrel>("barrel", {0, 1, 5}, &balloon.object());
    balloon.barrel = &barrel;
    TestPlayer& player = Racer<TestPlayer>("player", {0, 1, 0});
    physics::Step(0.02f);
    Glide(player, {0, 1, 10});
    Glide(player, {0, 1, 0});
    EXPECT_EQ(tally.barrels, std::vector<Entities::Barrel*>{&barrel});
    EXPECT_EQ(tally.barrelsFromPlayer, std::vector<Entities::Barrel*>{&barrel});
    EXPECT_EQ(tally.balloons, std::vector<Entities::AerostatSimple*>{&balloon});
    EXPECT_EQ(tally.balloonsFromPlayer, std::vector<Entities::AerostatSimple*>{&balloon});
    EXPECT_EQ(tally.hits, 0) << "blowables raise no hit";
    EXPECT_FALSE(barrel.isCreated());
    EXPECT_FALSE(balloon.isCreated());
    // Longer than the 0.3 s delay of a dropped barrel, so a delayed second explosion would show up
    // in the count.
    Advance(1.f);
    EXPECT_EQ(tally.barrels.size(), 1u);
}

// A barrel laid from its pool goes back to the pool when it breaks, out of the balloon's tree; the
// balloon it hung under still blows up with it.
TEST_F(BreakablesTest, APooledBarrelStillBlowsUpTheBalloonItHungUnder) {
    // The template builds an inactive object, with collider and body added before the Barrel
    // component, as Object does.
    Tavrin::Managers::PoolsManager::RegisterTemplate({"Tavrin.Application.Entities.Barrel", [] {
                                                          SceneObject* o = SceneObject::Create("barrel");
                                                          o->SetActive(false);
                                                          o->AddComponent<physics::BoxCollider>();
                                                          o->AddComponent<physics::RigidBody>();
                                                          return static_cast<Tavrin::Entities::Node*>(
                                                              &o->AddComponent<Entities::Barrel>());
                                                      }});
    Tally tally;
    Entities::AerostatWithBarrel& balloon = Object<Entities::AerostatWithBarrel>("balloon", {0, 4, 5});
    auto& barrel = Tavrin::Managers::PoolsManager::CreateElement<Entities::Barrel>();
    barrel.SetParent(&balloon, false);
    // Local to the balloon: 4 - 3 gives a world height of 1.
    barrel.SetLocalPosition({0.f, -3.f, 0.f});
    balloon.barrel = &barrel;
    TestRacer& bot = Racer<TestRacer>("bot", {0, 1, 0});
    barrel.OnInteractionWithCharacter(bot);
    EXPECT_EQ(barrel.object().parent(), nullptr) << "back in its pool";
    EXPECT_EQ(tally.barrels.size(), 1u);
    EXPECT_EQ(tally.balloons, std::vector<Entities::AerostatSimple*>{&balloon});
    EXPECT_FALSE(balloon.isCreated());
}

// A balloon hit directly drops its barrel, which falls and blows up 0.3 s of scaled time later on
// behalf of the racer that hit the balloon.
TEST_F(BreakablesTest, ABalloonHitDirectlyDropsItsBarrelWhichBlowsUpLater) {
    for (bool byPlayer : {true, false}) {
        SCOPED_TRACE(byPlayer ? "player" : "bot");
        Tally tally;
        Entities::AerostatWithBarrel& balloon = Object<Entities::AerostatWithBarrel>("balloon", {0, 1, 5});
        // This time the balloon is at the racer's height and the barrel 4 below, outside the
        // flight path.
        Entities::Barrel& barrel = Object<Entities::Barrel>("barrel", {0, -3, 5}, &balloon.object());
        balloon.barrel = &barrel;
        Character& racer = byPlayer ? static_cast<Character&>(Racer<TestPlayer>("racer", {0, 1, 0}))
                                    : Racer<TestRacer>("racer", {0, 1, 0});
        physics::Step(0.02f);
        Glide(racer, {0, 1, 10}, 10);
        EXPECT_EQ(tally.balloons, std::vector<Entities::AerostatSimple*>{&balloon});
        EXPECT_EQ(tally.balloonsFromPlayer.size(), byPlayer ? 1u : 0u);
        EXPECT_FALSE(balloon.isCreated());
        EXPECT_EQ(barrel.object().parent(), nullptr);
        EXPECT_TRUE(barrel.isCreated());
        EXPECT_FALSE(barrel.rigidbody->isKinematic());
        const float dropY = barrel.transform().position().y;
        // 0.2 s of physics without tween time: the delay must not advance, or 0.2 + 0.28 would
        // already exceed 0.3 s below.
        for (int i = 0; i < 10; ++i) physics::Step(0.02f);
        EXPECT_LT(barrel.transform().position().y, dropY) << "it falls";

        // 0.28 s is just short of the 0.3 s delay; 0.04 s more gives 0.32 s and passes it.
        Advance(0.28f);
        EXPECT_TRUE(tally.barrels.empty());
        Advance(0.04f);
        EXPECT_EQ(tally.barrels, std::vector<Entities::Barrel*>{&barrel});
        EXPECT_EQ(tally.barrelsFromPlayer.size(), byPlayer ? 1u : 0u);
        EXPECT_FALSE(barrel.isCreated());
        // The balloon burst before its barrel did, and the later explosion must not raise its
        // event again.
        EXPECT_EQ(tally.balloons.size(), 1u);
        SceneObject::DestroyImmediate(&racer.object());
        SceneObject::DestroyImmediate(&barrel.object());
        SceneObject::DestroyImmediate(&balloon.object());
        engine::tween::Reset();
    }
}

// A dropped barrel that a racer reaches before its delay blows up then, and not again.
TEST_F(BreakablesTest, ADroppedBarrelBlowsUpOnceWhenARacerReachesItFirst) {
    Tally tally;
    Entities::AerostatSimple& plain = Object<Entities::AerostatSimple>("plain", {0, 40, 0});
    Entities::AerostatWithBarrel& balloon = Object<Entities::AerostatWithBarrel>("balloon", {0, 4, 5});
    Entities::Barrel& barrel = Object<Entities::Barrel>("barrel", {0, 1, 5}, &balloon.object());
    balloon.barrel = &barrel;
    TestRacer& bot = Racer<TestRacer>("bot", {0, 1, 0});
    balloon.OnInteractionWithCharacter(bot);
    // The balloon's hit has just started the 0.3 s delay, and this second hit comes before it runs
    // out.
    barrel.OnInteractionWithCharacter(bot);
    EXPECT_EQ(tally.barrels.size(), 1u);
    // 0.5 s covers that delay, so a timer left running would raise a second event.
    Advance(0.5f);
    EXPECT_EQ(tally.barrels.size(), 1u);
    EXPECT_EQ(tally.balloons, std::vector<Entities::AerostatSimple*>{&balloon});
    // A balloon without a barrel just bursts.
    plain.OnInteractionWithCharacter(bot);
    EXPECT_EQ(tally.balloons.size(), 2u);
    // Laid again, the barrel can blow up again.
    barrel.Create(true);
    // The Create above has to clear the state that held the barrel to a single explosion.
    barrel.OnInteractionWithCharacter(bot);
    EXPECT_EQ(tally.barrels.size(), 2u);
}

// A mine blows up for any racer, from the player only for the player; its explosion leaves it and
// outlives it. An effect played without detaching stays under its owner and goes with it.
TEST_F(BreakablesTest, AMineBlowsUpForAnyRacerAndItsExplosionOutlivesIt) {
    for (bool byPlayer : {true, false}) {
        SCOPED_TRACE(byPlayer ? "player" : "bot");
        Tally tally;
        Entities::Mine& mine = Object<Entities::Mine>("mine", {0, 0.5f, 5});
        SceneObject* blast = SceneObject::Create("explosion", &mine.object());
        mine.explosion = &blast->AddComponent<Entities::Particles>();
        // The explosion is created along with the mine, so that breaking the mine has a live
        // effect to play and let go.
        mine.explosion->Create(true);
        Character& racer = byPlayer ? static_cast<Character&>(Racer<TestPlayer>("racer", {0, 0.5f, 0}))
                                    : Racer<TestRacer>("racer", {0, 0.5f, 0});
        physics::Step(0.02f);
        Glide(racer, {0, 0.5f, 10});
        EXPECT_EQ(tally.mines, std::vector<Entities::Mine*>{&mine});
        EXPECT_EQ(tally.minesFromPlayer.size(), byPlayer ? 1u : 0u);
        EXPECT_FALSE(mine.isCreated());
        EXPECT_EQ(blast->parent(), nullptr);
        EXPECT_TRUE(mine.explosion->isCreated());
        EXPECT_TRUE(blast->activeInHierarchy());
        // The effect is disposed by 3.05 s of scaled time, although the mine it belonged to went
        // earlier.
        Advance(3.05f);
        EXPECT_FALSE(mine.explosion->isCreated());
        SceneObject::DestroyImmediate(&racer.object());
        // Detached from the mine, so it needs its own destruction.
        SceneObject::DestroyImmediate(blast);
        SceneObject::DestroyImmediate(&mine.object());
    }

    Entities::Mine& owner = Object<Entities::Mine>("owner", {0, 0.5f, 50});
    SceneObject* effect = SceneObject::Create("effect", &owner.object());
    auto& particles = effect->AddComponent<Entities::Particles>();
    particles.Create(true);
    // false keeps the effect attached, so its parent's disposal also takes it out of the active
    // hierarchy.
    particles.Play(false);
    EXPECT_EQ(effect->parent(), &owner.object());
    owner.Dispose();
    EXPECT_FALSE(effect->activeInHierarchy());
}

// A balloon's idle clip starts at a random moment within 2 s of its creation; one without a
// clip player just waits.
TEST_F(BreakablesTest, ABalloonStartsItsIdleClipWithinTwoSeconds) {
    // Built by hand instead of with Object, because the clip player must be assigned before the
    // balloon is enabled and created.
    SceneObject* o = SceneObject::Create("balloon");
    o->SetActive(false);
    auto& clips = o->AddComponent<engine::fx::Animation>();
    // The clip lasts 10 s, so one started anywhere in the first 2 s is still running at the check.
    clips.AddClip(std::make_shared<engine::fx::AnimationClip>("idle", 10.f), "Aerostat.Idle");
    auto& balloon = o->AddComponent<Entities::AerostatSimple>();
    balloon.animations = &clips;
    o->SetActive(true);
    balloon.Create(true);
    Object<Entities::AerostatSimple>("bare", {0, 0, 30});
    EXPECT_FALSE(clips.IsPlaying("Aerostat.Idle"));
    Advance(2.05f);
    EXPECT_TRUE(clips.IsPlaying("Aerostat.Idle"));
}

}  // namespace

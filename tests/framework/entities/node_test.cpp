/*
 * Checks the life of a Node: creation, disposal, pooling, event subscription and pausing, then its
 * sprite, physics and parent helpers. Probe entities count the hooks that run on them, and the
 * tests compare those counts with the state of pools, events and scene objects. Tweens and
 * framework events are shared between tests, so the fixture resets the former, and tests that
 * subscribe entities also end those subscriptions. The closing part uses a small state machine to
 * check when state handlers are bound.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/tween/tweens.h"
#include "framework/core/base_global_state_machine.h"
#include "framework/core/events.h"
#include "framework/entities/node.h"
#include "framework/entities/probe_node.h"
#include "framework/pools/pool.h"

namespace {

namespace tw = engine::tween;
using engine::SceneObject;
using Tavrin::Pool;
using Tavrin::Entities::Node;

using Probe = tavrin::test::ProbeNode;
using tavrin::test::Fresh;

// Reports itself as an audio node, which makes a disposing ancestor return it to its pool.
class AudioProbe : public Probe {
  public:
    bool IsAudioNode() const override { return true; }
};

class NodeTest : public ::testing::Test {
  protected:
    // Tweens are global, so they are reset on both sides of a test to keep a running one from
    // moving entities of the next.
    void SetUp() override { tw::Reset(); }
    void TearDown() override { tw::Reset(); }
    engine::World world;
};

TEST_F(NodeTest, CreateRunsOnceAndOnlyTheActionFormResetsVelocity) {
    Probe& quiet = *Fresh<Probe>();
    auto& quietBody = quiet.object().AddComponent<engine::physics::RigidBody>();
    quietBody.SetVelocity({1.f, 2.f, 3.f});
    // Without action the entity is activated and marked as created, but the creation hook does not
    // run and the body keeps its velocity.
    quiet.Create(false);
    EXPECT_TRUE(quiet.object().activeSelf());
    EXPECT_TRUE(quiet.isCreated());
    EXPECT_EQ(quiet.created, 0);
    EXPECT_EQ(quiet.GetVelocity(), glm::vec3(1.f, 2.f, 3.f));

    Probe& loud = *Fresh<Probe>();
    auto& loudBody = loud.object().AddComponent<engine::physics::RigidBody>();
    loudBody.SetVelocity({1.f, 2.f, 3.f});
    loudBody.SetAngularVelocity({1.f, 0.f, 0.f});
    EXPECT_EQ(&loud.Create(true), &loud);
    // The entity is already created, so this second call must not run the hook again: the count
    // stays at 1.
    loud.Create(true);
    EXPECT_EQ(loud.created, 1);
    EXPECT_EQ(loud.GetVelocity(), glm::vec3(0.f));
    EXPECT_EQ(loud.GetAngularVelocity(), glm::vec3(0.f));
}

TEST_F(NodeTest, DisposeOfAnUncreatedEntityOnlyActsWithoutAction) {
    SceneObject* object = SceneObject::Create("never created");
    Probe& e = object->AddComponent<Probe>();
    // With action, disposing needs a created entity, so nothing happens here and the object stays
    // active.
    e.Dispose(true);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(e.disposed, 0);
    // Without action the object is switched off even though it was never created, still without
    // running the hook.
    e.Dispose(false);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(e.disposed, 0);
}

TEST_F(NodeTest, DisposeSendsAudioNodesBelowBackToTheirPoolFirst) {
    Probe& reference = *Fresh<AudioProbe>();
    Pool sounds(reference, [] { return static_cast<Node*>(Fresh<AudioProbe>()); });
    Probe& entity = *Fresh<Probe>();
    entity.Create(true);
    // Pool::Create returns a Node, and the cast down is valid because this pool deals only in
    // AudioProbe, which derives from Probe.
    Probe& sound = static_cast<Probe&>(sounds.Create());
    sound.SetParent(&entity, false);
    bool entityWasActive = false;
    // Runs in the middle of the sound's disposal and records whether the entity was still active,
    // which proves that sounds go first.
    sound.onDispose = [&] { entityWasActive = entity.object().activeSelf(); };
    // Deeper down too, below a plain object of the entity's.
    SceneObject* holder = SceneObject::Create("holder", &entity.object());
    Probe& deeper = static_cast<Probe&>(sounds.Create());
    deeper.object().SetParent(SceneObject::Create("inner", holder), false);

    entity.Dispose();
    EXPECT_EQ(sound.disposed, 1);
    EXPECT_EQ(deeper.disposed, 1);
    EXPECT_TRUE(entityWasActive);
    // Both sounds are back, and the checks below show that they were also detached, so neither is
    // left below the entity that is switched off.
    EXPECT_EQ(sounds.count(), 0);
    EXPECT_EQ(sound.object().parent(), nullptr);
    EXPECT_EQ(deeper.object().parent(), nullptr);
    EXPECT_FALSE(entity.object().activeSelf());
}

TEST_F(NodeTest, DisposingAPooledEntityUnsubscribesOnceAndCallsOnDisposeLast) {
    Probe& reference = *Fresh<Probe>();
    Pool pool(reference, [] { return static_cast<Node*>(Fresh<Probe>()); });
    Probe& e = static_cast<Probe&>(pool.Create());
    EXPECT_EQ(e.subscribed, 1);
    // Starts at a value no pool count can have, so a hook that never ran cannot pass for a count
    // of 0.
    int countAtDispose = -1;
    e.onDispose = [&] { countAtDispose = pool.count(); };
    e.Dispose();
    EXPECT_EQ(e.unsubscribed, 1);
    // The entity has already gone back when its hook runs, so the hook sees 0 rather than 1.
    EXPECT_EQ(countAtDispose, 0);
    e.Dispose();
    EXPECT_EQ(e.unsubscribed, 1) << "a second Dispose does nothing";
}

TEST_F(NodeTest, OnlyEntitiesSubscribedWhenTheApplicationLoadsHearIt) {
    Probe& early = *Fresh<Probe>();
    Probe& gone = *Fresh<Probe>();
    early.Subscribe();
    gone.Subscribe();
    gone.Unsubscribe();
    Tavrin::Events::ApplicationLoaded.Call();
    EXPECT_EQ(early.loaded, 1);
    EXPECT_EQ(gone.loaded, 0);
    early.Unsubscribe();
}

TEST_F(NodeTest, ADestroyedEntityLeavesTheEvent) {
    Probe& e = *Fresh<Probe>();
    e.Subscribe();
    // Subscribing twice adds two entries, and destruction has to remove both, hence the difference
    // of 2 below.
    e.Subscribe();
    const auto before = Tavrin::Events::ApplicationLoaded.subscribers().size();
    SceneObject::DestroyImmediate(&e.object());
    EXPECT_EQ(Tavrin::Events::ApplicationLoaded.subscribers().size(), before - 2);
    // An entry left behind would call into the destroyed entity here.
    Tavrin::Events::ApplicationLoaded.Call();
}

// Events of a subclass's own, joined where it subscribes and never written out again.
Tavrin::Event<> ping{"Ping"};
Tavrin::Event<int> level{"Level"};
// Counts the calls of both events over all listeners. It lives outside them because it is read
// after some have been destroyed, and tests set it to 0 before each measurement.
int heard = 0;

// Overrides only Subscribe: what Connect joins is released when the entity unsubscribes, is
// disposed to its pool or is destroyed, as the test below checks for each way.
class Listener : public Probe {
  public:
    void Subscribe() override {
        // The base call keeps the ApplicationLoaded subscription that every Probe has; the two
        // events are joined on top of it.
        Probe::Subscribe();
        Connect(ping, Tavrin::Bind<&Listener::OnPing>(this));
        Connect(level, Tavrin::Bind<&Listener::OnLevel>(this));
    }
    void OnPing() { ++heard; }
    void OnLevel(int) { ++heard; }
};

TEST_F(NodeTest, AnEntityThatIsGoneHearsNoEventItJoined) {
    struct Case {
        const char* name;
        bool pooled;
        int subscriptions;
        std::function<void(Listener&)> end;
    };
    const Case cases[] = {
        {"unsubscribed", false, 1, [](Listener& e) { e.Unsubscribe(); }},
        {"destroyed", false, 1, [](Listener& e) { SceneObject::DestroyImmediate(&e.object()); }},
        {"destroyed after joining twice", false, 2,
         [](Listener& e) { SceneObject::DestroyImmediate(&e.object()); }},
        {"disposed back to its pool", true, 1, [](Listener& e) { e.Dispose(); }},
        {"destroyed while handed out", true, 1,
         [](Listener& e) { SceneObject::DestroyImmediate(&e.object()); }},
    };
    // Compared against a baseline rather than 0, so that subscribers from elsewhere do not matter.
    const auto loadedBefore = Tavrin::Events::ApplicationLoaded.subscriberCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe& reference = *Fresh<Listener>();
        Pool pool(reference, [] { return static_cast<Node*>(Fresh<Listener>()); });
        Listener& e = c.pooled ? static_cast<Listener&>(pool.Create()) : *Fresh<Listener>();
        // The pool has already subscribed the entity it hands out, so a pooled case starts
        // counting at 1 and does not subscribe again.
        for (int i = c.pooled ? 1 : 0; i < c.subscriptions; ++i) e.Subscribe();
        heard = 0;
        ping.Call();
        level.Call(2);
        // Each subscription hears both events once: one subscription gives 2 calls, joining twice
        // gives 4.
        EXPECT_EQ(heard, 2 * c.subscriptions);

        c.end(e);
        heard = 0;
        ping.Call();
        level.Call(3);
        Tavrin::Events::ApplicationLoaded.Call();
        EXPECT_EQ(heard, 0);
        EXPECT_EQ(ping.subscriberCount(), 0u);
        EXPECT_EQ(level.subscriberCount(), 0u);
        EXPECT_EQ(Tavrin::Events::ApplicationLoaded.subscriberCount(), loadedBefore);
    }
}

TEST_F(NodeTest, AnEntitySubscribingOnceStartUpHasLoadedSkipsApplicationLoadedOnly) {
    Probe& reference = *Fresh<Listener>();
    Pool pool(reference, [] { return static_cast<Node*>(Fresh<Listener>()); });
    Listener& early = *Fresh<Listener>();
    early.Subscribe();
    const auto joined = Tavrin::Events::ApplicationLoaded.subscriberCount();
    // From here on a new subscriber has missed the load, so the pool's subscription below must not
    // join ApplicationLoaded. The flag is global and is put back before the test ends.
    Tavrin::Events::MarkStartUpLoaded(true);
    Listener& late = static_cast<Listener&>(pool.Create());
    EXPECT_EQ(Tavrin::Events::ApplicationLoaded.subscriberCount(), joined);
    heard = 0;
    ping.Call();
    // One call each from early and late.
    EXPECT_EQ(heard, 2) << "its own events are joined as before";
    late.Dispose();
    heard = 0;
    ping.Call();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Tavrin::Events::ApplicationLoaded.subscriberCount(), joined);
    Tavrin::Events::MarkStartUpLoaded(false);
    Tavrin::Events::ApplicationLoaded.Call();
    EXPECT_EQ(early.loaded, 1);
    EXPECT_EQ(late.loaded, 0);
    early.Unsubscribe();
}

TEST_F(NodeTest, APooledEntityJoinsAgainAtItsNextHandOut) {
    Probe& reference = *Fresh<Listener>();
    Pool pool(reference, [] { return static_cast<Node*>(Fresh<Listener>()); });
    Listener& first = static_cast<Listener&>(pool.Create());
    first.Dispose();
    Listener& again = static_cast<Listener&>(pool.Create());
    // The pool reuses the disposed entity, so the count below covers both mistakes: 0 if it did
    // not join again, 2 if the old connection had survived.
    EXPECT_EQ(&again, &first);
    heard = 0;
    ping.Call();
    EXPECT_EQ(heard, 1);
    again.Dispose();
}

TEST_F(NodeTest, PauseReachesActiveChildrenAndTwoPausesNeedOneResume) {
    Probe& e = *Fresh<Probe>();
    e.Create(true);
    Probe& child = *Fresh<Probe>();
    child.Create(true);
    child.SetParent(&e, false);
    // Never created, so it is the inactive child that Pause passes over.
    Probe& sleeping = *Fresh<Probe>();
    sleeping.SetParent(&e, false);

    e.Sequence({e.MoveBy(1.f, glm::vec3(1.f, 0.f, 0.f))});
    e.Pause();
    e.Pause();
    EXPECT_TRUE(child.isPaused());
    EXPECT_FALSE(sleeping.isPaused());
    tw::Update(0.f, 0.f);
    tw::Update(0.5f, 0.5f);
    // Half a second of tween time has gone by, yet the paused move has not started to show.
    EXPECT_EQ(e.GetPositionX(), 0.f);

    // Pausing sets a flag and does not count, so one Resume undoes both calls, for the child as
    // well.
    e.Resume();
    EXPECT_FALSE(e.isPaused());
    EXPECT_FALSE(child.isPaused());
    tw::Update(0.5f, 0.5f);
    // Half of a one-second move by 1. Had the paused half second counted, the position would be 1.
    EXPECT_NEAR(e.GetPositionX(), 0.5f, 1e-4f);
}

TEST_F(NodeTest, ActivationClearsThePausedFlag) {
    Probe& e = *Fresh<Probe>();
    e.Create(true);
    e.Pause();
    e.Deactivate();
    // Activation starts the entity unpaused, so one that was switched off while paused does not
    // come back frozen.
    e.Activate();
    EXPECT_FALSE(e.isPaused());
}

TEST_F(NodeTest, SubscribeChildrenSkipsTheEntityButNotInactiveChildren) {
    Probe& e = *Fresh<Probe>();
    Probe& child = *Fresh<Probe>();
    child.SetParent(&e, false);
    // The child was never created and is inactive, but is still subscribed; the entity itself is
    // left to its caller.
    e.SubscribeChildren();
    EXPECT_EQ(e.subscribed, 0);
    EXPECT_EQ(child.subscribed, 1);
    e.UnsubscribeChildren();
    EXPECT_EQ(child.unsubscribed, 1);
}

TEST_F(NodeTest, AWhiteSquareSpriteLeavesTheCurrentOne) {
    Probe& e = *Fresh<Probe>();
    auto& renderer = e.object().AddComponent<engine::render::SpriteRenderer>();
    auto texture = std::make_shared<engine::render::Texture>(4, 4);
    auto real = engine::render::Sprite::Create(texture, "coin");
    e.SetSprite(real);
    EXPECT_EQ(renderer.sprite(), real);
    // Uses the same texture as the real sprite, so only its name can make SetSprite ignore it. A
    // null sprite is ignored too.
    e.SetSprite(engine::render::Sprite::Create(texture, "white-square"));
    e.SetSprite(std::shared_ptr<engine::render::Sprite>());
    EXPECT_EQ(renderer.sprite(), real);
}

TEST_F(NodeTest, PhysicsWithoutABodyAnswersZero) {
    Probe& bare = *Fresh<Probe>();
    // Without a body the setter does nothing, and the getters below answer zero or false instead
    // of failing.
    bare.SetVelocity(1.f, 2.f, 3.f);
    EXPECT_EQ(bare.GetVelocity(), glm::vec3(0.f));
    EXPECT_FALSE(bare.GetSimulate());
    EXPECT_FALSE(bare.GetGravity());
    EXPECT_EQ(bare.GetGravityScale(), 0.f);

    Probe& body = *Fresh<Probe>();
    auto& rb = body.object().AddComponent<engine::physics::RigidBody>();
    body.SetVelocity(1.f, 2.f);
    // Changes z alone; x and y keep the values set on the line before.
    body.SetVelocityZ(5.f);
    EXPECT_EQ(rb.velocity(), glm::vec3(1.f, 2.f, 5.f));
    body.DisableSimulations();
    // Simulation is switched through the body's kinematic flag, and GetSimulate answers its
    // opposite.
    EXPECT_TRUE(rb.isKinematic());
    EXPECT_FALSE(body.GetSimulate());
    body.EnableSimulations();
    EXPECT_TRUE(body.GetSimulate());
}

TEST_F(NodeTest, GetParentAnswersTheParentsNodeOrNull) {
    Probe& parent = *Fresh<Probe>();
    Probe& child = *Fresh<Probe>();
    EXPECT_EQ(child.GetParent(), nullptr);
    child.SetParent(&parent, false);
    EXPECT_EQ(child.GetParent(), &parent);
    SceneObject* plain = SceneObject::Create("plain");
    child.object().SetParent(plain, false);
    // The object has a parent, but that parent carries no Node, which gives the same answer as
    // having none.
    EXPECT_EQ(child.GetParent(), nullptr);
}

}  // namespace

namespace {

// A machine with two states, just enough to enter Game from Menu. The table lists the states and
// is static, so it outlives every machine built from it.
class Phases : public Tavrin::BaseGlobalStateMachine {
  public:
    class Menu : public BaseMenu {};
    class Game : public BaseGame {};
    static constexpr Tavrin::StateEntry<Tavrin::GlobalState> kStates[] = {
        Tavrin::StateEntry<Tavrin::GlobalState>::Of<Menu>(),
        Tavrin::StateEntry<Tavrin::GlobalState>::Of<Game>()};
    Phases() : BaseGlobalStateMachine({kStates}) {}
};

class PhaseListener : public Node {
  public:
    int gameEntered = 0;
    void OnGameEnter() { ++gameEntered; }

  protected:
    std::vector<Tavrin::Attributes::StateMethod> GlobalStateMethods() override {
        // The handler is tied to the state and the phase by this text, which the compiler cannot
        // check against the state classes.
        return {{"GlobalStateGameEnter", Tavrin::Bind<&PhaseListener::OnGameEnter>(this)}};
    }
};

TEST_F(NodeTest, StateHandlersBindWhenTheApplicationHasLoaded) {
    Phases phases;
    phases.Init<Phases::Menu>();
    PhaseListener& bound = *Fresh<PhaseListener>();
    PhaseListener& late = *Fresh<PhaseListener>();
    bound.Subscribe();
    // Binding happens during this call, so bound gets its handler, while late, which subscribes on
    // the next line, has missed it.
    Tavrin::Events::ApplicationLoaded.Call();
    late.Subscribe();
    phases.ChangeState<Phases::Game>();
    EXPECT_EQ(bound.gameEntered, 1);
    EXPECT_EQ(late.gameEntered, 0) << "subscribed after the load: never bound";
    bound.Unsubscribe();
    late.Unsubscribe();
}

}  // namespace
